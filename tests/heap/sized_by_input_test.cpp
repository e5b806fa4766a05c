// Storage whose size a file decides: a long curve, a long text point, a texture layer or a material for each
// of many polygons, many user properties or takes, a long name, path or text, a fine surface, and the samples
// of a vertex cache, which a frame at a new time reads. Each reaches 64 KiB with a small file and must lie in
// the library's own pages.
#include <gmock/gmock.h>

#include <algorithm>

#include "bench/models/writers.h"
#include "tests/heap/library_requests.h"
#include "tests/support/cached_model.h"
#include "tests/support/collada_builder.h"
#include "tests/support/fbx5_fields.h"
#include "tests/support/fbx6_fields.h"
#include "tests/support/loaded_model.h"
#include "tests/support/mapped_block_ranges.h"
#include "tests/support/point_cache_builder.h"
#include "tests/support/studio_builder.h"
#include "tests/support/temp_folder.h"

namespace zntkit::test {
namespace {

// Writes models in FBX, Collada, OBJ and 3DS whose content makes some store grow large, loads them
// through the built library, and fails if the library's own code asks the host's heap for a block
// of 64 KiB or more. The builders return the bytes of files, a Case joins them with the frames to
// ask for, and ExpectNoLargeRequest writes a case to a folder, starts the watch, loads the first
// file, and drops the model before it checks. The constants below decide how far each store grows,
// so lowering one can leave its case passing without testing anything.
constexpr std::size_t kLargeBlock = 64 * 1024;

// Past 2,048 keys, 1,024 frames or 16,384 polygons, the arrays of each cross 64 KiB.
constexpr int kKeys = 3000;
// At 20,000 the positions take 80,000 bytes, taking 4 bytes for each as the limit of 16,384
// implies, against the 65,536 of a large block.
constexpr int kRepeatedKeys = 20'000;  // past 16,384 of them, their positions cross it
// A minute passes 1,024 frames at any rate of 18 a second or more, since 1,024 / 60 is just over
// 17.
constexpr double kTextPointSeconds = 60;
// Over the limit of 16,384 polygons, at which 4 bytes for each come to exactly 64 KiB.
constexpr int kPolygons = 20'000;
// At 3,000 a store needs about 22 bytes for each material to reach 64 KiB.
constexpr int kMaterials = 3000;
constexpr int kUserProperties = 6000;  // past 5,087, a hash table of them crosses it too
constexpr std::size_t kGroupNameLength = 100'000;
// A name or a path that long, in any format.
constexpr std::size_t kLongNameLength = 100'000;
constexpr int kTakes = 3000;
// Gives 120 * 120 = 14,400 control points of four doubles, or 460,800 bytes of them in the file.
constexpr int kNurbsSide = 120;
// Each of the grid's points has a sample and a normal. The indexed one is larger, so that its samples can't
// fit in what an earlier load may have left.
constexpr zntbench::Shape kCachedGrid{1, 128, 64, true};
// 160 * 80 is 12,800 against the first grid's 128 * 64 = 8,192, so its samples need over half as
// much room again.
constexpr zntbench::Shape kLargerCachedGrid{1, 160, 80, true};
// A walk down the nodes keeps one entry for each level, and a camera's chain one matrix; past 5,087 nodes,
// the table of their names crosses it.
constexpr int kChainedNodes = 3000;
// The camera, the 3,000 links and these 2,500 make 5,501 nodes, which is past the 5,087 that the
// table of names needs. The links alone would fall short of it.
constexpr int kLights = 2500;
constexpr int kJoints = 1000;
// Each line adds the ten characters of "continued " to the group's name, so that it grows to about
// 100,000.
constexpr int kContinuedLines = 10'000;
// Chosen above 5,087 as the user properties are, so that a hash table with an entry for each would
// cross the limit as well.
constexpr int kLibraryMaterials = 6000;
constexpr int kModels = 3000;
constexpr int kTransformedNodes = 6000;
// Past 5,462 points, a sample of a channel cache's floats crosses it.
constexpr int kChannelCachedPoints = 8000;

// One file of a case. All the files of a case are written to the same folder, and the first is the
// one that is loaded; the others are found only through the names that the content of another
// gives.
struct ModelFile {
    // Has to agree with what the other files call it: "paints.mtl" here is what the OBJ's mtllib
    // line asks for.
    std::string name;
    std::string content;
};

// Serves the FBX 6 cases, save the one whose field name is too long for a binary file, which calls
// BuildFbx itself to write text.
std::string Fbx6(const Block& fields) {
    return BuildFbx(fields, {.encoding = FbxEncoding::kBinary, .version = 6100});
}

// A mesh of `count` triangles, all on the same three points.
Block Triangles(int count, Block layers) {
    // Sharing three points keeps the vertices at nine numbers however many polygons there are, so
    // only the stores that go by polygon or by corner grow with the count.
    std::vector<int> corners;
    for (int i = 0; i < count; ++i) {
        // FBX ends a polygon by storing its last corner's index as the bitwise complement, so ~2,
        // which is -3, closes the triangle 0, 1, 2. With a plain 2 the corners would run on as one
        // polygon.
        corners.insert(corners.end(), {0, 1, ~2});
    }
    Block mesh{{"Vertices", fbx6::Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0})},
               {"PolygonVertexIndex", fbx6::Ints(corners)}};
    // The layers follow the geometry in the same block; an empty block of layers leaves a bare
    // mesh, as the text point uses.
    mesh.insert(mesh.end(), layers.begin(), layers.end());
    return mesh;
}

// Makes the Takes field with a single take, also named as the current one, in which the model
// slides through the keys, each a pair of seconds and value. The model is given without its
// "Model::" prefix, which is added here, and must be the name of an object in the same scene for
// the curve to reach it.
FbxField CurrentTake(const std::string& model, double seconds, std::vector<std::pair<double, double>> keys) {
    return {"Takes",
            Block{{"Current", "Take"},
                  fbx6::Take("Take", seconds, {{"Model", "Model::" + model, Block{fbx6::Slide(keys)}}})}};
}

// Spaces the keys a thirtieth of a second apart, the last at 2999 / 30, or about 99.97 seconds.
// The values run from 0 to 6 and start again, so no key has its neighbour's value and none is
// redundant.
std::vector<std::pair<double, double>> ManyKeys() {
    std::vector<std::pair<double, double>> keys;
    for (int key = 0; key < kKeys; ++key) {
        keys.emplace_back(key / 30.0, key % 7);
    }
    return keys;
}

