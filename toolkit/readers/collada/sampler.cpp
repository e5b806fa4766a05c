/*
 * Turns the arrays of one animation sampler into keys and writes them to curves. Read takes spans
 * of the source arrays, checks their sizes and builds a sorted list of keys; Fill may then be
 * called for each curve of the channel. A key holds its time and its position in the arrays, so
 * sorting never moves the values, tangents or names, which are found through that position. A
 * channel of nine curves takes one matrix per key, any other one number per curve and key.
 */
#include "toolkit/readers/collada/sampler.h"

#include <algorithm>

#include "toolkit/animation/curve.h"
#include "toolkit/core/numbers.h"

namespace zntkit::collada {

bool Sampler::Read(XmlNode element, DaeSources& sources) {
    for (const XmlNode input : element.Children("input")) {
        if (!ReadInput(input, sources)) return false;
    }
    CheckCounts();
    SortKeys();
    // The keys are sorted by now, so the first and the last bound the span. Without keys there is
    // no front or back to ask for.
    if (HasKeys()) {
        context_.animation_span.Include(keys_.front().time);
        context_.animation_span.Include(keys_.back().time);
    }
    return true;
}

bool Sampler::ReadInput(XmlNode input, DaeSources& sources) {
    const std::string_view semantic = input.AttributeOr("semantic");
    const std::string_view source = input.AttributeOr("source");
    // Keeps a view of the array and copies nothing. A source that cannot be read is an error,
    // whereas an unknown semantic below only warns.
    const auto keep = [&](auto& items, const auto* read) {
        if (read) items = *read;
        return read || context_.report.AddUnreadableSource(source);
    };

    if (semantic == "INPUT") return keep(times_, sources.Doubles(source));
    if (semantic == "OUTPUT" && HoldsMatrices()) return keep(matrices_, sources.Matrices(source));
    if (semantic == "OUTPUT") return keep(values_, sources.Doubles(source));
    if (semantic == "IN_TANGENT") return keep(in_tangents_, sources.Doubles(source));
    if (semantic == "OUT_TANGENT") return keep(out_tangents_, sources.Doubles(source));
    if (semantic == "INTERPOLATION") return keep(interpolations_, sources.Names(source));
    context_.report.AddWarning("unknown animation source: ", semantic);
    return true;
}

void Sampler::CheckCounts() {
    // For 4 times and 3 curves, 12 outputs are expected, and 12 tangents on each side or none.
    // Interpolation names may number 12 or 4.
    const std::size_t expected = times_.size() * GetOutputsPerKey();
    const auto fits = [expected](const auto& items) { return items.empty() || items.size() == expected; };
    const bool tangents_fit = fits(in_tangents_) && fits(out_tangents_);
    const bool interpolations_fit = fits(interpolations_) || interpolations_.size() == times_.size();
    if (GetOutputCount() != expected || !tangents_fit || !interpolations_fit) {
        const auto number = [](std::size_t count) { return SaturatingCast<int>(count); };
        context_.report.AddWarning(
            "Number of outputs (", number(GetOutputCount()), "), in tangents (", number(in_tangents_.size()),
            "), out tangents (", number(out_tangents_.size()), ")  or interpolation (",
            number(interpolations_.size()), ") not the number expected (", number(expected), ").");
    }
    // Both sides go even if only one is wrong. Tangents that remain have an item for each output
    // expected, so SetTangents can index them unchecked.
    if (!tangents_fit) in_tangents_ = out_tangents_ = {};
}

// Of several keys at one time, the last counts.
void Sampler::SortKeys() {
    // The division drops a key whose values are incomplete: 5 times with 13 values for 3 curves
    // give 4 keys.
    const std::size_t count = std::min(times_.size(), GetOutputCount() / GetOutputsPerKey());
    keys_.reserve(count);
    for (std::size_t position = 0; position < count; ++position)
        keys_.push_back({KTime::FromSeconds(times_[position]), position});

    // At equal times the higher position sorts first, and std::unique keeps the first of each run.
    // Times 0, 1, 1 leave positions 0 and 2. Times are compared after conversion to KTime, so
    // those that become equal there count as one.
    std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) {
        return a.time != b.time ? a.time < b.time : a.position > b.position;
    });
    const auto same_time = [](const Key& a, const Key& b) { return a.time == b.time; };
    keys_.erase(std::unique(keys_.begin(), keys_.end(), same_time), keys_.end());
}

std::int64_t Sampler::GetKeyBytes() const {
    return std::ssize(keys_) * curve_count_ * std::int64_t{sizeof(KFCurveKey)};
}

