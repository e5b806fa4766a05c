// An FBX file as a tree of named fields, the same for the binary and the ascii encoding. Readers walk it with
// the guards of field_scope.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/error.h"
#include "toolkit/core/memory.h"
#include "toolkit/core/string.h"
#include "toolkit/core/time.h"

namespace zntkit {

class KFbxFileHeaderInfo;
class KFbxXRefPaths;
class PrivateFolder;
class KFile;
struct KFbxFormatKeys;
struct KFbxImpl;
struct KFbxVector2;
struct KFbxVector4;

struct KFbxVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};

struct KFbxOpenOptions {
    bool check_crc = false;  // of an enciphered file
    bool open_main_section = true;
    KFbxFileHeaderInfo* header_info = nullptr;
};

// Sees an extracted file by its path.
using MediaInspector = std::function<void(const std::string& path)>;

class KFbx {
public:
    enum Error {
        kFileCorrupted,
        kVersionNotSupportedYet,
        kVersionNotSupportedAnymore,
        kFileNotOpened,
        kFileNotCreated,
        kDirectoryNotCreated,
        kCrcCheckFailed,
        kSectionDoesNotExist,
        kOperationCanceled,
        kCountError,
        kInvalidData,
        kNoSpaceLeft,
        kReadError,
    };

    KFbx();
    KFbx(const KFbx&) = delete;
    KFbx& operator=(const KFbx&) = delete;
    virtual ~KFbx();

    // --- Opening. Each open first closes what is open, and reads no more than the header unless it is asked
    // for the main section.

    // Appends ".fbx" to a name with another extension, and prefers the project in a ".fbd" folder beside it.
    bool ProjectOpenProject(TextView name, const KFbxOpenOptions& options = {});
    // Takes a file without a recognisable header as ascii of version 1000.
    bool ProjectOpenFile(TextView name, const KFbxOpenOptions& options = {});
    // Starts at the stream's position. The stream stays the caller's and is never closed here.
    bool ProjectOpenStream(KFile& stream, const KFbxOpenOptions& options = {});
    // `memory` receives the data of a memory stream. Always true.
    bool ProjectClose(std::span<std::byte>* memory = nullptr);

    // --- Sections. One is open at a time; extension sections are numbered from the end of the file.

    bool ProjectOpenSection(int section);
    bool ProjectOpenMainSection() { return ProjectOpenSection(0); }
    bool ProjectOpenExtensionSection(int index);
    // Starts writing a section at the end of a binary stream that can be written.
    bool ProjectCreateExtensionSection(bool replace_last = false);
    void ProjectCloseSection();
    // -1 when none is open.
    int ProjectGetCurrentSection() const;
    int ProjectGetExtensionSectionCount() const;
    // 0 for a section that doesn't exist. Section 0 carries the version of the file.
    int ProjectGetSectionVersion(int section) const;

    // --- The file and the settings, which outlast a close.

    // A version number is major * 1000 + minor * 100 + revision.
    static constexpr KFbxVersion DecodeVersionNumber(int version) {
        return {version / 1000, version % 1000 / 100, version % 100};
    }
    int GetFileVersion() const;
    std::int64_t GetFileSize() const;
    bool IsBinary() const;
    bool IsEncrypted() const;
    // Judged by the file header, whatever the header extension says.
    bool IsVersionAtLeast2000() const;

    void SetFbx7Enabled(bool enabled);
    bool IsFbx7Enabled() const;
    void SetLegacyPropertyFlag(bool legacy);
    bool GetLegacyPropertyFlag() const;
    // Not owned; may be null.
    void SetXRefManager(const KFbxXRefPaths* manager);
    const KFbxXRefPaths* GetXRefManager() const;
    // In place of the keys that the library was built with.
    void SetFormatKeys(const KFbxFormatKeys& keys);

    // Whether the open section still waits for its password.
    bool HasNodeIdField() const;
    bool CheckPassword(TextView password);

    KError& GetError();
    int GetLastErrorID() const;
    const char* GetLastErrorString() const;

    // --- Selecting fields of the current block. Names ignore letter case.

    // Selects the first occurrence of the name that FieldEnd hasn't passed yet.
    bool FieldBegin(std::string_view name);
    bool FieldBeginAt(std::string_view name, int instance);
    void FieldEnd();
    // False when the selected field has no block, or (with kFileCorrupted) one that is damaged or too deep.
    bool FieldBlockBegin();
    void FieldBlockEnd();
    // Makes every field of the current block readable from its first occurrence again.
    void FieldListRewind();

    int FieldGetInstanceCount(std::string_view name) const;
    int FieldGetValueCount() const;
    // Negative after reading past the last value.
    int FieldGetRemainingValueCount() const;
    // The type code of the next value; in ascii files 'a' for an array and otherwise 'S'.
    char FieldGetValueType() const;

