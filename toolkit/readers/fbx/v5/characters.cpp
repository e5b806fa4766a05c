/*
 * Reads characters with their links, parameters and control sets. ReadCharacter handles one block
 * in either generation, and ReadCharacters runs it over the blocks of a legacy file. Inputs are
 * connected in a second pass over a list gathered in the first, because they can refer to
 * characters by index. Links and effectors find their models by name in the shared read context,
 * so the models must be registered there before characters are read.
 */
#include "toolkit/readers/fbx/v5/characters.h"

#include "toolkit/core/numbers.h"
#include "toolkit/readers/fbx/common/characters.h"
#include "toolkit/readers/fbx/common/values.h"
#include "toolkit/scene/characters/character.h"
#include "toolkit/scene/characters/control_set_plug.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit::fbx5 {
namespace {

using fbx::ReadContext;
using Effector = KFbxControlSetEffector;

// ReadControlSet tries these groups in this order. kGameModeParent is not among them;
// ReadCharacter reads it for the character itself.
constexpr LinkGroup kControlSetGroups[] = {
    LinkGroup::kBase,     LinkGroup::kAuxiliary, LinkGroup::kSpine,     LinkGroup::kRoll,
    LinkGroup::kSpecial,  LinkGroup::kLeftHand,  LinkGroup::kRightHand, LinkGroup::kNeck,
    LinkGroup::kLeftFoot, LinkGroup::kRightFoot,
};

// A flag that is missing in the file keeps the value it has in the control set's effector.
constexpr fbx::Word<bool Effector::*> kEffectorFlags[] = {
    {"SHOW", &Effector::show},
    {"TACTIVE", &Effector::translation_active},
    {"RACTIVE", &Effector::rotation_active},
    {"CANDIDATE_TACTIVE", &Effector::candidate_translation_active},
    {"CANDIDATE_RACTIVE", &Effector::candidate_rotation_active},
};

// What ConnectInput needs once the characters exist. The pointer is never null, since failed
// creations are not listed, and input_character is -1 when the file gives no index.
struct ListedCharacter {
    KFbxCharacter* character;
    CharacterInputType input_type;
    int input_character;
};

// Null both when there is no "MODEL" field and when its name matches no node.
KFbxNode* ReadLinkedModel(ReadContext& context) {
    const FieldScope field{context.file, "MODEL"};
    return field ? context.objects.Find<KFbxNode>(fbx::ReadName(context.file).View()) : nullptr;
}

// The component counts only for a vector. A property of a kind not handled here keeps its value.
void SetParameterValue(const KFbxPropertyHandle& property, int component, double value) {
    if (property.GetValueKind() == eValueDouble) {
        property.Set(value);
    } else if (property.GetValueKind() == eValueEnum) {
        // A plain static_cast would be undefined behaviour for a double outside the range of int.
        property.Set(SaturatingCast<int>(value));
    } else if (property.GetValueKind() == eValueDouble3) {
        // The vector is fetched first so that its other two components survive: component 1 with
        // value 5 turns (1, 2, 3) into (1, 5, 3).
        auto vector = property.Get<KFbxDouble3>();
        vector[component] = value;
        property.Set(vector);
    }
}

void ReadParameter(KFbx& file, const KFbxPropertyHandle& root) {
    const KFbxCharacterParameterInfo* const info =
        KFbxCharacter::FindParameterInfo(file.FieldReadNamedString("NAME", "PARAM"));
    // A parameter with an unknown name is skipped. A known one can drive a value property, a mode
    // property or both, and the two parts below are independent.
    if (!info) return;
    if (info->value_property) {
        const KFbxPropertyHandle property = root.FindChild(info->value_property);
        // "VALUE0" wins over "VALUE", which is read as its fallback.
        SetParameterValue(property, info->component,
                          file.FieldReadNamedDouble("VALUE0", file.FieldReadNamedDouble("VALUE")));
        property.SetLimits(file.FieldReadNamedDouble("MIN"), file.FieldReadNamedDouble("MAX"));
    }
    if (info->mode_property) {
        const KFbxPropertyHandle property = root.FindChild(info->mode_property);
        const int mode = file.FieldReadNamedInt("MODE");
        // As a bool, only mode 1 is true, so mode 2 gives false. An enum takes the number as it
        // is.
        if (property.GetValueKind() == eValueBool) property.Set(mode == 1);
        if (property.GetValueKind() == eValueEnum) property.Set(mode);
    }
}

void ReadCharacterParameters(KFbx& file, KFbxCharacter& character) {
    // Each turn opens the next "PARAM". One without a block is passed over and doesn't end the
    // loop.
    while (const FieldScope field{file, "PARAM"}) {
        if (const BlockScope block{file}) ReadParameter(file, character.RootProperty);
    }
}

// Calls read(id) inside the block of each "LINK" that names a known effector.
template <class Read>
void ForEachEffector(KFbx& file, std::string_view block_name, Read read) {
    const FieldBlock effectors{file, block_name};
    if (!effectors) return;
    while (const FieldScope link{file, "LINK"}) {
        const BlockScope block{file};
        if (!block) continue;
        // A missing name is looked up as "Unknown". When the lookup gives no id, the link is
        // skipped. The callback runs while the link's block is open, so it can read the fields
        // there.
        if (const auto id = KFbxControlSet::GetEffectorId(file.FieldReadNamedString("NAME", "Unknown")))
            read(*id);
    }
}

void ReadEffectors(ReadContext& context, KFbxControlSet& set) {
    KFbx& file = context.file;
    ForEachEffector(file, "EFFECTOR", [&](int id) {
        // This is a copy. It is written back only after a model was found, so an effector without
        // one leaves the set untouched, flags included.
        Effector effector = set.GetEffectors()[id];
        effector.node = ReadLinkedModel(context);
        if (!effector.node) return;
        for (const auto& [name, flag] : kEffectorFlags) {
            effector.*flag = fbx::ReadNamedBool(file, name, effector.*flag);
        }
        set.SetEffector(id, effector);
    });
    // This block is read on its own, so an auxiliary node is passed on even for an effector that
    // the first pass skipped.
    ForEachEffector(file, "EFFECTOR_AUX1", [&](int id) {
        const std::string_view name = file.FieldReadNamedString("MODEL");
        if (KFbxNode* node = context.objects.Find<KFbxNode>(name)) set.SetEffectorAux(id, node, 1);
    });
}

void ReadControlSet(ReadContext& context, KFbxControlSet& set) {
    KFbx& file = context.file;
    // The set's present values are the fallbacks here and in the next two reads, so missing fields
    // change nothing.
    set.SetType(static_cast<ControlSetType>(file.FieldReadNamedInt("TYPE", static_cast<int>(set.GetType()))));
    set.SetLockTransform(fbx::ReadNamedBool(file, "LOCK_XFORM", set.GetLockTransform()));
    set.SetLock3DPick(fbx::ReadNamedBool(file, "LOCK_PICK", set.GetLock3DPick()));

    const fbx::LinkReader read_link = [&](int node_id) {
        // Braces evaluate their items from left to right, so the model is read before the name.
        const KFbxControlSetLink link{ReadLinkedModel(context), file.FieldReadNamedString("NAME")};
        if (link.IsPresent()) set.SetControlSetLink(node_id, link);
    };
    if (const FieldBlock reference{file, "REFERENCE"}) read_link(kReferenceNodeId);
    for (const LinkGroup group : kControlSetGroups) {
        fbx::ReadCharacterGroup(file, group, read_link);
    }
    ReadEffectors(context, set);
}

// Takes the name from "CONSTRAINT" or makes one up. The counter belongs to the caller and moves
// only for unnamed characters, which become "Character", "Character1", "Character2" and so on.
KString ReadCharacterName(KFbx& file, int& unnamed_count) {
    if (const FieldScope field{file, "CONSTRAINT"}) return fbx::ReadName(file);
    const int number = unnamed_count++;
    return number == 0 ? KString("Character") : KString("Character") + FormatInteger(number);
}

void ConnectInput(KFbxScene& scene, const ListedCharacter& listed) {
    KFbxCharacter& character = *listed.character;
    KFbxControlSetPlug* plug = nullptr;
    // A control set of type kNode gets no plug. For other types the plug is named after the
    // character, such as "Hero_Ctrl" for "Hero", and filled from the set before it can become the
    // input. Input types other than the two below leave the input as it is.
    if (character.GetControlSet().GetType() != ControlSetType::kNode) {
        plug = KFbxControlSetPlug::CreateInScene(&scene, (character.GetNameString() + "_Ctrl").CStr());
    }
    if (plug) character.GetControlSet().ToPlug(*plug);

    if (listed.input_type == CharacterInputType::kCharacter) {
        character.SetInput(listed.input_type, scene.GetCharacter(listed.input_character));
    } else if (listed.input_type == CharacterInputType::kControlSet) {
        character.SetInput(listed.input_type, plug);
    }
}

}  // namespace

