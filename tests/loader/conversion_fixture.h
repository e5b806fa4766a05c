/*
 * Gives the converter's tests a scene with a current take, helpers that fill it, and a way to turn
 * it into a frame. A test first adds nodes, meshes and curves, then calls Build, which makes a new
 * builder and a new frame, and after that Advance, which moves that same frame to another time.
 * Settings are read at each of these calls, so a test changes them beforehand.
 */
#pragma once

#include <initializer_list>

#include "loader/frame_builder.h"
#include "tests/support/record_matchers.h"
#include "tests/support/scene_fixture.h"
#include "toolkit/animation/curve.h"
#include "toolkit/core/allowance.h"
#include "toolkit/core/limits.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/node.h"

namespace zntkit::loader {

using test::Floats;
using test::TranslationOf;

// Builds a scene in memory and converts it.
class ConversionTest : public SceneLayerTest {
protected:
    static constexpr char kTake[] = "Take";

    ConversionTest() {
        KFbxTakeInfo take;
        take.name = kTake;
        scene->AppendTakeInfo(take);
        scene->SetCurrentTakeName(kTake);
    }

    // Without a parent the node goes under the root, and nodes added there give their mesh records
    // in the order of the calls.
    KFbxNode* AddNode(const char* name, KFbxNodeAttribute* attribute = nullptr, KFbxNode* parent = nullptr) {
        KFbxNode* node = KFbxNode::CreateInScene(scene, name);
        (parent ? parent : scene->GetRootNode())->AddChild(node);
        if (attribute) node->SetNodeAttribute(attribute);
        return node;
    }

    // Over the corners of a square of side 2 in the x-y plane, counter-clockwise, and a fifth point above it.
    KFbxMesh* MakeMesh(std::initializer_list<std::initializer_list<int>> polygons = {{0, 1, 2, 3}}) {
        KFbxMesh* mesh = KFbxMesh::CreateInScene(scene, "");
        mesh->AdoptControlPoints({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, 5}});
        for (const auto& polygon : polygons) {
            mesh->BeginPolygon();
            for (const int point : polygon) {
                mesh->AddPolygon(point);
            }
            mesh->EndPolygon();
        }
        return mesh;
    }

    // A straight line over the first second.
    static void Animate(const KFbxPropertyHandle& property, const char* channel, float from, float to) {
        KFbxTakeNodeContainer& owner = *property.GetOwner()->GetTakeNodeContainer();
        // The take node is created just once for each owner, so a second curve on the same object
        // joins the first.
        if (!owner.SetCurrentTakeNode(kTake)) owner.CreateTakeNode(kTake);
        owner.SetCurrentTakeNode(kTake);
        property.CreateKFCurveNode(kTake);
        KFCurve* curve = property.GetKFCurve(channel, kTake);
        // A failed ASSERT leaves this function but not the test that called it.
        ASSERT_NE(curve, nullptr);
        for (const auto& [seconds, value] : {std::pair{0.0, from}, std::pair{1.0, to}}) {
            const int key = curve->KeyInsert(KTime::FromSeconds(seconds));
            curve->KeySetValue(key, value);
            curve->KeySetInterpolation(key, KeyInterpolation::kLinear);
        }
    }

    S3DFrame& Build(double seconds = 0.0) {
        // Every Build starts with the full allowance, so what one spends is not missing in the
        // next.
        Allowance clipping{clipping_work, AfterRefusal::kAllAreRefused};
        builder.emplace(*scene, matrices, clipping);
        frame = builder->BuildFirstFrame(KTime::FromSeconds(seconds), settings);
        return *frame;
    }

    // Needs a Build before it, as there is neither a builder nor a frame until then.
    S3DFrame& Advance(double seconds) {
        builder->Advance(*frame, KTime::FromSeconds(seconds), settings);
        return *frame;
    }

    KFbxScene* scene = Make<KFbxScene>();
    FrameSettings settings;
    MatrixStore matrices;
    // What cutting polygons ear by ear may do in each Build.
    std::int64_t clipping_work = limits::kMinClippingWork;
    // Declared after the scene and the matrices that it is given, so it is destroyed before the
    // matrices.
    std::optional<FrameBuilder> builder;
    FramePtr frame;
};

}  // namespace zntkit::loader
