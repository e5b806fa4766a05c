#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "toolkit/animation/curve_key.h"
#include "toolkit/core/memory.h"
#include "toolkit/core/time.h"

namespace zntkit {

class KFbx;
class KFCurve;

// What a curve does before its first or after its last key. kUnknown holds the end value, as kConstant does.
enum class Extrapolation : std::uint8_t { kUnknown, kConstant, kRepetition, kMirrorRepetition, kKeepSlope };
inline constexpr std::uint32_t kUnlimitedRepetitions = 0xFFFFFFFF;

// The changes gathered since a curve last told its callbacks.
struct KFCurveEvent {
    static constexpr unsigned kValueChanged = 0x0001;  // The default value.
    static constexpr unsigned kDestroyed = 0x0200;
    static constexpr unsigned kKeysChanged = 0x0010;
    static constexpr unsigned kKeyAdded = kKeysChanged | 0x0800;
    static constexpr unsigned kKeyRemoved = kKeysChanged | 0x1000;
    static constexpr unsigned kKeyValueChanged = kKeysChanged | 0x2000;
    static constexpr unsigned kKeyTimeChanged = kKeysChanged | 0x4000;
    static constexpr unsigned kKeyAttributesChanged = kKeysChanged | 0x8000;
    static constexpr unsigned kKeyReplaced = kKeyValueChanged | kKeyTimeChanged | kKeyAttributesChanged;
    // The index of an event that concerns the whole curve.
    static constexpr int kNoKey = -1;

    bool Has(unsigned change) const { return (type & change) == change; }

    unsigned type = 0;
    int first_key = kNoKey;
    int last_key = kNoKey;
    int count = 0;
};

// Must not destroy the curve, nor throw when told of its destruction.
using KFCurveCallback = void (*)(KFCurve* curve, KFCurveEvent* event, void* data);

// The tangents that KeyInsertFromCache gives its key.
enum class KeyInsertShape {
    kPlain,       // The curve's slope there.
    kFlat,        // Level; a TCB key gets tension 1.
    kFlatCorner,  // Level; a TCB key gets continuity -1.
    kExactSplit,  // Also adjusts weights and neighbours, so that a cubic segment keeps its shape.
};

// Which keys of a source curve are pasted over a curve, and where.
struct KFCurveSpan {
    // The infinite ends stand for the source's first and last key.
    KTime start = KTime::MinusInfinite();
    KTime stop = KTime::Infinite();
    // Otherwise a scale runs from the first pasted key to the last, not from start to stop.
    bool exact_span = false;
    // A source without keys pastes its default value.
    bool fill_empty = false;
    KTime offset{};
};

// Takes a value v to `offset + v`, or to `offset - v`.
struct KFCurveValueShift {
    float offset = 0.0f;
    bool negate = false;
};

struct KFCurveFlatSides {
    bool left = false;
    bool right = false;
};

// Keys in increasing time order, and a default value for when there are none. Slopes are in units per second.
//
// Key indices are the caller's to keep in range, unless an operation says that it checks. A "position" is a
// fractional key index: -0.5 before the first key, count - 0.5 after the last, -1 without keys. A `hint` is
// an in/out key index that speeds up searches; without one the curve uses its own, so even a const curve
// serves one thread at a time.
class KFCurve {
public:
    using Color = std::array<float, 3>;

    static std::unique_ptr<KFCurve> Create() { return std::make_unique<KFCurve>(); }
    // For a curve that was released from its smart pointer.
    static void Destroy(KFCurve* curve) { delete curve; }

    KFCurve() = default;
    KFCurve(const KFCurve&) = delete;
    KFCurve& operator=(const KFCurve&) = delete;
    ~KFCurve();

    // Settings.

    float GetValue() const { return default_value_; }
    void SetValue(float value);
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    std::uint32_t GetTag() const { return tag_; }
    void SetTag(std::uint32_t tag) { tag_ = tag; }
    Extrapolation GetPreExtrapolation() const { return pre_type_; }
    void SetPreExtrapolation(Extrapolation type);
    std::uint32_t GetPreExtrapolationCount() const { return pre_count_; }
    void SetPreExtrapolationCount(std::uint32_t count);
    Extrapolation GetPostExtrapolation() const { return post_type_; }
    void SetPostExtrapolation(Extrapolation type);
    std::uint32_t GetPostExtrapolationCount() const { return post_count_; }
    void SetPostExtrapolationCount(std::uint32_t count);

