/*
 * Cuts a NURBS surface with boundaries that are grouped into regions, all of them held as source
 * connections. The grouping lives in region_ends_, which has to agree with the order in which the
 * boundaries are connected: AddBoundary extends both, ClearBoundaries empties both, and
 * RebuildRegions derives the vector again from the flags on the boundaries. Calls about control
 * points and shapes go on to the connected surface, which may be absent.
 */
#include "toolkit/geometry/surfaces/trim_nurbs_surface.h"

#include "toolkit/geometry/surfaces/boundary.h"
#include "toolkit/geometry/surfaces/nurbs_surface.h"

namespace zntkit {

KFbxObject* KFbxTrimNurbsSurface::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [this](KFbxTrimNurbsSurface& clone) { clone.Copy(*this); });
}

KFbxTrimNurbsSurface& KFbxTrimNurbsSurface::Copy(const KFbxTrimNurbsSurface& other) {
    if (&other == this) return *this;
    // A boundary that the two share is still to be copied.
    for (const KFbxBoundary* boundary : other.Sources<KFbxBoundary>())
        DisconnectSrcObject(boundary);
    ClearBoundaries();
    CopyBoundaries(other);
    new_region_pending_ = true;
    flip_normals_ = other.flip_normals_;

    // The shapes come with the shared surface. Copying them would replace the other's own.
    SetNurbsSurface(other.GetNurbsSurface());
    KFbxGeometryBase::Copy(other);
    CopyDeformers(other);
    CopyPivot(other);
    CopyPropertiesFrom(other);
    return *this;
}

void KFbxTrimNurbsSurface::SetNurbsSurface(KFbxNurbsSurface* surface) {
    RootProperty.DisconnectAllSrcObjectsByClass(KFbxNurbsSurface::ClassId);
    ConnectSrcObject(surface);
}

KFbxNurbsSurface* KFbxTrimNurbsSurface::GetNurbsSurface() const {
    return GetSrc<KFbxNurbsSurface>();
}

KFbxNurbsSurface* KFbxTrimNurbsSurface::RequireSurface() const {
    KFbxNurbsSurface* surface = GetNurbsSurface();
    if (!surface) GetError().SetLastErrorID(Error::kUnknown);
    return surface;
}

bool KFbxTrimNurbsSurface::AddBoundary(KFbxBoundary* boundary) {
    if (!boundary || !boundary->OuterBoundary.IsValid() || !ConnectSrcObject(boundary)) return false;
    const bool opens_region = new_region_pending_ || region_ends_.empty();
    // The flag is written on the boundary itself, so RebuildRegions can find the same grouping
    // from the sources alone.
    boundary->OuterBoundary.Set(opens_region);
    // A new region starts from the end of the one before, or from -1, and the increment below then
    // takes in the added boundary. Two boundaries in the first region give {1}; one more in a new
    // region pushes another 1 and makes it {1, 2}.
    if (opens_region) region_ends_.push_back(region_ends_.empty() ? -1 : region_ends_.back());
    ++region_ends_.back();
    new_region_pending_ = false;
    return true;
}

void KFbxTrimNurbsSurface::RebuildRegions() {
    region_ends_.clear();
    int position = 0;
    for (const KFbxBoundary* boundary : Sources<KFbxBoundary>()) {
        // The first boundary is made an outer one whatever its flag said, so that there is a
        // region to hold it. Flags of true, false, true give {1, 2}.
        if (position == 0) boundary->OuterBoundary.Set(true);
        if (position == 0 || boundary->OuterBoundary.Get()) region_ends_.emplace_back();
        region_ends_.back() = position++;
    }
}

// The region must exist, which both callers check first. With ends of {1, 2}, region 1 starts at
// position 2 and holds 2 + 1 - 2 = 1 boundary.
int KFbxTrimNurbsSurface::GetRegionStart(int region) const {
    return region == 0 ? 0 : region_ends_[region - 1] + 1;
}

