/*
 * Fills a settings tree with the option groups of three file formats, driven by constant tables.
 * Each public callback hands one table to AddFormat, which looks up the file-format property, adds
 * a group below it and then one property for each row. The start value in a row decides both the
 * data type and the default, so a new option of an existing kind takes only a new row.
 */
#include "toolkit/io/import/settings/format_settings.h"

#include <span>

#include "toolkit/io/import/settings/io_settings.h"

namespace zntkit {
namespace {

// One value picks the type and the default together, so a row can't pair a type with a default of
// another kind.
enum class Start { kOn, kOff, kZero, kEmptyText };

struct Option {
    const char* name;
    const char* label;
    // A row without a third value is a Boolean that starts true, as with {"SOPT_FBX_MODEL",
    // "Model"}.
    Start start = Start::kOn;
};

constexpr Option kFbxOptions[] = {
    {"SOPT_FBX_CURRENT_TAKE_NAME", "Current Take Name", Start::kEmptyText},
    {"SOPT_FBX_MODEL", "Model"},
    {"SOPT_FBX_TEXTURE", "Texture"},
    {"SOPT_FBX_MATERIAL", "Material"},
    {"SOPT_FBX_MEDIA", "Media"},
    {"SOPT_FBX_LINK", "Link"},
    {"SOPT_FBX_SHAPE", "Shape"},
    {"SOPT_FBX_GOBO", "Gobo"},
    {"SOPT_FBX_ANIMATION", "Animation"},
    {"SOPT_FBX_CHARACTER", "Character"},
    {"SOPT_FBX_GLOBAL_SETTINGS", "Global Settings"},
    {"SOPT_FBX_PIVOT", "Pivot"},
    {"SOPT_FBX_MERGE_LAYER_AND_TIMEWARP", "Merge Layer and Timewarp", Start::kOff},
    {"SOPT_FBX_TEMPLATE", "Template", Start::kOff},
    {"SOPT_FBX_CONSTRAINT", "Constraint"},
    {"SOPT_FBX_MODEL_COUNT", "Model Count", Start::kZero},
    {"SOPT_FBX_DEVICE_COUNT", "Device Count", Start::kZero},
    {"SOPT_FBX_CHARACTER_COUNT", "Character Count", Start::kZero},
    {"SOPT_FBX_ACTOR_COUNT", "Actor Count", Start::kZero},
    {"SOPT_FBX_CONSTRAINT_COUNT", "Constraint Count", Start::kZero},
    {"SOPT_FBX_MEDIA_COUNT", "Media Count", Start::kZero},
};

constexpr Option k3dsOptions[] = {
    {"SOPT_3DS_REFERENCENODE", "Reference node"},
    {"SOPT_3DS_AMBIENT_LIGHT", "Ambiant light"},
    {"SOPT_3DS_TEXTURE", "Texture"},
    {"SOPT_3DS_MATERIAL", "Material"},
    {"SOPT_3DS_ANIMATION", "Animation"},
    {"SOPT_3DS_MESH", "Mesh"},
    {"SOPT_3DS_LIGHT", "Light"},
    {"SOPT_3DS_CAMERA", "Camera"},
    {"SOPT_3DS_RESCALING", "Rescaling light"},
    {"SOPT_3DS_FILTER", "Filter"},
    {"SOPT_3DS_SMOOTHGROUP", "Smoothgroup"},
    {"SOPT_3DS_TAKE_NAME", "Take name", Start::kEmptyText},
};

constexpr Option kObjOptions[] = {{"SOPT_OBJ_REFERENCENODE", "Reference Node"}};

void AddFormat(KFbxIOSettings& settings, const char* name, const char* label, std::span<const Option> options,
               SettingState state = {}) {
    const KFbxPropertyHandle formats = settings.GetProperty(kFileFormatSettings);
    if (!formats.IsValid()) return;
    // The group takes the default state and not the caller's, so it stays visible and savable even
    // where its options are neither.
    const KFbxPropertyHandle group = settings.AddPropertyGroup(formats, name, DataType::kString, label);
    for (const Option& option : options) {
        // AddProperty takes an untyped pointer, so the value kind has to match the real C++ type.
        // Deducing T from the value keeps the two in step. The pointer is used before AddProperty
        // returns, which is why a temporary will do.
        const auto add = [&]<class T>(DataType type, const T& value) {
            settings.AddProperty(group, option.name, type, option.label, &value, ValueKindOf<T>(), state);
        };
        switch (option.start) {
            case Start::kOn: add(DataType::kBool, true); break;
            case Start::kOff: add(DataType::kBool, false); break;
            case Start::kZero: add(DataType::kInteger, 0); break;
            case Start::kEmptyText: add(DataType::kString, KString()); break;
        }
    }
}

}  // namespace

void FbxReaderIOSettings(KFbxIOSettings& settings) {
    // Options that aren't saved are skipped by WriteXmlFile, so a written file shows this group
    // without the options added here.
    AddFormat(settings, "Fbx", "Fbx", kFbxOptions, {.visible = false, .saved = false});
}

void Reader3dsIOSettings(KFbxIOSettings& settings) {
    AddFormat(settings, "Studio_3ds", "3D Studio", k3dsOptions);
}

void ReaderObjIOSettings(KFbxIOSettings& settings) {
    AddFormat(settings, "Obj", "Obj", kObjOptions);
}

}  // namespace zntkit
