#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "toolkit/object/connection/connection_point.h"
#include "toolkit/object/property/property_entry.h"
#include "toolkit/object/property/property_handle.h"

namespace zntkit {

class PropertyOutline;

// Stores a tree of properties: those of an object, of a class template or of a data type. KFbxPropertyHandle
// is the way in for everything outside this folder.
//
// A page may be an instance of another, its template, where every lookup that misses goes on. An object's
// page therefore holds only the values and flags that differ from its class's, and its connections. A page
// and its instances draw ids from one counter, so ids tell the order of creation throughout the family.
//
// There is no lock: a family of pages belongs to one manager. Const operations change nothing, which lets all
// threads share the pages of data types.
class KFbxPropertyPage {
public:
    struct Destroyer {
        void operator()(KFbxPropertyPage* page) const { Destroy(page); }
    };
    using Owned = std::unique_ptr<KFbxPropertyPage, Destroyer>;

    // A page without a template, whose root has that name and kind.
    static Owned Create(TextView name, KFbxValueKind kind);
    Owned CreateInstance();
    // Cuts the page's connections. While it has instances, the rest lives on unseen as their own.
    static void Destroy(KFbxPropertyPage* page) noexcept;

    KFbxObject* GetOwner() const { return owner_; }
    void SetOwner(KFbxObject* owner) { owner_ = owner; }
    // Null once the template has been destroyed.
    KFbxPropertyPage* GetTemplate() const { return parent_ && !parent_->destroyed_ ? parent_ : nullptr; }
    void PushToParent();

    // Structure. Operations that answer an id give kNoPropertyId when there is none.

    // From wherever in the chain it is; null for an unknown id.
    KFbxPropertyEntry* FindEntry(int id) const;
    int GetParentId(int id) const;
    int GetChildId(int id) const { return GetNextChildId(id, id); }
    int GetSiblingId(int id) const { return GetNextChildId(GetParentId(id), id); }
    int GetFirstDescendantId(int id) const;
    int GetNextDescendantId(int id, int previous) const;
    bool IsDescendant(int id, int ancestor) const;

    // A compound type brings copies of its members along.
    int AddOfType(int parent_id, TextView name, KFbxTypeHandle type);
    int AddOfKind(int parent_id, TextView name, KFbxValueKind kind);

    // The oldest match. An invalid type matches any. While a batch is open, the name alone decides, and
    // exactly.
    int FindChildByName(int parent_id, std::string_view name, KFbxTypeHandle type, bool case_sensitive) const;
    int FindByHierarchicalName(int parent_id, std::string_view name, KFbxTypeHandle type, bool case_sensitive,
                               std::string_view separators) const;
    void SetBatchOpen(bool open) { batch_open_ = open; }

    // Every object of a class declares the same properties in the same order, so the next one nearly always
    // has the id after the last one. Answers that id when the guess is right.
    int TakeNextDeclared(int parent_id, const char* name);
    void NoteDeclared(int id);

    // Values and flags

    bool GetValue(int id, void* destination, KFbxValueKind kind) const;
    bool SetValue(int id, const void* source, KFbxValueKind kind, bool check_inherited);
    // Along the chain, an override by any page below the one that first gave the value counts too.
    InheritType GetValueInherit(int id, bool chain) const;
    PropertyFlags GetFlags(int id) const;
    bool ModifyFlag(int id, PropertyFlags mask, bool value, bool check_inherited);
    InheritType GetFlagInherit(int id, PropertyFlags mask, bool chain) const;

    // Connections, which are never inherited

    // Null when the property has never been connected; never for the root.
    KFbxConnectionPoint* FindConnectionPoint(int id) const;
    // Null for an unknown id.
    KFbxConnectionPoint* MakeConnectionPoint(int id);
    // The property whose point that is; an invalid handle for a point of no page.
    static KFbxPropertyHandle PropertyOf(const KFbxConnectionPoint& point);

private:
    // Flags beyond kAll can't be set, so a page stores them in half the room.
    using StoredFlags = std::uint16_t;
    static_assert(PropertyFlag::kAll <= UINT16_MAX);

