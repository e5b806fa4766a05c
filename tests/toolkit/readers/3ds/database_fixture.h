/*
 * Lets a test load a 3ds file from bytes in memory: they go to a temporary file, the context opens
 * it, and a database is built on it for lookups by tag.
 */
#pragma once

#include <gmock/gmock.h>

#include "tests/support/studio_builder.h"
#include "tests/support/temp_folder.h"
#include "toolkit/readers/3ds/chunks/database.h"

namespace zntkit::test::studio {

class DatabaseTest : public testing::Test {
protected:
    // Starts afresh, with the bytes as the current file.
    FtkFile& Open(const std::string& bytes) {
        // Errors are cleared after the release and the close, so nothing those two report reaches
        // the next load.
        FtkReleaseDatabase(database);
        FtkCloseAllFiles(context);
        context.errors.Clear();
        FtkSetCurrentFile(context, FtkOpenFile(context, folder.Write("scene.3ds", bytes), "rb"));
        return *FtkCurrentFile(context);
    }

    bool Load(const std::string& bytes) {
        FtkCreateDatabase(Open(bytes), database);
        return !FtkErrorPending(context);
    }

    FtkChunk* Find(FtkTag tag) const { return FtkFindChunk(database.top.get(), tag); }

    std::vector<FtkError> Errors() const {
        return {context.errors.GetErrors().begin(), context.errors.GetErrors().end()};
    }
    FtkError FirstError() const { return FtkErrorPending(context) ? Errors().front() : FtkError::NO_ERRORS; }

    TempFolder folder;
    FtkContext context;
    // Built from the context, so it must be declared after it.
    FtkDatabase database{context};
};

}  // namespace zntkit::test::studio
