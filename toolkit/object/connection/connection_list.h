#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "toolkit/object/connection/connection_point_filter.h"

namespace zntkit {

// Names one connection in every list that holds it. Within a list, later connections have larger serials.
using ConnectionSerial = std::uint64_t;

// The sources or the destinations of a connection point, oldest first.
//
// A scene has every object as a source, and loses them in any order while callers keep indexing the list. So
// removal leaves a gap, and a Fenwick tree over the gaps turns indices into positions in logarithmic time.
// Gaps are closed once they outnumber the connections; without any, indexing is direct.
//
// Most lists of a scene are empty or hold one connection, so the list is a single pointer to a block that
// holds its counts and its slots, made on the first connection. The block's header is one word, so that a
// list of two connections takes the heap's 64-byte chunk: it keeps no count of the gaps, since the tree gives
// it in logarithmic time, only whether there are any, so that a list without gaps still counts in constant
// time.
class ConnectionList {
public:
    struct Connection {
        KFbxConnectionPoint* point;  // the other end
        ConnectionSerial serial;
        ConnectionType type;
    };

    ConnectionList() = default;
    ConnectionList(const ConnectionList&) = delete;
    ConnectionList& operator=(const ConnectionList&) = delete;
    ~ConnectionList() { Clear(); }

    int GetCount() const { return static_cast<int>(Size()) - GapCount(); }
    // The index must be in range.
    Connection At(int index) const;
    // -1 when the list doesn't hold the connection.
    int IndexOf(ConnectionSerial serial) const;
    // The newest connection to the point.
    std::optional<ConnectionSerial> FindLast(const KFbxConnectionPoint* point) const;

    // Makes sure that the next Append can't fail.
    void ReserveOne();
    void Append(const Connection& connection);
    // Does nothing when the list doesn't hold the connection. Needs no memory.
    void Remove(ConnectionSerial serial);
    void Clear();

private:
    struct Slot {
        KFbxConnectionPoint* point;  // null in a gap
        ConnectionSerial serial;
        int gaps;  // in the range of slots that ends here and is as long as the lowest bit of position + 1
        ConnectionType type;
    };

    // Followed by `capacity` slots. A list never holds more than kMaxCapacity slots, which leaves a bit of
    // the capacity's word for the flag and keeps every index an int.
    struct alignas(Slot) Block {
        std::uint32_t size;
        std::uint32_t capacity : 31;
        // Of the capacity's type, so that every compiler packs the two in one word.
        std::uint32_t has_gaps : 1;
    };
    static_assert(sizeof(Block) == sizeof(std::uint64_t));
    static constexpr std::size_t kMaxCapacity = (std::size_t{1} << 31) - 1;

    std::size_t Size() const { return block_ ? block_->size : 0; }
    bool HasGaps() const { return block_ && block_->has_gaps; }
    int GapCount() const { return HasGaps() ? CountGapsBefore(block_->size) : 0; }
    Slot* Slots() const { return block_ ? reinterpret_cast<Slot*>(block_ + 1) : nullptr; }
    std::optional<std::size_t> PositionOf(ConnectionSerial serial) const;
    int CountGapsBefore(std::size_t position) const;
    void CloseGaps();

    Block* block_ = nullptr;
};

}  // namespace zntkit
