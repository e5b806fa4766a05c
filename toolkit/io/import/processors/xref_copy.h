#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "toolkit/core/memory.h"
#include "toolkit/io/import/processors/processor.h"

namespace zntkit {

// Copies the files that objects refer to into one folder. A relative URL keeps its folders there, unless they
// lead outside; any other file goes by its bare name. A copy never replaces a file that the run didn't write:
// it is written only into a file that it creates, following no link, and a file that the objects refer to
// where it lies in the folder keeps its name, whatever the order in which they refer to it. A copy whose name
// another file holds there in any spelling that the file system may take for it, or that another copy of the
// run took, or that is a device's, gets a number before its extension, as the system stores the name, and
// never one that makes it a device's.
// A file there under the name or one of its numbered forms that holds the source's bytes is taken for its
// copy and left as it is, unless it is a link or has more names than one, as a user's own file may, and so,
// without ForceCopy, is a copy that this processor wrote of the same source, in any of its runs, where the
// path still leads to that very file with the size and time that it had when written, and the source still
// has the size and time that it had when read. An empty source's copy is a copy as any other. Size and time
// tell nothing of whose bytes any other file holds: each source keeps one copy, whatever the order in which
// its namesakes come or the processor that comes, and reads no other source's bytes. Whatever names lead to
// meanwhile, each decision rests on the files that were opened: a source is read through one handle and
// counts only while that handle shows it as it was when opened, a new copy is noted as the handle that wrote
// it shows it and held only while its name still leads to it once closed, and a file found to hold the
// source's bytes is handed out only while its name leads to the very file that was compared. No file is taken
// for a copy, or written, where it lies elsewhere than at its path below the output folder as that path led
// when the run began, as a link put in place of a folder on the way, or of the folder itself, has it.
// Whenever a copy is handed out again, the file at its name is looked at again, so that a copy removed,
// edited or replaced since it was found gives way to a fresh one. A reference whose new copies lose their
// names to files put there meanwhile, more than a few times over, fails. Names are compared as the file
// system compares them. A failed copy is logged, and its URL stays as it was.
class KFbxProcessorXRefCopy : public KFbxProcessor {
    ZNT_OBJECT(KFbxProcessorXRefCopy)

    struct UpdatedProperty {
        KFbxPropertyHandle property;
        KString previous_value;
    };
    using UpdateRecord = std::map<const KFbxObject*, std::vector<UpdatedProperty>>;
    using MissingFileHandler = std::function<void(const KString& url, const KFbxPropertyHandle& property)>;

    TypedProperty<KString> OutputDirectory;
    // Whether the properties are pointed at the copies.
    TypedProperty<bool> UpdateProperties;
    TypedProperty<bool> TrackUpdatedProperties;
    // Without it, a copy that this processor wrote of the source is left alone, one of an earlier run too,
    // while it keeps the size and time that it had when written and the source those that it had when read;
    // with it, and for any other file, only one that holds the source's bytes.
    TypedProperty<bool> ForceCopy;
    TypedProperty<bool> CopyFileTimes;

    // Creates the output folder, and starts a run. What the processor wrote in earlier runs stays known.
    bool BeginProcess() override;
    // Both note the references before they name any copy: the one the object's, the other those of every
    // member.
    bool ProcessObject(KFbxObject& object) override;
    bool ProcessCollection(const KFbxCollection& collection) override;
    virtual bool ValidPropertyForXRefCopy(const KFbxObject& object, const KFbxPropertyHandle& property) const;

