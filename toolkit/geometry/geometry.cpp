/*
 * Manages what deforms a geometry: deformers, which are connected source objects, and shapes,
 * which are kept in a private list. Adding a shape records it in the list and, if the geometry has
 * a node, creates a weight property of the shape's name and a channel in each take; without a
 * node, SetNode creates the property later. The list, the pivot and the error record share a block
 * that is allocated on first need, so readers must cope with its absence. Copying replaces
 * deformers and shapes with duplicates of the other geometry's.
 */
#include "toolkit/geometry/geometry.h"

#include <iterator>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "toolkit/animation/curve.h"
#include "toolkit/animation/curve_node.h"
#include "toolkit/core/memory.h"
#include "toolkit/core/numbers.h"
#include "toolkit/geometry/deformers/shape.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {
namespace {

// In the order of KFbxGeometry::Error.
constexpr const char* kErrorMessages[] = {
    "Parameter out of range.", "Parameter is NULL.",     "Material not found.",
    "Material already added.", "Texture not found.",     "Texture already added.",
    "Shape already added.",    "Shape name is invalid.", "Shape name is already used.",
    "No shape curve found.",
};

// Curve colors by shape index, reused after the 20 entries: shape 20 is red again, like shape 0.
constexpr KFCurve::Color kShapeColors[] = {
    {1.0f, 0.0f, 0.0f},   {0.0f, 1.0f, 0.0f},   {0.0f, 0.0f, 1.0f},    {1.0f, 1.0f, 0.0f},
    {0.0f, 1.0f, 1.0f},   {1.0f, 0.0f, 1.0f},   {0.47f, 0.0f, 0.0f},   {0.3f, 0.61f, 0.0f},
    {0.51f, 0.75f, 1.0f}, {1.0f, 0.49f, 0.0f},  {0.57f, 0.0f, 1.0f},   {1.0f, 0.78f, 1.0f},
    {0.0f, 0.35f, 0.0f},  {1.0f, 0.98f, 0.61f}, {0.65f, 0.49f, 0.31f}, {0.8f, 0.8f, 0.8f},
    {0.78f, 1.0f, 0.61f}, {1.0f, 0.86f, 0.73f}, {0.37f, 0.0f, 0.37f},  {0.65f, 0.65f, 0.0f},
};

constexpr std::string_view kShapeSuffix = " (Shape)";

// Adds the suffix only once: "Smile" becomes "Smile (Shape)", and "Smile (Shape)" stays as it is.
KString GetShapeSuffixedName(const KString& name) {
    const KString trimmed = name.Trim(TrimMode::kTrailing);
    return trimmed.View().ends_with(kShapeSuffix) ? trimmed : trimmed + kShapeSuffix;
}

KString GetShapeNumberedName(int index) {
    return KString("Shape ") + FormatInteger(index + 1, 2) + kShapeSuffix;
}

bool IsOfType(const KFbxDeformer& deformer, KFbxDeformerType type) {
    return type == KFbxDeformerType::kBase || deformer.GetDeformerType() == type;
}

}  // namespace

// The two sets mirror the entries so that AddShape can detect a repeated shape or name without a
// search through the list. All three must change together.
struct KFbxGeometry::ShapeList {
    struct Entry {
        KFbxShape* shape;
        KString name;
    };

    std::vector<Entry> entries;
    std::unordered_set<const KFbxShape*> shapes;
    HookSet<KString> names;
};

KFbxGeometry::KFbxGeometry() = default;

// Defined here because destroying the unique_ptr needs ShapeList to be complete, which it is only
// in this file.
KFbxGeometry::RareParts::~RareParts() = default;

// Const, with rare_ mutable, so that const lookups can record an error.
KFbxGeometry::RareParts& KFbxGeometry::MakeRareParts() const {
    if (!rare_) rare_ = std::make_unique<RareParts>();
    return *rare_;
}

KError& KFbxGeometry::GetError() const {
    RareParts& rare = MakeRareParts();
    if (!rare.error) rare.error.emplace(kErrorMessages);
    return *rare.error;
}

KFbxGeometry::~KFbxGeometry() = default;

KFbxObject* KFbxGeometry::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [this](KFbxGeometry& clone) { clone.Copy(*this); });
}

KFbxObject* KFbxProceduralGeometry::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [this](KFbxProceduralGeometry& clone) { clone.Copy(*this); });
}

KFbxGeometry& KFbxGeometry::Copy(const KFbxGeometry& other) {
    if (&other == this) return *this;
    KFbxGeometryBase::Copy(other);
    CopyDeformers(other);
    CopyShapes(other);
    CopyPivot(other);
    CopyPropertiesFrom(other);
    return *this;
}

