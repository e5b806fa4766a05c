#pragma once

#include <string>
#include <string_view>

namespace zntkit::test {

// A scratch folder that goes, with all in it, when the test ends.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Absolute, without a trailing separator.
    const std::string& Path() const { return path_; }

    // Where `name` lies; it may lead through sub-folders, separated by "/".
    std::string Path(std::string_view name) const;

    // Writes a file, making the folders on the way, and answers its path.
    std::string Write(std::string_view name, std::string_view content) const;

    // Empty for a missing file.
    std::string Read(std::string_view name) const;
    bool Has(std::string_view name) const;

private:
    std::string path_;
};

}  // namespace zntkit::test
