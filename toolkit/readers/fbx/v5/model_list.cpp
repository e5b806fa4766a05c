/*
 * Reads the models of a legacy file in two stages. The first creates a node for each "Model" field
 * and only notes the names of the other models it mentions, since those may come later in the
 * file. The second sorts the nodes by name, builds the tree, and turns the names of targets and of
 * the clusters' models into nodes through the context's table of objects.
 */
#include "toolkit/readers/fbx/v5/model_list.h"

#include <algorithm>
#include <utility>

#include "toolkit/core/memory.h"
#include "toolkit/geometry/deformers/skin.h"
#include "toolkit/geometry/geometry.h"
#include "toolkit/io/import/importer.h"
#include "toolkit/readers/fbx/common/values.h"
#include "toolkit/readers/fbx/v5/model.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit::fbx5 {
namespace {

using fbx::ReadContext;

struct ListedModel {
    KFbxNode* node;
    std::size_t position;  // in the file, which orders namesakes
    KString target{};
    KString up_target{};
};

void ReadNamesOfOthers(KFbx& file, ListedModel& model) {
    model.target = KFbxRemoveNameSpacePrefix(file.FieldReadNamedString("LookAtModel"));
    model.up_target = KFbxRemoveNameSpacePrefix(file.FieldReadNamedString("UpVectorModel"));
    if (const FieldScope children{file, "Children"}) {
        // The list of children ends at the first empty string.
        for (std::string_view name; !(name = file.FieldReadString()).empty();) {
            model.node->AddChildName(KFbxRemoveNameSpacePrefix(name));
        }
    }
}

HookVector<ListedModel> ReadModels(ReadContext& context) {
    KFbx& file = context.file;
    // Never a divisor when it is zero, because the loop body then has no field to run for. Four
    // models report 0, 25, 50 and 75.
    const auto count = static_cast<float>(file.FieldGetInstanceCount("Model"));
    HookVector<ListedModel> models;
    while (const FieldScope field{file, "Model"}) {
        context.importer.ReportProgress("Retrieving models", "",
                                        static_cast<float>(models.size()) * 100.0f / count);
        const KString name = fbx::ReadName(file);
        KFbxNode* const node = KFbxNode::Create(&context.manager, name.CStr());
        if (!node) continue;
        // The node is entered before its block is read, so a model without a block is still listed
        // and can be named by others.
        context.models.emplace_back(node);
        context.objects.Insert(name.View(), *node);
        // The size is taken before the new entry is added, so positions count from 0 in the order
        // of the file.
        models.push_back({node, models.size()});
        if (const BlockScope block{file}) {
            ReadNamesOfOthers(file, models.back());
            ReadModel(context, *node);
        }
    }
    return models;
}

KFbxNode* FindNode(const ReadContext& context, std::string_view name) {
    return name.empty() ? nullptr : context.objects.Find<KFbxNode>(name);
}

void BuildTree(const ReadContext& context, std::span<const ListedModel> models) {
    for (const ListedModel& model : models) {
        for (int i = 0; i < model.node->GetChildNameCount(); ++i) {
            model.node->AddChild(FindNode(context, model.node->GetChildName(i)));
        }
    }
    // A separate pass, since a node's parent may stand after it in the list. Only when all child
    // names are resolved is it certain which nodes belong directly under the root.
    for (const ListedModel& model : models) {
        if (!model.node->GetParent()) context.scene->GetRootNode()->AddChild(model.node);
    }
}

void LinkClusters(const ReadContext& context, const KFbxGeometry& geometry) {
    const KFbxSkin* const skin = geometry.GetSrc<KFbxSkin>();
    if (!skin) return;
    for (KFbxCluster* cluster : skin->Sources<KFbxCluster>()) {
        // A name that is empty or unknown gives the cluster a null link, and the same holds for
        // the associate model.
        cluster->SetLink(FindNode(context, cluster->GetLinkName()));
        cluster->SetAssociateModel(FindNode(context, cluster->GetAssociateModelName()));
    }
}

}  // namespace

void ReadModelList(ReadContext& context) {
    HookVector<ListedModel> models = ReadModels(context);
    // The root's children, and with them the host's records, go by name. A stable sort would take its buffer
    // from the host's heap, so namesakes keep their order by their places in the file.
    std::sort(models.begin(), models.end(), [](const ListedModel& a, const ListedModel& b) {
        // Compares the name first and the place in the file second: two nodes called "Arm" at
        // positions 5 and 2 end up with position 2 in front.
        return std::pair(std::string_view(a.node->GetName()), a.position) <
               std::pair(std::string_view(b.node->GetName()), b.position);
    });
    BuildTree(context, models);
    for (const ListedModel& model : models) {
        if (const KFbxGeometry* geometry = model.node->GetGeometry()) LinkClusters(context, *geometry);
        // A name that finds no node leaves the target unset here.
        if (KFbxNode* target = FindNode(context, model.target)) model.node->SetTarget(target);
        if (KFbxNode* target = FindNode(context, model.up_target)) model.node->SetTargetUp(target);
    }
}

}  // namespace zntkit::fbx5
