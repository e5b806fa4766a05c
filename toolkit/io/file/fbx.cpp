// Opening and closing a file, and its settings.
#include "toolkit/io/file/fbx.h"

#include <algorithm>

#include "toolkit/core/limits.h"
#include "toolkit/core/path.h"
#include "toolkit/core/scope_exit.h"
#include "toolkit/io/file/fbx_impl.h"
#include "toolkit/io/file/field_scope.h"
#include "toolkit/io/file/fields/ascii_decoder.h"
#include "toolkit/io/file/format.h"
#include "toolkit/io/file/streams/crc_file.h"
#include "toolkit/io/file/streams/encrypted_file.h"

namespace zntkit {
namespace {

// Indexed by KFbx::Error, so the entries must keep the order of that enum.
constexpr const char* kErrorMessages[] = {
    "File is corrupted",
    "File version is not supported yet",
    "File version is not supported anymore",
    "File not opened",
    "File not created",
    "Directory not created",
    "CRC check failed",
    "Section does not exist",
    "Operation canceled",
    "Count error",
    "Invalid data",
    "No space left on device",
    "Read error",
};

constexpr int kHeaderlessVersion = 1000;
// Given to an extension section whose footer carries version 0.
constexpr int kUnnumberedSectionVersion = 4000;
constexpr int kFbx7Major = 7;

// The versions of the header extension that added something, and of its time stamp.
constexpr int kHeaderWithResolution = 1001;
constexpr int kHeaderWithCreator = 1002;
constexpr int kHeaderWithFlags = 1003;
constexpr int kFirstTimeStampVersion = 1000;

// The values are those stored in the file. A missing field reads as 0 and so means kPlain.
enum EncryptionType { kPlain, kEnciphered };
enum class MissingHeader { kFails, kMeansAscii };

constexpr std::pair<const char*, int KFbxCreationTime::*> kTimeStampFields[] = {
    {"Year", &KFbxCreationTime::year},
    {"Month", &KFbxCreationTime::month},
    {"Day", &KFbxCreationTime::day},
    {"Hour", &KFbxCreationTime::hour},
    {"Minute", &KFbxCreationTime::minute},
    {"Second", &KFbxCreationTime::second},
    {"Millisecond", &KFbxCreationTime::millisecond},
};

// "scene.max" becomes "scene.max.fbx": the old extension is kept, not replaced.
KString WithFbxExtension(TextView name) {
    return KFbxHasFbxExtension(name) ? KString(name) : KString(name) + ".fbx";
}

// Without the block the resolution stays as it is, with the in_use that ReadHeader has set to
// false.
void ReadCameraResolution(KFbx& file, KFbxCameraResolution& resolution) {
    if (FieldBlock block{file, "CurrentCameraResolution"}) {
        resolution = {
            true, file.FieldReadNamedString("CameraName"), file.FieldReadNamedString("CameraResolutionMode"),
            file.FieldReadNamedDouble("CameraResolutionW"), file.FieldReadNamedDouble("CameraResolutionH")};
    }
}

void ReadTimeStamp(KFbx& file, KFbxFileHeaderInfo& info) {
    const FieldBlock block{file, "CreationTimeStamp"};
    // A stamp without a version reads as 0 here and is passed over, which leaves has_creation_time
    // false.
    if (!block || file.FieldReadNamedInt("Version") < kFirstTimeStampVersion) return;
    info.has_creation_time = true;
    for (const auto& [name, part] : kTimeStampFields) {
        info.creation_time.*part = file.FieldReadNamedInt(name);
    }
}

// Each version adds to the ones before: 1002 has the resolution, the time stamp and the creator,
// but not the flags.
bool ReadHeaderInfo(KFbx& file, int header_version, KFbxFileHeaderInfo& info) {
    if (header_version >= kHeaderWithResolution) ReadCameraResolution(file, info.camera_resolution);
    if (header_version >= kHeaderWithCreator) {
        ReadTimeStamp(file, info);
        info.creator = file.FieldReadNamedString("Creator");
    }
    if (header_version >= kHeaderWithFlags) {
        if (FieldBlock flags{file, "OtherFlags"}) info.ple = file.FieldReadNamedInt("FlagPLE") == 1;
    }
    return info.ReadExtendedHeaderInformation(file);
}

// Makes the extension's fields the current ones for a while, so that the ordinary FieldRead
// methods work on them. A file without an extension is fine and keeps the version of its header;
// an extension without readable fields is an error.
bool ReadHeaderExtension(KFbx& file, KFbxImpl& impl, KFbxFileHeaderInfo* info) {
    FileHeader& header = impl.file.header;
    const HeaderExtension extension = FindHeaderExtension(*impl.file.stream, header, impl.file.inflation);
    if (!extension.present) return true;
    if (!extension.fields) return impl.Fail(KFbx::kFileCorrupted);

    impl.fields = extension.fields.get();
    // The fields belong to the local `extension`, so the pointer to them must be gone before it is
    // destroyed, on the early returns too.
    const ScopeExit forget([&] { impl.fields = &impl.no_fields; });
    const int header_version = file.FieldReadNamedInt("FBXHeaderVersion");
    header.version = file.FieldReadNamedInt(fbx::kVersionField);
    // The field is only asked for in binary files, so an ascii file counts as plain.
    const int encryption = header.binary ? file.FieldReadNamedInt(fbx::kEncryptionTypeField) : kPlain;
    if (encryption != kPlain && encryption != kEnciphered) {
        return impl.Fail(KFbx::kVersionNotSupportedYet, "Encryption type is not supported");
    }
    impl.file.enciphered = encryption == kEnciphered;
    return !info || ReadHeaderInfo(file, header_version, *info);
}

// Majors below 7 pass, 7 passes only when it is enabled, and higher ones fail. 7100 decodes to
// 7.1.0. The version tested is the extension's where there is one, so this must follow
// ReadHeaderExtension.
bool CheckVersion(KFbxImpl& impl) {
    const auto [major, minor, revision] = KFbx::DecodeVersionNumber(impl.file.header.version);
    if (major < kFbx7Major || (major == kFbx7Major && impl.fbx7_enabled)) return true;
    // Callers still ask for the version of the file that was refused.
    impl.file.sections = {{0, impl.file.header.version}};
    return impl.Fail(KFbx::kVersionNotSupportedYet, KString("FBX file version ") + major + '.' + minor + '.' +
                                                        revision + " is not supported in this product");
}

// Expects the stream just past the header extension, where the key block lies. The enciphered data
// start right behind that block, and from then on all reading goes through the deciphering stream.
bool StartDeciphering(KFbxImpl& impl, bool check_crc) {
    constexpr auto kReading = KChainedFile::State::kReading;
    KFbxOpenFile& file = impl.file;
    if (check_crc && !KCrcFile(*file.stream, kReading).Verify()) return impl.Fail(KFbx::kCrcCheckFailed);

    std::uint8_t key_block[fbx::kKeyBlockSize];
    if (file.stream->Read(key_block, sizeof key_block) != sizeof key_block)
        return impl.Fail(KFbx::kFileCorrupted);
    Twofish::Key key;
    std::copy_n(key_block + fbx::kKeyOffset, key.size(), key.begin());

    // With the padding of the last block, a CRC could put the footer too far from the end to be found.
    const std::int64_t start = file.stream->Tell();
    // Cuts the size down to whole blocks counted from `start`. With blocks of 16 bytes, a start of
    // 100 and a size of 1127 leave 3 bytes over, so the size becomes 1124.
    file.size -= (file.size - start) % Twofish::kBlockSize;
    file.stream = std::make_unique<KEncryptedFile>(key, start, std::move(file.stream), kReading);
    return true;
}

// Walks the footers from the end of the file to the front, each one's start being the end for the
// next search. With a size of 9000 and footers that give the starts 7000, 5000 and 0, section 1
// starts at 7000, section 2 at 5000, and the walk stops at the main section, which is always entry
// 0.
void ReadSectionTable(KFbxOpenFile& file) {
    const std::int64_t main_start = file.stream->Tell();
    file.sections = {{main_start, file.header.version}};
    if (!file.header.binary) return;

    std::int64_t end = file.size;
    while (const auto footer = ReadFooter(*file.stream, file.header.order, end)) {
        if (footer->start == 0) {
            // A start of 0 marks the footer of the main section. Its version, unless 0, overrides
            // the header's for that section alone.
            if (footer->version != 0) file.sections.front().version = footer->version;
            break;
        }
        file.sections.push_back(
            {footer->start, footer->version != 0 ? footer->version : kUnnumberedSectionVersion});
        end = footer->start;
    }
    // The search for footers leaves the stream elsewhere, and the main section is read from here.
    file.stream->SetPosition(main_start);
}

// The common part of the three ways to open. It expects StartOpening to have run and the stream to
// be opened or attached, and reports a stream that isn't open.
bool ReadHeader(KFbx& project, KFbxImpl& impl, const KFbxOpenOptions& options, MissingHeader missing_header) {
    KFbxOpenFile& file = impl.file;
    if (!file.stream->IsOpen())
        return impl.Fail(KFbx::kFileNotOpened, "Unable to open file " + file.opened_path);
    // An info that is used for a second file mustn't keep claiming what only the first one had.
    if (options.header_info) {
        options.header_info->camera_resolution.in_use = false;
        options.header_info->has_creation_time = false;
    }

    const std::optional<FileHeader> header = ReadFileHeader(*file.stream);
    if (!header && missing_header == MissingHeader::kFails)
        return impl.Fail(KFbx::kFileCorrupted, "File is corrupted " + file.opened_path);
    file.header = header.value_or(FileHeader{.version = kHeaderlessVersion});
    // Must come before ReadHeaderExtension, which overwrites the version.
    file.version_at_least_2000 = file.header.version >= 2000;
    file.size = file.stream->GetSize();
    // One allowance for the whole file, scaled to its size. The header extension already draws on
    // it, so it must exist before that is read.
    file.inflation =
        std::make_shared<Allowance>(limits::MaxInflatedBytes(file.size), AfterRefusal::kAllAreRefused);

    if (!ReadHeaderExtension(project, impl, options.header_info) || !CheckVersion(impl)) return false;
    // Comes before the section table, whose footers must be read through the deciphering stream
    // and sought from the trimmed size.
    if (file.enciphered && !StartDeciphering(impl, options.check_crc)) return false;
    ReadSectionTable(file);
    return !options.open_main_section || project.ProjectOpenMainSection();
}

// The name is taken by value, so it survives the close, which empties impl.file.
KFbxOpenFile& StartOpening(KFbx& project, KFbxImpl& impl, KString name) {
    project.ProjectClose();
    impl.error.ClearLastError();
    impl.file.SetName(name);
    impl.file.stream = std::make_unique<KChainedFile>();
    return impl.file;
}

}  // namespace

void KFbxOpenFile::SetName(TextView name) {
    full_name = opened_path = name;
    // "a/b/scene.fbx" gives "a/b/". Without a separator the sum wraps to 0 and the folder is
    // empty.
    folder = name.substr(0, name.find_last_of("/\\") + 1);
}

KFbxImpl::KFbxImpl() : error(kErrorMessages), no_fields(std::make_unique<AsciiDecoder>(ByteBuffer(0))) {}

// The open section may have another version than the file, as extension sections and footers carry
// their own.
int KFbxImpl::CurrentVersion() const {
    return file.open_section ? file.sections[*file.open_section].version : file.header.version;
}

bool KFbxImpl::Fail(KFbx::Error code) {
    return Fail(code, kErrorMessages[code]);
}

// Returns false so that a caller can record the error and leave in one statement.
bool KFbxImpl::Fail(KFbx::Error code, TextView text) {
    error.SetLastError(code, text);
    return false;
}

KFbx::KFbx() : impl_(std::make_unique<KFbxImpl>()) {}

KFbx::~KFbx() {
    ProjectClose();
}

bool KFbx::ProjectOpenProject(TextView name, const KFbxOpenOptions& options) {
    KFbxOpenFile& file = StartOpening(*this, *impl_, WithFbxExtension(name));
    // Records each path before trying it, so that a failure is reported with the last one tried.
    const auto open = [&](const KString& path) { return file.stream->Open(file.opened_path = path, "rb"); };
    if (const KString data_folder = GetDataFolder(false); data_folder.IsEmpty()) {
        open(file.full_name);
    } else {
        // Once there is a data folder, the file beside it isn't tried, even if none of these names
        // opens.
        for (const std::string_view project : platform::kFbxProjectFileNames) {
            if (open(data_folder + project)) break;
        }
    }
    return ReadHeader(*this, *impl_, options, MissingHeader::kFails);
}

bool KFbx::ProjectOpenFile(TextView name, const KFbxOpenOptions& options) {
    KFbxOpenFile& file = StartOpening(*this, *impl_, name);
    // The result isn't needed here, as ReadHeader asks the stream whether it is open.
    file.stream->Open(file.opened_path, "rb");
    return ReadHeader(*this, *impl_, options, MissingHeader::kMeansAscii);
}

bool KFbx::ProjectOpenStream(KFile& stream, const KFbxOpenOptions& options) {
    const KString& name = stream.GetFileName();
    // A stream without a name stays nameless instead of becoming ".fbx".
    KFbxOpenFile& file = StartOpening(*this, *impl_, name.IsEmpty() ? KString() : WithFbxExtension(name));
    file.stream->Attach(stream);
    file.mode = stream.GetOpenMode();
    return ReadHeader(*this, *impl_, options, MissingHeader::kFails);
}

// Also runs when nothing is open, as before each opening and in the destructor. The section is
// closed while its writer and stream still exist, and the memory is asked for before the stream
// goes. Settings survive because they lie outside impl_->file.
bool KFbx::ProjectClose(std::span<std::byte>* memory) {
    ProjectCloseSection();
    if (memory && impl_->file.stream) *memory = impl_->file.stream->GetMemoryFileInfo();
    impl_->writer.reset();
    impl_->file = {};
    return true;
}

int KFbx::GetFileVersion() const {
    return impl_->file.header.version;
}

std::int64_t KFbx::GetFileSize() const {
    // For an enciphered file, without the bytes that StartDeciphering cut off.
    return impl_->file.size;
}

bool KFbx::IsBinary() const {
    return impl_->file.header.binary;
}

bool KFbx::IsEncrypted() const {
    return impl_->file.enciphered;
}

bool KFbx::IsVersionAtLeast2000() const {
    return impl_->file.version_at_least_2000;
}

void KFbx::SetFbx7Enabled(bool enabled) {
    impl_->fbx7_enabled = enabled;
    // A writer keeps its own setting, so one that is already at work has to be told.
    if (impl_->writer) impl_->writer->SetFbx7Enabled(enabled);
}

bool KFbx::IsFbx7Enabled() const {
    return impl_->fbx7_enabled;
}

void KFbx::SetLegacyPropertyFlag(bool legacy) {
    impl_->legacy_properties = legacy;
}

bool KFbx::GetLegacyPropertyFlag() const {
    return impl_->legacy_properties;
}

void KFbx::SetXRefManager(const KFbxXRefPaths* manager) {
    impl_->xref_manager = manager;
}

const KFbxXRefPaths* KFbx::GetXRefManager() const {
    return impl_->xref_manager;
}

void KFbx::SetFormatKeys(const KFbxFormatKeys& keys) {
    impl_->keys = keys;
}

KError& KFbx::GetError() {
    return impl_->error;
}

int KFbx::GetLastErrorID() const {
    return impl_->error.GetLastErrorID();
}

const char* KFbx::GetLastErrorString() const {
    return impl_->error.GetLastErrorString();
}

}  // namespace zntkit
