#pragma once

#include "toolkit/core/string.h"

namespace zntkit {

inline constexpr char kEmbeddedFileProject[] = "EmbeddedFileProject";
inline constexpr char kTemporaryFileProject[] = "TemporaryFileProject";

// What the file layer needs of the external-reference manager: where embedded media should go.
class KFbxXRefPaths {
public:
    // Null for a project that has no path.
    virtual const char* GetXRefProjectPath(TextView project) const = 0;

protected:
    ~KFbxXRefPaths() = default;
};

}  // namespace zntkit
