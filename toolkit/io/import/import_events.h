#pragma once

#include "toolkit/core/string.h"
#include "toolkit/object/event/event.h"

namespace zntkit {

class KFbxDocument;

// Broadcast through the manager before a file is read into the document.
class KFbxEventPreImport : public kfbxevents::KFbxEvent<KFbxEventPreImport> {
public:
    static constexpr char kEventName[] = "KFbxEventPreImport";

    explicit KFbxEventPreImport(KFbxDocument* target) : document(target) {}

    KFbxDocument* document;
};

// Broadcast through the manager after a read that succeeded.
class KFbxEventPostImport : public kfbxevents::KFbxEvent<KFbxEventPostImport> {
public:
    static constexpr char kEventName[] = "KFbxEventPostImport";

    explicit KFbxEventPostImport(KFbxDocument* target) : document(target) {}

    KFbxDocument* document;
};

struct KFbxExternalDocumentInfo {
    KString document_name;
    KString class_name;
    KString parent_path;  // the documents around it, joined by "::"
    KString file_path_url;
};

// Emitted by the document being read for each other document that it refers to, so that a handler can load
// it.
class KFbxEventReferencedDocument : public kfbxevents::KFbxEvent<KFbxEventReferencedDocument>,
                                    public KFbxExternalDocumentInfo {
public:
    static constexpr char kEventName[] = "KFbxEventReferencedDocument";
};

}  // namespace zntkit
