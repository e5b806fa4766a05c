#pragma once

#include "toolkit/geometry/surfaces/nurbs_grid.h"

namespace zntkit {

// The older kind of NURBS surface, which is the one that is tessellated.
class KFbxNurb : public NurbsGrid {
    ZNT_OBJECT(KFbxNurb)

    AttributeType GetAttributeType() const override { return AttributeType::kNurb; }
    KString GetTypeName() const override { return "Nurb"; }

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    KFbxNurb& Copy(const KFbxNurb& other);
    void Reset() override;

    using NurbsGrid::InitControlPoints;
    // Also sets every multiplicity to 1.
    bool InitControlPoints(int u_count, KFbxNurbType u_type, int v_count, KFbxNurbType v_type) override;
    void SwapDirections() override;

    // One per control point of the direction. Only recorded.
    std::span<int> GetUMultiplicityVector() { return u_multiplicities_; }
    std::span<int> GetVMultiplicityVector() { return v_multiplicities_; }
    std::span<const int> GetUMultiplicityVector() const { return u_multiplicities_; }
    std::span<const int> GetVMultiplicityVector() const { return v_multiplicities_; }

private:
    std::vector<int> u_multiplicities_;
    std::vector<int> v_multiplicities_;
};

}  // namespace zntkit
