#pragma once

#include <cstddef>

#include "toolkit/core/math/matrix.h"

// The toolkit computes in doubles; a value is narrowed once, when it is stored in a record.
namespace zntkit::loader {

template <std::size_t kCount, typename Components>
void StoreFloats(float (&field)[kCount], const Components& components) {
    for (int i = 0; i < static_cast<int>(kCount); ++i) {
        field[i] = static_cast<float>(components[i]);
    }
}

inline void StoreMatrix(float* field, const KgeMatrix& matrix) {
    for (const KFbxDouble4& row : matrix.rows) {
        for (const double element : row) {
            *field++ = static_cast<float>(element);
        }
    }
}

inline KFbxVector4 Widen(const float (&field)[3]) {
    return {field[0], field[1], field[2], 0.0};
}

}  // namespace zntkit::loader
