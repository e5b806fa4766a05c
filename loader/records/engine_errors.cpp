/*
 * Turns an engine error code into a fixed message through a single switch, so the caller receives
 * static text that it must not free.
 */
#include "loader/records/engine_errors.h"

namespace zntkit::loader {

const char16_t* GetW3DErrorText(std::uint32_t code) {
    switch (code) {
        case W3D_OK: return u"W3D_OK, Works Fine.\n";
        case W3DERR_FAIL: return u"W3DERR_FAIL, General fail.\n";
        case W3DERR_CAPSNOTSUPPORT: return u"W3DERR_CAPSNOTSUPPORT, Not pass the caps checking.\n";
        case W3DERR_DEVICELOST: return u"W3DERR_DEVICELOST, Device is lost.\n";
        case W3DERR_DRIVERINTERNALERROR:
            return u"W3DERR_DRIVERINTERNALERROR, Driver internal error, sometimes happens due to driver's "
                   u"bug.";
        case W3DERR_OUTOFVIDEOMEMORY: return u"W3DERR_OUTOFVIDEOMEMORY, Run out of video memory.\n";
        case W3DERR_OUTOFMEMORY: return u"W3DERR_OUTOFMEMORY, Run out of system memory.\n";
        // The parameter is a plain integer, so values outside the enum arrive too: 7, one past
        // W3DERR_OUTOFMEMORY, ends here rather than giving null.
        default: return u"Unknown error.\n";
    }
}

}  // namespace zntkit::loader
