/*
 * Maps class names to records for the whole process and owns the records and texts added at run
 * time. Each function holds the one mutex while it works. That mutex isn't recursive, so the
 * companion's callbacks, which run under it, must not call back in here. Ids point straight at the
 * records, so these sit in containers whose elements stay put.
 */
#include "toolkit/object/class_registry.h"

#include <forward_list>
#include <map>
#include <mutex>
#include <set>
#include <string_view>

#include "toolkit/core/lasting.h"
#include "toolkit/core/memory.h"
#include "toolkit/core/string.h"

namespace zntkit::class_registry {
namespace {

struct Registry {
    std::mutex mutex;
    // The keys are views of the records' names, so an entry must go before the text it views.
    std::map<std::string_view, ClassRecord*> by_name;
    std::forward_list<ClassRecord> added_classes;
    // A file names the classes that a reader makes for types it doesn't know, at any length.
    std::set<HookString, std::less<>, HookAllocator<HookString>> texts;
    CompanionTable companion;

    // Equal texts share one copy. The nodes of a set don't move, so the pointer survives later
    // insertions.
    const char* Keep(TextView text) { return texts.emplace(text).first->c_str(); }
};

Registry& GetRegistry() {
    static Lasting<Registry> registry;
    return *registry;
}

}  // namespace

void RegisterBuiltInClasses() {
    Registry& registry = GetRegistry();
    const std::lock_guard lock(registry.mutex);
    for (ClassRecord& record : built_in_classes) {
        // emplace leaves a taken name as it is, so a repeated call changes no entry.
        registry.by_name.emplace(record.name, &record);
    }
    if (registry.companion.fill) registry.companion.fill();
}

void UnregisterClasses() noexcept {
    Registry& registry = GetRegistry();
    const std::lock_guard lock(registry.mutex);
    // A built-in record may point into `texts` after a setter call, so it gets its first names
    // back before that set is cleared.
    for (ClassRecord& record : built_in_classes) {
        record.type = record.registered_names.type;
        record.sub_type = record.registered_names.sub_type;
        record.prefix = record.registered_names.prefix;
    }
    registry.by_name.clear();
    registry.added_classes.clear();
    registry.texts.clear();
    if (registry.companion.empty) registry.companion.empty();
}

void SetCompanionTable(CompanionTable table) {
    Registry& registry = GetRegistry();
    const std::lock_guard lock(registry.mutex);
    registry.companion = table;
    if (table.fill && !registry.by_name.empty()) table.fill();
}

KFbxClassId Register(const char* name, KFbxClassId parent, ClassCreator creator, ClassFileNames names) {
    Registry& registry = GetRegistry();
    const std::lock_guard lock(registry.mutex);
    const ClassFileNames kept{registry.Keep(names.type), registry.Keep(names.sub_type),
                              registry.Keep(names.prefix)};
    ClassRecord& record = registry.added_classes.emplace_front(registry.Keep(name), parent.GetRecord(), kept);
    record.creator = creator;
    // When the name is taken, the earlier class keeps it: the new id works, but Find still answers
    // the first one.
    registry.by_name.emplace(record.name, &record);
    return KFbxClassId(&record);
}

void Withdraw(KFbxClassId class_id) noexcept {
    Registry& registry = GetRegistry();
    const std::lock_guard lock(registry.mutex);
    const auto found = registry.by_name.find(class_id.GetName());
    // The record is compared as well, so withdrawing a second class under a taken name leaves the
    // first in the table.
    if (found != registry.by_name.end() && found->second == class_id.GetRecord())
        registry.by_name.erase(found);
}

KFbxClassId Find(const char* name) {
    Registry& registry = GetRegistry();
    const std::lock_guard lock(registry.mutex);
    const auto found = registry.by_name.find(TextView(name));
    return KFbxClassId(found != registry.by_name.end() ? found->second : nullptr);
}

// Walks the classes in name order: a null id asks for the first, and a null answer ends the walk.
// Withdrawing the class that a walk stands on ends it early.
KFbxClassId GetNext(KFbxClassId previous) {
    Registry& registry = GetRegistry();
    const std::lock_guard lock(registry.mutex);
    auto next = registry.by_name.begin();
    if (previous.IsValid()) {
        // A class that isn't in the table, such as a second one under a taken name, has no place in the
        // order.
        next = registry.by_name.find(previous.GetName());
        if (next == registry.by_name.end() || next->second != previous.GetRecord()) return {};
        ++next;
    }
    return KFbxClassId(next != registry.by_name.end() ? next->second : nullptr);
}

const char* KeepText(const char* text) {
    Registry& registry = GetRegistry();
    const std::lock_guard lock(registry.mutex);
    return registry.Keep(text);
}

}  // namespace zntkit::class_registry
