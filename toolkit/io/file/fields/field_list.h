#pragma once

#include <unordered_map>

#include "toolkit/io/file/fields/field_decoder.h"

namespace zntkit {

// All occurrences of one name in a list.
struct KFbxField {
    ByteRange name;
    std::uint32_t hash = 0;
    std::uint32_t first = 0;  // among the list's occurrences, grouped by field
    std::uint32_t count = 0;
    std::uint32_t read_index = 0;
};

// One level of the tree, with the selected field and the next of its values. A list keeps its storage from
// one Parse to the next, so entering a block seldom allocates.
class KFbxFieldList {
public:
    explicit KFbxFieldList(const FieldDecoder& decoder) : decoder_(decoder) {}

    // Answers where the level ended; nothing, with the list empty, when it is damaged.
    std::optional<std::uint32_t> Parse(ByteRange level);
    void Clear();
    void Rewind();

    // Ignores letter case.
    std::optional<std::size_t> Find(std::string_view name) const;
    int GetInstanceCount(std::string_view name) const;

    // Select the occurrence that is due, or the given one; false when there is none.
    bool Select(std::optional<std::size_t> field);
    bool Select(std::optional<std::size_t> field, int instance);
    // Selects the field and makes its next occurrence due.
    void Advance(std::optional<std::size_t> field);
    std::optional<std::size_t> GetCurrentField() const { return current_field_; }
    std::optional<ByteRange> GetCurrentBlock() const;

    int GetValueCount();
    int GetRemainingValueCount();
    char PeekType() const { return decoder_.PeekType(rest_); }

    char ReadChar() { return decoder_.ReadChar(Take(1)); }
    std::int64_t ReadInt64() { return decoder_.ReadInt64(Take(1)); }
    void ReadInts(std::span<int> values) { decoder_.ReadInts(Take(values.size()), values); }
    void ReadDoubles(std::span<double> values) { decoder_.ReadDoubles(Take(values.size()), values); }
    const char* ReadString() { return decoder_.ReadString(Take(1), texts_); }
    std::span<const char> ReadRaw();
    std::span<const char> ReadArray(char type);

private:
    static constexpr std::size_t kInlineTextSize = 2048;

    static std::uint32_t Hash(std::string_view name);
    std::size_t FindSlot(std::string_view name, std::uint32_t hash) const;
    void ResizeTable(std::size_t size);
    std::uint32_t GetOrAddField(ByteRange name);
    void GroupByField();

    ByteRange& Take(std::size_t count) {
        values_read_ += static_cast<std::int64_t>(count);
        return rest_;
    }
    std::span<const char> Keep(std::span<const char> bytes, ByteBuffer& converted);

    const FieldDecoder& decoder_;
    HookVector<KFbxFieldValues> instances_;  // in file order
    HookVector<std::uint32_t> field_of_instance_;
    HookVector<std::uint32_t> grouped_instances_;
    HookVector<KFbxField> fields_;
    HookVector<std::uint32_t> table_;  // open addressing; holds a field's index plus one

    std::optional<std::size_t> current_field_;
    KFbxFieldValues* current_ = nullptr;
    ByteRange rest_;
    std::int64_t values_read_ = 0;

    char inline_texts_[kInlineTextSize];
    std::pmr::monotonic_buffer_resource texts_{inline_texts_, kInlineTextSize, &KHookResource()};
    std::unordered_map<const KFbxFieldValues*, ByteBuffer> converted_;
};

}  // namespace zntkit
