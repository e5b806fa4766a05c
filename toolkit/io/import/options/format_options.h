// The options of the formats other than FBX.
#pragma once

#include "toolkit/core/time.h"
#include "toolkit/io/import/options/stream_options.h"

namespace zntkit {

// Each class has those of these that make sense for its format.
namespace format_option {

inline constexpr char kReferenceNode[] = "REFERENCENODE";
inline constexpr char kMaterial[] = "MATERIAL";
inline constexpr char kTexture[] = "TEXTURE";
inline constexpr char kAnimation[] = "ANIMATION";
inline constexpr char kMesh[] = "MESH";
inline constexpr char kLight[] = "LIGHT";
inline constexpr char kCamera[] = "CAMERA";
inline constexpr char kAmbientLight[] = "AMBIENT LIGHT";
inline constexpr char kRescaling[] = "RESCALING";
inline constexpr char kFilter[] = "FILTER";
inline constexpr char kSmoothGroup[] = "SMOOTHGROUP";
inline constexpr char kMeshCount[] = "MESH COUNT";
inline constexpr char kLightCount[] = "LIGHT COUNT";
inline constexpr char kCameraCount[] = "CAMERA COUNT";
inline constexpr char kTakeName[] = "TAKE NAME";
inline constexpr char kStart[] = "START";
inline constexpr char kFrameRate[] = "FRAME RATE";

}  // namespace format_option

class KFbxStreamOptions3dsReader : public KFbxStreamOptions {
    ZNT_OBJECT(KFbxStreamOptions3dsReader)

protected:
    std::span<const Definition> GetDefinitions() const override;
};

class KFbxStreamOptionsObjReader : public KFbxStreamOptions {
    ZNT_OBJECT(KFbxStreamOptionsObjReader)

protected:
    std::span<const Definition> GetDefinitions() const override;
};

class KFbxStreamOptionsColladaReader : public KFbxStreamOptions {
    ZNT_OBJECT(KFbxStreamOptionsColladaReader)

protected:
    std::span<const Definition> GetDefinitions() const override;
};

// No reader of this library consults the two classes below.

class KFbxStreamOptionsDxfReader : public KFbxStreamOptions {
    ZNT_OBJECT(KFbxStreamOptionsDxfReader)

protected:
    std::span<const Definition> GetDefinitions() const override;
};

class KFbxStreamOptionsMotionReader : public KFbxStreamOptions {
    ZNT_OBJECT(KFbxStreamOptionsMotionReader)

    KTimeMode time_mode = KTimeMode::kGlobal;

    // The time mode and the frame rate become the process-wide ones.
    void Reset() override;

protected:
    std::span<const Definition> GetDefinitions() const override;
    void CopyMembers(const KFbxStreamOptions& original) override;
};

}  // namespace zntkit
