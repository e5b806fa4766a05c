// Opening, checking, creating and closing the sections of a file.
#include <algorithm>
#include <cstdio>

#include "toolkit/core/numbers.h"
#include "toolkit/core/scope_exit.h"
#include "toolkit/io/file/fbx_impl.h"
#include "toolkit/io/file/field_scope.h"
#include "toolkit/io/file/fields/binary_decoder.h"
#include "toolkit/io/file/format.h"

namespace zntkit {
namespace {

constexpr int kMainSection = 0;
constexpr char kCreator[] = "ZNT_3DLoaderFBX";

// "2009-04-06 12:30:59:250"; what doesn't follow that form stays 0.
KFbxCreationTime ParseCreationTime(std::string_view text) {
    KFbxCreationTime time;
    const std::pair<int*, std::string_view> parts[] = {
        {&time.year, "-"},   {&time.month, "-"},  {&time.day, ""},        {&time.hour, ":"},
        {&time.minute, ":"}, {&time.second, ":"}, {&time.millisecond, ""}};
    for (const auto& [part, separator] : parts) {
        const std::optional<int> number = TakeInt(text);
        *part = number.value_or(0);
        if (!number || !text.starts_with(separator)) break;
        text.remove_prefix(separator.size());
    }
    return time;
}

std::optional<KFbxCode> ReadIdentity(KFbx& file) {
    KFbxCode identity{};
    if (FieldScope id{file, fbx::kFileIdField}) {
        const auto bytes = file.FieldReadRaw();
        std::copy_n(bytes.begin(), std::min(bytes.size(), identity.size()), identity.begin());
    } else if (FieldScope source{file, "Source"}) {
        const std::string_view text = file.FieldReadString();
        std::copy_n(text.begin(), std::min(text.size(), identity.size() - 1), identity.begin());
    } else {
        return std::nullopt;
    }
    return identity;
}

// `end` lies just after the null record of the open section.
bool CheckFileIdentity(KFbx& project, KFbxImpl& impl, std::int64_t end) {
    const std::optional<KFbxCode> identity = ReadIdentity(project);
    const char* const created = project.FieldReadNamedString(fbx::kCreationTimeField, nullptr);
    if (created) impl.file.creation_time = ParseCreationTime(created);
    project.FieldListRewind();

    KChainedFile& stream = *impl.file.stream;
    KFbxCode code;
    stream.SetPosition(end);
    const std::size_t following = stream.Read(code.data(), code.size());
    stream.SetPosition(end);

    if (!identity && !created)
        return following == 0 || impl.file.open_section != project.ProjectGetExtensionSectionCount();
    return identity && created && following == code.size() &&
           KFbxFooterCode(impl.keys, impl.file.creation_time).Verify(*identity, code);
}

std::int64_t SectionEnd(const KFbxOpenFile& file, std::int64_t start) {
    std::int64_t end = file.size;
    for (const KFbxSection& other : file.sections) {
        if (other.start > start) end = std::min(end, other.start);
    }
    return end;
}

// Makes the fields of the open section current.
bool LoadSection(KFbx& project, KFbxImpl& impl) {
    KFbxOpenFile& file = impl.file;
    const bool is_main = file.open_section == kMainSection;
    if (is_main && file.main_fields) {
        impl.fields = file.main_fields.get();
        return true;
    }
    const std::int64_t start = file.sections[*file.open_section].start;
    file.other_fields = LoadFields(*file.stream, file.header, start, SectionEnd(file, start), file.inflation);
    if (!file.other_fields) return false;
    const auto length = file.other_fields->Top().Parse(file.other_fields->Decoder().Whole());
    if (!length) return false;

    impl.fields = file.other_fields.get();
    if (file.header.binary && !CheckFileIdentity(project, impl, start + *length)) return false;
    if (is_main) file.main_fields = std::move(file.other_fields);
    return true;
}

// The bytes as they are stored, since a scrambled text may hold zeros.
std::optional<std::string> ReadScrambledPassword(KFbx& file) {
    if (!file.FieldBegin(fbx::kPasswordField) && !file.FieldBegin("Param2a")) return std::nullopt;
    const auto bytes = file.FieldReadRaw();
    file.FieldListRewind();
    return std::string(bytes.begin(), bytes.end());
}

void WriteFooter(KFbxImpl& impl, std::int64_t start, int version) {
    FieldWriter* const writer = impl.Writer();
    if (!writer) return;
    const KFbxFooterCode codes(impl.keys, impl.file.creation_time);
    writer->WriteFooter(codes.GetFooterCode(codes.GetFileId()), start, version);
    impl.file.size = impl.file.stream->GetSize();
}

// Moves to where a new section goes in an existing file.
bool MakeRoomAtEnd(KFbxImpl& impl, bool replace_last) {
    KFbxOpenFile& file = impl.file;
    const bool has_footer = ReadFooter(*file.stream, file.header.order, file.stream->GetSize()).has_value();
    if (has_footer && replace_last && file.sections.size() > 1) {
        const auto last = std::max_element(file.sections.begin() + 1, file.sections.end(),
                                           [](const auto& a, const auto& b) { return a.start < b.start; });
        if (file.stream->Truncate(last->start) != 0) return false;
        file.open_section = static_cast<int>(last - file.sections.begin());
        last->version = file.header.version;
    }
    file.stream->Seek(KSeekOrigin::kEnd, 0);
    if (!has_footer) WriteFooter(impl, 0, file.header.version);
    return !impl.error.HasError();
}

}  // namespace

bool KFbx::ProjectOpenSection(int section) {
    KFbxOpenFile& file = impl_->file;
    if (file.open_section) return false;
    if (!IsValidIndex(section, file.sections.size())) return impl_->Fail(kSectionDoesNotExist);

    file.open_section = section;
    ScopeExit close([&] { ProjectCloseSection(); });
    if (!LoadSection(*this, *impl_)) return impl_->Fail(kFileCorrupted);
    if (file.header.binary) file.scrambled_password = ReadScrambledPassword(*this);
    close.Dismiss();
    return true;
}

bool KFbx::ProjectOpenExtensionSection(int index) {
    return ProjectOpenSection(SaturatingCast<int>(std::int64_t{index} + 1));
}

bool KFbx::ProjectCreateExtensionSection(bool replace_last) {
    KFbxOpenFile& file = impl_->file;
    const bool writable =
        impl_->Writer() && file.mode != KFileMode::kRead && !file.enciphered && !impl_->error.HasError();
    if (!writable || !file.header.binary || file.open_section || file.sections.empty()) return false;
    if (file.mode == KFileMode::kReadWrite && !MakeRoomAtEnd(*impl_, replace_last)) return false;

    if (!file.open_section) {
        file.sections.push_back({file.stream->Tell(), file.header.version});
        file.open_section = ProjectGetExtensionSectionCount();
    }
    file.writing_section = WriteIdentityFields();
    if (!file.writing_section) {
        file.sections.erase(file.sections.begin() + *file.open_section);
        ProjectCloseSection();
    }
    return file.writing_section;
}

bool KFbx::WriteIdentityFields() {
    const KFbxCreationTime& time = impl_->file.creation_time;
    if (IsBinary()) {
        FieldWriteBegin(fbx::kFileIdField);
        FieldWriteRaw(KFbxFooterCode(impl_->keys, time).GetFileId());
        FieldWriteEnd();
    }
    char created[7 * sizeof "-2147483648"];
    std::snprintf(created, sizeof created, "%04d-%02d-%02d %02d:%02d:%02d:%03d", time.year, time.month,
                  time.day, time.hour, time.minute, time.second, time.millisecond);
    const std::pair<std::string_view, const char*> texts[] = {{fbx::kCreationTimeField, created},
                                                              {"Creator", kCreator}};
    for (const auto& [name, text] : texts) {
        FieldWriteBegin(name);
        FieldWriteString(text);
        FieldWriteEnd();
    }
    return !impl_->error.HasError();
}

void KFbx::ProjectCloseSection() {
    KFbxOpenFile& file = impl_->file;
    if (!file.open_section) return;
    if (FieldWriter* writer = file.writing_section ? impl_->Writer() : nullptr) {
        writer->EndSection();
        WriteFooter(*impl_, file.sections[*file.open_section].start, impl_->CurrentVersion());
    }
    impl_->fields->Rewind();
    impl_->fields = &impl_->no_fields;
    impl_->writer.reset();
    file.other_fields.reset();
    file.open_section.reset();
    file.writing_section = false;
    file.scrambled_password.reset();
}

int KFbx::ProjectGetCurrentSection() const {
    return impl_->file.open_section.value_or(-1);
}

int KFbx::ProjectGetExtensionSectionCount() const {
    return std::max(static_cast<int>(impl_->file.sections.size()) - 1, 0);
}

int KFbx::ProjectGetSectionVersion(int section) const {
    return IsValidIndex(section, impl_->file.sections.size()) ? impl_->file.sections[section].version : 0;
}

bool KFbx::HasNodeIdField() const {
    return impl_->file.scrambled_password.has_value();
}

bool KFbx::CheckPassword(TextView password) {
    std::optional<std::string>& stored = impl_->file.scrambled_password;
    // Written as a text, a scrambled password that happens to hold "::" is rearranged like any other.
    const std::string scrambled = KFbxPasswordScramble(password, impl_->keys);
    if (stored == scrambled || stored == ToStoredText(scrambled)) stored.reset();
    return !stored;
}

}  // namespace zntkit
