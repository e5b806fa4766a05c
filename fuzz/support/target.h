// What libFuzzer calls. Include this in one file of a program, and define the two things that it declares.
#pragma once

#include <cstdint>
#include <string_view>

#include "fuzz/mutation/mutator.h"
#include "fuzz/support/require.h"

namespace zntkit::fuzz {

// Of the file under test.
extern const std::string_view kExtension;

void TestInput(std::string_view input);

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

extern "C" {

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TestInput(AsText(data, size));
    RequireNothingStaysMapped();
    return 0;
}

std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t capacity,
                                    unsigned seed) {
    const std::string result = MutateInput(AsText(data, size), kExtension, seed);
    return result.copy(reinterpret_cast<char*>(data), capacity);
}

std::size_t LLVMFuzzerCustomCrossOver(const std::uint8_t* data, std::size_t size, const std::uint8_t* donor,
                                      std::size_t donor_size, std::uint8_t* out, std::size_t capacity,
                                      unsigned seed) {
    const std::string result = CrossInputs(AsText(data, size), AsText(donor, donor_size), kExtension, seed);
    return result.copy(reinterpret_cast<char*>(out), capacity);
}
}

}  // namespace zntkit::fuzz