    // --- Reading the next value of the selected field. A missing value, or one of the wrong type, reads as 0
    // or as empty.

    char FieldReadChar();
    int FieldReadInt();
    std::int64_t FieldReadInt64();
    float FieldReadFloat();
    double FieldReadDouble();
    KTime FieldReadTime();
    // Never null. Good until the current block is left.
    const char* FieldReadString();

    // These are good until the block is left or the next of them is read from the same field. An array of
    // another type is left unread.
    std::span<const std::uint8_t> FieldReadRaw();
    std::span<const double> FieldReadDoubleArray();
    std::span<const float> FieldReadFloatArray();
    std::span<const int> FieldReadIntArray();
    std::span<const std::uint8_t> FieldReadBoolArray();
    std::span<const std::uint8_t> FieldReadByteArray();
    // Whether a compressed array read as empty, with kFileCorrupted, because the arrays of the file would
    // have inflated to more than its size allows.
    bool FieldArraysExceededInflation() const;

    // --- Runs of single values: the same results as one read for each, but much faster.

    void FieldReadDoubles(std::span<double> values);
    void FieldReadInts(std::span<int> values);
    // The first `components` of each vector; the others stay as they are.
    void FieldReadVectors(std::span<KFbxVector4> vectors, int components = 3);
    void FieldReadVectors(std::span<KFbxVector2> vectors);
    HookVector<double> FieldReadRemainingDoubles();
    HookVector<int> FieldReadRemainingInts();

    // --- FieldBegin, a read and FieldEnd in one, with the answer for a field that is absent.

    char FieldReadNamedChar(std::string_view name, char absent = 0);
    int FieldReadNamedInt(std::string_view name, int absent = 0);
    std::int64_t FieldReadNamedInt64(std::string_view name, std::int64_t absent = 0);
    double FieldReadNamedDouble(std::string_view name, double absent = 0.0);
    const char* FieldReadNamedString(std::string_view name, const char* absent = "");
    // False when the field is absent; values that `absent` doesn't cover then stay as they are.
    bool FieldReadNamedDoubles(std::string_view name, std::span<double> values,
                               std::span<const double> absent = {});
    KTime FieldReadNamedTime(std::string_view name);
    KTimeSpan FieldReadNamedTimeSpan(std::string_view name);

    // --- Writing at the stream's position. Nothing is written while an error is pending. A field with a
    // block is FieldWriteBegin, values, FieldWriteBlockBegin, fields, FieldWriteBlockEnd, FieldWriteEnd.

    void FieldWriteBegin(std::string_view name);
    void FieldWriteEnd();
    void FieldWriteBlockBegin();
    void FieldWriteBlockEnd();

    void FieldWriteChar(char value);
    void FieldWriteInt(int value);
    void FieldWriteInt64(std::int64_t value);
    void FieldWriteFloat(float value);
    void FieldWriteDouble(double value);
    void FieldWriteString(TextView text);
    void FieldWriteRaw(std::span<const std::uint8_t> bytes);
    void FieldWriteTime(KTime time);
    void FieldWriteTimeSpan(const KTimeSpan& span);
    bool WriteIdentityFields();

    // --- Files beside this one. Folders end with a separator.

    // Where embedded media go. Empty until a call with `create` has decided it.
    KString GetMediaFolder(bool create);
    // The ".fbd" folder; empty when it doesn't exist and isn't to be created.
    KString GetDataFolder(bool create);
    // A stored name resolved against the file's folder, and a path made relative to that folder.
    KString GetFullFilePath(TextView name) const;
    KString GetFolderFilePath(TextView path) const;

    // Writes the selected field's raw value into `folder` (the media folder when empty) under the last
    // component of `file_name`. On success the two names lead to the file, and `written` tells whether this
    // call wrote it.
    virtual bool ExtractEmbeddedFile(KString& file_name, KString& relative_name, TextView folder = "",
                                     bool* written = nullptr);
    // As above, and shows what it writes to `inspect` under a name of its own, before other loaders can see
    // it, which may remove or replace it at once.
    bool ExtractEmbeddedFile(KString& file_name, KString& relative_name, TextView folder, bool* written,
                             const MediaInspector& inspect);
    // Says that what was extracted for the name now lies at `path`, where no other medium may go.
    void RedirectEmbeddedFile(TextView file_name, const KString& path);
    // Where media went that no other folder would take, or null. It goes with its last share, and the file's
    // own share goes when the file closes.
    std::shared_ptr<const PrivateFolder> GetPrivateMediaFolder() const;

private:
    friend class FieldScope;

    std::unique_ptr<KFbxImpl> impl_;
};

}  // namespace zntkit
