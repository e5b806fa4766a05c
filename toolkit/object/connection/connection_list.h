#pragma once

#include <climits>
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
// holds its counts and its slots, made on the first connection.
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

    int GetCount() const { return block_ ? static_cast<int>(block_->size) - block_->gap_count : 0; }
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

    // Followed by `capacity` slots. A list never holds more than kMaxCapacity slots, which keeps every index
    // and every count of gaps an int.
    struct alignas(Slot) Block {
        std::uint32_t size;
        std::uint32_t capacity;
        int gap_count;
    };
    static constexpr std::size_t kMaxCapacity = INT_MAX;

    std::size_t Size() const { return block_ ? block_->size : 0; }
    int GapCount() const { return block_ ? block_->gap_count : 0; }
    Slot* Slots() const { return block_ ? reinterpret_cast<Slot*>(block_ + 1) : nullptr; }
    std::optional<std::size_t> PositionOf(ConnectionSerial serial) const;
    int CountGapsBefore(std::size_t position) const;
    void CloseGaps();

    Block* block_ = nullptr;
};

}  // namespace zntkit
