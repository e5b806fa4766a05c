/*
 * Gives a library its two extra information properties and its own translations. GetLocalization
 * builds the translation manager on demand: the prefix comes from the document information, the
 * folder from the process-wide file finder, and the result is registered with the object manager.
 * Destruct withdraws that registration while the translations still exist.
 */
#include "toolkit/scene/document/library.h"

#include <atomic>

#include "toolkit/core/path.h"
#include "toolkit/object/manager.h"
#include "toolkit/object/property/property_setup.h"
#include "toolkit/scene/document/document_info.h"
#include "toolkit/scene/localization/localization_manager.h"

namespace zntkit {
namespace {

constexpr char kDefaultLocalizationPrefix[] = "ZUVEZARI";

// Constant initialization sets the null before any dynamic initializer runs, so a finder installed
// during start-up is not overwritten.
constinit std::atomic<KFbxLibrary::FileFinder> file_finder{nullptr};

}  // namespace

void KFbxLibrary::SetFileFinder(FileFinder finder) {
    file_finder = finder;
}

KFbxLibrary::KFbxLibrary() = default;
// Defined here because the unique_ptr needs the complete KFbxLocalizationManager to delete it, and
// the header only declares that class.
KFbxLibrary::~KFbxLibrary() = default;

void KFbxLibrary::Construct(const KFbxObject* source) {
    KFbxDocument::Construct(source);
    // The base class has just created the information object, so the properties can only be
    // declared after its Construct.
    if (const KFbxDocumentInfo* info = GetDocumentInfo()) {
        const PropertySetup setup(*info, false);
        setup.Declare(kSystemLibraryProperty, DataType::kBool).Default(false);
        setup.Declare(kLocalizationPrefixProperty, DataType::kString).Default("");
    }
}

void KFbxLibrary::Destruct(bool recursive, bool dependents) {
    // The manager holds a plain pointer, which must be withdrawn before the unique_ptr frees the
    // object.
    GetManager()->RemoveLocalization(localization_.get());
    KFbxDocument::Destruct(recursive, dependents);
}

KFbxObject* KFbxLibrary::Clone(KFbxObject* container, CloneType type) const {
    const bool is_copy = type == CloneType::kCopy;
    return CloneObject(*this, is_copy ? "" : GetName(), container, type, [&](KFbxLibrary& clone) {
        if (is_copy) clone.CopyTakes(*this);
    });
}

bool KFbxLibrary::IsSystemLibrary() const {
    const KFbxDocumentInfo* info = GetDocumentInfo();
    return info && info->RootProperty.FindChild(kSystemLibraryProperty).Get<bool>();
}

KString KFbxLibrary::GetLocalizationPrefix() const {
    const KFbxDocumentInfo* info = GetDocumentInfo();
    if (!info) return {};
    const KString prefix = info->RootProperty.FindChild(kLocalizationPrefixProperty).Get<KString>();
    // With document information the result is never empty, as the default steps in.
    return prefix.IsEmpty() ? kDefaultLocalizationPrefix : prefix;
}

KString KFbxLibrary::GetLocalizationFilePath(TextView prefix) const {
    // Loaded once, so the null test and the call see the same function even if another thread
    // replaces it in between.
    const FileFinder find = file_finder;
    // The prefixes "menu" and "menu-" both search for "menu-", so "menubar-" does not match.
    const KString beginning = prefix.ends_with('-') ? KString(prefix) : KString(prefix) + '-';
    KString path;
    return find && find(*this, beginning, KFbxLocalizationManager::kExtension, path)
               ? KFbxExtractDirectory(path)
               : KString();
}

KFbxLocalizationManager& KFbxLibrary::GetLocalization() {
    if (localization_) return *localization_;
    auto created = std::make_unique<KFbxLocalizationManager>();
    if (const KString prefix = GetLocalizationPrefix(); !prefix.IsEmpty()) {
        // The prefix may contain a path: the search gets all of it, the translation manager only
        // the last part.
        created->SetPrefix(KFbxExtractFileName(prefix));
        created->SetFolder(GetLocalizationFilePath(prefix));
        created->Initialize();
    }
    GetManager()->AddLocalization(created.get());
    // Moving the unique_ptr does not move the object, so the pointer registered above stays valid.
    // Later calls return this object and search no more, even if no files were found.
    localization_ = std::move(created);
    return *localization_;
}

const char* KFbxLibrary::GetLocalizedString(const char* key, const char* default_text) {
    const char* translation = GetLocalization().FindTranslation(key);
    return translation ? translation : KFbxDocument::GetLocalizedString(key, default_text);
}

}  // namespace zntkit
