/*
 * Reads the shape of a geometry: control points first, for a mesh then polygons and edges, and
 * after these the layer elements, links and shapes. Shapes come last because each starts from the
 * points and normals of the finished base and adds offsets to a few of them. The copies cost
 * memory that the file doesn't pay for in bytes, so ReadShapes asks for an allowance before each
 * one. EstimateCopyBytes answers the same kind of question for a whole geometry or a single layer
 * element.
 */
#include "toolkit/readers/fbx/common/geometry.h"

#include <algorithm>

#include "toolkit/geometry/deformers/shape.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/readers/fbx/common/deformers.h"
#include "toolkit/readers/fbx/common/layer_elements.h"
#include "toolkit/readers/fbx/common/values.h"

namespace zntkit::fbx {
namespace {

// A file closes a polygon by storing the complement of its last control point; this restores those.
HookVector<KFbxMeshPolygon> SplitIntoPolygons(std::span<int> vertices) {
    HookVector<KFbxMeshPolygon> polygons;
    // One polygon for each closing value, and one more for a tail that isn't closed.
    polygons.reserve(1 +
                     std::count_if(vertices.begin(), vertices.end(), [](int vertex) { return vertex < 0; }));
    const auto count = static_cast<int>(vertices.size());
    int start = 0;
    for (int i = 0; i < count; ++i) {
        if (vertices[i] >= 0) continue;
        // The values 0, 1, 2, -4, 4, 5, -7 become 0, 1, 2, 3, 4, 5, 6, with polygons of size 4 at
        // 0 and size 3 at 4. A complement, unlike a minus sign, can mark control point 0 too, as
        // -1.
        vertices[i] = ~vertices[i];
        polygons.push_back({.start = start, .size = i + 1 - start});
        start = i + 1;
    }
    // Values after the last closing one form a polygon of their own.
    if (start < count) polygons.push_back({.start = start, .size = count - start});
    return polygons;
}

void ReadEdges(ReadContext& context, KFbxMesh& mesh) {
    const FieldScope field{context.file, "Edges"};
    if (!field) return;
    const HookVector<int> edges = ReadInts(context);
    // The mesh must have room for the edges before they are copied, and it may refuse the count.
    if (mesh.SetMeshEdgeCount(static_cast<int>(edges.size())))
        std::copy(edges.begin(), edges.end(), mesh.GetMeshEdges().begin());
}

void AddOffsets(ReadContext& context, std::span<const int> indices, std::span<KFbxVector4> vectors) {
    const HookVector<KFbxVector4> offsets = ReadVectors(context);
    // Offsets pair with indices by position, and the shorter list ends the work.
    for (std::size_t k = 0; k < std::min(indices.size(), offsets.size()); ++k) {
        // An index outside the vectors is skipped together with its offset: indices 2 and 9 on 5
        // vectors change only number 2. An index that occurs twice gets both offsets.
        if (IsValidIndex(indices[k], vectors.size())) vectors[indices[k]] += offsets[k];
    }
}

void ReadShapeNormals(ReadContext& context, std::span<const int> indices, KFbxShape& shape,
                      const KFbxGeometry& base) {
    KFbxLayerElementNormal* const element = KFbxLayerElementNormal::Create(&shape);
    element->SetMappingMode(KFbxLayerElementMappingMode::kByControlPoint);
    // Attached before the base is looked at, so the shape of a mesh has a normal element even when
    // the base has no normals; it is then empty.
    shape.GetOrCreateLayer(0)->SetNormals(element);

    const auto* base_normals = base.GetNormals();
    if (!base_normals) return;
    element->GetDirectArray() = *base_normals;
    if (const FieldScope normals{context.file, "Normals"})
        AddOffsets(context, indices, element->GetDirectArray().EditItems());
}

void ReadShape(ReadContext& context, KFbxShape& shape, const KFbxGeometry& base) {
    const BlockScope block{context.file};
    if (!block) return;
    HookVector<int> indices;
    if (const FieldScope field{context.file, "Indexes"}) indices = ReadInts(context);
    if (const FieldScope field{context.file, "Vertices"}) {
        // The file lists only the points that move, so the shape starts as a full copy of the
        // base. Without "Vertices" it gets no points here.
        shape.AdoptControlPoints({base.ControlPoints().begin(), base.ControlPoints().end()});
        AddOffsets(context, indices, shape.ControlPoints());
    }
    if (base.GetAttributeType() == AttributeType::kMesh) ReadShapeNormals(context, indices, shape, base);
}

std::int64_t PointAndNormalBytes(const KFbxGeometry& geometry) {
    const auto* normals = geometry.GetNormals();
    const std::int64_t count = std::ssize(geometry.ControlPoints()) + (normals ? normals->GetCount() : 0);
    return count * std::int64_t{sizeof(KFbxVector4)};
}

}  // namespace

std::int64_t EstimateCopyBytes(const KFbxGeometry& geometry) {
    std::int64_t bytes = std::ssize(geometry.ControlPoints()) * std::int64_t{sizeof(KFbxVector4)};
    for (int layer = 0; layer < geometry.GetLayerCount(); ++layer)
        bytes += geometry.GetLayer(layer)->MemorySize();
    // Each shape is counted as large as the points and normals of its base: 3 shapes on 100 points
    // and 100 normals add 600 vectors.
    bytes += PointAndNormalBytes(geometry) * geometry.GetShapeCount();
    if (const auto* mesh = KFbxObjectCast<KFbxMesh>(&geometry)) {
        // Widened before the addition, so that two large counts can't overflow an int.
        bytes += (std::int64_t{mesh->GetPolygonVertexCount()} + mesh->GetMeshEdgeCount()) *
                     std::int64_t{sizeof(int)} +
                 mesh->GetPolygonCount() * std::int64_t{sizeof(KFbxMeshPolygon)};
    }
    return bytes;
}

std::int64_t EstimateCopyBytes(const KFbxLayerElement& element) {
    std::int64_t bytes = element.MemorySize();
    // The columns of user data lie outside the element's own arrays.
    if (const auto* user_data = dynamic_cast<const KFbxLayerElementUserData*>(&element)) {
        for (int column = 0; column < user_data->GetDataArrayCount(); ++column) {
            // A column may be null and then adds nothing.
            if (const KFbxLayerElementArray* array = user_data->GetDataArray(column))
                bytes += std::ssize(array->GetBytes());
        }
    }
    return bytes;
}

void ReadMesh(ReadContext& context, KFbxMesh& mesh) {
    ReadVertices(context, mesh);
    ReadPolygonVertexIndex(context, mesh);
    ReadEdges(context, mesh);
    ReadGeometryParts(context, mesh);
}

void ReadVertices(ReadContext& context, KFbxGeometry& geometry) {
    if (const FieldScope field{context.file, "Vertices"}) geometry.AdoptControlPoints(ReadVectors(context));
}

void ReadPolygonVertexIndex(ReadContext& context, KFbxMesh& mesh) {
    const FieldScope field{context.file, "PolygonVertexIndex"};
    if (!field) return;
    HookVector<int> vertices = ReadPolygonInts(context);
    // An empty list leaves the mesh's polygons as they are.
    if (vertices.empty()) return;
    // Must run before the vertices are moved into the mesh, because it also restores the closing
    // values in place.
    HookVector<KFbxMeshPolygon> polygons = SplitIntoPolygons(vertices);
    mesh.AdoptPolygons(std::move(polygons), std::move(vertices));
}

void ReadShapes(ReadContext& context, KFbxGeometry& geometry) {
    if (context.file.FieldGetInstanceCount("Shape") == 0 || !context.IsOn(fbx_option::kShape)) return;
    while (const FieldScope field{context.file, "Shape"}) {
        // Asked again for each shape. A refusal ends the reading of shapes, but those already
        // added stay.
        if (!context.AllowCopiedBytes(PointAndNormalBytes(geometry))) return;
        const KString name = ReadName(context.file);
        KFbxShape* const shape = KFbxShape::Create(&context.manager, "");
        if (!shape) continue;
        ReadShape(context, *shape, geometry);
        // A shape that the geometry doesn't take has no other holder here, so it is destroyed at
        // once.
        if (geometry.AddShape(shape, name.CStr()) < 0) shape->Destroy();
    }
}

void ReadGeometryParts(ReadContext& context, KFbxGeometry& geometry) {
    // Layer elements go first: the shapes copy the base normals, which have to be in place by
    // then.
    ReadLayerElements(context, geometry);
    ReadLinks(context, geometry);
    ReadShapes(context, geometry);
}

}  // namespace zntkit::fbx
