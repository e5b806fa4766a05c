/*
 * Builds trees of FBX fields by hand and encodes each as the contents of a whole file, for a
 * fuzzer to start from. RichFbxFiles is the way in: it takes a tree in the legacy form, one whose
 * objects are joined by connections and one for version 6, and hands each to BuildFbx with a
 * version number. The small builders return single sections; the takes, the gobos and the document
 * information go into both the legacy and the connected tree. Objects refer to one another by
 * strings such as Model::Bone, so renaming one breaks its links without a compile error.
 */
#include "fuzz/seeds/rich_fbx.h"

#include "tests/support/fbx5_fields.h"
#include "tests/support/fbx_sample_scene.h"
#include "toolkit/scene/characters/control_set.h"

namespace zntkit::fuzz {
namespace {

using namespace test::fbx5;
using test::Block;
using test::FbxField;

// The legacy mesh uses these as the weights of its link, and the connected scene as those of its
// cluster. Both lists need the same length, as an index goes with the weight at the same place:
// point 1 gets 0.5, point 2 gets 1 and point 4 gets 0.25. The highest index, 4, is the last of the
// legacy mesh's five points, so a larger one would lie past them.
const Block kWeights{{"Indexes", Ints({1, 2, 4})}, {"Weights", Doubles({0.5, 1, 0.25})}};

// Five points, three triangles, and what may lie on them in the fields of the first generation.
FbxField LegacyMesh() {
    // Only Wood gets these fields, so that a reader meets in one mesh a texture with its placement
    // added and another, Sky, without it.
    const Block texture_placement{{"TextureAlpha", 0.5},
                                  {"Translation", 0.25, 0.5},
                                  {"Scaling", 2.0, 3.0},
                                  {"Rotation", 0.0, 0.0, 45.0},
                                  {"Texture_Mapping_Type", "Planar"},
                                  {"Texture_Planar_Mapping_Normal", "Z"},
                                  {"TextureUse", "LightMap"},
                                  {"SwapUV", 1},
                                  {"WrapU", 1},
                                  {"BlendMode", 2}};
    // The list lengths follow from the five points and three triangles. Per point there are 15 / 3
    // = 5 normals, five colour indices and five UVId entries; per triangle three entries for
    // groups, materials and textures; per corner 3 * 3 = 9 entries in TextureUVVerticeIndex. The
    // indices stay inside their tables too: ColorIndex uses 0 and 1 for the two RGBA colours, and
    // the UV indices run from 0 to 3 for four pairs. Change the number of points or triangles and
    // these lists have to change with it.
    return Mesh("Body",
                {{"Normals", Doubles({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1})},
                 {"PolygonGroup", Ints({0, 1, 1})},
                 {"VertexColorInfo", Block{{"MappingInformationType", "ByVertice"},
                                           {"Colors", Doubles({1, 0, 0, 1, 0, 1, 0, 1})},
                                           {"ColorIndex", Ints({0, 1, 0, 1, 0})}}},
                 {"Material", "Red",
                  Block{{"ShadingModel", "Phong"},
                        {"Ambient", 0.1, 0.1, 0.1},
                        {"Diffuse", 1.0, 0.0, 0.0},
                        {"Specular", 0.5, 0.5, 0.5},
                        {"Emissive", 0.0, 0.0, 0.0},
                        {"Shininess", 12.8},
                        {"Reflectivity", 0.25},
                        {"Alpha", 0.75}}},
                 LegacyMaterial("Glass", 0.25),
                 {"MaterialAssignation", "ByPolygon"},
                 {"Materials", Ints({0, 1, 0})},
                 LegacyTexture("Wood").Add(texture_placement),
                 LegacyTexture("Sky"),
                 {"TextureMode", "ByPolygon"},
                 {"TextureId", Ints({0, 1, 1})},
                 {"GeometryUVInfo", Block{{"MappingInformationType", "ByPolygon"},
                                          {"TextureUV", Doubles({0, 0, 1, 0, 1, 1, 0, 1})},
                                          {"TextureUVVerticeIndex", Ints({0, 1, 2, 0, 2, 3, 0, 3, 1})}}},
                 {"GeometryLayer", Block{{"LayerTextureInfo", Block{{"TextureMode", 1},
                                                                    {"TextureBlendMode", 2},
                                                                    {"TextureId", Ints({1, 0, 1})},
                                                                    {"UVMode", 1},
                                                                    {"UVCount", 2},
                                                                    {"UV", Doubles({0, 0, 1, 1})},
                                                                    {"UVId", Ints({0, 1, 0, 1, 0})}}}}},
                 {"Shape", "Bulge",
                  Block{{"Indexes", Ints({1, 3})},
                        {"Vertices", Doubles({0, 0, 2, 1, 1, 1})},
                        {"Normals", Doubles({1, 0, 0, 0, 1, 0})}}},
                 {"Link", "Model::Bone", kWeights},
                 {"GeometryVersion", 123},
                 {"UCount", 2},
                 {"UClosed", 1},
                 {"MultiLayer", 0},
                 {"MultiTake", 1}});
}

// Two cameras from here differ only in their name and their Version field, so a difference in how
// they are read comes from the version. LegacyScene builds one with 210 and one with 199.
FbxField LegacyCamera(const char* name, int version) {
    // Type stands here twice, first as the string Camera and then as the number 1, so a reader
    // that looks it up by name has to tell the two apart by their order or their kind of value.
    // BackgroundTexture refers to Sky, which is a texture of LegacyMesh.
    return Model(name, {{"Type", "Camera"},
                        {"Version", version},
                        {"Type", 1},
                        {"Position", 2.0, 1.0, 10.0},
                        {"Up", 0.0, 1.0, 0.0},
                        {"LookAt", 0.0, 0.0, 0.0},
                        {"Aperture", 50.0},
                        {"FocalLength", 70.0},
                        {"ApertureMode", 1},
                        {"CameraAperture", 0.8, 0.6},
                        {"SqueezeRatio", 1.0},
                        {"AspectType", 2},
                        {"AspectW", 640.0},
                        {"AspectH", 400.0},
                        {"PixelRatio", 1.0},
                        {"FormatName", "D1 PAL"},
                        {"NearPlane", 2.0},
                        {"FarPlane", 500.0},
                        {"Roll", 5.0},
                        {"TurnTable", 0.5},
                        {"ApertureFormat", "35mm TV Projection"},
                        {"BackgroundTexture", "Sky"},
                        {"BackgroundMode", 1},
                        {"DisplayMode", 3},
                        {"BackGroundColor", 0.1, 0.2, 0.3},
                        {"ViewFrustumPlane", 1},
                        {"ViewFrustumPlaneDistance", 50.0},
                        {"ShowGrid", 0},
                        {"SafeAreaStyle", 1},
                        {"FrameColor", 0.5, 0.5, 0.5},
                        {"CameraAndLens", Block{{"DepthOfField", 1, 1, 3.0, 40.0},
                                                {"Antialiasing", 1, 0.5},
                                                {"OverSampling", 1, 4},
                                                {"UseOverSamplingTime", 0}}},
                        {"Channel", "FieldOfView", Block{{"Default", 45.0}}}});
}

// The arguments are what varies between characters: the name of the constraint and the model that
// the hips link to. The legacy scene has one such character on Model::Root and one inside a pose
// on Model::Pelvis.
FbxField Character(const char* constraint, const char* hips) {
    // One link serves twice, directly in the character and again in its control set, so both give
    // the hips the same model and the same offset of 4.
    const FbxField hips_link{"BASE", Block{{"LINK", "Hips", Block{{"MODEL", hips}, {"TOFFSETY", 4.0}}}}};
    // The name comes from KFbxControlSet and not from a literal, so the seed still names an
    // effector that the toolkit knows if the names there change. The same block goes under
    // EFFECTOR and EFFECTOR_AUX1, which gives one model two places in the control set.
    const Block effector{
        {"NAME", KFbxControlSet::GetEffectorName(1)}, {"MODEL", "Model::Hand"}, {"SHOW", 0}, {"TACTIVE", 1}};
    // VALUE and VALUE0 differ, 2 against 3, so the result shows which of them a reader took. Both
    // lie between MIN and MAX.
    const Block parameter{{"NAME", "ScaleCompensation"},
                          {"MODE", 1},
                          {"VALUE", 2.0},
                          {"VALUE0", 3.0},
                          {"MIN", 0.0},
                          {"MAX", 9.0}};
    return {"CHARACTER", Block{{"CONSTRAINT", constraint},
                               {"INPUTOUTPUTTYPE", 2},
                               hips_link,
                               {"FILTERSET", Block{{"PARAM", parameter}}},
                               {"MB_CONTROLSET", Block{{"TYPE", 1},
                                                       {"LOCK_XFORM", 1},
                                                       hips_link,
                                                       {"REFERENCE", Block{{"MODEL", "Model::Root"}}},
                                                       {"EFFECTOR", Block{{"LINK", effector}}},
                                                       {"EFFECTOR_AUX1", Block{{"LINK", effector}}}}}}};
}

// The take animates an object of each kind that a take may name.
FbxField EveryTake() {
    // An entry finds its object by kind and name, and Bulge has to stay the name of the shape in
    // LegacyMesh. ConnectedScene uses these takes as well but lists no Model::Root and no
    // Texture::Wood, so there the same entries also cover takes that name absent objects. The
    // second take moves only the bone, with a single key.
    return {"Takes",
            Block{{"Current", "Walk"},
                  Take("Walk", 2,
                       {{"Comments", "Slowly"},
                        {"Model", "Model::Root", Block{Slide({{0, 0}, {1, 3}, {2, 8}})}},
                        {"Model", "Model::Lamp", Block{Curve("Intensity", {{0, 0}, {2, 100}})}},
                        {"Model", "Model::Eye", Block{Curve("FieldOfView", {{0, 30}, {2, 60}})}},
                        {"Model", "Model::Body", Block{Curve("Bulge", {{0, 0}, {2, 100}})}},
                        {"Model", "Model::Camera Switcher", Block{Curve("Camera Index", {{0, 1}, {1, 2}})}},
                        {"Texture", "Texture::Wood", Block{Curve("TextureAlpha", {{0, 1}, {2, 0}})}},
                        {"Material", "Material::Red", Block{Curve("Alpha", {{0, 1}, {2, 0}})}},
                        {"Constraint", "Constraint::Hero", Block{Curve("Weight", {{0, 0}, {2, 100}})}}}),
                  Take("Rest", 1, {{"Model", "Model::Bone", Block{Slide({{0, 1}})}}})}};
}

// Names tie the gobo to its light: Gobo::Bars has to be the same in GoboName and in LightGobo, and
// Model::Lamp has to be a model of the scene. Both scenes that include this section have such a
// lamp.
FbxField Gobos() {
    return {"GoboManager",
            Block{{"Gobo",
                   Block{{"GoboName", "Gobo::Bars"}, {"GoboPath", "bars.tga"}, {"DrawComponent", 1, 0, 1}}},
                  {"LightGobo", "Model::Lamp", "Gobo::Bars"}}};
}

// LegacyScene puts this under SceneGenericPersistence and ConnectedScene among its objects, so the
// same values reach a reader from two places.
FbxField DocumentInfo() {
    return {"SceneInfo", "SceneInfo::GlobalInfo",
            Block{{"Type", "UserData"},
                  {"Version", 100},
                  {"MetaData", Block{{"Title", "Harbour"}, {"Author", "Nobody"}}},
                  {"Thumbnail", Block{{"Size", 64}, {"Format", 1}, {"ImageData", Ints({7, 8})}}}}};
}

// Models name their children and targets in their own fields here, with no list of connections.
// The two poses are built first because they sit deep inside the returned list.
Block LegacyScene() {
    // NbPoseNodes states how many PoseNode blocks follow, one here, and has to go up with each
    // node added. The node refers to Bone, a model of the scene below.
    const Block pose{{"Type", "BindPose"},
                     {"NbPoseNodes", 1},
                     {"PoseNode", Block{{"Node", "Model::Bone"}, {"Matrix", Matrix(0, 1, 0)}}}};
    // This pose carries a small scene of its own. Pelvis names Knee as its child and the
    // character's hips link to Pelvis, so these three entries depend on each other's names. The
    // character's control set also names Model::Root and Model::Hand, which are in the outer scene
    // and not in this one.
    const Block character_pose{
        {"Type", "CharacterPose"},
        {"PoseScene", Block{Null("Pelvis", {{"Children", "Model::Knee"}, PlacedAt(0, 9, 0)}), Null("Knee"),
                            Character("Constraint::Pose", "Model::Pelvis")}}};
    // Some values are ones that a reader has to cope with: Root names a child called Missing that
    // no model has, its Tint has channels of 2 and -1, and only one of its two pivots is enabled.
    // The surfaces keep their sizes in step. Pane has 2 * 2 = 4 points of three numbers and Sheet
    // 4 points of four numbers, and each knot vector of Sheet has 2 + 2 = 4 entries, the points in
    // that direction plus the order.
    return {
        Null("Root",
             {{"Children", "Model::Body", "Model::Eye", "Missing"},
              {"LookAtModel", "Model::Lamp"},
              {"UpVectorModel", "Model::Bone"},
              PlacedAt(1, 2, 3),
              {"Limits",
               Block{{"TAuto", 0}, {"TEnable", 1}, {"TYDefault", 7.0}, {"RType", 0}, {"RXAxis", 1.0}}},
              {"Pivots", Block{{"File", Block{{"PivotEnabled", 1}, {"RotationPivot", 1.0, 2.0, 3.0}}},
                               {"Package", Block{{"PivotEnabled", 0}, {"ScalingPivot", 1.0, 1.0, 1.0}}}}},
              {"UserProperty", Block{{"Name", "Mass"}, {"Type", "Number"}, {"Value", 2.5}, {"Max", 9.0}}},
              {"UserProperty", Block{{"Name", "Tint"}, {"Type", "Color"}, {"Value", 2.0, 0.5, -1.0}}}}),
        LegacyMesh(),
        Null("Bone", {{"Children", "Model::Hand"}}),
        Null("Hand"),
        LegacyCamera("Eye", 210),
        LegacyCamera("Old", 199),
        Model("Lamp", {{"Type", "Light"}, Curve("Intensity", {}, 30)}),
        Model("Pane", {{"Type", "Patch"},
                       {"Dimensions", 2, 2},
                       {"Points", Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0})},
                       LegacyMaterial("Glass", 0.25)}),
        Model("Sheet", {{"Type", "Nurb"},
                        {"NurbOrder", 2, 2},
                        {"Form", "Open", "Periodic"},
                        {"Dimensions", 2, 2},
                        {"Points", Doubles({0, 0, 0, 1, 4.5, 0, 0, 1, 0, 2, 0, 1, 4, 2, 0, 1})},
                        {"KnotVectorU", Doubles({0, 0, 1, 1})},
                        {"KnotVectorV", Doubles({0, 0, 1, 1})}}),
        Model("Switcher", {{"Type", "CameraSwitcher"}, {"CameraIndexName", "Model::Old", "Model::Eye"}}),
        Media({Clip("Wood",
                    {{"Version", 101}, {"Filename", "maps/wood.tga"}, {"RelativeFilename", "wood.tga"}}),
               Clip("Sky", {{"Filename", "sky.tga"}, {"Content", test::Raw("pixels")}}),
               {"Video", "Live", Block{{"Type", "Live"}}}}),
        Gobos(),
        {"ACTOR", Block{}},
        {"Constraints", Block{{"Group", Block{{"Constraint", "A"}}}}},
        {"CHARACTER", Block{{"INPUTOUTPUTTYPE", 1}, {"CHARACTERINDEX", 1}}},
        Character("Constraint::Hero", "Model::Root"),
        {"SceneGenericPersistence",
         Block{{"Pose", "Pose::Bind", pose}, {"Pose", "Pose::Crouch", character_pose}, DocumentInfo()}},
        {"RendererSetting", Block{{"DefaultCamera", "Model::Producer Bottom"}}},
        {"Settings", Block{{"Camera", "Model::Producer Top", Block{{"Position", 0.0, 10.0, 0.0}}},
                           {"TimeMarker", "Cue", Block{{"Time", Seconds(1)}}},
                           {"ReferenceTimeIndex", 0}}},
        EveryTake(),
    };
}

