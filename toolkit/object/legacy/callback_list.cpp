#include "toolkit/object/legacy/callback_list.h"

#include <algorithm>
#include <new>

namespace zntkit {

// One invocation in progress; nested ones form a chain.
struct KCallbackList::Iterator {
    KCallbackList* list;
    Iterator* previous;
    std::ptrdiff_t current;

    explicit Iterator(KCallbackList& owner)
        : list(&owner), previous(owner.newest_iterator_), current(std::ssize(owner.entries_) - 1) {
        owner.newest_iterator_ = this;
    }
    ~Iterator() {
        if (list) list->newest_iterator_ = previous;
    }
};

void KCallbackList::Add(void* context, KCallbackEntry::Function function) {
    if (function) entries_.push_back({context, function});
}

bool KCallbackList::Remove(void* context, KCallbackEntry::Function function) {
    const auto found = std::find(entries_.begin(), entries_.end(), KCallbackEntry{context, function});
    if (found == entries_.end()) return false;
    for (Iterator* iterator = newest_iterator_; iterator; iterator = iterator->previous) {
        if (found - entries_.begin() < iterator->current) --iterator->current;
    }
    entries_.erase(found);
    return true;
}

void KCallbackList::Clear() {
    entries_.clear();
    for (Iterator* iterator = newest_iterator_; iterator; iterator = iterator->previous)
        iterator->current = 0;
}

void KCallbackList::Destroy() {
    Clear();
    for (; newest_iterator_; newest_iterator_ = newest_iterator_->previous)
        newest_iterator_->list = nullptr;
}

void KCallbackList::Invoke(void* argument, KCallbackEvent* event) {
    for (Iterator iterator(*this); iterator.current >= 0; --iterator.current) {
        // A copy, since the callback may remove its own entry.
        const KCallbackEntry entry = entries_[iterator.current];
        entry.function(entry.context, argument, event, entry);
        if (!iterator.list || (event && event->stop)) return;
    }
}

KCallbackRegistry& KCallbackRegistry::Get() {
    // Never destroyed, so that static registrations can withdraw at unload; by then it holds no memory.
    alignas(KCallbackRegistry) static std::byte storage[sizeof(KCallbackRegistry)];
    static KCallbackRegistry* const registry = new (storage) KCallbackRegistry;
    return *registry;
}

bool KCallbackRegistry::Contains(TextView name) {
    const ScopedLock lock(lock_);
    return lists_.contains(name);
}

bool KCallbackRegistry::Invoke(TextView name, void* argument, KCallbackEvent* event) {
    const ScopedLock lock(lock_);
    const auto found = lists_.find(name);
    if (found == lists_.end()) return false;
    found->second.Invoke(argument, event);
    return true;
}

void KCallbackRegistration::Register(TextView name, void* context, KCallbackEntry::Function function) {
    Withdraw();
    if (!function) return;
    KCallbackRegistry& registry = KCallbackRegistry::Get();
    const ScopedLock lock(registry.lock_);
    name_ = name;
    entry_ = {context, function};
    registry.lists_[name_].Add(context, function);
}

bool KCallbackRegistration::Withdraw() {
    if (!entry_.function) return false;
    KCallbackRegistry& registry = KCallbackRegistry::Get();
    const ScopedLock lock(registry.lock_);
    const auto found = registry.lists_.find(name_);
    if (found == registry.lists_.end()) return false;
    found->second.Remove(entry_.context, entry_.function);
    if (found->second.IsEmpty()) registry.lists_.erase(found);
    entry_ = {};
    return true;
}

}  // namespace zntkit
