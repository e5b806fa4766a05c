/*
 * Registers sid addresses for animations and charges repeated data against the read's shared
 * allowance.
 */
#include "toolkit/readers/collada/context.h"

#include <utility>

namespace zntkit::collada {

void Context::AddAnimationTarget(std::string_view owner_id, XmlNode element, int component) {
    HookString key(owner_id);
    key += '/';
    key += element.AttributeOr("sid");
    // A repeated address keeps its first target, as try_emplace never overwrites.
    animation_targets.try_emplace(std::move(key), ColladaSidTarget{element.Name(), component});
}

bool Context::SpendOnCopies(std::int64_t bytes) {
    return copied_bytes.Charge(bytes) || report.AddError("The document repeats more data than can be loaded");
}

}  // namespace zntkit::collada
