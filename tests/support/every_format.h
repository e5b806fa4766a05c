// A small but rich model in each format that the library reads. Some names are long enough to be allocated.
#pragma once

#include <tiffio.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/cached_model.h"
#include "tests/support/collada_builder.h"
#include "tests/support/fbx5_fields.h"
#include "tests/support/fbx7_sample_scene.h"
#include "tests/support/point_cache_builder.h"
#include "tests/support/studio_builder.h"
#include "tests/support/temp_folder.h"

namespace zntkit::test {

struct ModelFiles {
    std::string label;
    std::string extension;
    std::string content;
    std::map<std::string, std::string> beside{};
    // The bytes of the image that the model embeds, if any.
    std::string embedded{};

    // Answers the model's path.
    std::string WriteTo(const TempFolder& folder) const {
        for (const auto& [name, bytes] : beside) {
            folder.Write(name, bytes);
        }
        return folder.Write(label + '.' + extension, content);
    }
};

inline void PrintTo(const ModelFiles& model, std::ostream* stream) {
    *stream << model.label;
}

namespace every_format {

inline ModelFiles Obj() {
    return {"Obj",
            "obj",
            "mtllib materials_of_the_pane.mtl\nv 0 0 0\nv 1.5 0 0\nv 1.5 1.25 0\nv 0 1.25 0.5\n"
            "vt 0.25 0.5\nvt 0.75 0.5\nvn 0 0.6 0.8\n"
            "g PaneWithARatherLongName\nusemtl GlassWithARatherLongName\nf 1/1/1 2/2/1 3/1/1 4/2/1\n"
            "g Rim\ns 1\nusemtl Lead\nf 1 2 4\n",
            {{"materials_of_the_pane.mtl",
              "newmtl GlassWithARatherLongName\nKd 0.5 0.25 0.75\nKs 0.5 0.5 0.5\nNs 12.5\nd 0.5\n"
              "map_Kd frost_with_a_rather_long_name.tga\nnewmtl Lead\nKd 0.2 0.2 0.3\n"}}};
}

inline std::string Collada() {
    using namespace dae;
    const std::string joints = Input("JOINT", "names");
    const std::string skin =
        dae::Element("skin",
                     Names("names", "hip", 1) + Source("weights", "0.75", 1) +
                         Source("inverses", "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1", 1, 16) +
                         dae::Element("joints", joints + Input("INV_BIND_MATRIX", "inverses")) +
                         dae::Element("vertex_weights", joints + Input("WEIGHT", "weights", 1) +
                                                            "<vcount>1 1 0 0</vcount><v>0 0 0 0</v>"),
                     "source='#g'");
    return Document(
        Shading(Effect("e", "phong",
                       Color("specular", "0.5 0.25 0 1") + "<diffuse><texture texture='i'/></diffuse>"),
                Material("m", "e"),
                "<image id='i'><init_from>wood_with_a_rather_long_name.png</init_from></image>") +
        Geometry("g", Triangle("s")) +
        dae::Element("library_controllers", dae::Element("controller", skin, "id='skin'")) +
        Camera("lens", "<yfov>30.5</yfov>") + Light("lamp", "point", "<color>1 0.5 0.25</color>") +
        Animation("a/t.Y", Source("times", "0 1.5", 2) + Source("values", "0.5 8.25", 2)) +
        Scene(Node("a", "<translate sid='t'>1.5 0 0</translate>" + Instance("geometry", "g", Bind("s", "m")),
                   "name='PaneWithARatherLongName'") +
              Node("hip", "", "sid='hip' type='JOINT'") + Node("body", Instance("controller", "skin")) +
              Node("b", Instance("camera", "lens")) + Node("c", Instance("light", "lamp"))));
}

inline std::string Fbx5(FbxEncoding encoding) {
    using namespace fbx5;
    const std::string pane = "PaneWithARatherLongName";
    const Block fields{
        Null("Parent", {{"Children", "Model::" + pane}, PlacedAt(1.5, 2, 3)}),
        Mesh(pane, {LegacyMaterial("Glass", 0.25),
                    {"MaterialAssignation", "AllSame"},
                    LegacyTexture("Frost"),
                    {"TextureMode", "ByModel"}}),
        Media({Clip("Frost", {{"Filename", "maps/frost_with_a_rather_long_name.tga"}})}),
        Takes({{"Model", "Model::Parent", Block{Slide({{0, 0}, {2, 8.5}})}}}),
    };
    return BuildFbx(fields, {.encoding = encoding, .version = kLegacyVersion});
}

// The version 6 sample scene with more objects and connections.
inline std::string SampleSceneWith(const Block& objects, const Block& connections, FbxEncoding encoding) {
    using namespace fbx6;
    enum Section { kDefinitions, kObjects, kConnections, kTakes };
    Block sample = sample::SceneInVersion6();
    return BuildFbx(Scene(sample[kObjects].Add(objects).block, sample[kConnections].Add(connections).block,
                          {sample[kTakes]}),
                    {.encoding = encoding});
}

// The sample scene, and a NURBS sheet and a skinned marker beside it.
inline std::string Fbx6(FbxEncoding encoding) {
    using namespace fbx6;
    const std::string marker = "TextPointWithARatherLongName";
    const Block more_objects{
        Model("Sheet", "Nurb",
              {{"NurbOrder", 2, 2},
               {"Form", "Open", "Open"},
               {"Step", 2, 2},
               {"Dimensions", 2, 2},
               {"Points", Doubles({0, 0, 0, 1, 4.5, 0, 0, 1, 0, 2, 0, 1, 4, 2, 0, 1})},
               {"KnotVectorU", Doubles({0, 0, 1, 1})},
               {"KnotVectorV", Doubles({0, 0, 1, 1})}}),
        Model(marker, "Mesh",
              {{"Vertices", Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0})}, {"PolygonVertexIndex", 0, 1, -3}}),
        Model("Bone", "LimbNode"),
        {"Deformer", "Deformer::Skin", "Skin", Block{}},
        {"Deformer", "SubDeformer::Cluster", "Cluster", Block{{"Indexes", 0, 1}, {"Weights", 0.5, 1.0}}},
    };
    const Block more_connections{
        Connect("Model::Sheet"),
        Connect("Model::Bone"),
        Connect("Model::" + marker, "Model::Crate"),
        Connect("Deformer::Skin", "Model::" + marker),
        Connect("SubDeformer::Cluster", "Deformer::Skin"),
        Connect("Model::Bone", "SubDeformer::Cluster"),
    };
    return SampleSceneWith(more_objects, more_connections, encoding);
}

