#include "toolkit/io/import/processors/xref_copy.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/file_system.h"
#include "toolkit/core/ascii.h"
#include "toolkit/core/file_system.h"
#include "toolkit/core/path.h"
#include "toolkit/io/import/xref_manager.h"
#include "toolkit/object/message/message.h"
#include "toolkit/object/property/property_setup.h"
#include "toolkit/scene/document/collection.h"
#include "toolkit/scene/document/library.h"

namespace zntkit {
namespace {

constexpr char kCopyFailed[] = R"({object}.{property}: Unable to copy copy "{source}" to "{dest}".)";

// Whether the name, joined to a folder, stays below it.
bool StaysInside(TextView name) {
    std::string_view rest = name;
    while (!rest.empty()) {
        if (ascii::TakeToken(rest, "/\\") == "..") return false;
    }
    return KFbxIsRelativePath(name);
}

// Calls visit with each URL of a property's value.
template <class Visit>
void ForEachUrl(const KString& value, Visit visit) {
    std::string_view rest = value;
    for (std::string_view url; !(url = ascii::TakeToken(rest, kUrlSeparator)).empty();)
        visit(url);
}

// The name in the output folder that a URL's copy asks for.
KString WantedName(const KString& url) {
    return StaysInside(url) ? url : KFbxExtractFileName(url);
}

// Names that the file system may take for one.
std::string NameKey(const KString& name) {
    return std::string(name.Lower().View());
}

// With the number before the extension of the last component.
KString Numbered(const KString& name, int number) {
    const std::string_view text = name.View();
    const std::size_t last = text.find_last_of("/\\") + 1;
    const std::size_t dot = text.rfind('.');
    const std::size_t end = dot != std::string_view::npos && dot > last ? dot : text.size();
    return KString(text.substr(0, end)) + number + text.substr(end);
}

bool IsUpToDate(const KString& copy, const KString& source) {
    return KFbxFileExists(copy) && KFbxGetFileTime(copy) == KFbxGetFileTime(source) &&
           KFbxGetFileSize(copy) == KFbxGetFileSize(source);
}

// Whether the two files hold the same bytes; false when either can't be read to its end.
bool HoldsSameBytes(const KString& copy, const KString& source) {
    constexpr std::size_t kBlockSize = 1 << 16;
    const std::optional<platform::FileStatus> copy_status = platform::GetStatus(copy);
    const std::optional<platform::FileStatus> source_status = platform::GetStatus(source);
    if (!copy_status || !source_status || copy_status->size != source_status->size) return false;
    const platform::File first = platform::OpenFile(copy, "rb");
    const platform::File second = platform::OpenFile(source, "rb");
    if (!first || !second) return false;
    std::vector<char> mine(kBlockSize), theirs(kBlockSize);
    for (;;) {
        const std::size_t count = std::fread(mine.data(), 1, kBlockSize, first.get());
        if (std::fread(theirs.data(), 1, kBlockSize, second.get()) != count ||
            !std::equal(mine.begin(), mine.begin() + count, theirs.begin())) {
            return false;
        }
        if (count < kBlockSize) return !std::ferror(first.get()) && !std::ferror(second.get());
    }
}

// Without the help of the manager's projects.
bool ResolvesInDocumentOf(const KFbxObject& object, const KString& url) {
    KString path;
    return KFbxXRefManager().GetResolvedUrl(url, object.GetDocument(), path);
}

bool IsInSystemLibrary(const KFbxObject& object) {
    const KFbxLibrary* library = object.GetDocument<KFbxLibrary>();
    return library && library->IsSystemLibrary();
}

bool IsSystemAsset(const KFbxObject& object, const KFbxPropertyHandle& property, const KString& url) {
    if (IsInSystemLibrary(object)) return true;
    const KString name = property.GetHierarchicalName();
    for (const KFbxObject* model = object.GetTemplateObject(); model; model = model->GetTemplateObject()) {
        if (model->RootProperty.FindHierarchical(name.CStr()).GetDataType() != property.GetDataType())
            return false;
        if (IsInSystemLibrary(*model) && ResolvesInDocumentOf(*model, url)) return true;
    }
    return false;
}

}  // namespace

bool KFbxProcessorXRefCopy::ConstructProperties(bool force) {
    KFbxProcessor::ConstructProperties(force);
    const PropertySetup setup(*this, force);
    setup.Declare(OutputDirectory, "OutputDirectory", DataType::kString, "");
    setup.Declare(UpdateProperties, "UpdateProperties", DataType::kBool, true);
    setup.Declare(TrackUpdatedProperties, "TrackUpdatedProperties", DataType::kBool, false);
    setup.Declare(ForceCopy, "ForceCopy", DataType::kBool, true);
    setup.Declare(CopyFileTimes, "CopyFileTimes", DataType::kBool, true);
    return true;
}

bool KFbxProcessorXRefCopy::BeginProcess() {
    copy_of_source_.clear();
    namesakes_.clear();
    return KFbxDirectoryIterator().OpenPath(OutputDirectory.Get());
}

bool KFbxProcessorXRefCopy::ProcessObject(KFbxObject& object) {
    HoldNamesInPlace(object);
    ForEachCopiedProperty(object, [this](const KFbxPropertyHandle& property) { CopyFilesOf(property); });
    return true;
}

bool KFbxProcessorXRefCopy::ProcessCollection(const KFbxCollection& collection) {
    for (const KFbxObject* member : collection.Sources())
        HoldNamesInPlace(*member);
    return KFbxProcessor::ProcessCollection(collection);
}

bool KFbxProcessorXRefCopy::ValidPropertyForXRefCopy(const KFbxObject& /*object*/,
                                                     const KFbxPropertyHandle& property) const {
    return property.GetDataType() == DataType::kXRefUrl && !property.Get<KString>().IsEmpty();
}

template <class Visit>
void KFbxProcessorXRefCopy::ForEachCopiedProperty(const KFbxObject& object, Visit visit) const {
    const KFbxPropertyHandle& root = object.RootProperty;
    for (auto property = root.GetFirstDescendant(); property.IsValid();
         property = root.GetNextDescendant(property)) {
        if (ValidPropertyForXRefCopy(object, property)) visit(property);
    }
}

void KFbxProcessorXRefCopy::HoldNamesInPlace(const KFbxObject& object) {
    ForEachCopiedProperty(object, [this](const KFbxPropertyHandle& property) {
        ForEachUrl(property.Get<KString>(), [&](std::string_view written_url) {
            const KString url = KFbxCleanPath(written_url);
            KString source;
            if (!Resolve(property, url, source)) return;
            const KString wanted = WantedName(url);
            if (StaysInside(wanted) && IsInPlace(wanted, source)) Hold(source, wanted, Placement::kInPlace);
        });
    });
}

void KFbxProcessorXRefCopy::CopyFilesOf(const KFbxPropertyHandle& property) {
    const KString previous_value = property.Get<KString>();
    KString urls;
    ForEachUrl(previous_value, [&](std::string_view url) {
        if (!urls.IsEmpty()) urls += kUrlSeparator;
        urls += CopyUrl(property, url);
    });
    if (!UpdateProperties.Get()) return;
    if (TrackUpdatedProperties.Get()) Track(property, previous_value);
    property.Set(urls);
}

bool KFbxProcessorXRefCopy::Resolve(const KFbxPropertyHandle& property, const KString& url,
                                    KString& source) const {
    const KFbxXRefManager without_projects;
    const KFbxXRefManager* shared = GetManager()->GetXRefManager();
    return (shared ? *shared : without_projects)
        .GetResolvedUrl(url, property.GetOwner()->GetDocument(), source);
}

KString KFbxProcessorXRefCopy::CopyUrl(const KFbxPropertyHandle& property, const KString& written_url) {
    const KString url = KFbxCleanPath(written_url);
    KString source;
    if (!Resolve(property, url, source)) {
        if (missing_file_handler_) missing_file_handler_(url, property);
        return url;
    }
    const KString wanted = WantedName(url);
    if (!StaysInside(wanted)) {
        ReportFailedCopy(property, Destination(wanted), source);
        return written_url;
    }
    const Copy& copy = PlaceCopy(wanted, source);
    const KString destination = Destination(copy.name);
    if (CopyIfNeeded(destination, source, copy.placement)) return copy.name;
    ReportFailedCopy(property, destination, source);
    return written_url;
}

KString KFbxProcessorXRefCopy::Destination(const KString& name) const {
    return KFbxJoinAndCleanPath(OutputDirectory.Get(), name);
}

bool KFbxProcessorXRefCopy::IsInPlace(const KString& name, const KString& source) const {
    return platform::IsSameFile(Destination(name), source);
}

std::optional<KFbxProcessorXRefCopy::Placement> KFbxProcessorXRefCopy::PlacementAt(
    const KString& name, const KString& source) const {
    const KString destination = Destination(name);
    // A folder in the way is no file to lose; the copy fails and says so.
    const std::optional<platform::FileStatus> status =
        platform::GetStatus(destination, platform::Links::kDoNotFollow);
    if (!status || status->kind == platform::FileKind::kFolder) return Placement::kNewCopy;
    // A file that holds the source's bytes already is its copy, whatever its time: a run of an unchanged
    // scene finds the names that the one before it gave.
    if (!ForceCopy.Get() && IsUpToDate(destination, source)) return Placement::kEarlierCopy;
    if (HoldsSameBytes(destination, source)) return Placement::kEarlierCopy;
    return std::nullopt;
}

const KFbxProcessorXRefCopy::Copy& KFbxProcessorXRefCopy::PlaceCopy(const KString& wanted,
                                                                    const KString& source) {
    if (const auto known = copy_of_source_.find(std::string(source.View())); known != copy_of_source_.end())
        return known->second;
    if (IsInPlace(wanted, source)) return Hold(source, wanted, Placement::kInPlace);

    // A name is tried once in a run: whoever held it then holds it still.
    const auto [namesake, fresh] = namesakes_.try_emplace(NameKey(wanted), 0);
    int& tried = namesake->second;
    std::optional<Placement> placement = fresh ? PlacementAt(wanted, source) : std::nullopt;
    KString name = wanted;
    while (!placement) {
        name = Numbered(wanted, ++tried);
        if (namesakes_.try_emplace(NameKey(name), 0).second) placement = PlacementAt(name, source);
    }
    return Hold(source, name, *placement);
}

const KFbxProcessorXRefCopy::Copy& KFbxProcessorXRefCopy::Hold(const KString& source, const KString& name,
                                                               Placement placement) {
    namesakes_.try_emplace(NameKey(name), 0);
    return copy_of_source_.try_emplace(std::string(source.View()), Copy{name, placement}).first->second;
}

// Only a copy of this run is renewed: the run found nothing else at its name.
bool KFbxProcessorXRefCopy::CopyIfNeeded(const KString& destination, const KString& source,
                                         Placement placement) const {
    if (placement != Placement::kNewCopy) return true;
    if (!ForceCopy.Get() && IsUpToDate(destination, source)) return true;
    if (!KFbxCreateFolderRecursive(destination) || !KFbxCopyFile(destination, source)) return false;
    if (CopyFileTimes.Get()) KFbxSetFileTime(destination, KFbxGetFileTime(source));
    return true;
}

void KFbxProcessorXRefCopy::ReportFailedCopy(const KFbxPropertyHandle& property, const KString& destination,
                                             const KString& source) const {
    std::unique_ptr<KFbxLogMsg> message = KFbxLogMsg::CreateError(kCopyFailed, "");
    message->SetField("object", property.GetOwner()->GetName());
    message->SetField("property", property.GetHierarchicalName().CStr());
    message->SetField("source", source.CStr());
    message->SetField("dest", destination.CStr());
    EmitMessage(std::move(message));
}

void KFbxProcessorXRefCopy::Track(const KFbxPropertyHandle& property, const KString& previous_value) {
    std::vector<UpdatedProperty>& known = updated_[property.GetOwner()];
    const auto is_same = [&](const UpdatedProperty& update) { return update.property == property; };
    if (std::none_of(known.begin(), known.end(), is_same)) known.push_back({property, previous_value});
}

bool KFbxProcessorXRefCopyUserLibrary::ConstructProperties(bool force) {
    KFbxProcessorXRefCopy::ConstructProperties(force);
    const PropertySetup setup(*this, force);
    setup.Declare(CopyAllAssets, "CopyAllAssets", DataType::kBool, false);
    setup.Declare(CopyExternalAssets, "CopyExternalAssets", DataType::kBool, true);
    setup.Declare(CopyAbsoluteUrlAssets, "CopyAbsoluteUrlAssets", DataType::kBool, false);
    return true;
}

bool KFbxProcessorXRefCopyUserLibrary::ValidPropertyForXRefCopy(const KFbxObject& object,
                                                                const KFbxPropertyHandle& property) const {
    if (!KFbxProcessorXRefCopy::ValidPropertyForXRefCopy(object, property)) return false;
    if (CopyAllAssets.Get()) return true;
    const KString url = KFbxXRefManager::GetUrl(property, 0);
    if (!KFbxIsRelativePath(url)) return CopyAbsoluteUrlAssets.Get();
    return CopyExternalAssets.Get() ? !IsSystemAsset(object, property, url)
                                    : ResolvesInDocumentOf(object, url);
}

}  // namespace zntkit
