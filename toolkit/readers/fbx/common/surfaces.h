// NURBS and patches. Data that don't add up are recorded on the file and, as corruption, on the reader; the
// answer is then false, but the rest is read all the same.
#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit {
class KFbxTrimNurbsSurface;
}

namespace zntkit::fbx {

bool ReadNurb(ReadContext& context, KFbxNurb& nurb);
bool ReadNurbsSurface(ReadContext& context, KFbxNurbsSurface& surface);
bool ReadPatch(ReadContext& context, KFbxPatch& patch);
bool ReadNurbsCurve(ReadContext& context, KFbxNurbsCurve& curve);
// False without "FlipNormals".
bool ReadTrimNurbsSurface(ReadContext& context, KFbxTrimNurbsSurface& surface);

// The surface alone, without layers, skin links and shapes.
bool ReadNurbFields(ReadContext& context, KFbxNurb& nurb);
bool ReadPatchFields(ReadContext& context, KFbxPatch& patch);

// For the end of a read, when the boundaries are connected.
void RebuildTrimRegions(KFbxScene& scene);

}  // namespace zntkit::fbx
