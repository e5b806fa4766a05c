#pragma once

#include <vector>

#include "toolkit/geometry/binding/binding_entry.h"
#include "toolkit/object/object.h"

namespace zntkit {

// The list of entries that tables and operators share. Has no creator.
class KFbxBindingTableBase : public KFbxObject {
    ZNT_OBJECT(KFbxBindingTableBase)

    // References to entries are good until the next one is added.
    KFbxBindingTableEntry& AddNewEntry() { return entries_.emplace_back(); }
    int GetEntryCount() const { return static_cast<int>(entries_.size()); }
    // The index must be in range.
    KFbxBindingTableEntry& GetEntry(int index) { return entries_[index]; }
    const KFbxBindingTableEntry& GetEntry(int index) const { return entries_[index]; }
    // The first with that destination.
    const KFbxBindingTableEntry* FindEntry(TextView destination) const;
    void AssignEntries(const KFbxBindingTableBase& other) { entries_ = other.entries_; }

protected:
    // A copy takes the entries and the property values but has no name; an instance has no entries.
    template <class T>
    static T* CloneTable(const T& original, KFbxObject* container, CloneType type) {
        const bool is_copy = type == CloneType::kCopy;
        return CloneObject(original, is_copy ? "" : original.GetName(), container, type, [&](T& clone) {
            if (is_copy) clone.Copy(original);
        });
    }

private:
    std::vector<KFbxBindingTableEntry> entries_;
};

// Ties the parameters of a piece of shader code to their sources, and says where the code and its
// description are.
class KFbxBindingTable : public KFbxBindingTableBase {
    ZNT_OBJECT(KFbxBindingTable)

    TypedProperty<KString> TargetName, TargetType;
    TypedProperty<KString> DescRelativeURL, DescAbsoluteURL, DescTAG;
    TypedProperty<KString> CodeRelativeURL, CodeAbsoluteURL, CodeTAG;

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    KFbxBindingTable& Copy(const KFbxBindingTable& other);

protected:
    bool ConstructProperties(bool force) override;
};

}  // namespace zntkit