void KFbxGeometry::CopyDeformers(const KFbxGeometry& other) {
    // The first test bounds the number of passes even if a deformer can't be disconnected; the
    // second ends the loop early if destroying one takes others with it.
    for (int left = GetDeformerCount(); left > 0 && GetDeformerCount() > 0; --left) {
        KFbxDeformer* deformer = RemoveDeformer(0);
        // One that the two geometries share is still to be copied.
        if (deformer && !other.IsConnectedSrcObject(deformer)) deformer->Destroy();
    }
    for (const KFbxDeformer* deformer : other.Sources<KFbxDeformer>())
        AddDeformer(deformer->TypedClone(nullptr, CloneType::kCopy));
}

void KFbxGeometry::CopyShapes(const KFbxGeometry& other) {
    for (int index = 0; index < GetShapeCount(); ++index) {
        KFbxShape* shape = GetShape(index);
        const ShapeList* others = other.FindShapes();
        // A shape that the other geometry lists too is still to be copied below, so it's spared.
        if (!others || !others->shapes.contains(shape)) shape->Destroy();
    }
    // The entries are plain pointers and may now point to destroyed shapes, so the list has to go
    // before anything reads it.
    ClearShape();
    for (int index = 0; index < other.GetShapeCount(); ++index) {
        KFbxShape* shape = KFbxShape::Create(GetManager(), "");
        if (shape) shape->Copy(*other.GetShape(index));
        AddShape(shape, other.GetShapeName(index));
    }
}

void KFbxGeometry::CopyPivot(const KFbxGeometry& other) {
    const KFbxAffineMatrix pivot = other.GetPivot();
    // An identity pivot is written only over an existing one, which saves allocating the rare
    // parts for nothing yet still resets an old pivot.
    if ((rare_ && rare_->pivot) || pivot != kIdentityMatrix) SetPivot(pivot);
}

void KFbxGeometry::SetPivot(const KFbxAffineMatrix& pivot) {
    std::optional<KFbxAffineMatrix>& kept = MakeRareParts().pivot;
    if (!kept) kept.emplace();
    KgeAffineCopy(*kept, pivot);
}

int KFbxGeometry::AddDeformer(KFbxDeformer* deformer) {
    const int index = GetDeformerCount();
    return ConnectSrcObject(deformer) ? index : -1;
}

KFbxDeformer* KFbxGeometry::RemoveDeformer(int index) {
    KFbxDeformer* deformer = GetDeformer(index);
    if (!deformer) GetError().SetLastErrorID(Error::kOutOfRange);
    DisconnectSrcObject(deformer);
    return deformer;
}

int KFbxGeometry::GetDeformerCount() const {
    return GetSrcCount<KFbxDeformer>();
}

int KFbxGeometry::GetDeformerCountByType(KFbxDeformerType type) const {
    int count = 0;
    for (const KFbxDeformer* deformer : Sources<KFbxDeformer>())
        count += IsOfType(*deformer, type) ? 1 : 0;
    return count;
}

KFbxDeformer* KFbxGeometry::GetDeformer(int index) const {
    return GetSrc<KFbxDeformer>(index);
}

KFbxDeformer* KFbxGeometry::GetDeformer(int index, KFbxDeformerType type) const {
    if (type == KFbxDeformerType::kBase) return GetDeformer(index);
    int seen = 0;
    for (KFbxDeformer* deformer : Sources<KFbxDeformer>()) {
        // The count goes up only for a match: with skin, cache, skin and kSkin, index 1 gives the
        // third deformer. A negative index matches none and ends in kOutOfRange.
        if (IsOfType(*deformer, type) && seen++ == index) return deformer;
    }
    GetError().SetLastErrorID(Error::kOutOfRange);
    return nullptr;
}

int KFbxGeometry::AddShape(KFbxShape* shape, const char* name) {
    const auto refuse = [this](Error error) {
        GetError().SetLastErrorID(error);
        return -1;
    };
    if (!shape) return refuse(Error::kNullParameter);
    std::unique_ptr<ShapeList>& list = MakeRareParts().shapes;
    if (!list) list = std::make_unique<ShapeList>();
    ShapeList& shapes = *list;
    const KString shape_name = name;
    // The checks come before the first insertion, so a refused shape leaves the list's contents
    // unchanged.
    if (shapes.shapes.contains(shape)) return refuse(Error::kShapeAlreadyAdded);
    if (shape_name.IsEmpty()) return refuse(Error::kShapeNameInvalid);
    if (shapes.names.contains(shape_name)) return refuse(Error::kShapeNameInUse);

    const int index = GetShapeCount();
    shapes.shapes.insert(shape);
    shapes.names.insert(shape_name);
    shapes.entries.push_back({shape, shape_name});
    // Has to follow the push, since the weight's name is looked up by index in the entries.
    CreateShapeWeight(index);
    shape->SetDocument(GetDocument<KFbxObject>());
    return index;
}