    // Change events. Between KeyModifyBegin and the outermost KeyModifyEnd they gather into one; see
    // KeyModifyScope.

    void KeyModifyBegin();
    void KeyModifyEnd();
    // Switching on delivers what was gathered.
    void SetCallbacksEnabled(bool enabled);
    void FireEvent(unsigned type, int index);
    void CallbackRegister(KFCurveCallback function, void* data);
    // Removes the latest such registration. A callback may call it.
    void CallbackUnregister(KFCurveCallback function, void* data);

    // Reading keys. Pointers and spans last until keys are added or removed.

    int KeyGetCount() const { return static_cast<int>(keys_.size()); }
    std::span<const KFCurveKey> GetKeys() const { return keys_; }
    const KFCurveKey& KeyGet(int i) const { return keys_[i]; }
    // Changes made through the pointer raise no event.
    KFCurveKey* KeyGetPtr(int i) { return &keys_[i]; }
    float KeyGetValue(int i) const { return keys_[i].GetValue(); }
    KTime KeyGetTime(int i) const { return keys_[i].GetTime(); }
    KeyInterpolation KeyGetInterpolation(int i) const { return keys_[i].GetInterpolation(); }
    ConstantMode KeyGetConstantMode(int i) const { return keys_[i].GetConstantMode(); }
    TangentMode KeyGetTangentMode(int i, bool with_clamp = false) const {
        return keys_[i].GetTangentMode(with_clamp);
    }
    TangentSides KeyGetTangentWeightMode(int i) const { return keys_[i].GetTangentWeightMode(); }
    TangentSides KeyGetTangentVelocityMode(int i) const { return keys_[i].GetTangentVelocityMode(); }
    float KeyGetDataFloat(int i, KeyData which) const { return keys_[i].GetDataFloat(which); }
    float KeyGetDataRaw(int i, KeyRawData which) const { return keys_[i].GetDataRaw(which); }
    bool KeyIsMarked(int i) const { return keys_[i].IsMarked(); }

    // Adding keys. Each answers the key's index.

    // Reserves room; the count stays.
    void ResizeKeyBuffer(int key_count);
    // Replaces a key that is already at `time`.
    int KeyAdd(KTime time, const KFCurveKey& key, int* hint = nullptr);
    // Adds a cubic auto key with the value that the curve has at `time`.
    int KeyInsert(KTime time, int* hint = nullptr);
    // Appends a cubic auto key without an event; `time` must lie after the last key.
    int KeyAppendFast(KTime time, float value);
    // Makes sure that there is a key at `time`. A new one has the curve's value and slope there and the modes
    // of the key before it.
    int KeyInsertKeepingModes(KTime time, int* hint = nullptr);
    // Puts a key at the cached time (or at `time`, unless that is infinite) with the cached value. A key
    // within `tolerance` positions is reused, and keeps its modes unless `set_whole_key`. False when the
    // cache is empty or an exact split finds a key there.
    bool KeyInsertFromCache(int* hint, KeyInterpolation interpolation, TangentMode tangent_mode,
                            KeyInsertShape shape, bool set_whole_key, KTime time = KTime::Infinite(),
                            double tolerance = 0.0);

    // Setting keys. With these four, an index past the end extends the curve.

    void KeySet(int i, KTime time, float value, const KFCurveKeyShape& shape = {});
    void KeySetTCB(int i, KTime time, float value, const KFCurveTCB& tcb);
    // False, with nothing changed, when the key would be out of time order.
    bool KeySetChecked(int i, const KFCurveKey& key);
    bool KeySetFromCurve(int i, const KFCurve& source, int source_index);