// The same kinds of things as objects with connections, as the second generation wrote them.
Block ConnectedScene() {
    // Both meshes get this one layer, which refers to a material element and a texture element by
    // type and index 0. Body holds such elements, while Slab is given nothing but the layer, so
    // its references lead to no element listed with it.
    const Block layers{Layer(0, {{"LayerElementMaterial", 0}, {"LayerElementTexture", 0}})};
    // Unlike the node in the legacy scene, this one has no matrix, so a reader also meets a pose
    // node that gives only its model.
    const Block pose{{"Type", "BindPose"}, {"NbPoseNodes", 1}, {"PoseNode", Block{{"Node", "Model::Bone"}}}};
    // The first list holds the objects, the second their connections and the third further
    // sections. Rouge is connected to Body before Red but listed after it, so the two orders
    // disagree about which material comes first, and that matters to Body, whose Materials list is
    // 0, 1, 0. Bone has three connections, to Body, to the cluster and to the constraint, and the
    // cluster reaches Body by way of Skin. An object that is to be linked needs an entry in both
    // lists.
    return Scene(
        {Mesh("Body", {Element("LayerElementMaterial", "ByPolygon", "IndexToDirect",
                               {{"Materials", Ints({0, 1, 0})}}),
                       Element("LayerElementTexture", "AllSame", "IndexToDirect", {{"TextureId", 0}}),
                       Element("LayerElementNormal", "ByPolygonVertex", "Direct", {}), layers[0]}),
         Mesh("Slab", layers),
         Null("Bone", {Properties({{"RotationPivot", 1.0, 2.0, 3.0}})}),
         Model("Eye", {{"Type", "Camera"}, Properties({{"NearPlane", 3.0}, {"Lcl Scaling", 2.0, 2.0, 2.0}})}),
         Model("Lamp", {{"Type", "Light"}}),
         Model("Switcher", {{"Type", "CameraSwitcher"}, {"CameraIndexName", "Model::Eye"}}),
         Material("Red", 0.5),
         Material("Rouge", 0.5),
         Material("Dark", 0.25),
         {"Texture", "Texture::Brick", "", Block{{"FileName", "brick.tga"}, {"Media", "Video::Film"}}},
         {"Video", "Video::Film", "Clip", Block{Properties({{"Path", "film.tga"}})}},
         {"Deformer", "Deformer::Skin", "Skin", Block{{"MultiLayer", 0}}},
         {"Deformer", "SubDeformer::Arm", "Cluster", kWeights},
         {"Pose", "Pose::Bind", "BindPose", pose},
         {"Pose", "Pose::Crouch", "CharacterPose", Scene({Null("Pelvis")}, {Connect("Model::Pelvis")})},
         {"Constraint", "Constraint::Aim", "Aim", Block{Properties({{"Weight", 100.0}})}},
         {"Constraint", "Constraint::Hero", "Character", Block{}},
         {"GenericNode", "GenericNode::Marker", "", Block{}},
         DocumentInfo()},
        {Connect("Model::Body"), Connect("Model::Slab"), Connect("Model::Bone", "Model::Body"),
         Connect("Model::Eye"), Connect("Model::Lamp"), Connect("Model::Switcher"),
         Connect("Material::Rouge", "Model::Body"), Connect("Material::Red", "Model::Body"),
         Connect("Material::Dark", "Model::Slab"), Connect("Texture::Brick", "Model::Body"),
         Connect("Video::Film", "Texture::Brick"), Connect("Deformer::Skin", "Model::Body"),
         Connect("SubDeformer::Arm", "Deformer::Skin"), Connect("Model::Bone", "SubDeformer::Arm"),
         Connect("Model::Bone", "Constraint::Aim")},
        {Gobos(), EveryTake()});
}

