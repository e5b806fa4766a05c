/*
 * Runs one cycle of allocating, touching and freeing a 64 KiB block through whichever pair of
 * callables it is handed, so the two timings differ in the allocator alone.
 */
#include "bench/block_cycles.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/measuring.h"
#include "platform/memory.h"

namespace zntbench {
namespace {

constexpr std::size_t kBlockSize = std::size_t{64} << 10;
constexpr std::size_t kPageSize = 4096;

template <typename Allocate, typename Free>
double TimeCycles(int cycles, Allocate allocate, Free free) {
    const Stopwatch watch;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        auto* const block = static_cast<char*>(allocate());
        Require(block != nullptr, "a block");
        // One write in each 4096 bytes, 16 to a block, makes the kernel back every page, so that
        // cost is counted too.
        for (std::size_t offset = 0; offset < kBlockSize; offset += kPageSize) {
            block[offset] = static_cast<char>(cycle);
        }
        // Without these two barriers the compiler could drop the stores, and with them the
        // allocation.
        benchmark::DoNotOptimize(block);
        benchmark::ClobberMemory();
        free(block);
    }
    return watch.Seconds() / cycles;
}

}  // namespace

double TimePooledBlock(int cycles) {
    Require(zntkit::platform::MapsBlocksApart(), "a system on which the library maps blocks itself");
    // As a loader keeps the pages that its blocks free.
    const zntkit::platform::PageKeeper keeper;
    return TimeCycles(
        cycles, [] { return zntkit::platform::AllocateBlock(kBlockSize); }, zntkit::platform::FreeBlock);
}

double TimeHeapBlock(int cycles) {
    return TimeCycles(
        cycles, [] { return std::malloc(kBlockSize); }, std::free);
}

}  // namespace zntbench