    // The connection point of a property below the root. Every point of a page has the page as its user
    // data, and only these need to know their property's id.
    struct PropertyPoint : KFbxConnectionPoint {
        PropertyPoint(KFbxPropertyPage* page, int property_id) : KFbxConnectionPoint(page), id(property_id) {}

        int id;
    };

    // What the page itself holds of one property. Each missing part is inherited.
    struct Info {
        explicit Info(int property_id) noexcept : id(property_id) {}
        bool IsEmpty() const { return !entry && !value && !connection && own_flags == 0; }

        int id;
        StoredFlags own_flags = 0;  // the flags that this page decides
        StoredFlags flags = 0;      // those of them that are set
        std::shared_ptr<KFbxPropertyEntry> entry;
        std::optional<KFbxPropertyValue> value;
        std::unique_ptr<PropertyPoint> connection;
    };

    // The source of ids of a family of pages. Only pages without a template hold it, the last of them frees
    // it, and every other page finds it at the top of its chain.
    struct IdCounter {
        int next = kRootPropertyId;
        int holders = 0;
    };

    // What only a page that defines properties or has instances needs. Nearly every object's page does
    // neither, so this is made on first use.
    struct Lineage {
        Lineage() = default;
        Lineage(const Lineage&) = delete;
        Lineage& operator=(const Lineage&) = delete;
        ~Lineage();

        std::unique_ptr<PropertyOutline> outline;  // null while the page defines nothing below a root
        IdCounter* next_id = nullptr;              // held by a page without a template only
        int instance_count = 0;
    };

    // A page without a template, which shares the counter from then on.
    explicit KFbxPropertyPage(IdCounter& next_id);
    explicit KFbxPropertyPage(KFbxPropertyPage& parent);
    ~KFbxPropertyPage();

    Lineage& MakeLineage();
    PropertyOutline* Outline() const { return lineage_ ? lineage_->outline.get() : nullptr; }
    int InstanceCount() const { return lineage_ ? lineage_->instance_count : 0; }
    IdCounter& NextId() const;

    std::span<Info> Infos() { return {infos_, info_count_}; }
    std::span<const Info> Infos() const { return {infos_, info_count_}; }
    // The index of the first info whose id isn't lower.
    std::size_t LowerBound(int id) const;
    const Info* FindOwnInfo(int id) const;
    Info* FindOwnInfo(int id) { return const_cast<Info*>(std::as_const(*this).FindOwnInfo(id)); }
    Info& MakeOwnInfo(int id);
    Info& InsertInfo(std::size_t position, int id);
    // Erasing needs no memory.
    void EraseInfo(std::size_t position) noexcept;
    void EraseEmptyInfos() noexcept;
    void FreeInfos() noexcept;
    const KFbxPropertyValue* FindValue(int id) const;
    int GetNextId(int after) const;
    int GetNextChildId(int parent_id, int after) const;

    int Add(int parent_id, TextView name, KFbxTypeHandle type, KFbxPropertyValue value);
    void AddMembers(int id, const KFbxPropertyPage& type_page);
    void Define(int id, const std::shared_ptr<KFbxPropertyEntry>& entry);
    void BecomeIndependent();

    // What a destroyed template left behind counts as the page's own.
    bool HasAdopted(int id) const { return parent_ && parent_->destroyed_ && parent_->FindEntry(id); }
    // The first page from this one up that holds a value, or anything at all, of the property.
    const KFbxPropertyPage* FindValueHolder(int id) const;
    const KFbxPropertyPage* FindInfoHolder(int id) const;
    PropertyFlags GetOwnFlags(int id) const;

    // By id. An object's page holds a few infos, so they sit in a block of exactly their size rather than in
    // a vector, whose capacity would take the page over the next size that the heap serves.
    Info* infos_ = nullptr;
    // The root stands for the object in connections, and nearly every object is connected, so its point is
    // part of the page rather than of an info of its own. Mutable as the others are, behind their pointers.
    mutable KFbxConnectionPoint root_point_;
    KFbxPropertyPage* parent_ = nullptr;
    KFbxObject* owner_ = nullptr;
    std::unique_ptr<Lineage> lineage_;
    int last_declared_id_ = kRootPropertyId;
    std::uint32_t info_count_ = 0;
    bool destroyed_ = false;
    bool batch_open_ = false;
};

}  // namespace zntkit
