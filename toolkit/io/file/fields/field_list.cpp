/*
 * Indexes the fields of one level by name and hands out their values. Parse has the decoder fill
 * instances_ in file order, then GroupByField gives each distinct name an entry in fields_ and
 * lists its occurrences side by side in grouped_instances_. Find turns a name into an index for
 * Select, which points current_ at the occurrence that is due and rest_ at its values; the reads
 * then use up rest_ from the front. current_ and the keys of converted_ point into instances_, so
 * both are dropped before it changes.
 */
#include "toolkit/io/file/fields/field_list.h"

#include "toolkit/core/ascii.h"
#include "toolkit/core/keyed_hash.h"
#include "toolkit/core/numbers.h"
#include "toolkit/io/file/format.h"

namespace zntkit {
namespace {

// Must be a power of two, since FindSlot masks with the size less one; doubling keeps it so.
constexpr std::size_t kInitialTableSize = 32;

}  // namespace

std::optional<std::uint32_t> KFbxFieldList::Parse(ByteRange level) {
    Clear();
    const auto end = decoder_.Parse(level, instances_);
    // A damaged level stays ungrouped, so Find answers nothing, whatever the decoder had appended
    // by then.
    if (end) GroupByField();
    return end;
}

void KFbxFieldList::Clear() {
    Select(std::nullopt);
    instances_.clear();
    fields_.clear();
    table_.clear();
    // Goes back to the inline buffer, which ends the strings that ReadString gave out.
    texts_.release();
    if (!converted_.empty()) converted_ = decltype(converted_)();
}

void KFbxFieldList::Rewind() {
    Select(std::nullopt);
    for (KFbxField& field : fields_) {
        field.read_index = 0;
    }
}

// Under the process's key, so that a file can't prepare names that all collide; as the names compare, case
// doesn't count.
std::uint32_t KFbxFieldList::Hash(std::string_view name) {
    return static_cast<std::uint32_t>(KeyedHashLowerAscii(name));
}

// The slot that holds the name, or the free one where it belongs.
std::size_t KFbxFieldList::FindSlot(std::string_view name, std::uint32_t hash) const {
    // Linear probing that wraps around: with 32 slots, hash 63 tries slot 31, then 0. The loop
    // ends because GetOrAddField keeps at least half of the table free.
    const std::size_t mask = table_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        if (table_[slot] == 0) return slot;
        const KFbxField& field = fields_[table_[slot] - 1];
        if (field.hash != hash) continue;
        const std::string_view other = decoder_.View(field.name);
        if (other == name || ascii::EqualsNoCase(other, name)) return slot;
    }
}

void KFbxFieldList::ResizeTable(std::size_t size) {
    table_.assign(size, 0);
    for (std::uint32_t index = 0; index < fields_.size(); ++index) {
        table_[FindSlot(decoder_.View(fields_[index].name), fields_[index].hash)] = index + 1;
    }
}

std::uint32_t KFbxFieldList::GetOrAddField(ByteRange name) {
    // Comes before the lookup, since `entry` refers into table_ and resizing would leave it
    // dangling. With 16 fields in 32 slots the table grows to 64.
    if (2 * fields_.size() >= table_.size()) ResizeTable(std::max(kInitialTableSize, 2 * table_.size()));
    const std::uint32_t hash = Hash(decoder_.View(name));
    std::uint32_t& entry = table_[FindSlot(decoder_.View(name), hash)];
    if (entry == 0) {
        fields_.push_back({name, hash});
        entry = static_cast<std::uint32_t>(fields_.size());
    }
    return entry - 1;
}

