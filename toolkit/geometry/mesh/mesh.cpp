/*
 * Keeps a mesh's polygons as runs over one flat list of corners, and sets up and reads the UV,
 * material, texture and normal elements that go with them. BeginPolygon opens a run and AddPolygon
 * lengthens the last one, so they are called in that order; AdoptPolygons takes finished lists
 * instead and checks them first. Lookups by polygon and position go through FindCorner to a place
 * in the flat list. ComputeVertexNormals sums cross products in the normal array itself, then
 * turns each sum into a unit vector, two at a time.
 */
#include "toolkit/geometry/mesh/mesh.h"

#include <algorithm>
#include <iterator>
#include <utility>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include "toolkit/core/limits.h"

namespace zntkit {
namespace {

using ReferenceMode = KFbxLayerElementReferenceMode;

// Null counts as not indexed, so callers pass on what a layer returns without testing it.
bool IsIndexed(const KFbxLayerElement* element) {
    return element && element->GetReferenceMode() != ReferenceMode::kDirect;
}

bool HasCornerIndices(const KFbxLayerElement* element) {
    return element && element->GetMappingMode() == KFbxLayerElementMappingMode::kByPolygonVertex &&
           element->GetReferenceMode() == ReferenceMode::kIndexToDirect;
}

// Makes `index` the last of `count` items.
void SetLastIndex(KFbxLayerElement& element, int count, int index) {
    // Setting the count, rather than appending, fixes the slot: with count 5 the index lands at
    // position 4 even if earlier polygons or corners recorded nothing.
    if (element.GetIndexArray().SetCount(count)) element.GetIndexArray().SetLast(index);
}

template <class T>
bool FitsAnArray(const HookVector<T>& items) {
    // Dividing the limit can't overflow, as multiplying the size could.
    return items.size() <= limits::kMaxArrayBytes / sizeof(T);
}

template <class T>
void ReserveAtMostAnArray(HookVector<T>& items, int count) {
    // Zero and negative counts are left out before the cast, which would turn -1 into a huge size.
    // A count that is too large is cut down, not refused, since this only reserves.
    if (count > 0)
        items.reserve(std::min(static_cast<std::size_t>(count), limits::kMaxArrayBytes / sizeof(T)));
}

bool RunsCover(std::span<const KFbxMeshPolygon> polygons, int vertex_count) {
    int next = 0;
    for (const KFbxMeshPolygon& polygon : polygons) {
        // With 7 vertices, runs (0, 3) and (3, 4) move next from 0 to 3 to 7 and pass; (0, 3) and
        // (4, 3) fail, as 4 is not 3. Comparing the size with what is left, instead of adding it
        // to next first, keeps the sum from overflowing.
        if (polygon.start != next || polygon.size < 0 || polygon.size > vertex_count - next) return false;
        next += polygon.size;
    }
    return next == vertex_count;
}

// The cross product at a corner, from the edges to the corners before and after it.
template <bool kReverse>
KFbxVector4 CornerNormal(const KFbxVector4& previous, const KFbxVector4& current, const KFbxVector4& next) {
    // For a corner at the origin with the next at (1, 0, 0) and the previous at (0, 1, 0), ahead x
    // back is (0, 0, 1), towards a viewer who sees them counter-clockwise; reversed it is (0, 0,
    // -1). The length is twice the area of the triangle at the corner, which is what weights the
    // mean.
    const KFbxVector4 back = previous - current;
    const KFbxVector4 ahead = next - current;
    return kReverse ? back.CrossProduct(ahead) : ahead.CrossProduct(back);
}

// Adds each corner's cross product to the sum of its control point. A cross product has w = 1, so a sum's w
// counts its corners.
template <bool kReverse>
void SumCornerNormals(std::span<const int> corners, std::span<const KFbxVector4> points,
                      std::span<KFbxVector4> sums) {
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const auto current = static_cast<std::size_t>(corners[k]);
        // The corner before the first is the last one, and the corner after the last is the first.
        const auto previous = static_cast<std::size_t>(k == 0 ? corners.back() : corners[k - 1]);
        const auto next =
            static_cast<std::size_t>(k + 1 == corners.size() ? corners.front() : corners[k + 1]);
        // A negative index became a huge one in the cast, so one test covers both ends. Only
        // corners that touch the bad point are left out. The test is against the points alone, so
        // sums must have at least as many items.
        if (std::max({current, previous, next}) >= points.size()) continue;
        sums[current] += CornerNormal<kReverse>(points[previous], points[current], points[next]);
    }
}

#if defined(__SSE2__) || defined(_M_X64)
// A vector as two registers of two lanes, (x, y) and (z, w), so that x and y are worked on together. Each
// lane does exactly the operations of the scalar code, in the same order, so the results are the same bits.
struct Lanes {
    static_assert(sizeof(KFbxVector4) == 4 * sizeof(double), "a vector's components lie side by side");

