/*
 * Builds a small frame with known values in either mesh layout, and flattens any frame into a
 * string of bytes that can be compared. The flattening follows the frame's pointers but blanks
 * them in the output, so equal frames at different addresses give equal strings. The frame only
 * borrows its matrices from the caller's store, which must outlive it and every copy that shares
 * them.
 */
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "loader/records/frame.h"
#include "loader/records/matrix_store.h"

namespace zntkit::loader {

// A light, a text point of two frames, an empty mesh and a textured one of two groups.
inline FramePtr MakeSampleFrame(S3DMeshLayout layout, MatrixStore& matrices) {
    FramePtr frame = NewFrame(layout);
    frame->time = 12345;
    SetText(frame->cameras[1].name, "Left");
    frame->lightCount = 1;
    frame->lights = NewArrayOf<S3DLight>({{.intensity = 7}});
    frame->textPointCount = 1;
    frame->textPoints =
        NewArrayOf<S3DTextPoint>({{"TextPoint", 0, 2, 1, matrices.emplace_back(32, 0.5f).data()}});
    frame->meshCount = 2;
    // The first mesh stays empty, to cover counts of zero.
    frame->meshes = NewArray<S3DMesh>(2);

    S3DMesh& mesh = frame->meshes[1];
    mesh.triangleCount = 3;
    mesh.groupCount = mesh.materialCount = 2;
    // The groups' 1 + 2 triangles must add up to the mesh's 3, or a cache of this frame is
    // refused.
    mesh.groups = NewArrayOf<S3DTriangleGroup>(
        {{.triangleCount = 1, .diffuseTexture = 0, .material = 0}, {.triangleCount = 2, .material = 1}});
    mesh.materials = NewArrayOf<S3DMaterial>({{.opacity = 1}, {.shininess = 2}});
    mesh.diffuseTextureCount = 1;
    mesh.diffuseTextures = NewArrayOf<S3DTexture>({{.name = "Wood", .path = u"wood.tga"}});
    if (layout == S3DMeshLayout::kIndexed) {
        mesh.vertexCount = 4;
        mesh.vertices = NewArrayOf<S3DVertex>({{}, {}, {}, {}});
        // The mark sits in the last vertex, so a copy that loses the end of the array is noticed.
        mesh.vertices[3].u = 0.25f;
        mesh.indices = NewArrayOf<S3DIndexTriangle>({{{0, 1, 2}}, {{0, 2, 3}}, {{1, 2, 3}}});
    } else {
        for (S3DTriangleGroup& group : Groups(mesh)) {
            group.triangles = NewArray<S3DTriangle>(group.triangleCount);
            std::fill_n(group.triangles, group.triangleCount, S3DTriangle{});
            // The same mark in the last corner of each group: for the group of two,
            // triangles[1].vertices[2].
            group.triangles[group.triangleCount - 1].vertices[2].u = 0.25f;
        }
    }
    return frame;
}

// All that a frame holds, without its addresses. Reads bytes only, since a block's records may be misaligned.
class FrameContent {
public:
    static std::string Of(const S3DFrame* address) {
        FrameContent content;
        // The returned record still has its addresses, which lead to the arrays; only the bytes
        // added to the content lack them.
        const S3DFrame frame = content.TakeRecord(address, 0);
        content.Take(frame.lights, frame.lightCount);
        for (std::uint32_t i = 0; i < frame.meshCount; ++i) {
            content.TakeArrays(content.TakeRecord(frame.meshes, i));
        }
        for (std::uint32_t i = 0; i < frame.textPointCount; ++i) {
            const S3DTextPoint point = content.TakeRecord(frame.textPoints, i);
            content.Take(point.matrices, point.frameCount * kS3DMatrixFloats);
        }
        return content.bytes_;
    }

private:
    void TakeArrays(const S3DMesh& mesh) {
        Take(mesh.vertices, mesh.vertexCount);
        Take(mesh.indices, mesh.triangleCount);
        // Both layouts take this path: where a group has no triangles of its own, its null pointer
        // adds nothing, whatever its count.
        for (std::uint32_t i = 0; i < mesh.groupCount; ++i) {
            const S3DTriangleGroup group = TakeRecord(mesh.groups, i);
            Take(group.triangles, group.triangleCount);
        }
        Take(mesh.materials, mesh.materialCount);
        Take(mesh.diffuseTextures, mesh.diffuseTextureCount);
        Take(mesh.transparencyTextures, mesh.transparencyTextureCount);
    }

    template <typename Record>
    Record TakeRecord(const Record* array, std::size_t index) {
        Record record;
        // The offset is counted in bytes and the record copied to an aligned local, because
        // reading through a misaligned Record pointer is undefined.
        std::copy_n(reinterpret_cast<const char*>(array) + index * sizeof record, sizeof record,
                    reinterpret_cast<char*>(&record));
        const Record bare = WithoutArrays(record);
        Take(&bare, 1);
        return record;
    }

    template <typename Record>
    void Take(const Record* array, std::size_t count) {
        if (array) bytes_.append(reinterpret_cast<const char*>(array), count * sizeof(Record));
    }

    std::string bytes_;
};

}  // namespace zntkit::loader
