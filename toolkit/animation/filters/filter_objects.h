// Four of the curve filters as objects that a manager creates. They work with the filters' default options.
#pragma once

#include <memory>
#include <span>

#include "toolkit/animation/filters/filter.h"
#include "toolkit/object/object.h"

namespace zntkit {

// Passes each call on to its filter. The base class has none, and answers null, 0 or false.
class KFbxKFCurveFilters : public KFbxObject {
    ZNT_OBJECT(KFbxKFCurveFilters)

    // The filter's name, not the object's.
    const char* GetName() const { return filter_ ? filter_->GetName() : nullptr; }
    // Points into the filter, so it must not be used after Destruct has deleted that filter.
    KError* GetMessage() { return filter_ ? &filter_->GetMessage() : nullptr; }

    KTime GetStartTime() const { return filter_ ? filter_->GetStartTime() : KTime(); }
    void SetStartTime(KTime time);
    KTime GetStopTime() const { return filter_ ? filter_->GetStopTime() : KTime(); }
    void SetStopTime(KTime time);
    // Here 0 can mean that there is no filter, whereas a filter that finds no keys answers -1.
    int GetStartKey(const KFCurve& curve) const { return filter_ ? filter_->GetStartKey(curve) : 0; }
    int GetStopKey(const KFCurve& curve) const { return filter_ ? filter_->GetStopKey(curve) : 0; }

    // False is ambiguous: either the filter answered it or there is no filter. GetMessage tells
    // the two apart, being null only in the second case.
    bool NeedApply(KFCurve& curve) { return filter_ && filter_->NeedApply(curve); }
    bool NeedApply(std::span<KFCurve* const> curves) { return filter_ && filter_->NeedApply(curves); }
    bool NeedApply(KFCurveNode& node, bool recursive) {
        return filter_ && filter_->NeedApply(node, recursive);
    }
    bool Apply(KFCurve& curve) { return filter_ && filter_->Apply(curve); }
    bool Apply(std::span<KFCurve* const> curves) { return filter_ && filter_->Apply(curves); }
    bool Apply(KFCurveNode& node, bool recursive) { return filter_ && filter_->Apply(node, recursive); }
    void Reset();

    int GetReserved1() const { return -1; }
    const char* GetReserved2() const { return nullptr; }

protected:
    // Construct calls this once and keeps the result. A null answer is allowed, since the
    // forwarding calls test for it.
    virtual std::unique_ptr<KFCurveFilter> CreateFilter() const { return nullptr; }

    // An override must call this version, or the object is left without its filter.
    void Construct(const KFbxObject* source) override;
    void Destruct(bool recursive, bool dependents) override;

private:
    // Owned here; null until Construct has run and again after Destruct.
    std::unique_ptr<KFCurveFilter> filter_;
};

// Like its siblings below, it differs from the base only in the filter it creates; forwarding and
// lifetime stay with the base.
class KFbxKFCurveFilterConstantKeyReducer : public KFbxKFCurveFilters {
    ZNT_OBJECT(KFbxKFCurveFilterConstantKeyReducer)

protected:
    std::unique_ptr<KFCurveFilter> CreateFilter() const override;
};

class KFbxKFCurveFilterMatrixConverter : public KFbxKFCurveFilters {
    ZNT_OBJECT(KFbxKFCurveFilterMatrixConverter)

protected:
    std::unique_ptr<KFCurveFilter> CreateFilter() const override;
};

class KFbxKFCurveFilterResample : public KFbxKFCurveFilters {
    ZNT_OBJECT(KFbxKFCurveFilterResample)

protected:
    std::unique_ptr<KFCurveFilter> CreateFilter() const override;
};

// A further filter type follows the same pattern: declare the object and override CreateFilter.
class KFbxKFCurveFilterUnroll : public KFbxKFCurveFilters {
    ZNT_OBJECT(KFbxKFCurveFilterUnroll)

protected:
    std::unique_ptr<KFCurveFilter> CreateFilter() const override;
};

}  // namespace zntkit
