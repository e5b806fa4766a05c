#pragma once

#include "toolkit/core/error.h"
#include "toolkit/io/file/fbx.h"
#include "toolkit/io/file/file_header_info.h"
#include "toolkit/io/import/options/stream_options.h"
#include "toolkit/object/manager.h"

namespace zntkit {

class KFbxAxisSystem;
class KFbxStatistics;
class KFbxUnitScale;

// What a reader is to find out while it opens a file.
struct KFbxReaderOpenFlags {
    bool parse_global_settings = false;  // for GetAxisInfo
    bool parse_statistics = false;       // for GetStatistics
};

// What every file format implements: open, read options, read, close. A subclass that overrides one FileOpen
// keeps the others with `using KFbxReader::FileOpen`, and lets its members close the file when it goes.
class KFbxReader {
public:
    enum class Error {
        kFileCorrupted,
        kVersionNotSupportedYet,
        kVersionNotSupportedAnymore,
        kFileNotOpened,
        kFileNotCreated,
        kWrongPassword,
        kStreamOptionsNotSet,
        kInvalidDocumentHandle,
        kDocumentNotSupported,
        kUnidentified,
        kFileLayer,  // has no text of its own
    };

    explicit KFbxReader(KFbxManager& manager);
    KFbxReader(const KFbxReader&) = delete;
    KFbxReader& operator=(const KFbxReader&) = delete;
    virtual ~KFbxReader();

    virtual bool FileOpen(TextView name) = 0;
    // The base ignores the flags.
    virtual bool FileOpen(TextView name, KFbxReaderOpenFlags flags);
    // The stream stays the caller's. The base opens the file that the stream names, or else a temporary copy
    // that lasts until the close.
    virtual bool FileOpen(KFile& stream);
    bool FileClose();
    virtual bool IsFileOpen() const = 0;

    // Null on failure.
    virtual Owned<KFbxStreamOptions> GetReadOptions(bool parse_file) = 0;
    virtual bool Read(KFbxDocument* document, KFbxStreamOptions* options) = 0;

    // The same two steps for a scene that lies in the current block of a file which another reader has open.
    // The base fails; see KFbxIOPluginRegistry::SetNestedSceneReader.
    virtual Owned<KFbxStreamOptions> GetNestedReadOptions(KFbx& file);
    virtual bool ReadNestedScene(KFbxScene& scene, KFbxStreamOptions& options, KFbx& file);

    // What the open file says of itself. The base knows nothing, and leaves the outputs alone.
    virtual KFbxVersion GetVersion() const { return {}; }
    virtual KFbxCameraResolution GetDefaultRenderResolution() const { return {}; }
    virtual bool GetAxisInfo(KFbxAxisSystem& /*axes*/, KFbxUnitScale& /*unit*/) const { return false; }
    virtual bool GetStatistics(KFbxStatistics& /*statistics*/) const { return false; }

    // True when the names below `root` are unique; otherwise appends a line to `message` for each that isn't.
    virtual bool CheckDuplicateNodeNames(KFbxNode* root, KString& message);

    KFbxManager& GetManager() const { return manager_; }
    KError& GetError() { return error_; }
    int GetLastErrorID() const { return error_.GetLastErrorID(); }
    const char* GetLastErrorString() const { return error_.GetLastErrorString(); }
    // Records the error and answers false.
    bool Fail(Error error);
    // The same for the last error of the field layer: its first five codes are the reader's too, and any
    // other becomes kFileLayer with that layer's text.
    bool FailAs(const KFbx& file);

    // Warnings for the user, gathered over the reader's life.
    const KString& GetMessage() const { return message_; }
    void AppendMessage(TextView text) { message_ += text; }

protected:
    // Behind FileClose, also when nothing is open.
    virtual bool CloseFile() = 0;

    // Null, with the error recorded, for no document and for one that is not a scene.
    KFbxScene* RequireScene(KFbxDocument* document);
    // Null, with the error recorded, for no options and for those of another class.
    template <class Options>
    Options* RequireOptions(KFbxStreamOptions* options) {
        Options* typed = KFbxObjectCast<Options>(options);
        if (!typed) Fail(Error::kStreamOptionsNotSet);
        return typed;
    }

private:
    void RemoveTemporaryCopy() noexcept;

    KFbxManager& manager_;
    KError error_;
    KString message_;
    KString temporary_copy_;
};

}  // namespace zntkit
