#include "toolkit/object/property/distance.h"

#include "toolkit/core/ascii.h"
#include "toolkit/core/string.h"

namespace zntkit {
namespace {

struct UnitNames {
    KFbxUnitScale unit;
    std::string_view names;  // separated by spaces
};

constexpr UnitNames kUnitNames[] = {
    {KFbxUnitScale::Millimeter, "mm millimeter millimetre millimeters millimetres"},
    {KFbxUnitScale::Centimeter, "cm centimeter centimetre centimeters centimetres"},
    {KFbxUnitScale::Decimeter, "dm decimeter decimetre decimeters decimetres"},
    {KFbxUnitScale::Meter, "m meter metre meters metres"},
    {KFbxUnitScale::Kilometer, "km kilometer kilometre kilometers kilometres"},
    {KFbxUnitScale::Inch, "in inch \" inches"},
    {KFbxUnitScale::Foot, "ft foot ' feet"},
    {KFbxUnitScale::Yard, "yd yard yards"},
    {KFbxUnitScale::Mile, "mi mile miles"},
};

KFbxUnitScale FindUnit(TextView name) {
    for (auto [unit, names] : kUnitNames) {
        while (!names.empty()) {
            if (ascii::EqualsNoCase(ascii::TakeToken(names), name)) return unit;
        }
    }
    return KFbxUnitScale::Centimeter;
}

}  // namespace

KFbxDistance::KFbxDistance(float value, const char* unit_name) : KFbxDistance(value, FindUnit(unit_name)) {}

float KFbxDistance::GetValueAs(const KFbxUnitScale& unit) const {
    return static_cast<float>(value_ * unit_.GetConversionFactorTo(unit));
}

}  // namespace zntkit
