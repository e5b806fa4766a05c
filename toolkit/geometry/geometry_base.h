#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "toolkit/core/memory.h"
#include "toolkit/geometry/layers/layer_container.h"

namespace zntkit {

// Layers plus control points.
class KFbxGeometryBase : public KFbxLayerContainer {
    ZNT_OBJECT(KFbxGeometryBase)

    // As of the last ComputeBBox.
    TypedProperty<KFbxDouble3> BBoxMin;
    TypedProperty<KFbxDouble3> BBoxMax;

    // Copies the layers and the control points.
    KFbxGeometryBase& Copy(const KFbxGeometryBase& other);

    // Replaces the points by `count` zero vectors, or by none when it is below 1. False, with nothing
    // changed, for more than an array can hold.
    virtual bool InitControlPoints(int count);
    // Takes the points over without copying them; false as above.
    bool AdoptControlPoints(HookVector<KFbxVector4> points);

    virtual int GetControlPointsCount() const { return static_cast<int>(control_points_.size()); }
    // Null when there is none.
    virtual KFbxVector4* GetControlPoints() {
        return control_points_.empty() ? nullptr : control_points_.data();
    }
    // The geometry's own points, valid until their count changes.
    std::span<KFbxVector4> ControlPoints() { return control_points_; }
    std::span<const KFbxVector4> ControlPoints() const { return control_points_; }

    // These grow the arrays to reach the index, and ignore one that no array can reach. Those with a normal
    // do nothing unless layer 0 has normals; `share` lets an indexed element reuse an equal one.
    virtual void SetControlPointAt(const KFbxVector4& point, int index);
    virtual void SetControlPointAt(const KFbxVector4& point, const KFbxVector4& normal, int index,
                                   bool share = false);
    virtual void SetControlPointNormalAt(const KFbxVector4& normal, int index, bool share = false);

    // Gives layer 0 zero normals in direct reference: one per control point or, for another positive count,
    // that many by polygon vertex. False, with nothing changed, for more than an array can hold.
    bool InitNormals(int count = 0);
    // The direct array of layer 0's normals, or null.
    KFbxLayerElementArrayTemplate<KFbxVector4>* GetNormals() const;

    // Zero without control points.
    void ComputeBBox();
    // An estimate in bytes, which wraps.
    virtual std::uint32_t MemoryUsage() const;

    // The content is the control points and the layers.
    void ContentClear() override;
    bool ContentWriteTo(KFbxStream& stream) const override;
    bool ContentReadFrom(KFbxStream& stream) override;

protected:
    bool ConstructProperties(bool force) override;

    KFbxLayerElementNormal* FindNormalElement() const;

private:
    HookVector<KFbxVector4> control_points_;
};

}  // namespace zntkit