    // The unaligned loads read two neighbouring doubles each, so the order x, y, z, w in
    // KFbxVector4 matters as well as its size.
    explicit Lanes(const KFbxVector4& v) : xy(_mm_loadu_pd(&v.x)), zw(_mm_loadu_pd(&v.z)) {}
    Lanes(__m128d vxy, __m128d vzw) : xy(vxy), zw(vzw) {}

    Lanes operator-(const Lanes& v) const { return {_mm_sub_pd(xy, v.xy), _mm_sub_pd(zw, v.zw)}; }

    // The cross product with w = 1: x and y from (y, z) and (z, x) of each, z from (x, y) and (y, x).
    Lanes CrossProduct(const Lanes& v) const {
        const __m128d yz = _mm_shuffle_pd(xy, zw, 1);
        const __m128d zx = _mm_shuffle_pd(zw, xy, 0);
        const __m128d v_yz = _mm_shuffle_pd(v.xy, v.zw, 1);
        const __m128d v_zx = _mm_shuffle_pd(v.zw, v.xy, 0);
        // The lanes work out to y * v.z - z * v.y and z * v.x - x * v.z.
        const __m128d cross_xy = _mm_sub_pd(_mm_mul_pd(yz, v_zx), _mm_mul_pd(zx, v_yz));
        const __m128d products = _mm_mul_pd(xy, _mm_shuffle_pd(v.xy, v.xy, 1));  // x * v.y, y * v.x
        const __m128d cross_z = _mm_sub_sd(products, _mm_unpackhi_pd(products, products));
        // The upper lane of cross_z still holds y * v.x. Unpacking drops it and puts 1.0 in w,
        // which the sums need to count corners.
        return {cross_xy, _mm_unpacklo_pd(cross_z, _mm_set_sd(1.0))};
    }

