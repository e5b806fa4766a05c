/*
 * Builds FBX scenes from a shape's grids and hands them to BuildFbx for encoding. SceneInVersion6
 * and SceneInVersion7 fill the objects, connections and motions of a Scene, with one Geometry
 * block for each grid, and Write then wraps the motions in a take and uses the scene up. The point
 * cache functions belong together: one hangs a deformer on the first mesh, and WritePc2 makes the
 * samples for it from grids of the same shape.
 */
#include "bench/models/writers.h"
#include "tests/support/fbx6_fields.h"
#include "tests/support/fbx7_builder.h"
#include "tests/support/point_cache_builder.h"

namespace zntbench {
namespace {

using namespace zntkit::test;

enum Version { kVersion6 = 6100, kVersion7 = v7::kVersion };

Block Geometry(const Grid& grid, Version version) {
    std::vector<int> polygons;
    std::vector<double> normals;
    for (const int point : grid.corners) {
        // The complement marks the last corner of a polygon, and works for point 0 too, as ~0 is
        // -1. Corners 0, 1, 12 become 0, 1, -13. The size is read before the push, so a remainder
        // of 2 means the third corner.
        polygons.push_back(polygons.size() % 3 == 2 ? ~point : point);
        normals.insert(normals.end(), &grid.normals[3 * point], &grid.normals[3 * point] + 3);
    }
    const auto list = [&](const auto& numbers) {
        return version == kVersion7 ? Array(numbers) : Values(numbers);
    };
    return {
        {"Vertices", list(grid.positions)},
        {"PolygonVertexIndex", list(polygons)},
        {"GeometryVersion", 124},
        fbx6::Element("LayerElementNormal", "ByPolygonVertex", "Direct", {{"Normals", list(normals)}}),
        fbx6::Element("LayerElementUV", "ByPolygonVertex", "IndexToDirect",
                      {{"UV", list(grid.uvs)}, {"UVIndex", list(grid.corners)}}),
        fbx6::Element("LayerElementMaterial", "AllSame", "IndexToDirect",
                      {{"Materials", list(std::vector{0})}}),
        fbx6::Layer(0, {{"LayerElementNormal", 0}, {"LayerElementUV", 0}, {"LayerElementMaterial", 0}}),
    };
}

Block Motion() {
    return {fbx6::Slide({{0, 0}, {0.5, 3}, {1, 4}})};
}

Block Paint() {
    return {{"Version", 102}, {"ShadingModel", "lambert"}};
}

struct Scene {
    // Moves the blocks out of the scene, so it takes an rvalue: a named scene needs std::move and
    // is spent afterwards. A scene without motions still gets its take, with nothing in it.
    std::string Write(FbxEncoding encoding) && {
        const Block takes{{"Takes", Block{{"Current", "Slide"}, fbx6::Take("Slide", 1, std::move(motions))}}};
        return BuildFbx(fbx6::Scene(std::move(objects), std::move(connections), takes),
                        {.encoding = encoding, .version = version});
    }

    Version version;
    Block objects{};
    Block connections{};
    Block motions{};
};

Scene SceneInVersion6(const Shape& shape) {
    const std::string material = "Material::Paint";
    Scene scene{kVersion6, {{"Material", material, "", Paint()}}};
    for (int mesh = 0; mesh < shape.meshes; ++mesh) {
        const Grid grid{shape, mesh};
        // Version 6 links objects by name, so this string has to be the same in the connections
        // and in the take.
        const std::string model = "Model::" + grid.name;
        scene.objects.push_back(fbx6::Model(grid.name, "Mesh", Geometry(grid, kVersion6)));
        scene.connections.insert(scene.connections.end(),
                                 {fbx6::Connect(model), fbx6::Connect(material, model)});
        if (shape.animated) scene.motions.push_back({"Model", model, Motion()});
    }
    return scene;
}

Scene SceneInVersion7(const Shape& shape) {
    constexpr v7::Id kRoot = 0;
    constexpr v7::Id kMaterial = 1;
    Scene scene{kVersion7, {v7::Object("Material", kMaterial, "Paint", "", Paint())}};
    for (int mesh = 0; mesh < shape.meshes; ++mesh) {
        const Grid grid{shape, mesh};
        // Each mesh takes two ids after the material's: mesh 0 has 2 and 3, mesh 1 has 4 and 5.
        // None of them meets the root's 0 or the material's 1.
        const v7::Id model = kMaterial + 1 + 2 * mesh;
        const v7::Id geometry = model + 1;
        scene.objects.push_back(v7::Model(model, grid.name));
        scene.objects.push_back(
            v7::Object("Geometry", geometry, grid.name, "Mesh", Geometry(grid, kVersion7)));
        scene.connections.insert(
            scene.connections.end(),
            {v7::Connect(model, kRoot), v7::Connect(geometry, model), v7::Connect(kMaterial, model)});
        if (shape.animated) scene.motions.push_back({"Model", model, "Model::" + grid.name, Motion()});
    }
    return scene;
}

}  // namespace

std::string WriteFbx6Ascii(const Shape& shape) {
    return SceneInVersion6(shape).Write(FbxEncoding::kAscii);
}

std::string WriteFbx6Binary(const Shape& shape) {
    return SceneInVersion6(shape).Write(FbxEncoding::kBinary);
}

std::string WriteFbx7Ascii(const Shape& shape) {
    return SceneInVersion7(shape).Write(FbxEncoding::kAscii);
}

std::string WriteFbx7Binary(const Shape& shape) {
    return SceneInVersion7(shape).Write(FbxEncoding::kCompressed);
}

std::string WriteFbxWithPointCache(const Shape& shape) {
    const FbxField file_name = fbx6::Property("CacheFileName", "KString", "", kPc2FileName);
    Scene scene = SceneInVersion6(shape);
    scene.objects.push_back({"Deformer", "Deformer::Ripples", "VertexCacheDeformer", Block{}});
    scene.objects.push_back({"Cache", "Cache::Ripples", "", Block{fbx6::Properties({file_name})}});
    // The links run from the cache to the deformer and from there to the model of mesh 0. Further
    // meshes of the shape would stay without a deformer.
    scene.connections.push_back(fbx6::Connect("Cache::Ripples", "Deformer::Ripples"));
    scene.connections.push_back(fbx6::Connect("Deformer::Ripples", "Model::" + Grid{shape, 0}.name));
    return std::move(scene).Write(FbxEncoding::kBinary);
}

std::string WritePc2(const Shape& shape) {
    std::vector<std::vector<float>> samples;
    for (int sample = 0; sample < kSampleCount; ++sample) {
        // The sample number takes the place of the mesh number, so sample 3 has the points of mesh
        // 0 moved by 30 along x, with the ripple's heights at that place. The grids of one shape
        // have equally many points in the same order, which keeps each sample in step with the
        // mesh.
        const Grid grid{shape, sample};
        samples.emplace_back(grid.positions.begin(), grid.positions.end());
    }
    return Pc2File(samples);
}

}  // namespace zntbench
