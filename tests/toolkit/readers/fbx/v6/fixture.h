#pragma once

#include <gmock/gmock.h>

#include "tests/support/fbx6_fields.h"
#include "tests/support/import_fixture.h"
#include "tests/support/to_vector.h"

namespace zntkit::test::fbx6 {

// Runs each test on an ascii and on a binary file.
class Fbx6Test : public ImportTest, public testing::WithParamInterface<FbxEncoding> {
protected:
    std::string Bytes(const Block& fields) const { return BuildFbx(fields, {.encoding = GetParam()}); }
    testing::AssertionResult Read(const Block& fields, const AdjustOptions& adjust = {}) {
        return Import("model.fbx", Bytes(fields), adjust);
    }

    // The first member of that class and name, whether or not it is connected to anything else.
    template <class T = KFbxNode>
    T* Member(std::string_view name) const {
        for (T* member : scene->Sources<T>()) {
            if (member->GetName() == name) return member;
        }
        return nullptr;
    }

    // The attribute of a file's only model.
    template <class Attribute>
    Attribute& ReadAttribute(const char* kind, Block fields, const AdjustOptions& adjust = {}) {
        EXPECT_TRUE(Read(Scene({Model("It", kind, std::move(fields))}, {Connect("Model::It")}), adjust));
        Attribute* attribute = FindAttribute<Attribute>("It");
        if (!attribute) throw std::runtime_error{"the model has no such attribute"};
        return *attribute;
    }
};

#define ZNT_IN_BOTH_ENCODINGS(Suite)                                                              \
    INSTANTIATE_TEST_SUITE_P(, Suite, testing::Values(FbxEncoding::kAscii, FbxEncoding::kBinary), \
                             [](const auto& test) { return NameOf(test.param); })

}  // namespace zntkit::test::fbx6
