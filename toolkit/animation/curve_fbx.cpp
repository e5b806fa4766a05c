// Reading a curve from the fields of an FBX file.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "toolkit/animation/curve.h"
#include "toolkit/animation/curve_math.h"
#include "toolkit/core/ascii.h"
#include "toolkit/core/math/vector.h"
#include "toolkit/io/file/field_scope.h"

namespace zntkit {
namespace {

// The "KeyVer" from which each feature is there.
constexpr int kVersionWithNextLeftSlopes = 4000;
// From here "d" and user keys carry a weight letter after their slopes, and a plain auto key
// resets the weight on its left side.
constexpr int kVersionWithWeights = 4002;
// From here a constant key has one more letter, and older rules for the neighbours of auto keys no
// longer apply.
constexpr int kVersionWithConstantMode = 4004;
constexpr int kVersionWithClamp = 4005;

// A time, a value and an interpolation letter.
constexpr int kMinValuesPerKey = 3;

bool IsUnbrokenAuto(const KFCurveKey& key) {
    return key.IsAuto() && !key.IsBroken();
}

// Reads the values of the "Key" field, one key at a time. Bad keys are appended too, and only listed.
class KeyReader {
public:
    // The type of a time is taken from the value that the file stands on, so the reader must be
    // made with the "Key" field open and before any of its values is read.
    KeyReader(KFbx& file, KFCurve& curve, int version)
        : file_(file),
          curve_(curve),
          version_(version),
          binary_(file.IsBinary()),
          time_type_(file.FieldGetValueType()) {}

    // Appends one key whatever the file holds, so that a later key still finds its neighbour at
    // `index_ - 1`. The time, value, letter and shape are read in file order, since each read
    // moves the file on.
    void ReadKey() {
        const std::optional<KTime> time = ReadTime();
        const bool has_value = NextIs('D') || NextIs('F');
        // A missing time becomes infinite and a missing value 0. These only fill the slot, as such
        // a key is listed as bad below.
        index_ = curve_.KeyAppendFast(time.value_or(KTime::Infinite()), has_value ? ReadNumber() : 0.0f);
        key_ = curve_.KeyGetPtr(index_);
        previous_ = index_ > 0 ? curve_.KeyGetPtr(index_ - 1) : nullptr;

        const char letter = NextIs('C') ? file_.FieldReadChar() : '\0';
        const bool known = ReadShape(letter);
        // This waits for ReadShape(), which has by then stored this key's own left control value
        // in the previous key. `previous_` can't be null here, because `previous_letter_` is only
        // set once a key has been read.
        if (previous_letter_ == 'B') ConvertPreviousHandles(letter == 'B');
        previous_letter_ = letter;

        // Times must rise strictly from the last good key, not from the key just before. With
        // times 10, 50, 20, 60 the 20 is bad and the 60 is good. An equal time is bad too.
        if (time && has_value && known && *time > last_good_time_) {
            last_good_time_ = *time;
        } else {
            bad_keys_.push_back(index_);
        }
    }

    // The span points into the reader, so it must be used while the reader lives.
    std::span<const int> GetBadKeys() const { return bad_keys_; }

private:
    // Only binary files have types.
    bool NextIs(char type) const { return !binary_ || file_.FieldGetValueType() == type; }
    float ReadNumber() { return static_cast<float>(file_.FieldReadDouble()); }
    void ReadData(KeyData which) { key_->SetDataFloat(which, ReadNumber()); }

    // Skipping to the next time gets a damaged binary field back in step.
    std::optional<KTime> ReadTime() {
        // In a text file NextIs() is true for any type, so nothing is skipped. In a binary file
        // the loop stops when no values are left, or when a read fails to lower the remaining
        // count, which would otherwise keep it going forever.
        while (!NextIs(time_type_)) {
            const int remaining = file_.FieldGetRemainingValueCount();
            if (remaining <= 0) return std::nullopt;
            file_.FieldReadDouble();
            if (file_.FieldGetRemainingValueCount() >= remaining) return std::nullopt;
        }
        return file_.FieldReadTime();
    }