    void KeySetInterpolation(int i, KeyInterpolation interpolation);
    void KeySetConstantMode(int i, ConstantMode mode);
    void KeySetTangentMode(int i, TangentMode mode);
    void KeySetTangentWeightMode(int i, TangentSides mode, TangentSides mask = TangentSides::kBoth);
    void KeySetTangentVelocityMode(int i, TangentSides mode, TangentSides mask = TangentSides::kBoth);
    void KeySetDataFloat(int i, KeyData which, float value);
    void KeySetDataRaw(int i, KeyRawData which, float value);
    void KeySetBreak(int i, bool broken);
    void KeyMultDerivative(int i, float factor);
    void KeySetValue(int i, float value);
    void KeyIncValue(int i, float increment);
    void KeyMultValue(int i, float factor);
    // Doesn't check the order.
    void KeySetTime(int i, KTime time);
    // Multiplies values and user slopes, and the default value unless `marked_only`.
    bool ScaleValues(bool marked_only, float factor);

    // Removing keys. The key after the gap keeps its left tangent, and the last key to go leaves its value as
    // the default. Indices are checked.

    bool KeyRemove(int i);
    // False only without keys.
    bool KeyRemoveRange(int first, int last);
    // The keys strictly between the two times.
    bool KeyRemoveSpan(KTime start, KTime stop);
    // As KeyRemove of each, the highest first, but in linear time. The indices must ascend.
    void KeyRemoveEach(std::span<const int> indices);
    // Leaves the default value.
    void KeyClear();

    // Copying and pasting. The source must be another curve.

    void CopyFrom(const KFCurve& source, bool with_keys = true);
    // A whole copy for the infinite span; for any other, only the default value and the tag.
    std::unique_ptr<KFCurve> CloneSpan(KTime start = KTime::MinusInfinite(),
                                       KTime stop = KTime::Infinite()) const;
    // The pasted keys join the rest with the slopes that the curve had at the seams.
    void Replace(const KFCurve& source, const KFCurveSpan& span);
    // Also shifts the pasted keys, and those after them. A shift by 0 does nothing, even if it negates.
    void ReplaceWithOffset(const KFCurve& source, const KFCurveSpan& span, KFCurveValueShift pasted,
                           KFCurveValueShift after);
    // Also multiplies the pasted values by a factor that runs linearly over the span.
    void ReplaceWithScale(const KFCurve& source, const KFCurveSpan& span, float scale_at_start,
                          float scale_at_stop);

    // Evaluation. Nothing here allocates.

    float Evaluate(KTime time, int* hint = nullptr) const;
    // Positions outside the keys give the end keys' values.
    float EvaluateIndex(double position) const;
    // These two differ only at a key, and are 0 outside the keys.
    float EvaluateLeftDerivative(KTime time, int* hint = nullptr) const;
    float EvaluateRightDerivative(KTime time, int* hint = nullptr) const;
    double KeyFind(KTime time, int* hint = nullptr) const;
    // Folds `time` into the keys as the extrapolations say.
    double KeyFindWithExtrapolation(KTime time, int* hint = nullptr) const;
    // The index of the first key that isn't before `time`; the count when there is none.
    int KeyFindAtOrAfter(KTime time, int* hint = nullptr) const;
    // The index of the first key after `time`; the count when there is none.
    int KeyFindAfter(KTime time, int* hint = nullptr) const;

    // The last value is remembered until keys come or go, a tangent is set or a bracket closes.
    float EvaluateCached(KTime time, int* hint = nullptr);
    void SetCache(KTime time, double value);
    void InvalidateCache() { cache_time_ = KTime::Infinite(); }
    bool IsCacheValid() const { return cache_time_ != KTime::Infinite(); }

    // Tangents, whatever the mode stores. A setter does nothing to a side that can't hold what it sets.

    float KeyGetLeftDerivative(int i) const;
    float KeyGetRightDerivative(int i) const;
    // Also sets the right side of an unbroken user key.
    void KeySetLeftDerivative(int i, float derivative);
    void KeySetRightDerivative(int i, float derivative);
    // The bias that gives an auto key this side's slope.
    float KeyGetLeftAutoBias(int i, bool apply_clamp = false) const;
    float KeyGetRightAutoBias(int i, bool apply_clamp = false) const;
    void KeySetLeftAutoBias(int i, float bias);
    void KeySetRightAutoBias(int i, float bias);
    // An auto key with bias 0 on both sides.
    bool KeyIsPlainAuto(int i) const;
    // The sides that clamping levels.
    KFCurveFlatSides KeyGetFlatSides(int i) const;
    // The inner control values of the segments on either side, were they not weighted.
    float KeyGetLeftBezierValue(int i) const;
    float KeyGetRightBezierValue(int i) const;

