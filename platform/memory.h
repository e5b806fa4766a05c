// Faulting memory in page by page can take longer than decoding the file that fills it, so these ask for huge
// pages where the system grants them. Pages that are never touched cost nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zntkit::platform {

// As std::malloc, and for std::realloc and std::free.
void* AllocateBlock(std::size_t size) noexcept;

// A hint that about so many bytes will be allocated, in blocks of any size, while this lives.
class HeapForecast {
public:
    explicit HeapForecast(std::uint64_t bytes) noexcept;
    HeapForecast(const HeapForecast&) = delete;
    HeapForecast& operator=(const HeapForecast&) = delete;
    ~HeapForecast();

private:
    void* fence_ = nullptr;
};

// Hands the heap's free pages back to the system, once what a forecast of so many bytes was for has been
// freed.
void SettleHeap(std::uint64_t forecast_bytes) noexcept;

}  // namespace zntkit::platform