    // Picks the layout of the rest of the key from its first letter. False marks the key as bad.
    // Its unread values are left in place, for ReadTime() to pass over in a binary file.
    bool ReadShape(char letter) {
        switch (letter) {
            case 'A':
            case 'C':
            case 'Z': ReadStraight(KeyInterpolation::kConstant); return true;
            case 'L': ReadStraight(KeyInterpolation::kLinear); return true;
            case 'U': return ReadCubic();
            case 'T': ReadTcb(); return true;
            case 'B':
            case 'H':
            case 'I':
            case 'O':
            case 'R': ReadOldCubic(); return true;
            default:
                key_->SetInterpolation(KeyInterpolation::kNone);
                key_->SetTangentMode(TangentMode::kNone);
                return false;
        }
    }

    void ReadStraight(KeyInterpolation interpolation) {
        key_->SetInterpolation(interpolation);
        key_->SetTangentMode(TangentMode::kNone);
        if (version_ < kVersionWithConstantMode) {
            if (previous_ && previous_->IsAuto()) curve_.KeySetLeftAutoBias(index_, kFullAutoBias);
        } else if (interpolation == KeyInterpolation::kConstant && file_.FieldReadChar() == 'n') {
            key_->SetConstantMode(ConstantMode::kNext);
        }
    }

    void ReadTcb() {
        // Braces make the three reads run from left to right, so tension, continuity and bias are
        // taken in file order. Plain function arguments would give no such promise.
        key_->SetTCB(key_->GetTime(), key_->GetValue(), {ReadNumber(), ReadNumber(), ReadNumber()});
    }

    // An old key holds its own left tangent.
    void ReadOldCubic() {
        const char letter = ascii::ToLower(file_.FieldReadChar());
        // The key stays the plain auto key that it started as, and no numbers follow.
        if (letter == 'a') return;
        key_->SetTangentMode(letter == 'b' ? TangentMode::kUserBreak : TangentMode::kUser);
        const float left = ReadNumber();
        // A broken key has two numbers, left and then right. Any other has one, which serves both
        // sides.
        key_->SetDataFloat(KeyData::kRightSlope, letter == 'b' ? ReadNumber() : left);
        // A key's left tangent is stored in the key before it. The first key has nowhere to put
        // one, and a TCB key uses its data words for its own parameters.
        if (previous_ && !previous_->IsTCB()) previous_->SetDataFloat(KeyData::kNextLeftSlope, left);
    }

    // A "B" key holds control values, which become slopes once the segment's length is known.
    void ConvertPreviousHandles(bool has_left_handle) {
        // Both keys must already have their times, which is why a "B" key is converted only when
        // the next key is read.
        const double seconds = SegmentSeconds(curve_, index_ - 1);
        // A cubic's control point lies a third of the way along the segment, hence the 3. With a
        // value of 10, a control value of 12 and 1.5 seconds, the slope is 2 * 3 / 1.5 = 4. Times
        // that don't rise give 0 rather than a division by zero or a reversed slope.
        const auto slope = [&](double rise) { return seconds > 0.0 ? float(rise * 3.0 / seconds) : 0.0f; };
        const double right = previous_->GetDataFloat(KeyData::kRightSlope);
        const double left = previous_->GetDataFloat(KeyData::kNextLeftSlope);
        previous_->SetDataFloat(KeyData::kRightSlope, slope(right - previous_->GetValue()));
        previous_->SetDataFloat(KeyData::kNextLeftSlope,
                                has_left_handle ? slope(key_->GetValue() - left) : 0.0f);
    }

    // A second letter gives the kind of tangent. In a binary file it may be absent, which means a
    // plain auto key with no clamp letter either.
    bool ReadCubic() {
        if (!NextIs('C')) {
            ReadPlainAuto();
            return true;
        }
        switch (const char letter = ascii::ToLower(file_.FieldReadChar())) {
            case 'a': ReadPlainAuto(); break;
            case 'd': ReadAutoWithNextBias(); break;
            case 'p':
            case 'q': ReadBiasedAuto(letter == 'q'); break;
            // User and TCB keys return at once, because only the auto kinds are followed by a
            // clamp letter.
            case 's': ReadUser(TangentMode::kUser); return true;
            case 'b': ReadUser(TangentMode::kUserBreak); return true;
            case 't': ReadTcb(); return true;
            default: return false;
        }
        if (version_ >= kVersionWithClamp && file_.FieldReadChar() == 'c') {
            // Clamping is added to the mode already set, so a break made by ReadBiasedAuto() is
            // kept.
            key_->SetTangentMode(key_->GetTangentMode() | TangentMode::kClamp);
        }
        return true;
    }

