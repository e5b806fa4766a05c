#pragma once

#include "toolkit/geometry/deformers/deformer.h"

namespace zntkit {

class KFbxCache;

// Plays one channel of a point cache on the control points of its geometry.
class KFbxVertexCacheDeformer : public KFbxDeformer {
    ZNT_OBJECT(KFbxVertexCacheDeformer)

    TypedProperty<bool> Active;
    TypedProperty<KString> ChannelName;

    KFbxDeformerType GetDeformerType() const override { return KFbxDeformerType::kVertexCache; }
    KString GetTypeName() const override { return "VertexCacheDeformer"; }
    KStringList GetTypeFlags() const override { return {"Deformer"}; }

    // Only a copy has a cache.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    // The two then share the cache.
    KFbxVertexCacheDeformer& Copy(const KFbxVertexCacheDeformer& other);

    // Replaces the caches, which live on. Null is ignored.
    void SetCache(KFbxCache* cache);
    void RemoveCaches();
    KFbxCache* GetCache() const;

    void SetCacheChannel(TextView name) { ChannelName.Set(KString(name)); }
    KString GetCacheChannel() const { return ChannelName.Get(); }
    void SetActive(bool active) { Active.Set(active); }
    bool IsActive() const { return Active.Get(); }

protected:
    bool ConstructProperties(bool force) override;
};

}  // namespace zntkit
