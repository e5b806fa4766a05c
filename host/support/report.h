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

// A record that no camera filled.
inline bool IsEmptyCameraRecord(const S3DCamera& camera) {
    return camera.projectionFlag == S3DProjection::kPerspective && camera.name[0] == '\0' &&
           camera.aspect == 0;
}

// A few lines per record, for people.
std::string ToSummary(const Report& report);

// Every value of every record. Numbers read back exactly; one that is not finite is null.
std::string ToJson(const Report& report);

}  // namespace znthost
