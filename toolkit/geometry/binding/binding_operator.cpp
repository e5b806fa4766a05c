/*
 * Computes the value of a binding operator for one object by walking the graph of operators behind
 * it. A Run fetches the operator's function and passes it an Inputs; the function asks that for
 * entries by name, and an entry leads to a property of the object, a constant of the
 * implementation or another operator, which goes back through the same Run. The whole recursion
 * shares the Run's stored results, its depth and its flag for giving up, so a Run serves a single
 * evaluation. The function, by contrast, is kept in the operator between evaluations.
 */
#include "toolkit/geometry/binding/binding_operator.h"

#include <unordered_map>

#include "toolkit/core/limits.h"
#include "toolkit/geometry/binding/implementation.h"
#include "toolkit/object/property/property_setup.h"

namespace zntkit {
namespace {

constexpr bool kSourceSide = true;

// A property of either reference type comes back as an invalid handle, so callers treat it like
// one that was not found.
KFbxPropertyHandle FindBoundProperty(const KFbxPropertyHandle& parent, const KFbxBindingTableEntry& entry) {
    const KFbxPropertyHandle property = parent.FindHierarchical(entry.GetSource().CStr());
    const KFbxTypeHandle type = property.GetDataType();
    const bool is_reference = type == DataType::kReference || type == DataType::kObjectReference;
    return is_reference ? KFbxPropertyHandle() : property;
}

BindingValue ReadValue(const KFbxPropertyHandle& property) {
    if (!property.IsValid()) return std::nullopt;
    KFbxPropertyValue value(property.GetValueKind());
    if (!value.GetData()) return std::nullopt;
    property.Get(value.GetData(), value.GetKind());
    return value;
}

// The outputs are written only once there is a result. Release gives the storage up to the caller,
// so the end of `result` doesn't free it.
bool HandOut(BindingValue result, KFbxValueKind* kind, void** value) {
    if (!result) return false;
    *kind = result->GetKind();
    *value = result->Release();
    return true;
}

}  // namespace

// One evaluation, through all the operators that it reaches. Each is computed once, so operators that share
// their inputs cost no more than a chain.
class KFbxBindingOperator::Run {
public:
    explicit Run(const KFbxObject& subject) : subject_(subject) {}

    const KFbxObject& GetSubject() const { return subject_; }

    BindingValue Evaluate(const KFbxBindingOperator& target) {
        const Function* function = target.InstantiateFunction();
        if (!function) return std::nullopt;
        // The visit is recorded before the function runs, so that an operator reached again
        // meanwhile is recognised. The reference stays good while nested evaluations add more
        // visits, because an unordered_map doesn't move its elements when it grows.
        const auto [place, is_new] = visits_.try_emplace(&target);
        Visit& visit = place->second;
        if (visit.finished) return visit.result;
        // A visit that is neither new nor finished belongs to an operator still being computed
        // further up the stack: with A reading B and B reading A, the second arrival at A ends
        // here.
        if (!is_new || depth_ == limits::kMaxNestingDepth) abandoned_ = true;
        if (abandoned_) return std::nullopt;
        ++depth_;
        visit.result = function->Evaluate(Inputs(target, *this));
        --depth_;
        // A function's fallback input must not hide a cycle.
        if (abandoned_) visit.result.reset();
        visit.finished = true;
        return visit.result;
    }

private:
    struct Visit {
        // Tells an operator that was computed and came to nothing from one that is still in
        // progress; both have an empty result.
        bool finished = false;
        BindingValue result;
    };

    const KFbxObject& subject_;
    std::unordered_map<const KFbxBindingOperator*, Visit> visits_;
    int depth_ = 0;
    // Once set, it stays set, so the operators still on the stack come out empty too.
    bool abandoned_ = false;
};

const KFbxObject& KFbxBindingOperator::Inputs::GetSubject() const {
    return run_.GetSubject();
}

KFbxPropertyHandle KFbxBindingOperator::Inputs::FindProperty(TextView name) const {
    const KFbxBindingTableEntry* entry = owner_.FindEntry(name);
    if (!entry || entry->GetEntryType(kSourceSide) != kPropertyEntryType) return {};
    return FindBoundProperty(GetSubject().RootProperty, *entry);
}

BindingValue KFbxBindingOperator::Inputs::Evaluate(TextView name) const {
    const KFbxBindingTableEntry* entry = owner_.FindEntry(name);
    if (!entry) return std::nullopt;
    const KString& type = entry->GetEntryType(kSourceSide);
    if (type == kPropertyEntryType) return ReadValue(FindBoundProperty(GetSubject().RootProperty, *entry));

    // Looked up only now because a property entry needs no implementation: an operator that is the
    // source of none can still read the subject.
    const KFbxImplementation* implementation = owner_.GetDst<KFbxImplementation>();
    if (!implementation) return std::nullopt;
    if (type == kConstantEntryType)
        return ReadValue(FindBoundProperty(implementation->GetConstants(), *entry));
    if (type != kOperatorEntryType) return std::nullopt;
    const KFbxBindingOperator* source = implementation->GetOperator(entry->GetSource());
    return source ? run_.Evaluate(*source) : std::nullopt;
}

bool KFbxBindingOperator::ConstructProperties(bool force) {
    KFbxBindingTableBase::ConstructProperties(force);
    const PropertySetup setup(*this, force);
    setup.Declare(FunctionName, "FunctionName", DataType::kString, "");
    setup.Declare(TargetName, "TargetName", DataType::kString, "");
    return true;
}

KFbxObject* KFbxBindingOperator::Clone(KFbxObject* container, CloneType type) const {
    return CloneTable(*this, container, type);
}

// The cached function is not carried over; a new copy looks up its own by the copied FunctionName.
KFbxBindingOperator& KFbxBindingOperator::Copy(const KFbxBindingOperator& other) {
    AssignEntries(other);
    CopyPropertiesFrom(other);
    return *this;
}

bool KFbxBindingOperator::Evaluate(const KFbxObject* object, KFbxValueKind* kind, void** value) const {
    if (!object || !kind || !value) return false;
    // The Run lasts for this call only, so a later call sees property values changed in between.
    return HandOut(Run(*object).Evaluate(*this), kind, value);
}

bool KFbxBindingOperator::EvaluateEntry(const KFbxObject* object, TextView name, KFbxValueKind* kind,
                                        void** value) const {
    if (!object || !kind || !value) return false;
    Run run(*object);
    return HandOut(Inputs(*this, run).Evaluate(name), kind, value);
}

void KFbxBindingOperator::FreeValue(KFbxValueKind kind, void* value) {
    if (value) KFbxValueFree(kind, value);
}

const KFbxBindingOperator::Function* KFbxBindingOperator::InstantiateFunction() const {
    // A name without a creator leaves the cache empty, so the next evaluation looks again, for
    // instance after the function has been registered.
    if (!function_) {
        const FunctionCreatorBase* creator = FindFunctionCreator(FunctionName.Get());
        if (creator) function_ = creator->CreateFunction();
    }
    return function_.get();
}

}  // namespace zntkit
