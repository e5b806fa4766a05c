#pragma once

#include <cstdint>

namespace zntkit::loader {

// The error codes of the host's engine.
enum W3DError : std::uint32_t {
    W3D_OK,
    W3DERR_FAIL,
    W3DERR_CAPSNOTSUPPORT,
    W3DERR_DEVICELOST,
    W3DERR_DRIVERINTERNALERROR,
    W3DERR_OUTOFVIDEOMEMORY,
    W3DERR_OUTOFMEMORY,
};

const char16_t* GetW3DErrorText(std::uint32_t code);

}  // namespace zntkit::loader
