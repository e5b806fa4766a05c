#pragma once

namespace zntkit {

class KFbxScene;

// Encoding makes names unique within each class; decoding takes its marks off again. Unless a mode says
// otherwise, names that differ only in case clash, and all but letters, digits and ':' becomes '_'.
// Other numbers change nothing.
enum class RenamingMode {
    kEncodeWithNameSpaces = 1,  // unrelated branches that share a namespace clash too
    kEncode = 2,
    kEncodeWithNameSpacesAlternate = 3,  // the same as 1
    kEncodeVerbatimWithNameSpaces = 4,   // verbatim: every character is kept, and case tells names apart
    kEncodeAlternate = 6,                // the same as 2
    kDecode = 7,
    kEncodeFromDots = 10,  // '.' divided the namespaces; case tells names apart
    kDecodeToDots = 11,
    kEncodeVerbatim = 12,
    kDecodeVerbatim = 13,
    kEncodeCaseSensitive = 16,
    kEncodeAsIdentifiers = 17,  // as 16, with '_' for ':' and before a leading digit
};

// Renames the nodes, attributes, poses, global settings, materials, textures, videos, deformers and
// constraints of a scene.
class KFbxSceneRenamer {
public:
    explicit KFbxSceneRenamer(KFbxScene& scene) : scene_(scene) {}

    void RenameFor(RenamingMode mode);

private:
    struct Rules;

    void Run(const Rules& rules);

    KFbxScene& scene_;
};

}  // namespace zntkit
