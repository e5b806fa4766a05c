#pragma once

#include <optional>
#include <string_view>

namespace zntkit::platform {

// What an fopen mode text asks for.
struct OpenMode {
    bool read = false;
    bool write = false;
    bool create = false;
    bool truncate = false;
    bool append = false;
    bool exclusive = false;
    bool text = false;

    static std::optional<OpenMode> Parse(std::string_view mode);

    // The mode for putting a stream on a descriptor that was opened this way.
    const char* StreamMode() const;
};

}  // namespace zntkit::platform
