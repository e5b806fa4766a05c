/*
 * Sets up a vertex cache deformer's properties and manages the cache connected to it as a source
 * object. The channel and the active flag live in properties, so ConstructProperties must have
 * declared them before the accessors are used.
 */
#include "toolkit/geometry/deformers/vertex_cache_deformer.h"

#include "toolkit/geometry/deformers/cache.h"
#include "toolkit/object/property/property_setup.h"

namespace zntkit {

bool KFbxVertexCacheDeformer::ConstructProperties(bool force) {
    KFbxDeformer::ConstructProperties(force);
    const PropertySetup setup(*this, force);
    setup.Declare(ChannelName, "ChannelName", DataType::kString);
    setup.Declare(Active, "Active", DataType::kBool, true);
    return true;
}

KFbxObject* KFbxVertexCacheDeformer::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [&](KFbxVertexCacheDeformer& clone) {
        if (type == CloneType::kCopy) clone.Copy(*this);
    });
}

KFbxVertexCacheDeformer& KFbxVertexCacheDeformer::Copy(const KFbxVertexCacheDeformer& other) {
    if (&other == this) return *this;
    SetActive(other.IsActive());
    SetCacheChannel(other.GetCacheChannel());
    SetCache(other.GetCache());
    KFbxTakeNodeContainer::Copy(other);
    GetError() = other.GetError();
    SetMultiLayer(other.GetMultiLayer());
    return *this;
}

void KFbxVertexCacheDeformer::SetCache(KFbxCache* cache) {
    if (!cache) return;
    // The old caches go first, because GetCache asks for a source cache without an index and could
    // otherwise still find one of them.
    RemoveCaches();
    ConnectSrcObject(cache);
}

void KFbxVertexCacheDeformer::RemoveCaches() {
    RootProperty.DisconnectAllSrcObjectsByClass(KFbxCache::ClassId);
}

KFbxCache* KFbxVertexCacheDeformer::GetCache() const {
    return GetSrc<KFbxCache>();
}

}  // namespace zntkit