inline std::vector<double> Wave(int frame) {
    return {0, 0, frame * 0.5, 1, 0, frame * 0.25, 0, 1, 0};
}

inline constexpr int kWaveFrames = 9;

inline ModelFiles Pc2() {
    std::vector<std::vector<float>> samples;
    for (int frame = 0; frame < kWaveFrames; ++frame) {
        const std::vector<double> points = Wave(frame);
        samples.emplace_back(points.begin(), points.end());
    }
    return {"Pc2", "fbx", CachedModel("wave.pc2"), {{"wave.pc2", Pc2File(samples)}}};
}

inline ModelFiles Channels(const std::string& label, bool per_frame) {
    CacheChannel channel{kCachedChannel, {}};
    for (int frame = 0; frame < kWaveFrames; ++frame) {
        channel.samples[frame * kDefaultCacheTimePerFrame] = Wave(frame);
    }
    return {label, "fbx", CachedModel(label + ".xml"), ChannelCache{{channel}, per_frame}.Files(label)};
}

// Two by two pixels of 8-bit RGB in one uncompressed strip.
inline std::string TinyTiff() {
    std::string bytes;
    const auto append = [&bytes](std::uint32_t value, int size) {
        for (int byte = 0; byte < size; ++byte)
            bytes += static_cast<char>(value >> (8 * byte) & 0xff);
    };
    constexpr int kEntryCount = 9;
    constexpr std::uint32_t kDirectoryAt = 8;
    constexpr std::uint32_t kSamplesAt = kDirectoryAt + 2 + kEntryCount * 12 + 4;
    constexpr std::uint32_t kStripAt = kSamplesAt + 3 * 2;
    constexpr std::uint32_t kStripSize = 2 * 2 * 3;
    const std::uint32_t entries[kEntryCount][4] = {
        {TIFFTAG_IMAGEWIDTH, TIFF_SHORT, 1, 2},
        {TIFFTAG_IMAGELENGTH, TIFF_SHORT, 1, 2},
        {TIFFTAG_BITSPERSAMPLE, TIFF_SHORT, 3, kSamplesAt},
        {TIFFTAG_COMPRESSION, TIFF_SHORT, 1, COMPRESSION_NONE},
        {TIFFTAG_PHOTOMETRIC, TIFF_SHORT, 1, PHOTOMETRIC_RGB},
        {TIFFTAG_STRIPOFFSETS, TIFF_LONG, 1, kStripAt},
        {TIFFTAG_SAMPLESPERPIXEL, TIFF_SHORT, 1, 3},
        {TIFFTAG_ROWSPERSTRIP, TIFF_SHORT, 1, 2},
        {TIFFTAG_STRIPBYTECOUNTS, TIFF_LONG, 1, kStripSize},
    };
    append(TIFF_LITTLEENDIAN, 2);
    append(TIFF_VERSION_CLASSIC, 2);
    append(kDirectoryAt, 4);
    append(kEntryCount, 2);
    for (const auto& [tag, type, count, value] : entries) {
        append(tag, 2);
        append(type, 2);
        append(count, 4);
        append(value, 4);
    }
    append(0, 4);
    for (int sample = 0; sample < 3; ++sample)
        append(8, 2);
    for (std::uint32_t sample = 0; sample < kStripSize; ++sample)
        bytes += static_cast<char>(40 + 16 * sample);
    return bytes;
}