std::string LongCurveFbx() {
    // The take is given the time of the last key as its length, so that the whole curve lies
    // within it.
    const std::vector<std::pair<double, double>> keys = ManyKeys();
    return Fbx6(fbx6::Scene({fbx6::Model("Box", "Null")}, {fbx6::Connect("Model::Box")},
                            {CurrentTake("Box", keys.back().first, keys)}));
}

// Every key after the first is at the same time, and so is dropped.
std::string CurveOfRepeatedTimesFbx() {
    // The parentheses around the vector's arguments matter: they ask for 20,000 copies of the one
    // pair, time 0 and value 1, which all land on the same instant.
    return Fbx6(
        fbx6::Scene({fbx6::Model("Box", "Null")}, {fbx6::Connect("Model::Box")},
                    {CurrentTake("Box", 1, std::vector<std::pair<double, double>>(kRepeatedKeys, {0, 1}))}));
}

std::string LongCurveCollada() {
    std::string times;
    std::string values;
    for (const auto& [seconds, value] : ManyKeys()) {
        times += std::to_string(seconds) + ' ';
        values += std::to_string(value) + ' ';
    }
    return dae::Document(
        dae::Animation("box/t.X", dae::Source("times", times, kKeys) + dae::Source("values", values, kKeys)) +
        dae::Scene(dae::Node("box", "<translate sid='t'>1 2 3</translate>")));
}

// Has one triangle and just two keys, at 0 and 60 seconds, so what grows large follows from the
// length of the take and not from anything the file holds much of.
std::string LongTextPointFbx() {
    return Fbx6(fbx6::Scene({fbx6::Model("TextPoint", "Mesh", Triangles(1, {}))},
                            {fbx6::Connect("Model::TextPoint")},
                            {CurrentTake("TextPoint", kTextPointSeconds, {{0, 0}, {kTextPointSeconds, 1}})}));
}

// Gives each polygon a texture index of its own while one material covers them all, so the layer
// by polygon is the large part. Its 20,000 indices take 80,000 bytes as 32-bit integers.
std::string TextureByPolygonFbx() {
    std::vector<int> textures;
    for (int polygon = 0; polygon < kPolygons; ++polygon) {
        // Alternates 0 and 1, so neighbouring triangles always differ in texture and the layer
        // can't be taken for one that is the same all over.
        textures.push_back(polygon % 2);
    }
    using fbx6::Element;
    const Block layers{
        Element("LayerElementMaterial", "AllSame", "IndexToDirect", {{"Materials", 0}}),
        Element("LayerElementTexture", "ByPolygon", "IndexToDirect",
                {{"TextureAlpha", 1.0}, {"TextureId", fbx6::Ints(textures)}}),
        fbx6::Layer(0, {{"LayerElementMaterial", 0}, {"LayerElementTexture", 0}}),
    };
    Block objects{fbx6::Model("Tiles", "Mesh", Triangles(kPolygons, layers)),
                  {"Material", "Material::Clay", "", Block{{"Version", 102}, {"ShadingModel", "lambert"}}}};
    Block connections{fbx6::Connect("Model::Tiles"), fbx6::Connect("Material::Clay", "Model::Tiles")};
    // Two textures, so that both indices of the layer have one to point at. They share a file
    // name, which is no matter here: no image is written to the folder.
    for (const char* texture : {"Texture::Sand", "Texture::Moss"}) {
        objects.push_back({"Texture", texture, "", Block{{"FileName", "sand.tga"}}});
        connections.push_back(fbx6::Connect(texture, "Model::Tiles"));
    }
    return Fbx6(fbx6::Scene(std::move(objects), std::move(connections)));
}

// Pairs triangle i with material i, so the count sets the polygons, the materials and the
// connections together. The first test takes the default of 3,000, and the second asks for 10,000.
std::string ManyMaterialsFbx(int count = kMaterials) {
    std::vector<int> materials;
    Block objects;
    Block connections{fbx6::Connect("Model::Patchwork")};
    for (int material = 0; material < count; ++material) {
        // The index follows the order in which the materials are listed and connected, so index 7
        // goes with "Material::Patch7".
        materials.push_back(material);
        const std::string name = "Material::Patch" + std::to_string(material);
        objects.push_back({"Material", name, "", Block{{"Version", 102}, {"ShadingModel", "lambert"}}});
        connections.push_back(fbx6::Connect(name, "Model::Patchwork"));
    }
    const Block layers{
        fbx6::Element("LayerElementMaterial", "ByPolygon", "IndexToDirect",
                      {{"Materials", fbx6::Ints(materials)}}),
        fbx6::Layer(0, {{"LayerElementMaterial", 0}}),
    };
    // The mesh can be made only once the loop has filled the indices, but is put at the front of
    // the objects, ahead of its materials.
    objects.insert(objects.begin(), fbx6::Model("Patchwork", "Mesh", Triangles(count, layers)));
    return Fbx6(fbx6::Scene(std::move(objects), std::move(connections)));
}

std::string CameraWithUserPropertiesFbx() {
    Block properties;
    for (int property = 0; property < kUserProperties; ++property) {
        // The "U" flag marks a property as the user's own. Each needs a different name, or the
        // properties wouldn't add up to 6,000 entries in a table keyed by name.
        properties.push_back(
            fbx6::Property(("Note" + std::to_string(property)).c_str(), "double", "U", 1.0, 0.0, 2.0));
    }
    return Fbx6(fbx6::Scene({fbx6::Model("Viewer", "Camera",
                                         {fbx6::Properties(std::move(properties)),
                                          {"Position", fbx6::Doubles({0, 0, 10})},
                                          {"LookAt", fbx6::Doubles({0, 0, 0})}})},
                            {fbx6::Connect("Model::Viewer")}));
}

// Builds four lists in step, tied by one number: for 7, a triangle with the symbol "patch7" is
// bound to the material "m7", which uses the effect "paint7". A break in that chain would leave
// the triangle without its material, and the mesh with fewer than 3,000 in use.
std::string ManyMaterialsCollada() {
    std::string primitives;
    std::string effects;
    std::string materials;
    std::string bindings;
    for (int material = 0; material < kMaterials; ++material) {
        const std::string number = std::to_string(material);
        primitives += dae::Triangle("patch" + number);
        effects += dae::Effect("paint" + number, "lambert", dae::Color("diffuse", "1 0 0 1"));
        materials += dae::Material("m" + number, "paint" + number);
        bindings += dae::Bind("patch" + number, "m" + number);
    }
    return dae::Document(dae::Geometry("patchwork", primitives) + dae::Shading(effects, materials) +
                         dae::Scene(dae::Node("n", dae::Instance("geometry", "patchwork", bindings))));
}

