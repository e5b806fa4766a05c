#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <memory_resource>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/memory.h"
#include "toolkit/core/keyed_hash.h"

namespace zntkit {

// The one place that decides where the raw storage of strings, containers and buffers comes from.
// Exhaustion is a null result. A block goes back through the family that gave it, and never to std::free:
// large ones are pages that the library mapped itself. A resize is told the size that the block was last
// given, which its caller knows, so that no allocator need be asked.
void* KMallocHook(std::size_t size) noexcept;
void* KCallocHook(std::size_t count, std::size_t item_size) noexcept;
void* KReallocHook(void* block, std::size_t old_size, std::size_t size) noexcept;
void KFreeHook(void* block) noexcept;

class KMemoryAllocator {
public:
    virtual void Shutdown() noexcept {}
    virtual void* Malloc(std::size_t size) noexcept;
    virtual void* Calloc(std::size_t count, std::size_t item_size) noexcept;
    virtual void* Realloc(void* block, std::size_t old_size, std::size_t size) noexcept;
    virtual void Free(void* block) noexcept;
};

// Through the default allocator, which the growable arrays use. Both accept null.
void* KRealloc(void* block, std::size_t old_size, std::size_t size) noexcept;
void KFree(void* block) noexcept;

// The allocator of every KString buffer. It starts on first use, and again after a release.
KMemoryAllocator& KGetStringAllocator() noexcept;
void KReleaseStringAllocator() noexcept;

// A resource over the hooks, for the upstream of a pooled or monotonic resource. It lasts as long as the
// process, past every other static.
std::pmr::memory_resource& KHookResource() noexcept;

struct HookDeleter {
    void operator()(void* block) const noexcept { KFreeHook(block); }
};

// Owns a block that came from the hooks.
template <class T>
using HookPtr = std::unique_ptr<T, HookDeleter>;

struct HookSource {
    static void* Allocate(std::size_t size) noexcept { return KMallocHook(size); }
    static void Free(void* block) noexcept { KFreeHook(block); }
};

// Lets a standard container draw on the hooks. Throws std::bad_alloc.
template <class T>
using HookAllocator = platform::SourceAllocator<T, HookSource>;

// For the large arrays that a reader builds and throws away: through the hooks, their pages come whole.
template <class T>
using HookVector = std::vector<T, HookAllocator<T>>;

// For a text as long as a line of a file may be.
using HookString = std::basic_string<char, std::char_traits<char>, HookAllocator<char>>;
using HookU16String = std::basic_string<char16_t, std::char_traits<char16_t>, HookAllocator<char16_t>>;

// The tables of a load, which grow with its objects (a hash table's buckets are one block) and are keyed by
// what a file holds, hashed with the process's key. A table of a load is one of these.
template <class Key, class Value, class Hash = KeyedHash<Key>, class Equal = std::equal_to<Key>>
using HookMap = std::unordered_map<Key, Value, Hash, Equal, HookAllocator<std::pair<const Key, Value>>>;

template <class Key, class Hash = KeyedHash<Key>, class Equal = std::equal_to<Key>>
using HookSet = std::unordered_set<Key, Hash, Equal, HookAllocator<Key>>;

}  // namespace zntkit
