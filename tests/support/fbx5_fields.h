// Shorthand for the fields of FBX files before version 6. What version 6 kept is taken from there.
#pragma once

#include "tests/support/fbx6_fields.h"

namespace zntkit::test::fbx5 {

using fbx6::Connect, fbx6::Curve, fbx6::Doubles, fbx6::Element, fbx6::Ints, fbx6::Layer, fbx6::Matrix,
    fbx6::Scene, fbx6::Slide, fbx6::Take;

inline constexpr int kLegacyVersion = 5000;
inline constexpr int kConnectedVersion = 5800;

inline FbxField Model(const std::string& name, Block fields) {
    // Unlike fbx6::Model, no kind follows the name; Null puts a Type field in the block instead.
    // The caller's fields land behind Version in the same block, since adding a block appends to
    // the one already there.
    return FbxField("Model", "Model::" + name, Block{{"Version", 232}}, std::move(fields));
}

inline FbxField Null(const std::string& name, Block fields = {}) {
    return Model(name, {{"Type", "Null"}}).Add(std::move(fields));
}

// Three triangles over five points.
inline FbxField Mesh(const std::string& name, Block fields = {}) {
    // A negative index ends its polygon and stands for its bitwise complement: -3 is point 2, so
    // the triangles are 0 1 2, 0 2 3 and 0 3 4, a fan around point 0.
    return Model(name, {{"Vertices", Doubles({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, -1, 0, 0})},
                        {"PolygonVertexIndex", Ints({0, 1, -3, 0, 2, -4, 0, 3, -5})}})
        .Add(std::move(fields));
}

inline FbxField Properties(Block fields) {
    return FbxField("Properties", Block{{"Version", 100}}, std::move(fields));
}

// The default channel of a node's translation.
inline FbxField PlacedAt(double x, double y, double z) {
    // Empty key lists make Curve stop after Default, so the axes hold constants and no keys.
    return {"Channel", "Transform",
            Block{{"Channel", "T", Block{Curve("X", {}, x), Curve("Y", {}, y), Curve("Z", {}, z)}}}};
}

inline FbxField LegacyMaterial(const char* name, double red) {
    return {"Material", name, Block{{"Diffuse", red, 0.0, 0.0}}};
}

// The texture's clip has the texture's name.
inline FbxField LegacyTexture(const std::string& name) {
    return {"Texture", name, Block{{"Media", "Video::" + name}}};
}

inline FbxField Clip(const std::string& name, Block fields) {
    return FbxField("Video", "Video::" + name, Block{{"Type", "Clip"}}, std::move(fields));
}

inline FbxField Media(Block clips) {
    return {"Media", Block{{"Video", std::move(clips)}}};
}

inline FbxField Material(const std::string& name, double red) {
    // Properties is the one of this namespace, so the block is named "Properties" and starts with
    // a Version, unlike Properties60.
    return {"Material", "Material::" + name, "", Block{Properties({{"DiffuseColor", red, 0.0, 0.0}})}};
}

inline FbxField Takes(Block content) {
    // Current has to name the take beside it, which spans 0 to 2 seconds.
    return {"Takes", Block{{"Current", "Walk"}, Take("Walk", 2, std::move(content))}};
}

}  // namespace zntkit::test::fbx5