    __m128d xy;
    __m128d zw;
};

void Add(KFbxVector4& sum, const Lanes& v) {
    _mm_storeu_pd(&sum.x, _mm_add_pd(_mm_loadu_pd(&sum.x), v.xy));
    _mm_storeu_pd(&sum.z, _mm_add_pd(_mm_loadu_pd(&sum.z), v.zw));
}

// The edges and the operand order must match the scalar CornerNormal. Otherwise triangles and
// larger polygons that share a point would add normals of opposite sign.
template <bool kReverse>
Lanes CornerNormal(const Lanes& previous, const Lanes& current, const Lanes& next) {
    const Lanes back = previous - current;
    const Lanes ahead = next - current;
    return kReverse ? back.CrossProduct(ahead) : ahead.CrossProduct(back);
}
#else
using Lanes = KFbxVector4;

// Gives SumTriangleNormals the same call in a build without SSE2, where Lanes is the plain vector.
void Add(KFbxVector4& sum, const KFbxVector4& v) {
    sum += v;
}
#endif

// The same for the common triangle, whose three corners all need the same three points. They are read once,
// before any sum is written: a sum may lie where the compiler can't rule out a point.
template <bool kReverse>
void SumTriangleNormals(std::span<const int, 3> corners, std::span<const KFbxVector4> points,
                        std::span<KFbxVector4> sums) {
    const auto a = static_cast<std::size_t>(corners[0]);
    const auto b = static_cast<std::size_t>(corners[1]);
    const auto c = static_cast<std::size_t>(corners[2]);
    // One bad index drops the whole triangle. SumCornerNormals would do the same, since each
    // corner of a triangle needs all three points.
    if (std::max({a, b, c}) >= points.size()) return;
    const Lanes pa{points[a]};
    const Lanes pb{points[b]};
    const Lanes pc{points[c]};
    Add(sums[a], CornerNormal<kReverse>(pc, pa, pb));
    Add(sums[b], CornerNormal<kReverse>(pa, pb, pc));
    Add(sums[c], CornerNormal<kReverse>(pb, pc, pa));
}

template <bool kReverse>
void SumPolygonNormals(std::span<const KFbxMeshPolygon> polygons, std::span<const int> polygon_vertices,
                       std::span<const KFbxVector4> points, std::span<KFbxVector4> sums) {
    for (const KFbxMeshPolygon& polygon : polygons) {
        // subspan doesn't check its range, so this relies on the runs lying within the polygon
        // vertices, as RunsCover and the building methods ensure.
        const std::span<const int> corners = polygon_vertices.subspan(static_cast<std::size_t>(polygon.start),
                                                                      static_cast<std::size_t>(polygon.size));
        // Polygons of other sizes take the general loop. An empty one adds nothing; with one or
        // two corners the previous and next points are the same, so the cross product is zero and
        // only w grows.
        if (corners.size() == 3) {
            SumTriangleNormals<kReverse>(corners.first<3>(), points, sums);
        } else {
            SumCornerNormals<kReverse>(corners, points, sums);
        }
    }
}

// The mean of a point's corner normals, made unit. A sum's w is a positive count, so the mean's w is exactly
// 1 and needn't be divided.
KFbxVector4 UnitMean(const KFbxVector4& sum) {
    // Written as a negation so that a NaN count ends here too. A sum of (0, 0, 4, 2), from two
    // corners, has the mean (0, 0, 2) and becomes (0, 0, 1).
    if (!(sum.w > 0.0)) return kOriginPoint;
    KFbxVector4 mean{sum.x / sum.w, sum.y / sum.w, sum.z / sum.w, 1.0};
    mean.Normalize();
    return mean;
}

#if defined(__SSE2__) || defined(_M_X64)
// The rest of UnitMean for one point, from the quotients and the length that were found for it.
void FinishUnitMean(KFbxVector4& sum, __m128d mean_xy, double mean_z, double length, double reciprocal) {
    // sum.w must still be the corner count here; it becomes 1.0 only at the end. A length of 0
    // arises when the cross products cancel out, which leaves no direction to scale.
    if (!(sum.w > 0.0) || length == 0.0) {
        sum = kOriginPoint;
        return;
    }
    _mm_storeu_pd(&sum.x, _mm_mul_pd(mean_xy, _mm_set1_pd(reciprocal)));
    sum.z = mean_z * reciprocal;
    sum.w = 1.0;
}

// The count of a sum, or 1 for a sum of no corners, whose quotients are thrown away: a host may have asked
// for a division by zero to trap.
double SafeCount(const KFbxVector4& sum) {
    return sum.w > 0.0 ? sum.w : 1.0;
}

// Turns two sums into their UnitMean at once. Each lane does the operations of UnitMean for one point, in
// its order, so the results are the same bits; but the divisions and square roots, which queue for one
// divider, go two to an instruction.
void TurnIntoUnitMeans(KFbxVector4& first, KFbxVector4& second) {
    const __m128d first_xy = _mm_div_pd(_mm_loadu_pd(&first.x), _mm_set1_pd(SafeCount(first)));
    const __m128d second_xy = _mm_div_pd(_mm_loadu_pd(&second.x), _mm_set1_pd(SafeCount(second)));
    // _mm_set_pd takes the upper lane first, so the first point is in lane 0, as in x, y and the
    // arrays below.
    const __m128d z =
        _mm_div_pd(_mm_set_pd(second.z, first.z), _mm_set_pd(SafeCount(second), SafeCount(first)));
    // Regrouped from one point per register to one component per register, so that a single square
    // root instruction serves both points.
    const __m128d x = _mm_unpacklo_pd(first_xy, second_xy);
    const __m128d y = _mm_unpackhi_pd(first_xy, second_xy);
    const __m128d lengths =
        _mm_sqrt_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(x, x), _mm_mul_pd(y, y)), _mm_mul_pd(z, z)));
    // A length of 0 gives the origin and is not divided by either.
    const __m128d zero = _mm_cmpeq_pd(lengths, _mm_setzero_pd());
    const __m128d one = _mm_set1_pd(1.0);
    // Replaces a zero length by 1 and keeps the others: lengths (0, 2) become divisors (1, 2) and
    // reciprocals (1, 0.5).
    const __m128d divisors = _mm_or_pd(_mm_andnot_pd(zero, lengths), _mm_and_pd(zero, one));
    const __m128d reciprocals = _mm_div_pd(one, divisors);

    double mean_z[2];
    double length[2];
    double reciprocal[2];
    _mm_storeu_pd(mean_z, z);
    _mm_storeu_pd(length, lengths);
    _mm_storeu_pd(reciprocal, reciprocals);
    FinishUnitMean(first, first_xy, mean_z[0], length[0], reciprocal[0]);
    FinishUnitMean(second, second_xy, mean_z[1], length[1], reciprocal[1]);
}
#else
void TurnIntoUnitMeans(KFbxVector4& first, KFbxVector4& second) {
    first = UnitMean(first);
    second = UnitMean(second);
}
#endif

}  // namespace