    void SetMissingFileHandler(MissingFileHandler handler) { missing_file_handler_ = std::move(handler); }
    // Called with the path of each new copy once its name is chosen, just before the copy is created there.
    void SetNewCopyHandler(std::function<void(const KString& destination)> handler) {
        new_copy_handler_ = std::move(handler);
    }
    // Each property with the value before its first update. An entry is good while its object lives.
    const UpdateRecord& GetUpdatedProperties() const { return updated_; }

protected:
    bool ConstructProperties(bool force) override;

private:
    // How a source reaches the name that it has in the output folder.
    enum class Placement {
        kInPlace,      // it lies there itself
        kEarlierCopy,  // a copy of the same bytes, or one that this processor wrote of it unchanged, stays
        kNewCopy,      // the run wrote the copy into a file of its own
        kFailed,       // the run couldn't write the copy there
    };
    struct Copy {
        KString name;
        Placement placement;
    };
    // The files that lay at one wanted name and its numbered forms, in any spelling, when the run first asked
    // for it, in the order of their numbers, and the same files found by the source that this processor wrote
    // them of, where they were unchanged then, or by their content.
    struct Candidate {
        KString name;
    };
    struct CandidateList {
        std::vector<std::size_t> candidates;
        std::size_t first = 0;  // those before it are held
    };
    struct Namesakes {
        std::vector<Candidate> files;
        int next_free = 0;  // no number below it is free
        HookMap<std::uint64_t, std::vector<std::size_t>> unhashed_by_size;
        HookMap<std::string, CandidateList> by_writer;  // by the key of the source
        HookMap<std::uint64_t, CandidateList> by_content;
    };

    // What a name leads to: the entry itself, and the file that it leads to, told apart from one that took
    // its place or was written since. Of an open file, its status stands for the entry.
    struct Sight {
        platform::FileStatus entry;
        platform::FileIdentity file;
        bool operator==(const Sight&) const = default;
    };
    // A copy that the processor wrote, as its handle showed it once written: a file at its path is that copy
    // only while it is that file and has the size and time that it had. Where the copy doesn't take the
    // source's time, only the source's own size and time tell that it hasn't changed since.
    struct WrittenCopy {
        KString destination;
        KString source;
        Sight seen;
        std::uint64_t source_size = 0;
        std::int64_t source_modified = 0;
    };
    class OpenSource;
    // A name that a copy may be placed at, and what the decision for it rests on.
    struct Choice {
        KString name;
        Placement placement;
        std::optional<Sight> seen;
    };
    struct Match {
        std::size_t index;
        Sight seen;
    };

    template <class Visit>
    void ForEachCopiedProperty(const KFbxObject& object, Visit visit) const;
    // Holds the names of the files that lie in the output folder already, before the object's references name
    // any copy.
    void NoteReferences(const KFbxObject& object);
    void CopyFilesOf(const KFbxPropertyHandle& property);
    // The file that the URL leads to, if any.
    bool Resolve(const KFbxPropertyHandle& property, const KString& url, KString& source) const;
    // Answers the URL to keep.
    KString CopyUrl(const KFbxPropertyHandle& property, const KString& written_url);
    KString Destination(const KString& name) const;
    bool IsInPlace(const KString& name, const KString& source) const;
    // Where the source's copy lies in this run, written there if it must be.
    Copy PlaceCopy(const KString& wanted, const KString& source);
    // The copy that the source was handed in this run, while the file at its name is still the one handed
    // out, or once it is written there again where none is, and the source is what it was then.
    std::optional<Copy> KnownCopy(const KString& source);
    // Of the entry at the path, not followed; of a source, of the file that it leads to.
    static std::optional<Sight> SightOf(const KString& path);
    static std::optional<Sight> SourceSightOf(const KString& path);
    static Sight SightOf(const platform::OpenFileStatus& file);
    // The file at the path, where it holds the bytes of the open source as the handles of both show them
    // from before to after the comparison, is the only name of a regular file and still the file at the path.
    std::optional<Sight> HoldsSourceBytes(const KString& path, const OpenSource& source) const;
    // Where the system finds the output folder, as its path led when the run began: a file, or a folder, lies
    // at its path only where it is found at the same place below it, through no link. Nothing where the
    // system can't tell.
    const std::optional<std::string>& OutputPlace() const;
    bool IsPlacedAt(const std::optional<std::string>& place, const KString& path) const;
    bool LiesAt(std::FILE* file, const KString& path) const;
    bool IsFolderInPlace(const KString& path) const;
    // The file at the path, as a handle to it shows it, where it lies at the path.
    std::optional<Sight> SightThere(const KString& path) const;
    Namesakes& NamesakesOf(const KString& wanted);
    // The name, and the names that the output's folders listed under the keys of its components: those of the
    // files that a system that folds ASCII case would take for it.
    std::vector<KString> SpellingsOf(const KString& name);
    struct ListedName {
        std::string key;
        std::string name;
        bool folder = false;
    };
    // What a folder of the output, by its name there, listed under the key of a name when first asked in the
    // run.
    std::span<const ListedName> ListedUnder(const KString& folder, std::string_view name);
    std::optional<Choice> FindEarlierCopy(Namesakes& namesakes, const KString& source,
                                          const OpenSource& opened);
    std::optional<Match> FirstFree(const Namesakes& namesakes, CandidateList& list,
                                   const std::function<std::optional<Sight>(const Candidate&)>& holds) const;
    Choice FreeName(Namesakes& namesakes, const KString& wanted, const OpenSource& source);
    bool IsHeld(const KString& name) const;
    Copy Hold(const KString& source, const KString& name, Placement placement,
              const std::optional<Sight>& seen, const std::optional<Sight>& source_seen);
    Copy HoldInPlace(const KString& source, const KString& name);
    enum class Written {
        kCopied,
        kNameTaken,  // a file lay there when the copy was to be created
        kNameLost,   // the copy was written, but its name no longer leads to it
        kFailed,
    };
    struct Writing {
        Written outcome;
        std::optional<Sight> seen;  // of the copy, when copied
    };
    Writing WriteCopy(const KString& destination, const KString& source, const OpenSource& opened);
    const WrittenCopy* WrittenAt(const KString& destination) const;
    static bool IsStillWritten(const WrittenCopy& copy, const Sight& seen);
    // The file at the destination where it is, as it is now, a copy that this processor wrote of the source
    // as the source is now.
    std::optional<Sight> UnchangedCopyOf(const KString& destination, const KString& source,
                                         const platform::FileStatus& source_status) const;
    // Forgets what the processor wrote at the path before, and notes the copy if there is one now, with what
    // the source's handle showed.
    void NoteWritten(const KString& destination, const KString& source, const std::optional<Sight>& copy,
                     const std::optional<Sight>& source_seen);
    void ReportFailedCopy(const KFbxPropertyHandle& property, const KString& destination,
                          const KString& source) const;
    void Track(const KFbxPropertyHandle& property, const KString& previous_value);

