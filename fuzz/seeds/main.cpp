// write_seeds FOLDER [TEST FILES]: writes the seeds of each target into a folder of its name below FOLDER.
//
// Most seeds are the models that the tests write, which TempFolder keeps in TEST FILES on request. So
// whatever a reader is tested for is a starting point here, and every regression case too.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "fuzz/seeds/rich_fbx.h"
#include "fuzz/support/host.h"
#include "fuzz/support/require.h"
#include "platform/file_system.h"
#include "tests/support/cached_model.h"
#include "tests/support/fbx_sample_scene.h"
#include "tests/support/point_cache_builder.h"
#include "tests/support/text_encodings.h"
#include "toolkit/core/limits.h"

namespace zntkit::fuzz {
namespace {

using Files = std::vector<InputFile>;

// Empty for a file that is no model.
std::string TargetOf(const InputFile& file) {
    const std::string extension = ExtensionOf(file.name);
    if (extension == "fbx")
        return file.content.starts_with(fbx::kBinarySignature) ? "fbx_binary" : "fbx_ascii";
    if (extension == "dae") return "collada";
    if (extension == "cache") return "frame_cache";
    return extension == "3ds" || extension == "obj" || extension == "pc2" ? extension : "";
}

bool BelongsBeside(const InputFile& file, const InputFile& model) {
    const std::string extension = ExtensionOf(file.name);
    if (ExtensionOf(model.name) == "obj") return extension == "mtl";
    return ExtensionOf(model.name) == "fbx" &&
           (extension == "pc2" || extension == "xml" || extension == "mc");
}

std::vector<platform::FolderEntry> List(const std::string& folder) {
    return platform::ListFolder(folder).value();
}

Files ReadFiles(const std::string& folder) {
    Files files;
    for (const platform::FolderEntry& entry : List(folder)) {
        if (const auto content = platform::ReadWholeFile(folder + '/' + entry.name))
            files.push_back({entry.name, *content});
    }
    return files;
}

// The document with a declaration that names `encoding` in place of its own, if any.
std::string Redeclared(std::string_view document, std::string_view encoding) {
    if (const std::size_t end = document.find("?>"); document.starts_with("<?xml ") && end != document.npos)
        document.remove_prefix(end + 2);
    return "<?xml version='1.0' encoding='" + std::string(encoding) + "'?>" + std::string(document);
}

class SeedWriter {
public:
    explicit SeedWriter(std::string folder) : folder_(std::move(folder)) { platform::MakeFolder(folder_); }

    // A seed is named after its content, so equal ones are one.
    void Add(const std::string& target, const Files& files) const {
        const std::string input = JoinInput(files);
        const std::string folder = folder_ + '/' + target;
        platform::MakeFolder(folder);
        const std::string path = folder + '/' + std::to_string(std::hash<std::string>()(input));
        Require(platform::WriteWholeFile(path, input), "seeds can be written");
    }

    // Each description of a channel cache among the files, with its data files. All are renamed after the
    // model.
    void AddChannelCaches(const Files& files) const {
        for (const InputFile& description : files) {
            if (ExtensionOf(description.name) != "xml") continue;
            const std::string stem = description.name.substr(0, description.name.rfind('.'));
            Files cache{{std::string(kModelStem) + ".xml", description.content}};
            for (const InputFile& file : files) {
                if (ExtensionOf(file.name) == "mc" && file.name.starts_with(stem))
                    cache.push_back({kModelStem + file.name.substr(stem.size()), file.content});
            }
            if (cache.size() > 1) Add("channel_cache", cache);
        }
    }

    // Each XML document among the files for the guard, as it is and in UTF-16.
    void AddXmlDocuments(const Files& files) const {
        for (const InputFile& file : files) {
            const std::string extension = ExtensionOf(file.name);
            if (extension != "dae" && extension != "xml") continue;
            Add("xml_guard", {{"model.xml", file.content}});
            const std::string utf16 = Redeclared(file.content, "UTF-16");
            Add("xml_guard", {{"model.xml", "\xFF\xFE" + test::InUtf16(utf16)}});
            Add("xml_guard", {{"model.xml", "\xFE\xFF" + test::InUtf16(utf16, test::Order::kBigEndian)}});
        }
    }

