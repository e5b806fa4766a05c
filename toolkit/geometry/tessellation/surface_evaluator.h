#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "toolkit/core/math/vector.h"
#include "toolkit/core/memory.h"
#include "toolkit/geometry/surfaces/patch_type.h"

namespace zntkit {

class KFbxWeightedLinkTable;

// Samples a surface of uniform polynomial spans: a grid of control points in, a finer grid of points and
// normals out, both with U running fastest. Every array that it is given stays the caller's and must outlive
// its use.
class KFBXSurfaceEvaluator {
public:
    static constexpr int kMinOrder = 2;
    static constexpr int kMaxOrder = 4;
    static constexpr int kDefaultStep = 4;

    // For each control point of a span, the coefficients of t^3, t^2, t and 1 in its basis function.
    using BasisMatrix = std::array<std::array<double, 4>, kMaxOrder>;

    enum class NurbsData { kWeights = 0, kUKnots = 1, kVKnots = 2 };

    virtual ~KFBXSurfaceEvaluator() = default;

    // A basis sets the matrix, the order, the span step and the default step; an unknown one sets nothing.
    void SetUBasis(KFbxPatchType type) { SetBasis(Edit(kU), type); }
    void SetVBasis(KFbxPatchType type) { SetBasis(Edit(kV), type); }
    // Chooses the cardinal basis, whose usual tension is 1.
    void SetUTension(double tension) { SetTension(Edit(kU), tension); }
    void SetVTension(double tension) { SetTension(Edit(kV), tension); }
    void SetUBasisMatrix(const BasisMatrix& matrix) { Edit(kU).matrix = matrix; }
    void SetVBasisMatrix(const BasisMatrix& matrix) { Edit(kV).matrix = matrix; }
    void SetUOrder(int order) { Edit(kU).order = order; }
    void SetVOrder(int order) { Edit(kV).order = order; }
    // Control points from the start of one span to that of the next.
    void SetUSpanStep(int span_step) { Edit(kU).span_step = span_step; }
    void SetVSpanStep(int span_step) { Edit(kV).span_step = span_step; }
    // Samples between two control points.
    void SetUStep(int step) { Edit(kU).step = step; }
    void SetVStep(int step) { Edit(kV).step = step; }
    // A closed direction wraps around, and doesn't repeat its first sample.
    void SetUClosed(bool closed) { Edit(kU).closed = closed; }
    void SetVClosed(bool closed) { Edit(kV).closed = closed; }
    bool IsUClosed() const { return directions_[kU].closed; }
    bool IsVClosed() const { return directions_[kV].closed; }

    void SetControlPoints(std::span<const KFbxVector4> points, int u_count, int v_count);
    // Nothing for a patch.
    virtual void SetNurbsData(NurbsData /*kind*/, std::span<const double> /*values*/) {}

    // The size of the evaluated grid; 0 for a direction whose settings describe no surface.
    int GetUPointCount() const { return CountSamples(kU); }
    int GetVPointCount() const { return CountSamples(kV); }
    // Whether there are such a grid and enough control points for it.
    virtual bool CanEvaluate() const;

    // Whether the row or column of control points at that edge, or the one beside it, is a single point.
    bool IsUStartDegenerate() const { return IsEdgeDegenerate(kU, false); }
    bool IsUEndDegenerate() const { return IsEdgeDegenerate(kU, true); }
    bool IsVStartDegenerate() const { return IsEdgeDegenerate(kV, false); }
    bool IsVEndDegenerate() const { return IsEdgeDegenerate(kV, true); }

    // Only x, y and z are written. A normal is the V tangent cross the U tangent, not of unit length.
    void SetPointBuffer(std::span<KFbxVector4> points) { points_ = points; }
    void SetNormalBuffer(std::span<KFbxVector4> normals) { normals_ = normals; }

    // A table gets a link from each control point to each point that it contributes to. False, with nothing
    // written, when the surface can't be evaluated or a buffer is too small.
    bool Evaluate(KFbxWeightedLinkTable* table = nullptr);

protected:
    enum Axis { kU, kV };

    struct Direction {
        std::optional<BasisMatrix> matrix;
        int order = kMaxOrder;
        int span_step = 1;
        int step = kDefaultStep;
        int control_point_count = 0;
        bool closed = false;
    };

    // One position along a direction: the first `order` entries give the columns or rows that count there.
    struct Sample {
        std::array<int, kMaxOrder> lines{};
        std::array<double, kMaxOrder> values{};
        std::array<double, kMaxOrder> slopes{};
    };

    struct SurfacePoint {
        KFbxVector4 position, u_tangent, v_tangent;
    };

    const Direction& GetDirection(Axis axis) const { return directions_[axis]; }
    // Also drops the direction's samples.
    Direction& Edit(Axis axis);
    int GetControlPointCount() const;
    // The columns or rows of a span, wrapped around.
    static std::array<int, kMaxOrder> GetSpanLines(const Direction& direction, int first);

    // Without the last sample of an open direction. The order and the step are known to be sound.
    virtual std::int64_t CountIntervals(Axis axis) const;
    virtual HookVector<Sample> ComputeSamples(Axis axis, int count) const;
    // One per control point, or none for a surface that isn't rational.
    virtual std::span<const double> GetWeights() const { return {}; }

private:
    static void SetBasis(Direction& direction, KFbxPatchType type);
    static void SetTension(Direction& direction, double tension);

    int CountSamples(Axis axis) const;
    bool HasControlPoints() const;
    bool IsLineCollapsed(Axis axis, int line) const;
    bool IsEdgeDegenerate(Axis axis, bool at_end) const;

    SurfacePoint EvaluatePoint(const Sample& u, const Sample& v) const;
    void EvaluateGrid() const;
    void FixDegenerateNormals() const;
    void BuildLinkTable(KFbxWeightedLinkTable& table) const;
    void AddSpanLinks(KFbxWeightedLinkTable& table, const Sample& u, const Sample& v, int point) const;

    std::array<Direction, 2> directions_;
    // Kept until a setting changes, so that the shapes of a surface reuse them.
    std::array<HookVector<Sample>, 2> samples_;
    std::span<const KFbxVector4> control_points_;
    std::span<KFbxVector4> points_;
    std::span<KFbxVector4> normals_;
};

std::unique_ptr<KFBXSurfaceEvaluator> CreatePatchEvaluator(KFbxPatchType u_type, KFbxPatchType v_type);

}  // namespace zntkit