    bool KeyIsLeftTangentWeighted(int i) const;
    bool KeyIsRightTangentWeighted(int i) const;
    void KeySetLeftTangentWeightedMode(int i, bool weighted);
    void KeySetRightTangentWeightedMode(int i, bool weighted);
    // One third for a side that isn't weighted.
    float KeyGetLeftTangentWeight(int i) const;
    float KeyGetRightTangentWeight(int i) const;
    void KeySetLeftTangentWeight(int i, float weight);
    void KeySetRightTangentWeight(int i, float weight);

    // Velocities are kept, but take no part in evaluation.
    bool KeyIsLeftTangentVelocity(int i) const;
    bool KeyIsRightTangentVelocity(int i) const;
    void KeySetLeftTangentVelocityMode(int i, bool has_velocity);
    void KeySetRightTangentVelocityMode(int i, bool has_velocity);
    float KeyGetLeftTangentVelocity(int i) const;
    float KeyGetRightTangentVelocity(int i) const;
    void KeySetLeftTangentVelocity(int i, float velocity);
    void KeySetRightTangentVelocity(int i, float velocity);

    KFCurveTangentInfo KeyGetLeftTangentInfo(int i) const;
    KFCurveTangentInfo KeyGetRightTangentInfo(int i) const;
    // An auto side takes the bias, unless `force_derivative`.
    void KeySetLeftTangentInfo(int i, const KFCurveTangentInfo& info, bool force_derivative = false);
    void KeySetRightTangentInfo(int i, const KFCurveTangentInfo& info, bool force_derivative = false);

    // Reads the curve from the current block, whose "Default" field the caller has begun. Bad keys are
    // dropped and no event is raised. Always true.
    bool FbxRetrieve(KFbx& file, bool default_only, bool with_color);

private:
    friend class KeyModifyScope;
    friend class SilentCurveEdit;
    friend class SpanPaste;

    struct Callback {
        KFCurveCallback function;  // Null once unregistered during a delivery.
        void* data;
    };

    int LastKey() const { return KeyGetCount() - 1; }
    void DeliverEvent();
    // Extends the curve to hold key `i`; answers the count before.
    int GrowToHold(int i);
    void AnnounceKeySet(int i, int old_count);
    void EraseKeys(int first, int last);

    HookVector<KFCurveKey> keys_;
    KTime cache_time_ = KTime::Infinite();
    float cache_value_ = 0.0f;
    float default_value_ = 0.0f;
    mutable int search_position_ = 0;
    std::uint32_t pre_count_ = 0;
    std::uint32_t post_count_ = 0;
    Extrapolation pre_type_ = Extrapolation::kConstant;
    Extrapolation post_type_ = Extrapolation::kConstant;
    bool callbacks_enabled_ = true;
    bool delivering_ = false;
    Color color_{1.0f, 1.0f, 1.0f};
    std::uint32_t tag_ = 0;
    int modify_depth_ = 0;
    KFCurveEvent pending_;
    std::vector<Callback> callbacks_;
};

// A modification bracket. Callbacks may throw when it closes, so they aren't run while the stack unwinds.
class KeyModifyScope {
public:
    explicit KeyModifyScope(KFCurve& curve);
    KeyModifyScope(const KeyModifyScope&) = delete;
    KeyModifyScope& operator=(const KeyModifyScope&) = delete;
    ~KeyModifyScope() noexcept(false);

private:
    KFCurve& curve_;
    int exceptions_at_start_;
};

// A bracket of whose changes the callbacks never hear.
class SilentCurveEdit {
public:
    explicit SilentCurveEdit(KFCurve& curve);
    SilentCurveEdit(const SilentCurveEdit&) = delete;
    SilentCurveEdit& operator=(const SilentCurveEdit&) = delete;
    ~SilentCurveEdit();

private:
    KFCurve& curve_;
    KFCurveEvent pending_before_;
    bool enabled_before_;
};

// Reads the curve of the current block into `curve`. False, with the curve untouched, when the block has
// none.
bool KFCurveRetrieve(KFbx& file, KFCurve& curve, bool default_only, bool with_color);
// Null when the block has no curve.
std::unique_ptr<KFCurve> KFCurveRetrieveNew(KFbx& file, bool default_only, bool with_color);

}  // namespace zntkit
