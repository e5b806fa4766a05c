/*
 * Stores a frame in a cache file beside its model and rebuilds it from there. The file is a header
 * and then the frame's records as raw bytes, each followed directly by its own arrays. No offsets
 * are stored, so CacheWriter and CacheReader must walk the records in exactly the same order. The
 * reader takes nothing on faith: counts are held against the bytes left in the file, and indices,
 * enumerators and texts against their limits. ReadCache hands out a frame only when all of that
 * succeeded, and the text points' matrices go to a store outside the frame.
 */
#include "loader/cache_file.h"

#include <algorithm>

#include "platform/file_system.h"
#include "platform/unicode.h"
#include "toolkit/core/scratch_file.h"

namespace zntkit::loader {
namespace {

// Counted in UTF-16 units, with the ".cache" ending included.
constexpr std::size_t kMaxCachePathLength = 254;

// Borrows the stream; closing it is left to the owner. A change to the order or the set of records
// written here needs the same change in CacheReader.
class CacheWriter {
public:
    explicit CacheWriter(std::FILE* file) : file_{file} {}

    void Write(const S3DCacheHeader& header, const S3DFrame& frame) {
        Put(header);
        Put(WithoutArrays(frame));
        PutAll(Lights(frame));
        for (const S3DMesh& mesh : Meshes(frame)) {
            WriteMesh(mesh);
        }
        for (const S3DTextPoint& point : TextPoints(frame)) {
            Put(WithoutArrays(point));
            PutAll(Matrices(point));
        }
    }

private:
    // The arrays of the other layout are empty.
    void WriteMesh(const S3DMesh& mesh) {
        // The counts stay in the record and tell the reader how much follows; the addresses would
        // mean nothing in another process.
        Put(WithoutArrays(mesh));
        PutAll(Vertices(mesh));
        PutAll(Indices(mesh));
        for (const S3DTriangleGroup& group : Groups(mesh)) {
            Put(WithoutArrays(group));
            PutAll(Triangles(group));
        }
        PutAll(DiffuseTextures(mesh));
        PutAll(TransparencyTextures(mesh));
        PutAll(Materials(mesh));
    }

    template <typename Record>
    void Put(const Record& record) {
        PutAll(std::span{&record, 1});
    }

    template <typename Record>
    void PutAll(std::span<Record> records) {
        // An empty span may hold a null pointer, which fwrite must not be given.
        if (!records.empty()) std::fwrite(records.data(), 1, records.size_bytes(), file_);
    }

    std::FILE* file_;
};

template <typename Char>
bool IsTerminated(const Char (&text)[kS3DTextCapacity]) {
    // Whoever uses the text later runs on to its NUL, so one must lie within the 260 characters.
    return std::find(std::begin(text), std::end(text), Char{}) != std::end(text);
}

bool IsIndexOrNone(std::int32_t index, std::uint32_t count) {
    // Both sides are compared as signed 64-bit values. Against an unsigned 32-bit count, -1 would
    // turn into 4294967295 and be refused. With a count of 0, only -1 passes.
    return index >= kS3DNoIndex && index < std::int64_t{count};
}

bool IsSound(const S3DCamera& camera) {
    // A stored enumerator can be any 32-bit number, so it is held against the last one defined. An
    // enumerator added at the end must move this limit, here and in the overloads below.
    return IsTerminated(camera.name) && camera.projectionFlag <= S3DProjection::kOther;
}

bool IsSound(const S3DLight& light) {
    return IsTerminated(light.name) && light.type <= S3DLightType::kSpot &&
           light.decayType <= S3DDecayType::kCubic;
}

bool IsSound(const S3DTexture& texture) {
    return IsTerminated(texture.name) && IsTerminated(texture.path) &&
           texture.kind <= S3DTextureKind::kTransparency;
}

bool IsSound(const S3DTextPoint& point) {
    // With 5 frames the current one may be 0 to 4; with none it must be 0.
    return IsTerminated(point.name) && point.currentFrame < std::max(point.frameCount, 1u);
}

template <typename Records>
bool AreSound(const Records& records) {
    return std::all_of(std::begin(records), std::end(records),
                       [](const auto& record) { return IsSound(record); });
}

bool HasSoundGroups(const S3DMesh& mesh) {
    // Summed in 64 bits, so that huge counts can't wrap around to the expected total. In the
    // indexed layout this total also keeps the groups' consecutive shares within the mesh's index
    // array.
    std::uint64_t triangles = 0;
    for (const S3DTriangleGroup& group : Groups(mesh)) {
        if (!IsIndexOrNone(group.material, mesh.materialCount) ||
            !IsIndexOrNone(group.diffuseTexture, mesh.diffuseTextureCount) ||
            !IsIndexOrNone(group.transparencyTexture, mesh.transparencyTextureCount)) {
            return false;
        }
        triangles += group.triangleCount;
    }
    return triangles == mesh.triangleCount;
}

bool HasSoundIndices(const S3DMesh& mesh) {
    std::uint32_t highest = 0;
    for (const auto& [corners] : Indices(mesh)) {
        highest = std::max({highest, corners[0], corners[1], corners[2]});
    }
    // Without triangles, `highest` stays 0, which would wrongly fail a mesh that has no vertices
    // either.
    return Indices(mesh).empty() || highest < mesh.vertexCount;
}

// Keeps the frame fit to be freed at every point: no pointer from the file is ever stored in it.
class CacheReader {
public:
    CacheReader(std::FILE* file, S3DMeshLayout layout)
        : file_{file}, bytes_left_{platform::GetSize(file).value_or(0)}, layout_{layout} {}

