/*
 * Ties the life of a curve filter to that of the object wrapping it, and picks the concrete filter
 * for each object class. Construct obtains the filter through the virtual CreateFilter, and
 * Destruct drops it before the base class tears down.
 */
#include "toolkit/animation/filters/filter_objects.h"

#include "toolkit/animation/filters/constant_key_reducer.h"
#include "toolkit/animation/filters/matrix_converter.h"
#include "toolkit/animation/filters/resample.h"
#include "toolkit/animation/filters/unroll.h"

namespace zntkit {

void KFbxKFCurveFilters::Construct(const KFbxObject* source) {
    KFbxObject::Construct(source);
    // Called here rather than in a constructor, where the derived override would not be reached.
    // The filter is new even when there is a source, so its options are not taken from the
    // source's filter.
    filter_ = CreateFilter();
}

void KFbxKFCurveFilters::Destruct(bool recursive, bool dependents) {
    filter_.reset();
    KFbxObject::Destruct(recursive, dependents);
}

void KFbxKFCurveFilters::SetStartTime(KTime time) {
    if (filter_) filter_->SetStartTime(time);
}

void KFbxKFCurveFilters::SetStopTime(KTime time) {
    if (filter_) filter_->SetStopTime(time);
}

void KFbxKFCurveFilters::Reset() {
    if (filter_) filter_->Reset();
}

std::unique_ptr<KFCurveFilter> KFbxKFCurveFilterConstantKeyReducer::CreateFilter() const {
    return std::make_unique<KFCurveFilterConstantKeyReducer>();
}

std::unique_ptr<KFCurveFilter> KFbxKFCurveFilterMatrixConverter::CreateFilter() const {
    return std::make_unique<KFCurveFilterMatrixConverter>();
}

std::unique_ptr<KFCurveFilter> KFbxKFCurveFilterResample::CreateFilter() const {
    return std::make_unique<KFCurveFilterResample>();
}

std::unique_ptr<KFCurveFilter> KFbxKFCurveFilterUnroll::CreateFilter() const {
    return std::make_unique<KFCurveFilterUnroll>();
}

}  // namespace zntkit
