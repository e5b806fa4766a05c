#pragma once

namespace zntkit {

class KString;

// A unit of length.
class KFbxUnitScale {
public:
    // `scale_factor` is the unit's length in centimetres.
    constexpr explicit KFbxUnitScale(double scale_factor = 1.0, double multiplier = 1.0)
        : scale_factor_(scale_factor), multiplier_(multiplier == 1.0 ? 1.0 : scale_factor * multiplier) {}

    constexpr double GetScaleFactor() const { return scale_factor_; }
    constexpr double GetMultiplier() const { return multiplier_; }

    // What a length in this unit is multiplied by to be in the target's. Never divides by zero.
    double GetConversionFactorTo(const KFbxUnitScale& target) const;
    // The name of the predefined unit that equals this one, or "custom unit".
    KString GetScaleFactorAsString(bool abbreviated) const;

    // Within kMathTolerance.
    bool operator==(const KFbxUnitScale& other) const;

    static const KFbxUnitScale Millimeter, Centimeter, Decimeter, Meter, Kilometer, Inch, Foot, Yard, Mile;

private:
    double scale_factor_;
    double multiplier_;
};

inline constexpr KFbxUnitScale KFbxUnitScale::Millimeter{0.1};
inline constexpr KFbxUnitScale KFbxUnitScale::Centimeter{1.0};
inline constexpr KFbxUnitScale KFbxUnitScale::Decimeter{10.0};
inline constexpr KFbxUnitScale KFbxUnitScale::Meter{100.0};
inline constexpr KFbxUnitScale KFbxUnitScale::Kilometer{100000.0};
inline constexpr KFbxUnitScale KFbxUnitScale::Inch{2.54};
inline constexpr KFbxUnitScale KFbxUnitScale::Foot{30.48};
inline constexpr KFbxUnitScale KFbxUnitScale::Yard{91.44};
// The survey mile, a little longer than 1,760 of the yards above.
inline constexpr KFbxUnitScale KFbxUnitScale::Mile{160934.721869444};

struct KFbxNamedUnit {
    KFbxUnitScale unit;
    const char* name;
    const char* abbreviation;
};

inline constexpr KFbxNamedUnit kNamedUnits[] = {
    {KFbxUnitScale::Millimeter, "millimeter", "mm"},
    {KFbxUnitScale::Centimeter, "centimeter", "cm"},
    {KFbxUnitScale::Meter, "meter", "m"},
    {KFbxUnitScale::Kilometer, "kilometer", "km"},
    {KFbxUnitScale::Inch, "inch", "in"},
    {KFbxUnitScale::Foot, "foot", "ft"},
    {KFbxUnitScale::Yard, "yard", "yd"},
    {KFbxUnitScale::Mile, "mile", "mi"},
    {KFbxUnitScale::Decimeter, "decimeter", "dm"},
};

}  // namespace zntkit
