/*
 * Turns a renaming mode into a set of rules and applies them to a scene. RenameFor picks the
 * rules; Run sets up one strategy from them, passes the members of each listed class through it,
 * and last of all settles the namespaces of the node tree. That last step works on the names the
 * earlier ones have written, with the same separator, so it has to stay behind them.
 */
#include "toolkit/scene/renaming/scene_renamer.h"

#include <new>

#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/renaming/node_renaming_strategy.h"

namespace zntkit {
namespace {

using Direction = KFbxRenamingStrategy::Direction;
using ClashMode = KFbxRenamingStrategy::ClashMode;

// What Run does with the node tree once the members are renamed. Resolving adds marks and removing
// strips them, so a mode asks for one at most.
enum class NameSpaceClashes { kLeave, kResolve, kRemove };

// Each class is finished before the next one starts. A class added here takes part in every mode
// that reaches Run.
constexpr BuiltInClass kRenamedClasses[] = {
    BuiltInClass::KFbxNode,           BuiltInClass::KFbxNodeAttribute,   BuiltInClass::KFbxPose,
    BuiltInClass::KFbxGlobalSettings, BuiltInClass::KFbxSurfaceMaterial, BuiltInClass::KFbxTexture,
    BuiltInClass::KFbxVideo,          BuiltInClass::KFbxDeformer,        BuiltInClass::KFbxSubDeformer,
    BuiltInClass::KFbxConstraint,
};

void RenameMembers(const KFbxScene& scene, BuiltInClass member_class, KRenamingStrategy& strategy) {
    // Asks for the member at index i until there is none. Renaming does not disconnect anything,
    // so the index stays in step.
    for (int i = 0; KFbxObject* member = scene.RootProperty.GetSrcObjectByClass(member_class, i); ++i) {
        KName name(member->GetNameString());
        strategy.Rename(name);
        // An invalid string is treated as memory that ran out. The throw comes before this member
        // is touched, but members renamed earlier keep their new names.
        if (!name.GetInitialName().IsValid() || !name.GetCurrentName().IsValid()) throw std::bad_alloc();
        member->SetName(name.GetCurrentName());
        member->SetNameSpace(name.GetNameSpace());
    }
}

}  // namespace

// The defaults are the rules of plain encoding, which is why kEncode runs with an empty set. The
// other modes name only the fields in which they differ, so changing a default changes every mode
// that does not mention the field.
struct KFbxSceneRenamer::Rules {
    Direction direction = Direction::kEncode;
    bool ignore_case_clashes = false;
    bool replace_invalid_characters = true;
    bool prefix_leading_digit = false;
    const char* source_separator = ":";
    const char* name_separator = ":";
    NameSpaceClashes name_spaces = NameSpaceClashes::kLeave;
};

void KFbxSceneRenamer::RenameFor(RenamingMode mode) {
    using enum NameSpaceClashes;
    // There is no default case: a number outside the enumeration falls out of the switch, Run is
    // not called and the scene stays as it was.
    switch (mode) {
        case RenamingMode::kEncodeWithNameSpaces:
        case RenamingMode::kEncodeWithNameSpacesAlternate: return Run({.name_spaces = kResolve});
        case RenamingMode::kEncode:
        case RenamingMode::kEncodeAlternate: return Run({});
        case RenamingMode::kEncodeVerbatimWithNameSpaces:
            return Run(
                {.ignore_case_clashes = true, .replace_invalid_characters = false, .name_spaces = kResolve});
        case RenamingMode::kDecode: return Run({.direction = Direction::kDecode, .name_spaces = kRemove});
        case RenamingMode::kEncodeFromDots:
            return Run({.ignore_case_clashes = true, .source_separator = ".", .name_spaces = kRemove});
        case RenamingMode::kDecodeToDots:
            // The namespace step divides names at the first character of the name separator, so
            // here it splits them at dots.
            return Run({.direction = Direction::kDecode, .name_separator = ".", .name_spaces = kResolve});
        case RenamingMode::kEncodeVerbatim:
            return Run({.ignore_case_clashes = true, .replace_invalid_characters = false});
        case RenamingMode::kDecodeVerbatim:
            return Run({.direction = Direction::kDecode,
                        .replace_invalid_characters = false,
                        .name_spaces = kRemove});
        case RenamingMode::kEncodeCaseSensitive: return Run({.ignore_case_clashes = true});
        // With "_" as separator, a mark ends at the next underscore: "a_NSclash1_b" becomes "a_b",
        // and the namespace is then "a".
        case RenamingMode::kEncodeAsIdentifiers:
            return Run({.ignore_case_clashes = true,
                        .prefix_leading_digit = true,
                        .name_separator = "_",
                        .name_spaces = kRemove});
    }
}

void KFbxSceneRenamer::Run(const Rules& rules) {
    // A new strategy for each run, so names seen in one run do not affect the next.
    NodeRenamingStrategy strategy(rules.direction);
    strategy.SetIgnoreCaseClashes(rules.ignore_case_clashes);
    strategy.SetSourceSeparator(rules.source_separator);
    strategy.SetNameSeparator(rules.name_separator);
    strategy.SetReplaceInvalidCharacters(rules.replace_invalid_characters);
    strategy.SetPrefixLeadingDigit(rules.prefix_leading_digit);

    for (const BuiltInClass member_class : kRenamedClasses) {
        // Each change of mode forgets the names seen, which keeps the classes apart.
        if (rules.direction == Direction::kEncode) {
            // Encoding goes over the members twice, first for names that differ only in case, then
            // for equal ones. The second pass reads the names the first has written. Decoding
            // makes a single pass and leaves the clash mode alone.
            strategy.SetClashMode(ClashMode::kCaseOnly);
            RenameMembers(scene_, member_class, strategy);
            strategy.SetClashMode(ClashMode::kExactOnly);
        }
        RenameMembers(scene_, member_class, strategy);
    }

    // Without a root node the namespace step is skipped, though the members above have been
    // renamed.
    KFbxNode* root = scene_.GetRootNode();
    if (root && rules.name_spaces == NameSpaceClashes::kResolve) strategy.ResolveNameSpaceClashes(*root);
    if (root && rules.name_spaces == NameSpaceClashes::kRemove) strategy.RemoveNameSpaceClashes(*root);
}

}  // namespace zntkit
