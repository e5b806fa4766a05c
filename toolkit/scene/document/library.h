#pragma once

#include <memory>

#include "toolkit/object/localization_provider.h"
#include "toolkit/scene/document/document.h"

namespace zntkit {

// A document of shared objects, with translations of its own for their texts.
class KFbxLibrary : public KFbxDocument {
    ZNT_OBJECT(KFbxLibrary)

    // Properties of the document information.
    static constexpr char kSystemLibraryProperty[] = "SystemLibrary";
    static constexpr char kLocalizationPrefixProperty[] = "LocalizationPrefix";

    // A new library that is a member of the parent.
    static KFbxLibrary* CreateChild(KFbxLibrary* parent, const char* name) {
        return CreateInScene(parent, name);
    }

    bool IsSystemLibrary() const;
    // What the names of its translation files begin with. Empty for a library without document information.
    KString GetLocalizationPrefix() const;
    // The library's translations, which its manager consults too for as long as the library lives.
    void SetLocalization(std::unique_ptr<KFbxLocalizationProvider> localization);
    // Its own translations go before the manager's.
    const char* Localize(const char* key, const char* default_text = nullptr) override;

    // A clone never shares the translations.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

protected:
    void Construct(const KFbxObject* source) override;
    void Destruct(bool recursive, bool dependents) override;

private:
    std::unique_ptr<KFbxLocalizationProvider> localization_;
};

}  // namespace zntkit