    bool Read(S3DFrame& frame, MatrixStore& matrices) {
        S3DCacheHeader header;
        S3DFrame head;
        if (!Take(&header, 1) || header.version != kCacheVersion) return false;
        if (!Take(&head, 1) || head.meshLayout != layout_ || !AreSound(head.cameras)) return false;

        // From here on the frame has its counts but no arrays yet. The steps below attach them in
        // file order and stop at the first failure.
        frame = WithoutArrays(head);
        return TakeArray(frame.lights, frame.lightCount) && AreSound(Lights(frame)) &&
               TakeEach(frame.meshes, frame.meshCount, [this](S3DMesh& mesh) { return TakeArrays(mesh); }) &&
               TakeEach(frame.textPoints, frame.textPointCount,
                        [&](S3DTextPoint& point) { return IsSound(point) && TakeMatrices(point, matrices); });
    }

private:
    bool TakeArrays(S3DMesh& mesh) {
        const bool indexed = layout_ == S3DMeshLayout::kIndexed;
        const auto take_triangles = [&](S3DTriangleGroup& group) {
            // In the indexed layout a group's count refers to the mesh's index array, and no
            // triangles follow the group in the file.
            return indexed || TakeArray(group.triangles, group.triangleCount);
        };
        const bool has_vertices = indexed ? TakeArray(mesh.vertices, mesh.vertexCount) &&
                                                TakeArray(mesh.indices, mesh.triangleCount) &&
                                                HasSoundIndices(mesh)
                                          : mesh.vertexCount == 0;
        // The order of the reads is the order of the file. The checks come after them, since they
        // look into arrays that must have been read.
        return has_vertices && TakeEach(mesh.groups, mesh.groupCount, take_triangles) &&
               TakeArray(mesh.diffuseTextures, mesh.diffuseTextureCount) &&
               TakeArray(mesh.transparencyTextures, mesh.transparencyTextureCount) &&
               TakeArray(mesh.materials, mesh.materialCount) && IsTerminated(mesh.name) &&
               HasSoundGroups(mesh) && AreSound(DiffuseTextures(mesh)) &&
               AreSound(TransparencyTextures(mesh));
    }

    bool TakeMatrices(S3DTextPoint& point, MatrixStore& matrices) {
        const std::uint64_t floats = std::uint64_t{point.frameCount} * kS3DMatrixFloats;
        if (floats == 0) return true;
        if (!Holds<float>(floats)) return false;
        // The floats belong to the store, not to the frame; the point only refers to them.
        point.matrices = matrices.emplace_back(floats).data();
        return Take(point.matrices, floats);
    }

