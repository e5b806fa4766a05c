#pragma once

#include <cstdint>
#include <string>

#include "znt/records.h"

namespace znthost {

struct Report {
    const S3DFrame& frame;
    std::int64_t duration_milliseconds;
    std::uint64_t memory_bytes;
};

// A few lines per record, for people.
std::string ToSummary(const Report& report);

// Every value of every record. Numbers read back exactly; one that is not finite is null.
std::string ToJson(const Report& report);

}  // namespace znthost
