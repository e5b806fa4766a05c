#include <cmath>
#include <numbers>
#include <string>

#include "tests/support/scene_fixture.h"
#include "toolkit/core/symbol_id_table.h"
#include "toolkit/geometry/binding/binding_operator.h"
#include "toolkit/geometry/binding/implementation.h"
#include "toolkit/object/property/distance.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/node.h"
#include "toolkit/scene/settings/global_settings.h"

namespace zntkit {
namespace {

struct Binding {
    const char* destination;
    std::string source;
    const char* type = kPropertyEntryType;
};

class BindingTest : public SceneLayerTest {
protected:
    template <class T>
    KFbxPropertyHandle AddValue(const KFbxPropertyHandle& parent, const char* name, const T& value) {
        const auto property =
            KFbxPropertyHandle::Create(parent, name, KFbxTypeHandle::GetDataTypeByType(ValueKindOf<T>()));
        property.Set(value);
        return property;
    }

    KFbxBindingOperator* AddOperator(const char* function, const std::vector<Binding>& bindings,
                                     const std::string& target = "") {
        auto* added = Make<KFbxBindingOperator>("operator");
        added->FunctionName.Set(function);
        added->TargetName.Set(target);
        for (const Binding& binding : bindings) {
            KFbxBindingTableEntry& entry = added->AddNewEntry();
            entry.SetDestination(binding.destination);
            entry.SetSource(binding.source);
            entry.SetEntryType(binding.type, true);
        }
        implementation->ConnectSrcObject(added);
        return added;
    }

    // The kind of the result and its text, or "failed".
    std::string Evaluate(const KFbxBindingOperator* target) {
        KFbxValueKind kind = eValueUndefined;
        void* value = nullptr;
        if (!target->Evaluate(subject, &kind, &value)) return value ? "leaked" : "failed";
        KString text;
        KFbxValueConvert(&text, eValueString, value, kind);
        KFbxBindingOperator::FreeValue(kind, value);
        return Result(kind, text.CStr());
    }

    static std::string Result(KFbxValueKind kind, const std::string& text) {
        return std::to_string(kind) + ":" + text;
    }

