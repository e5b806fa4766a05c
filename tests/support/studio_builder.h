// Builds 3D Studio files in memory. Every function answers bytes, which nest:
//
//     SceneFile(Material("Wood", Map(MAT_TEXMAP, "wood.png")) + Cube("Box").Paint("Wood").Bytes(),
//               Node(OBJECT_NODE_TAG, "Box", 0, kNoParent, Track<Point>(POS_TRACK_TAG, {{0, {1, 2, 3}}})))
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "toolkit/io/file/byte_order.h"
#include "toolkit/readers/3ds/chunks/tags.h"

namespace zntkit::test::studio {

using enum FtkTag;

using Word = std::uint16_t;
using Dword = std::uint32_t;
using Point = std::array<float, 3>;
using Rgb = std::array<std::uint8_t, 3>;
// The angle in radians, then the axis.
using Turn = std::array<float, 4>;

inline constexpr int kNoParent = kFtkNoNodeId;
inline constexpr int kNoId = -1;

// Numbers go in as they are typed, strings as raw bytes, and arrays item by item.
template <class Value>
void Append(std::string& bytes, const Value& value) {
    if constexpr (std::is_arithmetic_v<Value> || std::is_enum_v<Value>) {
        bytes.append(StoreNumber(value, std::endian::little).data(), sizeof value);
    } else if constexpr (std::is_same_v<Value, std::string>) {
        bytes += value;
    } else {
        for (const auto& item : value)
            Append(bytes, item);
    }
}

template <class... Values>
std::string Pack(const Values&... values) {
    std::string bytes;
    (Append(bytes, values), ...);
    return bytes;
}

inline std::string Text(std::string_view text) {
    return std::string(text) + '\0';
}

template <class... Values>
std::string Chunk(FtkTag tag, const Values&... values) {
    const std::string content = Pack(values...);
    return Pack(tag, static_cast<Dword>(kFtkChunkHeaderSize + content.size()), content);
}

template <class Item>
std::string Counted(const std::vector<Item>& items) {
    return Pack(static_cast<Word>(items.size()), items);
}

inline std::string SceneFile(const std::string& editor_data, const std::string& nodes = {}) {
    return Chunk(M3DMAGIC, Chunk(M3D_VERSION, Dword{3}), Chunk(MDATA, editor_data),
                 nodes.empty() ? nodes : Chunk(KFDATA, nodes));
}

// Materials

inline std::string Color(FtkTag holder, Rgb color) {
    return Chunk(holder, Chunk(COLOR_24, color));
}

inline std::string Percent(FtkTag holder, std::int16_t percent) {
    return Chunk(holder, Chunk(INT_PERCENTAGE, percent));
}

inline std::string Map(FtkTag holder, std::string_view file_name, const std::string& parameters = {}) {
    return Chunk(holder, Chunk(MAT_MAPNAME, Text(file_name)), parameters);
}

inline std::string Material(std::string_view name, const std::string& content = {}) {
    return Chunk(MAT_ENTRY, Chunk(MAT_NAME, Text(name)), content);
}

// Objects

// What is empty is left out of the file.
struct Mesh {
    struct Group {
        std::string material;
        std::vector<Word> faces;
    };

    std::string name;
    std::vector<Point> vertices{};
    std::vector<std::array<Word, 3>> faces{};
    std::vector<std::array<float, 2>> uvs{};
    std::vector<Dword> smoothing{};
    std::vector<Group> groups{};
    std::optional<std::array<Point, 4>> matrix{};

    // Gives all faces the material.
    Mesh& Paint(std::string_view material) {
        groups = {{std::string(material), {}}};
        for (std::size_t face = 0; face < faces.size(); ++face)
            groups[0].faces.push_back(static_cast<Word>(face));
        return *this;
    }

