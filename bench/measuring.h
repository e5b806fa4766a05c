#pragma once

#include <ctime>
#include <stdexcept>
#include <string>

namespace zntbench {

// Processor time, the kernel's share included. The library never waits and starts no thread, so this is the
// time that an idle machine would take.
class Stopwatch {
public:
    double Seconds() const { return static_cast<double>(std::clock() - start_) / CLOCKS_PER_SEC; }

private:
    std::clock_t start_ = std::clock();
};

// Work that goes wrong is quick, and must not pass for a result.
inline void Require(bool holds, const char* what) {
    if (!holds) throw std::runtime_error{std::string{"expected "} + what};
}

}  // namespace zntbench
