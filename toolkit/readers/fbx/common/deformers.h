// Skins and their clusters.
#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit {
class KFbxSkin;
}

namespace zntkit::fbx {

void ReadSkin(ReadContext& context, KFbxSkin& skin);
void ReadCluster(ReadContext& context, KFbxCluster& cluster);
// The older form, when the options ask for links: each "Link" field of a geometry is a cluster that knows its
// node by name only.
void ReadLinks(ReadContext& context, KFbxGeometry& geometry);

}  // namespace zntkit::fbx
