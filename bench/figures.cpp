/*
 * Describes each figure as a bundle of closures, and neither writes nor times anything while it
 * builds the list. The closures capture by copy, so a figure outlives the models and shapes it was
 * made from. A caller runs `write_files` first, since `work` and `baseline` mostly open the files
 * that it leaves, then divides the one time by the other and holds the ratio against `target`.
 * File names derive from the format and the shape where several figures share a model, so such a
 * model is written once.
 */
#include "bench/figures.h"

#include <fstream>

#include "bench/block_cycles.h"
#include "bench/floors.h"
#include "bench/host_work.h"
#include "bench/measuring.h"
#include "bench/models/writers.h"
#include "platform/file_system.h"

namespace zntbench {
namespace {

using Writer = std::string (*)(const Shape&);

struct Format {
    const char* name;
    const char* title;
    const char* extension;
    Writer write;
    double (*floor)(const std::string&, const Shape&);
    // The most that a load may take, as a multiple of `floor`: at 3, a floor of 0.1 s allows 0.3
    // s. 3DS, whose floor decodes nothing, is allowed 6.
    double load_target;
    // Goes into the shape, where it also decides whether playing the model must show meshes that
    // move.
    bool animates;
};

// Has a name of its own because the frame, cache and clone figures use this format outside the
// table.
constexpr Format kFbx6Binary{"fbx6_binary", "FBX 6 binary", ".fbx", WriteFbx6Binary, BinaryFbxFloor, 3, true};
constexpr Format kFormats[] = {
    {"obj", "OBJ", ".obj", WriteObj, TextFloor, 3, false},
    {"collada", "Collada", ".dae", WriteCollada, XmlFloor, 3, false},
    {"fbx6_ascii", "FBX 6 ascii", ".fbx", WriteFbx6Ascii, TextFloor, 3, true},
    kFbx6Binary,
    {"fbx7_ascii", "FBX 7 ascii", ".fbx", WriteFbx7Ascii, TextFloor, 3, true},
    {"fbx7_binary", "FBX 7 binary", ".fbx", WriteFbx7Binary, BinaryFbxFloor, 3, true},
    {"3ds", "3DS", ".3ds", Write3ds, PlainFloor, 6, false},
};

struct ModelFile {
    // Keeps a file that exists, whatever it holds. After a change to a writer, the old models must
    // be deleted before new ones are made.
    void Write() const {
        if (zntkit::platform::IsRegularFile(path)) return;
        // The flush comes before the test, so that a full disk shows here: the stream's destructor
        // would drop the error of bytes still in its buffer.
        Require((std::ofstream{path, std::ios::binary} << write(shape)).flush().good(),
                "room for the models");
    }