void KFbxGeometry::CreateShapeWeight(int index) {
    const KFbxNode* node = GetNode();
    if (!node) return;
    CreateShapeProperty(GetShapeName(index));
    for (int take = 0; take < node->GetTakeNodeCount(); ++take)
        CreateShapeChannel(node->GetTakeNodeName(take), index);
}

void KFbxGeometry::CreateShapeProperty(const char* name) {
    bool found = false;
    const KFbxPropertyHandle weight =
        KFbxPropertyHandle::Create(RootProperty, name, DataType::kNumber, "", true, &found);
    // An existing property keeps its weight; setting it to 0 again would lose the value whenever
    // SetNode runs.
    if (found) return;
    weight.ModifyFlag(PropertyFlag::kAnimatable, true);
    weight.Set(0.0);
}

void KFbxGeometry::CreateShapeChannel(const char* take_name, int index) {
    const KFCurveNode* channel = RootProperty.FindChild(GetShapeName(index)).GetKFCurveNode(true, take_name);
    if (channel && channel->GetCurve())
        channel->GetCurve()->SetColor(kShapeColors[index % std::ssize(kShapeColors)]);
}

// The weight properties stay behind; a later shape of the same name finds its property again.
void KFbxGeometry::ClearShape() {
    if (rare_) rare_->shapes.reset();
}

int KFbxGeometry::GetShapeCount() const {
    const ShapeList* shapes = FindShapes();
    return shapes ? static_cast<int>(shapes->entries.size()) : 0;
}

// A true answer also means that FindShapes isn't null, because without a list the count is 0;
// GetShape and GetShapeName rely on that.
bool KFbxGeometry::CheckShapeIndex(int index) const {
    if (index >= 0 && index < GetShapeCount()) return true;
    GetError().SetLastErrorID(Error::kOutOfRange);
    return false;
}

KFbxShape* KFbxGeometry::GetShape(int index) const {
    return CheckShapeIndex(index) ? FindShapes()->entries[static_cast<std::size_t>(index)].shape : nullptr;
}

const char* KFbxGeometry::GetShapeName(int index) const {
    // The text belongs to the entry, so don't hold the pointer across AddShape or ClearShape.
    return CheckShapeIndex(index) ? FindShapes()->entries[static_cast<std::size_t>(index)].name.CStr()
                                  : nullptr;
}

KFCurve* KFbxGeometry::GetShapeChannel(int index, bool create, const char* take_name) const {
    return CheckShapeIndex(index) ? GetShapeChannel(GetShapeName(index), create, take_name) : nullptr;
}

KFCurve* KFbxGeometry::GetShapeChannel(const char* name, bool create, const char* take_name) const {
    const KFbxPropertyHandle weight = name ? RootProperty.FindChild(name) : KFbxPropertyHandle();
    // The create flag adds a channel to an existing property, not the property itself, so an
    // unknown name fails even with it set.
    if (!weight.IsValid()) {
        GetError().SetLastErrorID(Error::kNoShapeCurve);
        return nullptr;
    }
    if (create) weight.GetKFCurveNode(true, take_name);
    return weight.GetKFCurve(nullptr, take_name);
}

void KFbxGeometry::MigrateShapeChannels(const char* take_name) {
    if (!GetNode() || GetAttributeType() == AttributeType::kMesh) return;
    for (int index = 0; index < GetShapeCount(); ++index)
        MigrateShapeChannel(take_name, index);
}

void KFbxGeometry::MigrateShapeChannel(const char* take_name, int index) {
    const char* name = GetShapeName(index);
    KFCurveNode* channels = RootProperty.FindChild(name).GetKFCurveNode(false, take_name);
    if (!channels) return;

    int old_index = channels->FindIndexByName(GetShapeSuffixedName(name));
    if (old_index < 0) old_index = channels->FindIndexByName(GetShapeNumberedName(index));
    const int new_index = channels->FindIndexByName(name);
    // For a shape itself named "Smile (Shape)", the old and new names lead to the same channel;
    // going on would copy it onto itself and then remove it.
    if (old_index < 0 || new_index < 0 || old_index == new_index) return;

    channels->Get(new_index)->CopyFrom(*channels->Get(old_index), false);
    // Removed last, because the copy reads from it and an earlier removal could shift new_index.
    channels->Remove(old_index);
}

void KFbxGeometry::SetNode(KFbxNode* node) {
    KFbxGeometryBase::SetNode(node);
    if (!node || IsBeingDestroyed()) return;
    for (int index = 0; index < GetShapeCount(); ++index)
        CreateShapeProperty(GetShapeName(index));
}

bool KFbxGeometry::SetDocument(KFbxObject* document) {
    // Has to be asked before the base class stores the document, or it would no longer tell that
    // this is the first.
    if (document && !GetDocument<KFbxObject>()) {
        for (int index = 0; index < GetShapeCount(); ++index)
            GetShape(index)->SetDocument(document);
    }
    return KFbxGeometryBase::SetDocument(document);
}

}  // namespace zntkit
