/*
 * Matches the reference names in a file with the objects they stand for. ReadReferences fills the
 * context's table, then emits events for referenced documents, and last offers the manager's other
 * documents to the table, which binds the entries whose document path and object name both match.
 * FindReferencedObject answers from that table, so it gives null for a name until its entry has
 * been added. RemoveDocumentPrefixes doesn't use the table and only works on the names inside a
 * document.
 */
#include "toolkit/readers/fbx/common/references.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "toolkit/io/import/import_events.h"
#include "toolkit/readers/fbx/common/read_context.h"
#include "toolkit/scene/document/library.h"

namespace zntkit::fbx {
namespace {

constexpr char kPathSeparator[] = "::";

// The document and those inside it, each once and after the one through which it was reached.
template <class Document>
std::vector<Document*> WithSubDocuments(Document& top) {
    // The list grows while it is walked, so the loop goes by index: push_back may move the
    // elements. `seen` also ends the walk when documents contain each other.
    std::vector<Document*> documents{&top};
    HookSet<const KFbxDocument*> seen{&top};
    for (std::size_t i = 0; i < documents.size(); ++i) {
        for (KFbxDocument* inner : SourcesOf<KFbxDocument>(documents[i]->RootProperty)) {
            if (seen.insert(inner).second) documents.push_back(inner);
        }
    }
    return documents;
}

struct DocumentPath {
    void Append(const char* name) {
        // After "A", "B" and "C", parent is "A::B" and last is "C". The separator starts with the
        // third name, because at the first there is no name to move up and at the second the
        // parent is still empty.
        if (levels++ > 1) parent += kPathSeparator;
        parent += last;
        last = name;
    }
    KString Whole() const { return levels > 1 ? parent + kPathSeparator + last : last; }