int KFbxTrimNurbsSurface::GetBoundaryCount(int region) const {
    return IsValidIndex(region, region_ends_.size()) ? region_ends_[region] + 1 - GetRegionStart(region) : -1;
}

KFbxBoundary* KFbxTrimNurbsSurface::GetBoundary(int index, int region) const {
    if (!IsValidIndex(region, region_ends_.size())) return nullptr;
    // The sum is made in 64 bits, so a huge index can't overflow into a valid position.
    return GetSrc<KFbxBoundary>(SaturatingCast<int>(std::int64_t{GetRegionStart(region)} + index));
}

void KFbxTrimNurbsSurface::ClearBoundaries() {
    // Runs backwards, so that a boundary leaving the sources doesn't shift the positions of those
    // still to be destroyed.
    for (int index = GetSrcCount<KFbxBoundary>() - 1; index >= 0; --index) {
        if (auto* boundary = GetSrc<KFbxBoundary>(index)) boundary->Destroy();
    }
    region_ends_.clear();
    new_region_pending_ = true;
}

void KFbxTrimNurbsSurface::CopyBoundaries(const KFbxTrimNurbsSurface& other) {
    // The count is taken before anything is added, so the loop also ends when a surface appends
    // its own regions.
    const auto region_count = static_cast<int>(other.region_ends_.size());
    for (int region = 0; region < region_count; ++region) {
        new_region_pending_ = true;
        for (int index = 0; index < other.GetBoundaryCount(region); ++index) {
            if (const KFbxBoundary* boundary = other.GetBoundary(index, region))
                AddBoundary(boundary->TypedClone(nullptr, CloneType::kCopy));
        }
    }
}

// A missing surface counts as zero points and records no error here, while GetControlPoints does
// record one.
int KFbxTrimNurbsSurface::GetControlPointsCount() const {
    const KFbxNurbsSurface* surface = GetNurbsSurface();
    return surface ? surface->GetControlPointsCount() : 0;
}

KFbxVector4* KFbxTrimNurbsSurface::GetControlPoints() {
    KFbxNurbsSurface* surface = RequireSurface();
    return surface ? surface->GetControlPoints() : nullptr;
}

void KFbxTrimNurbsSurface::SetControlPointAt(const KFbxVector4& point, const KFbxVector4& normal, int index,
                                             bool share) {
    if (KFbxNurbsSurface* surface = GetNurbsSurface())
        surface->SetControlPointAt(point, normal, index, share);
}

int KFbxTrimNurbsSurface::AddShape(KFbxShape* shape, const char* name) {
    KFbxNurbsSurface* surface = RequireSurface();
    const int index = surface ? surface->AddShape(shape, name) : -1;
    // The shape itself goes to the NURBS surface, but its weight is created on this object, under
    // the index the surface gave it.
    if (index >= 0) CreateShapeWeight(index);
    return index;
}

void KFbxTrimNurbsSurface::ClearShape() {
    if (KFbxNurbsSurface* surface = RequireSurface()) surface->ClearShape();
}

int KFbxTrimNurbsSurface::GetShapeCount() const {
    const KFbxNurbsSurface* surface = RequireSurface();
    return surface ? surface->GetShapeCount() : 0;
}

KFbxShape* KFbxTrimNurbsSurface::GetShape(int index) const {
    const KFbxNurbsSurface* surface = RequireSurface();
    return surface ? surface->GetShape(index) : nullptr;
}

const char* KFbxTrimNurbsSurface::GetShapeName(int index) const {
    const KFbxNurbsSurface* surface = RequireSurface();
    return surface ? surface->GetShapeName(index) : nullptr;
}

KFCurve* KFbxTrimNurbsSurface::GetShapeChannel(int index, bool create, const char* take_name) const {
    const KFbxNurbsSurface* surface = RequireSurface();
    return surface ? surface->GetShapeChannel(index, create, take_name) : nullptr;
}

}  // namespace zntkit
