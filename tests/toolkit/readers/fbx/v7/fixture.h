/*
 * Shared fixture for the tests of the version 7 reader. Open writes the fields to model.fbx and
 * creates an importer and a reader for it, ReadInto fills a document, and Read does both with a
 * new scene. ReadInto and ReaderError use the reader, so Open has to come first.
 */
#pragma once

#include <gmock/gmock.h>

#include "tests/support/fbx7_builder.h"
#include "tests/support/import_fixture.h"
#include "toolkit/readers/fbx/v7/reader.h"

namespace zntkit::test::v7 {

// Drives the reader itself, whose errors the importer keeps to itself when a read succeeds.
class Fbx7Test : public ImportTest, public testing::WithParamInterface<FbxEncoding> {
protected:
    using Error = KFbxReader::Error;

    bool Open(const Block& fields, FbxOptions format = {.version = kVersion}) {
        // The encoding always comes from the test parameter, whatever the caller set in the
        // format.
        format.encoding = GetParam();
        importer = Make<KFbxImporter>();
        reader = std::make_unique<KFbxReaderFbx7>(*manager, *importer);
        return reader->FileOpen(folder.Write("model.fbx", BuildFbx(fields, format)), {true, true});
    }

    bool ReadInto(KFbxDocument* document) {
        return reader->Read(document, reader->GetReadOptions(true).get());
    }

    bool Read(const Block& fields) {
        scene = Make<KFbxScene>();
        return Open(fields) && ReadInto(scene);
    }

    std::optional<Error> ReaderError() const {
        // The last error id counts only while an error is set, so no error becomes an empty
        // optional.
        return reader->GetError().HasError() ? std::optional(static_cast<Error>(reader->GetLastErrorID()))
                                             : std::nullopt;
    }

    std::unique_ptr<KFbxReaderFbx7> reader;
};

// The alias gives each test file a suite name of its own on the same fixture, and the tests are
// named after their encoding.
#define ZNT_FBX7_SUITE(Suite)                                        \
    using Suite = Fbx7Test;                                          \
    INSTANTIATE_TEST_SUITE_P(, Suite, testing::ValuesIn(kEncodings), \
                             [](const auto& encoding) { return std::string(NameOf(encoding.param)); })

}  // namespace zntkit::test::v7
