/*
 * Finds entries by destination for tables and operators alike, and gives a binding table its
 * properties: a target, and a pair of URLs with a tag for the code and again for the description.
 * Cloning goes through the base's helper, which calls Copy only for a full copy.
 */
#include "toolkit/geometry/binding/binding_table.h"

#include "toolkit/object/property/property_setup.h"

namespace zntkit {
namespace {

constexpr char kDefaultTag[] = "shader";

}  // namespace

// A linear scan that ends in null when nothing matches. The result points into the vector's own
// storage.
const KFbxBindingTableEntry* KFbxBindingTableBase::FindEntry(TextView destination) const {
    for (const KFbxBindingTableEntry& entry : entries_) {
        if (entry.GetDestination() == destination) return &entry;
    }
    return nullptr;
}

bool KFbxBindingTable::ConstructProperties(bool force) {
    KFbxBindingTableBase::ConstructProperties(force);
    const PropertySetup setup(*this, force);
    setup.Declare(TargetName, "TargetName", DataType::kString, "");
    setup.Declare(TargetType, "TargetType", DataType::kString, "");
    setup.Declare(CodeAbsoluteURL, "CodeAbsoluteURL", DataType::kXRefUrl, "");
    setup.Declare(CodeRelativeURL, "CodeRelativeURL", DataType::kXRefUrl, "");
    setup.Declare(CodeTAG, "CodeTAG", DataType::kString, kDefaultTag);
    setup.Declare(DescAbsoluteURL, "DescAbsoluteURL", DataType::kXRefUrl, "");
    setup.Declare(DescRelativeURL, "DescRelativeURL", DataType::kXRefUrl, "");
    setup.Declare(DescTAG, "DescTAG", DataType::kString, kDefaultTag);
    return true;
}

KFbxObject* KFbxBindingTable::Clone(KFbxObject* container, CloneType type) const {
    return CloneTable(*this, container, type);
}

KFbxBindingTable& KFbxBindingTable::Copy(const KFbxBindingTable& other) {
    // Replaces the whole list, so entries that this table had before are gone.
    AssignEntries(other);
    CopyPropertiesFrom(other);
    return *this;
}

}  // namespace zntkit
