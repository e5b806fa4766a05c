/*
 * Builds, copies, measures and frees frames in two forms: a tree of separately allocated arrays,
 * or one contiguous block. The mesh layout decides whether geometry sits in a mesh's shared
 * vertices and indices or in each group's triangles, and copying, measuring and freeing have to
 * agree on it. A clone takes its counts first and its arrays one by one, so a half-built one can
 * still be freed. The block copy places arrays in order and stores the records that point at them
 * afterwards.
 */
#include "loader/records/frame.h"

#include <cstring>

namespace zntkit::loader {
namespace {

void FreeGroupTriangles(const S3DMesh& mesh) {
    for (const S3DTriangleGroup& group : Groups(mesh)) {
        KFreeHook(group.triangles);
    }
}

void FreeSharedVertices(const S3DMesh& mesh) {
    KFreeHook(mesh.vertices);
    KFreeHook(mesh.indices);
}

bool FreeFrame(S3DFrame* frame, void (*free_geometry)(const S3DMesh&)) {
    if (!frame) return false;
    for (const S3DMesh& mesh : Meshes(*frame)) {
        // Geometry goes first, because FreeGroupTriangles reads its pointers out of mesh.groups,
        // which the next call releases.
        free_geometry(mesh);
        KFreeHook(mesh.groups);
        KFreeHook(mesh.materials);
        KFreeHook(mesh.diffuseTextures);
        KFreeHook(mesh.transparencyTextures);
    }
    KFreeHook(frame->meshes);
    KFreeHook(frame->lights);
    KFreeHook(frame->textPoints);
    // The frame itself comes from new, unlike its arrays, which come from the hooks.
    delete frame;
    return true;
}

void CloneMesh(S3DMesh& clone, const S3DMesh& source, S3DMeshLayout layout) {
    // Clears the pointers copied from the source before anything is allocated. If an allocation
    // below throws, the clone holds null where an array is still due, not a pointer that the
    // source owns.
    clone = WithoutArrays(source);
    if (layout == S3DMeshLayout::kIndexed) {
        clone.vertices = NewArray(Vertices(source));
        clone.indices = NewArray(Indices(source));
    }
    // The new groups are value-initialised, so their triangle pointers are null until the loop
    // reaches them. Running out of memory at group 2 of 5 leaves groups 3 and 4 with nothing to
    // free.
    clone.groups = NewArray<S3DTriangleGroup>(source.groupCount);
    for (std::uint32_t i = 0; i < source.groupCount; ++i) {
        clone.groups[i] = WithoutArrays(source.groups[i]);
        if (layout == S3DMeshLayout::kGroups)
            clone.groups[i].triangles = NewArray(Triangles(source.groups[i]));
    }
    clone.materials = NewArray(Materials(source));
    clone.diffuseTextures = NewArray(DiffuseTextures(source));
    clone.transparencyTextures = NewArray(TransparencyTextures(source));
}

// Lays records end to end. Hosts rely on there being no alignment gaps, so nothing is written through a typed
// pointer.
class BlockWriter {
public:
    explicit BlockWriter(void* block) : next_{static_cast<std::byte*>(block)} {}

    template <typename Record>
    Record* Reserve(std::size_t count) {
        // The result may be misaligned for Record, so it serves as an address to keep or to pass
        // to Store, not to dereference. No bound is checked: the block's size must already cover
        // the count.
        auto* const start = reinterpret_cast<Record*>(next_);
        next_ += count * sizeof(Record);
        return start;
    }

    template <typename Record>
    Record* Append(std::span<Record> records) {
        // An empty span may hold a null pointer, which memcpy must not be given even for zero
        // bytes. The result is then still the current position, not null, which is where
        // AppendOrNull differs.
        if (!records.empty()) std::memcpy(next_, records.data(), records.size_bytes());
        return Reserve<Record>(records.size());
    }

    template <typename Record>
    Record* AppendOrNull(std::span<Record> records) {
        return records.empty() ? nullptr : Append(records);
    }

