/*
 * Checks the table of data types and the lookups into it by position, name and value kind.
 * Built-in types take positions 0 to 91, and registered ones follow. Expected results are given as
 * positions, so inserting or moving a built-in type upsets these tests.
 */
#include "toolkit/object/property/data_type.h"

#include "tests/support/manager_fixture.h"

namespace zntkit {
namespace {

using DataTypeTest = ManagerTest;

TEST_F(DataTypeTest, TableListsBuiltInTypesThenRegisteredOnes) {
    ASSERT_EQ(manager->GetDataTypeCount(), 92);
    EXPECT_STREQ(manager->GetDataType(0).GetName(), "Bool");
    EXPECT_STREQ(manager->GetDataType(91).GetName(), "Warning");
    EXPECT_EQ(manager->GetDataType(91).GetType(), eValueString);
    EXPECT_FALSE(manager->GetDataType(92).IsValid());

    const KFbxTypeHandle custom = manager->RegisterDataType("Custom", eValueFloat);
    EXPECT_EQ(manager->FindDataTypeByName("Custom"), custom);
    EXPECT_EQ(manager->GetDataType(92), custom);

    // The registered type goes with its manager. The member is assigned again so that the fixture
    // isn't left with a destroyed one.
    manager->Destroy();
    manager = KFbxManager::Create();
    EXPECT_EQ(manager->GetDataTypeCount(), 92);
}

TEST_F(DataTypeTest, EachLookupSettlesSharedNamesItsOwnWay) {
    // Positions 5 and 25 share this name, and 11 and 23 share "Reference". Neither lookup simply
    // prefers the lower position: the manager picks 25 and 11, the static one 5 and 23.
    EXPECT_EQ(manager->FindDataTypeByName("Vector3D"), manager->GetDataType(25));
    EXPECT_EQ(KFbxTypeHandle::GetDataTypeByName("Vector3D"), manager->GetDataType(5));
    EXPECT_EQ(manager->FindDataTypeByName("Reference"), manager->GetDataType(11));
    EXPECT_EQ(KFbxTypeHandle::GetDataTypeByName("Reference"), manager->GetDataType(23));
    EXPECT_EQ(KFbxTypeHandle::GetDataTypeByType(eValueReference), manager->GetDataType(11));
    EXPECT_EQ(manager->FindDataTypeByName("Visibility").GetType(), eValueBool);
    EXPECT_FALSE(KFbxTypeHandle::GetDataTypeByName("Bool").IsValid());
    // Names are matched with regard to case.
    EXPECT_FALSE(manager->FindDataTypeByName("bool").IsValid());
}

TEST_F(DataTypeTest, EveryKindButUndefinedHasADefaultType) {
    // Relies on the kinds from eValueBool to eValueDateTime being consecutive.
    for (int kind = eValueBool; kind <= eValueDateTime; ++kind)
        EXPECT_EQ(KFbxTypeHandle::GetDataTypeByType(static_cast<KFbxValueKind>(kind)).GetType(), kind);
    EXPECT_FALSE(KFbxTypeHandle::GetDataTypeByType(eValueUndefined).IsValid());
    EXPECT_FALSE(KFbxTypeHandle::GetDataTypeByType(static_cast<KFbxValueKind>(16)).IsValid());
}

TEST_F(DataTypeTest, OnlyTheTwoColorTypesAreInTheColorCategory) {
    EXPECT_EQ(KFbxPropertyHandle::GetValueCategory(DataType::kColorAndAlpha), ValueCategory::kColor);
    EXPECT_EQ(KFbxPropertyHandle::GetValueCategory(DataType::kDiffuse), ValueCategory::kVector);
    EXPECT_EQ(KFbxPropertyHandle::GetValueCategory({}), ValueCategory::kOther);
}

}  // namespace
}  // namespace zntkit
