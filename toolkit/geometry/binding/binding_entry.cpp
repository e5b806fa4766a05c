/*
 * Checks or overwrites the type name on one side of a binding entry, which the view only points
 * to, so the entry must outlive the view.
 */
#include "toolkit/geometry/binding/binding_entry.h"

namespace zntkit {

KFbxEntryView::KFbxEntryView(KFbxBindingTableEntry* entry, bool as_source, bool stamp)
    : entry_(entry), as_source_(as_source) {
    if (entry && stamp) entry->SetEntryType(kUnknownEntryType, as_source);
}

bool KFbxEntryView::MatchesEntry() const {
    return entry_ && entry_->GetEntryType(as_source_) == GetEntryTypeName();
}

bool KFbxEntryView::StampEntry() {
    if (!entry_) return false;
    entry_->SetEntryType(GetEntryTypeName(), as_source_);
    return true;
}

}  // namespace zntkit
