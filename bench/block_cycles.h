// A block of the smallest size that the library pools, allocated alone, touched on every page and freed, over
// and over; in seconds a cycle.
#pragma once

namespace zntbench {

double TimePooledBlock(int cycles);
double TimeHeapBlock(int cycles);  // from the C library

}  // namespace zntbench
