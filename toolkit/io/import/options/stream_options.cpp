/*
 * Keeps the options of a read as properties, driven by the table that a subclass returns from
 * GetDefinitions. ConstructProperties declares a property per row, Construct then gives new
 * options their defaults through Reset, and GetOption finds them by name.
 */
#include "toolkit/io/import/options/stream_options.h"

#include "toolkit/core/time.h"
#include "toolkit/object/manager.h"
#include "toolkit/object/property/property_setup.h"

namespace zntkit {
namespace {

void ClearOption(const KFbxPropertyHandle& option) {
    const KFbxTypeHandle type = option.GetDataType();
    if (type == DataType::kString) {
        option.Set("");
    } else if (type == DataType::kTime) {
        option.Set(KTime());
    } else if (type == DataType::kBool || type == DataType::kInteger || type == DataType::kNumber ||
               type == DataType::kFloat) {
        // Options of other types keep their value.
        option.Set(0);
    }
}

}  // namespace

void KFbxStreamOptions::Construct(const KFbxObject* source) {
    KFbxObject::Construct(source);
    // With a source, writing defaults would override what the new object is to take from it.
    if (!source) Reset();
}

bool KFbxStreamOptions::ConstructProperties(bool force) {
    KFbxObject::ConstructProperties(force);
    const PropertySetup setup(*this, force);
    for (const Definition& option : GetDefinitions())
        setup.Declare(option.name, option.type).Label(option.label);
    // False for a class without options of its own, such as this base.
    return !GetDefinitions().empty();
}

KFbxPropertyHandle KFbxStreamOptions::GetOption(TextView name) const {
    KFbxPropertyHandle option = RootProperty.GetFirstDescendant();
    while (option.IsValid() && name != std::string_view(option.GetName()))
        option = RootProperty.GetNextDescendant(option);
    return option;
}

void KFbxStreamOptions::Reset() {
    for (KFbxPropertyHandle option = RootProperty.GetFirstDescendant(); option.IsValid();
         option = RootProperty.GetNextDescendant(option)) {
        ClearOption(option);
    }
    // Runs after the clearing pass, which would switch these off again.
    for (const Definition& option : GetDefinitions()) {
        if (option.starts_on) GetOption(option.name).Set(true);
    }
}

KFbxObject* KFbxStreamOptions::Clone(KFbxObject* container, CloneType type) const {
    // Only an object of exactly this class can become an instance; a subclass object gets null.
    if (type == CloneType::kInstance && GetClassId() == ClassId)
        return ConnectTo(container, Create(GetManager(), GetName(), this));
    if (type != CloneType::kCopy) return nullptr;

    // Created by class id, so the clone has the subclass's options and CopyMembers may cast.
    KFbxStreamOptions* clone =
        KeepIfA<KFbxStreamOptions>(GetManager()->CreateObject(GetClassId(), GetName()));
    if (!clone) return nullptr;
    for (KFbxPropertyHandle option = RootProperty.GetFirstDescendant(); option.IsValid();
         option = RootProperty.GetNextDescendant(option)) {
        clone->RootProperty.FindChild(option.GetName()).CopyValue(option);
    }
    clone->CopyMembers(*this);
    return ConnectTo(container, clone);
}

}  // namespace zntkit
