#pragma once

#include "toolkit/core/error.h"
#include "toolkit/object/object.h"

namespace zntkit {

// The base of importers: a file name, and the outcome of the last operation.
class KFbxIO : public KFbxObject {
    ZNT_OBJECT(KFbxIO)

    enum class Error {
        kFileCorrupted,
        kVersionNotSupportedYet,
        kVersionNotSupportedAnymore,
        kFileNotOpened,
        kFileNotCreated,
        kOutOfDiskSpace,
        kUninitializedFileName,
        kUnidentified,
        kIndexOutOfRange,
        kPassword,
        kStreamOptionsNotSet,
        kOutOfMemoryForTextures,
    };

    KFbxIO();

    // The name is UTF-8.
    virtual bool Initialize(TextView file_name);
    virtual KString GetFileName() const { return file_name_; }
    // Readers tell how far they are. Nobody listens unless a subclass does.
    virtual void ReportProgress(TextView /*status*/, TextView /*detail*/ = "", float /*percentage*/ = 0.0f) {}

    KError& GetError() { return error_; }
    int GetLastErrorID() const { return error_.GetLastErrorID(); }
    const char* GetLastErrorString() const { return error_.GetLastErrorString(); }
    // The reader's warnings, as they stood after the last import.
    const KString& GetMessage() const { return message_; }

protected:
    // Both record the error and answer false.
    bool Fail(Error error);
    bool Fail(Error error, TextView text);
    void SetMessage(TextView message) { message_ = message; }

private:
    KError error_;
    KString file_name_;
    KString message_;
};

}  // namespace zntkit