std::string ManyTakesFbx() {
    // The current take has to be one that the loop makes; "Take0" exists for any count of at least
    // one.
    Block takes{{"Current", "Take0"}};
    for (int take = 0; take < kTakes; ++take) {
        // Two keys at different values give the take a curve that moves the box, so that it isn't
        // an empty take.
        takes.push_back(fbx6::Take(("Take" + std::to_string(take)).c_str(), 1,
                                   {{"Model", "Model::Box", Block{fbx6::Slide({{0, 0}, {1, 1}})}}}));
    }
    return Fbx6(fbx6::Scene({fbx6::Model("Box", "Null")}, {fbx6::Connect("Model::Box")}, {{"Takes", takes}}));
}

// Cubic both ways, over a square of control points.
std::string LargeNurbsFbx() {
    std::vector<double> points;
    std::vector<double> knots;
    for (int v = 0; v < kNurbsSide; ++v) {
        for (int u = 0; u < kNurbsSide; ++u) {
            // Goes along u within each v, as x, y, z and weight. The height u * v % 5 ranges from
            // 0 to 4, so the sheet is uneven, and a weight of 1 throughout keeps the surface
            // non-rational.
            points.insert(points.end(), {double(u), double(v), double(u * v % 5), 1});
        }
    }
    // A NURBS curve needs as many knots as control points plus its order, here 120 + 4 = 124.
    for (int knot = 0; knot < kNurbsSide + 4; ++knot) {
        // Clamps the ends: knots 0 to 3 give 0, knots 4 to 119 give 1 to 116, and knots 120 to 123
        // give 117. Each end value is thus repeated four times, the order of a cubic, which makes
        // the open surface reach its outermost control points.
        knots.push_back(std::clamp(knot - 3, 0, kNurbsSide - 3));
    }
    // Order 4 is what makes it cubic. The dimensions must agree with the loops above, and one knot
    // vector does for both directions because the control points form a square.
    return Fbx6(fbx6::Scene({fbx6::Model("Sheet", "Nurb",
                                         {{"NurbOrder", 4, 4},
                                          {"Form", "Open", "Open"},
                                          {"Step", 4, 4},
                                          {"Dimensions", kNurbsSide, kNurbsSide},
                                          {"Points", fbx6::Doubles(points)},
                                          {"KnotVectorU", fbx6::Doubles(knots)},
                                          {"KnotVectorV", fbx6::Doubles(knots)}})},
                            {fbx6::Connect("Model::Sheet")}));
}

// A fan of triangles, which a channel cache moves. Its samples lie at the ends of the take, so that a frame
// between them blends two.
std::vector<ModelFile> ChannelCachedFan(const std::string& channel_name = std::string(kCachedChannel),
                                        const std::string& cache_file_name = "fan.xml") {
    using namespace fbx6;
    std::vector<double> points;
    std::vector<double> raised;
    std::vector<int> corners;
    // Lays the points in a zigzag along x, and keeps a second copy with z raised to 1 for the
    // cache's later sample. Both copies have to hold the points in the same order and number,
    // since the cache replaces positions point by point.
    for (int point = 0; point < kChannelCachedPoints; ++point) {
        points.insert(points.end(), {double(point), double(point % 2), 0});
        raised.insert(raised.end(), {double(point), double(point % 2), 1});
        // From the third point on, each adds a triangle with point 0 and the one before it, so
        // 8,000 points give 7,998 triangles. The first is 0, 1, ~2, whose complement ends the
        // polygon.
        if (point >= 2) corners.insert(corners.end(), {0, point - 1, ~point});
    }
    // The deformer picks its channel by name and the cache names the description's file; both come
    // from the parameters, so that a case can make either of them long.
    const Block objects{
        Model("Fan", "Mesh", {{"Vertices", Doubles(points)}, {"PolygonVertexIndex", Ints(corners)}}),
        {"Deformer", "Deformer::Wind", "VertexCacheDeformer",
         Block{Properties({Property("ChannelName", "KString", "", channel_name)})}},
        {"Cache", "Cache::Wind", "",
         Block{Properties({Property("CacheFileName", "KString", "", cache_file_name)})}},
    };
    // The cache drives the deformer, and the deformer the mesh. Without either link the mesh would
    // stand still and no sample would be needed.
    const Block connections{Connect("Model::Fan"), Connect("Deformer::Wind", "Model::Fan"),
                            Connect("Cache::Wind", "Deformer::Wind")};
    // The take lasts a second and has no curves, so the only motion in the file is the cache's.
    std::vector<ModelFile> files{
        {"fan.fbx",
         Fbx6(Scene(objects, connections, {{"Takes", Block{{"Current", "Gust"}, Take("Gust", 1, {})}}}))}};
    // Puts the flat points at 0 and the raised ones a second later. The frame asked for at 500 ms
    // falls halfway, so it needs both samples at once.
    const CacheChannel channel{
        channel_name, {{0, points}, {kCacheTicksPerSecond, raised}}, "FloatVectorArray", std::nullopt};
    // The written files keep the stem "fan" whatever cache_file_name says, so a long name there is
    // one that the loader has to handle and look for, not one that the file system has to accept.
    for (auto& [name, content] : ChannelCache{{channel}}.Files("fan")) {
        files.push_back({name, std::move(content)});
    }
    return files;
}

// Every node moves with the camera at the top of the chain.
std::string CameraAboveAChainFbx() {
    using namespace fbx6;
    Block objects{
        Model("Viewer", "Camera", {{"Position", Doubles({0, 0, 10})}, {"LookAt", Doubles({0, 0, 0})}})};
    Block connections{Connect("Model::Viewer")};
    std::string parent = "Model::Viewer";
    // Hangs each link from the one before, so that the tree is 3,000 levels deep below the camera
    // and not merely 3,000 nodes wide.
    for (int link = 0; link < kChainedNodes; ++link) {
        const std::string name = "Model::Link" + std::to_string(link);
        // Drops the seven characters of "Model::", because Model is given the bare name while
        // Connect takes the full one.
        objects.push_back(Model(name.substr(7), "Null"));
        connections.push_back(Connect(name, parent));
        parent = name;
    }
    // The lights connect straight to the scene: they raise the number of named nodes without
    // making the chain any deeper.
    for (int light = 0; light < kLights; ++light) {
        const std::string name = "Lamp" + std::to_string(light);
        objects.push_back(Model(name, "Light"));
        connections.push_back(Connect("Model::" + name));
    }
    // The camera slides from 0 to 5 within a second, so at the 500 ms that the case asks for, the
    // place of every link below it has changed too.
    return Fbx6(
        Scene(std::move(objects), std::move(connections), {CurrentTake("Viewer", 1, {{0, 0}, {1, 5}})}));
}

