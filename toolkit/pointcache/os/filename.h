#pragma once

#include "toolkit/pointcache/text/aw_string.h"

namespace zntkit::awOS {

inline constexpr char16_t kSeparator = u'\\';

// Writes every separator as `separator`, drops doubled and trailing ones, and resolves inner "..".
// A network path keeps its two leading separators, and a root its last one.
awString::IString NormalizePath(const awString::IString& text, char16_t separator);

// A cleaned path and its components, each empty when absent.
class Filename {
public:
    explicit Filename(const awString::IString& text) { SetPath(text); }
    virtual ~Filename() = default;

    void SetPath(const awString::IString& text);

    const awString::IString& GetPath() const { return path_; }
    char16_t GetSeparator() const { return kSeparator; }
    bool IsAbsolutePath() const;

    // "D:", or the server and share of a network path.
    const awString::IString& GetDrive() const { return drive_; }
    // Starts with the drive.
    const awString::IString& GetFolder() const { return folder_; }
    const awString::IString& GetFileName() const { return file_name_; }
    const awString::IString& GetBaseName() const { return base_name_; }
    const awString::IString& GetExtension() const { return extension_; }

private:
    awString::IString path_;
    awString::IString drive_;
    awString::IString folder_;
    awString::IString file_name_;
    awString::IString base_name_;
    awString::IString extension_;
};

}  // namespace zntkit::awOS
