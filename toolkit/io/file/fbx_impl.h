// The state of KFbx, shared by the files that implement it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/core/memory.h"
#include "toolkit/core/private_folder.h"
#include "toolkit/io/file/fbx.h"
#include "toolkit/io/file/fields/field_tree.h"
#include "toolkit/io/file/fields/field_writer.h"
#include "toolkit/io/file/file_header.h"
#include "toolkit/io/file/format_keys.h"
#include "toolkit/io/file/streams/chained_file.h"

namespace zntkit {

struct KFbxSection {
    std::int64_t start;
    int version;
};

// All that a close forgets.
struct KFbxOpenFile {
    static constexpr int kDefaultVersion = 6100;

    void SetName(TextView name);

    KString full_name;
    KString folder;  // empty, or ending with a separator
    KString opened_path;

    std::unique_ptr<KChainedFile> stream;
    KFileMode mode = KFileMode::kRead;
    std::int64_t size = 0;
    FileHeader header{.version = kDefaultVersion};
    bool version_at_least_2000 = false;
    bool enciphered = false;
    KFbxCreationTime creation_time;

    std::vector<KFbxSection> sections;
    std::optional<int> open_section;
    bool writing_section = false;
    std::optional<std::string> scrambled_password;  // until the password has been given
    std::unique_ptr<FieldTree> main_fields;         // kept for the next time that the section is opened
    std::unique_ptr<FieldTree> other_fields;
    // What the compressed arrays may still inflate to, shared by the decoders of all the sections. An array
    // that is read twice is charged twice.
    std::shared_ptr<Allowance> inflation;

    KString media_folder;
    std::shared_ptr<const PrivateFolder> private_folder;  // made on first use
    HookMap<std::string, KString, KeyedTextHash, std::equal_to<>> target_of_media;
    // By lower-cased path, the number of the last sub-folder that was tried for the same name.
    HookMap<std::string, int> targets_taken;
};

struct KFbxImpl {
    KFbxImpl();

    KFbxFieldList& List() const { return fields->Current(); }
    // Null while no stream is open.
    FieldWriter* Writer();
    // That of the open section, or else of the file.
    int CurrentVersion() const;

    bool Fail(KFbx::Error code);
    bool Fail(KFbx::Error code, TextView text);

    KError error;
    KFbxFormatKeys keys = KFbxFormatKeys::BuiltIn();
    const KFbxXRefPaths* xref_manager = nullptr;
    bool fbx7_enabled = false;
    bool legacy_properties = false;

    KFbxOpenFile file;
    std::optional<FieldWriter> writer;
    FieldTree no_fields;
    FieldTree* fields = &no_fields;
};

}  // namespace zntkit