KFbxObject* KFbxMesh::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [this](KFbxMesh& clone) { clone.Copy(*this); });
}

KFbxMesh& KFbxMesh::Copy(const KFbxMesh& other) {
    // Copying a mesh onto itself stops here, before the base class is asked to copy from the
    // object it is writing to.
    if (&other == this) return *this;
    KFbxGeometry::Copy(other);
    AdoptRuns(other.polygons_, other.polygon_vertices_);
    // Each mesh owns its extras, so they are duplicated. A source without extras also removes
    // those of this mesh.
    extras_ = other.extras_ ? std::make_unique<Extras>(*other.extras_) : nullptr;
    return *this;
}

KFbxMesh::Extras& KFbxMesh::MakeExtras() {
    if (!extras_) extras_ = std::make_unique<Extras>();
    return *extras_;
}

MeshSurfaceDescription& KFbxMesh::GetSurfaceDescription() {
    return MakeExtras().surface_description;
}

const MeshSurfaceDescription& KFbxMesh::GetSurfaceDescription() const {
    // One shared default answers for meshes without extras, so that reading never allocates them.
    static const MeshSurfaceDescription kNone;
    return extras_ ? extras_->surface_description : kNone;
}

void KFbxMesh::Clear() {
    AdoptRuns({}, {});
    // Only the edges go; the surface description and the smoothness outlast a Clear.
    if (extras_) extras_->edges.FreeBlock();
    ContentClear();
}

bool KFbxMesh::SetMeshEdgeCount(int count) {
    // Asking for no edges when there are no extras is already fulfilled, and returning here saves
    // the allocation.
    if (!extras_ && count == 0) return true;
    return MakeExtras().edges.SetCount(count);
}

// Taking the lists by value lets Copy pass copies and AdoptPolygons move its own in. Nothing is
// checked here, so callers answer for the runs covering the vertices.
void KFbxMesh::AdoptRuns(HookVector<KFbxMeshPolygon> polygons, HookVector<int> polygon_vertices) {
    polygons_ = std::move(polygons);
    polygon_vertices_ = std::move(polygon_vertices);
}

bool KFbxMesh::AdoptPolygons(HookVector<KFbxMeshPolygon> polygons, HookVector<int> polygon_vertices) {
    // The size tests come first because the vertex count is narrowed to int for RunsCover.
    if (!FitsAnArray(polygons) || !FitsAnArray(polygon_vertices) ||
        !RunsCover(polygons, static_cast<int>(polygon_vertices.size()))) {
        return false;
    }
    // This has to look at the list before the next line moves it away.
    if (!polygons.empty()) GetOrCreateLayer(0);
    AdoptRuns(std::move(polygons), std::move(polygon_vertices));
    return true;
}

