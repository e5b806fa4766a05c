/*
 * Finds the large mappings of this process by asking the system, and describes them beside what
 * the program's own allocator reports. Windows is asked region by region, other systems through
 * /proc/self/smaps, and both branches yield one string for each mapping. The two views can differ,
 * since the system also sees mappings that this copy of the allocator doesn't know.
 */
#include "tests/support/mapped_block_ranges.h"

#include <sstream>

#include "platform/memory.h"

#ifdef _WIN32
#include <windows.h>

#include <cstddef>
#include <cstdint>
#else
#include <cctype>
#include <cstdint>
#include <fstream>
#endif

namespace zntkit::test {

#ifdef _WIN32

std::vector<std::string> RangesOfMappedBlocks() {
    constexpr std::size_t kUnit = std::size_t{2} << 20;
    std::vector<std::string> mapped;
    MEMORY_BASIC_INFORMATION region{};
    // Each step goes to the end of the region just seen; the walk stops when the query fails
    // beyond the last address a process can use.
    for (const std::byte* address = nullptr; VirtualQuery(address, &region, sizeof region) == sizeof region;
         address = static_cast<const std::byte*>(region.BaseAddress) + region.RegionSize) {
        const auto base = reinterpret_cast<std::uintptr_t>(region.BaseAddress);
        // A region holds neighbouring pages of like state, so a reservation committed only in part
        // splits and its first region fails these tests unless it is itself whole units.
        if (region.AllocationBase == region.BaseAddress && base % kUnit == 0 &&
            region.RegionSize % kUnit == 0 && region.State == MEM_COMMIT && region.Type == MEM_PRIVATE &&
            region.Protect == PAGE_READWRITE) {
            std::ostringstream range;
            range << std::hex << base << '-' << base + region.RegionSize;
            mapped.push_back(range.str());
        }
    }
    return mapped;
}

#else

// Others may advise huge pages too, as the sanitizers do for their shadows when asked to, but the library's
// mappings all start on one, and are never mapped without reserve, as those shadows are, which may start on
// one too.
std::vector<std::string> RangesOfMappedBlocks() {
    constexpr std::uint64_t kHugePage = std::uint64_t{2} << 20;
    std::ifstream mappings{"/proc/self/smaps"};
    std::vector<std::string> advised;
    std::string range;
    for (std::string line; std::getline(mappings, line);) {
        if (line.starts_with("VmFlags:")) {
            const std::string flags = line + ' ';
            // The number ends at the dash of "7f0000200000-7f0000400000", which leaves the start
            // address, here a multiple of 0x200000.
            if (flags.find(" hg ") != std::string::npos && flags.find(" nr ") == std::string::npos &&
                std::stoull(range, nullptr, 16) % kHugePage == 0) {
                advised.push_back(range);
            }
        } else if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
                   line.find(':') > line.find(' ')) {
            // The header comes before its mapping's VmFlags line, so it is kept until then.
            range = line;
        }
    }
    return advised;
}

#endif

std::string DescribeOwnMappedRooms() {
    constexpr std::size_t kMostNamed = 16;
    platform::MappedRoom rooms[kMostNamed];
    // The count may exceed the array: of 20 rooms, 16 are named and "and 4 more" follows.
    const std::size_t count = platform::ListMappedRooms(rooms, kMostNamed);
    std::ostringstream words;
    for (std::size_t i = 0; i < count && i < kMostNamed; ++i) {
        words << (i == 0 ? "" : ", ") << (rooms[i].kept ? "kept pages of " : "a block of ")
              << rooms[i].length / 1024 << " KiB at " << rooms[i].start;
    }
    if (count > kMostNamed) words << " and " << count - kMostNamed << " more";
    return words.str();
}

std::string DescribeWhatStaysMapped() {
    std::string words;
    if (const std::string own = DescribeOwnMappedRooms(); !own.empty()) {
        words += "\n    in this program's copy of the allocator: " + own;
    }
    for (const std::string& range : RangesOfMappedBlocks()) {
        words += "\n    mapped in the process: " + range;
    }
    return words;
}

}  // namespace zntkit::test
