#pragma once

#include "toolkit/core/math/unit_scale.h"

namespace zntkit {

// A length with its unit.
class KFbxDistance {
public:
    KFbxDistance() = default;
    KFbxDistance(float value, const KFbxUnitScale& unit) : value_(value), unit_(unit) {}
    // Takes names such as "km", "Metres" or "feet" in any case. An unknown one means centimetres.
    KFbxDistance(float value, const char* unit_name);

    float GetValue() const { return value_; }
    const KFbxUnitScale& GetUnit() const { return unit_; }
    float GetValueAs(const KFbxUnitScale& unit) const;

    // The same number of the same unit: 1 m is not 100 cm.
    bool operator==(const KFbxDistance& other) const = default;

private:
    float value_ = 0.0f;
    KFbxUnitScale unit_;
};

}  // namespace zntkit
