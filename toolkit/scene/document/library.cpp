#include "toolkit/scene/document/library.h"

#include "toolkit/object/manager.h"
#include "toolkit/object/property/property_setup.h"
#include "toolkit/scene/document/document_info.h"

namespace zntkit {
namespace {

constexpr char kDefaultLocalizationPrefix[] = "ZUVEZARI";

}  // namespace

void KFbxLibrary::Construct(const KFbxObject* source) {
    KFbxDocument::Construct(source);
    if (const KFbxDocumentInfo* info = GetDocumentInfo()) {
        const PropertySetup setup(*info, false);
        setup.Declare(kSystemLibraryProperty, DataType::kBool).Default(false);
        setup.Declare(kLocalizationPrefixProperty, DataType::kString).Default("");
    }
}

void KFbxLibrary::Destruct(bool recursive, bool dependents) {
    SetLocalization(nullptr);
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
    return prefix.IsEmpty() ? kDefaultLocalizationPrefix : prefix;
}

void KFbxLibrary::SetLocalization(std::unique_ptr<KFbxLocalizationProvider> localization) {
    GetManager()->AddLocalization(localization.get());
    GetManager()->RemoveLocalization(localization_.get());
    localization_ = std::move(localization);
}

const char* KFbxLibrary::Localize(const char* key, const char* default_text) {
    const char* translation = localization_ && key ? localization_->FindTranslation(key) : nullptr;
    return translation ? translation : KFbxDocument::Localize(key, default_text);
}

}  // namespace zntkit
