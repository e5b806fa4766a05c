#pragma once

#include <memory>

#include "toolkit/scene/document/document.h"

namespace zntkit {

class KFbxLocalizationManager;

// A document of shared objects, with translations of its own for their texts.
class KFbxLibrary : public KFbxDocument {
    ZNT_OBJECT(KFbxLibrary)

    // Properties of the document information.
    static constexpr char kSystemLibraryProperty[] = "SystemLibrary";
    static constexpr char kLocalizationPrefixProperty[] = "LocalizationPrefix";

    // Looks, as seen from the library, for the first file whose name has that beginning and extension.
    using FileFinder = bool (*)(const KFbxLibrary& library, TextView prefix, TextView extension,
                                KString& path);
    // The search belongs to a higher layer. Process-wide; any thread may call it, any number of times.
    static void SetFileFinder(FileFinder finder);

    KFbxLibrary();

    // A new library that is a member of the parent.
    static KFbxLibrary* CreateChild(KFbxLibrary* parent, const char* name) {
        return CreateInScene(parent, name);
    }

    bool IsSystemLibrary() const;
    // What the names of its translation files begin with. Empty for a library without document information.
    KString GetLocalizationPrefix() const;
    // The folder of the translation files with that prefix; empty when there are none.
    KString GetLocalizationFilePath(TextView prefix) const;
    // The library's translations, looked for on the first call. From then on its manager consults them too.
    KFbxLocalizationManager& GetLocalization();
    // Its own translations go before the manager's.
    const char* GetLocalizedString(const char* key, const char* default_text = nullptr) override;

    // A clone never shares the translations.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

protected:
    ~KFbxLibrary() override;

    void Construct(const KFbxObject* source) override;
    void Destruct(bool recursive, bool dependents) override;

private:
    std::unique_ptr<KFbxLocalizationManager> localization_;
};

}  // namespace zntkit
