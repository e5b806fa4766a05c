/*
 * Reads and changes a class through the record its id points at, climbing to the ancestors'
 * records for inherited values. New texts pass through the registry, which keeps a copy, before a
 * record points at them. Templates and instance counts live with a manager instead.
 */
#include "toolkit/object/class_id.h"

#include <functional>
#include <iterator>

#include "toolkit/object/class_registry.h"
#include "toolkit/object/manager.h"

namespace zntkit {
namespace {

using TextField = std::atomic<const char*> ClassRecord::*;

// An empty text counts as unset, so a class can't hide its ancestor's text behind "". With "" on a
// class and "Geometry" on its parent, the answer is "Geometry".
const char* FindInheritedText(const ClassRecord* record, TextField field) {
    for (; record; record = record->parent) {
        if (const char* text = record->*field; *text) return text;
    }
    return "";
}

// KeepText locks the registry, so this must not run under that lock. The replaced text stays
// allocated, and a thread that has just read the old pointer can use it until UnregisterClasses.
bool SetText(ClassRecord* record, TextField field, const char* text) {
    if (record) record->*field = class_registry::KeepText(text);
    return record != nullptr;
}

bool IsBuiltIn(const ClassRecord* record) {
    // std::less orders unrelated pointers too, which a plain < doesn't promise for a record
    // outside the array.
    const std::less<const ClassRecord*> before;
    return !before(record, std::begin(built_in_classes)) && before(record, std::end(built_in_classes));
}

}  // namespace

const char* KFbxClassId::GetFbxFileTypeName(bool inherit) const {
    if (inherit) return FindInheritedText(record_, &ClassRecord::type);
    return record_ ? record_->type.load() : "";
}

const char* KFbxClassId::GetFbxFileSubTypeName() const {
    return record_ ? record_->sub_type.load() : "";
}

const char* KFbxClassId::GetNameSpacePrefix() const {
    return FindInheritedText(record_, &ClassRecord::prefix);
}

bool KFbxClassId::SetFbxFileTypeName(const char* name) const {
    return SetText(record_, &ClassRecord::type, name);
}

bool KFbxClassId::SetFbxFileSubTypeName(const char* name) const {
    return SetText(record_, &ClassRecord::sub_type, name);
}

void KFbxClassId::SetNameSpacePrefix(const char* prefix) const {
    SetText(record_, &ClassRecord::prefix, prefix);
}

void KFbxClassId::SetCreator(ClassCreator creator) const {
    if (record_) record_->creator = creator;
}

ClassCreator KFbxClassId::FindCreator() const {
    for (const ClassRecord* record = record_; record; record = record->parent) {
        if (const ClassCreator creator = record->creator) return creator;
    }
    return nullptr;
}

bool KFbxClassId::HasOwnType() const {
    return IsBuiltIn(record_) && record_->creator.load() != nullptr;
}

KFbxObject* KFbxClassId::CreateObject(KFbxManager* manager, const char* name,
                                      const KFbxObject* source) const {
    return manager ? manager->CreateObjectFrom(*this, name, source) : nullptr;
}

KFbxPropertyHandle* KFbxClassId::GetClassTemplate(KFbxManager& manager) const {
    return record_ ? &manager.GetClassState(*this).class_template : nullptr;
}

int KFbxClassId::AddInstance(KFbxManager& manager) const {
    return record_ ? ++manager.GetClassState(*this).instance_count : 0;
}

int KFbxClassId::RemoveInstance(KFbxManager& manager) const {
    if (!record_) return 0;
    int& count = manager.GetClassState(*this).instance_count;
    // Stops at 0, so an unmatched call can't make the count negative.
    return count > 0 ? --count : 0;
}

void KFbxClassId::Destroy() {
    // Withdraw finds the entry through the record, so the id is cleared afterwards. Copies of the
    // id still point at the record.
    class_registry::Withdraw(*this);
    record_ = nullptr;
}

}  // namespace zntkit
