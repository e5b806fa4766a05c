#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace zntkit {

// A new file beside another, under a name that no other writer is using, so that the other appears whole or
// not at all. Whatever is still there at the end is removed.
class ScratchFile {
public:
    explicit ScratchFile(std::string_view beside);
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile();

    // Null when the file couldn't be made.
    std::FILE* Stream() const { return file_.get(); }
    const std::string& Path() const { return path_; }

    // Closes the file and puts it in place of whatever is at `path`, telling whether that was done.
    bool MoveTo(std::string_view path);

private:
    std::string path_;
    platform::File file_;
    bool pending_ = false;
};

}  // namespace zntkit
