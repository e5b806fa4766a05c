#pragma once

#include <cstdint>
#include <span>

#include "toolkit/readers/collada/context.h"
#include "toolkit/readers/collada/sources.h"

namespace zntkit::collada {

// The keys of one animation channel, which drives one or more curves.
class Sampler {
public:
    // The curves of a channel of matrices: X, Y and Z of the translation, the rotation and the scaling.
    static constexpr int kMatrixCurveCount = 9;

    // Values and tangents are multiplied by `scale`.
    Sampler(Context& context, int curve_count, double scale)
        : context_(context), curve_count_(curve_count), scale_(scale) {}

    // The sources must outlive this object. Arrays of the wrong size only warn: keys without a value are
    // dropped, and tangents are computed instead. Widens the animation span of the context.
    bool Read(XmlNode element, DaeSources& sources);

    bool HasKeys() const { return !keys_.empty(); }
    // What the keys take in all the curves of the channel.
    std::int64_t GetKeyBytes() const;
    // The array of times, which other samplers may share.
    const void* GetTimes() const { return times_.data(); }
    // Replaces the keys of the curve that is `index`-th among those of the channel.
    void Fill(int index, KFCurve& curve) const;

private:
    struct Key {
        KTime time;
        std::size_t position;  // in the arrays
    };

    bool HoldsMatrices() const { return curve_count_ == kMatrixCurveCount; }
    std::size_t GetOutputsPerKey() const { return HoldsMatrices() ? 1 : curve_count_; }
    std::size_t GetOutputCount() const { return HoldsMatrices() ? matrices_.size() : values_.size(); }
    // In the arrays that have an item per output.
    std::size_t GetOutputIndex(const Key& key, int curve) const {
        return HoldsMatrices() ? key.position : key.position * curve_count_ + curve;
    }

    bool ReadInput(XmlNode input, DaeSources& sources);
    void CheckCounts();
    void SortKeys();
    double GetValue(const Key& key, int curve) const;
    void SetInterpolations(int index, KFCurve& curve) const;
    void SetTangents(int index, KFCurve& curve) const;

    Context& context_;
    int curve_count_;
    double scale_;
    std::span<const double> times_, values_, in_tangents_, out_tangents_;
    std::span<const KFbxAffineMatrix> matrices_;
    std::span<const std::string_view> interpolations_;
    HookVector<Key> keys_;  // in time order
};

}  // namespace zntkit::collada