void KFbxMesh::ReservePolygons(int polygon_count, int polygon_vertex_count) {
    ReserveAtMostAnArray(polygons_, polygon_count);
    ReserveAtMostAnArray(polygon_vertices_, polygon_vertex_count);
}

void KFbxMesh::BeginPolygon(int material, int texture, int group, bool record_texture) {
    // The run starts at the current corner count with size 0, which keeps the runs free of gaps:
    // after polygons of 3 and 4 corners the next starts at 7.
    polygons_.push_back({GetPolygonVertexCount(), 0, group});
    KFbxLayer& layer = *GetOrCreateLayer(0);
    const bool is_first = polygons_.size() == 1;

    // Only the first polygon can create the element. If its material is -1 and there is no
    // element, later materials go unrecorded until something else creates one.
    if (is_first && material != -1 && !layer.GetMaterials()) layer.CreateLayerElementOfType(Kind::kMaterial);
    RecordPolygonIndex(layer.GetMaterials(), material);

    if (!record_texture) return;
    if (is_first && texture != -1 && !layer.GetDiffuseTextures()) {
        layer.SetDiffuseTextures(KFbxLayerElementTexture::Create(this));
    }
    RecordPolygonIndex(layer.GetDiffuseTextures(), texture);
}

void KFbxMesh::RecordPolygonIndex(KFbxLayerElement* element, int index) const {
    if (IsIndexed(element) && element->GetMappingMode() == MappingMode::kByPolygon) {
        // Relies on BeginPolygon having added the polygon already, so that the last slot is the
        // current polygon's.
        SetLastIndex(*element, GetPolygonCount(), index);
    }
}

void KFbxMesh::AddPolygon(int control_point, int uv_index) {
    if (polygons_.empty()) return;
    // The corner goes in before the UV index is set, because the new corner count decides the slot
    // of that index. Without a begun polygon the corner is ignored.
    polygon_vertices_.push_back(control_point);
    ++polygons_.back().size;
    if (uv_index == -1) return;
    KFbxLayerElementUV* uvs = GetOrCreateUVElement(Kind::kDiffuseTextures);
    if (HasCornerIndices(uvs)) SetLastIndex(*uvs, GetPolygonVertexCount(), uv_index);
}

void KFbxMesh::SetPolygonGroups(std::span<const int> groups) {
    // Groups beyond the polygon count are ignored. A missing one becomes 0, not the -1 that a
    // polygon has by default.
    for (std::size_t polygon = 0; polygon < polygons_.size(); ++polygon)
        polygons_[polygon].group = polygon < groups.size() ? groups[polygon] : 0;
}

int KFbxMesh::GetPolygonSize(int polygon) const {
    return polygon >= 0 && polygon < GetPolygonCount() ? polygons_[static_cast<std::size_t>(polygon)].size
                                                       : -1;
}

int KFbxMesh::FindCorner(int polygon, int position) const {
    // A polygon out of range has size -1, which no position from 0 up is below, so this test
    // rejects it too.
    if (position < 0 || position >= GetPolygonSize(polygon)) return -1;
    return polygons_[static_cast<std::size_t>(polygon)].start + position;
}

int KFbxMesh::GetPolygonVertex(int polygon, int position) const {
    const int corner = FindCorner(polygon, position);
    return corner < 0 ? -1 : polygon_vertices_[static_cast<std::size_t>(corner)];
}

int KFbxMesh::GetMeshEdgePolygon(int edge) const {
    const std::span<const int> edges = GetMeshEdges();
    if (edge < 0 || edge >= std::ssize(edges)) return -1;
    const int corner = edges[static_cast<std::size_t>(edge)];
    if (corner < 0 || corner >= GetPolygonVertexCount()) return -1;
    // The ends of the runs never decrease, so a binary search finds the first one past the corner.
    // Sizes 3, 0 and 4 end at 3, 3 and 7, so corner 3 belongs to polygon 2 and the empty polygon
    // is passed over. The corner was checked against the total, so there is a polygon that holds
    // it.
    const auto holder = std::partition_point(
        polygons_.begin(), polygons_.end(),
        [corner](const auto& polygon) { return polygon.start + polygon.size <= corner; });
    return static_cast<int>(holder - polygons_.begin());
}

