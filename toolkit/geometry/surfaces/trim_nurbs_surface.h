#pragma once

#include <vector>

#include "toolkit/geometry/geometry.h"

namespace zntkit {

class KFbxBoundary;
class KFbxNurbsSurface;

// A NURBS surface cut by boundaries; both are its source objects. The boundaries come region after region,
// each region's outer one first.
class KFbxTrimNurbsSurface : public KFbxGeometry {
    ZNT_OBJECT(KFbxTrimNurbsSurface)

    AttributeType GetAttributeType() const override { return AttributeType::kTrimNurbsSurface; }
    KString GetTypeName() const override { return "TrimNurbsSurface"; }

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    // Gets copies of the other's boundaries, and shares its NURBS surface.
    KFbxTrimNurbsSurface& Copy(const KFbxTrimNurbsSurface& other);

    // The former surface lives on.
    void SetNurbsSurface(KFbxNurbsSurface* surface);
    KFbxNurbsSurface* GetNurbsSurface() const;

    // Only recorded.
    void SetFlipNormals(bool flip) { flip_normals_ = flip; }
    bool GetFlipNormals() const { return flip_normals_; }

    // Joins the last region, or opens one on a surface that is new, cleared or just copied.
    bool AddBoundary(KFbxBoundary* boundary);
    // For boundaries that were connected directly: groups them by their OuterBoundary.
    void RebuildRegions();
    // -1 and null for a region that doesn't exist.
    int GetBoundaryCount(int region = 0) const;
    KFbxBoundary* GetBoundary(int index, int region = 0) const;
    // Destroys those of all regions.
    void ClearBoundaries();
    // Appends the other's regions.
    void CopyBoundaries(const KFbxTrimNurbsSurface& other);

    // The points and shapes are those of the NURBS surface. Without one, these answer 0, null or -1.

    int GetControlPointsCount() const override;
    KFbxVector4* GetControlPoints() override;
    using KFbxGeometry::SetControlPointAt;
    void SetControlPointAt(const KFbxVector4& point, const KFbxVector4& normal, int index,
                           bool share = false) override;

    int AddShape(KFbxShape* shape, const char* name) override;
    void ClearShape() override;
    int GetShapeCount() const override;
    KFbxShape* GetShape(int index) const override;
    const char* GetShapeName(int index) const override;
    using KFbxGeometry::GetShapeChannel;
    KFCurve* GetShapeChannel(int index, bool create = false, const char* take_name = nullptr) const override;

private:
    // Sets the error when there is none.
    KFbxNurbsSurface* RequireSurface() const;
    int GetRegionStart(int region) const;

    // For each region, the position of its last boundary among all boundaries.
    std::vector<int> region_ends_;
    bool new_region_pending_ = true;
    bool flip_normals_ = false;
};

}  // namespace zntkit