double Sampler::GetValue(const Key& key, int curve) const {
    // The scale applies to plain values only; what comes out of a matrix is used as it is.
    if (!HoldsMatrices()) return values_[GetOutputIndex(key, curve)] * scale_;
    const KFbxAffineMatrix& matrix = matrices_[key.position];
    // Curves 0 to 2 are the translation, 3 to 5 the rotation and 6 to 8 the scaling. Curve 4 is
    // thus the Y of the rotation.
    return (curve < 3 ? matrix.GetT() : curve < 6 ? matrix.GetR() : matrix.GetS())[curve % 3];
}

void Sampler::Fill(int index, KFCurve& curve) const {
    // Tangents count only when interpolation names came with them; without names, the keys are
    // linear.
    const bool has_tangents = !interpolations_.empty() && (!in_tangents_.empty() || !out_tangents_.empty());
    KFCurveKeyShape shape;
    shape.interpolation = interpolations_.empty() ? KeyInterpolation::kLinear : KeyInterpolation::kCubic;
    shape.tangent_mode = has_tangents ? TangentMode::kUser : TangentMode::kAuto;

    const KeyModifyScope modify(curve);
    curve.KeyClear();
    curve.ResizeKeyBuffer(static_cast<int>(keys_.size()));
    // Each key is appended in time order, so a key's index in the curve is also its index in
    // keys_. SetInterpolations and SetTangents rely on that.
    for (const Key& key : keys_)
        curve.KeySet(curve.KeyGetCount(), key.time, static_cast<float>(GetValue(key, index)), shape);
    SetInterpolations(index, curve);
    if (has_tangents) SetTangents(index, curve);
}

// There is one name per key, though some exporters write one per value.
void Sampler::SetInterpolations(int index, KFCurve& curve) const {
    const bool per_value = interpolations_.size() == times_.size() * GetOutputsPerKey();
    for (int key = 0; key < curve.KeyGetCount(); ++key) {
        // With 3 curves and one name per value, curve 1 of the key at position 2 reads name 7;
        // with one name per key it reads name 2.
        const std::size_t position = per_value ? GetOutputIndex(keys_[key], index) : keys_[key].position;
        // A key beyond the end of the names stays cubic, as Fill made it, and so does one marked
        // "BEZIER".
        if (position >= interpolations_.size()) continue;
        const std::string_view name = interpolations_[position];
        if (name == "LINEAR") {
            curve.KeySetInterpolation(key, KeyInterpolation::kLinear);
        } else if (name == "STEP") {
            curve.KeySetInterpolation(key, KeyInterpolation::kConstant);
            // The bit of an automatic tangent would make the key hold the next one's value.
            curve.KeySetConstantMode(key, ConstantMode::kStandard);
        } else if (name != "BEZIER") {
            context_.report.AddWarning("this interpolation type is not supported: ", name,
                                       " It will be interpreted as BEZIER.");
        }
    }
}

// A tangent is how much the value rises over its handle, which spans a third of the segment.
void Sampler::SetTangents(int index, KFCurve& curve) const {
    const auto get_slope = [&](double rise, int segment) {
        const double seconds =
            keys_[segment + 1].time.GetSecondDouble() - keys_[segment].time.GetSecondDouble();
        // With a scale of 1, a rise of 2 in a segment of 3 seconds is spread over about 1 second,
        // a slope of about 2 per second.
        return seconds > 0.0 ? rise * scale_ / (seconds * kDefaultTangentWeight) : 0.0;
    };
    for (int key = 0; key < curve.KeyGetCount(); ++key) {
        // `key` counts in time order, but the tangents lie in file order, so the key's position
        // has to be used.
        const std::size_t position = GetOutputIndex(keys_[key], index);
        if (key > 0) {
            if (in_tangents_.empty()) return;
            // The left side belongs to the segment that ends at this key, the right side to the
            // one that starts here. The first key therefore gets no left slope and the last no
            // right one.
            curve.KeySetLeftDerivative(key, static_cast<float>(get_slope(in_tangents_[position], key - 1)));
        }
        if (key + 1 == curve.KeyGetCount() || out_tangents_.empty()) continue;
        const double slope = get_slope(out_tangents_[position], key);
        curve.KeySetRightDerivative(key, static_cast<float>(slope));
        // Breaking the tangent lets the two sides of an inner key keep different slopes.
        if (key > 0 && curve.KeyGetLeftDerivative(key) != slope) curve.KeySetBreak(key, true);
    }
}

}  // namespace zntkit::collada
