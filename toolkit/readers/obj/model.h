// What the statements of an OBJ file amount to, before any of it is a scene object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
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
    using allocator_type = std::pmr::polymorphic_allocator<>;

    explicit KFbxObjGroup(const allocator_type& allocator = {}) : faces(allocator), corners(allocator) {}

    std::span<obj::Corner> CornersOf(const KFbxObjFace& face) {
        return std::span(corners).subspan(face.first_corner, face.corner_count);
    }

    std::pmr::vector<KFbxObjFace> faces;
    std::pmr::vector<obj::Corner> corners;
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
    using allocator_type = std::pmr::polymorphic_allocator<>;

    explicit KFbxObjSurface(const allocator_type& allocator = {})
        : group_name(allocator), control_points(allocator), u_knots(allocator), v_knots(allocator) {}
    KFbxObjSurface(KFbxObjSurface&& other) noexcept = default;
    // As a vector of surfaces moves them when it grows.
    KFbxObjSurface(KFbxObjSurface&& other, const allocator_type& allocator)
        : form(other.form),
          material(other.material),
          group_name(std::move(other.group_name), allocator),
          control_points(std::move(other.control_points), allocator),
          u_knots(std::move(other.u_knots), allocator),
          v_knots(std::move(other.v_knots), allocator) {}

    KFbxObjFreeForm form;
    const obj::Material* material = nullptr;
    std::pmr::string group_name;
    std::pmr::vector<int> control_points;  // positions, with u varying fastest
    std::pmr::vector<double> u_knots;
    std::pmr::vector<double> v_knots;
};

namespace obj {

struct LessNoCase {
    using is_transparent = void;

    bool operator()(std::string_view a, std::string_view b) const { return ascii::CompareNoCase(a, b) < 0; }
};

// All but the vertex lists, whose arrays are large, draw on the memory of one read, since the model goes
// with it.
struct Model {
    explicit Model(std::pmr::memory_resource* memory) : groups(memory), surfaces(memory), warnings(memory) {}

    // The group of that name, or of that name in other letter case; a new one for a name not met so far.
    KFbxObjGroup& GroupNamed(std::string_view name) {
        auto place = groups.lower_bound(name);
        if (place == groups.end() || groups.key_comp()(name, place->first))
            place = groups.emplace_hint(place, std::piecewise_construct, std::forward_as_tuple(name),
                                        std::forward_as_tuple());
        return place->second;
    }

    VertexLists vertices;
    // Names that differ only in letter case are one group.
    std::pmr::map<std::pmr::string, KFbxObjGroup, LessNoCase> groups;
    std::pmr::vector<KFbxObjSurface> surfaces;
    // On from an "mtllib" until a "usemtl" fails. How it stands at the end holds for all groups.
    bool assigns_materials = false;
    std::pmr::string warnings;
};

}  // namespace obj
}  // namespace zntkit