// A counting sort, which keeps each field's occurrences in file order.
void KFbxFieldList::GroupByField() {
    field_of_instance_.resize(instances_.size());
    grouped_instances_.resize(instances_.size());
    for (std::size_t i = 0; i < instances_.size(); ++i) {
        const bool repeats =
            i > 0 && decoder_.View(instances_[i].name) == decoder_.View(instances_[i - 1].name);
        field_of_instance_[i] = repeats ? field_of_instance_[i - 1] : GetOrAddField(instances_[i].name);
        ++fields_[field_of_instance_[i]].count;
    }
    // `first` starts as the end of a field's group and is counted down to its beginning. For the
    // names A, B, A the ends are 2 and 3, and going backwards fills grouped_instances_ with 0, 2,
    // 1.
    std::uint32_t end = 0;
    for (KFbxField& field : fields_) {
        field.first = end += field.count;
    }
    for (auto i = static_cast<std::uint32_t>(instances_.size()); i-- > 0;) {
        grouped_instances_[--fields_[field_of_instance_[i]].first] = i;
    }
}

std::optional<std::size_t> KFbxFieldList::Find(std::string_view name) const {
    // An empty table has no slot for FindSlot to look at.
    const std::uint32_t entry = table_.empty() ? 0 : table_[FindSlot(name, Hash(name))];
    return entry != 0 ? std::optional<std::size_t>(entry - 1) : std::nullopt;
}

int KFbxFieldList::GetInstanceCount(std::string_view name) const {
    const auto field = Find(name);
    return field ? static_cast<int>(fields_[*field].count) : 0;
}

// Starts again at the occurrence's first value. When all occurrences have been read, the field
// stays current but rest_ is empty.
bool KFbxFieldList::Select(std::optional<std::size_t> field) {
    current_field_ = field;
    current_ = nullptr;
    if (field && fields_[*field].read_index < fields_[*field].count) {
        current_ = &instances_[grouped_instances_[fields_[*field].first + fields_[*field].read_index]];
    }
    rest_ = current_ ? current_->values : ByteRange{};
    values_read_ = 0;
    return current_ != nullptr;
}

bool KFbxFieldList::Select(std::optional<std::size_t> field, int instance) {
    if (!field || !IsValidIndex(instance, fields_[*field].count)) return Select(std::nullopt);
    fields_[*field].read_index = static_cast<std::uint32_t>(instance);
    return Select(field);
}

// read_index stops at `count`, so a field with two occurrences goes 0, 1, 2 and then stays at 2
// with nothing to read.
void KFbxFieldList::Advance(std::optional<std::size_t> field) {
    if (!field || *field >= fields_.size()) return;
    if (fields_[*field].read_index < fields_[*field].count) ++fields_[*field].read_index;
    Select(field);
}

std::optional<ByteRange> KFbxFieldList::GetCurrentBlock() const {
    return current_ && current_->HasBlock() ? std::optional(current_->block) : std::nullopt;
}

int KFbxFieldList::GetValueCount() {
    if (!current_) return 0;
    if (current_->value_count == KFbxFieldValues::kNotCounted)
        current_->value_count = decoder_.CountValues(current_->values);
    return current_->value_count;
}

// Take counts the values asked for, not those found, so asking for 5 of 3 leaves -2.
int KFbxFieldList::GetRemainingValueCount() {
    return current_ ? SaturatingCast<int>(GetValueCount() - values_read_) : 0;
}

std::span<const char> KFbxFieldList::Keep(std::span<const char> bytes, ByteBuffer& converted) {
    if (bytes.empty()) return {};
    // `converted` is set only if the bytes aren't the decoder's own. The buffer is then kept until
    // Clear, or until another conversion for the same occurrence replaces it.
    if (converted) converted_[current_] = std::move(converted);
    return bytes;
}

std::span<const char> KFbxFieldList::ReadRaw() {
    ByteBuffer converted;
    return Keep(decoder_.ReadRaw(Take(1), converted), converted);
}

std::span<const char> KFbxFieldList::ReadArray(char type) {
    // A mismatch takes nothing, so the value can still be read as another type. It also returns
    // before current_ is dereferenced when nothing is selected, as PeekType then answers 0.
    if (const char found = PeekType(); found != type && found != fbx::kAsciiArray) return {};
    ByteBuffer converted;
    return Keep(decoder_.ReadArray(Take(1), *current_, type, converted), converted);
}

}  // namespace zntkit
