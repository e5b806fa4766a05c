#pragma once

#include "toolkit/pointcache/text/aw_error.h"

namespace zntkit::awOS {

enum class ErrorCode {
    kOther = -1,  // explained by its message
    kNone = 0,
    kNotImplemented = 1,
    kFileExists = 2,
    kEndOfFile = 3,
    kIoProblem = 4,
    kNoWritePermission = 5,
    kNoReadPermission = 6,
    kNoOverwritePermission = 7,
    kNotOpen = 8,
    kOpen = 9,
    kNotADirectory = 10,
    kNotAFile = 11,
    kPathTooLong = 12,
    kDirectoryNotEmpty = 13,
    kSystemCall = 14,
    kInvalidUrl = 15,
    kPermissionDenied = 16,
    kAuthenticationFailed = 17,
    kDoesNotExist = 18,
    kParentOfRoot = 19,
};

// An error with the code's own text.
awUtil::Error MakeError(ErrorCode code);
awUtil::Error MakeError(ErrorCode code, const awString::IString& message);

inline ErrorCode CodeOf(const awUtil::Error& error) {
    return static_cast<ErrorCode>(error.code);
}

// The system's text for one of its own error codes, as it comes.
awString::IString GetWin32ErrorText(int system_code);

}  // namespace zntkit::awOS
