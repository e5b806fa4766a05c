#pragma once

#include "toolkit/geometry/surfaces/grid_geometry.h"
#include "toolkit/geometry/surfaces/patch_type.h"

namespace zntkit {

// A surface of uniform polynomial spans.
class KFbxPatch : public GridGeometry {
    ZNT_OBJECT(KFbxPatch)

    struct Caps {
        bool bottom = false;
        bool top = false;
    };

    AttributeType GetAttributeType() const override { return AttributeType::kPatch; }
    KString GetTypeName() const override { return "Patch"; }

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    KFbxPatch& Copy(const KFbxPatch& other);
    // Leaves what every geometry has, the control points too.
    void Reset();

    using GridGeometry::InitControlPoints;
    // Makes a grid of zero points. False, with nothing changed, for a negative count or too large a grid.
    bool InitControlPoints(int u_count, KFbxPatchType u_type, int v_count, KFbxPatchType v_type);
    KFbxPatchType GetUType() const { return u_.type; }
    KFbxPatchType GetVType() const { return v_.type; }

    void SetClosed(bool u_closed, bool v_closed);
    bool GetUClosed() const { return u_.closed; }
    bool GetVClosed() const { return v_.closed; }

    // Only recorded.
    void SetUCapped(bool bottom, bool top) { u_.caps = {bottom, top}; }
    void SetVCapped(bool bottom, bool top) { v_.caps = {bottom, top}; }
    Caps GetUCapped() const { return u_.caps; }
    Caps GetVCapped() const { return v_.caps; }

    // The content includes all of the above but the closed flags.
    bool ContentWriteTo(KFbxStream& stream) const override;
    bool ContentReadFrom(KFbxStream& stream) override;

private:
    struct Direction {
        KFbxPatchType type = KFbxPatchType::kLinear;
        bool closed = false;
        Caps caps;
    };

    Direction u_;
    Direction v_;
};

}  // namespace zntkit