    // Records that are each followed by their own arrays.
    template <typename Record, typename TakeArraysOf>
    bool TakeEach(Record*& array, std::uint32_t count, TakeArraysOf take_arrays) {
        // Tested before allocating, so that a damaged count can't ask for more memory than the
        // file could fill.
        if (!Holds<Record>(count)) return false;
        if (count > 0) array = NewArray<Record>(count);
        for (Record& record : Items(array, count)) {
            Record stored;
            // Read into a local first: the stored bytes include pointer fields, which must not
            // reach the frame.
            if (!Take(&stored, 1)) return false;
            record = WithoutArrays(stored);
            if (!take_arrays(record)) return false;
        }
        return true;
    }

    template <typename Record>
    bool TakeArray(Record*& array, std::uint32_t count) {
        // The array stays null for a count of 0. Use this only for records without pointers, as
        // they are read straight into place; the others go through TakeEach.
        if (count == 0) return true;
        if (!Holds<Record>(count)) return false;
        array = NewArray<Record>(count);
        return Take(array, count);
    }

    template <typename Record>
    bool Take(Record* records, std::uint64_t count) {
        if (!Holds<Record>(count)) return false;
        bytes_left_ -= count * sizeof(Record);
        return std::fread(records, sizeof(Record), count, file_) == count;
    }

    template <typename Record>
    bool Holds(std::uint64_t count) const {
        // Dividing avoids the overflow that multiplying a large count could cause. With 100 bytes
        // left and 12-byte records, 8 fit and 9 don't.
        return count <= bytes_left_ / sizeof(Record);
    }

    std::FILE* file_;
    std::uint64_t bytes_left_;
    S3DMeshLayout layout_;
};

// Hosts have always found these two arrays present in a cached frame, even when empty.
void AddEmptyArrays(S3DFrame& frame) {
    if (!frame.lights) frame.lights = NewArray<S3DLight>(0);
    for (S3DMesh& mesh : Meshes(frame)) {
        if (!mesh.groups) mesh.groups = NewArray<S3DTriangleGroup>(0);
    }
}

}  // namespace

std::string FormatCachePath(std::string_view model_path) {
    const std::size_t last = model_path.find_last_of("./\\");
    // A dot counts only after the last separator: "a.b/model" becomes "a.b/model.cache", while
    // "dir/model.x" becomes "dir/model.cache".
    const bool has_extension = last != std::string_view::npos && model_path[last] == '.';
    std::string path = std::string{has_extension ? model_path.substr(0, last) : model_path} + ".cache";
    return platform::ToUtf16(path).size() <= kMaxCachePathLength ? path : std::string{};
}

void WriteCache(std::string_view model_path, const S3DFrame& frame) {
    const std::string path = FormatCachePath(model_path);
    // A model that is itself named "scene.cache" would otherwise be replaced by its own cache.
    if (path.empty() || platform::IsSameFile(path, model_path)) return;

    S3DCacheHeader header;
    if (const auto model = platform::GetStatus(model_path)) header.model_time = model->modified;
    // The frame gets its final name only after it is written, so an interrupted write leaves no
    // partial file under that name.
    ScratchFile scratch{path};
    if (!scratch.Stream()) return;
    CacheWriter{scratch.Stream()}.Write(header, frame);
    scratch.MoveTo(path);
}

FramePtr ReadCache(std::string_view model_path, S3DMeshLayout layout, MatrixStore& matrices) {
    const platform::File file = platform::OpenFile(FormatCachePath(model_path), "rb");
    if (!file) return nullptr;

    FramePtr frame = NewFrame(layout);
    // Collected apart, so that a failed read leaves the caller's store as it was. The splice then
    // moves the list's nodes without moving the floats, and the text points' pointers stay valid.
    MatrixStore own_matrices;
    if (!CacheReader{file.get(), layout}.Read(*frame, own_matrices)) return nullptr;
    AddEmptyArrays(*frame);
    matrices.splice(matrices.end(), own_matrices);
    return frame;
}

}  // namespace zntkit::loader
