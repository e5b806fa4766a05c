#pragma once

namespace zntkit {

class KFbxObject;

// Gives each top-level property of a new object the value and the sources of its namesake in the original.
void CopyValuesAndSources(KFbxObject& copy, const KFbxObject& original);

}  // namespace zntkit
