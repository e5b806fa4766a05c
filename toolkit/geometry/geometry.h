#pragma once

#include <memory>
#include <optional>

#include "toolkit/core/error.h"
#include "toolkit/core/math/matrix.h"
#include "toolkit/geometry/deformers/deformer.h"
#include "toolkit/geometry/geometry_base.h"

namespace zntkit {

class KFCurve;
class KFbxShape;

// Geometry that can be deformed by skins and caches, and morphed towards shapes. An operation that fails
// answers -1 or null and leaves the reason in GetError.
class KFbxGeometry : public KFbxGeometryBase {
    ZNT_OBJECT(KFbxGeometry)

    enum class Error {
        kOutOfRange,
        kNullParameter,
        kMaterialNotFound,
        kMaterialAlreadyAdded,
        kTextureNotFound,
        kTextureAlreadyAdded,
        kShapeAlreadyAdded,
        kShapeNameInvalid,
        kShapeNameInUse,
        kNoShapeCurve,
        kUnknown,  // Has no text.
    };

    KFbxGeometry();

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    // Destroys this geometry's deformers and shapes and makes copies of the other's.
    KFbxGeometry& Copy(const KFbxGeometry& other);
    void CopyDeformers(const KFbxGeometry& other);
    void CopyShapes(const KFbxGeometry& other);
    void CopyPivot(const KFbxGeometry& other);

    // Deformers are source objects, in connection order. KFbxDeformerType::kBase stands for any type.

    int AddDeformer(KFbxDeformer* deformer);
    // The deformer lives on.
    KFbxDeformer* RemoveDeformer(int index);
    int GetDeformerCount() const;
    int GetDeformerCountByType(KFbxDeformerType type) const;
    KFbxDeformer* GetDeformer(int index) const;
    KFbxDeformer* GetDeformer(int index, KFbxDeformerType type) const;

    // Shapes are neither owned nor connected. Once the geometry has a node, each has a property of its name
    // whose curve is the shape's weight in percent.

    // The shape and the name must be new to this geometry, and the name not empty.
    virtual int AddShape(KFbxShape* shape, const char* name);
    virtual void ClearShape();
    virtual int GetShapeCount() const;
    virtual KFbxShape* GetShape(int index) const;
    virtual const char* GetShapeName(int index) const;
    // A null take is the current one.
    virtual KFCurve* GetShapeChannel(int index, bool create = false, const char* take_name = nullptr) const;
    virtual KFCurve* GetShapeChannel(const char* name, bool create = false,
                                     const char* take_name = nullptr) const;
    // Old files keep a weight under "Name (Shape)" or "Shape 01 (Shape)": moves it to the channel of the
    // shape's own name. Meshes are left alone.
    void MigrateShapeChannels(const char* take_name);

    // The identity until one is set. Only the axes and the translation are kept.
    KFbxAffineMatrix GetPivot() const { return rare_ && rare_->pivot ? *rare_->pivot : kIdentityMatrix; }
    void SetPivot(const KFbxAffineMatrix& pivot);

    KError& GetError() const;
    const char* GetLastErrorString() const {
        return rare_ && rare_->error ? rare_->error->GetLastErrorString() : "";
    }

    void SetNode(KFbxNode* node) override;
    // Takes the shapes along.
    bool SetDocument(KFbxObject* document) override;

protected:
    ~KFbxGeometry() override;

    // Gives a shape its property, and a channel in each take of the node. Does nothing without a node.
    void CreateShapeWeight(int index);

private:
    struct ShapeList;
    // Each part is absent until needed; few geometries have shapes or a pivot, or ever report an error.
    struct RareParts {
        std::unique_ptr<ShapeList> shapes;
        std::optional<KFbxAffineMatrix> pivot;
        std::optional<KError> error;

        ~RareParts();
    };

    RareParts& MakeRareParts() const;
    ShapeList* FindShapes() const { return rare_ ? rare_->shapes.get() : nullptr; }
    bool CheckShapeIndex(int index) const;
    void CreateShapeProperty(const char* name);
    void CreateShapeChannel(const char* take_name, int index);
    void MigrateShapeChannel(const char* take_name, int index);

    // One block for the rare parts, made with the first of them, since nearly every geometry has none.
    mutable std::unique_ptr<RareParts> rare_;
};

// A geometry without data of its own.
class KFbxProceduralGeometry : public KFbxGeometry {
    ZNT_OBJECT(KFbxProceduralGeometry)

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
};

}  // namespace zntkit