void ReadCharacter(ReadContext& context, KFbxCharacter& character) {
    KFbx& file = context.file;
    const bool legacy = file.GetLegacyPropertyFlag();
    if (!legacy) context.ReadProperties(character);
    // One reader serves both generations. The model is looked up inside the link only in a legacy
    // file.
    const fbx::LinkReader read_link = [&](int node_id) {
        KFbxCharacterLink link;
        if (legacy) link.node = ReadLinkedModel(context);
        fbx::ReadCharacterLink(file, link);
        character.SetCharacterLink(node_id, link);
    };
    fbx::ReadCharacterLinks(file, read_link);
    if (!legacy) return;

    fbx::ReadCharacterGroup(file, LinkGroup::kGameModeParent, read_link);
    if (const FieldBlock parameters{file, "FILTERSET"}) ReadCharacterParameters(file, character);
    // The name is chosen before the block is opened, so one control set is read at most:
    // "MB_CONTROLSET" is tried only if there is no "CONTROLSET".
    if (const FieldBlock set{file,
                             file.FieldGetInstanceCount("CONTROLSET") > 0 ? "CONTROLSET" : "MB_CONTROLSET"}) {
        ReadControlSet(context, character.GetControlSet());
    }
}

void ReadCharacters(ReadContext& context) {
    KFbx& file = context.file;
    std::vector<ListedCharacter> characters;
    int unnamed_count = 0;
    while (const FieldScope field{file, "CHARACTER"}) {
        const BlockScope block{file};
        if (!block) continue;
        KFbxCharacter* const character =
            KFbxCharacter::CreateInScene(context.scene, ReadCharacterName(file, unnamed_count).CStr());
        if (!character) continue;
        ReadCharacter(context, *character);
        // Read after ReadCharacter, so the fallback is the input type that the character has by
        // then.
        const int input_type =
            file.FieldReadNamedInt("INPUTOUTPUTTYPE", static_cast<int>(character->GetInputType()));
        characters.push_back({character, static_cast<CharacterInputType>(input_type),
                              file.FieldReadNamedInt("CHARACTERINDEX", -1)});
    }
    // A character may take its input from a later one.
    for (const ListedCharacter& listed : characters) {
        ConnectInput(*context.scene, listed);
    }
}

}  // namespace zntkit::fbx5