KFbxLayerElementUV* KFbxMesh::FindUVElement(Kind channel) const {
    const KFbxLayer* layer = GetLayer(0);
    return layer ? layer->GetUVs(channel) : nullptr;
}

KFbxLayerElementUV* KFbxMesh::GetOrCreateUVElement(Kind channel) {
    if (channel == Kind::kUndefined) channel = Kind::kDiffuseTextures;
    KFbxLayer& layer = *GetOrCreateLayer(0);
    // A channel that isn't a texture channel gets no new element, so the result can be null and
    // callers test for it.
    if (IsTextureChannel(channel) && !layer.GetUVs(channel))
        layer.SetUVs(KFbxLayerElementUV::Create(this), channel);
    return layer.GetUVs(channel);
}

void KFbxMesh::InitTextureUV(MappingMode mapping, Kind channel) {
    KFbxLayerElementUV* element = GetOrCreateUVElement(channel);
    if (!element) return;
    element->GetDirectArray().Clear();
    element->GetIndexArray().Clear();
    const bool by_corner = mapping == MappingMode::kByPolygonVertex;
    const bool supported =
        by_corner || mapping == MappingMode::kByControlPoint || mapping == MappingMode::kAllSame;
    // By polygon, for one, is not supported here: it leaves the set unmapped and in direct
    // reference.
    element->SetMappingMode(supported ? mapping : MappingMode::kNone);
    element->SetReferenceMode(by_corner ? ReferenceMode::kIndexToDirect : ReferenceMode::kDirect);
}

void KFbxMesh::InitTextureUVCount(int count, Kind channel) {
    KFbxLayerElementUV* element = GetOrCreateUVElement(channel);
    // If the count can't be set, the fill is skipped.
    if (!element || !element->GetDirectArray().SetCount(count)) return;
    const std::span<KFbxVector2> uvs = element->GetDirectArray().EditItems();
    std::fill(uvs.begin(), uvs.end(), KFbxVector2());
}

void KFbxMesh::InitIndices(KFbxLayerElement& element, MappingMode mapping) const {
    element.SetReferenceMode(ReferenceMode::kIndexToDirect);
    // Emptied first so that SetCount makes all items anew; otherwise indices from an earlier
    // mapping would remain.
    element.GetIndexArray().Clear();
    int count = 1;
    if (mapping == MappingMode::kByPolygon) {
        count = GetPolygonCount();
    } else if (mapping == MappingMode::kByControlPoint) {
        count = GetControlPointsCount();
        // Without control points the element keeps the mapping it had, with an empty index array.
        if (count == 0) return;
    } else {
        mapping = MappingMode::kAllSame;
    }
    element.SetMappingMode(mapping);
    element.GetIndexArray().SetCount(count);
}

void KFbxMesh::InitMaterialIndices(MappingMode mapping) {
    KFbxLayer& layer = *GetOrCreateLayer(0);
    if (!layer.GetMaterials()) layer.CreateLayerElementOfType(Kind::kMaterial);
    InitIndices(*layer.GetMaterials(), mapping);
}

void KFbxMesh::InitTextureIndices(MappingMode mapping, Kind channel) {
    KFbxLayer& layer = *GetOrCreateLayer(0);
    if (!IsTextureChannel(channel)) return;
    if (!layer.GetTextures(channel)) layer.SetTextures(channel, KFbxLayerElementTexture::Create(this));
    // InitIndices would accept a mapping by control point, so for textures it is turned into all
    // same here, which gives a single index.
    InitIndices(*layer.GetTextures(channel),
                mapping == MappingMode::kByPolygon ? mapping : MappingMode::kAllSame);
}

KFbxLayerElementArrayTemplate<KFbxVector2>* KFbxMesh::GetTextureUV(Kind channel) const {
    KFbxLayerElementUV* element = FindUVElement(channel);
    return element ? &element->GetDirectArray() : nullptr;
}

