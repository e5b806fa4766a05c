#pragma once

#include <array>

#include "toolkit/core/memory.h"
#include "toolkit/object/object.h"

namespace zntkit {

// What settings add to the property flags: hints for a user interface.
struct SettingFlag {
    enum : PropertyFlags {
        kDisabled = 1 << 7,
        kGroup = 1 << 8,  // holds other properties and no value
        kBoolGroup = 1 << 9,
        kExpanded = 1 << 10,
        kPanel = 1 << 12,
    };
};

struct KFbxIOSettingsPropertyInfo {
    enum Language { kEnglish, kGerman, kFrench, kJapanese, kKorean, kSimplifiedChinese, kLanguageCount };

    std::array<KString, kLanguageCount> labels;
};

// How a setting shows, and whether it goes into the file.
struct SettingState {
    bool visible = true;
    bool saved = true;
    bool enabled = true;
};

// Import options as a tree of properties that can be kept in an XML file. The readers don't consult it: they
// take their stream options.
class KFbxIOSettings : public KFbxObject {
    ZNT_OBJECT(KFbxIOSettings)

    // What paths and files call the root, whatever the object's name.
    static constexpr char kRootName[] = "IOSRoot";

    // A copy takes the name only.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

    // The path is names joined by "|", with or without the root's.
    KFbxPropertyHandle GetProperty(const char* path) const;
    // The record of one of this object's properties; at first it holds only the English label.
    KFbxIOSettingsPropertyInfo& GetPropertyInfo(const KFbxPropertyHandle& property);

    // A child of that name is reused; it takes the state, the default and a fresh record.
    KFbxPropertyHandle AddPropertyGroup(const KFbxPropertyHandle& parent, const char* name,
                                        KFbxTypeHandle type, const char* label, SettingState state = {});
    KFbxPropertyHandle AddProperty(const KFbxPropertyHandle& parent, const char* name, KFbxTypeHandle type,
                                   const char* label, const void* default_value = nullptr,
                                   KFbxValueKind default_kind = eValueUndefined, SettingState state = {});

    // Updates the properties that exist, and creates none. False when the file is missing or isn't XML.
    virtual bool ReadXmlFile(TextView file_name);
    // False too, with the file untouched, when a property's name can't be that of an element.
    virtual bool WriteXmlFile(TextView file_name);

    void PropertyRemoved(const KFbxPropertyHandle& property) override;

protected:
    void Construct(const KFbxObject* source) override;

private:
    // By property id. The properties' user pointers won't do, since a template shares them with its
    // instances.
    HookMap<int, KFbxIOSettingsPropertyInfo> infos_;
};

}  // namespace zntkit