    // Each model among the files, with those that it may ask for.
    void AddModels(const Files& files) const {
        for (const InputFile& model : files) {
            if (TargetOf(model).empty()) continue;
            Files seed{model};
            std::copy_if(files.begin(), files.end(), std::back_inserter(seed),
                         [&](const InputFile& file) { return BelongsBeside(file, model); });
            Add(TargetOf(model), seed);
        }
    }

private:
    std::string folder_;
};

// A test has a folder, and in that a file for each that it wrote, with a serial number before its name.
void AddTestFiles(const SeedWriter& seeds, const std::string& folder) {
    for (const platform::FolderEntry& test : List(folder)) {
        Files files = ReadFiles(folder + '/' + test.name);
        for (InputFile& file : files)
            file.name.erase(0, file.name.find('-') + 1);
        seeds.AddModels(files);
        seeds.AddChannelCaches(files);
        seeds.AddXmlDocuments(files);
    }
}

void AddEveryFbxEncoding(const SeedWriter& seeds) {
    for (const test::FbxEncoding encoding : test::kAllFbxEncodings) {
        seeds.AddModels(
            {{"model.fbx", test::BuildFbx(test::sample::SceneInVersion6(), {.encoding = encoding})}});
    }
}

void AddRichFbx(const SeedWriter& seeds) {
    for (const std::string& file : RichFbxFiles())
        seeds.AddModels({{"model.fbx", file}});
}

void AddPointCaches(const SeedWriter& seeds) {
    const std::vector<double> rest{0, 0, 0, 1, 0, 0, 0, 1, 0};
    const std::vector<double> blown{0, 0, 1, 1, 0, 2, 0, 1, 3};
    const std::vector<float> sample(blown.begin(), blown.end());
    seeds.AddModels(
        {{"model.fbx", test::CachedModel("wind.pc2")}, {"wind.pc2", test::Pc2File(std::vector(8, sample))}});

    const test::CacheChannel channels[] = {
        {test::kCachedChannel, {{0, rest}, {250, blown}, {500, rest}, {750, blown}}},
        {test::kCachedChannel, {{0, rest}, {100, blown}, {600, rest}}, "DoubleVectorArray", std::nullopt},
        {test::kCachedChannel, {{250, {1, 2, 3}}, {375, {4, 5, 6}}}, "DoubleArray", 125},
    };
    for (const test::CacheChannel& channel : channels) {
        for (const bool per_frame : {false, true}) {
            const test::ChannelCache cache{{channel, {"other", {{0, blown}, {250, rest}}}}, per_frame};
            Files files{{"model.xml", cache.Xml()}};
            for (const auto& [name, content] : cache.Files(kModelStem)) {
                if (name.ends_with(".mc")) files.push_back({name, content});
            }
            seeds.Add("channel_cache", files);
            files.push_back({"model.fbx", test::CachedModel("model.xml")});
            seeds.AddModels(files);
        }
    }
}

void AddFrameCaches(const SeedWriter& seeds) {
    std::string text_point =
        test::BuildFbx(test::sample::SceneInVersion6(), {.encoding = test::FbxEncoding::kAscii});
    const std::string_view name = test::sample::kMeshName;
    for (std::size_t at = 0; (at = text_point.find(name, at)) != std::string::npos;) {
        text_point.replace(at, name.size(), "TextPoint");
    }
    const std::string models[] = {text_point, test::BuildFbx(test::sample::SceneInVersion6()),
                                  test::CachedModel("")};
    for (const std::string& model : models) {
        for (const LoaderOption option : {LoaderOptionBoundingBox, LoaderOptionIndexedMeshes}) {
            const InputFolder folder(model, "fbx");
            Play(folder.MainPath(), {LoaderOptionWriteCache, option});
            seeds.Add("frame_cache", {{"model.cache", folder.Read("model.cache")}});
        }
    }
}

// The edges of what the guard admits: declarations of every encoding in every other, the limit of
// attributes in each, and that of namespace declarations in scope.
void AddXmlEdges(const SeedWriter& seeds) {
    using test::InUtf16;
    using test::Order;
    std::string element = "<r";
    for (int i = 0; i < limits::kMaxXmlAttributes; ++i)
        element += " a" + std::to_string(i) + "='\xC3\xA9'";
    const std::string bodies[] = {element + "/>", element + " b='1'/>", "<r>caf\xC3\xA9 &#x1D11E;</r>"};
    const std::string_view names[] = {"UTF-8",      "utf8",   "UTF-16",   "UTF-16LE", "UTF-16BE",
                                      "ISO-8859-1", "latin1", "US-ASCII", "cp367",    "nonsense"};
    for (const std::string& body : bodies) {
        for (const std::string_view name : names) {
            const std::string text = "<?xml version='1.0' encoding='" + std::string(name) + "'?>" + body;
            for (const std::string& bytes : {text, "\xEF\xBB\xBF" + text, "\xFF\xFE" + InUtf16(text),
                                             InUtf16(text), "\xFE\xFF" + InUtf16(text, Order::kBigEndian)}) {
                seeds.Add("xml_guard", {{"model.xml", bytes}});
            }
        }
        seeds.Add("xml_guard", {{"model.xml", "<?xml version=' encoding=\"nonsense\"?>" + body}});
    }
    // Two elements, each within the limit of attributes, whose namespace declarations together pass the
    // limit of those in scope.
    std::string levels[2];
    for (int level = 0; level < 2; ++level) {
        for (int i = 0; i <= limits::kMaxXmlNamespacesInScope / 2; ++i)
            levels[level] += " xmlns:l" + std::to_string(level) + "p" + std::to_string(i) + "='urn:p'";
    }
    seeds.Add("xml_guard", {{"model.xml", "<e" + levels[0] + "><f" + levels[1] + "><l0p0:g/></f></e>"}});
    // Exactly the limit in scope, beside an attribute that only looks like a declaration, since its prefix
    // isn't a name.
    std::string declarations[2];
    for (int level = 0; level < 2; ++level) {
        for (int i = 0; i < limits::kMaxXmlNamespacesInScope / 2 - 1 + 2 * level; ++i)
            declarations[level] += " xmlns:l" + std::to_string(level) + "p" + std::to_string(i) + "='urn:p'";
    }
    seeds.Add("xml_guard",
              {{"model.xml", "<e" + declarations[0] + " xmlns:1='urn:1'><f" + declarations[1] + "/></e>"}});
}

}  // namespace
}  // namespace zntkit::fuzz

int main(int count, char** arguments) {
    using namespace zntkit::fuzz;
    if (count < 2) {
        std::fputs("usage: write_seeds FOLDER [TEST FILES]\n", stderr);
        return 2;
    }
    const SeedWriter seeds(arguments[1]);
    const Files samples = ReadFiles(ZNT_SAMPLES_FOLDER);
    seeds.AddModels(samples);
    seeds.AddXmlDocuments(samples);
    AddXmlEdges(seeds);
    AddEveryFbxEncoding(seeds);
    AddRichFbx(seeds);
    AddPointCaches(seeds);
    AddFrameCaches(seeds);
    if (count > 2) AddTestFiles(seeds, arguments[2]);
}
