/*
 * Builds an object's full name from its own name and the namespaces of the objects above it.
 * Parents are found among an object's destinations, descendants among its sources. The full name
 * is joined on demand and cached until a dirty flag is set. The setters announce a change, store
 * it, mark cached names as stale and announce again, so listeners to the second event already read
 * the new name. The raw setters store the text as given and leave checked_name_space_ alone.
 */
#include "toolkit/core/limits.h"
#include "toolkit/object/legacy/object.h"

namespace zntkit {
namespace {

constexpr char kSeparator = ':';
constexpr const char* kNameForBlank = "1";

// Takes the text up to the last `separator` off the front and answers it without the separator.
std::string_view TakeUpToLast(std::string_view& text, std::string_view separator) {
    // With ":" the text "A:B:cube" gives "A:B" and keeps "cube". Without a separator the text
    // stays whole and the answer is empty.
    const std::size_t cut = text.rfind(separator);
    if (cut == text.npos) return "";
    const std::string_view front = text.substr(0, cut);
    text.remove_prefix(cut + separator.size());
    return front;
}

// Path "A" gives "A:B" for each of "B", ":B" and "A:B", since a namespace that already holds the
// path and a separator counts as complete. One trailing separator is dropped.
KString JoinNameSpaces(const KString& path, const KString& name_space) {
    const bool rooted = name_space[0] == kSeparator;
    KString joined;
    if (name_space.IsEmpty()) {
        joined = path;
    } else if (path.IsEmpty() || name_space.Find(path + kSeparator) >= 0) {
        joined = name_space.Mid(rooted ? 1 : 0);
    } else {
        joined = (rooted ? path : path + kSeparator) + name_space;
    }
    return joined.View().ends_with(kSeparator) ? joined.Left(joined.GetLength() - 1) : joined;
}

// `name_space` without a leading `path` and the separators after it.
std::string_view RelativeTo(std::string_view path, std::string_view name_space) {
    if (!name_space.starts_with(path)) return name_space;
    std::string_view rest = name_space.substr(path.size());
    // The path must end where a component ends: "A" turns "A:B" into "B" but leaves "AB:C" alone.
    if (!rest.empty() && rest.front() != kSeparator) return name_space;
    while (rest.starts_with(kSeparator))
        rest.remove_prefix(1);
    return rest;
}

}  // namespace

const char* KObject::GetFullName() {
    if (full_name_dirty_) {
        const KString path = GetNameSpacePath(&KObject::name_space_, GetOwnerTypeId());
        full_name_ = path.IsEmpty() ? name_ : path + kSeparator + name_;
        // A result that isn't valid keeps the flag set, so the next call builds the name again.
        full_name_dirty_ = !full_name_.IsValid();
    }
    return full_name_.CStr();
}

void KObject::InvalidateFullName(bool recursive) {
    full_name_dirty_ = true;
    // An object's own name is no part of its descendants' full names, so only a namespace change
    // needs the recursive form.
    if (!recursive) return;
    for (KObject* descendant : GetNameSpaceDescendants())
        descendant->full_name_dirty_ = true;
}

void KObject::SetName(TextView name) {
    if (name_ == name) return;
    // The search finds nothing in an empty name or one of spaces alone, so both become
    // kNameForBlank.
    const KString new_name = name.find_first_not_of(' ') == name.npos ? kNameForBlank : name;
    // Kept because the event after the change still reports the old name.
    const KString old_name = name_;
    EmitEvent({KObjectEventCode::kRenaming, nullptr, new_name.CStr()});
    NotifyEvent({KPlugEventCode::kRenaming, this, new_name.CStr(), old_name.CStr()});
    name_ = new_name;
    InvalidateFullName(false);
    EmitEvent({KObjectEventCode::kRenamed, nullptr, new_name.CStr()});
    NotifyEvent({KPlugEventCode::kRenamed, this, new_name.CStr(), old_name.CStr()});
}

void KObject::SetNameRaw(TextView name) {
    if (!name_.IsEmpty() && name_ == name) return;
    // Unlike SetName, this keeps a blank name as it is.
    const KString new_name = std::string_view(name);
    EmitEvent({KObjectEventCode::kRawRenaming, nullptr, new_name.CStr()});
    NotifyEvent({KPlugEventCode::kRenaming, this, new_name.CStr(), name_.CStr()});
    name_ = new_name;
    InvalidateFullName(false);
    EmitEvent({KObjectEventCode::kRawRenamed, nullptr, new_name.CStr()});
    NotifyEvent({KPlugEventCode::kRenamed, this, new_name.CStr()});
}

void KObject::SetNameSpace(TextView name_space) {
    // Both must match, since a raw change alters name_space_ alone and leaves the checked one
    // behind.
    if (name_space_ == name_space && checked_name_space_ == name_space) return;
    std::string_view stored = name_space;
    if (const KObject* parent = GetNameSpaceParent(GetOwnerTypeId())) {
        // Under a parent with path "A", the text "A:B" is stored as "B". RelativeTo answers a
        // piece of name_space, never of the temporary path, so `stored` stays valid.
        stored =
            RelativeTo(parent->GetNameSpacePath(&KObject::name_space_, parent->GetOwnerTypeId()), name_space);
    }
    ChangeNameSpace(name_space, stored, false);
}

void KObject::SetNameSpaceRaw(TextView name_space) {
    if (!name_space_.IsEmpty() && name_space_ == name_space) return;
    const KString text = std::string_view(name_space);
    ChangeNameSpace(text, text, true);
}

void KObject::ChangeNameSpace(const KString& given, const KString& stored, bool raw) {
    using enum KObjectEventCode;
    EmitEvent({raw ? kRawNameSpaceChanging : kNameSpaceChanging, nullptr, given.CStr()});
    NotifyEvent({KPlugEventCode::kNameSpaceChanging, this, stored.CStr(), name_space_.CStr()});
    name_space_ = stored;
    if (!raw) checked_name_space_ = stored;
    // Descendants' full names contain this namespace, so they turn stale too, before any listener
    // below can ask for them.
    InvalidateFullName(true);
    EmitEvent({raw ? kRawNameSpaceChanged : kNameSpaceChanged, nullptr, given.CStr()});
    BroadcastEvent(stored.CStr(), KPlugEventCode::kNameSpaceChanged);
}

void KObject::SetFullName(TextView full_name) {
    // A copy, since the text may be this object's own full name.
    const KString text = full_name;
    std::string_view rest = text;
    TakeUpToLast(rest, ":::");
    TakeUpToLast(rest, "::");
    // For "x:::y::A:B:cube" the two cuts above drop "x" and "y"; this one yields "A:B" and leaves
    // "cube" for SetName. A text without a colon clears the namespace.
    SetNameSpace(TakeUpToLast(rest, ":"));
    SetName(rest);
}

void KObject::BroadcastEvent(const char* text, KPlugEventCode code) {
    NotifyEvent({code, this, text});
    for (KObject* descendant : GetNameSpaceDescendants())
        descendant->NotifyEvent({code, descendant, text});
}

// With several destinations of the type, the first one listed counts as the parent.
KObject* KObject::GetNameSpaceParent(KPlugTypeId type) const {
    for (int index = 0; index < GetDstCount(); ++index) {
        if (GetDst(index)->IsA(type)) return dynamic_cast<KObject*>(GetDst(index));
    }
    return nullptr;
}

// Climbs from this object to the outermost parent, then joins the parts downwards: "A", "B" and
// "C" from the top give "A:B:C". `part` chooses between the plain and the checked namespace.
KString KObject::GetNameSpacePath(KString KObject::*part, KPlugTypeId type) const {
    // The depth limit ends a cycle of connections.
    std::vector<const KObject*> chain = {this};
    while (std::ssize(chain) < limits::kMaxNestingDepth) {
        const KObject* parent = chain.back()->GetNameSpaceParent(type);
        if (!parent) break;
        chain.push_back(parent);
    }
    KString path = chain.back()->*part;
    for (auto object = chain.rbegin() + 1; object != chain.rend(); ++object)
        path = JoinNameSpaces(path, (*object)->*part);
    return path;
}

// Depth first, each object once.
std::vector<KObject*> KObject::GetNameSpaceDescendants() {
    std::vector<KObject*> found;
    std::vector<KObject*> pending;
    const auto push_sources = [&pending](const KObject& object) {
        // Pushed from last to first, so that pop_back takes the first source first.
        for (int index = object.GetSrcCount(); index-- > 0;) {
            auto* source = dynamic_cast<KObject*>(object.GetSrc(index));
            if (source && source->IsA(object.GetOwnerTypeId())) pending.push_back(source);
        }
    };
    push_sources(*this);
    while (!pending.empty()) {
        KObject* object = pending.back();
        pending.pop_back();
        // Skipping objects already met ends the walk on a cycle and keeps this object out of its
        // own descendants.
        if (object == this || std::find(found.begin(), found.end(), object) != found.end()) continue;
        found.push_back(object);
        push_sources(*object);
    }
    return found;
}

// A source that joins this object's namespace drops the leading components that now repeat its path.
void KObject::RebaseNameSpace(KObject& source) const {
    const KPlugTypeId type = source.GetOwnerTypeId();
    if (!IsA(type) || !source.IsA(type) || source.checked_name_space_.IsEmpty()) return;
    const KString path = GetNameSpacePath(&KObject::checked_name_space_, type);
    const KString name_space = source.checked_name_space_;
    std::string_view lead = name_space;
    // Shortens the source's namespace from the right until this path ends with it. With path "X:A"
    // and namespace "A:B", `lead` goes from "A:B" to "A", and Mid(2) leaves "B".
    while (!lead.empty() && !path.View().ends_with(lead)) {
        std::string_view rest = lead;
        lead = TakeUpToLast(rest, ":");
    }
    // If the whole namespace repeats the path, no separator follows it; std::min then starts Mid
    // at the end of the text and the result is empty.
    source.SetNameSpace(lead.empty() ? name_space
                                     : name_space.Mid(std::min(lead.size() + 1, name_space.View().size())));
}

}  // namespace zntkit
