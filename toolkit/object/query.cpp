/*
 * Lets a query serve as a connection point filter and counts the references to it. The filter is a
 * member of its query, so referencing or releasing the filter acts on the query's count. Questions
 * about a connection point are passed to the query as questions about the property behind it.
 */
#include "toolkit/object/query.h"

#include <new>
#include <typeinfo>

#include "toolkit/core/exhaustion.h"
#include "toolkit/object/object.h"

namespace zntkit {

void KFbxQuery::Unref() {
    // A count of 0 marks a query on the stack, which must not reach the delete.
    if (reference_count_ > 0 && --reference_count_ == 0) delete this;
}

KFbxConnectionPointFilter* KFbxQuery::KFbxInternalFilter::Ref() {
    // The stack query may end before the point that keeps the filter, so the reference goes to a
    // copy. Callers must keep the returned pointer, which may differ from this one.
    if (query_.reference_count_ == 0) return Counted(query_.Copy())->GetFilter();
    ++query_.reference_count_;
    return this;
}

bool KFbxQuery::KFbxInternalFilter::IsValid(const KFbxConnectionPoint& point) const {
    const auto property = KFbxPropertyHandle::FromConnectionPoint(point);
    return property.IsValid() && query_.IsValid(property);
}

bool KFbxQuery::KFbxInternalFilter::IsValidConnection(const KFbxConnectionPoint& point,
                                                      ConnectionType type) const {
    const auto property = KFbxPropertyHandle::FromConnectionPoint(point);
    return property.IsValid() && query_.IsValidConnection(property, type);
}

bool KFbxQuery::KFbxInternalFilter::IsEqual(const KFbxConnectionPointFilter& other) const {
    if (typeid(other) != typeid(KFbxInternalFilter)) return false;
    const KFbxQuery& other_query = static_cast<const KFbxInternalFilter&>(other).query_;
    // The ids are compared first because an IsEqual such as that of KFbxQueryProperty answers true
    // without looking at its argument.
    return other_query.GetUniqueId() == query_.GetUniqueId() && other_query.IsEqual(query_);
}

KFbxQueryClassId* KFbxQueryClassId::Create(KFbxClassId class_id) {
    return Counted(NoteIfNull(new (std::nothrow) KFbxQueryClassId(class_id)));
}

bool KFbxQueryClassId::IsValid(const KFbxPropertyHandle& property) const {
    // A property that isn't a root leaves the owner null and is rejected, even when its object has
    // the class.
    const KFbxObject* owner = property.IsRoot() ? property.GetOwner() : nullptr;
    return owner && owner->CountsAs(class_id_);
}

bool KFbxQueryClassId::IsEqual(const KFbxQuery& other) const {
    // The id has to match before the cast, which is valid just for another class query.
    return other.GetUniqueId() == GetUniqueId() &&
           static_cast<const KFbxQueryClassId&>(other).class_id_ == class_id_;
}

KFbxQueryProperty* KFbxQueryProperty::Create() {
    return Counted(NoteIfNull(new (std::nothrow) KFbxQueryProperty));
}

}  // namespace zntkit