// The sample scene, with what the tests read only from fields: the rarer layer elements, a marker and an
// effector, and user properties of every kind of value.
Block SceneInVersion6WithAllKinds() {
    namespace v6 = test::fbx6;
    using v6::Property;
    // Makes one column of user data. The type serves as the name too, so two columns of one type
    // would share a name.
    const auto column = [](const char* type, test::FbxValue values) {
        return FbxField{
            "UserDataArray",
            Block{{"UserDataName", type}, {"UserDataType", type}, {"UserData", std::move(values)}}};
    };
    // The last entry ties the rest together: the layer names each of the six element types with
    // index 0, and an element added here needs its line there, or this layer won't refer to it.
    // The lists are sized for eight points and six polygons, with eight indices that alternate
    // between two RGBA colours, and six values each for smoothing and polygon groups.
    const Block elements{
        v6::Element(
            "LayerElementColor", "ByVertice", "IndexToDirect",
            {{"Colors", Doubles({1, 0, 0, 1, 0, 1, 0, 1})}, {"ColorIndex", Ints({0, 1, 0, 1, 0, 1, 0, 1})}}),
        v6::Element("LayerElementSmoothing", "ByPolygon", "Direct",
                    {{"Smoothing", Ints({0, 1, 1, 0, 1, 0})}}),
        v6::Element("LayerElementPolygonGroup", "ByPolygon", "Index",
                    {{"PolygonGroup", Ints({0, 0, 1, 1, 2, 2})}}),
        v6::Element("LayerElementVisibility", "ByEdge", "Direct", {{"Visibility", Ints({1, 0, 1})}}),
        v6::Element("LayerElementUserData", "ByVertice", "Direct",
                    {{"UserDataId", 4}, column("Integer", Ints({1, 2, 3})), column("Number", 0.5)}),
        v6::Element("LayerElementEmissive_Textures", "AllSame", "IndexToDirect",
                    {{"BlendMode", "Add"}, {"TextureAlpha", 0.5}, {"TextureId", 0}}),
        v6::Layer(1, {{"LayerElementColor", 0},
                      {"LayerElementSmoothing", 0},
                      {"LayerElementPolygonGroup", 0},
                      {"LayerElementVisibility", 0},
                      {"LayerElementUserData", 0},
                      {"LayerElementEmissive_Textures", 0}}),
    };
    // After the name, type and flags comes the value and, for some, its bounds or choices: Weight
    // is 0.5 between 0 and 2, and Choice is 1 with three labels in one string, split by tildes.
    // Weight and Reach pass floats where the other fractions are doubles, so keep the f suffix.
    const Block user_properties{
        Property("Flag", "Bool", "AU", 1, 0.0, 1.0),
        Property("Weight", "Float", "AU", 0.5f, 0.0, 2.0),
        Property("Count", "Integer", "U", 3, 0.0, 9.0),
        Property("Choice", "Enum", "U", 1, "Low~High~Odd"),
        Property("Offset", "Vector2", "U", 1.0, 2.0),
        Property("Tint", "ColorAndAlpha", "AU", 1.0, 0.5, 0.25, 1.0),
        Property("Frame", "Matrix", "U", v6::Matrix(1, 2, 3, 2)),
        Property("Start", "Time", "U", Seconds(1)),
        Property("Reach", "Distance", "U", 2.5f, "cm"),
        Property("Made", "DateTime", "U", "28/12/2026 12:30:59.250"),
        Property("Note", "KString", "U", "plain"),
    };
    // These are positions in the block that SceneInVersion6 returns, so their order has to follow
    // the order of its sections. kDefinitions comes first so that kObjects is 1 and kConnections
    // 2.
    enum Section { kDefinitions, kObjects, kConnections, kTakes };
    Block scene = test::sample::SceneInVersion6();
    // Relies on the mesh being the first object of the sample scene. The reference leads into the
    // list of objects, which Add may move when it extends it, so the elements go in before that
    // call.
    FbxField& mesh = scene[kObjects].block.front();
    mesh.block.insert(mesh.block.end(), elements.begin(), elements.end());
    scene[kObjects].Add(Block{
        v6::Model("Dot", "Marker",
                  {{"Properties", Block{{"Look", 2},
                                        {"Size", 3.0},
                                        {"Color", 0.25, 0.0, 0.75},
                                        {"IKPivot", 0.0, 1.0, 0.0},
                                        {"ShowLabel", 1}}}}),
        v6::Model("Hand", "IKEffector", {{"IKReachTranslation", 20.0}, {"IKReachRotation", 40.0}}),
        v6::Model("Props", "Null", {v6::Properties(user_properties)}),
    });
    // Each model added above has its connection here under the same name, and a further one would
    // need its own.
    scene[kConnections].Add(Block{Connect("Model::Dot"), Connect("Model::Hand"), Connect("Model::Props")});
    return scene;
}

}  // namespace

