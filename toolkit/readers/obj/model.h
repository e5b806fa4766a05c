// What the statements of an OBJ file amount to, before any of it is a scene object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "toolkit/core/ascii.h"
#include "toolkit/core/math/vector.h"
#include "toolkit/core/memory.h"
#include "toolkit/readers/obj/material_library.h"

namespace zntkit {

namespace obj {

inline constexpr int kAbsent = -1;

// Indices into the VertexLists, counted from 0 and in range. Only the position is never absent.
struct Corner {
    int position = kAbsent;
    int uv = kAbsent;
    int normal = kAbsent;

    bool operator==(const Corner&) const = default;
};

struct VertexLists {
    HookVector<KFbxVector4> positions;
    HookVector<KFbxVector2> uvs;
    HookVector<KFbxVector4> normals;
};

}  // namespace obj

// A run of at least three corners of its group.
struct KFbxObjFace {
    static constexpr std::uint32_t kFlat = 0;

    std::size_t first_corner;
    std::uint32_t corner_count;
    std::uint32_t smoothing_group;  // unsigned, so that negative numbers sort last
    const obj::Material* material;  // may be null
};

struct KFbxObjGroup {
    std::span<obj::Corner> CornersOf(const KFbxObjFace& face) {
        return std::span(corners).subspan(face.first_corner, face.corner_count);
    }

    HookVector<KFbxObjFace> faces;
    HookVector<obj::Corner> corners;
    bool all_have_normals = true;
    bool some_have_uvs = false;
};

// What "cstype" and "deg" say of the surfaces that follow.
struct KFbxObjFreeForm {
    enum class Type { kNone, kBasisMatrix, kBezier, kBSpline, kCardinal, kTaylor };

    Type type = Type::kNone;
    bool rational = false;
    int degree_u = 0;
    int degree_v = 0;
};

struct KFbxObjSurface {
    KFbxObjFreeForm form;
    const obj::Material* material = nullptr;
    std::string group_name;
    std::vector<int> control_points;  // positions, with u varying fastest
    std::vector<double> u_knots;
    std::vector<double> v_knots;
};

namespace obj {

struct LessNoCase {
    bool operator()(const std::string& a, const std::string& b) const {
        return ascii::CompareNoCase(a, b) < 0;
    }
};

struct Model {
    VertexLists vertices;
    // Names that differ only in letter case are one group.
    std::map<std::string, KFbxObjGroup, LessNoCase> groups;
    std::vector<KFbxObjSurface> surfaces;
    // On from an "mtllib" until a "usemtl" fails. How it stands at the end holds for all groups.
    bool assigns_materials = false;
    std::string warnings;
};

}  // namespace obj
}  // namespace zntkit
