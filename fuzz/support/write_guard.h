#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zntkit::fuzz {

// While one lives, the program aborts instead of writing, making or removing anything but the model's cache
// file, its media folder, or what lies in a private folder made meanwhile. The linker sends the calls of
// platform/posix/ here, so a path that escapes is caught wherever it leads, and before it does harm.
class WriteGuard {
public:
    explicit WriteGuard(std::string_view model_path);
    // Removes the private folders.
    ~WriteGuard();
    WriteGuard(const WriteGuard&) = delete;
    WriteGuard& operator=(const WriteGuard&) = delete;

    bool Allows(std::string_view path) const;
    void AddPrivateFolder(std::string_view path) { private_folders_.emplace_back(path); }

private:
    std::string stem_;
    std::vector<std::string> private_folders_;
};

}  // namespace zntkit::fuzz