    KFbxImplementation* implementation = Make<KFbxImplementation>("implementation");
    KFbxObject* subject = Make("subject");
};

TEST_F(BindingTest, NewObjectsHaveTheirDefaults) {
    EXPECT_EQ(implementation->ShaderLanguage.Get(), "MentalRaySL");
    EXPECT_EQ(implementation->RenderAPI.Get(), "MentalRay");
    EXPECT_TRUE(implementation->GetConstants().IsValid());
    EXPECT_EQ(implementation->GetOperator("missing"), nullptr);
    EXPECT_EQ(Make<KFbxBindingTable>()->DescTAG.Get(), "shader");
    EXPECT_EQ(Make<KFbxBindingTableBase>(), nullptr);
}

TEST_F(BindingTest, CopyOfTableIsNamelessAndIndependent) {
    auto* table = Make<KFbxBindingTable>("table");
    table->TargetName.Set("root");
    for (const char* source : {"first", "second"}) {
        KFbxBindingTableEntry& entry = table->AddNewEntry();
        entry.SetSource(source);
        entry.SetDestination("color");
    }
    KFbxBindingTable* copy = table->TypedClone(implementation, CloneType::kCopy);
    table->TargetName.Set("changed");

    EXPECT_STREQ(copy->GetName(), "");
    EXPECT_EQ(copy->TargetName.Get(), "root");
    EXPECT_EQ(implementation->GetSrc<KFbxBindingTable>(), copy);
    EXPECT_EQ(copy->GetEntryCount(), 2);
    EXPECT_EQ(copy->FindEntry("color")->GetSource(), "first");
    EXPECT_EQ(copy->FindEntry("first"), nullptr);
    EXPECT_EQ(table->TypedClone(nullptr, CloneType::kInstance)->GetEntryCount(), 0);
}

TEST_F(BindingTest, ViewStampsItsOwnSideOnly) {
    struct ConstantView : KFbxEntryView {
        using KFbxEntryView::KFbxEntryView;
        const char* GetEntryTypeName() const override { return kConstantEntryType; }
    };
    KFbxBindingTableEntry entry;
    ConstantView view(&entry, true);
    EXPECT_FALSE(view.MatchesEntry());
    EXPECT_TRUE(view.StampEntry());
    EXPECT_TRUE(view.MatchesEntry());
    EXPECT_EQ(entry.GetEntryType(false), "FbxUnknownEntry");
    EXPECT_FALSE(ConstantView(nullptr, true).StampEntry());
}

TEST_F(BindingTest, FunctionsComputeTheirResults) {
    const KFbxPropertyHandle root = subject->RootProperty;
    AddValue(root, "real", 2.5);
    AddValue(root, "four", 4);
    AddValue(root, "yes", true);
    AddValue(root, "no", false);
    AddValue(root, "turn", 180.0);
    AddValue(root, "quarter", std::numbers::pi / 4);
    AddValue(root, "two", KString("2"));
    AddValue(root, "True", KString("True"));
    AddValue(root, "foot", KFbxDistance(1.0f, KFbxUnitScale::Foot));
    AddValue(root, "vector", KFbxDouble3{90, 180, 360});
    KFbxPropertyHandle::Create(root, "link", DataType::kReference);
    auto* node = Make<KFbxNode>();
    node->RootProperty.FindChild("Lcl Translation").Set(KFbxDouble3{1, 2, 3});
    KFbxPropertyHandle::Create(root, "node", DataType::kObject).ConnectSrcObject(node);

    const auto real = [](const char* text) { return Result(eValueFloat, text); };
    const auto sphere = [](const char* y_up) {
        return std::vector<Binding>{{"rho", "four"}, {"theta", "quarter"}, {"phi", "quarter"}, {"YUp", y_up}};
    };
    const std::string position = Result(eValueDouble4, "1.000000,2.000000,3.000000,0.000000");
    const struct {
        const char* function;
        std::vector<Binding> bindings;
        std::string expected;
    } cases[] = {
        {"AssignOp", {{"X", "two"}}, Result(eValueString, "2")},
        {"AssignOp", {{"X", "link"}}, "failed"},
        {"AssignOp", {{"X", "missing"}}, "failed"},
        {"AssignOp", {{"X", "real", kUnknownEntryType}}, "failed"},
        {"AddOp", {{"X", "real"}, {"Y", "four"}}, real("6.500000")},
        {"AddOp", {{"X", "foot"}, {"Y", "yes"}}, real("13.000000")},
        {"AddOp", {{"X", "real"}}, "failed"},
        {"SubstractOp", {{"X", "real"}, {"Y", "four"}}, real("-1.500000")},
        {"MultiplyOp", {{"X", "real"}, {"Y", "four"}}, real("10.000000")},
        {"MultiplyDistOp", {{"X", "foot"}, {"Y", "four"}}, real("1.219200")},
        {"MultiplyDistOp", {{"X", "real"}, {"Y", "four"}}, real("0.000000")},
        {"OneOverXOp", {{"X", "four"}}, real("0.250000")},
        {"PowerOp", {{"X", "four"}, {"Y", "real"}}, real("32.000000")},
        {"DegreeToRadian", {{"X", "turn"}}, real("3.141593")},
        {"VectorDegreeToVectorRadian",
         {{"X", "vector"}},
         Result(eValueDouble3, "1.570796,3.141593,6.283185")},
        {"ConditionalOperator", {{"predicate", "real"}, {"ifTrue", "four"}}, Result(eValueInt, "4")},
        {"ConditionalOperator",
         {{"predicate", "True"}, {"ifTrue", "yes"}, {"ifFalse", "no"}},
         Result(eValueBool, "false")},
        {"ConditionalOperator", {{"ifFalse", "no"}}, "failed"},
        {"SwitchOperator",
         {{"switch", "two"}, {"case_2", "four"}, {"default", "no"}},
         Result(eValueInt, "4")},
        {"SwitchOperator",
         {{"switch", "four"}, {"case_2", "four"}, {"default", "no"}},
         Result(eValueBool, "false")},
        {"SphericalToCartesian", sphere("no"), Result(eValueDouble3, "2.000000,2.000000,2.828427")},
        {"SphericalToCartesian", sphere("yes"), Result(eValueDouble3, "2.000000,2.828427,-2.000000")},
        {"TRSToMatrix", {{"T", "vector"}, {"R", "no"}}, "failed"},
        {"SpotDistributionChooser", {{"X", "yes"}}, Result(eValueInt, "4")},
        {"SpotDistributionChooser", {{"X", "real"}}, Result(eValueInt, "2")},
        {"SymbolIDOp",
         {{"StringEntry", "yes"}},
         Result(eValueInt, std::to_string(KSymbolIdTable::GetId("true", "UVMapName")))},
        {"NodePosition", {{"NodePosition", "node"}}, position},
        {"NodeDirection", {{"NodeDirection", "node"}}, position},
        {"NodePosition", {{"NodePosition", "real"}}, "failed"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(Evaluate(AddOperator(test.function, test.bindings)), test.expected) << test.function;
    }

    KFbxValueKind kind = eValueUndefined;
    void* value = nullptr;
    ASSERT_TRUE(AddOperator("TRSToMatrix", {{"T", "vector"}, {"R", "no"}, {"S", "four"}})
                    ->Evaluate(subject, &kind, &value));
    ASSERT_EQ(kind, eValueMatrix44);
    EXPECT_EQ(*static_cast<KFbxDouble44*>(value),
              (KFbxDouble44{{{4, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 4, 0}, {90, 180, 360, 1}}}));
    KFbxBindingOperator::FreeValue(kind, value);
}

TEST_F(BindingTest, UpAxisComesFromTheSubjectsScene) {
    const KFbxBindingOperator* is_y_up = AddOperator("IsSceneYUp", {});
    EXPECT_EQ(Evaluate(is_y_up), "failed");
    auto* scene = Make<KFbxScene>();
    scene->ConnectSrcObject(subject);
    EXPECT_EQ(Evaluate(is_y_up), Result(eValueBool, "true"));
    scene->GetGlobalSettings()->UpAxis.Set(2);
    EXPECT_EQ(Evaluate(is_y_up), Result(eValueBool, "false"));
}

TEST_F(BindingTest, SharedOperatorsAreComputedOnceEach) {
    constexpr int kLevels = 60;
    AddValue(implementation->GetConstants(), "seed", std::ldexp(3.0, -kLevels));
    const KFbxBindingOperator* last = AddOperator("AssignOp", {{"X", "seed", kConstantEntryType}}, "0");
    for (int level = 1; level <= kLevels; ++level) {
        const std::string below = std::to_string(level - 1);
        last = AddOperator("AddOp", {{"X", below, kOperatorEntryType}, {"Y", below, kOperatorEntryType}},
                           std::to_string(level));
    }
    EXPECT_EQ(Evaluate(last), Result(eValueFloat, "3.000000"));
}

TEST_F(BindingTest, CycleFailsEvenWhereADefaultCouldStandIn) {
    AddValue(subject->RootProperty, "zero", 0);
    AddOperator("AssignOp", {{"X", "switch", kOperatorEntryType}}, "back");
    EXPECT_EQ(
        Evaluate(AddOperator(
            "SwitchOperator",
            {{"switch", "zero"}, {"case_0", "back", kOperatorEntryType}, {"default", "zero"}}, "switch")),
        "failed");
}

TEST_F(BindingTest, FirstKnownFunctionStays) {
    AddValue(subject->RootProperty, "four", 4);
    const KFbxBindingOperator* target = AddOperator("Unknown", {{"X", "four"}});
    EXPECT_EQ(Evaluate(target), "failed");
    for (const char* function : {"AssignOp", "OneOverXOp"}) {
        target->FunctionName.Set(function);
        EXPECT_EQ(Evaluate(target), Result(eValueInt, "4"));
    }
}

TEST(BindingFunctions, AreRegisteredWhileAManagerLives) {
    RegisterSceneClasses();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(KFbxBindingOperator::FindFunctionCreator("AddOp"), nullptr);
        const Owned<KFbxManager> manager(KFbxManager::Create());
        EXPECT_NE(KFbxBindingOperator::FindFunctionCreator("AddOp"), nullptr);
    }
}

}  // namespace
}  // namespace zntkit
