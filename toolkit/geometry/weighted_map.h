#pragma once

#include <memory>

#include "toolkit/core/error.h"
#include "toolkit/geometry/weighted_link_table.h"
#include "toolkit/object/object.h"

namespace zntkit {

// Says how the control points of one geometry contribute to those of another. It is a source of its geometry,
// and is destroyed with it.
class KFbxGeometryWeightedMap : public KFbxObject {
    ZNT_OBJECT(KFbxGeometryWeightedMap)

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    // Takes a copy of the other's table.
    KFbxGeometryWeightedMap& Copy(const KFbxGeometryWeightedMap& other);

    // Null until a table is set.
    KFbxWeightedLinkTable* GetValues() const { return values_.get(); }
    void SetValues(std::unique_ptr<KFbxWeightedLinkTable> values) { values_ = std::move(values); }

    KError& GetError() { return error_; }

private:
    std::unique_ptr<KFbxWeightedLinkTable> values_;
    KError error_{kPlainErrorMessages};
};

}  // namespace zntkit
