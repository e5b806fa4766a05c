/*
 * Hands out handles to plugs through one shared table guarded by pool_mutex. A handle holds an
 * entry index and a serial, and finds its plug only while that entry carries the same serial.
 * GetHandle takes an entry when needed and ReleaseHandle puts it on a free list; StartUp and
 * ShutDown count their calls, and the last ShutDown deletes the table.
 */
#include "toolkit/object/legacy/plug_handle.h"

#include <mutex>
#include <new>
#include <optional>
#include <vector>

#include "toolkit/core/exhaustion.h"
#include "toolkit/core/lasting.h"
#include "toolkit/object/legacy/object.h"

namespace zntkit {

class KPlugHandlePool {
public:
    KPlug* Find(HdlKObject handle) const {
        const bool matches =
            handle.entry_ < entries_.size() && entries_[handle.entry_].serial == handle.serial_;
        return matches ? entries_[handle.entry_].plug : nullptr;
    }

    // From an empty pool, two takes add entries 0 and 1; once entry 0 is released, the next take
    // reuses it under a new serial. Only emplace_back can throw, and it comes before the other
    // changes.
    HdlKObject Take(KPlug* plug, std::uint64_t serial) {
        if (!first_free_) {
            entries_.emplace_back();
            first_free_ = static_cast<std::uint32_t>(entries_.size() - 1);
        }
        HdlKObject handle;
        handle.serial_ = serial;
        handle.entry_ = *first_free_;
        first_free_ = entries_[handle.entry_].next_free;
        entries_[handle.entry_] = {serial, plug, std::nullopt};
        return handle;
    }

    void Release(HdlKObject handle) {
        // A second release of the same handle finds nothing, so an entry can't enter the free list
        // twice.
        if (!Find(handle)) return;
        entries_[handle.entry_] = {0, nullptr, first_free_};
        first_free_ = handle.entry_;
    }

private:
    struct Entry {
        std::uint64_t serial = 0;
        KPlug* plug = nullptr;
        std::optional<std::uint32_t> next_free;
    };

    std::vector<Entry> entries_;
    std::optional<std::uint32_t> first_free_;
};

namespace {

Lasting<std::mutex> pool_mutex;
constinit KPlugHandlePool* pool = nullptr;
constinit int start_count = 0;
// Runs on from one pool to the next, so that no handle from an earlier one can match.
constinit std::uint64_t last_serial = 0;

}  // namespace

KPlug* HdlKObject::GetPlug() const {
    if (serial_ == 0) return nullptr;
    const std::lock_guard lock(*pool_mutex);
    return pool ? pool->Find(*this) : nullptr;
}

KObject* HdlKObject::GetKObject() const {
    return dynamic_cast<KObject*>(GetPlug());
}

void KPlug::StartUp() noexcept {
    const std::lock_guard lock(*pool_mutex);
    ++start_count;
    if (!pool) pool = NoteIfNull(new (std::nothrow) KPlugHandlePool);
}

void KPlug::ShutDown() noexcept {
    const std::lock_guard lock(*pool_mutex);
    if (start_count == 0 || --start_count > 0) return;
    delete pool;
    pool = nullptr;
}

HdlKObject KPlug::GetHandle() noexcept {
    const std::lock_guard lock(*pool_mutex);
    if (!pool) return {};
    try {
        // handle_ is kept for later calls and replaced only when the pool doesn't know it, as
        // after a restart.
        if (!pool->Find(handle_)) handle_ = pool->Take(this, ++last_serial);
    } catch (const std::bad_alloc&) {
        NoteExhaustion();
        return {};
    }
    return handle_;
}

void KPlug::ReleaseHandle() noexcept {
    if (handle_ == HdlKObject()) return;
    const std::lock_guard lock(*pool_mutex);
    if (pool) pool->Release(handle_);
}

}  // namespace zntkit
