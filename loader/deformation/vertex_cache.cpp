/*
 * Plays vertex caches into the scene's control points and from there into the frame's records. For
 * each driven mesh, a sample is read into a buffer shared under a lock and copied to the control
 * points; then either the triangles of each group get new positions and normals, or an indexed
 * record gets new positions only. Each record's cacheTime holds the tick last tried, so asking
 * again for the same time does no work.
 */
#include "loader/deformation/vertex_cache.h"

#include <algorithm>
#include <memory>
#include <new>

#include "loader/conversion/floats.h"
#include "loader/conversion/meshes.h"
#include "loader/conversion/polygon_groups.h"
#include "loader/records/frame.h"
#include "loader/times.h"
#include "toolkit/core/critical_section.h"
#include "toolkit/core/exhaustion.h"
#include "toolkit/core/lasting.h"
#include "toolkit/core/memory.h"
#include "toolkit/geometry/deformers/cache.h"
#include "toolkit/geometry/deformers/vertex_cache_deformer.h"
#include "toolkit/scene/node/node.h"

namespace zntkit::loader {
namespace {

using DrivenMesh = SceneOutline::DrivenMesh;

// One buffer serves every mesh of every loader; it grows to the largest sample and is never cleared. It lies
// in the library's pages, so it goes with the last loader, as they do.
class SampleBuffer {
public:
    // Throws std::bad_alloc, with the old storage kept, when it can't grow.
    double* Reserve(std::size_t count) {
        if (count > capacity_) {
            storage_.reset(HookAllocator<double>().allocate(count));
            capacity_ = count;
        }
        // Null only if the buffer is empty and nothing was asked for, as for a mesh without
        // points.
        return storage_.get();
    }

    void Free() noexcept {
        storage_.reset();
        // Must be reset with the storage, or the next Reserve would take the freed buffer for
        // large enough and return null.
        capacity_ = 0;
    }

private:
    HookPtr<double> storage_;
    std::size_t capacity_ = 0;
};

// The buffer, and how many VertexCacheSamples live, under the lock.
constinit Lasting<SampleBuffer> shared_samples;
int sample_users = 0;
Lasting<KCriticalSection> SampleLock;

bool ReadSample(KFbxVertexCacheDeformer& deformer, KTime frame_time, KTime start, double* sample,
                int point_count) {
    KFbxCache& cache = *deformer.GetCache();
    if (cache.GetCacheFileFormat() == KFbxCacheFileFormat::kPC2) {
        // PC2 samples are found by number, counted from the start frame: frame 12 of a cache that
        // starts at 10 reads sample 2. Other formats are read by channel and by the time since the
        // start.
        const double index = static_cast<double>(frame_time.GetFrame(true)) - cache.GetPC2StartFrame();
        return cache.ReadPC2Data(SaturatingCast<int>(index), sample, point_count);
    }
    const int channel = cache.GetChannelIndex(deformer.GetCacheChannel().CStr());
    return channel >= 0 && cache.Read(channel, frame_time - start, sample, point_count);
}

// Moves the mesh's control points. False when the record has this time's sample already, or it can't be read.
bool ApplyVertexCache(KFbxMesh& mesh, KFbxVertexCacheDeformer& deformer, KTime time,
                      std::int64_t& cache_time) {
    const KTime start = KTime::FromSeconds(deformer.GetCache()->GetPC2StartFrame() / GetGlobalFrameRate());
    // Times before the start show the first sample. Clamping before the comparison makes them all
    // count as one time, so the sample isn't read again for each of them.
    time = std::max(time, start);
    if (time.GetTicks() == cache_time) return false;

    const std::span<KFbxVector4> points = mesh.ControlPoints();
    // Held until the sample is copied into the points, since another loader could otherwise
    // overwrite or regrow the buffer meanwhile.
    const ScopedLock lock{*SampleLock};
    double* sample = shared_samples->Reserve(3 * points.size());
    if (!sample) return false;
    const ExhaustionWatch watch;
    const bool read =
        ReadSample(deformer, time.GetFramedTime(true), start, sample, static_cast<int>(points.size()));
    watch.Check();
    // Stored even when the read failed, so that an unreadable sample isn't tried again until the
    // time changes.
    cache_time = time.GetTicks();
    if (!read) return false;

    for (KFbxVector4& point : points) {
        point.Set(sample[0], sample[1], sample[2], point.w);
        sample += 3;
    }
    return true;
}

// The mean of the face normals around a control point, each as long as twice its triangle's area.
class NormalAccumulator {
public:
    void Add(const float (&normal)[3]) {
        for (int axis = 0; axis < 3; ++axis) {
            sum_[axis] += normal[axis];
        }
        ++count_;
    }

