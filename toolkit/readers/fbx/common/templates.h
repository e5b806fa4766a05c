// The property templates of a file: the values that its objects of one class start with.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "toolkit/core/memory.h"
#include "toolkit/object/manager.h"
#include "toolkit/object/object.h"

namespace zntkit::fbx {

class TemplateMap {
public:
    // A class keeps its first template. False for the null class.
    bool Add(KFbxClassId class_id, Owned<KFbxObject> object);
    // Gives the object what the template of its runtime class sets and the object doesn't. False for null and
    // for a class without a template.
    bool ApplyPropertyTemplate(KFbxObject* object) const;
    // About what applying the template of the object's runtime class copies into it: each property that it
    // adds to those of the class, and the text and blob values that it sets. None without a template.
    std::int64_t EstimateCopyBytes(const KFbxObject& object) const;

private:
    // A property in which a template differs from its class.
    struct Override {
        KFbxPropertyHandle property;
        KString name;
        KString parent_name;  // empty below the root
        bool sets_value;
        PropertyFlags own_flags;
    };
    struct Template {
        Owned<KFbxObject> object;
        std::vector<Override> overrides;
        std::int64_t copy_bytes;
    };

    static std::vector<Override> FindOverrides(const KFbxObject& object);
    static std::int64_t EstimateCopyBytes(KFbxClassId class_id, std::span<const Override> overrides,
                                          KFbxManager& manager);
    static void Apply(const Override& source, const KFbxPropertyHandle& root);

    HookMap<const ClassRecord*, Template> templates_;
};

}  // namespace zntkit::fbx
