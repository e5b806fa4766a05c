#include "toolkit/core/math/unit_scale.h"

#include <limits>

#include "toolkit/core/math/vector.h"
#include "toolkit/core/string.h"

namespace zntkit {
namespace {

double AwayFromZero(double scale) {
    constexpr double kSmallest = std::numeric_limits<double>::epsilon();
    if (std::fabs(scale) <= kSmallest) return scale > 0.0 ? kSmallest : -kSmallest;
    return scale;
}

}  // namespace

double KFbxUnitScale::GetConversionFactorTo(const KFbxUnitScale& target) const {
    return AwayFromZero(scale_factor_) / AwayFromZero(target.scale_factor_);
}

KString KFbxUnitScale::GetScaleFactorAsString(bool abbreviated) const {
    for (const KFbxNamedUnit& named : kNamedUnits) {
        if (*this == named.unit) return abbreviated ? named.abbreviation : named.name;
    }
    return "custom unit";
}

bool KFbxUnitScale::operator==(const KFbxUnitScale& other) const {
    return std::fabs(scale_factor_ - other.scale_factor_) <= kMathTolerance &&
           std::fabs(multiplier_ - other.multiplier_) <= kMathTolerance;
}

}  // namespace zntkit
