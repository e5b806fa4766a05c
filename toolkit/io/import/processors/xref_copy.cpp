#include "toolkit/io/import/processors/xref_copy.h"

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>

#include "platform/file_name_key.h"
#include "platform/file_system.h"
#include "toolkit/core/ascii.h"
#include "toolkit/core/file_system.h"
#include "toolkit/core/memory.h"
#include "toolkit/core/path.h"
#include "toolkit/io/import/xref_manager.h"
#include "toolkit/object/message/message.h"
#include "toolkit/object/property/property_setup.h"
#include "toolkit/scene/document/collection.h"
#include "toolkit/scene/document/library.h"

namespace zntkit {
namespace {

// What a comparison or a hash reads of a file at once.
constexpr std::size_t kReadBlockBytes = 64 << 10;

// Textures are often far smaller than a block, and a run may read thousands of them.
std::size_t BlockBytesFor(std::uint64_t file_size) {
    return static_cast<std::size_t>(std::min<std::uint64_t>(kReadBlockBytes, file_size + 1));
}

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

// Names that the file system may take for one. Copies have always been named apart from their namesakes in
// another ASCII case too, so that a folder of copies keeps its meaning on a system that folds case.
std::string NameKey(const KString& name) {
    return platform::FileNameKey(name.Lower().View());
}

std::string PathKey(const KString& path) {
    return platform::FileNameKey(path.View());
}

// Paths of one key may still lead to different files, as "x/a" and "x /a" do on Windows.
bool LeadToOneFile(const KString& first, const KString& second) {
    return PathKey(first) == PathKey(second) && (first == second || platform::IsSameFile(first, second));
}

std::string_view LastComponent(std::string_view name) {
    return name.substr(name.find_last_of("/\\") + 1);
}

// With the number before the extension of the last component as the system stores it, so that "tex.png."
// keeps its extension where the system drops the dot; the name itself for 0.
KString Numbered(const KString& name, int number) {
    if (number == 0) return name;
    const std::string_view text = name.View();
    const std::string_view last = LastComponent(text);
    const std::string stored = platform::StoredFileName(last);
    const std::string_view stored_view = stored;
    const std::size_t dot = stored_view.rfind('.');
    const std::size_t end = dot != std::string_view::npos && dot > 0 ? dot : stored_view.size();
    return KString(text.substr(0, text.size() - last.size())) + stored_view.substr(0, end) + number +
           stored_view.substr(end);
}

// No device's name has more than one digit, so no number from this one on makes a name a device's.
constexpr int kFirstNumberOfNoDevice = 10;

// A number that gives a name that isn't plain, the wanted name's own 0 too, is passed over where a number can
// make the name plain: 1 makes COM1.png of COM.png, and LPT\u00B9.png is taken for the printer port itself. A
// number adds only digits before the extension, so it makes a name plain or not only where the name is a
// device's or one of dots and spaces, and every number past 9 gives a plain name where any does. A name that
// no number makes plain, as aux.diffuse.png, keeps its own, and the system refuses it where it is a device's.
bool IsPassedOver(const KString& name, int number) {
    const auto is_plain = [&](int with) {
        return IsPlainFileName(LastComponent(Numbered(name, with).View()));
    };
    return !is_plain(number) && is_plain(kFirstNumberOfNoDevice);
}

// Only another process that writes the output folder meanwhile takes a name from a reference, and one that
// takes every name would have copy after copy written, each in full, for as long as it goes on: past a few
// names lost, the reference fails.
constexpr int kMostNamesLost = 8;

std::optional<platform::FileStatus> EntryAt(const KString& path) {
    return platform::GetStatus(path, platform::Links::kDoNotFollow);
}

// A folder in the way is no file to lose; a copy there fails and says so.
bool HoldsFile(const std::optional<platform::FileStatus>& entry) {
    return entry && entry->kind != platform::FileKind::kFolder;
}

// 2^64 divided by the golden ratio: odd, with its bits well spread.
constexpr std::uint64_t kGoldenMix = 0x9E3779B97F4A7C15;
// The offset and prime of the 64-bit FNV-1a hash.
constexpr std::uint64_t kFnvOffset = 0xCBF29CE484222325;
constexpr std::uint64_t kFnvPrime = 0x100000001B3;

std::uint64_t Mixed(std::uint64_t first, std::uint64_t second) {
    return first ^ (second + kGoldenMix + (first << 6) + (first >> 2));
}

// A hash of the file's bytes from where it stands, so that a file is compared byte by byte only with those
// that likely match it.
std::optional<std::uint64_t> ContentHash(std::FILE* file) {
    if (!file) return std::nullopt;
    std::uint64_t hash = kFnvOffset;
    HookVector<unsigned char> block(BlockBytesFor(platform::GetSize(file).value_or(kReadBlockBytes)));
    for (std::size_t count; (count = std::fread(block.data(), 1, block.size(), file)) != 0;) {
        for (std::size_t i = 0; i < count; ++i)
            hash = (hash ^ block[i]) * kFnvPrime;
    }
    if (std::ferror(file)) return std::nullopt;
    return hash;
}

// Of the file at the path itself: a link there is no one's copy.
std::optional<std::uint64_t> ContentHash(const KString& path) {
    const platform::File file = platform::OpenFile(path, "rb", platform::Links::kDoNotFollow);
    return ContentHash(file.get());
}

// Whether the two hold the same bytes from where they stand to their ends, the first of the size given; false
// when either can't be read to its end.
bool HoldSameBytes(std::FILE* first, std::FILE* second, std::uint64_t size) {
    const std::size_t block = BlockBytesFor(size);
    HookVector<char> mine(block), theirs(block);
    for (;;) {
        const std::size_t count = std::fread(mine.data(), 1, block, first);
        if (std::fread(theirs.data(), 1, block, second) != count ||
            !std::equal(mine.begin(), mine.begin() + count, theirs.begin())) {
            return false;
        }
        if (count < block) return !std::ferror(first) && !std::ferror(second);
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

// A source open for reading, and what its handle showed when it was opened: whatever the source's name leads
// to meanwhile, every read is of this file, and what was read holds only while the handle shows the file as
// it was then, since an edit during the reads may have mixed two states.
class KFbxProcessorXRefCopy::OpenSource {
public:
    explicit OpenSource(const KString& path) : file_(platform::OpenFile(path, "rb")), seen_(Look()) {}

    explicit operator bool() const { return seen_.has_value(); }
    const std::optional<Sight>& Seen() const { return seen_; }
    std::uint64_t Size() const { return seen_ ? seen_->entry.size : 0; }
    // From its start; null where it can't be read.
    std::FILE* Rewound() const { return seen_ && platform::Seek(file_.get(), 0) ? file_.get() : nullptr; }
    bool Unchanged() const { return seen_ && Look() == seen_; }

private:
    std::optional<Sight> Look() const {
        const std::optional<platform::OpenFileStatus> status =
            file_ ? platform::GetOpenFileStatus(file_.get()) : std::nullopt;
        if (!status) return std::nullopt;
        return SightOf(*status);
    }

    platform::File file_;
    std::optional<Sight> seen_;
};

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
    held_.clear();
    namesakes_.clear();
    listed_.clear();
    output_place_.reset();
    const bool opened = KFbxDirectoryIterator().OpenPath(OutputDirectory.Get());
    OutputPlace();
    return opened;
}

bool KFbxProcessorXRefCopy::ProcessObject(KFbxObject& object) {
    NoteReferences(object);
    ForEachCopiedProperty(object, [this](const KFbxPropertyHandle& property) { CopyFilesOf(property); });
    return true;
}

bool KFbxProcessorXRefCopy::ProcessCollection(const KFbxCollection& collection) {
    for (const KFbxObject* member : collection.Sources())
        NoteReferences(*member);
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

void KFbxProcessorXRefCopy::NoteReferences(const KFbxObject& object) {
    ForEachCopiedProperty(object, [this](const KFbxPropertyHandle& property) {
        ForEachUrl(property.Get<KString>(), [&](std::string_view written_url) {
            const KString url = KFbxCleanPath(written_url);
            KString source;
            if (!Resolve(property, url, source)) return;
            const KString wanted = WantedName(url);
            if (StaysInside(wanted) && IsInPlace(wanted, source)) HoldInPlace(source, wanted);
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
    const Copy copy = PlaceCopy(wanted, source);
    if (copy.placement != Placement::kFailed) return copy.name;
    ReportFailedCopy(property, Destination(copy.name), source);
    return written_url;
}

KString KFbxProcessorXRefCopy::Destination(const KString& name) const {
    return KFbxJoinAndCleanPath(OutputDirectory.Get(), name);
}

bool KFbxProcessorXRefCopy::IsInPlace(const KString& name, const KString& source) const {
    return platform::IsSameFile(Destination(name), source);
}

KFbxProcessorXRefCopy::Copy KFbxProcessorXRefCopy::HoldInPlace(const KString& source, const KString& name) {
    return Hold(source, name, Placement::kInPlace, SightOf(Destination(name)), SourceSightOf(source));
}

// The source is opened once, and what its handle showed then is what every decision on it rests on.
KFbxProcessorXRefCopy::Copy KFbxProcessorXRefCopy::PlaceCopy(const KString& wanted, const KString& source) {
    if (const std::optional<Copy> known = KnownCopy(source)) return *known;
    if (IsInPlace(wanted, source)) return HoldInPlace(source, wanted);
    Namesakes& namesakes = NamesakesOf(wanted);
    const OpenSource opened(source);
    if (const std::optional<Choice> earlier = FindEarlierCopy(namesakes, source, opened))
        return Hold(source, earlier->name, Placement::kEarlierCopy, earlier->seen, opened.Seen());
    for (int lost = 1;; ++lost) {
        const Choice choice = FreeName(namesakes, wanted, opened);
        if (choice.placement == Placement::kEarlierCopy)
            return Hold(source, choice.name, choice.placement, choice.seen, opened.Seen());
        const Writing writing = WriteCopy(Destination(choice.name), source, opened);
        switch (writing.outcome) {
            case Written::kCopied:
                return Hold(source, choice.name, Placement::kNewCopy, writing.seen, opened.Seen());
            // A failed copy holds no name, so that the source's next reference tries it again.
            case Written::kFailed: return {choice.name, Placement::kFailed};
            // Whatever the name leads to now isn't the copy that was written, and the run leaves it alone.
            case Written::kNameLost: held_.insert(NameKey(choice.name)); break;
            // What was put there since the name was chosen is looked at as any other file met there.
            case Written::kNameTaken: break;
        }
        if (lost == kMostNamesLost) return {choice.name, Placement::kFailed};
    }
}

std::optional<KFbxProcessorXRefCopy::Sight> KFbxProcessorXRefCopy::SightOf(const KString& path) {
    const std::optional<platform::FileStatus> entry = EntryAt(path);
    const std::optional<platform::FileIdentity> file = platform::GetIdentity(path);
    if (!entry || !file) return std::nullopt;
    return Sight{*entry, *file};
}

// A source may be named through a link, as a copy may not.
std::optional<KFbxProcessorXRefCopy::Sight> KFbxProcessorXRefCopy::SourceSightOf(const KString& path) {
    const std::optional<platform::FileStatus> status = platform::GetStatus(path);
    const std::optional<platform::FileIdentity> file = platform::GetIdentity(path);
    if (!status || !file) return std::nullopt;
    return Sight{*status, *file};
}

KFbxProcessorXRefCopy::Sight KFbxProcessorXRefCopy::SightOf(const platform::OpenFileStatus& file) {
    return Sight{file.status, file.identity};
}

// A file of several names may be a user's own, whose later changes the copy would show, whatever it holds
// now. The verdict holds for the file that was read, so it stands only while the path leads to that file.
std::optional<KFbxProcessorXRefCopy::Sight> KFbxProcessorXRefCopy::HoldsSourceBytes(
    const KString& path, const OpenSource& source) const {
    const platform::File file = platform::OpenFile(path, "rb", platform::Links::kDoNotFollow);
    const auto is_sole_name = [&](const std::optional<platform::OpenFileStatus>& status) {
        return status && status->status.kind == platform::FileKind::kRegular && status->names == 1;
    };
    const std::optional<platform::OpenFileStatus> before =
        file ? platform::GetOpenFileStatus(file.get()) : std::nullopt;
    if (!is_sole_name(before) || !source || before->status.size != source.Size()) return std::nullopt;
    std::FILE* const source_file = source.Rewound();
    if (!source_file || !HoldSameBytes(file.get(), source_file, before->status.size)) return std::nullopt;
    const Sight seen = SightOf(*before);
    const std::optional<platform::OpenFileStatus> after = platform::GetOpenFileStatus(file.get());
    if (!is_sole_name(after) || SightOf(*after) != seen || !source.Unchanged() || SightOf(path) != seen ||
        !LiesAt(file.get(), path)) {
        return std::nullopt;
    }
    return seen;
}

// The output folder's place is taken as the run begins, where the host's path leads then, or where it leads
// once the host names another: a folder below it replaced by a link since, or the folder itself, leads
// elsewhere. Where the system can't tell places, any file lies at its path.
const std::optional<std::string>& KFbxProcessorXRefCopy::OutputPlace() const {
    const KString folder = KFbxCleanPath(OutputDirectory.Get());
    if (!output_place_ || output_place_->folder != folder)
        output_place_ = OutputPlaceOf{folder, platform::GetFinalPath(folder)};
    return output_place_->place;
}

bool KFbxProcessorXRefCopy::IsPlacedAt(const std::optional<std::string>& place, const KString& path) const {
    const std::optional<std::string>& output = OutputPlace();
    if (!output || !place) return true;
    const std::string_view folder = output_place_->folder.View();
    const std::string_view below = path.View();
    if (!below.starts_with(folder)) return false;
    return platform::FileNameKey(*place) ==
           platform::FileNameKey(platform::NativePath(*output + std::string(below.substr(folder.size()))));
}

bool KFbxProcessorXRefCopy::LiesAt(std::FILE* file, const KString& path) const {
    return IsPlacedAt(platform::GetOpenFilePath(file), path);
}

std::optional<KFbxProcessorXRefCopy::Sight> KFbxProcessorXRefCopy::SightThere(const KString& path) const {
    const platform::File file = platform::OpenFile(path, "rb", platform::Links::kDoNotFollow);
    const std::optional<platform::OpenFileStatus> status =
        file ? platform::GetOpenFileStatus(file.get()) : std::nullopt;
    if (!status || !LiesAt(file.get(), path)) return std::nullopt;
    return SightOf(*status);
}

bool KFbxProcessorXRefCopy::IsFolderInPlace(const KString& path) const {
    const KString folder(path.View().substr(0, path.View().find_last_of("/\\")));
    return IsPlacedAt(platform::GetFinalPath(folder), folder);
}

// A copy whose file is gone is written there again, so that the run's earlier references lead to it still;
// any other file there, or a source changed since, keeps the name held, since they lead to it, and the source
// is placed anew.
std::optional<KFbxProcessorXRefCopy::Copy> KFbxProcessorXRefCopy::KnownCopy(const KString& source) {
    const auto known = copy_of_source_.find(PathKey(source));
    if (known == copy_of_source_.end()) return std::nullopt;
    std::vector<SourceCopy>& sources = known->second;
    const auto entry = std::find_if(sources.begin(), sources.end(), [&](const SourceCopy& copy) {
        return LeadToOneFile(copy.source, source);
    });
    if (entry == sources.end()) return std::nullopt;
    const KString destination = Destination(entry->copy.name);
    const bool source_unchanged = entry->source_seen && SourceSightOf(source) == entry->source_seen;
    const bool in_place = entry->copy.placement == Placement::kInPlace;
    const std::optional<Sight> seen = in_place ? SightOf(destination) : SightThere(destination);
    if (source_unchanged && entry->seen && seen == entry->seen) return entry->copy;
    const KString name = entry->copy.name;
    const std::optional<Sight> source_seen = entry->source_seen;
    sources.erase(entry);
    if (!source_unchanged || EntryAt(destination)) return std::nullopt;
    // Only from a handle that shows the source as the earlier references had it.
    const OpenSource opened(source);
    if (opened.Seen() != source_seen) return std::nullopt;
    const Writing writing = WriteCopy(destination, source, opened);
    if (writing.outcome != Written::kCopied) return std::nullopt;
    return Hold(source, name, Placement::kNewCopy, writing.seen, opened.Seen());
}

// The files at the name and its numbered forms, in every spelling, up to the first number that has none.
KFbxProcessorXRefCopy::Namesakes& KFbxProcessorXRefCopy::NamesakesOf(const KString& wanted) {
    const auto [entry, fresh] = namesakes_.try_emplace(NameKey(wanted));
    Namesakes& namesakes = entry->second;
    if (!fresh) return namesakes;
    for (int number = 0;; ++number) {
        if (IsPassedOver(wanted, number)) continue;
        bool found = false;
        for (const KString& name : SpellingsOf(Numbered(wanted, number))) {
            const KString destination = Destination(name);
            const std::optional<platform::FileStatus> entry_status = EntryAt(destination);
            if (!HoldsFile(entry_status)) continue;
            found = true;
            // A link is in the way, and no one's copy: the file that it leads to may be a user's own.
            if (entry_status->kind != platform::FileKind::kRegular) continue;
            const std::size_t index = namesakes.files.size();
            namesakes.files.push_back({name});
            namesakes.unhashed_by_size[entry_status->size].push_back(index);
            if (const WrittenCopy* written = WrittenAt(destination)) {
                if (const std::optional<Sight> seen = SightOf(destination);
                    seen && IsStillWritten(*written, *seen))
                    namesakes.by_writer[PathKey(written->source)].candidates.push_back(index);
            }
        }
        if (!found) {
            namesakes.next_free = number;
            return namesakes;
        }
    }
}

// On a system that tells ASCII case apart, the run's namesakes of a name are found only in the lists of the
// output's folders, each made once a run: of each folder on the way, the folders that it lists under the key
// of the next component, and of the last, the files under the key of the name's own. The name as asked for,
// and each folder on its way, is looked at whatever the lists hold.
std::vector<KString> KFbxProcessorXRefCopy::SpellingsOf(const KString& name) {
    const std::string_view text = name.View();
    std::vector<KString> spellings{KString()};  // of the part so far, the one asked for first
    for (std::size_t start = 0;;) {
        const std::size_t separator = text.find_first_of("/\\", start);
        const bool last = separator == std::string_view::npos;
        const std::string_view component =
            text.substr(start, last ? std::string_view::npos : separator - start);
        const KString asked(text.substr(0, last ? text.size() : separator + 1));
        const std::string asked_key = PathKey(asked);
        std::vector<KString> next{asked};
        for (const KString& folder : spellings) {
            for (const ListedName& listed : ListedUnder(folder, component)) {
                if (!last && !listed.folder) continue;
                KString spelling = folder + listed.name.c_str();
                if (!last) spelling += text[separator];
                if (PathKey(spelling) != asked_key) next.push_back(std::move(spelling));
            }
        }
        if (last) return next;
        spellings = std::move(next);
        start = separator + 1;
    }
}

std::span<const KFbxProcessorXRefCopy::ListedName> KFbxProcessorXRefCopy::ListedUnder(const KString& folder,
                                                                                      std::string_view name) {
    const KString folder_path = Destination(folder);
    const auto [entry, fresh] = listed_.try_emplace(PathKey(folder_path));
    std::vector<ListedName>& listing = entry->second;
    if (fresh) {
        for (platform::FolderEntry& file :
             platform::ListFolder(folder_path).value_or(std::vector<platform::FolderEntry>{})) {
            listing.push_back(
                {NameKey(file.name.c_str()), std::move(file.name), file.kind == platform::FileKind::kFolder});
        }
        std::sort(listing.begin(), listing.end(), [](const ListedName& a, const ListedName& b) {
            return std::tie(a.key, a.name) < std::tie(b.key, b.name);
        });
    }
    const auto by_key = [](const ListedName& a, const ListedName& b) { return a.key < b.key; };
    const auto [first, end] = std::equal_range(listing.begin(), listing.end(),
                                               ListedName{NameKey(KString(name)), {}, false}, by_key);
    return {first, end};
}

// A file that holds the source's bytes is its copy whatever its time, so that a run of an unchanged scene
// finds the names that the one before it gave. Without force, so is a copy that this processor wrote of the
// source and that still has the size and time that it had then, where the source has them too: size and time
// can't tell whose bytes any other file holds, as namesakes of one size exported in one second show. Of
// several, the one of the lowest number. Each is looked at again as it is handed out.
std::optional<KFbxProcessorXRefCopy::Choice> KFbxProcessorXRefCopy::FindEarlierCopy(
    Namesakes& namesakes, const KString& source, const OpenSource& opened) {
    if (!opened || namesakes.files.empty()) return std::nullopt;
    const platform::FileStatus& status = opened.Seen()->entry;
    std::optional<Match> found;
    const auto choice = [&]() -> std::optional<Choice> {
        if (!found) return std::nullopt;
        return Choice{namesakes.files[found->index].name, Placement::kEarlierCopy, found->seen};
    };
    if (!ForceCopy.Get()) {
        const auto written = namesakes.by_writer.find(PathKey(source));
        if (written != namesakes.by_writer.end()) {
            found = FirstFree(namesakes, written->second, [&](const Candidate& candidate) {
                return UnchangedCopyOf(Destination(candidate.name), source, status);
            });
        }
    }
    const auto same_size = namesakes.unhashed_by_size.find(status.size);
    if (same_size == namesakes.unhashed_by_size.end()) return choice();
    const std::optional<std::uint64_t> hash = ContentHash(opened.Rewound());
    if (!hash) return choice();
    // Each file is read for its hash once in a run, when a source of its size first asks.
    for (const std::size_t index : same_size->second) {
        if (const std::optional<std::uint64_t> content =
                ContentHash(Destination(namesakes.files[index].name)))
            namesakes.by_content[Mixed(status.size, *content)].candidates.push_back(index);
    }
    same_size->second.clear();
    const auto same_content = namesakes.by_content.find(Mixed(status.size, *hash));
    if (same_content != namesakes.by_content.end()) {
        const std::optional<Match> same_bytes =
            FirstFree(namesakes, same_content->second, [&](const Candidate& candidate) {
                return HoldsSourceBytes(Destination(candidate.name), opened);
            });
        if (same_bytes && (!found || same_bytes->index < found->index)) found = same_bytes;
    }
    return choice();
}

// Held candidates leave the front of the list for good, since no name is given up in a run; one that
// doesn't hold the source stays for those that it may hold.
std::optional<KFbxProcessorXRefCopy::Match> KFbxProcessorXRefCopy::FirstFree(
    const Namesakes& namesakes, CandidateList& list,
    const std::function<std::optional<Sight>(const Candidate&)>& holds) const {
    const auto held = [&](std::size_t index) { return IsHeld(namesakes.files[index].name); };
    while (list.first < list.candidates.size() && held(list.candidates[list.first]))
        ++list.first;
    for (std::size_t i = list.first; i < list.candidates.size(); ++i) {
        const std::size_t index = list.candidates[i];
        if (held(index)) continue;
        if (const std::optional<Sight> seen = holds(namesakes.files[index])) return Match{index, *seen};
    }
    return std::nullopt;
}

// The lowest number that no source holds and that the run finds no file at, in any spelling. A file met past
// a gap in the numbers, or at a number of another spelling of the name, may still be the source's copy, if it
// holds its bytes: there, other sources of the name have taken numbers.
KFbxProcessorXRefCopy::Choice KFbxProcessorXRefCopy::FreeName(Namesakes& namesakes, const KString& wanted,
                                                              const OpenSource& source) {
    for (int& number = namesakes.next_free;; ++number) {
        if (IsPassedOver(wanted, number)) continue;
        const KString name = Numbered(wanted, number);
        if (IsHeld(name)) continue;
        bool taken = false;
        for (const KString& spelling : SpellingsOf(name)) {
            const KString destination = Destination(spelling);
            const std::optional<platform::FileStatus> entry = EntryAt(destination);
            if (!HoldsFile(entry)) continue;
            if (entry->kind == platform::FileKind::kRegular && entry->size == source.Size()) {
                if (const std::optional<Sight> seen = HoldsSourceBytes(destination, source))
                    return {spelling, Placement::kEarlierCopy, seen};
            }
            taken = true;
        }
        if (!taken) return {name, Placement::kNewCopy, std::nullopt};
    }
}

bool KFbxProcessorXRefCopy::IsHeld(const KString& name) const {
    return held_.count(NameKey(name)) != 0;
}

KFbxProcessorXRefCopy::Copy KFbxProcessorXRefCopy::Hold(const KString& source, const KString& name,
                                                        Placement placement, const std::optional<Sight>& seen,
                                                        const std::optional<Sight>& source_seen) {
    held_.insert(NameKey(name));
    std::vector<SourceCopy>& sources = copy_of_source_[PathKey(source)];
    for (const SourceCopy& entry : sources) {
        if (LeadToOneFile(entry.source, source)) return entry.copy;
    }
    sources.push_back({source, {name, placement}, seen, source_seen});
    return sources.back().copy;
}

// The copy goes only into a file that it creates, following no link, since the name was chosen by what lay
// there a moment before: a link put there since would have the copy written over its target. For the same
// reason the copy takes the source's time before it is closed, rather than through its name, and is noted as
// its own handle shows it rather than as its name shows what a file renamed over it meanwhile is. Where the
// source's handle no longer shows the source as it was, the copy may hold a mix of two states and fails. A
// folder on the way that lies elsewhere than at its path below the output folder, as a link put in its place
// does, gets no copy, which would be written among another's files, and no number fares better there.
// Anything but a folder found there where the file couldn't be created takes the name.
KFbxProcessorXRefCopy::Writing KFbxProcessorXRefCopy::WriteCopy(const KString& destination,
                                                                const KString& source,
                                                                const OpenSource& opened) {
    std::optional<std::int64_t> source_time;
    if (opened && CopyFileTimes.Get()) source_time = opened.Seen()->entry.modified;
    if (new_copy_handler_) new_copy_handler_(destination);
    std::optional<platform::OpenFileStatus> written;
    std::FILE* const from = opened.Rewound();
    const bool placed = KFbxCreateFolderRecursive(destination) && IsFolderInPlace(destination);
    const NewFileCopy result = placed && from ? KFbxCopyToNewFile(destination, from, source_time, written)
                                              : NewFileCopy::kNotCreated;
    if (result == NewFileCopy::kCopied) {
        const Sight seen = SightOf(*written);
        const bool sound = opened.Unchanged();
        const bool kept = sound && SightThere(destination) == seen;
        NoteWritten(destination, source, kept ? std::optional<Sight>(seen) : std::nullopt, opened.Seen());
        if (kept) return {Written::kCopied, seen};
        return {sound ? Written::kNameLost : Written::kFailed, std::nullopt};
    }
    NoteWritten(destination, source, std::nullopt, std::nullopt);
    const bool taken = placed && result == NewFileCopy::kNotCreated && HoldsFile(EntryAt(destination));
    return {taken ? Written::kNameTaken : Written::kFailed, std::nullopt};
}

// A link put in its place, an edit that changed its size or time or its status, and another file put at its
// path, as a folder of the output replaced by a link puts one there, make it no longer the copy that was
// written.
bool KFbxProcessorXRefCopy::IsStillWritten(const WrittenCopy& copy, const Sight& seen) {
    return seen.entry.kind == platform::FileKind::kRegular && seen == copy.seen;
}

std::optional<KFbxProcessorXRefCopy::Sight> KFbxProcessorXRefCopy::UnchangedCopyOf(
    const KString& destination, const KString& source, const platform::FileStatus& source_status) const {
    const WrittenCopy* written = WrittenAt(destination);
    if (!written || written->source_size != source_status.size ||
        written->source_modified != source_status.modified || !LeadToOneFile(written->source, source)) {
        return std::nullopt;
    }
    const std::optional<Sight> seen = SightThere(destination);
    if (!seen || !IsStillWritten(*written, *seen)) return std::nullopt;
    return seen;
}

const KFbxProcessorXRefCopy::WrittenCopy* KFbxProcessorXRefCopy::WrittenAt(const KString& destination) const {
    const auto known = written_.find(PathKey(destination));
    if (known == written_.end()) return nullptr;
    for (const WrittenCopy& copy : known->second) {
        if (LeadToOneFile(copy.destination, destination)) return &copy;
    }
    return nullptr;
}

void KFbxProcessorXRefCopy::NoteWritten(const KString& destination, const KString& source,
                                        const std::optional<Sight>& copy,
                                        const std::optional<Sight>& source_seen) {
    std::vector<WrittenCopy>& copies = written_[PathKey(destination)];
    const auto earlier = std::find_if(copies.begin(), copies.end(), [&](const WrittenCopy& written) {
        return LeadToOneFile(written.destination, destination);
    });
    if (earlier != copies.end()) copies.erase(earlier);
    if (copy && source_seen)
        copies.push_back({destination, source, *copy, source_seen->entry.size, source_seen->entry.modified});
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
