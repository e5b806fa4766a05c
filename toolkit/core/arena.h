// Memory for what one piece of work builds and throws away together, such as a reader's account of a file
// before any of it is a scene object. Made one by one on the C library's heap, such records lie between the
// objects that stay, and leave holes there when they go that later objects seldom fit. An arena carves small
// requests in turn from pages that the library maps itself, and gives those pages back only when it goes. A
// large request gets a block of its own, which goes back as soon as it is given back, so that an array that
// keeps growing leaves no trail of its old copies.
#pragma once

#include <cstddef>
#include <memory_resource>

namespace zntkit {

// Throws std::bad_alloc when there is no memory, as the standard containers expect. Not for use by two
// threads at once.
class Arena final : public std::pmr::memory_resource {
public:
    // Carved requests share pages of this size, the least that the library maps apart from the C library's
    // heap.
    static constexpr std::size_t kPageSize = std::size_t{64} << 10;
    // Larger requests, or more strictly aligned ones, get a block of their own. Small enough that a page
    // wastes little at its end, and that an array left behind as it grows cost little.
    static constexpr std::size_t kLargestCarved = std::size_t{4} << 10;

    Arena() noexcept = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena() override { Release(); }

    // Gives back every page and block, after which nothing made from the arena may be used; it can serve
    // again.
    void Release() noexcept;
    // What the arena holds of the system's memory: its pages and the blocks of its large requests.
    std::size_t GetHeldBytes() const noexcept { return held_bytes_; }

private:
    struct Page;
    struct LargeBlock;

    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    void* Carve(std::size_t bytes, std::size_t alignment);
    void AddPage();
    void* AllocateLarge(std::size_t bytes, std::size_t alignment);
    void FreeLarge(void* block) noexcept;
    std::size_t FindLarge(const void* room) const noexcept;
    void MakeRoomForLarge();

    Page* pages_ = nullptr;      // the one being carved first
    std::byte* free_ = nullptr;  // the room left in that page, up to its end
    std::size_t free_bytes_ = 0;
    // The blocks of large requests, by the room that each hands out, in a table of open addressing of its
    // own: a header in the block would push a request of exactly a class's size of the library's allocator
    // into the next class.
    LargeBlock* large_blocks_ = nullptr;
    std::size_t large_capacity_ = 0;  // a power of two, or 0 when there is no table
    std::size_t large_count_ = 0;
    std::size_t held_bytes_ = 0;
};

}  // namespace zntkit
