#pragma once

#include <cstdint>

#include "toolkit/core/allowance.h"
#include "toolkit/core/limits.h"
#include "toolkit/core/memory.h"
#include "toolkit/core/time.h"
#include "toolkit/core/xml.h"
#include "toolkit/readers/collada/libraries.h"
#include "toolkit/readers/collada/reporter.h"

namespace zntkit::collada {

// The state of one read, which the XML document must outlive. A function that takes it and answers false has
// reported why, and ends the read.
struct Context {
    // `file_bytes` sizes the allowance for what the document repeats.
    Context(KFbxManager& object_manager, KFbxScene& target, Reporter& reporter, std::int64_t file_bytes)
        : manager(object_manager),
          scene(target),
          report(reporter),
          copied_bytes(limits::MaxRepeatedBytes(file_bytes)) {}

    // The object belongs to the manager.
    template <class T>
    T& Create(std::string_view name = "") {
        return *T::Create(&manager, HookString(name).c_str());
    }

    // Null when the id names anything else.
    LibraryMesh* FindMesh(std::string_view id) { return std::get_if<LibraryMesh>(Find(attributes, id)); }

    // Lets animations address `element` as "owner/sid".
    void AddAnimationTarget(std::string_view owner_id, XmlNode element, int component = 0);

    // Charges data that the document repeats by reference instead of spelling it out. False, with the error
    // reported, past the allowance.
    bool SpendOnCopies(std::int64_t bytes);

    KFbxManager& manager;
    KFbxScene& scene;
    Reporter& report;

    ById<Image> images;
    ById<Effect> effects;
    ById<Material> materials;
    ById<LibraryAttribute> attributes;
    ById<ColladaControllerRecord> controllers;
    ById<HookVector<VisualNode>> visual_scenes;
    std::vector<XmlNode> animations;
    HookMap<HookString, ColladaSidTarget, KeyedTextHash, std::equal_to<>> animation_targets;
    // For each joint that a skin names, whether a joint node of that id has been read.
    ById<bool> claimed_joints;

    // The first node of the scene that has an id, that instances an id, and that a source of morph weights
    // drives. The last is null for a morph that only a visual scene outside the scene uses.
    ById<KFbxNode*> nodes;
    ById<KFbxNode*> instancing_nodes;
    ById<KFbxNode*> morphed_nodes;

    KTimeSpan animation_span = KTimeSpan::Empty();
    Allowance copied_bytes;
};

}  // namespace zntkit::collada
