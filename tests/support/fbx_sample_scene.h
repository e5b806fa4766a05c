// The scene of samples/sliding_crate.fbx: a textured mesh, a camera, a light and a take. The constants
// describe it for any version of the format; a file that says the same must give the host the same frames as
// SceneInVersion6.
#pragma once

#include "tests/support/fbx6_fields.h"

namespace zntkit::test::sample {

// SceneInVersion6 gives Model() the bare name and puts "Model::" before it for the connections and
// the take, so all three follow a change made here.
inline constexpr char kMeshName[] = "Crate";
// Eight corners, x, y and z each: a box from -1 to 1 in X and Z that stands on y = 0 and is 2
// high. Corners 0 to 3 go round the bottom, and corner i + 4 lies right above corner i.
inline const std::vector<double> kVertices{-1, 0, -1, 1, 0, -1, 1, 0, 1, -1, 0, 1,
                                           -1, 2, -1, 1, 2, -1, 1, 2, 1, -1, 2, 1};
// Six quads: front, right, back, left, top, bottom.
inline const std::vector<int> kPolygonVertexIndex{3, 2, 6, -8, 2, 1, 5, -7, 1, 0, 4, -6,
                                                  0, 3, 7, -5, 7, 6, 5, -5, 0, 1, 2, -4};
// By polygon vertex, index to direct; so are the UVs.
inline const std::vector<double> kNormals{0, 0, 1, 1, 0, 0, 0, 0, -1, -1, 0, 0, 0, 1, 0, 0, -1, 0};
// One entry for each polygon corner, 6 quads of 4, in the order of kPolygonVertexIndex; quad k
// takes normal k at all its corners. A negative vertex index there closes its polygon and stands
// for its complement, so -8 is vertex 7.
inline const std::vector<int> kNormalIndex{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
                                           3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};
// Four pairs of u and v, round the unit square from (0, 0).
inline const std::vector<double> kUVs{0, 0, 1, 0, 1, 1, 0, 1};
// Each quad shows the whole texture. The front one, with vertices 3, 2, 6 and 7, has (0, 0) at
// vertex 3 and (1, 1) at vertex 6, across the diagonal.
inline const std::vector<int> kUVIndex{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3,
                                       0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};

// A Lambert material on all polygons, with the texture as its diffuse colour.
inline constexpr char kMaterialName[] = "Wood";
// The three values differ, so swapped channels show, and each is exact in a float too.
inline const std::vector<double> kDiffuseColor{0.75, 0.5, 0.25};
inline constexpr char kTextureName[] = "Grain";
inline constexpr char kTextureFile[] = "wood.tga";

// The position is both the node's "Lcl Translation" and the camera's "Position".
inline constexpr char kCameraName[] = "Viewer";
// Ten units in front of kCameraLookAt with the same x and y, so the view runs along -Z.
inline const std::vector<double> kCameraPosition{2, 1, 10};
// In degrees. An FBX camera looks along its +X, and 90 about Y turns that to -Z, so the rotation
// and the look-at point agree; change them together.
inline const std::vector<double> kCameraRotation{0, 90, 0};
inline const std::vector<double> kCameraLookAt{2, 1, 0};
inline constexpr double kFieldOfView = 40;
inline constexpr int kVerticalAperture = 2;  // "ApertureMode"
// With kFilmHeight this makes an aspect ratio of 1.5.
inline constexpr double kFilmWidth = 1.5;
inline constexpr double kFilmHeight = 1;
// The crate spans z from -1 to 1 and the camera stands at z = 10, so its depths of 9 to 11 lie
// between the planes. The slide along X leaves them as they are.
inline constexpr double kNearPlane = 0.5;
inline constexpr double kFarPlane = 100;

// A point light.
inline constexpr char kLightName[] = "Lamp";
inline const std::vector<double> kLightPosition{5, 8, 5};
inline const std::vector<double> kLightColor{1, 1, 0.75};
inline constexpr double kLightIntensity = 80;

// The mesh moves along X at an even speed, from 0 at time 0.
inline constexpr char kTakeName[] = "Slide";
// With kSlideDistance this gives 2 units a second, so the crate is at X = 2 after one second.
inline constexpr double kTakeSeconds = 2;
inline constexpr double kSlideDistance = 4;

// Builds the tree from three lists: the objects, the connections between them, and the further
// blocks, here the takes. Objects refer to one another by name alone, so a name in the second or
// third list has to match one in the first.
inline Block SceneInVersion6() {
    using namespace fbx6;
    // The camera and the light share this. The mesh has no such property, and its place comes from
    // the take.
    const auto placed_at = [](const std::vector<double>& position) {
        return Property("Lcl Translation", "Lcl Translation", "A+", Doubles(position));
    };
    // The material and the texture are spelled out as plain blocks below and so need the prefix in
    // their own names, while the models get theirs from Model().
    const std::string mesh = std::string("Model::") + kMeshName;
    const std::string material = std::string("Material::") + kMaterialName;
    const std::string texture = std::string("Texture::") + kTextureName;
    // The layer elements pick material 0 and texture 0, which are the first of each connected to
    // the mesh. The two-name connections at the end attach them, and without those the indices
    // would point at nothing.
    return Scene(
        {
            Model(kMeshName, "Mesh",
                  {
                      {"Vertices", Doubles(kVertices)},
                      {"PolygonVertexIndex", Ints(kPolygonVertexIndex)},
                      Element("LayerElementNormal", "ByPolygonVertex", "IndexToDirect",
                              {{"Normals", Doubles(kNormals)}, {"NormalsIndex", Ints(kNormalIndex)}}),
                      Element("LayerElementUV", "ByPolygonVertex", "IndexToDirect",
                              {{"UV", Doubles(kUVs)}, {"UVIndex", Ints(kUVIndex)}}),
                      Element("LayerElementMaterial", "AllSame", "IndexToDirect", {{"Materials", 0}}),
                      Element("LayerElementTexture", "AllSame", "IndexToDirect",
                              {{"TextureAlpha", 1.0}, {"TextureId", 0}}),
                      Layer(0, {{"LayerElementNormal", 0},
                                {"LayerElementUV", 0},
                                {"LayerElementMaterial", 0},
                                {"LayerElementTexture", 0}}),
                  }),
            Model(kCameraName, "Camera",
                  {
                      Properties({
                          placed_at(kCameraPosition),
                          Property("Lcl Rotation", "Lcl Rotation", "A+", Doubles(kCameraRotation)),
                          Property("FieldOfView", "FieldOfView", "A+", kFieldOfView),
                          Property("ApertureMode", "enum", "", kVerticalAperture),
                          Property("FilmWidth", "double", "", kFilmWidth),
                          Property("FilmHeight", "double", "", kFilmHeight),
                          Property("NearPlane", "double", "", kNearPlane),
                          Property("FarPlane", "double", "", kFarPlane),
                      }),
                      {"Position", Doubles(kCameraPosition)},
                      {"Up", 0.0, 1.0, 0.0},
                      {"LookAt", Doubles(kCameraLookAt)},
                  }),
            Model(kLightName, "Light",
                  {Properties({placed_at(kLightPosition),
                               Property("Color", "Color", "A+", Doubles(kLightColor)),
                               Property("Intensity", "Intensity", "A+", kLightIntensity)})}),
            {"Material", material, "",
             Block{{"Version", 102},
                   {"ShadingModel", "lambert"},
                   Properties({Property("DiffuseColor", "ColorRGB", "", Doubles(kDiffuseColor))})}},
            {"Texture", texture, "", Block{{"FileName", kTextureFile}, {"RelativeFilename", kTextureFile}}},
        },
        {Connect(mesh), Connect(std::string("Model::") + kCameraName),
         Connect(std::string("Model::") + kLightName), Connect(material, mesh), Connect(texture, mesh)},
        {{"Takes", Block{{"Current", kTakeName},
                         Take(kTakeName, kTakeSeconds,
                              {{"Model", mesh, Block{Slide({{0, 0}, {kTakeSeconds, kSlideDistance}})}}})}}});
}

}  // namespace zntkit::test::sample
