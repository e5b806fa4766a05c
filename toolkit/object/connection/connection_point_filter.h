#pragma once

#include <cstdint>

namespace zntkit {

class KFbxConnectionPoint;

// Stored with a connection and handed to filters. Only kOneWayConnection means anything to the points.
using ConnectionType = std::uint8_t;

// A one-way connection is listed among the destination's sources, but not among the source's destinations.
inline constexpr ConnectionType kOneWayConnection = 0x80;

// Selects the connections that a point accepts, or that a view of it lists. The base accepts none.
class KFbxConnectionPointFilter {
public:
    virtual ~KFbxConnectionPointFilter() = default;

    // A point that keeps a filter stores what Ref answers, and calls Unref on that when it lets go.
    virtual KFbxConnectionPointFilter* Ref() { return this; }
    virtual void Unref() {}

    virtual std::uint32_t GetUniqueId() const { return 0; }
    virtual bool IsValid(const KFbxConnectionPoint& /*point*/) const { return false; }
    virtual bool IsValidConnection(const KFbxConnectionPoint& point, ConnectionType /*type*/) const {
        return IsValid(point);
    }
    // Equal filters share one view.
    virtual bool IsEqual(const KFbxConnectionPointFilter& /*other*/) const { return false; }
};

}  // namespace zntkit