// The sample scene with its texture's image embedded, as the file was named and in the format that `content`
// says.
inline ModelFiles EmbeddedImage(const std::string& label, const char* name, const std::string& content,
                                bool original_format, FbxEncoding encoding) {
    using namespace fbx6;
    const FbxField video{"Video", "Video::Bark", "Clip",
                         Block{Properties({Property("Path", "charptr", "", name)}),
                               {"Version", 101},
                               {"OriginalFormat", original_format ? 1 : 0},
                               {"Content", Raw(content)}}};
    const FbxField connection = Connect("Video::Bark", std::string("Texture::") + sample::kTextureName);
    return {label, "fbx", SampleSceneWith({video}, {connection}, encoding), {}, content};
}

}  // namespace every_format

// No two have a file name in common, so they can share a folder.
inline std::vector<ModelFiles> ModelOfEveryFormat() {
    using namespace every_format;
    using enum FbxEncoding;
    return {
        Obj(),
        {"Studio", "3ds", studio::SampleFile()},
        {"Collada", "dae", Collada()},
        {"Fbx5Ascii", "fbx", Fbx5(kAscii)},
        {"Fbx5Binary", "fbx", Fbx5(kBinary)},
        {"Fbx6Ascii", "fbx", Fbx6(kAscii)},
        {"Fbx6Binary", "fbx", Fbx6(kBinary)},
        {"Fbx7Ascii", "fbx", v7::Build(sample::SceneInVersion7(), kAscii)},
        {"Fbx7Compressed", "fbx", v7::Build(sample::SceneInVersion7(), kCompressed)},
        Pc2(),
        Channels("ChannelsInOneFile", false),
        Channels("ChannelsPerFrame", true),
    };
}

// Models whose images are embedded: the reader writes them out beside the model, and converts a TIFF image.
inline std::vector<ModelFiles> ModelWithEmbeddedImage() {
    using namespace every_format;
    return {
        EmbeddedImage("EmbeddedTiff", "bark.jpg", TinyTiff(), false, FbxEncoding::kBinary),
        EmbeddedImage("EmbeddedPng", "bark.png", "\x89PNG\r\n\x1a\n, not decoded", true, FbxEncoding::kAscii),
    };
}

// Milliseconds within every model's animation, each in another frame.
inline constexpr std::uint32_t kPlayTimes[] = {100, 200, 40};

}  // namespace zntkit::test