std::string ManyJointsCollada() {
    std::string names;
    std::string inverses;
    std::string joints;
    for (int joint = 0; joint < kJoints; ++joint) {
        const std::string name = "j" + std::to_string(joint);
        names += name + ' ';
        inverses += "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ";
        // The joints stand side by side in the scene. Each one's sid repeats its entry in the
        // skin's list of names, which is how Collada ties a joint of a skin to a node.
        joints += dae::Node(name, "", "sid='" + name + "' type='JOINT'");
    }
    const std::string joint_input = dae::Input("JOINT", "names");
    // Lists all 1,000 joints with an inverse bind matrix of 16 numbers each, though only four
    // vertices use any. The pairs in v are a joint and a weight: "2 0" binds the third vertex to
    // joint 2 with weight 0 of the list, which is 1. The source '#g' must be the id of the
    // geometry in the document.
    const std::string skin =
        dae::Element("skin",
                     dae::Names("names", names, kJoints) + dae::Source("weights", "1", 1) +
                         dae::Source("inverses", inverses, kJoints, 16) +
                         dae::Element("joints", joint_input + dae::Input("INV_BIND_MATRIX", "inverses")) +
                         dae::Element("vertex_weights",
                                      joint_input + dae::Input("WEIGHT", "weights", 1) +
                                          "<vcount>1 1 1 1</vcount><v>0 0 1 0 2 0 3 0</v>",
                                      "count='4'"),
                     "source='#g'");
    return dae::Document(dae::Geometry("g") +
                         dae::Element("library_controllers", dae::Element("controller", skin, "id='skin'")) +
                         dae::Scene(joints + dae::Node("body", dae::Instance("controller", "skin"))));
}

// A group named over many lines, and materials that the file names in its library.
std::vector<ModelFile> ContinuedNameAndLargeLibraryObj() {
    std::string library;
    for (int material = 0; material < kLibraryMaterials; ++material) {
        library += "newmtl Paint" + std::to_string(material) + "\nKd 0.5 0.5 0.5\n";
    }
    // The backslash at the end of a line joins the next to it, so the group's name goes on through
    // the loop's lines. Only Paint0 is used, and the rest of the library is there to be read.
    std::string model = "mtllib paints.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl Paint0\ng Panel \\\n";
    for (int line = 0; line < kContinuedLines; ++line) {
        model += "continued \\\n";
    }
    // The line "ends" has no backslash, so it closes the name; with one, the face would become
    // part of the name and the mesh would be empty. The OBJ comes first because the first file is
    // the one loaded.
    return {{"continued.obj", model + "ends\nf 1 2 3\n"}, {"paints.mtl", library}};
}

// In this older layout the models stand at the top level of the file, with no Objects or
// Connections around them as in the FBX 6 cases.
std::string ManyModelsFbx5() {
    Block fields;
    for (int model = 0; model < kModels; ++model) {
        fields.push_back(fbx5::Null("Marker" + std::to_string(model)));
    }
    return BuildFbx(fields, {.encoding = FbxEncoding::kBinary, .version = fbx5::kLegacyVersion});
}

// Each transform that has a sid can be animated.
std::string ManyTransformsCollada() {
    std::string nodes;
    for (int node = 0; node < kTransformedNodes; ++node) {
        nodes += dae::Node("n" + std::to_string(node), "<translate sid='t'>0 0 1</translate>");
    }
    return dae::Document(dae::Scene(nodes));
}

std::string LongGroupNameObj() {
    // The face comes after the group line, so the long name belongs to a group that has something
    // in it.
    return "g " + std::string(kGroupNameLength, 'g') + "\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
}

std::string LongName(char letter) {
    return std::string(kLongNameLength, letter);
}

// A path of as many folders as it has characters to spare, each one letter long: each is kept apart while the
// path is cleaned.
std::string ManyFolders(const std::string& file_name) {
    std::string path;
    // Adds two characters at a time and stops at exactly 100,000, which makes 50,000 folders; the
    // file name then takes the path a little past that length.
    while (path.size() < kLongNameLength) {
        path += "a/";
    }
    return path + file_name;
}

// The path is cut to fit its record's field, after its folder has gone.
std::string LongTextureFileNameFbx() {
    using fbx6::Element;
    const Block layers{
        Element("LayerElementMaterial", "AllSame", "IndexToDirect", {{"Materials", 0}}),
        Element("LayerElementTexture", "AllSame", "IndexToDirect", {{"TextureAlpha", 1.0}, {"TextureId", 0}}),
        fbx6::Layer(0, {{"LayerElementMaterial", 0}, {"LayerElementTexture", 0}}),
    };
    // The doubled backslash is a single one in the file, so the path is one folder, "maps", and
    // then a name of 100,000 letters. Cutting the folder off still leaves far more than 64 KiB.
    const std::string file_name = "maps\\" + LongName('f') + ".tga";
    return Fbx6(fbx6::Scene(
        {fbx6::Model("Tile", "Mesh", Triangles(1, layers)),
         {"Material", "Material::Clay", "", Block{{"Version", 102}, {"ShadingModel", "lambert"}}},
         {"Texture", "Texture::Sand", "", Block{{"FileName", file_name}, {"RelativeFilename", file_name}}}},
        {fbx6::Connect("Model::Tile"), fbx6::Connect("Material::Clay", "Model::Tile"),
         fbx6::Connect("Texture::Sand", "Model::Tile")}));
}

std::string LongImagePathCollada(const std::string& path = "./" + LongName('i') + ".png") {
    using namespace dae;
    // The path is reached through a whole chain: node, geometry, symbol "s", material "m", effect
    // "e" and its texture 'i', whose image holds the path. The ids must match along it for the
    // image to belong to a material in use.
    return Document(Shading(Effect("e", "lambert", "<diffuse><texture texture='i'/></diffuse>"),
                            Material("m", "e"), Element("image", Element("init_from", path), "id='i'")) +
                    Geometry("g", Triangle("s")) +
                    Scene(Node("n", Instance("geometry", "g", Bind("s", "m")))));
}

// The text of an element of the asset is all the text within it.
std::string LongAssetTextCollada() {
    using namespace dae;
    // Tries both ways in which the text can lie: directly in the title, and one element further
    // down, in the author's.
    return Document(Scene(Node("n")),
                    Element("title", LongName('t')) +
                        Element("contributor", Element("author", "<b>" + LongName('a') + "</b>")));
}

