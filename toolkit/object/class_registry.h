#pragma once

#include "toolkit/object/class_id.h"

// The process-wide table of classes by name, behind KFbxManager's operations. Safe on any thread.
namespace zntkit::class_registry {

void RegisterBuiltInClasses();
// Empties the table, frees the classes that Register made and gives the built-in ones their first file names
// back.
void UnregisterClasses() noexcept;

// A table of a higher layer that is filled and emptied along with the classes.
struct CompanionTable {
    void (*fill)() noexcept = nullptr;
    void (*empty)() noexcept = nullptr;
};
// There is room for one. It is filled at once when the classes are registered already.
void SetCompanionTable(CompanionTable table);

KFbxClassId Register(const char* name, KFbxClassId parent, ClassCreator creator, ClassFileNames names);
// Only the name is withdrawn: objects and other threads may still hold the id.
void Withdraw(KFbxClassId class_id) noexcept;
KFbxClassId Find(const char* name);
KFbxClassId GetNext(KFbxClassId previous);

// A copy of the text that lasts until UnregisterClasses.
const char* KeepText(const char* text);

}  // namespace zntkit::class_registry
