#pragma once

#include <cstdint>

namespace zntkit {

// What a plug or a progress object can be asked for.
enum class KInterfaceId : std::uint32_t {
    kRoot = 0,
    kCallback = 2,
    kRegister = 3,
    kProgress = 12,
    kObject = 0x98ABD146,
    kPlug = 0xDE1947F3,
};

// The root of the older object model. Its objects are referred to by address and never copied.
class IKObject {
public:
    IKObject() = default;
    IKObject(const IKObject&) = delete;
    IKObject& operator=(const IKObject&) = delete;
    virtual ~IKObject() = default;
};

class ICallback : public IKObject {
public:
    // Null for an interface that the object lacks.
    virtual void* GetInterface(KInterfaceId id) = 0;
    virtual void Release() = 0;
};

}  // namespace zntkit
