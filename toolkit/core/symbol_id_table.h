#pragma once

#include "toolkit/core/string.h"

namespace zntkit {

// Numbers pairs of texts from 1, process-wide and in the order of their first request. Safe on any thread.
class KSymbolIdTable {
public:
    KSymbolIdTable() = delete;

    static int GetId(TextView first, TextView second);
};

}  // namespace zntkit
