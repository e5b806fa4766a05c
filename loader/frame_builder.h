#pragma once

#include <string>
#include <vector>

#include "loader/conversion/scene_outline.h"
#include "loader/conversion/text_points.h"
#include "loader/records/frame.h"
#include "toolkit/core/time.h"

namespace zntkit {
class Allowance;
class KFbxScene;
}  // namespace zntkit

namespace zntkit::loader {

// The loader's settings as they stand for one operation.
struct FrameSettings {
    S3DMeshLayout layout = S3DMeshLayout::kGroups;
    bool animate = true;
    bool bounding_boxes = false;
    bool keep_camera_record_0 = true;
    std::u16string_view model_folder;
};

// Makes frames of a prepared scene and moves them through time. The scene's nodes and their attributes must
// stay as they are.
//
// The three camera records serve a stereo host: centre, left and right. Which camera node fills which record,
// and which record the nodes below a camera follow, differs between these operations; hosts have come to rely
// on each.
class FrameBuilder {
public:
    // Cutting the scene's polygons that aren't convex charges `clipping`, which holds for the whole file.
    FrameBuilder(KFbxScene& scene, MatrixStore& matrices, Allowance& clipping);

    // The frame that a load ends with.
    FramePtr BuildFirstFrame(KTime time, const FrameSettings& settings);
    // What a query gets when the loader has no frame: cameras and nothing else.
    FramePtr BuildCameraFrame(KTime time, const FrameSettings& settings);
    void Advance(S3DFrame& frame, KTime time, const FrameSettings& settings);

    FramePtr BuildPoolFrame(KTime time, const FrameSettings& settings);
    void AdvancePoolFrame(S3DFrame& frame, KTime time, const FrameSettings& settings);

    // What every frame repeats of meshes that several nodes carry.
    std::int64_t GetRepeatedRecordBytes() const { return outline_.repeated_record_bytes; }

    // One frame for each whole frame of the span.
    std::vector<FramePtr> BuildTakeFrames(KTime start, KTime duration, const FrameSettings& settings);

private:
    bool HasCameraPerRecord() const { return cameras_.size() >= kS3DCameraCount; }

    // A record without a node stays as it is.
    void ConvertCameraNode(std::size_t node, KTime time, S3DCamera& record);
    void ConvertEachToItsRecord(S3DFrame& frame, KTime time);
    void ConvertPoolCameras(S3DFrame& frame, KTime time);
    std::size_t ConvertAllCameras(S3DFrame& frame, KTime time, const FrameSettings& settings);
    void ConvertSideCameras(S3DFrame& frame, KTime time);

    FramePtr NewSceneFrame(KTime time, const FrameSettings& settings) const;
    void Fill(S3DFrame& frame, std::size_t followed_record, const FrameSettings& settings);
    void Refresh(S3DFrame& frame, KTime time, std::size_t followed_record, const FrameSettings& settings);

    KFbxScene& scene_;
    SceneOutline outline_;
    std::vector<KFbxNode*> cameras_;
    TextPointSampler text_points_;
};

}  // namespace zntkit::loader
