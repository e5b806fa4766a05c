/*
 * Finds textures and materials that repeat an earlier one in the scene and puts that earlier one,
 * the survivor, in their place. An object's values are packed into a byte string that serves as a
 * map key, and an object whose key is taken is compared with the key's first holder. Before the
 * duplicates are destroyed, the resulting table serves to rewrite texture pointers in layer
 * elements and the material lists and indexes of nodes. Textures have to be merged before
 * materials, because a material's key contains the addresses of its textures.
 */
#include "toolkit/readers/fbx/v5/merging.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "toolkit/core/memory.h"
#include "toolkit/core/numbers.h"
#include "toolkit/geometry/geometry.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/texture.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/node.h"

namespace zntkit::fbx5 {
namespace {

using Material = KFbxSurfaceMaterial;

// The values that equivalent objects share, as bytes. It spares comparing each object with all the others.
class Fingerprint {
public:
    // The closing zero byte keeps neighbours apart: without it "ab" then "c" would give the same
    // bytes as "a" then "bc".
    void AddText(std::string_view text) { bytes_.append(text).push_back('\0'); }
    void AddAddress(const void* address) { Append(address); }

    template <class... Numbers>
    void AddNumbers(Numbers... numbers) {
        // Adding 0 gives both zeros the same bytes.
        (Append(static_cast<double>(numbers) + 0.0), ...);
    }

    HookString Take() { return std::move(bytes_); }

private:
    template <class Value>
    void Append(Value value) {
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }

    HookString bytes_;
};

HookString FingerprintOf(const KFbxTexture& texture) {
    Fingerprint print;
    print.AddText(texture.GetNameWithoutRunningNumber());
    print.AddText(texture.GetFileName());
    print.AddText(texture.GetMediaName());
    for (const KFbxVector4& vector : {texture.GetTranslation(), texture.GetRotation(), texture.GetScale()}) {
        print.AddNumbers(vector.x, vector.y);
    }
    for (const KFbxVector2& vector : {texture.GetUVTranslation(), texture.GetUVScaling()}) {
        print.AddNumbers(vector[0], vector[1]);
    }
    for (const int edge : texture.GetCropping()) {
        print.AddNumbers(edge);
    }
    // The loop above took x and y of the three transform vectors; of their third components, just
    // the rotation's counts.
    print.AddNumbers(texture.GetRotation().z, texture.GetDefaultAlpha(), texture.GetAlphaSource(),
                     texture.GetMappingType(), texture.GetPlanarMappingNormal(), texture.GetMaterialUse(),
                     texture.TextureTypeUse.Get(), texture.GetSwapUV());
    return print.Take();
}

HookString FingerprintOf(const Material& material) {
    Fingerprint print;
    const KFbxPropertyHandle& root = material.RootProperty;
    for (auto property = root.GetFirstDescendant(); property.IsValid();
         property = root.GetNextDescendant(property)) {
        if (property.GetValueKind() == eValueString) {
            print.AddText(property.Get<KString>());
        } else if (property.GetValueKind() == eValueDouble3) {
            const auto [x, y, z] = property.Get<KFbxDouble3>();
            print.AddNumbers(x, y, z);
        } else {
            print.AddNumbers(property.Get<double>());
        }
        for (const KFbxTexture* texture : SourcesOf<KFbxTexture>(property)) {
            print.AddAddress(texture);
        }
        // Ends the property's list of textures, so that lists of different lengths don't run into
        // the values that follow.
        print.AddAddress(nullptr);
    }
    return print.Take();
}

// The members of a scene that repeat an earlier one.
template <class Object>
class Duplicates {
public:
    // Equal keys only propose a pair: IsEquivalent decides, and an object that it turns down stays
    // in the scene. With A, B and A2, where A2 repeats A, the table ends as A2 to A. A survivor is
    // never a duplicate itself, so one lookup is enough.
    explicit Duplicates(const KFbxScene& scene) {
        ByFingerprint<Object> first_with;
        for (Object* object : scene.Sources<Object>()) {
            Object* const first = first_with.try_emplace(FingerprintOf(*object), object).first->second;
            if (first != object && object->IsEquivalent(*first) && survivors_.emplace(object, first).second)
                in_order_.push_back(object);
        }
    }

    bool IsEmpty() const { return in_order_.empty(); }
    bool Contains(Object* object) const { return survivors_.contains(object); }
    // An object that is no duplicate, null included, comes back unchanged.
    Object* SurvivorOf(Object* object) const {
        const auto found = survivors_.find(object);
        return found != survivors_.end() ? found->second : object;
    }