    std::string path;
    Shape shape;
    Writer write;
};

// The format overrides the shape's `animated`, so the name need not tell it. The name does carry
// the format and both counts: 300 meshes of 4 triangles as OBJ become "obj_300x4.obj". Equal
// arguments thus lead to the same file.
ModelFile Model(const std::string& folder, const Format& format, Shape shape) {
    shape.animated = format.animates;
    const std::string size = std::to_string(shape.meshes) + 'x' + std::to_string(shape.TrianglesPerMesh());
    return {folder + '/' + format.name + '_' + size + format.extension, shape, format.write};
}

// "1,000,000 triangles"
std::string Counted(std::uint64_t count, const std::string& things) {
    std::string digits = std::to_string(count);
    // Works from the right, so an insertion never shifts the places still to come: 1234567 becomes
    // 1234,567 and then 1,234,567. Stopping at 3 keeps a comma from the front of 100.
    for (std::size_t end = digits.size(); end > 3; end -= 3) {
        digits.insert(end - 3, ",");
    }
    return digits + ' ' + things;
}

// Giving `file_and_frame_bytes` earns the figure two more rows, for peak memory and for mapped
// pages. It asks for the size of the model's file, so it too may be called only after
// `write_files`.
Figure LoadFigure(const Format& format, const ModelFile& model) {
    return {
        .name = std::string{"load/"} + format.name,
        .work_text = "Load of " + Counted(model.shape.Triangles(), "triangles, ") + format.title,
        .baseline_text = "the floor",
        .target = format.load_target,
        .write_files = [=] { model.Write(); },
        .work = [=] { return TimeLoad(model.path, model.shape); },
        .baseline = [=] { return format.floor(model.path, model.shape); },
        .file_and_frame_bytes =
            [=] { return zntkit::platform::GetStatus(model.path).value().size + FrameBytes(model.shape); }};
}

// `many` has ten times the meshes of `few`, so a cost that grows in step with them gives a ratio
// of 10 and a quadratic one nears 100. The target of 15 leaves room for noise but not for the
// latter.
Figure GrowthFigure(const Format& format, const ModelFile& many, const ModelFile& few) {
    return {.name = std::string{"growth/"} + format.name,
            .work_text =
                "Load, ten frames and release of " + Counted(many.shape.meshes, "meshes, ") + format.title,
            .baseline_text = Counted(few.shape.meshes, "meshes"),
            .target = 15,
            .write_files = [=] { many.Write(), few.Write(); },
            .work = [=] { return TimeLifetime(many.path, many.shape); },
            .baseline = [=] { return TimeLifetime(few.path, few.shape); }};
}

// Both models have the same nodes and differ in triangles. A ratio of at most 1.5 can hold only
// while the cost of a frame hardly depends on the triangles.
Figure FrameFigure(const ModelFile& large, const ModelFile& coarse) {
    return {.name = "frame",
            .work_text = "A frame at a new time, " + Counted(large.shape.Triangles(), "triangles"),
            .baseline_text = Counted(coarse.shape.Triangles(), "triangles"),
            .target = 1.5,
            .write_files = [=] { large.Write(), coarse.Write(); },
            .work = [=] { return TimeFrame(large.path, large.shape); },
            .baseline = [=] { return TimeFrame(coarse.path, coarse.shape); }};
}

Figure CacheFigure(const ModelFile& model) {
    // Must name the file that the library writes for this model, as the baseline reads it
    // directly: "a/b.fbx" gives "a/b.cache". The last dot is the extension's, even if a folder's
    // name has dots, because Model always appends an extension.
    const std::string cache_path = model.path.substr(0, model.path.rfind('.')) + ".cache";
    return {.name = "cache",
            .work_text = "Load from the cache file",
            .baseline_text = "reading its bytes",
            .target = 2,
            .write_files = [=] { model.Write(), WriteCacheFile(model.path, model.shape); },
            .work = [=] { return TimeCacheLoad(model.path, model.shape); },
            .baseline = [=] { return ReadFloor(cache_path); }};
}

// Both sides prepare their source before their clocks start, so each counts one copy into new
// memory.
Figure CloneFigure(const ModelFile& model) {
    return {.name = "clone",
            .work_text = "Cloning a frame",
            .baseline_text = "copying its bytes",
            .target = 2,
            .write_files = [=] { model.Write(); },
            .work = [=] { return TimeClone(model.path, model.shape); },
            .baseline = [=] { return CopyFloor(model.shape); }};
}

// The most that the load of the full size may take: half of the 720 MB it took before nodes and meshes kept
// what they rarely use apart, and a little under.
constexpr std::uint64_t kGroupsPeakLimit = 350'000'000;

// The ratio is the peak of `work` over `kGroupsPeakLimit`, so a target of 1 means the limit
// itself. The limit does not scale with `groups`: 1,000 groups are held against the same 350 MB as
// 100,000. The baseline of zero is there for a run of that step by hand; the table skips it.
Figure GroupsFigure(const std::string& folder, int groups) {
    const std::string path = folder + "/groups_" + std::to_string(groups) + ".obj";
    return {.name = "groups/obj",
            .work_text = "Peak memory of an OBJ of " + Counted(groups, "one-triangle groups"),
            .baseline_text = "the most it may take",
            .target = 1,
            .write_files =
                [=] {
                    if (zntkit::platform::IsRegularFile(path)) return;
                    Require((std::ofstream{path, std::ios::binary} << WriteObjGroups(groups)).flush().good(),
                            "room for the models");
                },
            .work = [=] { return TimeLoadOfTriangles(path, groups); },
            .baseline = [] { return 0.0; },
            .reference_bytes = kGroupsPeakLimit};
}

// Two files share one shape. The library is given the model, while the baseline opens the samples
// alone, so both must be written before either side is timed.
Figure Pc2Figure(const std::string& folder, const Shape& shape) {
    const ModelFile model{folder + "/ripples.fbx", shape, WriteFbxWithPointCache};
    const ModelFile samples{folder + '/' + kPc2FileName, shape, WritePc2};
    return {.name = "pc2",
            .work_text = "A PC2 frame of " + Counted(shape.PointsPerMesh(), "points, indexed layout"),
            .baseline_text = "reading the sample, writing the positions",
            .target = 4,
            .write_files = [=] { model.Write(), samples.Write(); },
            .work = [=] { return TimePc2Frame(model.path, shape); },
            .baseline = [=] { return Pc2Floor(samples.path, shape); }};
}

// Places that all fell into one run of the table that once linked the cutting's copies cost as little as
// any others.
Figure CraftedPolygonFigure(const std::string& folder, int corners) {
    // Writes the file if it is lacking and answers its path, so it serves all three closures. In
    // the timed ones it runs as an argument, before the stopwatch inside TimeLoadOfPolygon starts.
    const auto file = [=](bool crafted) {
        const std::string path =
            folder + (crafted ? "/crafted_" : "/twin_") + std::to_string(corners) + ".obj";
        if (!zntkit::platform::IsRegularFile(path)) {
            Require((std::ofstream{path, std::ios::binary} << WriteObjNotchedCircle(corners, crafted))
                        .flush()
                        .good(),
                    "room for the models");
        }
        return path;
    };
    return {.name = "crafted/obj",
            .work_text = "Load of an OBJ polygon of " + Counted(corners, "corners at crafted places"),
            .baseline_text = "its twin, each x a thousandth further",
            .target = 2,
            .write_files = [=] { file(true), file(false); },
            .work = [=] { return TimeLoadOfPolygon(file(true), corners); },
            .baseline = [=] { return TimeLoadOfPolygon(file(false), corners); }};
}

// At the full sizes, cutting the comb spends the least work that a file may spend on its polygons, which
// toolkit/core/limits.h sizes to take a tenth of a second or so: about as long as loading the nearly convex
// polygon, which costs little to cut. So each unit of that work costs what the limit assumes, however the
// corners are tested against an ear's sides.
Figure CombFigure(const std::string& folder, int teeth, int convex_corners) {
    const std::string comb_path = folder + "/comb_" + std::to_string(teeth) + ".obj";
    // CraftedPolygonFigure uses this name for its twin, with the same writer and arguments, so
    // equal counts of corners may share a file.
    const std::string convex_path = folder + "/twin_" + std::to_string(convex_corners) + ".obj";
    // Has to agree with what WriteObjComb draws, as the load is checked for two triangles fewer
    // than this: 100 teeth make 404 corners and 402 triangles.
    const int comb_corners = 4 * teeth + 4;
    const auto write = [](const std::string& path, const std::string& text) {
        if (zntkit::platform::IsRegularFile(path)) return;
        Require((std::ofstream{path, std::ios::binary} << text).flush().good(), "room for the models");
    };
    return {
        .name = "comb/obj",
        .work_text = "Load of an OBJ comb of " + Counted(teeth, "teeth, cut until the least work is spent"),
        .baseline_text = "a nearly convex polygon of " + Counted(convex_corners, "corners"),
        .target = 2,
        .write_files =
            [=] {
                write(comb_path, WriteObjComb(teeth));
                write(convex_path, WriteObjNotchedCircle(convex_corners, false));
            },
        .work = [=] { return TimeLoadOfPolygon(comb_path, comb_corners); },
        .baseline = [=] { return TimeLoadOfPolygon(convex_path, convex_corners); }};
}

// The least that any allocator of blocks does for a block of its own is the C library's, which keeps what was
// freed to hand it out again.
Figure BlockFigure(int cycles) {
    // Needs no files, yet `write_files` must be callable, because it is called without a test;
    // hence the empty lambda.
    return {.name = "block",
            .work_text = "A pooled block of 64 KiB allocated, touched and freed alone",
            .baseline_text = "from the C library",
            .target = 10,
            .write_files = [] {},
            .work = [=] { return TimePooledBlock(cycles); },
            .baseline = [=] { return TimeHeapBlock(cycles); }};
}

}  // namespace

// The order here is the order of the table's rows. Each trial runs in a child process that builds
// this list again and takes the first figure whose name matches, so names must be unique, and free
// of spaces, as they are passed unquoted.
std::vector<Figure> ListFigures(const std::string& folder, const Sizes& sizes) {
    std::vector<Figure> figures;
    for (const Format& format : kFormats) {
        figures.push_back(LoadFigure(format, Model(folder, format, sizes.large)));
    }
    for (const Format& format : kFormats) {
        figures.push_back(
            GrowthFigure(format, Model(folder, format, sizes.many), Model(folder, format, sizes.few)));
    }
    // The same file as that of the load figure for this format, as format and shape are equal.
    const ModelFile large = Model(folder, kFbx6Binary, sizes.large);
    figures.push_back(FrameFigure(large, Model(folder, kFbx6Binary, sizes.coarse)));
    figures.push_back(CacheFigure(large));
    figures.push_back(CloneFigure(large));
    figures.push_back(Pc2Figure(folder, sizes.cached));
    figures.push_back(GroupsFigure(folder, sizes.groups));
    figures.push_back(CraftedPolygonFigure(folder, sizes.crafted_corners));
    figures.push_back(CombFigure(folder, sizes.comb_teeth, sizes.convex_corners));
    figures.push_back(BlockFigure(sizes.block_cycles));
    return figures;
}

}  // namespace zntbench