    // The mean isn't scaled to unit length: (0, 0, 2) and (0, 0, 4) give (0, 0, 3). At least one
    // normal must have been added, or this divides by zero.
    void StoreMean(float (&normal)[3]) const {
        for (int axis = 0; axis < 3; ++axis) {
            normal[axis] = sum_[axis] / static_cast<float>(count_);
        }
    }

private:
    float sum_[3] = {};
    std::uint32_t count_ = 0;
};

// The cross product of the two edges from corner 0, with the axes wrapped by % 3: for axis 2, axis
// + 1 is x and axis + 2 is y. Corners (0,0,0), (1,0,0) and (0,1,0) give (0, 0, 1). A triangle
// without area gives zero and so adds only to the count.
void ComputeFaceNormal(const S3DTriangle& triangle, float (&normal)[3]) {
    const auto edge = [&](int corner, int axis) {
        return triangle.vertices[corner].position[axis % 3] - triangle.vertices[0].position[axis % 3];
    };
    for (int axis = 0; axis < 3; ++axis) {
        normal[axis] = edge(1, axis + 1) * edge(2, axis + 2) - edge(1, axis + 2) * edge(2, axis + 1);
    }
}

bool DeformMeshGroups(const DrivenMesh& driven, KTime time, S3DMesh& record) {
    record.deformed = false;

    // The record counts as up to date only once nothing below can run out of memory.
    std::int64_t cache_time = record.cacheTime;
    if (!ApplyVertexCache(*driven.mesh, *driven.deformer, time, cache_time)) {
        record.cacheTime = cache_time;
        return false;
    }
    const std::span<const KFbxVector4> points = driven.mesh->ControlPoints();
    const PolygonGroups polygons{*driven.mesh, driven.node->GetMaterialCount()};
    std::optional<HookVector<S3DTriangle*>> next_to_place =
        FindGroupTriangles(record, polygons.GetTriangleCounts());
    // Copied before the first pass moves the cursors on, so that the second starts again at each
    // group's first triangle.
    std::optional<HookVector<S3DTriangle*>> next_to_shade = next_to_place;
    HookVector<NormalAccumulator> normals(points.size());
    record.cacheTime = cache_time;
    if (!next_to_place) return false;

    // Two passes are needed: a point's mean is known only after every triangle around it has been
    // placed. Both walk the polygons in the same order, so the cursors reach the same triangle for
    // the same corners.
    polygons.ForEachTriangle(*driven.triangulation, [&](int group, const std::array<Corner, 3>& corners) {
        S3DTriangle& triangle = *(*next_to_place)[group]++;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            StoreFloats(triangle.vertices[i].position, points[corners[i].control_point]);
        }
        float face_normal[3];
        ComputeFaceNormal(triangle, face_normal);
        for (const Corner& corner : corners) {
            normals[corner.control_point].Add(face_normal);
        }
    });
    polygons.ForEachTriangle(*driven.triangulation, [&](int group, const std::array<Corner, 3>& corners) {
        S3DTriangle& triangle = *(*next_to_shade)[group]++;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            normals[corners[i].control_point].StoreMean(triangle.vertices[i].normal);
        }
    });
    return true;
}

// Positions only: this layout keeps the normals that it was built with.
bool DeformMeshIndexed(const DrivenMesh& driven, KTime time, S3DMesh& record) {
    const std::span<const KFbxVector4> points = driven.mesh->ControlPoints();
    // Vertex i takes control point i, so the counts must agree. Testing this first leaves the
    // scene's points and the record's time untouched on a mismatch.
    if (Vertices(record).size() != points.size()) return false;
    if (!ApplyVertexCache(*driven.mesh, *driven.deformer, time, record.cacheTime)) return false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        StoreFloats(record.vertices[i].position, points[i]);
    }
    return true;
}

}  // namespace

VertexCacheSamples::VertexCacheSamples() {
    const ScopedLock lock{*SampleLock};
    ++sample_users;
}

VertexCacheSamples::~VertexCacheSamples() {
    const ScopedLock lock{*SampleLock};
    // Counting and freeing share the lock with reading, so the buffer can't go while a sample is
    // being copied out of it.
    if (--sample_users == 0) shared_samples->Free();
}

KFbxVertexCacheDeformer* FindPlayableDeformer(const KFbxGeometry& geometry) {
    auto* deformer = geometry.GetSrc<KFbxVertexCacheDeformer>();
    return deformer && deformer->IsActive() && deformer->GetCache() ? deformer : nullptr;
}

void UpdateMeshDeformation(const SceneOutline& outline, KTime time, S3DFrame& frame, bool bounding_boxes) {
    // The record indices of the driven meshes count on a frame with one record for each mesh of
    // the outline.
    if (outline.meshes.size() != frame.meshCount) return;
    const auto deform = frame.meshLayout == S3DMeshLayout::kIndexed ? DeformMeshIndexed : DeformMeshGroups;
    for (const DrivenMesh& driven : outline.driven_meshes) {
        S3DMesh& record = frame.meshes[driven.record_index];
        if (!deform(driven, time, record)) continue;
        record.deformed = true;
        // Comes after the deformation because it reads the moved control points. Meshes that
        // didn't move keep the box they had.
        if (bounding_boxes) StoreBoundingBox(*driven.mesh, record);
    }
}

}  // namespace zntkit::loader