    // Whatever still has a duplicate as a source gets its survivor.
    void Destroy() const {
        for (Object* duplicate : in_order_) {
            const KFbxPropertyHandle& root = duplicate->RootProperty;
            const Object* const survivor = SurvivorOf(duplicate);
            for (int i = 0; i < root.GetDstCount(); ++i) {
                const KFbxPropertyHandle user = root.GetDst(nullptr, i);
                // Between two of a kind, the new connection might close a circle.
                if (!KFbxObjectCast<Object>(user.GetOwner()) && !user.IsConnectedSrcObject(survivor))
                    user.ConnectSrcObject(survivor);
            }
            duplicate->Destroy();
        }
    }

private:
    HookMap<Object*, Object*> survivors_;
    // Keeps destruction in the order of the scene, which a map keyed by addresses would not give.
    std::vector<Object*> in_order_;
};

// `positions` holds the new place of each of the node's former materials.
void Renumber(KFbxLayerElementMaterial& element, std::span<const int> positions) {
    if (element.GetReferenceMode() != KFbxLayerElementReferenceMode::kDirect) {
        // With positions {0, 1, 0}, an index of 2 becomes 0. Indexes outside the former list, such
        // as -1, stay as they are.
        for (int& index : element.GetIndexArray().EditItems()) {
            if (IsValidIndex(index, positions.size())) index = positions[index];
        }
    } else if (element.GetMappingMode() == KFbxLayerElementMappingMode::kByPolygon) {
        // In direct mode polygon i shows material i, which no longer holds once materials share a
        // place. The positions are already the index list that is needed: entry i is the new place
        // of material i.
        element.SetReferenceMode(KFbxLayerElementReferenceMode::kIndexToDirect);
        element.GetIndexArray().Assign(positions);
    }
    // Empty, it shows the node's new materials.
    element.GetDirectArray().Clear();
}

void ReplaceMaterials(KFbxNode& node, const Duplicates<Material>& duplicates) {
    // A copy, since the node's own list is emptied before the new one is built.
    std::vector<Material*> former;
    for (Material* material : node.Sources<Material>()) {
        former.push_back(material);
    }
    if (std::none_of(former.begin(), former.end(),
                     [&](Material* material) { return duplicates.Contains(material); }))
        return;

    node.RemoveAllMaterials();
    HookMap<const Material*, int> position_of;
    std::vector<int> positions;
    for (Material* material : former) {
        // The number of entries before the insertion is the next free place, and only new
        // survivors are connected, so places and connections stay in step. Former materials {A, B,
        // A2, C}, with A2 a duplicate of A, leave the node with A, B, C and give positions {0, 1,
        // 0, 2}.
        const auto [entry, is_new] =
            position_of.try_emplace(duplicates.SurvivorOf(material), static_cast<int>(position_of.size()));
        if (is_new) node.ConnectSrcObject(entry->first);
        positions.push_back(entry->second);
    }

    const KFbxGeometry* const geometry = node.GetSrc<KFbxGeometry>();
    for (int layer = 0; geometry && layer < geometry->GetLayerCount(); ++layer) {
        if (KFbxLayerElementMaterial* element = geometry->GetLayer(layer)->GetMaterials())
            Renumber(*element, positions);
    }
}

}  // namespace

void MergeDuplicateTextures(KFbxScene& scene) {
    const Duplicates<KFbxTexture> duplicates(scene);
    if (duplicates.IsEmpty()) return;
    for (const KFbxGeometry* geometry : scene.Sources<KFbxGeometry>()) {
        for (int layer = 0; layer < geometry->GetLayerCount(); ++layer) {
            KFbxLayerElementTexture* const element = geometry->GetLayer(layer)->GetDiffuseTextures();
            if (!element) continue;
            // These are plain pointers, which Destroy does not rewrite, so they have to change
            // while the duplicates still exist. Null entries stay null.
            for (KFbxTexture*& texture : element->GetDirectArray().EditItems()) {
                texture = duplicates.SurvivorOf(texture);
            }
        }
    }
    duplicates.Destroy();
}

void MergeDuplicateMaterials(KFbxScene& scene) {
    const Duplicates<Material> duplicates(scene);
    if (duplicates.IsEmpty()) return;
    // Has to precede Destroy, because the new positions are worked out from the node's list with
    // its duplicates still in it.
    for (KFbxNode* node : scene.Sources<KFbxNode>()) {
        ReplaceMaterials(*node, duplicates);
    }
    duplicates.Destroy();
}

}  // namespace zntkit::fbx5