    void ReadPlainAuto() {
        DropLeftWeight();
        if (previous_ && version_ < kVersionWithConstantMode) {
            // This slot belongs to the left side of the present key. The user key before it has
            // just filled it with a slope of its own, which must not be taken for an auto key's
            // bias.
            if (previous_->IsUser()) previous_->SetDataFloat(KeyData::kNextLeftSlope, 0.0f);
            if (previous_->GetInterpolation() == KeyInterpolation::kLinear) {
                // An auto key has its bias where a user key has its right slope.
                key_->SetDataFloat(KeyData::kRightSlope, -kFullAutoBias);
            }
        }
        // The test is for equality: a plain auto key has this extra number in that one version,
        // and reading it in another would put every later value out of step.
        if (version_ == kVersionWithNextLeftSlopes) ReadData(KeyData::kNextLeftSlope);
    }

    void ReadAutoWithNextBias() {
        DropLeftWeight();
        ReadData(KeyData::kNextLeftSlope);
        if (version_ >= kVersionWithWeights) ReadWeights();
    }

    void ReadBiasedAuto(bool broken) {
        constexpr float kCancelTolerance = 0.001f;
        ReadData(KeyData::kRightSlope);
        ReadData(KeyData::kNextLeftSlope);
        // Both slots must be filled before this. The two biases of an unbroken key are opposite,
        // so 30 and -30 add up to 0, while 30 and 10 leave 40 and break the key. The first key has
        // no left side to disagree with, so only "q" breaks it.
        const float imbalance = curve_.KeyGetLeftAutoBias(index_) + curve_.KeyGetRightAutoBias(index_);
        key_->SetBreak(broken || (previous_ && std::fabs(imbalance) > kCancelTolerance));
        ReadWeights();
    }

    void ReadUser(TangentMode mode) {
        key_->SetTangentMode(mode);
        ReadData(KeyData::kRightSlope);
        ReadData(KeyData::kNextLeftSlope);
        if (version_ >= kVersionWithWeights) ReadWeights();
        // Before next-left slopes were there, a user key after an unbroken auto key arrives with
        // the slope it leaves with. It is copied after the reads above, which supply it.
        if (version_ < kVersionWithNextLeftSlopes && previous_ && IsUnbrokenAuto(*previous_)) {
            previous_->SetDataFloat(KeyData::kNextLeftSlope, key_->GetDataFloat(KeyData::kRightSlope));
        }
    }

    // A TCB key keeps its bias where the weights would be.
    void DropLeftWeight() {
        // This key's left weight is kept in the previous key. The mask limits the change to that
        // side, so the previous key's own right weight stays.
        if (version_ < kVersionWithWeights || !previous_ || previous_->IsTCB()) return;
        previous_->SetTangentWeightMode(TangentSides::kNone, TangentSides::kNextLeft);
        previous_->SetDataFloat(KeyData::kNextLeftWeight, kDefaultTangentWeight);
    }

    // The letter says which weights follow: "a" for both, right one first, "r" or "l" for one, and
    // any other for none. Thus "a", 0.4, 0.2 gives 0.4 on the right and 0.2 on the next left.
    void ReadWeights() {
        const char letter = file_.FieldReadChar();
        if (letter == 'a' || letter == 'r') {
            // The mode names both sides, but the mask lets only one of them change.
            key_->SetTangentWeightMode(TangentSides::kBoth, TangentSides::kRight);
            ReadData(KeyData::kRightWeight);
        }
        if (letter == 'a' || letter == 'l') {
            key_->SetTangentWeightMode(TangentSides::kBoth, TangentSides::kNextLeft);
            ReadData(KeyData::kNextLeftWeight);
        }
    }

