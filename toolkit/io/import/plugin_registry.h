#pragma once

#include <memory>
#include <span>
#include <vector>

#include "toolkit/object/manager.h"

namespace zntkit {

class KFbxIOSettings;
class KFbxImporter;
class KFbxReader;

// One file format of a plug-in. Nothing is copied, so all of it must be static.
struct KFbxFormatInfo {
    const char* extension = nullptr;  // lower case, without the dot
    const char* description = nullptr;
    bool is_fbx = false;
    std::span<const char* const> versions = {};  // those that a writer can write
};

// `sub_id` counts the formats of the callback's own plug-in. Null when it has no reader for the file.
using KFbxReaderCreator = std::unique_ptr<KFbxReader> (*)(KFbxManager& manager, KFbxImporter& importer,
                                                          int sub_id);
// Adds the format's import options to the settings.
using KFbxIOSettingsFiller = void (*)(KFbxIOSettings& settings);

struct KFbxReaderInfo : KFbxFormatInfo {
    KFbxReaderCreator create;
    KFbxIOSettingsFiller fill_settings;
    int base_index;  // the id of the plug-in's first format
};

// Writers are only listed: this library writes no model file.
struct KFbxWriterInfo : KFbxFormatInfo {
    int base_index;
};

// The formats that a manager knows. A reader id is a position in the list of readers.
class KFbxIOPluginRegistry : public ManagerService {
public:
    static constexpr int kNoFormat = -1;

    struct IdRange {
        int first = kNoFormat;
        int count = 0;
    };

    IdRange RegisterReader(std::span<const KFbxFormatInfo> formats, KFbxReaderCreator create,
                           KFbxIOSettingsFiller fill_settings = nullptr);
    IdRange RegisterWriter(std::span<const KFbxFormatInfo> formats);
    // Names the reader whose GetNestedReadOptions and ReadNestedScene serve scenes inside FBX files.
    void SetNestedSceneReader(KFbxReaderCreator create) { create_nested_ = create; }

    // Null for an id out of range too.
    std::unique_ptr<KFbxReader> CreateReader(KFbxManager& manager, KFbxImporter& importer, int id) const;
    std::unique_ptr<KFbxReader> CreateNestedSceneReader(KFbxManager& manager, KFbxImporter& importer) const;

    // Both ignore letter case, and answer kNoFormat when no reader matches.
    int FindReaderIDByExtension(TextView extension) const;
    int FindReaderIDByDescription(TextView description) const;
    // Judges by the text after the name's last dot. Without a dot, `id` stays as it is.
    bool DetectReaderFileFormat(TextView file_name, int& id) const;

    bool ReaderIsFBX(int id) const;
    // The first entry that is flagged FBX, or kNoFormat.
    int GetFbxReaderIndex() const;
    int GetFbxWriterIndex() const;

    std::span<const KFbxReaderInfo> GetReaders() const { return readers_; }
    std::span<const KFbxWriterInfo> GetWriters() const { return writers_; }

private:
    std::vector<KFbxReaderInfo> readers_;
    std::vector<KFbxWriterInfo> writers_;
    KFbxReaderCreator create_nested_ = nullptr;
};

}  // namespace zntkit
