#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the system knows about a file beyond its status. Paths and texts are UTF-8, and links are followed.
namespace zntkit::platform {

struct FileDetails {
    int system_error = 0;  // why the query failed; a missing file is no failure
    bool exists = false;
    bool readable = false;
    bool writable = false;
    bool is_folder = false;
    std::uint64_t size = 0;
    std::int64_t created = 0;  // both in seconds since 1970-01-01 UTC
    std::int64_t modified = 0;
};

FileDetails GetDetails(std::string_view path);

enum class Account { kOwner, kGroup };

// On Windows "domain\name". An empty text for an account without a name; none when the file can't be asked.
std::optional<std::string> GetAccountName(std::string_view path, Account account);

// The system's own words for one of its error codes; none for a code that it doesn't know.
std::optional<std::string> SystemErrorText(int code);

}  // namespace zntkit::platform