std::string LongTakeNameFbx() {
    // The same string names the take and is given as the current one, so the long name is both
    // stored and compared with another as long.
    const std::string name = LongName('t');
    return Fbx6(fbx6::Scene(
        {fbx6::Model("Box", "Null")}, {fbx6::Connect("Model::Box")},
        {{"Takes", Block{{"Current", name},
                         fbx6::Take(name.c_str(), 1,
                                    {{"Model", "Model::Box", Block{fbx6::Slide({{0, 0}, {1, 1}})}}})}}}));
}

// A material that a model uses, named at length or with a long map.
std::vector<ModelFile> LongMaterialNameObj(const std::string& material, const std::string& map) {
    // The usemtl and newmtl lines share one name, so the material is found and used however long
    // it is. The callers make either this name or the map's long, never both.
    return {
        {"painted.obj", "mtllib paints.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl " + material + "\nf 1 2 3\n"},
        {"paints.mtl", "newmtl " + material + "\nKd 0.5 0.5 0.5\nmap_Kd " + map + "\n"}};
}

// A user property, and an item of another's list.
std::string LongPropertyNamesFbx() {
    const std::string name = LongName('p');
    // The items of an enum are separated by "~", so the second property has two, "a" and the long
    // name, and its value 0 chooses the short one.
    const Block properties{fbx6::Property(name.c_str(), "double", "U", 1.0, 0.0, 2.0),
                           fbx6::Property("Choice", "enum", "U", 0, "a~" + name)};
    return Fbx6(fbx6::Scene({fbx6::Model("Box", "Null", {fbx6::Properties(properties)})},
                            {fbx6::Connect("Model::Box")}));
}

// A node's id, name and sid, which an animation targets.
std::string LongNodeIdCollada() {
    // Used four times: as the node's id, name and sid, and in the target of the animation, which
    // has to repeat the id exactly to move the node. The frame at 500 ms lies between the two
    // keys.
    const std::string id = LongName('d');
    return dae::Document(
        dae::Animation(id + "/t.X", dae::Source("times", "0 1", 2) + dae::Source("values", "0 1", 2)) +
        dae::Scene(
            dae::Node(id, "<translate sid='t'>1 2 3</translate>", "name='" + id + "' sid='" + id + "'")));
}

// The description of a channel cache holds any text beside its channels.
std::vector<ModelFile> LongTextInACacheDescription() {
    std::vector<ModelFile> files = ChannelCachedFan();
    for (ModelFile& file : files) {
        if (file.name == "fan.xml") {
            // The text goes in front of an element of the description, so it stays inside the root
            // and the XML stays well formed. Were the element not there, find would return npos
            // and insert would throw std::out_of_range, so the case can't quietly lose its text.
            const std::size_t at = file.content.find("<cacheType");
            file.content.insert(at, "<extra>" + LongName('e') + "</extra>");
        }
    }
    return files;
}

// Textures and materials that repeat another are merged.
std::string LongTextureNameFbx5() {
    // The mesh's texture and the clip in the media are matched by name, so both have to be given
    // the same long string.
    const std::string name = LongName('v');
    const Block fields{
        fbx5::Mesh(
            "Pane",
            {{"MaterialAssignation", "AllSame"}, fbx5::LegacyTexture(name), {"TextureMode", "ByModel"}}),
        fbx5::Media({fbx5::Clip(name, {{"Filename", "maps/frost.tga"}})}),
    };
    return BuildFbx(fields, {.encoding = FbxEncoding::kBinary, .version = 2000, .header = std::nullopt});
}

// A clip's file is looked for where it is named, and then beside the file.
std::string LongClipFileNameFbx5(const std::string& file_name = LongName('c')) {
    // Here the name that ties texture and clip is the short "Frost", and only the file name is
    // long. The default has no folder; another case passes one of 50,000 folders.
    const Block fields{
        fbx5::Mesh(
            "Pane",
            {{"MaterialAssignation", "AllSame"}, fbx5::LegacyTexture("Frost"), {"TextureMode", "ByModel"}}),
        fbx5::Media({fbx5::Clip("Frost", {{"Filename", file_name}})}),
    };
    return BuildFbx(fields, {.encoding = FbxEncoding::kBinary, .version = 2000, .header = std::nullopt});
}

// A parameter that isn't known is reported once.
std::string LongParameterNameCollada() {
    // XML needs the same name in the opening and the closing tag, so it appears twice. The camera
    // is placed in the scene by a node, which makes it one that the scene uses.
    const std::string name = LongName('u');
    return dae::Document(dae::Camera("c", "<xfov>30</xfov><" + name + ">1</" + name + ">") +
                         dae::Scene(dae::Node("n", dae::Instance("camera", "c"))));
}

// An object of a type that the reader doesn't know, whose class is made for it. Only a text file can name a
// field at such length.
std::string ObjectOfALongTypeFbx() {
    const Block objects{fbx6::Model("Tile", "Mesh", Triangles(1, {})),
                        {LongName('y'), "Thing::Odd", LongName('z'), Block{{"Version", 1}}}};
    // Binary FBX stores the length of a field's name in a single byte, so 255 characters are its
    // limit; hence the text encoding for this type of 100,000.
    return BuildFbx(fbx6::Scene(objects, {fbx6::Connect("Model::Tile")}),
                    {.encoding = FbxEncoding::kAscii, .version = 6100});
}

// Of everything else that a file counts, a model for each with so many of it.
constexpr int kCount = 10'000;

std::string Numbered(const std::string& prefix, int number) {
    return prefix + std::to_string(number);
}

// Each camera has its own connection to the scene, so nodes, cameras and connections all grow with
// the count.
std::string CamerasFbx(int count) {
    using namespace fbx6;
    Block objects;
    Block connections;
    for (int camera = 0; camera < count; ++camera) {
        const std::string name = Numbered("Viewer", camera);
        objects.push_back(
            Model(name, "Camera", {{"Position", Doubles({0, 0, 10})}, {"LookAt", Doubles({0, 0, 0})}}));
        connections.push_back(Connect("Model::" + name));
    }
    return Fbx6(Scene(std::move(objects), std::move(connections)));
}

// Shared by the FBX 6 and FBX 5 files below. Every take moves "Model::Box", so the file it goes
// into must have a model of that name, and the count must be at least one for the current take to
// exist.
Block Takes(int count) {
    Block takes{{"Current", "Take0"}};
    for (int take = 0; take < count; ++take) {
        takes.push_back(fbx6::Take(Numbered("Take", take).c_str(), 1,
                                   {{"Model", "Model::Box", Block{fbx6::Slide({{0, 0}, {1, 1}})}}}));
    }
    return takes;
}

std::string TakesFbx(int count) {
    return Fbx6(
        fbx6::Scene({fbx6::Model("Box", "Null")}, {fbx6::Connect("Model::Box")}, {{"Takes", Takes(count)}}));
}

