#pragma once

#include "toolkit/core/sorted_map.h"
#include "toolkit/core/string.h"

namespace zntkit {

// Empty, which puts settings files in the root folder.
constexpr const char* KGetSettingsFolder() {
    return "";
}

// "?" when the system doesn't say.
KString KGetComputerName();

// A text file of "[section]" headers and "key = value" lines, with ";" starting a comment. Names ignore case.
class KSettingsFile {
public:
    using Section = KSortedNameMap<KString>;

    // A name that begins with "@" is specific to the computer. Unless `load` is set, each request reads the
    // file.
    KSettingsFile(TextView name, bool load, TextView folder = KGetSettingsFolder());

    // `absent` may be null. The text is good until the next request.
    const char* GetValue(TextView section, TextView key, const char* absent);

    void Load();
    // Writes what was loaded, replacing the file in one step.
    bool Save() const;

    const KString& GetPath() const { return path_; }

private:
    KString path_;
    KString temporary_path_;
    KString value_;
    bool loaded_ = false;
    KSortedNameMap<Section> sections_;
};

}  // namespace zntkit