    std::string Bytes() const {
        std::string face_data = Pack(static_cast<Word>(faces.size()));
        for (const auto& face : faces)
            face_data += Pack(face, Word{0});
        for (const Group& group : groups)
            face_data += Chunk(MSH_MAT_GROUP, Text(group.material), Counted(group.faces));
        if (!smoothing.empty()) face_data += Chunk(SMOOTH_GROUP, smoothing);

        std::string content = Chunk(POINT_ARRAY, Counted(vertices));
        if (!uvs.empty()) content += Chunk(TEX_VERTS, Counted(uvs));
        if (matrix) content += Chunk(MESH_MATRIX, *matrix);
        return Chunk(NAMED_OBJECT, Text(name), Chunk(N_TRI_OBJECT, content, Chunk(FACE_ARRAY, face_data)));
    }
};

inline Mesh Triangle(std::string_view name) {
    return {std::string(name), {{1, 2, 3}, {2, 2, 3}, {1, 3, 3}}, {{0, 1, 2}}, {{0, 0}, {1, 0}, {0, 1}}};
}

// From the origin to (1, 1, 1), each side in a smoothing group of its own.
inline Mesh Cube(std::string_view name) {
    Mesh cube{std::string(name)};
    for (int i = 0; i < 8; ++i) {
        cube.vertices.push_back({float(i & 1), float(i >> 1 & 1), float(i >> 2)});
        cube.uvs.push_back({float(i & 1), float(i >> 1 & 1)});
    }
    constexpr Word kSides[][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                  {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (Dword group = 1; const auto& [a, b, c, d] : kSides) {
        cube.faces.insert(cube.faces.end(), {{a, b, c}, {a, c, d}});
        cube.smoothing.insert(cube.smoothing.end(), 2, group);
        group <<= 1;
    }
    return cube;
}

// Two triangles per cell, at most 65,535 in all. The smoothing group changes every eight rows.
inline Mesh Grid(std::string_view name, int columns, int rows) {
    Mesh grid{std::string(name)};
    const auto at = [columns](int x, int y) { return static_cast<Word>(y * (columns + 1) + x); };
    for (int y = 0; y <= rows; ++y) {
        for (int x = 0; x <= columns; ++x) {
            grid.vertices.push_back({float(x), float(y), float((x + y) % 2)});
            grid.uvs.push_back({float(x) / float(columns), float(y) / float(rows)});
            if (x == columns || y == rows) continue;
            grid.faces.push_back({at(x, y), at(x + 1, y), at(x + 1, y + 1)});
            grid.faces.push_back({at(x, y), at(x + 1, y + 1), at(x, y + 1)});
            grid.smoothing.insert(grid.smoothing.end(), 2, Dword{1} << (y / 8 % 32));
        }
    }
    return grid;
}

inline std::string Camera(std::string_view name, Point position, Point target, float lens = 50,
                          float roll = 0, const std::string& content = {}) {
    return Chunk(NAMED_OBJECT, Text(name), Chunk(N_CAMERA, position, target, roll, lens, content));
}

// With a Spot in its content it is a spot light.
inline std::string Light(std::string_view name, Point position, const std::string& content = {}) {
    return Chunk(NAMED_OBJECT, Text(name), Chunk(N_DIRECT_LIGHT, position, content));
}

inline std::string Spot(Point target, float hotspot, float falloff, const std::string& content = {}) {
    return Chunk(DL_SPOTLIGHT, target, hotspot, falloff, content);
}

// Key frames

template <class Value>
struct Key {
    int frame;
    Value value;
    float tension = 0;
};

template <class Value>
std::string Track(FtkTag tag, const std::vector<Key<Value>>& keys) {
    std::string content = Pack(Word{0}, Dword{0}, Dword{0}, static_cast<Dword>(keys.size()));
    for (const Key<Value>& key : keys)
        content += Pack(key.frame, key.tension == 0 ? Pack(Word{0}) : Pack(Word{1}, key.tension), key.value);
    return Chunk(tag, content);
}

inline std::string Node(FtkTag tag, std::string_view name, int id, int parent = kNoParent,
                        const std::string& content = {}) {
    return Chunk(tag, id == kNoId ? std::string() : Chunk(NODE_ID, static_cast<Word>(id)),
                 Chunk(NODE_HDR, Text(name), Word{0}, Word{0}, static_cast<Word>(parent)), content);
}

// Some of everything: a textured cube that moves and turns, an instance below it, two lights and a camera.
inline std::string SampleFile(std::string_view texture = "wood.png") {
    const auto position = [](Point p) { return Track<Point>(POS_TRACK_TAG, {{0, p}}); };
    return SceneFile(
        Material("Wood", Color(MAT_DIFFUSE, {255, 128, 0}) + Map(MAT_TEXMAP, texture)) +
            Cube("Box").Paint("Wood").Bytes() + Light("Bulb", {0, 0, 9}) +
            Light("Spot", {9, 0, 9}, Spot({0, 0, 0}, 30, 40)) + Camera("Cam", {0, -9, 0}, {0, 0, 0}),
        Node(OBJECT_NODE_TAG, "Box", 0, kNoParent,
             Track<Point>(POS_TRACK_TAG, {{0, {0, 0, 0}}, {30, {1, 2, 3}}}) +
                 Track<Turn>(ROT_TRACK_TAG, {{0, {0, 0, 0, 1}}, {30, {1, 0, 0, 1}}})) +
            Node(OBJECT_NODE_TAG, "Box", 1, 0, Chunk(INSTANCE_NAME, Text("01")) + position({2, 0, 0})) +
            Node(LIGHT_NODE_TAG, "Bulb", 2, kNoParent, position({0, 0, 9})) +
            Node(CAMERA_NODE_TAG, "Cam", 3, kNoParent, position({0, -9, 0})) +
            Node(TARGET_NODE_TAG, "Cam", 4, kNoParent, position({0, 0, 0})));
}

}  // namespace zntkit::test::studio