    KFbx& file_;
    KFCurve& curve_;
    const int version_;
    const bool binary_;
    const char time_type_;
    int index_ = 0;
    KFCurveKey* key_ = nullptr;  // Starts as a plain auto key.
    KFCurveKey* previous_ = nullptr;
    char previous_letter_ = '\0';
    // No key may have the smallest time.
    KTime last_good_time_{std::numeric_limits<std::int64_t>::min()};
    HookVector<int> bad_keys_;
};

void ReadKeys(KFbx& file, KFCurve& curve, int version, int count) {
    const FieldScope keys{file, "Key"};
    if (!keys) return;
    const int value_count = file.FieldGetValueCount();
    // The stated count may be larger than the field can hold. With a count of 1000000 and 30
    // values, the loop is limited to 30 keys and the buffer to 30 / 3 = 10.
    count = std::min(count, value_count);
    curve.ResizeKeyBuffer(std::min(count, value_count / kMinValuesPerKey));
    KeyReader reader(file, curve, version);
    for (int i = 0; i < count && file.FieldGetRemainingValueCount() > 0; ++i) {
        reader.ReadKey();
    }
    // Bad keys go only after the last read, since removing one earlier would shift the indices
    // that the reader has listed.
    curve.KeyRemoveEach(reader.GetBadKeys());
}

// `next_left_slope` is the slope at which the segment arrives at key `i + 1`, so this call shapes
// both ends of the segment after key `i`.
void MakeUserKey(KFCurve& curve, int i, TangentMode mode, float right_slope, float next_left_slope) {
    curve.KeySetInterpolation(i, KeyInterpolation::kCubic);
    curve.KeySetTangentMode(i, mode);
    curve.KeySetDataFloat(i, KeyData::kRightSlope, right_slope);
    curve.KeySetDataFloat(i, KeyData::kNextLeftSlope, next_left_slope);
}

// Key `i` must not be the first. It takes on the mode of the key before it, frozen into slopes.
// After a linear or another auto key it stays as it is.
void ConvertOldAutoKey(KFCurve& curve, int i) {
    const KFCurveKey& previous = curve.KeyGet(i - 1);
    // The slope at the far end is taken before key `i` changes. If the next key is the last, the
    // straight line to it is used, and with no next key the slope is 0.
    const int keys_after = curve.KeyGetCount() - 1 - i;
    float next_slope = 0.0f;
    if (keys_after > 0)
        next_slope = keys_after == 1 ? ChordSlope(curve, i) : curve.KeyGetRightDerivative(i + 1);

    if (previous.IsUser()) {
        MakeUserKey(curve, i, TangentMode::kUser, previous.GetDataFloat(KeyData::kNextLeftSlope), next_slope);
    } else if (previous.IsTCB()) {
        // The key becomes a TCB key with its neighbour's parameters so that its left derivative
        // can be worked out that way. It then turns into a user key with that slope, unless it is
        // the last, which stays TCB.
        curve.KeySetTCB(i, curve.KeyGetTime(i), curve.KeyGetValue(i), previous.GetTCB());
        if (keys_after > 0)
            MakeUserKey(curve, i, TangentMode::kUser, curve.KeyGetLeftDerivative(i), next_slope);
    } else if (previous.GetInterpolation() == KeyInterpolation::kConstant) {
        MakeUserKey(curve, i, TangentMode::kUser, 0.0f, next_slope);
    }
}

void ConvertOldKey(KFCurve& curve, int i) {
    const KFCurveKey& key = curve.KeyGet(i);
    if (IsUnbrokenAuto(key)) return ConvertOldAutoKey(curve, i);
    if (!curve.KeyGet(i - 1).IsTCB()) return;
    if (key.IsUser()) {
        curve.KeySetBreak(i, true);
    } else if (key.GetInterpolation() == KeyInterpolation::kLinear) {
        // A cubic that leaves and arrives with the slope of its chord is a straight line, so the
        // segment keeps its linear shape.
        const float slope = curve.KeyGetRightDerivative(i);
        MakeUserKey(curve, i, TangentMode::kUserBreak, slope, slope);
    }
}

// Both slopes are worked out while the key is still TCB, because making it a user key overwrites
// its parameters. The arrival at the next key uses that key's parameters if it is TCB, and this
// key's otherwise.
void ConvertOldTcbKey(KFCurve& curve, int i) {
    const KFCurveKey& key = curve.KeyGet(i);
    float next_slope = key.GetDataFloat(KeyData::kNextLeftSlope);
    if (i + 1 < curve.KeyGetCount()) {
        const KFCurveKey& next = curve.KeyGet(i + 1);
        next_slope = TcbLeftDerivative(curve, i + 1, (next.IsTCB() ? next : key).GetTCB());
    }
    MakeUserKey(curve, i, TangentMode::kUserBreak, curve.KeyGetRightDerivative(i), next_slope);
}

// In the oldest format a key's mode governed both ends of its segment. Where modes change along the curve,
// explicit slopes keep the shape that it had then.
void ConvertOldTangents(KFCurve& curve) {
    // The curve must have at least one key. The last one governs no segment, so it starts as auto
    // and gets its shape from the key before it.
    const int last = curve.KeyGetCount() - 1;
    curve.KeySetInterpolation(last, KeyInterpolation::kCubic);
    curve.KeySetTangentMode(last, TangentMode::kAuto);
    // Backwards, because each key is judged by the mode of the key before it, which must still be
    // the one from the file. Going forwards, a user key followed by two auto keys would turn both
    // into user keys instead of the first alone.
    for (int i = last; i > 0; --i) {
        ConvertOldKey(curve, i);
    }
    // Fixes the slopes of an auto key that is followed by another kind. Forwards, so that a key
    // converted here doesn't make the auto key before it qualify as well.
    for (int i = 0; i < last; ++i) {
        if (!IsUnbrokenAuto(curve.KeyGet(i)) || IsUnbrokenAuto(curve.KeyGet(i + 1))) continue;
        MakeUserKey(curve, i, TangentMode::kUser, curve.KeyGetRightDerivative(i),
                    curve.KeyGetRightDerivative(i + 1));
    }
    // Backwards again, so that in a run of TCB keys after a user key only the first is converted.
    for (int i = last; i > 0; --i) {
        if (curve.KeyGet(i).IsTCB() && curve.KeyGet(i - 1).IsUser()) ConvertOldTcbKey(curve, i);
    }
}

// Without the block, `type` and `count` keep the values they had.
void ReadExtrapolation(KFbx& file, std::string_view field, Extrapolation& type, std::uint32_t& count) {
    const FieldBlock block{file, field};
    if (!block) return;
    switch (file.FieldReadNamedChar("Type", '0')) {
        case 'C': type = Extrapolation::kConstant; break;
        case 'R': type = Extrapolation::kRepetition; break;
        case 'M': type = Extrapolation::kMirrorRepetition; break;
        case 'K': type = Extrapolation::kKeepSlope; break;
        default: type = Extrapolation::kUnknown;
    }
    count = static_cast<std::uint32_t>(file.FieldReadNamedInt("Repetition"));
}

}  // namespace

// The caller must have opened the "Default" field. Its value is read and the field closed before
// the others are looked up.
bool KFCurve::FbxRetrieve(KFbx& file, bool default_only, bool with_color) {
    const SilentCurveEdit silent(*this);
    keys_.clear();
    const auto default_value = static_cast<float>(file.FieldReadDouble());
    file.FieldEnd();
    if (!default_only) {
        const int version = file.FieldReadNamedInt("KeyVer");
        if (const int count = file.FieldReadNamedInt("KeyCount"); count > 0)
            ReadKeys(file, *this, version, count);
        // This needs the bad keys gone, since the slopes are worked out from neighbouring keys.
        if (version < kVersionWithNextLeftSlopes && !keys_.empty()) ConvertOldTangents(*this);
        ReadExtrapolation(file, "Pre-Extrapolation", pre_type_, pre_count_);
        ReadExtrapolation(file, "Post-Extrapolation", post_type_, post_count_);
        if (KFbxDouble3 color{}; with_color && file.FieldReadNamedDoubles("Color", color)) {
            color_ = {float(color[0]), float(color[1]), float(color[2])};
        }
    }
    // Set last, because dropping the last bad key leaves that key's value here.
    default_value_ = default_value;
    return true;
}

// FbxRetrieve() returns true at its end, so false here means that there was no "Default" field to
// open.
bool KFCurveRetrieve(KFbx& file, KFCurve& curve, bool default_only, bool with_color) {
    return file.FieldBegin("Default") && curve.FbxRetrieve(file, default_only, with_color);
}

std::unique_ptr<KFCurve> KFCurveRetrieveNew(KFbx& file, bool default_only, bool with_color) {
    if (!file.FieldBegin("Default")) return nullptr;
    auto curve = KFCurve::Create();
    curve->FbxRetrieve(file, default_only, with_color);
    return curve;
}

}  // namespace zntkit