std::string TakesFbx5(int count) {
    return BuildFbx({fbx5::Null("Box"), {"Takes", Takes(count)}},
                    {.encoding = FbxEncoding::kBinary, .version = fbx5::kLegacyVersion});
}

// Each type is declared, and has an object, of a class that the reader makes for it.
std::string ObjectTypesFbx(int count) {
    // Type 7 is declared as "Kind7" in the definitions and then used as the field name of one
    // object, which agrees with the declared count of 1.
    Block types;
    Block objects{fbx6::Model("Box", "Null")};
    for (int type = 0; type < count; ++type) {
        const std::string name = Numbered("Kind", type);
        types.push_back({"ObjectType", name, Block{{"Count", 1}}});
        objects.push_back({name, name + "::Thing", "", Block{{"Version", 1}}});
    }
    // Spelled out field by field, since the definitions must be in the file too, here ahead of the
    // objects that use the types.
    return Fbx6({{"Definitions", std::move(types)},
                 {"Objects", std::move(objects)},
                 {"Connections", Block{fbx6::Connect("Model::Box")}}});
}

std::string TimeMarkersFbx(int count) {
    Block settings{{"FrameRate", "24"}};
    for (int marker = 0; marker < count; ++marker) {
        // Sets one marker for each frame at the 24 a second given above; with 10,000, the last is
        // at 9999 / 24, or about 416.6 seconds.
        settings.push_back({"TimeMarker", Numbered("Marker::Cue", marker),
                            Block{{"Time", Seconds(marker / 24.0)}, {"Loop", 0}}});
    }
    settings.push_back({"ReferenceTimeIndex", 1});
    Block file = fbx6::Scene({fbx6::Model("Box", "Null")}, {fbx6::Connect("Model::Box")});
    file.push_back({"Version5", Block{{"Settings", std::move(settings)}}});
    return Fbx6(file);
}

std::string EnumOfManyItemsFbx(int count) {
    std::string items;
    for (int item = 0; item < count; ++item) {
        // Leaves the first item without a separator, so that a count of 3 gives "0~i1~i2". A
        // leading "~" would add an empty item.
        items += Numbered(item == 0 ? "" : "~i", item);
    }
    const Block properties{fbx6::Property("Choice", "enum", "U", 0, items)};
    return Fbx6(fbx6::Scene({fbx6::Model("Box", "Null", {fbx6::Properties(properties)})},
                            {fbx6::Connect("Model::Box")}));
}

std::string LayeredTextureFbx(int count) {
    std::vector<int> modes;
    // The modes run from 0 to 7 and start again, so the list holds different values throughout.
    for (int layer = 0; layer < count; ++layer) {
        modes.push_back(layer % 8);
    }
    return Fbx6(
        fbx6::Scene({fbx6::Model("Box", "Null"),
                     {"LayeredTexture", "Texture::Stack", "", Block{{"BlendModes", fbx6::Ints(modes)}}}},
                    {fbx6::Connect("Model::Box"), fbx6::Connect("Texture::Stack", "Model::Box")}));
}

// Each animation moves a node of its own.
std::string AnimationsCollada(int count) {
    std::string animations;
    std::string nodes;
    for (int node = 0; node < count; ++node) {
        const std::string id = Numbered("n", node);
        const std::string sampler = Numbered("s", node);
        const std::string times = Numbered("t", node);
        const std::string values = Numbered("v", node);
        // All the animations go into one library, so their ids have to differ. For node 7, the
        // sampler "s7" reads the times "t7" and the values "v7", and the channel carries them to
        // "n7/t.X". The sid 't' may repeat, since the node's id comes before it in the target.
        animations += dae::Element(
            "animation",
            dae::Source(times, "0 1", 2) + dae::Source(values, "0 1", 2) +
                dae::Element("sampler", dae::Input("INPUT", times) + dae::Input("OUTPUT", values),
                             "id='" + sampler + "'") +
                "<channel source='#" + sampler + "' target='" + id + "/t.X'/>");
        nodes += dae::Node(id, "<translate sid='t'>0 0 1</translate>");
    }
    return dae::Document(dae::Element("library_animations", animations) + dae::Scene(nodes));
}

// A triangle for each material, each with a map.
std::vector<ModelFile> MaterialsWithMapsObj(int count) {
    std::string library;
    std::string model = "mtllib paints.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n";
    // One pass writes both the library and the mesh, so each material is defined once and used by
    // exactly one triangle. The texture coordinates are there for the maps, whose images aren't
    // written.
    for (int material = 0; material < count; ++material) {
        const std::string name = Numbered("Paint", material);
        library += "newmtl " + name + "\nKd 0.5 0.5 0.5\nmap_Kd " + name + ".png\n";
        model += "usemtl " + name + "\nf 1/1 2/2 3/3\n";
    }
    return {{"painted.obj", model}, {"paints.mtl", library}};
}

// A face for each material, each with a map, in a group of its own.
std::string MaterialsWithMaps3ds(int count) {
    using namespace studio;
    std::string materials;
    Mesh mesh{"Patchwork", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};
    for (int material = 0; material < count; ++material) {
        const std::string name = Numbered("Paint", material);
        materials += Material(name, Map(MAT_TEXMAP, name + ".png"));
        mesh.faces.push_back({0, 1, 2});
        // Gives the group a single face, the one just added, by its index. 3DS numbers faces in
        // 16-bit words, so the count must stay below 65,536 for the cast to lose nothing.
        mesh.groups.push_back({name, {static_cast<Word>(material)}});
    }
    // The materials precede the mesh, so each is already in the file when a face group refers to
    // it by name.
    return SceneFile(materials + mesh.Bytes());
}

// Each texture has a clip of its name.
std::string TexturesAndClipsFbx5(int count) {
    Block mesh{{"MaterialAssignation", "AllSame"}, {"TextureMode", "ByModel"}};
    Block clips;
    // Texture and clip take the same name in the same step: "Map7" on the mesh is answered by the
    // clip "Map7", whose file is "maps/Map7.tga".
    for (int texture = 0; texture < count; ++texture) {
        const std::string name = Numbered("Map", texture);
        mesh.push_back(fbx5::LegacyTexture(name));
        clips.push_back(fbx5::Clip(name, {{"Filename", "maps/" + name + ".tga"}}));
    }
    return BuildFbx({fbx5::Mesh("Pane", std::move(mesh)), fbx5::Media(std::move(clips))},
                    {.encoding = FbxEncoding::kBinary, .version = 2000, .header = std::nullopt});
}

