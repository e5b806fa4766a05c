/*
 * Fills clusters from two layouts through one path. ReadCluster takes a cluster that is an object
 * with properties, while ReadLinks makes a skin for the geometry and a cluster for each "Link"
 * field. Both end in ReadClusterFields, which reads from the block that is open and lets
 * ClusterForm decide how lists are stored and how matrices are combined.
 */
#include "toolkit/readers/fbx/common/deformers.h"

#include "toolkit/geometry/deformers/cluster.h"
#include "toolkit/geometry/deformers/skin.h"
#include "toolkit/geometry/geometry.h"
#include "toolkit/readers/fbx/common/values.h"

namespace zntkit::fbx {
namespace {

constexpr Word<KFbxClusterLinkMode> kLinkModes[] = {
    {"Additive", KFbxClusterLinkMode::kAdditive},
    {"Total1", KFbxClusterLinkMode::kTotalOne},
};

// A cluster is an object of its own or, in the older form, a "Link" field of its geometry.
enum class ClusterForm { kObject, kLink };

// A "Link" field has lists even in files that have arrays elsewhere.
void ReadWeights(ReadContext& context, KFbxCluster& cluster, ClusterForm form) {
    KFbx& file = context.file;
    HookVector<int> indices;
    if (const FieldScope field{file, "Indexes"}) {
        indices = form == ClusterForm::kLink ? file.FieldReadRemainingInts() : ReadInts(context);
    } else {
        // Without indices the weights have nothing to belong to, so the cluster's control points
        // stay untouched.
        return;
    }
    HookVector<double> weights;
    if (const FieldScope field{file, "Weights"}) {
        weights = form == ClusterForm::kLink ? file.FieldReadRemainingDoubles() : ReadDoubles(context);
    }
    cluster.AdoptControlPoints(std::move(indices), std::move(weights));
}

// Files give the transforms of the geometry and of the associate model relative to the link.
void ReadMatrices(ReadContext& context, KFbxCluster& cluster, ClusterForm form) {
    // A missing link matrix counts as the identity, so the relative transforms below then stand
    // for themselves.
    const KFbxAffineMatrix link = ReadNamedMatrix(context, "TransformLink").value_or(kIdentityMatrix);
    const auto combined_with_link = [&](const KFbxAffineMatrix& relative) {
        // Turns a relative transform into an absolute one: a link that moves by 5 along X and a
        // relative move of -2 give 3. Only the object form drops shear, and only for the product;
        // the link matrix is stored as read.
        return form == ClusterForm::kObject ? WithoutShear(link) * WithoutShear(relative) : link * relative;
    };
    cluster.SetTransformLinkMatrix(link);
    cluster.SetTransformMatrix(
        combined_with_link(ReadNamedMatrix(context, "Transform").value_or(kIdentityMatrix)));

    if (const FieldScope associate{context.file, "AssociateModel"}) {
        if (form == ClusterForm::kLink) cluster.SetAssociateModelName(ReadName(context.file));
        if (const BlockScope block{context.file}) {
            const std::optional<KFbxAffineMatrix> transform = ReadNamedMatrix(context, "Transform");
            // With the identity as default, the associate matrix becomes that of the link.
            // Otherwise a missing transform leaves it unset.
            if (transform || context.dialect.objects.associate_model_defaults_to_identity) {
                cluster.SetTransformAssociateModelMatrix(
                    combined_with_link(transform.value_or(kIdentityMatrix)));
            }
        }
    }
    // Stored as the file gives it, not combined with the link.
    if (const auto parent = ReadNamedMatrix(context, "TransformParent"))
        cluster.SetTransformParentMatrix(*parent);
}

void ReadClusterFields(ReadContext& context, KFbxCluster& cluster, ClusterForm form) {
    KFbx& file = context.file;
    // A missing or unknown mode means normalize.
    cluster.SetLinkMode(FindWord(kLinkModes, file.FieldReadNamedString("Mode"), LetterCase::kIgnored)
                            .value_or(KFbxClusterLinkMode::kNormalize));
    if (const FieldScope user_data{file, "UserData"}) {
        // Read in a statement of its own, because C++ doesn't fix the order in which arguments are
        // evaluated and the id is the first of the two values.
        const char* const id = file.FieldReadString();
        cluster.SetUserData(id, file.FieldReadString());
    }
    ReadWeights(context, cluster, form);
    ReadMatrices(context, cluster, form);
}

}  // namespace

void ReadSkin(ReadContext& context, KFbxSkin& skin) {
    context.ReadProperties(skin);
    // Read after the properties, whose value is the default, so the field wins when both are
    // there.
    skin.SetDeformAccuracy(context.file.FieldReadNamedDouble("Link_DeformAcuracy", skin.GetDeformAccuracy()));
}

void ReadCluster(ReadContext& context, KFbxCluster& cluster) {
    context.ReadProperties(cluster);
    ReadClusterFields(context, cluster, ClusterForm::kObject);
}

void ReadLinks(ReadContext& context, KFbxGeometry& geometry) {
    KFbx& file = context.file;
    // Checked before a skin is made, so a geometry without links doesn't get an empty one.
    if (file.FieldGetInstanceCount("Link") == 0 || !context.IsOn(fbx_option::kLink)) return;
    // An instance of a skinned geometry keeps the skin that it came with.
    if (geometry.GetDeformerCountByType(KFbxDeformerType::kSkin) > 0) return;
    KFbxSkin* const skin = KFbxSkin::Create(&context.manager, "");
    if (!skin) return;
    geometry.AddDeformer(skin);

    while (const FieldScope link{file, "Link"}) {
        KFbxCluster* const cluster = KFbxCluster::Create(&context.manager, "");
        if (!cluster) continue;
        skin->ConnectSrcObject(cluster);
        cluster->SetLinkName(ReadName(file));
        // The name is a value of the field itself, so a link without a block still gives a cluster
        // with that name.
        if (const BlockScope block{file}) ReadClusterFields(context, *cluster, ClusterForm::kLink);
    }
}

}  // namespace zntkit::fbx
