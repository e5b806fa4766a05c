#include "loader/frame_builder.h"

#include <algorithm>
#include <span>
#include <utility>

#include "loader/conversion/cameras.h"
#include "loader/conversion/node_walk.h"
#include "loader/deformation/vertex_cache.h"
#include "loader/scene_preparation.h"
#include "loader/texture_paths.h"
#include "loader/times.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/node.h"
#include "toolkit/scene/settings/global_settings.h"

namespace zntkit::loader {
namespace {

constexpr std::size_t kLastRecord = kS3DCameraCount - 1;

void CopyFirstCameraRecord(S3DFrame& frame) {
    frame.cameras[2] = frame.cameras[1] = frame.cameras[0];
}

// A change that runs out of memory leaves records of two times, so the frame has none until the change is
// complete, and the next one trusts nothing that it finds.
void BeginChange(S3DFrame& frame) {
    if (std::exchange(frame.time, kS3DNoTime) != kS3DNoTime) return;
    for (S3DMesh& mesh : std::span{frame.meshes, frame.meshCount}) {
        mesh.cacheTime = kS3DNoTime;
    }
}

}  // namespace

FrameBuilder::FrameBuilder(KFbxScene& scene, MatrixStore& matrices, Allowance& clipping)
    : scene_{scene},
      outline_{scene, clipping},
      cameras_{CollectSceneCameras(scene)},
      text_points_{matrices} {}

FramePtr FrameBuilder::BuildFirstFrame(KTime time, const FrameSettings& settings) {
    FramePtr frame = NewSceneFrame(time, settings);
    // The last camera fills the records that are left.
    for (std::size_t record = 0; record < kS3DCameraCount && !cameras_.empty(); ++record) {
        ConvertCameraNode(std::min(record, cameras_.size() - 1), time, frame->cameras[record]);
    }
    Fill(*frame, 0, settings);
    return frame;
}

FramePtr FrameBuilder::BuildCameraFrame(KTime time, const FrameSettings& settings) {
    FramePtr frame = NewSceneFrame(time, settings);
    for (std::size_t record = settings.keep_camera_record_0 ? 1 : 0; record < kS3DCameraCount; ++record) {
        ConvertCameraNode(record, time, frame->cameras[record]);
    }
    return frame;
}

void FrameBuilder::Advance(S3DFrame& frame, KTime time, const FrameSettings& settings) {
    if (frame.time == time.GetTicks()) return;
    BeginChange(frame);
    if (settings.animate) {
        Refresh(frame, time, ConvertAllCameras(frame, time, settings), settings);
    } else {
        ConvertSideCameras(frame, time);
        Refresh(frame, time, kLastRecord, settings);
    }
}

FramePtr FrameBuilder::BuildPoolFrame(KTime time, const FrameSettings& settings) {
    FramePtr frame = NewSceneFrame(time, settings);
    ConvertPoolCameras(*frame, time);
    Fill(*frame, kLastRecord, settings);
    return frame;
}

void FrameBuilder::AdvancePoolFrame(S3DFrame& frame, KTime time, const FrameSettings& settings) {
    BeginChange(frame);
    ConvertPoolCameras(frame, time);
    Refresh(frame, time, kLastRecord, settings);
}

std::vector<FramePtr> FrameBuilder::BuildTakeFrames(KTime start, KTime duration,
                                                    const FrameSettings& settings) {
    std::vector<FramePtr> frames;
    for (std::int64_t number = 0; number <= duration.GetFrame(true); ++number) {
        const KTime time = start + TimeOfFrame(number);
        S3DFrame& frame = *frames.emplace_back(NewSceneFrame(time, settings));
        ConvertEachToItsRecord(frame, time);
        Fill(frame, std::clamp<std::size_t>(cameras_.size(), 1, kS3DCameraCount) - 1, settings);
    }
    return frames;
}

void FrameBuilder::ConvertCameraNode(std::size_t node, KTime time, S3DCamera& record) {
    if (node < cameras_.size()) ConvertCamera(scene_, time, cameras_, *cameras_[node], record);
}

void FrameBuilder::ConvertEachToItsRecord(S3DFrame& frame, KTime time) {
    for (std::size_t record = 0; record < kS3DCameraCount; ++record) {
        ConvertCameraNode(record, time, frame.cameras[record]);
    }
}

void FrameBuilder::ConvertPoolCameras(S3DFrame& frame, KTime time) {
    ConvertEachToItsRecord(frame, time);
    if (!HasCameraPerRecord()) CopyFirstCameraRecord(frame);
}

// Answers the record that the nodes below a camera follow.
std::size_t FrameBuilder::ConvertAllCameras(S3DFrame& frame, KTime time, const FrameSettings& settings) {
    if (!HasCameraPerRecord()) {
        for (S3DCamera& record : frame.cameras) {
            ConvertCameraNode(0, time, record);
        }
        return kLastRecord;
    }
    ConvertEachToItsRecord(frame, time);
    if (!settings.keep_camera_record_0) return 0;
    const bool second_is_right =
        std::string_view{cameras_[1]->GetName()}.find("Camera_Right") != std::string_view::npos;
    return second_is_right ? 1 : kLastRecord;
}

void FrameBuilder::ConvertSideCameras(S3DFrame& frame, KTime time) {
    if (!HasCameraPerRecord()) CopyFirstCameraRecord(frame);
    for (std::size_t record = 1; record < kS3DCameraCount; ++record) {
        ConvertCameraNode(HasCameraPerRecord() ? record : 0, time, frame.cameras[record]);
    }
}

FramePtr FrameBuilder::NewSceneFrame(KTime time, const FrameSettings& settings) const {
    FramePtr frame = NewFrame(settings.layout);
    frame->leftHanded = scene_.GetGlobalSettings()->GetAxisSystem().GetHandedness() != Handedness::kRight;
    frame->time = time.GetTicks();
    return frame;
}

void FrameBuilder::Fill(S3DFrame& frame, std::size_t followed_record, const FrameSettings& settings) {
    const KTime time{frame.time};
    BuildFrameRecords(outline_, time, frame, frame.cameras[followed_record], settings.bounding_boxes,
                      text_points_);
    UpdateMeshDeformation(outline_, time, frame, settings.bounding_boxes);
    RedirectTexturePaths(frame, settings.model_folder);
}

void FrameBuilder::Refresh(S3DFrame& frame, KTime time, std::size_t followed_record,
                           const FrameSettings& settings) {
    UpdateFrameRecords(outline_, time, frame, frame.cameras[followed_record]);
    if (settings.animate) UpdateMeshDeformation(outline_, time, frame, settings.bounding_boxes);
    frame.time = time.GetTicks();
}

}  // namespace zntkit::loader
