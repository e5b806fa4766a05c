/*
 * Runs each FBX 5 test in the ASCII and the binary encoding: Read builds a file from fields in the
 * current parameter's encoding and imports it as model.fbx.
 */
#pragma once

#include <gmock/gmock.h>

#include "tests/support/fbx5_fields.h"
#include "tests/support/import_fixture.h"

namespace zntkit::test::fbx5 {

class Fbx5Test : public ImportTest, public testing::WithParamInterface<FbxEncoding> {
protected:
    testing::AssertionResult Read(const Block& fields, int version = kLegacyVersion,
                                  const AdjustOptions& adjust = {}) {
        return Import("model.fbx", BuildFbx(fields, {.encoding = GetParam(), .version = version}), adjust);
    }
};

template <class Array>
auto ItemsOf(const Array& array) {
    return std::vector(array.GetItems().begin(), array.GetItems().end());
}

// The alias gives a test file its own suite name over the shared fixture, so the macro must come
// before that file's first TEST_P.
#define ZNT_FBX5_SUITE(Suite)                                                                     \
    using Suite = Fbx5Test;                                                                       \
    INSTANTIATE_TEST_SUITE_P(, Suite, testing::Values(FbxEncoding::kAscii, FbxEncoding::kBinary), \
                             [](const auto& encoding) { return std::string(NameOf(encoding.param)); })

}  // namespace zntkit::test::fbx5