// Returns nine files: four pairs of tree and version in two encodings make eight, and the last is
// one more text file.
std::vector<std::string> RichFbxFiles() {
    // Keeps a tree next to the version it is written with, since BuildFbx takes the two
    // separately.
    struct Generation {
        Block fields;
        int version;
    };
    // The legacy tree goes in under two version numbers, so the same fields are read as both. The
    // form of a tree has to suit its version, so connections go with kConnectedVersion and the
    // version 6 tree with 6100.
    const Generation generations[] = {{LegacyScene(), kLegacyVersion},
                                      {LegacyScene(), 2000},
                                      {ConnectedScene(), kConnectedVersion},
                                      {SceneInVersion6WithAllKinds(), 6100}};
    std::vector<std::string> files;
    for (const auto& [fields, version] : generations) {
        // Both encodings get the same tree, so the two files of a pair differ only in how their
        // fields are written.
        for (const test::FbxEncoding encoding : {test::FbxEncoding::kAscii, test::FbxEncoding::kBinary})
            files.push_back(test::BuildFbx(fields, {.encoding = encoding, .version = version}));
    }
    // The oldest files have no header extension.
    files.push_back(test::BuildFbx(
        LegacyScene(), {.encoding = test::FbxEncoding::kAscii, .version = 2000, .header = std::nullopt}));
    return files;
}

}  // namespace zntkit::fuzz