// A triangle that a channel cache moves, whose description lists the given channels and texts beside them;
// the first channel is the triangle's.
std::vector<ModelFile> ChannelCachedTriangle(int channels, int extras) {
    using namespace fbx6;
    const std::vector<double> points{0, 0, 0, 1, 0, 0, 0, 1, 0};
    const std::vector<double> raised{0, 0, 1, 1, 0, 1, 0, 1, 1};
    const Block objects{
        Model("Tri", "Mesh", {{"Vertices", Doubles(points)}, {"PolygonVertexIndex", Ints({0, 1, ~2})}}),
        {"Deformer", "Deformer::Wind", "VertexCacheDeformer",
         Block{Properties({Property("ChannelName", "KString", "", "c0")})}},
        {"Cache", "Cache::Wind", "",
         Block{Properties({Property("CacheFileName", "KString", "", "tri.xml")})}},
    };
    const Block connections{Connect("Model::Tri"), Connect("Deformer::Wind", "Model::Tri"),
                            Connect("Cache::Wind", "Deformer::Wind")};
    // As with the fan, the take has no curves of its own, so the triangle moves by the cache
    // alone.
    std::vector<ModelFile> files{
        {"tri.fbx",
         Fbx6(Scene(objects, connections, {{"Takes", Block{{"Current", "Gust"}, Take("Gust", 1, {})}}}))}};
    ChannelCache cache;
    // The deformer asks for "c0", so there must be at least one channel. The others belong to no
    // mesh, but the description still lists them and the data still holds their samples, which
    // differ only in name.
    for (int channel = 0; channel < channels; ++channel) {
        cache.channels.push_back(
            {Numbered("c", channel), {{0, points}, {kCacheTicksPerSecond, raised}}, "FloatVectorArray"});
    }
    for (auto& [name, content] : cache.Files("tri")) {
        files.push_back({name, std::move(content)});
    }
    std::string texts;
    for (int extra = 0; extra < extras; ++extra) {
        texts += "<extra>" + Numbered("x", extra) + "</extra>";
    }
    for (ModelFile& file : files) {
        // Puts all the texts in at one place, in front of an element within the root. With no
        // extras the inserted string is empty and the description is unchanged.
        if (file.name == "tri.xml") file.content.insert(file.content.find("<cacheType"), texts);
    }
    return files;
}

// A model to load and what to ask of it. The files are built before the watch starts, so making
// them isn't part of what is measured.
struct Case {
    // Printed with a failure, as the loop runs many cases within one test.
    const char* name;
    std::vector<ModelFile> files;  // the first is loaded
    bool indexed;                  // else grouped by material
    // Of the frames asked for after the first, at 0 ms.
    std::vector<std::uint32_t> later_frames;
};

// Keeps the smaller cached grid ahead of the larger, since the second case relies on needing more
// room than the first may have left behind.
std::vector<Case> Cases() {
    // Writes the scene and its point cache from the same grid, so that the number of points in the
    // two files agrees.
    const auto cached = [](const zntbench::Shape& grid) {
        return std::vector<ModelFile>{{"ripples.fbx", zntbench::WriteFbxWithPointCache(grid)},
                                      {zntbench::kPc2FileName, zntbench::WritePc2(grid)}};
    };
    return {
        {"a frame at a new time of a mesh that a vertex cache plays", cached(kCachedGrid), false, {500}},
        {"the same, its larger mesh indexed", cached(kLargerCachedGrid), true, {500}},
        {"a frame between the samples of a channel cache", ChannelCachedFan(), false, {500}},
        {"an FBX curve of 3,000 keys", {{"curve.fbx", LongCurveFbx()}}, false, {}},
        {"an FBX curve of 20,000 keys at one time", {{"repeats.fbx", CurveOfRepeatedTimesFbx()}}, false, {}},
        {"a Collada curve of 3,000 keys", {{"curve.dae", LongCurveCollada()}}, false, {}},
        {"a text point animated over a minute", {{"point.fbx", LongTextPointFbx()}}, false, {}},
        {"a texture layer by polygon over 20,000 polygons",
         {{"tiles.fbx", TextureByPolygonFbx()}},
         false,
         {}},
        {"a mesh of 3,000 materials", {{"patchwork.fbx", ManyMaterialsFbx()}}, false, {}},
        {"a camera with 6,000 user properties", {{"viewer.fbx", CameraWithUserPropertiesFbx()}}, false, {}},
        {"an OBJ group name of 100,000 characters", {{"named.obj", LongGroupNameObj()}}, false, {}},
        {"a Collada mesh of 3,000 materials", {{"patchwork.dae", ManyMaterialsCollada()}}, false, {}},
        {"an FBX file of 3,000 takes", {{"takes.fbx", ManyTakesFbx()}}, false, {}},
        {"a NURBS surface of 120 by 120 points", {{"sheet.fbx", LargeNurbsFbx()}}, false, {}},
        {"a camera above a chain of 3,000 nodes, beside 2,500 lights",
         {{"chain.fbx", CameraAboveAChainFbx()}},
         false,
         {500}},
        {"a Collada skin of 1,000 joints", {{"skin.dae", ManyJointsCollada()}}, false, {}},
        {"an FBX 5 file of 3,000 models", {{"markers.fbx", ManyModelsFbx5()}}, false, {}},
        {"a Collada file of 6,000 transforms", {{"transforms.dae", ManyTransformsCollada()}}, false, {}},
        {"an OBJ group named over 10,000 lines, and a library of 6,000 materials",
         ContinuedNameAndLargeLibraryObj(),
         false,
         {}},
        {"an FBX texture file name of 100,000 characters",
         {{"tile.fbx", LongTextureFileNameFbx()}},
         false,
         {}},
        {"a Collada image path of 100,000 characters", {{"image.dae", LongImagePathCollada()}}, false, {}},
        {"Collada asset texts of 100,000 characters", {{"asset.dae", LongAssetTextCollada()}}, false, {}},
        {"an FBX take name of 100,000 characters", {{"take.fbx", LongTakeNameFbx()}}, false, {}},
        {"an OBJ material name of 100,000 characters",
         LongMaterialNameObj(LongName('m'), "wood.png"),
         false,
         {}},
        {"an OBJ map name of 100,000 characters",
         LongMaterialNameObj("Paint", LongName('w') + ".png"),
         false,
         {}},
        {"an FBX property name and list item of 100,000 characters",
         {{"property.fbx", LongPropertyNamesFbx()}},
         false,
         {}},
        {"a Collada node id of 100,000 characters", {{"id.dae", LongNodeIdCollada()}}, false, {500}},
        {"a text of 100,000 characters in a channel cache's description",
         LongTextInACacheDescription(),
         false,
         {500}},
        {"a cached channel name of 100,000 characters", ChannelCachedFan(LongName('h')), false, {500}},
        {"an FBX 5 texture name of 100,000 characters", {{"pane.fbx", LongTextureNameFbx5()}}, false, {}},
        {"an FBX 5 clip file name of 100,000 characters", {{"clip.fbx", LongClipFileNameFbx5()}}, false, {}},
        // Named as a channel cache is, so that the loader looks for it.
        {"an FBX cache file name of 100,000 characters",
         ChannelCachedFan(std::string(kCachedChannel), std::string(kLongNameLength - 4, 'k') + ".xml"),
         false,
         {500}},
        {"a Collada image path of 50,000 folders",
         {{"image.dae", LongImagePathCollada(ManyFolders("sand.png"))}},
         false,
         {}},
        {"an FBX 5 clip file name of 50,000 folders",
         {{"clip.fbx", LongClipFileNameFbx5(ManyFolders("frost.tga"))}},
         false,
         {}},
        {"an FBX cache file name of 50,000 folders",
         ChannelCachedFan(std::string(kCachedChannel), ManyFolders("fan.xml")),
         false,
         {500}},
        {"a Collada camera parameter named with 100,000 characters",
         {{"camera.dae", LongParameterNameCollada()}},
         false,
         {}},
        {"an FBX object of a type and kind of 100,000 characters each",
         {{"odd.fbx", ObjectOfALongTypeFbx()}},
         false,
         {}},
    };
}

