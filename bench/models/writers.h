// The bytes of a model file of a given shape, in each format.
#pragma once

#include <string>

#include "bench/models/grid.h"

namespace zntbench {

std::string WriteObj(const Shape& shape);
std::string WriteCollada(const Shape& shape);
// As many nodes as the shape has meshes, each an instance of its first mesh.
std::string WriteColladaInstances(const Shape& shape);

// That many groups of one triangle each, all of it on the same three points.
std::string WriteObjGroups(int groups);

// One polygon of that many corners: a notched circle, at places crafted to collide in the table that once
// linked the cutting's copies, or at those of their twin.
std::string WriteObjNotchedCircle(int corners, bool crafted);

// One polygon: a comb of that many teeth, each a unit wide and ten high, two units apart on a bar, so that
// the two corners at the foot of each tooth bend back.
std::string WriteObjComb(int teeth);

// With smoothing groups in place of normals.
std::string Write3ds(const Shape& shape);

// With a normal for each corner and indexed UVs. Binary FBX 7 compresses its arrays.
std::string WriteFbx6Ascii(const Shape& shape);
std::string WriteFbx6Binary(const Shape& shape);
std::string WriteFbx7Ascii(const Shape& shape);
std::string WriteFbx7Binary(const Shape& shape);

// FBX takes last one second, in which a PC2 file has this many samples.
inline constexpr int kSampleCount = 30;
inline constexpr char kPc2FileName[] = "ripples.pc2";

// A single mesh that kPc2FileName drives, and that file.
std::string WriteFbxWithPointCache(const Shape& shape);
std::string WritePc2(const Shape& shape);

}  // namespace zntbench
