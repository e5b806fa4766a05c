#pragma once

#include <cstdint>

namespace zntkit {

class KObject;
class KPlug;

// Refers to a plug without owning it. It names nothing once the plug is gone or the plug system has stopped.
class HdlKObject {
public:
    KPlug* GetPlug() const;
    // Also null for a plug that is no object.
    KObject* GetKObject() const;
    bool IsValid() const { return GetPlug() != nullptr; }
    bool operator==(const HdlKObject&) const = default;

private:
    friend class KPlugHandlePool;

    std::uint64_t serial_ = 0;
    std::uint32_t entry_ = 0;
};

}  // namespace zntkit
