#pragma once

#include <memory>
#include <new>
#include <optional>

#include "toolkit/geometry/binding/binding_table.h"
#include "toolkit/object/property/value.h"

namespace zntkit {

// What an operator or one of its entries comes to; empty when it can't be evaluated.
using BindingValue = std::optional<KFbxPropertyValue>;

// Computes a value for an object. It names a function, and its entries bind that function's inputs to
// properties of the object, or to constants and other operators of the implementation that it is a source of.
class KFbxBindingOperator : public KFbxBindingTableBase {
    ZNT_OBJECT(KFbxBindingOperator)

    class Inputs;

    class Function {
    public:
        virtual ~Function() = default;
        virtual BindingValue Evaluate(const Inputs& inputs) const = 0;
    };

    class FunctionCreatorBase {
    public:
        virtual const char* GetFunctionName() const = 0;
        // Null when memory is exhausted.
        virtual std::unique_ptr<Function> CreateFunction() const = 0;

    protected:
        ~FunctionCreatorBase() = default;
    };

    template <class F>
    class FunctionCreator final : public FunctionCreatorBase {
    public:
        const char* GetFunctionName() const override { return F::kName; }
        std::unique_ptr<Function> CreateFunction() const override {
            return std::unique_ptr<Function>(new (std::nothrow) F);
        }
    };

    // The first evaluation that finds the function fixes it for good.
    TypedProperty<KString> FunctionName;
    TypedProperty<KString> TargetName;

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    KFbxBindingOperator& Copy(const KFbxBindingOperator& other);

    // On success the caller owns `*value` and releases it with FreeValue; on failure the outputs stay as they
    // are. Operators that lead back to themselves, or too deep, fail. An entry is named by its destination.
    bool Evaluate(const KFbxObject* object, KFbxValueKind* kind, void** value) const;
    bool EvaluateEntry(const KFbxObject* object, TextView name, KFbxValueKind* kind, void** value) const;
    static void FreeValue(KFbxValueKind kind, void* value);

    // The process-wide registry, which is filled while a manager lives. Safe on any thread.
    static const FunctionCreatorBase* FindFunctionCreator(TextView name);
    static void RegisterFunctions() noexcept;
    static void UnregisterFunctions() noexcept;
    static void UnregisterFunction(const FunctionCreatorBase& creator) noexcept;

protected:
    bool ConstructProperties(bool force) override;

private:
    class Run;

    const Function* InstantiateFunction() const;

    mutable std::unique_ptr<Function> function_;
};

// The entries of one operator, as its function sees them during one evaluation.
class KFbxBindingOperator::Inputs {
public:
    Inputs(const KFbxBindingOperator& owner, Run& run) : owner_(owner), run_(run) {}

    // The object that the value is computed for.
    const KFbxObject& GetSubject() const;
    BindingValue Evaluate(TextView name) const;
    // Invalid unless the entry is bound to a property of the subject.
    KFbxPropertyHandle FindProperty(TextView name) const;

private:
    const KFbxBindingOperator& owner_;
    Run& run_;
};

}  // namespace zntkit
