// The figures that the library must reach. Each is the ratio of some work to a baseline.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench/models/grid.h"

namespace zntbench {

struct Sizes {
    Shape large;
    Shape coarse;  // the same nodes as `large`
    Shape many;
    Shape few;  // a tenth of `many`
    Shape cached;
    int groups;  // of one triangle each
    int block_cycles;
    int crafted_corners;
    int comb_teeth;
    int convex_corners;  // of the polygon that the comb is held against
};

inline constexpr Sizes kFullSizes{{16, 250, 125}, {16, 8, 4}, {30'000, 3, 2}, {3'000, 3, 2}, {1, 399, 249},
                                  100'000,        200'000,    80'000,         10'000,        250'000};
inline constexpr Sizes kSmallestSizes{{16, 25, 12}, {16, 2, 1}, {300, 3, 2}, {30, 3, 2}, {1, 39, 24},
                                      1'000,        100,        800,         100,        2'500};

// Times the peak memory that a load may take, over the bytes of its file and its frame.
inline constexpr double kMemoryTarget = 2.5;
// Times the pages that a load maps, over its peak memory: each page mapped anew is one that the kernel
// clears, and a page that is given back and mapped again is cleared again.
inline constexpr double kMappedTarget = 1.25;

struct Figure {
    std::string name;  // for --benchmark_filter
    std::string work_text;
    std::string baseline_text;
    double target;

    // Makes those of the figure's files that the folder lacks.
    std::function<void()> write_files;
    // In seconds.
    std::function<double()> work;
    std::function<double()> baseline;
    // Only where kMemoryTarget applies.
    std::function<std::uint64_t()> file_and_frame_bytes{};
    // For a figure of memory alone: the peak of `work` is held against this, and there is no baseline to run.
    std::uint64_t reference_bytes = 0;
};

std::vector<Figure> ListFigures(const std::string& folder, const Sizes& sizes);

}  // namespace zntbench
