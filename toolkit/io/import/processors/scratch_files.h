#pragma once

#include <optional>
#include <vector>

#include "toolkit/core/string.h"

namespace zntkit {

// Creates files and folders and remembers which, so that they, and nothing else, can be removed again.
class ScratchFiles {
public:
    // With its parents; true too for a folder that exists.
    bool MakeFolder(TextView folder);
    // Creates an empty file in the folder and answers its path. A name that is taken gets a number before its
    // extension.
    std::optional<KString> MakeFile(TextView folder, TextView name);
    // A folder that holds someone else's files stays.
    void RemoveAll();

private:
    std::vector<KString> files_;
    std::vector<KString> folders_;  // parents first
};

}  // namespace zntkit
