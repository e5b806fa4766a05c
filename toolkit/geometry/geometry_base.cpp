/*
 * Stores a geometry's control points and the normals of its first layer, computes its bounding
 * box, and reads and writes points and layers as a stream. The point array grows on demand, and
 * one size limit is checked when points or normals are sized, set by index or read. Normals live
 * in an element of layer 0, which InitNormals creates if it's absent; without it the normal
 * setters do nothing. Setting points doesn't refresh the box: ComputeBBox must be called for that.
 */
#include "toolkit/geometry/geometry_base.h"

#include <algorithm>
#include <limits>
#include <span>
#include <utility>

#include "toolkit/core/limits.h"
#include "toolkit/geometry/layers/content_io.h"
#include "toolkit/object/property/property_setup.h"

namespace zntkit {
namespace {

using MappingMode = KFbxLayerElementMappingMode;
using ReferenceMode = KFbxLayerElementReferenceMode;

constexpr int kMaxVectorCount = static_cast<int>(limits::kMaxArrayBytes / sizeof(KFbxVector4));

// The strict upper bound lets callers grow an array to index + 1 without passing the limit.
bool IsReachable(int index) {
    return index >= 0 && index < kMaxVectorCount;
}

// The item is taken by value because it may come from the array itself, whose growth could move
// it.
template <class T>
void GrowAndSet(KFbxLayerElementArrayTemplate<T>& array, int index, T item) {
    if (index >= array.GetCount()) array.SetCount(index + 1);
    array.SetAt(index, item);
}

}  // namespace

bool KFbxGeometryBase::ConstructProperties(bool force) {
    KFbxLayerContainer::ConstructProperties(force);
    const PropertySetup setup(*this, force);
    setup.Declare(BBoxMin, "BBoxMin", DataType::kVector, {0, 0, 0});
    setup.Declare(BBoxMax, "BBoxMax", DataType::kVector, {0, 0, 0});
    return true;
}

KFbxGeometryBase& KFbxGeometryBase::Copy(const KFbxGeometryBase& other) {
    KFbxLayerContainer::operator=(other);
    control_points_ = other.control_points_;
    return *this;
}

bool KFbxGeometryBase::InitControlPoints(int count) {
    if (count > kMaxVectorCount) return false;
    control_points_ = HookVector<KFbxVector4>(static_cast<std::size_t>(std::max(count, 0)));
    return true;
}

bool KFbxGeometryBase::AdoptControlPoints(HookVector<KFbxVector4> points) {
    if (std::ssize(points) > kMaxVectorCount) return false;
    control_points_ = std::move(points);
    return true;
}

void KFbxGeometryBase::SetControlPointAt(const KFbxVector4& point, int index) {
    if (!IsReachable(index)) return;
    // The point may be one of this geometry's own, which growing would move.
    const KFbxVector4 value = point;
    const auto position = static_cast<std::size_t>(index);
    if (position >= control_points_.size()) control_points_.resize(position + 1);
    control_points_[position] = value;
}

void KFbxGeometryBase::SetControlPointAt(const KFbxVector4& point, const KFbxVector4& normal, int index,
                                         bool share) {
    // Without a normal element the point isn't stored either.
    if (!FindNormalElement()) return;
    // Copied first, since the normal may refer to a control point that growing the array would
    // move.
    const KFbxVector4 normal_value = normal;
    SetControlPointAt(point, index);
    SetControlPointNormalAt(normal_value, index, share);
}

void KFbxGeometryBase::SetControlPointNormalAt(const KFbxVector4& normal, int index, bool share) {
    KFbxLayerElementNormal* element = FindNormalElement();
    if (!element || !IsReachable(index)) return;
    auto& normals = element->GetDirectArray();
    if (element->GetReferenceMode() == ReferenceMode::kDirect) return GrowAndSet(normals, index, normal);

    // In an indexed mode the normal's slot goes into the index array. With two normals stored,
    // setting the second one at point 5 writes slot 1 if shared; otherwise it's added again and
    // slot 2 is written.
    int slot = share ? normals.Find(normal) : -1;
    if (slot < 0) slot = normals.Add(normal);
    GrowAndSet(element->GetIndexArray(), index, slot);
}

KFbxLayerElementNormal* KFbxGeometryBase::FindNormalElement() const {
    const KFbxLayer* layer = GetLayer(0);
    return layer ? layer->GetNormals() : nullptr;
}

bool KFbxGeometryBase::InitNormals(int count) {
    if (count > kMaxVectorCount) return false;
    KFbxLayer& layer = *GetOrCreateLayer(0);
    if (!layer.GetNormals()) layer.CreateLayerElementOfType(Kind::kNormal);
    KFbxLayerElementNormal& element = *layer.GetNormals();

    const int point_count = GetControlPointsCount();
    // With 8 points, a count of 0 or 8 gives 8 normals by control point, and 24 gives 24 by
    // polygon vertex.
    const bool by_point = count < 1 || count == point_count;
    element.SetMappingMode(by_point ? MappingMode::kByControlPoint : MappingMode::kByPolygonVertex);
    if (element.GetReferenceMode() != ReferenceMode::kDirect) element.GetIndexArray().Clear();
    element.SetReferenceMode(ReferenceMode::kDirect);
    element.GetDirectArray().Clear();
    return element.GetDirectArray().SetCount(by_point ? point_count : count);
}

KFbxLayerElementArrayTemplate<KFbxVector4>* KFbxGeometryBase::GetNormals() const {
    KFbxLayerElementNormal* element = FindNormalElement();
    return element ? &element->GetDirectArray() : nullptr;
}

void KFbxGeometryBase::ComputeBBox() {
    // An empty geometry gets a box of zeros. Otherwise the bounds start inside out, so that the
    // points pull them into place: (1, 5, 0) and (3, 2, 0) end as low (1, 2, 0) and high (3, 5,
    // 0).
    const double start = control_points_.empty() ? 0.0 : std::numeric_limits<float>::max();
    KFbxDouble3 low{start, start, start};
    // Subtracting from 0.0 keeps the empty box at plain zero, where negating would give -0.0.
    KFbxDouble3 high{0.0 - start, 0.0 - start, 0.0 - start};
    for (const KFbxVector4& point : control_points_) {
        const KFbxDouble3 coordinates = point.ToDouble3();
        for (std::size_t axis = 0; axis < coordinates.size(); ++axis) {
            low[axis] = coordinates[axis] > low[axis] ? low[axis] : coordinates[axis];
            high[axis] = high[axis] > coordinates[axis] ? high[axis] : coordinates[axis];
        }
    }
    BBoxMin.Set(low);
    BBoxMax.Set(high);
}

std::uint32_t KFbxGeometryBase::MemoryUsage() const {
    auto size = static_cast<std::uint32_t>(sizeof(KFbxGeometryBase) + ControlPoints().size_bytes());
    for (int index = 0; index < GetLayerCount(); ++index)
        size += GetLayer(index)->MemorySize();
    return size;
}

void KFbxGeometryBase::ContentClear() {
    // A new vector rather than clear(), which would keep the old storage allocated.
    control_points_ = HookVector<KFbxVector4>();
    ClearLayers();
}

// The order is the points, the layer count, then each layer; ContentReadFrom has to read the same
// way.
bool KFbxGeometryBase::ContentWriteTo(KFbxStream& stream) const {
    if (!content::WriteItems(stream, ControlPoints()) || !content::WriteValue(stream, GetLayerCount()))
        return false;
    for (int index = 0; index < GetLayerCount(); ++index) {
        if (!GetLayer(index)->ContentWriteTo(stream)) return false;
    }
    return true;
}

bool KFbxGeometryBase::ContentReadFrom(KFbxStream& stream) {
    int point_count = 0;
    // The counts are checked before they size anything. A failure further on leaves what was read
    // so far in place.
    if (!content::ReadValue(stream, point_count) || point_count > kMaxVectorCount) return false;
    // A count below zero is followed by no points, as one of zero is; the layers come next all the same.
    control_points_.resize(static_cast<std::size_t>(std::max(point_count, 0)));
    int layer_count = 0;
    if (!content::ReadBytes(stream, std::as_writable_bytes(std::span(control_points_))) ||
        !content::ReadValue(stream, layer_count) || layer_count < 0 || layer_count > limits::kMaxLayerCount) {
        return false;
    }
    for (int index = 0; index < layer_count; ++index) {
        if (!GetOrCreateLayer(index)->ContentReadFrom(stream)) return false;
    }
    return true;
}

}  // namespace zntkit