// And once the loader goes, so does what it kept of the library's own pages, the samples of a vertex cache
// too, which every loader shares.
void ExpectNoLargeRequest(const std::vector<Case>& cases) {
    // Taken before any watch begins, so loading the library itself isn't counted against the first
    // case.
    const znthost::Plugin& library = BuiltLibrary();
    for (const Case& model_case : cases) {
        // A new folder for each case keeps the files apart: several use the same names, such as
        // "paints.mtl", and would otherwise find each other's.
        const TempFolder folder;
        for (const ModelFile& file : model_case.files) {
            folder.Write(file.name, file.content);
        }
        // Starts after the files are written and before the loader exists, so that it covers the
        // load, the frames and the release. It counts requests of exactly 64 KiB as well as larger
        // ones.
        LibraryRequests requests{znthost::Plugin::GetPath(), kLargeBlock};
        {
            // Named, and declared before the model, because a copy of an initializer_list shares
            // the original's array, which lives as long as this variable does.
            const std::initializer_list<LoaderOption> indexed{LoaderOptionIndexedMeshes};
            const LoadedModel model{folder.Path(model_case.files.front().name),
                                    model_case.indexed ? indexed : std::initializer_list<LoaderOption>{},
                                    library};
            const S3DFrame* frame = model.FindFrame(0);
            // A file that failed to load would ask for little and so seem to pass, hence the check
            // that there is a frame. ASSERT leaves the function at once, so the cases after a
            // failed one aren't run, while the EXPECTs let the loop go on.
            ASSERT_TRUE(frame) << model_case.name;
            // Confirms that the mesh took the layout the case is meant to try, since each layout
            // may fill stores of its own.
            EXPECT_EQ(frame->meshLayout == S3DMeshLayout::kIndexed, model_case.indexed) << model_case.name;
            // Samples of a cache are read when a frame at a new time is wanted, so frame 0 alone
            // wouldn't show what these requests do.
            for (const std::uint32_t milliseconds : model_case.later_frames) {
                ASSERT_TRUE(model.FindFrame(milliseconds)) << model_case.name;
            }
        }
        // The inner scope has ended, so the model is gone and requests made while it was released
        // are counted too. A failure prints the sizes, which helps to tell which store it was.
        EXPECT_THAT(requests.TakeSizes(), testing::IsEmpty()) << model_case.name;
        EXPECT_THAT(RangesOfMappedBlocks(), testing::IsEmpty()) << model_case.name;
    }
}

// Goes through the stores whose sizes were worked out to cross 64 KiB, among them single names and
// paths; the test after it raises plain counts instead.
TEST(Heap, StorageThatAFileSizesAsksTheHostsHeapForNoLargeBlock) {
    ExpectNoLargeRequest(Cases());
}

// Every block of the library's own code comes from its allocator, whatever container holds it, so a count
// of anything that a file sets needs no storage of its own to be found.
TEST(Heap, EveryCountThatAFileSetsAsksTheHostsHeapForNoLargeBlock) {
    // The two channel cache cases each raise one number and hold the other down: 20,000 channels
    // with no texts, then one channel with 100,000 texts.
    ExpectNoLargeRequest({
        {"an FBX 6 file of 10,000 cameras", {{"cameras.fbx", CamerasFbx(kCount)}}, false, {}},
        {"an FBX 6 file of 10,000 takes", {{"takes.fbx", TakesFbx(kCount)}}, false, {}},
        {"an FBX 5 file of 10,000 takes", {{"takes.fbx", TakesFbx5(kCount)}}, false, {}},
        {"an FBX 6 file of 10,000 object types", {{"types.fbx", ObjectTypesFbx(kCount)}}, false, {}},
        {"an FBX 6 file of 10,000 time markers", {{"markers.fbx", TimeMarkersFbx(kCount)}}, false, {}},
        {"an FBX 6 mesh of 10,000 materials", {{"patchwork.fbx", ManyMaterialsFbx(kCount)}}, false, {}},
        {"an FBX 6 enum of 10,000 items", {{"enum.fbx", EnumOfManyItemsFbx(kCount)}}, false, {}},
        {"an FBX 6 layered texture of 10,000 blend modes",
         {{"layers.fbx", LayeredTextureFbx(kCount)}},
         false,
         {}},
        {"a Collada file of 10,000 animations", {{"animations.dae", AnimationsCollada(kCount)}}, false, {}},
        {"an OBJ mesh of 10,000 materials with maps", MaterialsWithMapsObj(kCount), false, {}},
        {"a 3DS mesh of 10,000 face groups of materials with maps",
         {{"patchwork.3ds", MaterialsWithMaps3ds(kCount)}},
         false,
         {}},
        {"an FBX 5 mesh of 10,000 textures and clips",
         {{"pane.fbx", TexturesAndClipsFbx5(kCount)}},
         false,
         {}},
        {"a channel cache of 20,000 channels", ChannelCachedTriangle(2 * kCount, 0), false, {500}},
        {"a channel cache with 100,000 texts beside its channels",
         ChannelCachedTriangle(1, 10 * kCount),
         false,
         {500}},
    });
}

}  // namespace
}  // namespace zntkit::test
