#pragma once

#include <cstdint>
#include <memory>

namespace zntkit {

class KFbxEventTypeRegistry {
public:
    // One id per name for the life of the process, counting from 2. Safe on any thread.
    static std::uint32_t GetTypeId(const char* event_name);
};

namespace kfbxevents {

class KFbxEventBase {
public:
    virtual ~KFbxEventBase() = default;
    virtual std::uint32_t GetTypeId() const = 0;
    virtual const char* GetEventName() const = 0;
};

// Base of an event class `Event`, which declares `static constexpr char kEventName[]`.
template <class Event>
class KFbxEvent : public KFbxEventBase {
public:
    static std::uint32_t GetStaticTypeId() {
        static const std::uint32_t id = KFbxEventTypeRegistry::GetTypeId(Event::kEventName);
        return id;
    }
    std::uint32_t GetTypeId() const override { return GetStaticTypeId(); }
    const char* GetEventName() const override { return Event::kEventName; }
};

class KFbxEventHandler {
public:
    virtual ~KFbxEventHandler() = default;
    virtual std::uint32_t GetEventTypeId() const = 0;
    virtual void Handle(const KFbxEventBase& event) = 0;
};

// Hands events to the handlers of their type, in order of addition and under its own lock.
class KFbxEmitter {
public:
    KFbxEmitter();
    KFbxEmitter(const KFbxEmitter&) = delete;
    KFbxEmitter& operator=(const KFbxEmitter&) = delete;
    ~KFbxEmitter();

    // The first handler must be added before other threads use the emitter.
    void AddHandler(std::unique_ptr<KFbxEventHandler> handler);
    bool HasHandlers() const { return handlers_ != nullptr; }
    void Emit(const KFbxEventBase& event) const;

private:
    struct HandlerList;
    std::unique_ptr<HandlerList> handlers_;
};

}  // namespace kfbxevents
}  // namespace zntkit
