#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "loader/records/frame.h"
#include "loader/records/matrix_store.h"

// The ".cache" file beside a model: a header, then one frame record by record with its pointers zeroed.
namespace zntkit::loader {

inline constexpr std::uint32_t kCacheVersion = 20090406;

struct S3DCacheHeader {
    std::int64_t model_time = 0;  // seconds since 1970; recorded, but never compared
    std::uint64_t reserved = 0;
    std::uint32_t version = kCacheVersion;
    std::uint32_t padding = 0;
};
static_assert(sizeof(S3DCacheHeader) == 24);

// Empty when the name is too long for a cache file.
std::string FormatCachePath(std::string_view model_path);

// A failure leaves whatever file was there, and is not worth reporting: the next load converts the model
// again.
void WriteCache(std::string_view model_path, const S3DFrame& frame);

// Null when the file is missing, damaged or of the other layout.
FramePtr ReadCache(std::string_view model_path, S3DMeshLayout layout, MatrixStore& matrices);

}  // namespace zntkit::loader
