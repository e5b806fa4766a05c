/*
 * Adds multiplicity vectors to the NURBS grid and carries them through copying, resetting, sizing
 * and swapping, each time next to the base class's own step.
 */
#include "toolkit/geometry/surfaces/nurb.h"

namespace zntkit {

KFbxObject* KFbxNurb::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [this](KFbxNurb& clone) { clone.Copy(*this); });
}

KFbxNurb& KFbxNurb::Copy(const KFbxNurb& other) {
    CopyNurbsGrid(other);
    u_multiplicities_ = other.u_multiplicities_;
    v_multiplicities_ = other.v_multiplicities_;
    KFbxGeometry::Copy(other);
    return *this;
}

void KFbxNurb::Reset() {
    NurbsGrid::Reset();
    u_multiplicities_.clear();
    v_multiplicities_.clear();
}

bool KFbxNurb::InitControlPoints(int u_count, KFbxNurbType u_type, int v_count, KFbxNurbType v_type) {
    // Comes first: on refusal the multiplicities stay as they were, and the casts below need
    // counts that aren't negative.
    if (!NurbsGrid::InitControlPoints(u_count, u_type, v_count, v_type)) return false;
    u_multiplicities_.assign(static_cast<std::size_t>(u_count), 1);
    v_multiplicities_.assign(static_cast<std::size_t>(v_count), 1);
    return true;
}

void KFbxNurb::SwapDirections() {
    NurbsGrid::SwapDirections();
    // Keeps each vector with its direction, whose count has just changed places.
    u_multiplicities_.swap(v_multiplicities_);
}

}  // namespace zntkit
