#include "toolkit/core/name_pool.h"

#include <mutex>

#include "toolkit/core/lasting.h"
#include "toolkit/core/memory.h"

namespace zntkit {
namespace {

using Names = HookSet<KString, TextHash, std::equal_to<>>;

// A plain pointer: a manager that outlives the static destructors must still find its names.
constinit Names* pool = nullptr;
Lasting<std::mutex> pool_mutex;

}  // namespace

void KNamePool::Create() {
    const std::lock_guard lock(*pool_mutex);
    if (!pool) pool = new Names;
}

void KNamePool::Destroy() noexcept {
    const std::lock_guard lock(*pool_mutex);
    delete pool;
    pool = nullptr;
}

int KNamePool::GetCount() {
    const std::lock_guard lock(*pool_mutex);
    return pool ? static_cast<int>(pool->size()) : 0;
}

KNameHandle::KNameHandle(TextView text) {
    const std::lock_guard lock(*pool_mutex);
    if (!pool) return;
    auto found = pool->find(text);
    if (found == pool->end()) {
        KString name = std::string_view(text);
        if (!name.IsValid()) throw std::bad_alloc();
        found = pool->insert(std::move(name)).first;
    }
    text_ = &*found;
}

KNameHandle KNameHandle::FromNonNullText(TextView text) {
    return text.IsNull() ? KNameHandle() : KNameHandle(text);
}

KNameHandle KNameHandle::Find(TextView text) {
    const std::lock_guard lock(*pool_mutex);
    KNameHandle handle;
    if (!pool) return handle;
    if (const auto found = pool->find(text); found != pool->end()) handle.text_ = &*found;
    return handle;
}

}  // namespace zntkit
