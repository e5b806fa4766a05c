#include "toolkit/object/object_name.h"

#include <utility>

#include "toolkit/core/lasting.h"
#include "toolkit/core/name.h"

namespace zntkit {
namespace {

bool SameText(const KString& stored, TextView text) {
    return stored.IsValid() && !text.IsNull() && stored.View() == std::string_view(text);
}

}  // namespace

ObjectName& ObjectName::operator=(const ObjectName& other) {
    if (&other == this) return *this;
    if (other.rare_ && other.rare_->renamed) {
        Rare& rare = MakeRare();
        rare.initial_name = other.rare_->initial_name;
        rare.renamed = true;
    } else {
        ForgetInitialName();
    }
    current_name_ = other.current_name_;
    return *this;
}

const KString& ObjectName::GetNameSpace() const {
    static const Lasting<KString> kNone;
    return rare_ ? rare_->name_space : *kNone;
}

void ObjectName::SetName(TextView name) {
    // Copied before the initial name is forgotten, since it may be a part of it.
    current_name_ = name;
    ForgetInitialName();
}

void ObjectName::SetCurrentName(TextView name) {
    if (rare_ && rare_->renamed) {
        current_name_ = name;
        return;
    }
    if (SameText(current_name_, name)) return;
    // The new name is copied before the initial one moves aside, since it may be a part of it.
    Rare& rare = MakeRare();
    rare.initial_name = name;
    rare.initial_name.Swap(current_name_);
    rare.renamed = true;
}

void ObjectName::SetNameSpace(TextView name_space) {
    if (!rare_ && !name_space.IsNull() && name_space.empty()) return;
    MakeRare().name_space = name_space;
}

std::vector<KString> ObjectName::GetNameSpaceArray(char separator) const {
    KName name;
    name.SetNameSpace(GetNameSpace());
    return name.GetNameSpaceArray(separator);
}

ObjectName::Rare& ObjectName::MakeRare() {
    if (!rare_) rare_ = std::make_unique<Rare>();
    return *rare_;
}

void ObjectName::ForgetInitialName() {
    if (!rare_ || !rare_->renamed) return;
    rare_->renamed = false;
    rare_->initial_name.Clear();
}

}  // namespace zntkit