    UpdateRecord updated_;
    MissingFileHandler missing_file_handler_;
    std::function<void(const KString& destination)> new_copy_handler_;
    struct SourceCopy {
        KString source;
        Copy copy;
        // Of the copy and of the source, as the decision to hand the copy out saw them.
        std::optional<Sight> seen;
        std::optional<Sight> source_seen;
    };
    // Of this run, each by the key under which the file system compares names: where each source went, the
    // names that a source holds, and the namesakes of each name that a copy asked for; a source is told by
    // the file that it leads to.
    HookMap<std::string, std::vector<SourceCopy>> copy_of_source_;
    HookSet<std::string> held_;
    HookMap<std::string, Namesakes> namesakes_;
    // Of this run, the names in each folder of the output that a copy asked for, as the folder listed them
    // when first asked, by the folder's path and sorted by the keys of the names.
    std::map<std::string, std::vector<ListedName>> listed_;
    // Of every run, each copy that this processor wrote, by the key of its path.
    HookMap<std::string, std::vector<WrittenCopy>> written_;
    struct OutputPlaceOf {
        KString folder;  // as the run named it, cleaned
        std::optional<std::string> place;
    };
    mutable std::optional<OutputPlaceOf> output_place_;
};

// Leaves out the assets that belong to system libraries.
class KFbxProcessorXRefCopyUserLibrary : public KFbxProcessorXRefCopy {
    ZNT_OBJECT(KFbxProcessorXRefCopyUserLibrary)

    TypedProperty<bool> CopyAllAssets;
    // Without it, a relative URL must resolve within the folders of the object's own document.
    TypedProperty<bool> CopyExternalAssets;
    TypedProperty<bool> CopyAbsoluteUrlAssets;

    // The property's first URL decides.
    bool ValidPropertyForXRefCopy(const KFbxObject& object,
                                  const KFbxPropertyHandle& property) const override;

protected:
    bool ConstructProperties(bool force) override;
};

}  // namespace zntkit