int KFbxMesh::GetTextureUVCount(Kind channel) const {
    const auto* uvs = GetTextureUV(channel);
    return uvs ? uvs->GetCount() : 0;
}

void KFbxMesh::AddTextureUV(const KFbxVector2& uv, Kind channel) {
    // Unlike the Init methods this creates nothing: without a UV element for the channel, the UV
    // is dropped.
    if (auto* uvs = GetTextureUV(channel)) uvs->Add(uv);
}

std::span<const int> KFbxMesh::GetTextureUVIndices(Kind channel) const {
    const KFbxLayerElementUV* element = FindUVElement(channel);
    return HasCornerIndices(element) ? element->GetIndices() : std::span<const int>();
}

int KFbxMesh::GetTextureUVIndex(int polygon, int position, Kind channel) const {
    const std::span<const int> indices = GetTextureUVIndices(channel);
    const int corner = FindCorner(polygon, position);
    // The index array may be shorter than the corner list, because AddPolygon records nothing for
    // a UV index of -1, so the corner is checked against it as well.
    return corner >= 0 && corner < std::ssize(indices) ? indices[static_cast<std::size_t>(corner)] : -1;
}

KFbxLayerElementArrayTemplate<int>* KFbxMesh::GetMaterialIndices() const {
    KFbxLayerElement* element = GetLayer(0) ? GetLayer(0)->GetMaterials() : nullptr;
    // Mapping isn't looked at, so whether a position means a polygon, a control point or the whole
    // mesh is for the caller to ask of the element.
    return IsIndexed(element) ? &element->GetIndexArray() : nullptr;
}

KFbxLayerElementArrayTemplate<int>* KFbxMesh::GetTextureIndices(Kind channel) const {
    KFbxLayerElement* element = GetLayer(0) ? GetLayer(0)->GetTextures(channel) : nullptr;
    return IsIndexed(element) ? &element->GetIndexArray() : nullptr;
}

CornerNormals KFbxMesh::GetCornerNormals() const {
    return CornerNormals(FindNormalElement());
}

void KFbxMesh::GetPolygonVertexNormal(int polygon, int position, KFbxVector4& normal) const {
    const CornerNormals normals = GetCornerNormals();
    const int corner = FindCorner(polygon, position);
    // A normal mapped by polygon needs no corner, so here any position will do as long as the
    // polygon exists. The corner and control point are then -1, and Get doesn't use them for this
    // mapping.
    const bool whole_polygon =
        normals.GetMappingMode() == MappingMode::kByPolygon && GetPolygonSize(polygon) >= 0;
    if (corner >= 0 || whole_polygon)
        normals.Get(polygon, corner, GetPolygonVertex(polygon, position), normal);
}

void KFbxMesh::ComputeVertexNormals(bool reverse) {
    if (!InitNormals()) return;
    const std::span<const KFbxVector4> points = ControlPoints();
    // The normals double as the sums, so they have to start at zero in all four components; w
    // would otherwise miscount the corners.
    const std::span<KFbxVector4> normals = GetNormals()->EditItems();
    (reverse ? SumPolygonNormals<true> : SumPolygonNormals<false>)(polygons_, GetPolygonVertices(), points,
                                                                   normals);
    std::size_t point = 0;
    // Five normals go as pairs (0, 1) and (2, 3), with 4 left for the line after the loop. Testing
    // point + 1 instead of size() - 1 keeps an empty list from wrapping around.
    for (; point + 1 < normals.size(); point += 2)
        TurnIntoUnitMeans(normals[point], normals[point + 1]);
    if (point < normals.size()) normals[point] = UnitMean(normals[point]);
}

int KFbxMesh::GetUVLayerCount() const {
    int most = 0;
    for (const Kind channel : kTextureChannels)
        most = std::max(most, GetLayerCountOfType(channel, true));
    return most;
}

KBaseArray<KFbxLayerElementKind> KFbxMesh::GetUVChannelTypes(int layer) const {
    const KFbxLayer* found = GetLayer(layer);
    return found ? found->GetUVChannelTypes() : KBaseArray<Kind>();
}

}  // namespace zntkit
