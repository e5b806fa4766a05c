#include "toolkit/readers/fbx/common/connections.h"

#include <algorithm>

#include "toolkit/core/limits.h"
#include "toolkit/readers/fbx/common/objects.h"
#include "toolkit/readers/fbx/common/values.h"
#include "toolkit/scene/document/document.h"

namespace zntkit::fbx {
namespace {

enum class End { kObject, kProperty, kDocument };

struct Form {
    End source;
    End destination;
    bool basic;
};

constexpr Word<Form> kForms[] = {
    {"OO", {End::kObject, End::kObject, true}},      {"OP", {End::kObject, End::kProperty, true}},
    {"PO", {End::kProperty, End::kObject, true}},    {"OD", {End::kObject, End::kObject, false}},
    {"PP", {End::kProperty, End::kProperty, false}}, {"EP", {End::kDocument, End::kProperty, false}},
};

// The property that stands for one end of a connection; invalid when it doesn't exist.
KFbxPropertyHandle ReadEnd(ReadContext& context, const ConnectionSyntax& syntax, End end) {
    if (end == End::kDocument) {
        if (context.dialect.syntax.object_keys == ObjectKeys::kNames) context.file.FieldReadString();
        return context.document->RootProperty;
    }
    const KFbxObject* const object = context.objects.Find(context.ReadKey());
    const KFbxPropertyHandle root = object ? object->RootProperty : KFbxPropertyHandle();
    if (end == End::kObject) return root;
    const char* const name = context.file.FieldReadString();
    return syntax.basic ? root.FindChild(name) : root.FindHierarchical(name);
}

// Whether `inner` is `outer` or lies in it through objects of the family. More such holders than the nesting
// limit count as yes, which keeps the search short.
bool LiesWithin(const KFbxObject& inner, const KFbxObject& outer, KFbxClassId family) {
    std::vector<const KFbxObject*> holders{&inner};
    for (std::size_t next = 0; next < holders.size(); ++next) {
        if (holders[next] == &outer) return true;
        for (int i = 0; const KFbxObject* holder = holders[next]->RootProperty.GetDstObjectByClass(family, i);
             ++i) {
            if (holders.size() > limits::kMaxNestingDepth) return true;
            if (std::find(holders.begin(), holders.end(), holder) == holders.end()) holders.push_back(holder);
        }
    }
    return false;
}

// Nodes refuse a circle themselves. Circles through objects of different kinds are in order: the node of a
// skinned mesh may well be a child of one of its bones.
bool WouldCloseCircle(const KFbxObject& source, const KFbxObject& destination) {
    for (const KFbxClassId family : {BuiltInClass::KFbxTexture, BuiltInClass::KFbxCollection}) {
        if (source.IsA(family) && destination.IsA(family)) return LiesWithin(destination, source, family);
    }
    return &source == &destination;
}

void ReadConnection(ReadContext& context, const ConnectionSyntax& syntax) {
    const std::optional<Form> form = FindWord(kForms, context.file.FieldReadString());
    if (!form || (syntax.basic && !form->basic)) return;
    const KFbxPropertyHandle source = ReadEnd(context, syntax, form->source);
    KFbxPropertyHandle destination = ReadEnd(context, syntax, form->destination);
    if (!source.IsValid() || !destination.IsValid()) return;

    if (source.IsRoot() && destination.IsRoot()) {
        const KFbxObject& object = *source.GetOwner();
        const KFbxObject* holder =
            syntax.redirect ? syntax.redirect(object, *destination.GetOwner()) : destination.GetOwner();
        if (!holder || WouldCloseCircle(object, *holder)) return;
        destination = holder->RootProperty;
    }
    if (!destination.IsConnectedSrcProperty(source)) destination.ConnectSrc(source);
}

}  // namespace

bool ReadConnections(ReadContext& context, const ConnectionSyntax& syntax) {
    const bool parsed = ReadSection(context, "Connections", [&] {
        while (const FieldScope field{context.file, syntax.field_name}) {
            ReadConnection(context, syntax);
        }
    });
    for (const WeakObject<KFbxNode>& model : context.models) {
        if (model && model->GetDefaultNodeAttributeIndex() < 0 && model->GetNodeAttributeCount() > 0)
            model->SetDefaultNodeAttributeIndex(0);
    }
    return parsed;
}

}  // namespace zntkit::fbx
