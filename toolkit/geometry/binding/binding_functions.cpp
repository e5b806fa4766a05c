// The functions that a binding operator can name, and their registry.
#include <atomic>
#include <cmath>
#include <functional>

#include "toolkit/core/math/matrix.h"
#include "toolkit/core/math/rotation.h"
#include "toolkit/core/symbol_id_table.h"
#include "toolkit/geometry/binding/binding_operand.h"
#include "toolkit/geometry/binding/binding_operator.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/node.h"
#include "toolkit/scene/settings/global_settings.h"

namespace zntkit {
namespace {

using Function = KFbxBindingOperator::Function;
using Inputs = KFbxBindingOperator::Inputs;

// The type of the argument picks the kind of the value: a float makes a float value, a KFbxDouble3
// a vector of three. Changing the type of an expression passed here therefore changes the kind
// that the operator yields.
template <PropertyValueType T>
BindingValue MakeValue(const T& content) {
    KFbxPropertyValue value(ValueKindOf<T>());
    value.Set(&content, ValueKindOf<T>());
    return value;
}

// An input without a value gives nothing rather than zero, so the functions below can tell the two
// apart and yield nothing themselves.
std::optional<float> ReadFloat(const Inputs& inputs, const char* name) {
    const BindingValue value = inputs.Evaluate(name);
    return value ? std::optional(KFbxBindingValueToFloat(*value)) : std::nullopt;
}

std::optional<KFbxVector4> ReadVector(const Inputs& inputs, const char* name) {
    const BindingValue value = inputs.Evaluate(name);
    if (!value) return std::nullopt;
    const KFbxDouble3 vector = KFbxBindingValueToVector3(*value);
    return KFbxVector4(vector[0], vector[1], vector[2], 1.0);
}

// Both inputs are evaluated before either is checked, and one missing is enough for no result. X
// is the left operand: with X 5 and Y 3, `std::minus` gives 2. The explicit float fixes the kind
// of the result whatever the operation returns.
template <class Operation>
BindingValue Combine(const Inputs& inputs, Operation operation) {
    const std::optional<float> x = ReadFloat(inputs, "X");
    const std::optional<float> y = ReadFloat(inputs, "Y");
    return x && y ? MakeValue<float>(operation(*x, *y)) : std::nullopt;
}

// The node is found through the sources connected to the property called `name`, not by evaluating
// an input; just the first source counts. The transform is taken at a default-constructed time, so
// the position doesn't follow a time chosen by the caller. The fourth component is 0, unlike the 1
// that ReadVector sets.
BindingValue LocateBoundNode(const Inputs& inputs, const char* name) {
    KFbxNode* node = SourcesOf<KFbxNode>(inputs.FindProperty(name))[0];
    if (!node) return std::nullopt;
    const KFbxVector4 position = node->EvaluateGlobalTransform(KTime()).GetT();
    return MakeValue(KFbxDouble4{position[0], position[1], position[2], 0.0});
}

struct KFbxAssignBOF : Function {
    static constexpr char kName[] = "AssignOp";
    // Hands on the value as it comes, without converting its kind.
    BindingValue Evaluate(const Inputs& inputs) const override { return inputs.Evaluate("X"); }
};

struct KFbxConditionalBOF : Function {
    static constexpr char kName[] = "ConditionalOperator";
    BindingValue Evaluate(const Inputs& inputs) const override {
        const BindingValue predicate = inputs.Evaluate("predicate");
        if (!predicate) return std::nullopt;
        // Just the chosen branch is evaluated, so the other may lack a value without spoiling the
        // result.
        return inputs.Evaluate(KFbxBindingValueToBool(*predicate) ? "ifTrue" : "ifFalse");
    }
};

struct KFbxSwitchBOF : Function {
    static constexpr char kName[] = "SwitchOperator";
    BindingValue Evaluate(const Inputs& inputs) const override {
        const BindingValue selector = inputs.Evaluate("switch");
        if (!selector) return std::nullopt;
        // The selector becomes part of the input's name: 2 looks for "case_2". A case that exists
        // but yields no value falls back to "default" just as an absent one does.
        const BindingValue chosen = inputs.Evaluate(KString("case_") + KFbxBindingValueToInt(*selector));
        return chosen ? chosen : inputs.Evaluate("default");
    }
};

struct KFbxTRSToMatrixBOF : Function {
    static constexpr char kName[] = "TRSToMatrix";
    BindingValue Evaluate(const Inputs& inputs) const override {
        const std::optional<KFbxVector4> translation = ReadVector(inputs, "T");
        const std::optional<KFbxVector4> angles = ReadVector(inputs, "R");
        const std::optional<KFbxVector4> scaling = ReadVector(inputs, "S");
        // No part has a default: without a translation, rotation or scaling there is no matrix at
        // all.
        if (!translation || !angles || !scaling) return std::nullopt;
        return MakeValue(KFbxAffineMatrix(*translation, *angles, *scaling).rows);
    }
};

struct KFbxAddBOF : Function {
    static constexpr char kName[] = "AddOp";
    BindingValue Evaluate(const Inputs& inputs) const override { return Combine(inputs, std::plus()); }
};

struct KFbxSubstractBOF : Function {
    static constexpr char kName[] = "SubstractOp";
    BindingValue Evaluate(const Inputs& inputs) const override { return Combine(inputs, std::minus()); }
};

struct KFbxMultiplyBOF : Function {
    static constexpr char kName[] = "MultiplyOp";
    BindingValue Evaluate(const Inputs& inputs) const override { return Combine(inputs, std::multiplies()); }
};

struct KFbxMultiplyDistBOF : Function {
    static constexpr char kName[] = "MultiplyDistOp";
    BindingValue Evaluate(const Inputs& inputs) const override {
        const BindingValue x = inputs.Evaluate("X");
        const std::optional<float> y = ReadFloat(inputs, "Y");
        if (!x || !y) return std::nullopt;
        // X keeps its own value kind until this conversion, which reads it as a length in metres;
        // Y is a bare factor. A converted length of 2.5 and a Y of 2 give 5.
        return MakeValue(KFbxBindingValueToLength(*x, KFbxUnitScale::Meter) * *y);
    }
};

struct KFbxOneOverXBOF : Function {
    static constexpr char kName[] = "OneOverXOp";
    BindingValue Evaluate(const Inputs& inputs) const override {
        const std::optional<float> x = ReadFloat(inputs, "X");
        // An X of 4 gives 0.25. Zero isn't caught: the division yields an infinity, which goes out
        // as a value, not as a missing one. The cast keeps the result a float though the division
        // is done in double.
        return x ? MakeValue(static_cast<float>(1.0 / *x)) : std::nullopt;
    }
};

struct KFbxPowerBOF : Function {
    static constexpr char kName[] = "PowerOp";
    BindingValue Evaluate(const Inputs& inputs) const override {
        // The lambda picks the float overload, since the overloaded name `std::pow` can't be
        // deduced as a template argument. A negative X with a fractional Y gives NaN, still as a
        // value.
        return Combine(inputs, [](float x, float y) { return std::pow(x, y); });
    }
};

struct KFbxDegreeToRadian : Function {
    static constexpr char kName[] = "DegreeToRadian";
    BindingValue Evaluate(const Inputs& inputs) const override {
        const std::optional<float> x = ReadFloat(inputs, "X");
        return x ? MakeValue(static_cast<float>(*x * kDegreesToRadians)) : std::nullopt;
    }
};

struct KFbxVectorDegreeToVectorRadian : Function {
    static constexpr char kName[] = "VectorDegreeToVectorRadian";
    BindingValue Evaluate(const Inputs& inputs) const override {
        const BindingValue x = inputs.Evaluate("X");
        if (!x) return std::nullopt;
        // Read directly rather than through ReadVector, so that the result stays a vector of three
        // components without a fourth.
        KFbxDouble3 angles = KFbxBindingValueToVector3(*x);
        for (double& angle : angles) {
            angle *= kDegreesToRadians;
        }
        return MakeValue(angles);
    }
};

struct KFbxSphericalToCartesianBOF : Function {
    static constexpr char kName[] = "SphericalToCartesian";
    BindingValue Evaluate(const Inputs& inputs) const override {
        const std::optional<float> rho = ReadFloat(inputs, "rho");
        const std::optional<float> theta = ReadFloat(inputs, "theta");
        const std::optional<float> phi = ReadFloat(inputs, "phi");
        const BindingValue y_up = inputs.Evaluate("YUp");
        if (!rho || !theta || !phi || !y_up) return std::nullopt;
        // The angles are in radians. Phi is measured from the up axis and theta turns around it,
        // so a phi of 0 puts the point on the up axis at height rho.
        const float x = *rho * std::sin(*phi) * std::cos(*theta);
        const float across = *rho * std::sin(*phi) * std::sin(*theta);
        const float up = *rho * std::cos(*phi);
        // With Y up, the Z-up point is turned a quarter about X; the minus sign keeps the
        // handedness. For rho 2 and both angles at a quarter turn, Z up gives about (0, 2, 0) and
        // Y up about (0, 0, -2).
        return MakeValue(KFbxBindingValueToBool(*y_up) ? KFbxDouble3{x, up, -across}
                                                       : KFbxDouble3{x, across, up});
    }
};

struct KFbxIsYup : Function {
    static constexpr char kName[] = "IsSceneYUp";
    BindingValue Evaluate(const Inputs& inputs) const override {
        const KFbxScene* scene = inputs.GetSubject().GetScene();
        const KFbxGlobalSettings* settings = scene ? scene->GetGlobalSettings() : nullptr;
        if (!settings) return std::nullopt;
        int sign = 0;
        // Any up axis other than Z counts as true. The call needs somewhere to put the sign, which
        // has no part in the answer.
        return MakeValue(settings->GetAxisSystem().GetUpVector(sign) != UpVector::kZ);
    }
};

struct KFbxSymbolIDBOF : Function {
    static constexpr char kName[] = "SymbolIDOp";
    BindingValue Evaluate(const Inputs& inputs) const override {
        const BindingValue symbol = inputs.Evaluate("StringEntry");
        if (!symbol) return std::nullopt;
        // The id is asked for under the fixed "UVMapName", whatever text the input holds.
        return MakeValue(KSymbolIdTable::GetId(KFbxBindingValueToText(*symbol), "UVMapName"));
    }
};

struct KFbxSpotDistributionChooserBOF : Function {
    static constexpr char kName[] = "SpotDistributionChooser";
    BindingValue Evaluate(const Inputs& inputs) const override {
        constexpr int kReplacedDistribution = 1;
        constexpr int kReplacement = 4;
        const BindingValue x = inputs.Evaluate("X");
        if (!x) return std::nullopt;
        const int distribution = KFbxBindingValueToInt(*x);
        // 1 becomes 4 and other numbers pass unchanged, so 2 stays 2 and 4 stays 4.
        return MakeValue(distribution == kReplacedDistribution ? kReplacement : distribution);
    }
};

struct KFbxNodePositionBOF : Function {
    static constexpr char kName[] = "NodePosition";
    // `kName` serves both as the function's registered name and as the name of the property whose
    // source is the node, so changing it changes both.
    BindingValue Evaluate(const Inputs& inputs) const override { return LocateBoundNode(inputs, kName); }
};

// Shaders take the position of the bound node as their direction.
struct KFbxNodeDirectionBOF : Function {
    static constexpr char kName[] = "NodeDirection";
    BindingValue Evaluate(const Inputs& inputs) const override { return LocateBoundNode(inputs, kName); }
};

// One constant object for each function type. Its address identifies the function when it is
// unregistered.
template <class F>
constexpr KFbxBindingOperator::FunctionCreator<F> kCreator{};

// The creator is fixed and just the flag changes. As the flag is atomic, a lookup may run while
// another thread registers or unregisters. Rows start out unregistered, so no name is found before
// RegisterFunctions has run.
struct RegistryRow {
    const KFbxBindingOperator::FunctionCreatorBase& creator;
    std::atomic<bool> registered{false};
};

// The creators last as long as the library, so the registry needs neither memory nor a lock.
constinit RegistryRow registry[] = {
    {kCreator<KFbxAssignBOF>},
    {kCreator<KFbxConditionalBOF>},
    {kCreator<KFbxSwitchBOF>},
    {kCreator<KFbxTRSToMatrixBOF>},
    {kCreator<KFbxAddBOF>},
    {kCreator<KFbxSubstractBOF>},
    {kCreator<KFbxMultiplyBOF>},
    {kCreator<KFbxMultiplyDistBOF>},
    {kCreator<KFbxOneOverXBOF>},
    {kCreator<KFbxPowerBOF>},
    {kCreator<KFbxDegreeToRadian>},
    {kCreator<KFbxVectorDegreeToVectorRadian>},
    {kCreator<KFbxSphericalToCartesianBOF>},
    {kCreator<KFbxIsYup>},
    {kCreator<KFbxSymbolIDBOF>},
    {kCreator<KFbxSpotDistributionChooserBOF>},
    {kCreator<KFbxNodePositionBOF>},
    {kCreator<KFbxNodeDirectionBOF>},
};

}  // namespace

// The name must match exactly. An unregistered row stays in the table but is skipped, so its name
// gives null like an unknown one. A pointer answered earlier still points to a living creator
// after that.
const KFbxBindingOperator::FunctionCreatorBase* KFbxBindingOperator::FindFunctionCreator(TextView name) {
    for (const RegistryRow& row : registry) {
        if (row.registered && name.compare(row.creator.GetFunctionName()) == 0) return &row.creator;
    }
    return nullptr;
}

// May be repeated, and brings back functions that were unregistered one by one. Rows are switched
// on in turn, so a lookup meanwhile may find some and not yet others.
void KFbxBindingOperator::RegisterFunctions() noexcept {
    for (RegistryRow& row : registry) {
        row.registered = true;
    }
}

void KFbxBindingOperator::UnregisterFunctions() noexcept {
    for (const RegistryRow& row : registry) {
        UnregisterFunction(row.creator);
    }
}

// Compares addresses, not names: another creator object with the same function name leaves the
// table as it is, as does one unregistered already.
void KFbxBindingOperator::UnregisterFunction(const FunctionCreatorBase& creator) noexcept {
    for (RegistryRow& row : registry) {
        if (&row.creator == &creator) row.registered = false;
    }
}

}  // namespace zntkit
