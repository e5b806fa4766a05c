/*
 * Builds the error values of the file layer, either from a fixed text per code or from a message
 * supplied by the caller.
 */
#include "toolkit/pointcache/os/os_error.h"

#include <iterator>

#include "platform/file_details.h"
#include "toolkit/core/numbers.h"

namespace zntkit::awOS {
namespace {

// Indexed by code.
constexpr const char16_t* kErrorTexts[] = {
    u"",
    u"Not Implemented",
    u"File Exists",
    u"End Of File",
    u"An I/O problem has occurred",
    u"No write permission",
    u"No read permission",
    u"No Overwrite permission",
    u"File is not open",
    u"File is open",
    u"Resource is not a directory",
    u"Resource is not a file",
    u"The path is too long",
    u"The directory is not empty",
    u"ErrSyscall",
    u"The URL is invalid",
    u"Permission Denied",
    u"Authentication Failed",
    u"File does not exist",
    u"Cannot become the parent of a root directory",
};

}  // namespace

awUtil::Error MakeError(ErrorCode code) {
    // The texts must keep the order of ErrorCode: 12, kPathTooLong, picks "The path is too long".
    // kOther is -1 and must not reach the table, hence the range check.
    const int index = static_cast<int>(code);
    return MakeError(code, IsValidIndex(index, std::size(kErrorTexts)) ? kErrorTexts[index] : u"");
}

// The message goes in as a finished string and not as a format, so a percent sign in a path or a
// system text stays as it is.
awUtil::Error MakeError(ErrorCode code, const awString::IString& message) {
    return {static_cast<int>(code), message};
}

awString::IString GetWin32ErrorText(int system_code) {
    if (const auto known = platform::SystemErrorText(system_code)) return awString::fromUtf8(known->c_str());
    awString::IString text;
    text.format("An unknown WIN32 error occured: %d", {system_code});
    return text;
}

}  // namespace zntkit::awOS
