#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "toolkit/core/string.h"
#include "toolkit/geometry/layers/element_array.h"
#include "toolkit/geometry/layers/element_kind.h"
#include "toolkit/object/property/data_type.h"

namespace zntkit {

class KFbxLayer;
class KFbxLayerContainer;
class KFbxStream;

// One kind of per-geometry data with the rule that maps its items onto the geometry. An element comes from
// its class's Create and lives until Destroy or until its owner goes; without an owner only Destroy ends it.
class KFbxLayerElement {
public:
    using MappingMode = KFbxLayerElementMappingMode;
    using ReferenceMode = KFbxLayerElementReferenceMode;

    KFbxLayerElement(const KFbxLayerElement&) = delete;
    KFbxLayerElement& operator=(const KFbxLayerElement&) = delete;

    // Also empties every slot that holds the element.
    void Destroy();

    MappingMode GetMappingMode() const { return mapping_mode_; }
    void SetMappingMode(MappingMode mode) { mapping_mode_ = mode; }
    ReferenceMode GetReferenceMode() const { return reference_mode_; }
    void SetReferenceMode(ReferenceMode mode) { reference_mode_ = mode; }
    const KString& GetName() const;
    void SetName(TextView name);
    KFbxTypeHandle GetDataType() const { return data_type_; }

    KFbxLayerContainer* GetOwner() const { return owner_; }
    virtual void SetOwner(KFbxLayerContainer* owner);

    // For code that needn't know the item type.
    KFbxLayerElementArray& GetDirectArray() { return *direct_array_; }
    const KFbxLayerElementArray& GetDirectArray() const { return *direct_array_; }
    KFbxLayerElementArrayTemplate<int>& GetIndexArray() { return MakeIndexArray(); }
    const KFbxLayerElementArrayTemplate<int>& GetIndexArray() const { return MakeIndexArray(); }
    // The indices without making the array: empty when there is none or while it is locked for writing.
    std::span<const int> GetIndices() const {
        const KFbxLayerElementArrayTemplate<int>* indices = FindIndexArray();
        return indices ? indices->GetItems() : std::span<const int>();
    }

    // The bytes that the items take.
    virtual std::uint32_t MemorySize() const;

    // The content is both arrays, the modes and the name. References travel as addresses, so it is good only
    // while the objects that it refers to live. A short transfer answers false and leaves what was read.
    bool ContentWriteTo(KFbxStream& stream) const;
    bool ContentReadFrom(KFbxStream& stream);

protected:
    struct Discard {
        void operator()(KFbxLayerElement* element) const { element->Destroy(); }
    };
    template <class Element>
    using Holder = std::unique_ptr<Element, Discard>;

    explicit KFbxLayerElement(KFbxTypeHandle data_type) : data_type_(data_type) {}
    virtual ~KFbxLayerElement();

    // Each class of element holds its direct array itself, in the element's own block, and names it here
    // once it is constructed.
    void HoldDirectArray(KFbxLayerElementArray& direct_array) { direct_array_ = &direct_array; }

    // Names a new element and hands it to its owner.
    template <class Element>
    static Element* Enlist(Element* created, KFbxLayerContainer* owner, TextView name) {
        Holder<Element> element(created);
        element->SetName(name);
        element->SetOwner(owner);
        return element.release();
    }

    // Takes the modes, and those arrays that the other's reference mode uses; not the name.
    virtual void CopyFrom(const KFbxLayerElement& other);
    virtual bool WriteDirectItems(KFbxStream& stream) const;
    virtual bool ReadDirectItems(KFbxStream& stream);

    // The index array is made on first use, since an element in direct reference never needs one; a class
    // whose elements nearly always index their items holds it in place instead and answers it from both.
    // Find answers null while there is none.
    virtual KFbxLayerElementArrayTemplate<int>* FindIndexArray() const { return index_array_.get(); }
    virtual KFbxLayerElementArrayTemplate<int>& MakeIndexArray() const;

private:
    friend class KFbxLayer;

    MappingMode mapping_mode_ = MappingMode::kNone;
    ReferenceMode reference_mode_ = ReferenceMode::kDirect;
    // Null until the element is given a name that isn't empty; few elements ever have one.
    std::unique_ptr<KString> name_;
    KFbxTypeHandle data_type_;
    KFbxLayerContainer* owner_ = nullptr;
    KFbxLayerElementArray* direct_array_ = nullptr;
    // Null until first asked for, and always for a class that holds its own; until then it would be empty and
    // untouched.
    mutable std::unique_ptr<KFbxLayerElementArrayTemplate<int>> index_array_;
    // One entry per slot that holds the element: a file may name one element in several layers. Nearly
    // every element sits in one slot, so the first needs no list of its own.
    class Holders {
    public:
        bool empty() const { return first_ == nullptr; }
        void Add(KFbxLayer* layer);
        // Takes one entry of `layer` away; never allocates.
        void RemoveOne(const KFbxLayer* layer) noexcept;
        template <class Visit>
        void ForEach(Visit visit) const {
            if (first_) visit(first_);
            if (!rest_) return;
            for (KFbxLayer* layer : *rest_)
                visit(layer);
        }

    private:
        KFbxLayer* first_ = nullptr;
        // Made for the second holder; empty while first_ is null.
        std::unique_ptr<std::vector<KFbxLayer*>> rest_;
    };
    Holders holders_;
};

// The typed view of an element's direct array.
template <class T>
class KFbxLayerElementTemplate : public KFbxLayerElement {
public:
    using Item = T;
    using Array = KFbxLayerElementArrayTemplate<T>;

    Array& GetDirectArray() { return static_cast<Array&>(KFbxLayerElement::GetDirectArray()); }
    const Array& GetDirectArray() const {
        return static_cast<const Array&>(KFbxLayerElement::GetDirectArray());
    }

protected:
    using KFbxLayerElement::KFbxLayerElement;
};

// The base of a class of element whose direct array is a plain one.
template <class T>
class KFbxLayerElementWithArray : public KFbxLayerElementTemplate<T> {
protected:
    explicit KFbxLayerElementWithArray(KFbxTypeHandle data_type) : KFbxLayerElementTemplate<T>(data_type) {
        this->HoldDirectArray(direct_array_);
    }

private:
    KFbxLayerElementArrayTemplate<T> direct_array_;
};

// Gives a class of element, whose elements nearly always index their items, its index array in the element's
// own block rather than in one of its own.
template <class Base>
class KFbxLayerElementWithIndexArray : public Base {
protected:
    using Base::Base;

private:
    KFbxLayerElementArrayTemplate<int>* FindIndexArray() const override { return &index_array_; }
    KFbxLayerElementArrayTemplate<int>& MakeIndexArray() const override { return index_array_; }

    // Mutable as a made one is: asking a const element for its index array must not need a writable one.
    mutable KFbxLayerElementArrayTemplate<int> index_array_;
};

}  // namespace zntkit
