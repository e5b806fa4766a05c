// "References": the names under which objects of this file, or of other documents, can be instanced.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>

#include "toolkit/core/memory.h"
#include "toolkit/readers/fbx/common/object_map.h"

namespace zntkit::fbx {

struct ReadContext;

class KTypeReadReferences {
public:
    struct Entry {
        bool external = false;
        KString name;
        KString object_name;                    // with its prefix, such as "Model::"
        std::optional<std::int64_t> object_id;  // in files that use ids
        KString document_path;                  // outermost first, joined by "::"
        WeakObject<KFbxObject> object;          // once resolved
    };

    void AddReference(const Entry& entry);
    // The first entry of that name, or null.
    const Entry* FindReference(std::string_view name) const;
    // Resolves the entries that name an object of one of the documents or of those inside them, and makes
    // them external. Of the objects of one name in documents of one path, the last one counts.
    void OfferDocuments(std::span<const KFbxDocument* const> documents);
    bool AreExternalsResolved() const;
    bool IsEmpty() const { return entries_.empty(); }

    // The objects and entries that offering documents has looked at so far: each once, however many of
    // them share a name.
    std::int64_t GetLookCount() const { return looks_; }

private:
    std::deque<Entry> entries_;
    HookMap<std::string_view, const Entry*> by_name_;
    std::int64_t looks_ = 0;
};

// Fills the context's table, tells the document's handlers of the other documents that the file needs, and
// resolves the table against the manager's documents. What stays unresolved is recorded as an error, but
// doesn't fail the read.
void ReadReferences(ReadContext& context);

// The object that a reference name stands for so far, or null.
KFbxObject* FindReferencedObject(const ReadContext& context, std::string_view reference_name);

// For the end of a read: the members of a sub-document "Lib" lose the "Lib::" in front of their names.
void RemoveDocumentPrefixes(KFbxDocument& document);

}  // namespace zntkit::fbx
