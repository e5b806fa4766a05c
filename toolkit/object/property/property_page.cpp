/*
 * Stores properties in pages, each a sorted array of infos, where an instance page holds only what
 * it adds or changes. Reads of entries, values and flags start at a page and climb through parent_
 * until something is found. Writes of values and flags land on the page itself, or remove its own
 * decision when that equals what it would inherit. The pages of a chain draw ids from one counter
 * held at the top, so a higher id means a younger property. Connections are the exception: they
 * belong to a single page and are never inherited.
 */
#include "toolkit/object/property/property_page.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>

#include "toolkit/core/ascii.h"
#include "toolkit/core/memory.h"
#include "toolkit/object/property/property_outline.h"

namespace zntkit {
namespace {

// The older of two properties, either of which may be none.
int Older(int a, int b) {
    // Ids are handed out in rising order, so the lower one is the older.
    return a == kNoPropertyId || (b != kNoPropertyId && b < a) ? b : a;
}

// The number of infos that a page's block has room for, told by how many it holds. The few infos of an
// object's page fill their block exactly; from eight on, the room doubles, so that building a class template
// of hundreds of properties stays linear. Erasing never makes the answer larger than the block.
std::size_t RoomFor(std::size_t count) {
    return count <= 8 ? count : std::bit_ceil(count);
}

}  // namespace

KFbxPropertyPage::KFbxPropertyPage(IdCounter& next_id)
    : root_point_(this), lineage_(std::make_unique<Lineage>()) {
    // The lineage holds the counter, and the last lineage to let go of it deletes it. More than
    // one can hold it, since BecomeIndependent splits a chain in two.
    lineage_->next_id = &next_id;
    ++next_id.holders;
}

// The template has its lineage already: CreateInstance makes it.
KFbxPropertyPage::KFbxPropertyPage(KFbxPropertyPage& parent) : root_point_(this), parent_(&parent) {
    // The count keeps a destroyed template's memory in place for as long as an instance reads
    // through it.
    ++parent_->lineage_->instance_count;
}

KFbxPropertyPage::~KFbxPropertyPage() {
    FreeInfos();
}

KFbxPropertyPage::Lineage::~Lineage() {
    // Only the lineage of a page at the top has a counter, so null is normal here.
    if (next_id && --next_id->holders == 0) delete next_id;
}

KFbxPropertyPage::Lineage& KFbxPropertyPage::MakeLineage() {
    // Made on demand: a page without instances and without properties of its own doesn't need one.
    if (!lineage_) lineage_ = std::make_unique<Lineage>();
    return *lineage_;
}

KFbxPropertyPage::IdCounter& KFbxPropertyPage::NextId() const {
    const KFbxPropertyPage* top = this;
    while (top->parent_)
        top = top->parent_;
    return *top->lineage_->next_id;
}

KFbxPropertyPage::Owned KFbxPropertyPage::Create(TextView name, KFbxValueKind kind) {
    auto next_id = std::make_unique<IdCounter>();
    Owned page(new KFbxPropertyPage(*next_id));
    // From here on the page's lineage owns the counter. Releasing it earlier would leak it if
    // making the page threw.
    next_id.release();
    page->Add(kNoPropertyId, name, {}, KFbxPropertyValue(kind));
    return page;
}

KFbxPropertyPage::Owned KFbxPropertyPage::CreateInstance() {
    MakeLineage();
    return Owned(new KFbxPropertyPage(*this));
}

void KFbxPropertyPage::Destroy(KFbxPropertyPage* page) noexcept {
    if (!page) return;
    // Destruction has two stages. Connections and owner go at once, while the infos and the page
    // itself stay for as long as instances need them.
    page->root_point_.DetachAll();
    for (Info& info : page->Infos())
        info.connection.reset();
    page->owner_ = nullptr;
    page->destroyed_ = true;

    if (page->InstanceCount() > 0) {
        try {
            page->BecomeIndependent();
        } catch (const std::bad_alloc&) {
            // The instances lose nothing: they keep reading through this page to its template.
        }
    }
    // Frees this page and then each destroyed template that it alone was holding. If A was
    // destroyed while its instance B lived, destroying B frees both. The parent's count must drop
    // before the loop tests it, and the walk ends at the first page that is alive or has other
    // instances.
    while (page && page->destroyed_ && page->InstanceCount() == 0) {
        KFbxPropertyPage* parent = page->parent_;
        if (parent) --parent->lineage_->instance_count;
        delete std::exchange(page, parent);
    }
}

// Takes a snapshot of everything inherited, so that later changes further up don't reach this page's
// instances.
void KFbxPropertyPage::BecomeIndependent() {
    if (!parent_) return;
    // Everything that can run out of memory happens on this separate page. The swaps at the end
    // don't, so a failure leaves this page unchanged, as Destroy expects.
    const Owned snapshot(new KFbxPropertyPage(NextId()));

    for (int id = kRootPropertyId; id != kNoPropertyId; id = GetNextId(id)) {
        const KFbxPropertyPage* definer = this;
        // Relies on every id that GetNextId returns having an entry somewhere up the chain.
        while (!definer->FindOwnInfo(id) || !definer->FindOwnInfo(id)->entry)
            definer = definer->parent_;
        // The entry is shared and not copied, so its label, limits and user data stay common to
        // both chains.
        snapshot->Define(id, definer->FindOwnInfo(id)->entry);

        Info& info = snapshot->MakeOwnInfo(id);
        info.value = *FindValue(id);
        // With every flag marked as decided here, nothing further up can show through any more.
        info.own_flags = PropertyFlag::kAll;
        info.flags = GetFlags(id);
    }

    // The snapshot leaves with the old contents and the hold on the template, and this page, now at the top
    // of its chain, holds the counter in its place.
    std::swap(infos_, snapshot->infos_);
    std::swap(info_count_, snapshot->info_count_);
    // The instance count is left out of the swaps, since the instances still hang on this page.
    // Destroy comes here only for a page that has instances, so its lineage exists.
    std::swap(lineage_->outline, snapshot->lineage_->outline);
    std::swap(lineage_->next_id, snapshot->lineage_->next_id);
    std::swap(parent_, snapshot->parent_);
}

void KFbxPropertyPage::PushToParent() {
    KFbxPropertyPage* parent = GetTemplate();
    if (!parent) return;
    for (Info& info : Infos()) {
        // Define and MakeOwnInfo may throw, so they run before this info gives anything up.
        // Connections are not moved: they belong to this page.
        if (info.entry) parent->Define(info.id, info.entry);
        Info& target = parent->MakeOwnInfo(info.id);
        if (info.value) target.value = std::exchange(info.value, std::nullopt);
        // Only the bits decided here replace the template's. With own flags 0b011 and flags 0b001,
        // a template's 0b110 becomes 0b101. It works because flags never has a bit that own_flags
        // lacks.
        target.flags = (target.flags & ~info.own_flags) | info.flags;
        target.own_flags |= info.own_flags;

        // Has to come before the reset, as the outline finds the property by the parent and name
        // in its entry.
        if (info.entry) lineage_->outline->Remove(info.id, *info.entry);
        info.entry.reset();
        info.own_flags = info.flags = 0;
    }
    EraseEmptyInfos();
    if (lineage_) lineage_->outline.reset();
}

// Gives the position of the id, or the one where it would be inserted, and so needs the infos
// sorted by id. A negative id turns into a huge index, fails the range test and gets 0 from the
// binary search.
std::size_t KFbxPropertyPage::LowerBound(int id) const {
    const std::span<const Info> infos = Infos();
    // A class template holds every id from 0 up.
    if (const auto index = static_cast<std::size_t>(id); index < infos.size() && infos[index].id == id)
        return index;
    const auto info =
        std::partition_point(infos.begin(), infos.end(), [id](const Info& other) { return other.id < id; });
    return static_cast<std::size_t>(info - infos.begin());
}

const KFbxPropertyPage::Info* KFbxPropertyPage::FindOwnInfo(int id) const {
    const std::size_t index = LowerBound(id);
    return index < info_count_ && infos_[index].id == id ? &infos_[index] : nullptr;
}

// The reference is good until the next insertion or erasure on this page, either of which can move
// the infos.
KFbxPropertyPage::Info& KFbxPropertyPage::MakeOwnInfo(int id) {
    const std::size_t index = LowerBound(id);
    return index < info_count_ && infos_[index].id == id ? infos_[index] : InsertInfo(index, id);
}

// Changes nothing when it throws.
KFbxPropertyPage::Info& KFbxPropertyPage::InsertInfo(std::size_t position, int id) {
    // Moving the infos to a new block and rotating them must not throw, or a failure halfway would
    // leave the array torn.
    static_assert(std::is_nothrow_move_constructible_v<Info> && std::is_nothrow_swappable_v<Info>);
    const std::size_t count = info_count_;
    // No capacity is stored: a count that equals its room is taken for a full block. An empty page
    // thus gets room for 1, and the 17th info moves to room for 32. After erasures this may
    // reallocate early, but it never writes past the block.
    if (count == RoomFor(count)) {
        if (count == std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
        Info* const block = HookAllocator<Info>().allocate(RoomFor(count + 1));
        std::uninitialized_move(infos_, infos_ + count, block);
        std::destroy(infos_, infos_ + count);
        KFreeHook(std::exchange(infos_, block));
    }
    // The new info is built in raw memory at the end and then rotated into place. With ids 2, 5, 9
    // and a new 4 for position 1, the array goes from 2 5 9 4 to 2 4 5 9.
    std::construct_at(infos_ + count, id);
    ++info_count_;
    std::rotate(infos_ + position, infos_ + count, infos_ + count + 1);
    return infos_[position];
}

void KFbxPropertyPage::EraseInfo(std::size_t position) noexcept {
    // Rotating the info to the end keeps the rest in order, and only the last one is destroyed.
    // The block keeps its size.
    std::rotate(infos_ + position, infos_ + position + 1, infos_ + info_count_);
    std::destroy_at(infos_ + --info_count_);
}

void KFbxPropertyPage::EraseEmptyInfos() noexcept {
    // The infos that stay keep their order, which LowerBound needs.
    Info* end = std::remove_if(infos_, infos_ + info_count_, [](const Info& info) { return info.IsEmpty(); });
    std::destroy(end, infos_ + info_count_);
    info_count_ = static_cast<std::uint32_t>(end - infos_);
}

void KFbxPropertyPage::FreeInfos() noexcept {
    std::destroy(infos_, infos_ + info_count_);
    KFreeHook(std::exchange(infos_, nullptr));
    info_count_ = 0;
}

// The nearest entry wins. An info without one doesn't end the climb, as it may hold just a value,
// flags or a connection.
KFbxPropertyEntry* KFbxPropertyPage::FindEntry(int id) const {
    for (const KFbxPropertyPage* page = this; page; page = page->parent_) {
        if (const Info* info = page->FindOwnInfo(id); info && info->entry) return info->entry.get();
    }
    return nullptr;
}

// The value lies inside an info, so the pointer goes stale when infos are inserted or erased on
// the page that holds it.
const KFbxPropertyValue* KFbxPropertyPage::FindValue(int id) const {
    for (const KFbxPropertyPage* page = this; page; page = page->parent_) {
        if (const Info* info = page->FindOwnInfo(id); info && info->value) return &*info->value;
    }
    return nullptr;
}

// Merges the sorted arrays of the chain without building a list: each page offers its first id
// above the given one and the lowest wins. With 0, 3, 7 here and 0, 5 in the template, 3 is
// followed by 5 and then 7. An id held by several pages comes up once.
int KFbxPropertyPage::GetNextId(int after) const {
    int next = kNoPropertyId;
    for (const KFbxPropertyPage* page = this; page; page = page->parent_) {
        const std::size_t index = page->LowerBound(after + 1);
        if (index < page->info_count_) next = Older(next, page->infos_[index].id);
    }
    return next;
}

int KFbxPropertyPage::GetNextChildId(int parent_id, int after) const {
    int next = kNoPropertyId;
    for (const KFbxPropertyPage* page = this; page; page = page->parent_) {
        if (const PropertyOutline* outline = page->Outline())
            next = Older(next, outline->GetNextChild(parent_id, after));
    }
    return next;
}

int KFbxPropertyPage::GetParentId(int id) const {
    const KFbxPropertyEntry* entry = FindEntry(id);
    return entry ? entry->parent_id : kNoPropertyId;
}

// A child is younger than its parent, so the oldest descendant is the first child.
int KFbxPropertyPage::GetFirstDescendantId(int id) const {
    return GetChildId(id);
}

// Scans upwards by id, so that a parent always comes before its children.
int KFbxPropertyPage::GetNextDescendantId(int id, int previous) const {
    if (id == kNoPropertyId || previous == kNoPropertyId) return kNoPropertyId;
    int next = GetNextId(previous);
    while (next != kNoPropertyId && !IsDescendant(next, id))
        next = GetNextId(next);
    return next;
}

bool KFbxPropertyPage::IsDescendant(int id, int ancestor) const {
    if (ancestor <= kRootPropertyId) return true;
    // Ids fall on the way up, so the climb can stop once it is no longer above the ancestor. With
    // 9 under 6 under 2, asking for ancestor 4 goes to 6, then 2, and fails there.
    do {
        id = GetParentId(id);
    } while (id > ancestor);
    return id == ancestor;
}

int KFbxPropertyPage::AddOfType(int parent_id, TextView name, KFbxTypeHandle type) {
    // The parent may be inherited. An unknown one is turned down before an id is used up.
    return FindEntry(parent_id) ? Add(parent_id, name, type, KFbxPropertyValue(type.GetType()))
                                : kNoPropertyId;
}

int KFbxPropertyPage::AddOfKind(int parent_id, TextView name, KFbxValueKind kind) {
    return FindEntry(parent_id) ? Add(parent_id, name, {}, KFbxPropertyValue(kind)) : kNoPropertyId;
}

int KFbxPropertyPage::Add(int parent_id, TextView name, KFbxTypeHandle type, KFbxPropertyValue value) {
    IdCounter& next_id = NextId();
    // The highest id handed out is therefore INT_MAX - 1, which lets GetNextId add 1 to any id
    // without overflow.
    if (next_id.next == INT_MAX) return kNoPropertyId;
    const auto entry = std::make_shared<KFbxPropertyEntry>();
    entry->name = name;
    entry->parent_id = parent_id;
    entry->kind = value.GetKind();
    entry->type = type;

    // The id isn't given back if a later step throws. That leaves a gap, never a repeated id.
    const int id = next_id.next++;
    Define(id, entry);
    // Define has left an info for the id, so this finds it and inserts nothing.
    Info& info = MakeOwnInfo(id);
    info.value = std::move(value);
    info.own_flags = PropertyFlag::kAll;

    // Must come last: each member inserts an info, which can move the block and leave the
    // reference above dangling.
    if (type.IsValid()) AddMembers(id, *type.GetPage());
    return id;
}

// Visits only the direct members of the type. Deeper levels arrive through Add, which comes back
// here for a member that has a type of its own.
void KFbxPropertyPage::AddMembers(int id, const KFbxPropertyPage& type_page) {
    for (int member = type_page.GetChildId(kRootPropertyId); member != kNoPropertyId;
         member = type_page.GetSiblingId(member)) {
        const KFbxPropertyEntry& entry = *type_page.FindEntry(member);
        Add(id, entry.name, entry.type, *type_page.FindValue(member));
    }
}

// Changes nothing when it throws, and leaves the page with an info for the id otherwise.
void KFbxPropertyPage::Define(int id, const std::shared_ptr<KFbxPropertyEntry>& entry) {
    const bool had_info = FindOwnInfo(id) != nullptr;
    Info& info = MakeOwnInfo(id);
    if (id != kRootPropertyId) {
        try {
            Lineage& lineage = MakeLineage();
            if (!lineage.outline) lineage.outline = std::make_unique<PropertyOutline>();
            lineage.outline->Add(id, *entry);
        } catch (...) {
            // Takes back only an info that this call inserted. One that was there before may hold
            // a value, flags or a connection.
            if (!had_info) EraseInfo(LowerBound(id));
            throw;
        }
    }
    // Set when nothing more can throw, so that the entry and its place in the outline appear
    // together.
    info.entry = entry;
}

int KFbxPropertyPage::FindChildByName(int parent_id, std::string_view name, KFbxTypeHandle type,
                                      bool case_sensitive) const {
    // An open batch finds by exact name alone, as the index that it stands for is keyed.
    const auto has_type = [&](int id) {
        return batch_open_ || !type.IsValid() || FindEntry(id)->type == type;
    };

    // The name index is keyed by exact bytes and can't serve a search that ignores case, so this
    // one walks the children and stops at the first match.
    if (!case_sensitive && !batch_open_) {
        int id = GetChildId(parent_id);
        while (id != kNoPropertyId && !(ascii::EqualsNoCase(FindEntry(id)->name, name) && has_type(id)))
            id = GetNextChildId(parent_id, id);
        return id;
    }

    // Several pages may define the name, and ForEachNamed keeps no order, so the lowest id is
    // picked out by comparison.
    int oldest = kNoPropertyId;
    for (const KFbxPropertyPage* page = this; page; page = page->parent_) {
        const PropertyOutline* outline = page->Outline();
        if (!outline) continue;
        outline->ForEachNamed(parent_id, name, [&](int id) {
            if (has_type(id)) oldest = Older(oldest, id);
        });
    }
    return oldest;
}

int KFbxPropertyPage::FindByHierarchicalName(int parent_id, std::string_view name, KFbxTypeHandle type,
                                             bool case_sensitive, std::string_view separators) const {
    for (;;) {
        // Each round resolves one part: "a.b" split at "." finds a, then b below it. Without a
        // separator, npos makes substr take all that is left, and that round's result is final.
        const std::size_t separator = name.find_first_of(separators);
        parent_id = FindChildByName(parent_id, name.substr(0, separator), type, case_sensitive);
        if (parent_id == kNoPropertyId || separator == std::string_view::npos) return parent_id;
        name.remove_prefix(separator + 1);
    }
}

int KFbxPropertyPage::TakeNextDeclared(int parent_id, const char* name) {
    // Tries just one candidate, which spares a search when properties are declared in the order of
    // their ids. A mismatch leaves last_declared_id_ as it was.
    const int id = last_declared_id_ + 1;
    const KFbxPropertyEntry* entry = FindEntry(id);
    if (!entry || !entry->declared || entry->parent_id != parent_id ||
        std::strcmp(entry->name.c_str(), name) != 0) {
        return kNoPropertyId;
    }
    return last_declared_id_ = id;
}

void KFbxPropertyPage::NoteDeclared(int id) {
    KFbxPropertyEntry* entry = FindEntry(id);
    if (!entry) return;
    // The mark sits on the entry, so instances see it too, while the position is kept for this
    // page alone.
    entry->declared = true;
    last_declared_id_ = id;
}

bool KFbxPropertyPage::GetValue(int id, void* destination, KFbxValueKind kind) const {
    const KFbxPropertyValue* value = FindValue(id);
    return value && value->Get(destination, kind);
}

bool KFbxPropertyPage::SetValue(int id, const void* source, KFbxValueKind kind, bool check_inherited) {
    Info* info = FindOwnInfo(id);
    KFbxPropertyValue* own = info && info->value ? &*info->value : nullptr;
    const KFbxPropertyValue* inherited = parent_ ? parent_->FindValue(id) : nullptr;
    // A property gets a value when it is added, so having none in the whole chain means that the
    // id is unknown.
    if (!own && !inherited) return false;

    // The inherited value is read as the source's kind, so that 3.7 is no 3. A narrower source must also
    // store what is inherited, so that 0 is no 0.5 either.
    if (check_inherited && inherited && GetTemplate() && inherited->ReadsAs(source, kind) &&
        (own ? own : inherited)->WouldEqual(source, kind, *inherited)) {
        // Without its own value the page follows the template again. The result tells whether
        // there was one to drop: writing the inherited value to a page that has none changes
        // nothing and returns false.
        if (own) info->value.reset();
        return own != nullptr;
    }
    if (own) return own->Set(source, kind);

    // Starting from a copy gives the new value the property's kind. The info is touched only after
    // the conversion has worked, so a failed write leaves no override behind.
    KFbxPropertyValue value = *inherited;
    if (!value.Set(source, kind)) return false;
    MakeOwnInfo(id).value = std::move(value);
    return true;
}

const KFbxPropertyPage* KFbxPropertyPage::FindValueHolder(int id) const {
    for (const KFbxPropertyPage* page = this; page; page = page->GetTemplate()) {
        if (const Info* info = page->FindOwnInfo(id); (info && info->value) || page->HasAdopted(id))
            return page;
    }
    return nullptr;
}

InheritType KFbxPropertyPage::GetValueInherit(int id, bool chain) const {
    const KFbxPropertyPage* holder = FindValueHolder(id);
    // If A defines a property, B overrides its value and C, an instance of B, has none, C is
    // inherited without chain and overridden with it. The value on A doesn't count as an override,
    // as nothing lies above it.
    const bool overridden =
        holder == this || (chain && holder && holder->GetTemplate() && holder->GetTemplate()->FindValue(id));
    return overridden ? InheritType::kOverridden : InheritType::kInherited;
}

PropertyFlags KFbxPropertyPage::GetFlags(int id) const {
    PropertyFlags flags = 0;
    PropertyFlags decided = 0;
    for (const KFbxPropertyPage* page = this; page; page = page->parent_) {
        if (const Info* info = page->FindOwnInfo(id)) {
            // The nearest page that decides a bit wins. A page that owns 0b01 and has it clear,
            // below one that owns 0b11 with both set, gives 0b10.
            flags |= info->flags & ~decided;
            decided |= info->own_flags;
        }
    }
    return flags;
}

bool KFbxPropertyPage::ModifyFlag(int id, PropertyFlags mask, bool value, bool check_inherited) {
    if (!FindEntry(id)) return false;
    mask &= PropertyFlag::kAll;
    if (mask == 0) return true;

    const PropertyFlags wanted = value ? mask : 0;
    const KFbxPropertyPage* parent = GetTemplate();
    // Flags that match the template's are not stored, so later changes there show through. The
    // template must know the property: one defined here has to decide its own flags.
    if (check_inherited && parent && parent->FindEntry(id) && (parent->GetFlags(id) & mask) == wanted) {
        if (Info* info = FindOwnInfo(id)) {
            // Both fields are cleared together to keep flags within own_flags.
            info->own_flags &= ~mask;
            info->flags &= ~mask;
        }
        return true;
    }
    Info& info = MakeOwnInfo(id);
    info.own_flags |= mask;
    info.flags = (info.flags & ~mask) | wanted;
    return true;
}

const KFbxPropertyPage* KFbxPropertyPage::FindInfoHolder(int id) const {
    for (const KFbxPropertyPage* page = this; page; page = page->GetTemplate()) {
        if (const Info* info = page->FindOwnInfo(id); (info && !info->IsEmpty()) || page->HasAdopted(id))
            return page;
    }
    return nullptr;
}

PropertyFlags KFbxPropertyPage::GetOwnFlags(int id) const {
    if (HasAdopted(id)) return PropertyFlag::kAll;
    const Info* info = FindOwnInfo(id);
    return info ? info->own_flags : 0;
}

InheritType KFbxPropertyPage::GetFlagInherit(int id, PropertyFlags mask, bool chain) const {
    // One bit of the mask decided on this page is enough.
    if ((GetOwnFlags(id) & mask) != 0) return InheritType::kOverridden;
    if (!chain) return InheritType::kInherited;

    // The page that defines a property decides all its flags, so only a second decision is an override.
    int decisions = 0;
    for (const KFbxPropertyPage* page = FindInfoHolder(id); page; page = page->GetTemplate()) {
        const KFbxPropertyPage* holder = page->FindInfoHolder(id);
        if (!holder) break;
        if ((holder->GetOwnFlags(id) & mask) != 0 && ++decisions == 2) return InheritType::kOverridden;
    }
    return InheritType::kInherited;
}

KFbxConnectionPoint* KFbxPropertyPage::FindConnectionPoint(int id) const {
    // The root's point is part of the page and needs no info. Other points are looked up on this
    // page alone, as an instance doesn't share its template's connections.
    if (id == kRootPropertyId) return &root_point_;
    const Info* info = FindOwnInfo(id);
    return info ? info->connection.get() : nullptr;
}

KFbxConnectionPoint* KFbxPropertyPage::MakeConnectionPoint(int id) {
    if (KFbxConnectionPoint* point = FindConnectionPoint(id)) return point;
    if (!FindEntry(id)) return nullptr;
    Info& info = MakeOwnInfo(id);
    // The point goes on this page even when the property is inherited. Being allocated on its own,
    // it keeps its address when the infos move.
    info.connection = std::make_unique<PropertyPoint>(this, id);
    return info.connection.get();
}

KFbxPropertyHandle KFbxPropertyPage::PropertyOf(const KFbxConnectionPoint& point) {
    auto* page = static_cast<KFbxPropertyPage*>(point.GetUserData());
    if (!page) return {};
    // The root must be ruled out before the cast below: the points made by MakeConnectionPoint are
    // PropertyPoints that carry their id, and the root's is told by its address.
    if (&point == &page->root_point_) return KFbxPropertyHandle(page, kRootPropertyId);
    return KFbxPropertyHandle(page, static_cast<const PropertyPoint&>(point).id);
}

}  // namespace zntkit
