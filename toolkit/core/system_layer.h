#pragma once

#include <cstdint>

namespace zntkit {

inline constexpr std::uint32_t kSystemTimer = 1;
inline constexpr std::uint32_t kSystemThreads = 2;
inline constexpr std::uint32_t kSystemAll = 7;

// Bring the requested services up or down. Both answer the flags of those that are ready afterwards.
std::uint32_t KFbxSystemStartup(std::uint32_t flags);
std::uint32_t KFbxSystemShutdown(std::uint32_t flags) noexcept;

}  // namespace zntkit
