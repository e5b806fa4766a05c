// Times in tests are written in seconds.
#pragma once

#include "toolkit/core/time.h"

namespace zntkit {

constexpr KTime Seconds(double seconds) {
    return KTime::FromSeconds(seconds);
}

}  // namespace zntkit
