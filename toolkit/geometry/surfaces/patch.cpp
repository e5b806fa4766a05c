/*
 * Keeps a basis type, a closed flag and caps for each direction of a patch, and moves the patch to
 * and from a stream. Writing and reading share one fixed block of values followed by the content
 * of GridGeometry, so the two must keep the same order.
 */
#include "toolkit/geometry/surfaces/patch.h"

#include <cstdint>

#include "toolkit/geometry/layers/content_io.h"

namespace zntkit {
namespace {

// What precedes the points and layers in a patch's content.
struct PatchContent {
    KFbxPatchType u_type, v_type;
    std::int32_t u_count, v_count;
    std::int32_t u_step, v_step;
    std::uint8_t u_bottom_cap, u_top_cap, v_bottom_cap, v_top_cap;
    std::int32_t surface_mode;
};
// Two types, two counts and two steps of 4 bytes make 24, the four caps 4 more and the surface
// mode another 4. At 32 there is no padding in what goes to the stream.
static_assert(sizeof(PatchContent) == 32, "it is transferred as it lies in memory");

}  // namespace

KFbxObject* KFbxPatch::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [this](KFbxPatch& clone) { clone.Copy(*this); });
}

KFbxPatch& KFbxPatch::Copy(const KFbxPatch& other) {
    CopyGrid(other);
    u_ = other.u_;
    v_ = other.v_;
    KFbxGeometry::Copy(other);
    return *this;
}

void KFbxPatch::Reset() {
    ResetGrid();
    u_ = v_ = {};
}

bool KFbxPatch::InitControlPoints(int u_count, KFbxPatchType u_type, int v_count, KFbxPatchType v_type) {
    if (!InitGrid(u_count, v_count)) return false;
    u_.type = u_type;
    v_.type = v_type;
    return true;
}

void KFbxPatch::SetClosed(bool u_closed, bool v_closed) {
    u_.closed = u_closed;
    v_.closed = v_closed;
}

bool KFbxPatch::ContentWriteTo(KFbxStream& stream) const {
    const PatchContent patch{u_.type,        v_.type,     GetUCount(),     GetVCount(),
                             GetUStep(),     GetVStep(),  u_.caps.bottom,  u_.caps.top,
                             v_.caps.bottom, v_.caps.top, GetSurfaceMode()};
    return content::WriteValue(stream, patch) && GridGeometry::ContentWriteTo(stream);
}

bool KFbxPatch::ContentReadFrom(KFbxStream& stream) {
    PatchContent patch{};
    // The grid has to be sized from the block before GridGeometry reads the points into it. The
    // closed flags aren't read, so they stay as they were.
    if (!content::ReadValue(stream, patch) ||
        !InitControlPoints(patch.u_count, patch.u_type, patch.v_count, patch.v_type)) {
        return false;
    }
    SetStep(patch.u_step, patch.v_step);
    SetUCapped(patch.u_bottom_cap != 0, patch.u_top_cap != 0);
    SetVCapped(patch.v_bottom_cap != 0, patch.v_top_cap != 0);
    SetSurfaceMode(patch.surface_mode);
    return GridGeometry::ContentReadFrom(stream);
}

}  // namespace zntkit
