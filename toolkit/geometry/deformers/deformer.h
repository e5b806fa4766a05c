/*
 * Gives deformers and their parts two parallel bases, each with a type value that subclasses
 * override, an error record and a multi-layer flag. Neither base derives from the other, so a part
 * can't be passed where a geometry expects a deformer.
 */
#pragma once

#include "toolkit/animation/take_node_container.h"
#include "toolkit/core/error.h"

namespace zntkit {

// A new kind of deformer needs a value here and an override of GetDeformerType, because
// KFbxGeometry compares that value when it counts or looks up deformers by type.
enum class KFbxDeformerType { kBase = 0, kSkin = 1, kVertexCache = 2 };
enum class KFbxSubDeformerType { kBase = 0, kCluster = 1 };

// Something that moves the control points of the geometry that it is a source of.
class KFbxDeformer : public KFbxTakeNodeContainer {
    ZNT_OBJECT(KFbxDeformer)

    virtual KFbxDeformerType GetDeformerType() const { return KFbxDeformerType::kBase; }
    KString GetTypeName() const override { return ""; }

    bool GetMultiLayer() const { return multi_layer_; }
    void SetMultiLayer(bool multi_layer) { multi_layer_ = multi_layer; }
    KError& GetError() { return error_; }
    const KError& GetError() const { return error_; }

private:
    KError error_{kPlainErrorMessages};
    bool multi_layer_ = false;
};

// A part of a deformer.
class KFbxSubDeformer : public KFbxTakeNodeContainer {
    ZNT_OBJECT(KFbxSubDeformer)

    virtual KFbxSubDeformerType GetSubDeformerType() const { return KFbxSubDeformerType::kBase; }
    KString GetTypeName() const override { return ""; }

    bool GetMultiLayer() const { return multi_layer_; }
    void SetMultiLayer(bool multi_layer) { multi_layer_ = multi_layer; }
    KError& GetError() { return error_; }

private:
    KError error_{kPlainErrorMessages};
    bool multi_layer_ = false;
};

}  // namespace zntkit
