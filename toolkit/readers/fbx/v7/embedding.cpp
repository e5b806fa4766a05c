/*
 * Extracts the embedded files into the media folder and points the properties that use them to the
 * extracted names. Each "File" gives a name, its content and its consumers. The name is split into
 * components first, and nothing is written unless these stay below the media folder. The file
 * target then builds the path folder by folder while the shared payload reader feeds it the bytes.
 */
#include "toolkit/readers/fbx/v7/embedding.h"

#include "platform/file_system.h"
#include "toolkit/core/ascii.h"
#include "toolkit/core/path.h"
#include "toolkit/io/import/xref_manager.h"
#include "toolkit/readers/fbx/common/binary_payload.h"

namespace zntkit::fbx7 {
namespace {

// The folders below the media folder that lead to a file, and then its name.
using Components = std::vector<std::string_view>;

// None unless the name can only mean an ordinary file that lies inside the folder.
Components SplitContainedName(std::string_view name) {
    // A separator in front would make the path absolute, and one at the end would leave no file
    // name.
    if (name.empty() || IsPathSeparator(name.front()) || IsPathSeparator(name.back())) return {};
    Components components;
    for (std::string_view part; !(part = ascii::TakeToken(name, "/\\")).empty();) {
        if (IsPlainFileName(part)) {
            components.push_back(part);
        } else if (part == ".." && !components.empty()) {
            // Going up is allowed only within what the name itself has entered: "tex/../a.png"
            // becomes "a.png", while "../a.png" has nothing to drop and is refused. The components
            // are views into the name, which has to outlive them.
            components.pop_back();
        } else if (part != ".") {
            return {};
        }
    }
    return components;
}

// False for a link too, whatever it points to.
bool EnsurePlainFolder(const std::string& path) {
    // The result isn't needed, since the folder may be there already; the status below decides.
    platform::MakeFolder(path);
    const auto status = platform::GetStatus(path, platform::Links::kDoNotFollow);
    return status && status->kind == platform::FileKind::kFolder;
}

// Replaces a file that is there, but writes through no link. A file that it began and didn't finish is
// removed.
class KFbxBinaryFileTarget final : public fbx::KFbxBinaryTarget {
public:
    // The folder ends with a separator, and there is at least one component.
    KFbxBinaryFileTarget(std::string_view folder, std::span<const std::string_view> components)
        : path_(folder), components_(components) {}

    ~KFbxBinaryFileTarget() override {
        // Closed before it is removed, because some platforms don't delete an open file.
        file_.reset();
        if (partly_written_) platform::RemoveFile(path_);
    }

    bool Begin(int /*size*/) override {
        // Each folder is checked before the path goes deeper, so no link is followed on the way.
        // With "m.fbm/" and the components "tex" and "a.png", the path grows to "m.fbm/tex/" and
        // then to "m.fbm/tex/a.png".
        for (const std::string_view folder : components_.first(components_.size() - 1)) {
            if (!EnsurePlainFolder(path_ += folder)) return false;
            path_ += '/';
        }
        path_ += components_.back();
        file_ = platform::OpenFile(path_, "wb", platform::Links::kDoNotFollow);
        // From here on the file counts as unfinished, and the destructor removes it unless Finish
        // clears the mark. If the opening fails, whatever stands at that path isn't removed.
        partly_written_ = file_ != nullptr;
        return partly_written_;
    }

    bool Write(std::span<const std::uint8_t> chunk) override {
        return chunk.empty() || std::fwrite(chunk.data(), 1, chunk.size(), file_.get()) == chunk.size();
    }

    bool Finish() override {
        // Buffered bytes may reach the disk only on closing, so a full disk can show up as late as
        // this. The mark then stays and the file is removed.
        partly_written_ = !platform::CloseChecked(std::move(file_));
        return !partly_written_;
    }

private:
    std::string path_;
    std::span<const std::string_view> components_;
    platform::File file_;
    bool partly_written_ = false;
};

void ReadContent(fbx::ReadContext& context, const KString& folder, std::string_view file_name) {
    const FieldScope content{context.file, "Content"};
    const Components components = SplitContainedName(file_name);
    if (!content || components.empty()) return;
    // The target keeps only a span of the components, so they are declared first and outlive it.
    KFbxBinaryFileTarget target(folder, components);
    // A failure is already recorded on the file and the reader, so the result isn't used.
    fbx::ReadBinaryData(context, target);
}

// An index outside the list replaces nothing.
KString ReplaceToken(std::string_view list, int index, std::string_view replacement) {
    // The list is rebuilt token by token. With the tokens a, b and c, index 1 and the replacement
    // x, the result holds a, x and c; index 5 gives a, b and c again.
    KString result;
    std::string_view token;
    for (int i = 0; !(token = ascii::TakeToken(list, kUrlSeparator)).empty(); ++i) {
        if (i > 0) result += kUrlSeparator;
        result += i == index ? replacement : token;
    }
    return result;
}

void ReadEmbeddedConsumers(fbx::ReadContext& context, std::string_view file_name) {
    KFbx& file = context.file;
    const FieldBlock consumers{file, "Consumers"};
    if (!consumers) return;
    while (const FieldScope consumer{file, "Consumer"}) {
        // The key, the property's name and the index are successive values of the field and are
        // read in that order. A consumer whose object isn't in the map is skipped.
        const KFbxObject* const object = context.objects.Find(context.ReadKey());
        if (!object) continue;
        const KFbxPropertyHandle urls = object->RootProperty.FindHierarchical(file.FieldReadString());
        const int index = file.FieldReadInt();
        // A property that already has this name at the index is left alone, so it isn't set
        // without need.
        if (urls.IsValid() && KFbxXRefManager::GetUrl(urls, index).View() != file_name) {
            urls.Set(ReplaceToken(urls.Get<KString>(), index, file_name));
        }
    }
}

}  // namespace

void ReadEmbedding(fbx::ReadContext& context) {
    KFbx& file = context.file;
    const FieldBlock section{file, "Embedding"};
    // Tested before the media folder is requested, since that request may create it; a section
    // without files leaves no folder behind.
    if (!section || file.FieldGetInstanceCount("File") == 0) return;
    const KString folder = file.GetMediaFolder(true);
    if (folder.IsEmpty()) {
        file.GetError().SetLastError(KFbx::kNoSpaceLeft,
                                     "Unable to create .fbm folder to extract embedded files.");
        context.reader.FailAs(file);
        return;
    }

    while (const FieldScope field{file, "File"}) {
        const BlockScope block{file};
        if (!block) continue;
        const std::string_view file_name = file.FieldReadNamedString("Filename");
        ReadContent(context, folder, file_name);
        ReadEmbeddedConsumers(context, file_name);
    }
}

}  // namespace zntkit::fbx7
