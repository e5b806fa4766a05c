#pragma once

#include <deque>
#include <vector>

#include "toolkit/core/error.h"
#include "toolkit/core/memory.h"
#include "toolkit/object/weak_object.h"
#include "toolkit/scene/document/collection.h"
#include "toolkit/scene/document/take_info.h"

namespace zntkit {

class KFbxDocumentInfo;

// A collection with takes and information about its file. Documents nest, but never in a circle.
class KFbxDocument : public KFbxCollection {
    ZNT_OBJECT(KFbxDocument)

    enum class Error {
        kTake,
        kObjectIsNull,
        kObjectAlreadyOwned,
        kObjectNotOwned,
        kNoPeripheral,
        kOffloadFailed,
    };

    KFbxDocument();

    // Its sources are the root members.
    KFbxPropertyHandle SourceObject;

    bool IsRootMember(const KFbxObject* object) const { return SourceObject.IsConnectedSrcObject(object); }
    // Moves this document into another, or with null out of the one it is in. Its members stay its own.
    bool SetDocument(KFbxObject* parent) override;
    // Refuses a member twice, and a document that contains this one.
    bool ConnectNotify(const KFbxConnectionNotify& notify) override;
    // A document keeps all content in memory.
    KFbxPeripheral* GetPeripheral() const override { return nullptr; }

    // Owned by the document but no member of it. Null after Clear.
    KFbxDocumentInfo* GetDocumentInfo() const;
    // Destroys the previous one.
    void SetDocumentInfo(KFbxDocumentInfo* info);
    // Destroys the document information.
    void Clear() override;

    // Takes

    // Every take name of the members, in order of first appearance.
    void FillTakeNameArray(std::vector<KString>& names) const;
    bool IsExistingTakeName(TextView name) const;
    const char* GetCurrentTakeName() const final { return current_take_name_.CStr(); }
    // Switches every member to that take. Those that lack it play their default take, and make this fail; the
    // name is kept even so.
    bool SetCurrentTakeName(TextView name);

    // The first description that was stored under the name, or null. It lasts until the document is cleared.
    KFbxTakeInfo* GetTakeInfo(TextView name) const;
    // Stores a copy in place of the description of that name. False when no member has such a take.
    bool SetTakeInfo(const KFbxTakeInfo& info);
    // Stores a copy after the others, with no questions asked.
    KFbxTakeInfo& AppendTakeInfo(const KFbxTakeInfo& info);
    const std::deque<KFbxTakeInfo>& GetTakeInfos() const { return take_infos_; }
    // The first description of each name, found by any kind of text.
    using TakeInfoTable = HookMap<KString, KFbxTakeInfo*, TextHash, std::equal_to<>>;

    KError& GetError() { return error_; }
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

protected:
    void Construct(const KFbxObject* source) override;
    bool ConstructProperties(bool force) override;
    void Destruct(bool recursive, bool dependents) override;

    // Both concern the current take name and the descriptions.
    void CopyTakes(const KFbxDocument& other);
    void ClearTakes();

private:
    bool IsWithin(const KFbxObject& outer) const;

    WeakObject<KFbxDocumentInfo> info_;
    KString current_take_name_;
    std::deque<KFbxTakeInfo> take_infos_;
    TakeInfoTable take_infos_by_name_;
    KError error_;
};

// The names of the documents around the object, outermost first, and then its own, joined by "::" and without
// name spaces. Empty for an object that neither is a document nor lies in one.
KString KFbxObjectGetDocumentPath(const KFbxObject& object);

}  // namespace zntkit