    KString parent;
    KString last;
    int levels = 0;
};

// The field layer limits the depth.
void ReadNestedDocuments(KFbx& file, DocumentPath& path) {
    const FieldScope document{file, "Document"};
    if (!document) return;
    const char* const name = file.FieldReadString();
    // A "Document" field without a block adds no name and ends the path.
    if (const BlockScope block{file}) {
        path.Append(name);
        ReadNestedDocuments(file, path);
    }
}

DocumentPath ReadDocumentPath(KFbx& file) {
    DocumentPath path;
    if (const FieldScope names{file, "DocumentPath"}) {
        while (file.FieldGetRemainingValueCount() > 0) {
            path.Append(file.FieldReadString());
        }
    } else {
        ReadNestedDocuments(file, path);
    }
    return path;
}

// Answers the paths of the documents that external references lead into.
HookSet<KString> ReadEntries(ReadContext& context) {
    KFbx& file = context.file;
    HookSet<KString> external_paths;
    while (const FieldScope reference{file, "Reference"}) {
        KTypeReadReferences::Entry entry;
        entry.name = file.FieldReadString();
        entry.external = std::string_view(file.FieldReadString()) == "External";
        const BlockScope block{file};
        if (!block) continue;
        if (const FieldScope object{file, "Object"}) {
            // The id stands in front of the name, so it must be taken first, or the name would be
            // read from the id's place. External entries carry none.
            if (context.dialect.syntax.object_keys == ObjectKeys::kIds && !entry.external)
                entry.object_id = file.FieldReadInt64();
            entry.object_name = file.FieldReadString();
        }
        entry.document_path = ReadDocumentPath(file).Whole();
        if (entry.external) external_paths.insert(entry.document_path);
        context.references.AddReference(entry);
    }
    return external_paths;
}

// With names as keys, every listed document is announced; with ids, only one whose whole path some
// external entry leads into.
void AnnounceDocuments(ReadContext& context, const HookSet<KString>& external_paths) {
    KFbx& file = context.file;
    while (const FieldScope url{file, "FilePathUrl"}) {
        KFbxEventReferencedDocument event;
        event.file_path_url = file.FieldReadString();
        DocumentPath path;
        if (const BlockScope block{file}) {
            event.class_name = file.FieldReadNamedString("ObjectType");
            path = ReadDocumentPath(file);
        }
        event.document_name = path.last;
        event.parent_path = path.parent;
        // Files with ids list the documents that are inside them too.
        if (context.dialect.syntax.object_keys == ObjectKeys::kNames ||
            external_paths.contains(path.Whole())) {
            context.document->Emit(event);
        }
    }
}

// Within one tree of documents, only libraries draw on each other.
bool MayReferTo(const KFbxManager& manager, const KFbxDocument& reading, const KFbxDocument& other) {
    if (&other == &reading) return false;
    if (other.GetRootDocument() != reading.GetRootDocument()) return true;
    return KFbxObjectCast<KFbxLibrary>(&reading) && KFbxObjectCast<KFbxLibrary>(&other) &&
           &other != manager.GetRootLibrary() && &other != manager.GetUserLibraries() &&
           &other != manager.GetSystemLibraries();
}

}  // namespace

void KTypeReadReferences::AddReference(const Entry& entry) {
    // The map's key is a view of the stored copy's name, and its value points at that copy. A
    // deque leaves both valid as it grows at the end, and emplace keeps the first of several equal
    // names.
    Entry& stored = entries_.emplace_back(entry);
    by_name_.emplace(stored.name.View(), &stored);
}

const KTypeReadReferences::Entry* KTypeReadReferences::FindReference(std::string_view name) const {
    const auto found = by_name_.find(name);
    return found != by_name_.end() ? found->second : nullptr;
}

// Each object is looked for once among the entries' places, and each entry once among the objects found, so
// that many entries that name one object, or many documents at one path, cost no more than their number.
void KTypeReadReferences::OfferDocuments(std::span<const KFbxDocument* const> documents) {
    using Place = std::pair<std::string_view, std::string_view>;  // a document's path, an object's name
    const auto place_of = [](const Entry& entry) {
        return Place(entry.document_path.View(), entry.object_name.View());
    };
    HookMap<Place, KFbxObject*> last_at;
    for (const Entry& entry : entries_)
        last_at.try_emplace(place_of(entry), nullptr);
    for (const KFbxDocument* document : documents) {
        for (const KFbxDocument* holder : WithSubDocuments(*document)) {
            const KString path = KFbxObjectGetDocumentPath(*holder);
            for (KFbxObject* object : holder->Sources()) {
                ++looks_;
                const KString name = object->GetNameWithNameSpacePrefix();
                // Only places that some entry asks for are in the map, so other objects are passed
                // over. Overwriting lets the last match win.
                if (const auto found = last_at.find(Place(path.View(), name.View())); found != last_at.end())
                    found->second = object;
            }
        }
    }
    for (Entry& entry : entries_) {
        ++looks_;
        // An entry without a match keeps what it had, so a later offer can't undo an earlier one.
        // One that matches becomes external even if the file said otherwise, which makes
        // FindReferencedObject return this object instead of searching the context.
        if (KFbxObject* object = last_at.at(place_of(entry))) {
            entry.object = object;
            entry.external = true;
        }
    }
}

bool KTypeReadReferences::AreExternalsResolved() const {
    return std::none_of(entries_.begin(), entries_.end(),
                        [](const Entry& entry) { return entry.external && !entry.object; });
}

void ReadReferences(ReadContext& context) {
    if (const FieldBlock references{context.file, "References"})
        AnnounceDocuments(context, ReadEntries(context));
    if (context.references.IsEmpty()) return;

    // Collected only now, after the events, so that a document that a handler has added to the
    // manager by then is offered as well.
    std::vector<const KFbxDocument*> others;
    for (int i = 0; i < context.manager.GetDocumentCount(); ++i) {
        const KFbxDocument* other = context.manager.GetDocument(i);
        if (other && MayReferTo(context.manager, *context.document, *other)) others.push_back(other);
    }
    context.references.OfferDocuments(others);
    if (!context.references.AreExternalsResolved()) context.reader.Fail(KFbxReader::Error::kUnidentified);
}

KFbxObject* FindReferencedObject(const ReadContext& context, std::string_view reference_name) {
    const KTypeReadReferences::Entry* entry = context.references.FindReference(reference_name);
    if (!entry) return nullptr;
    // An unresolved external entry gives null and doesn't fall back to an object of this file.
    if (entry->external) return entry->object.Get();
    return context.objects.Find(entry->object_id ? ObjectKey(*entry->object_id) : entry->object_name.View());
}

void RemoveDocumentPrefixes(KFbxDocument& document) {
    // Innermost first, since a document's own name may be about to lose a prefix that its members carry.
    const std::vector<KFbxDocument*> documents = WithSubDocuments(document);
    for (auto holder = documents.rbegin(); holder != documents.rend(); ++holder) {
        if (!(*holder)->GetDocument()) continue;
        // With "Lib" holding "Lib::Inner" and that holding "Lib::Inner::Box", the inner pass makes
        // "Box" and the outer one "Inner". The other way round, the inner prefix would be
        // "Inner::" and no longer match.
        const KString prefix = (*holder)->GetNameOnly() + kPathSeparator;
        for (KFbxObject* member : (*holder)->Sources()) {
            // A copy, so that the view passed to SetInitialName doesn't point into the string
            // being replaced.
            const KString name = member->GetNameOnly();
            if (name.View().starts_with(prefix.View()))
                member->SetInitialName(name.View().substr(prefix.View().size()));
        }
    }
}

}  // namespace zntkit::fbx
