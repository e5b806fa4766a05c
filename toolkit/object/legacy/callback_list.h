#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "toolkit/core/critical_section.h"
#include "toolkit/core/sorted_map.h"
#include "toolkit/core/string.h"

namespace zntkit {

// The start of every event record; senders derive their own.
struct KCallbackEvent {
    std::uint32_t type = 0;
    bool stop = false;  // set by a callback to keep the event from the remaining ones
};

struct KCallbackEntry {
    using Function = void (*)(void* context, void* argument, KCallbackEvent* event,
                              const KCallbackEntry& entry);

    void* context = nullptr;
    Function function = nullptr;

    bool operator==(const KCallbackEntry&) const = default;
};

// Callbacks, of which the newest is called first. A callback may change, invoke or delete the list.
class KCallbackList {
public:
    KCallbackList() = default;
    KCallbackList(const KCallbackList&) = delete;
    KCallbackList& operator=(const KCallbackList&) = delete;
    ~KCallbackList() { Destroy(); }

    bool IsEmpty() const { return entries_.empty(); }
    void Add(void* context, KCallbackEntry::Function function);
    // Removes the oldest match; false when there is none.
    bool Remove(void* context, KCallbackEntry::Function function);
    // Invocations in progress end after their running callback.
    void Clear();
    // As Clear, and those invocations never touch the list again.
    void Destroy();

    void Invoke(void* argument, KCallbackEvent* event);

private:
    struct Iterator;

    std::vector<KCallbackEntry> entries_;
    Iterator* newest_iterator_ = nullptr;
};

// Process-wide callback lists by name, whatever its letter case. A list exists while it has callbacks.
class KCallbackRegistry {
public:
    static KCallbackRegistry& Get();

    bool Contains(TextView name);
    // False when there is no such list.
    bool Invoke(TextView name, void* argument, KCallbackEvent* event);

private:
    friend class KCallbackRegistration;

    KCallbackRegistry() = default;

    KCriticalSection lock_;
    std::map<KString, KCallbackList, NameOrder> lists_;
};

// Keeps one callback in a list of the registry until it is withdrawn or destroyed.
class KCallbackRegistration {
public:
    KCallbackRegistration() = default;
    KCallbackRegistration(const KCallbackRegistration&) = delete;
    KCallbackRegistration& operator=(const KCallbackRegistration&) = delete;
    ~KCallbackRegistration() { Withdraw(); }

    // Takes the place of the callback registered before.
    void Register(TextView name, void* context, KCallbackEntry::Function function);
    // False when nothing is registered.
    bool Withdraw();

private:
    KString name_;
    KCallbackEntry entry_;
};

}  // namespace zntkit