    template <typename Record>
    static void Store(Record* array, std::size_t index, const Record& record) {
        std::memcpy(reinterpret_cast<std::byte*>(array) + index * sizeof record, &record, sizeof record);
    }

private:
    std::byte* next_;
};

// Returns the mesh record by value with its pointers already aimed into the block. The caller
// stores it in the mesh table, which was reserved earlier.
S3DMesh AppendMeshArrays(BlockWriter& block, const S3DMesh& source, S3DMeshLayout layout) {
    S3DMesh mesh = WithoutArrays(source);
    if (layout == S3DMeshLayout::kIndexed) {
        mesh.vertices = block.Append(Vertices(source));
        mesh.indices = block.Append(Indices(source));
    }
    // The group table is reserved before the triangles are appended, so it lies in front of them,
    // and each record is stored once its triangle address is known.
    mesh.groups = block.Reserve<S3DTriangleGroup>(source.groupCount);
    for (std::uint32_t i = 0; i < source.groupCount; ++i) {
        S3DTriangleGroup group = source.groups[i];
        if (layout == S3DMeshLayout::kGroups) group.triangles = block.Append(Triangles(group));
        BlockWriter::Store(mesh.groups, i, group);
    }
    mesh.materials = block.AppendOrNull(Materials(source));
    mesh.diffuseTextures = block.AppendOrNull(DiffuseTextures(source));
    mesh.transparencyTextures = block.AppendOrNull(TransparencyTextures(source));
    return mesh;
}

// Has to count whatever AppendMeshArrays writes for the same layout, or CopyFrameInto would run
// past its block. A new array in a mesh needs a line in both, and in CloneMesh and FreeFrame.
std::uint64_t GetArrayBytes(const S3DMesh& mesh, S3DMeshLayout layout) {
    std::uint64_t bytes = Groups(mesh).size_bytes() + Materials(mesh).size_bytes() +
                          DiffuseTextures(mesh).size_bytes() + TransparencyTextures(mesh).size_bytes();
    if (layout == S3DMeshLayout::kIndexed)
        return bytes + Vertices(mesh).size_bytes() + Indices(mesh).size_bytes();
    for (const S3DTriangleGroup& group : Groups(mesh)) {
        bytes += Triangles(group).size_bytes();
    }
    return bytes;
}

// The indexed stub still says kGroups, so FrameDeleter would free it the wrong way.
using StubPtr = std::unique_ptr<S3DFrame, bool (*)(S3DFrame*)>;

StubPtr NewStubFrame(bool (*free_frame)(S3DFrame*)) {
    // Holds the frame with its matching free function while the arrays are added, so a failed
    // allocation releases what is there already.
    StubPtr frame{new S3DFrame, free_frame};
    frame->meshes = NewArrayOf<S3DMesh>({{.triangleCount = 1, .groupCount = 1, .cacheTime = 0}});
    frame->meshCount = 1;
    frame->meshes->groups = NewArrayOf<S3DTriangleGroup>({{.triangleCount = 1}});
    return frame;
}

}  // namespace

bool FreeFrameGroups(S3DFrame* frame) {
    return FreeFrame(frame, FreeGroupTriangles);
}

bool FreeFrameIndexed(S3DFrame* frame) {
    return FreeFrame(frame, FreeSharedVertices);
}

void FrameDeleter::operator()(S3DFrame* frame) const {
    // unique_ptr doesn't call its deleter for null, so the layout can be read unchecked. It must
    // still be the layout that the arrays were built for, or geometry of the other kind is left
    // unfreed.
    frame->meshLayout == S3DMeshLayout::kIndexed ? FreeFrameIndexed(frame) : FreeFrameGroups(frame);
}

FramePtr NewFrame(S3DMeshLayout layout) {
    FramePtr frame{new S3DFrame};
    frame->meshLayout = layout;
    return frame;
}

void CloneFrame(S3DFrame& destination, const S3DFrame& source) {
    // Counts and layout arrive at once, arrays later. With a meshCount of 5 and meshes still null,
    // Meshes gives an empty span, so freeing at this point visits no mesh.
    destination = WithoutArrays(source);
    destination.lights = NewArray(Lights(source));
    destination.meshes = NewArray<S3DMesh>(source.meshCount);
    for (std::uint32_t i = 0; i < source.meshCount; ++i) {
        CloneMesh(destination.meshes[i], source.meshes[i], source.meshLayout);
    }
    // Copies the text points with their matrix pointers, so the clone shares the matrices with its
    // source and both rely on the matrices' owner outliving them.
    destination.textPoints = NewArray(TextPoints(source));
}

FramePtr NewClone(const S3DFrame& source) {
    FramePtr clone = NewFrame(source.meshLayout);
    CloneFrame(*clone, source);
    return clone;
}

void CopyFrameInto(void* block, const S3DFrame& source) {
    BlockWriter writer{block};
    // The frame record comes first in the block but is written last, since its pointers are known
    // only once the lights, meshes and text points have their places.
    S3DFrame* const head = writer.Reserve<S3DFrame>(1);
    S3DFrame frame = source;
    frame.lights = writer.AppendOrNull(Lights(source));
    frame.meshes = writer.Reserve<S3DMesh>(source.meshCount);
    for (std::uint32_t i = 0; i < source.meshCount; ++i) {
        BlockWriter::Store(frame.meshes, i, AppendMeshArrays(writer, source.meshes[i], source.meshLayout));
    }
    frame.textPoints = writer.Append(TextPoints(source));
    BlockWriter::Store(head, 0, frame);
}

std::uint64_t GetFrameByteSize(const S3DFrame& frame) {
    std::uint64_t bytes = sizeof frame + Lights(frame).size_bytes() + Meshes(frame).size_bytes() +
                          TextPoints(frame).size_bytes();
    for (const S3DMesh& mesh : Meshes(frame)) {
        bytes += GetArrayBytes(mesh, frame.meshLayout);
    }
    // The matrices count although a copy only points at them.
    for (const S3DTextPoint& point : TextPoints(frame)) {
        // A point of 10 frames adds 10 * kS3DMatrixFloats floats that CopyFrameInto doesn't write,
        // so the total can exceed the bytes used but doesn't fall short of them.
        bytes += Matrices(point).size_bytes();
    }
    return bytes;
}

S3DFrame* CreateStubFrameGroups() {
    StubPtr frame = NewStubFrame(FreeFrameGroups);
    frame->meshes->groups->triangles = NewArrayOf({S3DTriangle{}});
    return frame.release();
}

S3DFrame* CreateStubFrameIndexed() {
    StubPtr frame = NewStubFrame(FreeFrameIndexed);
    frame->meshes->vertexCount = 3;
    frame->meshes->vertices = NewArrayOf<S3DVertex>({{}, {}, {}});
    // The single entry names vertices 0, 1 and 2, the three blank ones above. Its count is the
    // mesh's triangleCount of 1, set in NewStubFrame.
    frame->meshes->indices = NewArrayOf({S3DIndexTriangle{{0, 1, 2}}});
    return frame.release();
}

S3DFrame WithoutArrays(S3DFrame frame) {
    frame.lights = nullptr;
    frame.meshes = nullptr;
    frame.textPoints = nullptr;
    return frame;
}

S3DMesh WithoutArrays(S3DMesh mesh) {
    mesh.vertices = nullptr;
    mesh.indices = nullptr;
    mesh.groups = nullptr;
    mesh.diffuseTextures = nullptr;
    mesh.transparencyTextures = nullptr;
    mesh.materials = nullptr;
    return mesh;
}

S3DTriangleGroup WithoutArrays(S3DTriangleGroup group) {
    group.triangles = nullptr;
    return group;
}

S3DTextPoint WithoutArrays(S3DTextPoint point) {
    point.matrices = nullptr;
    return point;
}

}  // namespace zntkit::loader
