#pragma once

#include <gmock/gmock.h>

#include <vector>

#include "znt/records.h"

namespace zntkit::test {

// For the float arrays of records: EXPECT_THAT(camera.eye, Floats(0, 0, 10)).
template <typename... Numbers>
auto Floats(Numbers... numbers) {
    return testing::Pointwise(testing::FloatNear(1e-4f), std::vector<float>{static_cast<float>(numbers)...});
}

inline std::vector<float> TranslationOf(const float* matrix) {
    return {matrix[12], matrix[13], matrix[14]};
}

}  // namespace zntkit::test
