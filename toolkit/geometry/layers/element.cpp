#include "toolkit/geometry/layers/element.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "toolkit/core/lasting.h"
#include "toolkit/geometry/layers/content_io.h"
#include "toolkit/geometry/layers/layer.h"
#include "toolkit/geometry/layers/layer_container.h"

namespace zntkit {

KFbxLayerElement::~KFbxLayerElement() {
    holders_.ForEach([this](KFbxLayer* layer) { layer->Forget(this); });
    if (owner_) owner_->UnregisterLayerElement(this);
}

void KFbxLayerElement::Holders::Add(KFbxLayer* layer) {
    if (!first_) {
        first_ = layer;
        return;
    }
    if (!rest_) rest_ = std::make_unique<std::vector<KFbxLayer*>>();
    rest_->push_back(layer);
}

void KFbxLayerElement::Holders::RemoveOne(const KFbxLayer* layer) noexcept {
    std::vector<KFbxLayer*> none;
    std::vector<KFbxLayer*>& rest = rest_ ? *rest_ : none;
    const auto last = std::find(rest.rbegin(), rest.rend(), layer);
    if (last != rest.rend()) {
        rest.erase(std::next(last).base());
    } else if (first_ == layer) {
        first_ = rest.empty() ? nullptr : rest.front();
        if (!rest.empty()) rest.erase(rest.begin());
    }
}

const KString& KFbxLayerElement::GetName() const {
    static const Lasting<KString> kNoName;
    return name_ ? *name_ : *kNoName;
}

void KFbxLayerElement::SetName(TextView name) {
    if (name_) {
        *name_ = name;
    } else if (!name.empty()) {
        name_ = std::make_unique<KString>(name);
    }
}

void KFbxLayerElement::Destroy() {
    delete this;
}

void KFbxLayerElement::SetOwner(KFbxLayerContainer* owner) {
    if (owner == owner_) return;
    if (owner) owner->RegisterLayerElement(this);
    if (owner_) owner_->UnregisterLayerElement(this);
    owner_ = owner;
}

std::uint32_t KFbxLayerElement::MemorySize() const {
    const KFbxLayerElementArrayTemplate<int>* indices = FindIndexArray();
    const std::size_t index_bytes = indices ? indices->GetBytes().size() : 0;
    return static_cast<std::uint32_t>(direct_array_->GetBytes().size() + index_bytes);
}

KFbxLayerElementArrayTemplate<int>& KFbxLayerElement::MakeIndexArray() const {
    if (!index_array_) index_array_ = std::make_unique<KFbxLayerElementArrayTemplate<int>>();
    return *index_array_;
}

void KFbxLayerElement::CopyFrom(const KFbxLayerElement& other) {
    if (other.reference_mode_ != ReferenceMode::kIndex) direct_array_->CopyFrom(*other.direct_array_);
    if (other.reference_mode_ != ReferenceMode::kDirect) GetIndexArray() = other.GetIndexArray();
    mapping_mode_ = other.mapping_mode_;
    reference_mode_ = other.reference_mode_;
}

bool KFbxLayerElement::WriteDirectItems(KFbxStream& stream) const {
    return content::WriteArray(stream, *direct_array_);
}

bool KFbxLayerElement::ReadDirectItems(KFbxStream& stream) {
    return content::ReadArray(stream, *direct_array_);
}

bool KFbxLayerElement::ContentWriteTo(KFbxStream& stream) const {
    // An index array that was never made is written as the empty one that it stands for.
    const auto write_indices = [&] {
        const KFbxLayerElementArrayTemplate<int>* indices = FindIndexArray();
        return indices ? content::WriteArray(stream, *indices) : content::WriteValue(stream, 0);
    };
    return WriteDirectItems(stream) && write_indices() && content::WriteValue(stream, mapping_mode_) &&
           content::WriteValue(stream, reference_mode_) &&
           content::WriteItems(stream, std::span(GetName().View()));
}

bool KFbxLayerElement::ContentReadFrom(KFbxStream& stream) {
    std::vector<char> name;
    if (!ReadDirectItems(stream) || !content::ReadArray(stream, GetIndexArray()) ||
        !content::ReadValue(stream, mapping_mode_) || !content::ReadValue(stream, reference_mode_) ||
        !content::ReadItems(stream, name)) {
        return false;
    }
    if (!name.empty()) SetName(std::string_view(name.data(), name.size()));
    return true;
}

}  // namespace zntkit
