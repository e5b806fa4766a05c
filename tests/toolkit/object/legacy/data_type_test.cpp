/*
 * Checks the table of data types: lookup by name, registration of extra types, the family each
 * subtype belongs to, and conversion of values to and from text. Types are compared by address, so
 * a lookup has to return the registered object itself and not an equal one.
 */
#include "toolkit/object/legacy/data_type.h"

#include <gtest/gtest.h>

#include "toolkit/core/time.h"

namespace zntkit {
namespace {

TEST(LegacyDataType, EveryBuiltInTypeIsFoundByItsExactName) {
    ASSERT_EQ(GetBuiltInDataTypes().size(), 47u);
    for (const KDataType* type : GetBuiltInDataTypes()) {
        EXPECT_EQ(KDataType::Find(type->GetName()), type);
    }
    // The name in the table can differ from the variable's name, and case matters in a lookup.
    EXPECT_EQ(KDataType::Find("Trigger"), &KDataTypeAction);
    EXPECT_EQ(KDataType::Find("lcl rotation"), nullptr);
}

TEST(LegacyDataType, RegistryHasRoomForThreeMore) {
    // Static storage is needed because the registry keeps the address and outlasts this test.
    static constexpr KDataType kExtra{"Extra", KDataTypeNumber};
    int accepted = 0;
    while (accepted < 10 && KDataType::Register(kExtra)) {
        ++accepted;
    }
    // Only an upper bound is checked, since entries stay registered and a repeated run in one
    // process starts with less room.
    EXPECT_LE(accepted, 3);
    EXPECT_EQ(KDataType::Find("Extra"), &kExtra);
}

TEST(LegacyDataType, SubtypesFollowTheirFamily) {
    EXPECT_EQ(KDataTypeLclRotation.GetMainType(), &KDataTypeVector);
    EXPECT_EQ(KDataTypeTime.GetMainType(), &KDataTypeTime);
    EXPECT_EQ(KDataTypeMatrixScaling.GetValueSize(), 128);
    EXPECT_STREQ(KDataTypeQuaternion.GetComponentName(3), "w");
    EXPECT_STREQ(KDataTypeScalingUV.GetComponentName(1), "V");
    // An index past the named components gives "?", while a type without component names gives
    // null.
    EXPECT_STREQ(KDataTypeScalingUV.GetComponentName(2), "?");
    EXPECT_EQ(KDataTypeBool.GetComponentName(0), nullptr);
}

TEST(LegacyDataType, ListsAllowSpacesOnlyBeforeNumbers) {
    std::array<double, 3> value{};
    for (const char* text : {"{1 ,2,3}", "{1,2,3 }", "{1,2}", "1,2,3", "{1,,3}", ""}) {
        EXPECT_FALSE(KDataTypeColor.FromString(text, value.data())) << text;
    }
    EXPECT_TRUE(KDataTypeColor.FromString("{ 4, 5.5, -6}", value.data()));
    EXPECT_EQ(value, (std::array{4.0, 5.5, -6.0}));
}

TEST(LegacyDataType, TextIsRoundedAndCutToTheBuffer) {
    const double values[] = {3.14159, 2.5, -3.0};
    char text[32];
    ASSERT_TRUE(KDataTypeVector.ToString(text, values));
    EXPECT_STREQ(text, "{3.14,2.50,-3.00}");
    char tiny[2];
    // Text that does not fit still counts as success: one digit and the terminator fill the two
    // bytes.
    ASSERT_TRUE(KDataTypeNumber.ToString(tiny, values));
    EXPECT_STREQ(tiny, "3");
    const KTime time = KTime::FromSeconds(10);
    ASSERT_TRUE(KDataTypeTime.ToString(tiny, &time));
    EXPECT_STREQ(tiny, "3");
}

}  // namespace
}  // namespace zntkit
