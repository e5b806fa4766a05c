// The scene of fbx_sample_scene.h as version 7 has it: attributes and geometry are objects, and the texture
// hangs on the material.
#pragma once

#include "tests/support/fbx7_builder.h"
#include "tests/support/fbx_sample_scene.h"

namespace zntkit::test::sample {

// The names from fbx6 are brought in one by one because it also has Model, Connect and Properties,
// which here must be those of v7.
inline Block SceneInVersion7() {
    using namespace v7;
    // These are the same in both versions.
    using fbx6::Element, fbx6::Layer, fbx6::Slide, fbx6::Take;
    // Connections and the take refer to objects by these numbers, so they must differ. Id 0 is the
    // root of the scene, which no entry in objects declares.
    constexpr Id kRoot = 0, kMeshNode = 1, kCameraNode = 2, kLightNode = 3, kMesh = 4, kCamera = 5,
                 kLight = 6, kMaterial = 7, kTexture = 8;

    const auto placed_at = [](const std::vector<double>& position) {
        return P("Lcl Translation", "Lcl Translation", "A+", Values(position));
    };
    // Array makes one value of a whole list, where Values would make a separate value of each
    // number. The zeros in Layer pick the first element of each name, and AllSame gives the whole
    // mesh material 0.
    const Block mesh{
        {"Vertices", Array(kVertices)},
        {"PolygonVertexIndex", Array(kPolygonVertexIndex)},
        Element("LayerElementNormal", "ByPolygonVertex", "IndexToDirect",
                {{"Normals", Array(kNormals)}, {"NormalsIndex", Array(kNormalIndex)}}),
        Element("LayerElementUV", "ByPolygonVertex", "IndexToDirect",
                {{"UV", Array(kUVs)}, {"UVIndex", Array(kUVIndex)}}),
        Element("LayerElementMaterial", "AllSame", "IndexToDirect", {{"Materials", Array<int>({0})}}),
        Layer(0, {{"LayerElementNormal", 0}, {"LayerElementUV", 0}, {"LayerElementMaterial", 0}}),
    };
    const Block camera{
        Properties({
            P("FieldOfView", "FieldOfView", "A+", kFieldOfView),
            P("ApertureMode", "enum", "", kVerticalAperture),
            P("FilmWidth", "double", "", kFilmWidth),
            P("FilmHeight", "double", "", kFilmHeight),
            P("NearPlane", "double", "", kNearPlane),
            P("FarPlane", "double", "", kFarPlane),
        }),
        {"Position", Values(kCameraPosition)},
        {"Up", 0.0, 1.0, 0.0},
        {"LookAt", Values(kCameraLookAt)},
    };
    // Sections adds an ObjectType per entry without merging, so Model is declared three times. The
    // mesh node and its geometry share a name; their ids tell them apart.
    const Block objects{
        Model(kMeshNode, kMeshName),
        Model(kCameraNode, kCameraName,
              {placed_at(kCameraPosition), P("Lcl Rotation", "Lcl Rotation", "A+", Values(kCameraRotation))}),
        Model(kLightNode, kLightName, {placed_at(kLightPosition)}),
        Object("Geometry", kMesh, kMeshName, "Mesh", mesh),
        Object("NodeAttribute", kCamera, kCameraName, "Camera", camera),
        Object("NodeAttribute", kLight, kLightName, "Light",
               {Properties({P("Color", "Color", "A+", Values(kLightColor)),
                            P("Intensity", "Intensity", "A+", kLightIntensity)})}),
        Object("Material", kMaterial, kMaterialName, "Lambert",
               {{"Version", 102}, Properties({P("DiffuseColor", "ColorRGB", "", Values(kDiffuseColor))})}),
        Object("Texture", kTexture, kTextureName, "",
               {{"FileName", kTextureFile}, {"RelativeFilename", kTextureFile}}),
    };
    // The source comes first, then what it hangs on. The texture is bound to a property of the
    // material, so its entry is spelled out with OP and the property's name; Connect writes just
    // OO.
    const Block connections{
        Connect(kMeshNode, kRoot),     Connect(kCameraNode, kRoot),
        Connect(kLightNode, kRoot),    Connect(kMesh, kMeshNode),
        Connect(kCamera, kCameraNode), Connect(kLight, kLightNode),
        Connect(kMaterial, kMeshNode), {"C", "OP", kTexture, kMaterial, "DiffuseColor"},
    };
    // The id must be that of the mesh node. Two linear keys move it along X from 0 to
    // kSlideDistance, reached as the take ends.
    const FbxField motion{"Model", kMeshNode, std::string("Model::") + kMeshName,
                          Block{Slide({{0, 0}, {kTakeSeconds, kSlideDistance}})}};
    return Sections(objects, connections,
                    {{"Takes", Block{{"Current", kTakeName}, Take(kTakeName, kTakeSeconds, {motion})}}});
}

}  // namespace zntkit::test::sample
