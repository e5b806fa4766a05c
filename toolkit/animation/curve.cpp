// A curve's settings, events and key editing.
#include "toolkit/animation/curve.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <utility>

namespace zntkit {

// Changes a curve's keys and settings and tells its callbacks what changed. An edit alters the
// stored state first and then calls FireEvent, which merges the change into pending_ and delivers
// it at once unless callbacks are off. Brackets nest by counting in modify_depth_; closing the
// outermost drops the cached value and sends everything gathered as one event. Removals save the
// tangent next to the gap before erasing, because the neighbours it may depend on are about to go.
KFCurve::~KFCurve() {
    if (callbacks_.empty()) return;
    // Changes gathered by a bracket that is still open are dropped, so the callbacks hear only of
    // the clearing and the destruction.
    pending_ = {};
    KeyClear();
    // Within an open bracket, KeyClear's own bracket isn't the outermost and delivers nothing.
    // Forcing the flag on sends this last event anyway, with the key removals merged into it.
    callbacks_enabled_ = true;
    FireEvent(KFCurveEvent::kDestroyed, KFCurveEvent::kNoKey);
}

void KFCurve::SetValue(float value) {
    default_value_ = value;
    FireEvent(KFCurveEvent::kValueChanged, KFCurveEvent::kNoKey);
}

void KFCurve::SetPreExtrapolation(Extrapolation type) {
    pre_type_ = type;
    FireEvent(KFCurveEvent::kKeyAttributesChanged, KFCurveEvent::kNoKey);
}

void KFCurve::SetPreExtrapolationCount(std::uint32_t count) {
    pre_count_ = count;
    FireEvent(KFCurveEvent::kKeyAttributesChanged, KFCurveEvent::kNoKey);
}

void KFCurve::SetPostExtrapolation(Extrapolation type) {
    post_type_ = type;
    FireEvent(KFCurveEvent::kKeyAttributesChanged, KFCurveEvent::kNoKey);
}

void KFCurve::SetPostExtrapolationCount(std::uint32_t count) {
    post_count_ = count;
    FireEvent(KFCurveEvent::kKeyAttributesChanged, KFCurveEvent::kNoKey);
}

void KFCurve::KeyModifyBegin() {
    ++modify_depth_;
    callbacks_enabled_ = false;
}

void KFCurve::KeyModifyEnd() {
    if (--modify_depth_ != 0) return;
    // Setters such as KeySetValue leave the cached value standing, so the bracket drops it here,
    // before a callback can ask for it.
    InvalidateCache();
    SetCallbacksEnabled(true);
}

void KFCurve::SetCallbacksEnabled(bool enabled) {
    // The flag changes before delivery, so an event that a callback fires in turn goes out at once
    // instead of waiting.
    const bool was_enabled = std::exchange(callbacks_enabled_, enabled);
    if (enabled && !was_enabled && pending_.count > 0) DeliverEvent();
}

void KFCurve::FireEvent(unsigned type, int index) {
    // Merging ORs the types and widens the index range: changes to key 4 and then key 2 inside a
    // bracket arrive as first_key 2, last_key 4 and count 2.
    pending_.type |= type;
    // The count stops at the largest int, since going past it would overflow.
    if (pending_.count < std::numeric_limits<int>::max()) ++pending_.count;
    if (pending_.first_key == KFCurveEvent::kNoKey || index < pending_.first_key) pending_.first_key = index;
    pending_.last_key = std::max(pending_.last_key, index);
    if (callbacks_enabled_) DeliverEvent();
}

// Entries keep their places until the outermost delivery ends, so a callback may register or unregister
// without making another one miss the event, and the destructor needs no memory for a snapshot.
void KFCurve::DeliverEvent() {
    // Emptying pending_ before any callback runs lets changes made by a callback gather into a
    // fresh event. It is emptied even when nobody listens, so a later registration doesn't receive
    // old changes.
    KFCurveEvent event = std::exchange(pending_, {});
    if (callbacks_.empty()) return;

    struct Delivery {
        // Runs even when a callback throws. Only the outermost delivery erases the null entries,
        // because a nested one would shift the places that the outer loop still counts through.
        ~Delivery() {
            curve.delivering_ = nested;
            if (!nested)
                std::erase_if(curve.callbacks_, [](const Callback& entry) { return !entry.function; });
        }
        KFCurve& curve;
        bool nested;
    } const delivery{*this, std::exchange(delivering_, true)};

    // The count is taken once, so a callback registered during this delivery first hears of the
    // next event.
    for (std::size_t i = 0, count = callbacks_.size(); i < count; ++i) {
        // The entry is copied because a callback may register another, and the growing vector
        // would move the original.
        if (const Callback entry = callbacks_[i]; entry.function) entry.function(this, &event, entry.data);
    }
}

void KFCurve::CallbackRegister(KFCurveCallback function, void* data) {
    callbacks_.push_back({function, data});
}

void KFCurve::CallbackUnregister(KFCurveCallback function, void* data) {
    const auto found = std::find_if(callbacks_.rbegin(), callbacks_.rend(), [&](const Callback& entry) {
        return entry.function == function && entry.data == data;
    });
    if (found == callbacks_.rend()) return;
    if (delivering_) {
        found->function = nullptr;
    } else {
        // base() of a reverse iterator points one element further on, so the iterator is advanced
        // first to erase the entry that was found.
        callbacks_.erase(std::next(found).base());
    }
}

void KFCurve::ResizeKeyBuffer(int key_count) {
    // Exact for a curve that is sized once, geometric for one that is sized before every key.
    if (std::cmp_greater(key_count, keys_.capacity())) {
        keys_.reserve(std::max<std::size_t>(key_count, keys_.capacity() + keys_.capacity() / 2));
    }
    InvalidateCache();
}

int KFCurve::KeyAdd(KTime time, const KFCurveKey& key, int* hint) {
    KFCurveKey added = key;
    // The time argument overrides the one stored in the key, so that the place searched for and
    // the key's own time agree.
    added.SetTime(time);
    InvalidateCache();
    const int index = KeyFindAtOrAfter(time, hint);
    if (index < KeyGetCount() && KeyGetTime(index) == time) {
        // The found key has exactly this time and its neighbours lie strictly on either side, so
        // the order check passes.
        KeySetChecked(index, added);
        return index;
    }
    keys_.insert(keys_.begin() + index, added);
    // The search may have left the hint on a neighbour or past the end; it now names the new key.
    if (hint) *hint = index;
    FireEvent(KFCurveEvent::kKeyAdded, index);
    return index;
}

int KFCurve::KeyInsert(KTime time, int* hint) {
    KFCurveKey key;
    // The value must be read before the key goes in, while the curve still has its old shape.
    key.Set(time, Evaluate(time, hint));
    return KeyAdd(time, key, hint);
}

int KFCurve::KeyAppendFast(KTime time, float value) {
    keys_.emplace_back().Set(time, value);
    InvalidateCache();
    return LastKey();
}

int KFCurve::GrowToHold(int i) {
    const int old_count = KeyGetCount();
    // Setting key 5 of a curve with 3 keys also creates keys 3 and 4, default-constructed, which
    // the caller has yet to fill.
    if (i >= old_count) keys_.resize(static_cast<std::size_t>(i) + 1);
    return old_count;
}

void KFCurve::AnnounceKeySet(int i, int old_count) {
    if (i < old_count) {
        FireEvent(KFCurveEvent::kKeyReplaced, i);
        return;
    }
    // Two events mark the ends of the added range. In the example of 3 keys grown to hold key 5
    // they carry 3 and 5, and a bracket merges them into one range.
    FireEvent(KFCurveEvent::kKeyAdded, old_count);
    FireEvent(KFCurveEvent::kKeyAdded, i);
}

void KFCurve::KeySet(int i, KTime time, float value, const KFCurveKeyShape& shape) {
    const int old_count = GrowToHold(i);
    keys_[i].Set(time, value, shape);
    AnnounceKeySet(i, old_count);
}

void KFCurve::KeySetTCB(int i, KTime time, float value, const KFCurveTCB& tcb) {
    const int old_count = GrowToHold(i);
    keys_[i].SetTCB(time, value, tcb);
    AnnounceKeySet(i, old_count);
}

bool KFCurve::KeySetChecked(int i, const KFCurveKey& key) {
    InvalidateCache();
    // An index past the end is compared with the current last key: for i = 7 and 3 keys, that is
    // key 2. Equal times are refused too, as times must strictly increase.
    const int before = std::min(i - 1, LastKey());
    if (before >= 0 && key.GetTime() <= KeyGetTime(before)) return false;
    if (i < LastKey() && key.GetTime() >= KeyGetTime(i + 1)) return false;

    const KFCurveKey copy = key;  // It may be one of this curve's, which growing would move.
    const int old_count = GrowToHold(i);
    keys_[i] = copy;
    AnnounceKeySet(i, old_count);
    return true;
}

bool KFCurve::KeySetFromCurve(int i, const KFCurve& source, int source_index) {
    return KeySetChecked(i, source.KeyGet(source_index));
}

void KFCurve::KeySetInterpolation(int i, KeyInterpolation interpolation) {
    keys_[i].SetInterpolation(interpolation);
    FireEvent(KFCurveEvent::kKeyAttributesChanged, i);
}

void KFCurve::KeySetConstantMode(int i, ConstantMode mode) {
    keys_[i].SetConstantMode(mode);
    FireEvent(KFCurveEvent::kKeyAttributesChanged, i);
}

void KFCurve::KeySetTangentMode(int i, TangentMode mode) {
    keys_[i].SetTangentMode(mode);
    FireEvent(KFCurveEvent::kKeyAttributesChanged, i);
}

void KFCurve::KeySetTangentWeightMode(int i, TangentSides mode, TangentSides mask) {
    keys_[i].SetTangentWeightMode(mode, mask);
    FireEvent(KFCurveEvent::kKeyAttributesChanged, i);
}

void KFCurve::KeySetTangentVelocityMode(int i, TangentSides mode, TangentSides mask) {
    keys_[i].SetTangentVelocityMode(mode, mask);
    FireEvent(KFCurveEvent::kKeyAttributesChanged, i);
}

void KFCurve::KeySetDataFloat(int i, KeyData which, float value) {
    keys_[i].SetDataFloat(which, value);
    FireEvent(KFCurveEvent::kKeyAttributesChanged, i);
}

void KFCurve::KeySetDataRaw(int i, KeyRawData which, float value) {
    keys_[i].SetDataRaw(which, value);
    FireEvent(KFCurveEvent::kKeyAttributesChanged, i);
}

void KFCurve::KeySetBreak(int i, bool broken) {
    keys_[i].SetBreak(broken);
    FireEvent(KFCurveEvent::kKeyAttributesChanged, i);
}

void KFCurve::KeyMultDerivative(int i, float factor) {
    keys_[i].MultTangent(factor);
    FireEvent(KFCurveEvent::kKeyAttributesChanged, i);
}

void KFCurve::KeySetValue(int i, float value) {
    keys_[i].SetValue(value);
    FireEvent(KFCurveEvent::kKeyValueChanged, i);
}

void KFCurve::KeyIncValue(int i, float increment) {
    keys_[i].IncValue(increment);
    FireEvent(KFCurveEvent::kKeyValueChanged, i);
}

void KFCurve::KeyMultValue(int i, float factor) {
    keys_[i].MultValue(factor);
    FireEvent(KFCurveEvent::kKeyValueChanged, i);
}

void KFCurve::KeySetTime(int i, KTime time) {
    // The searches bisect and rely on increasing times, so a time that passes a neighbour's makes
    // them land on wrong keys until the order is restored.
    keys_[i].SetTime(time);
    FireEvent(KFCurveEvent::kKeyTimeChanged, i);
}

bool KFCurve::ScaleValues(bool marked_only, float factor) {
    const KeyModifyScope modify(*this);
    InvalidateCache();
    if (!marked_only) SetValue(default_value_ * factor);
    for (int i = 0; i < KeyGetCount(); ++i) {
        if (marked_only && !KeyIsMarked(i)) continue;
        KeyMultValue(i, factor);
        // Slopes scale along with values, so the curve between the keys stretches by the same
        // factor.
        KeyMultDerivative(i, factor);
    }
    return true;
}

void KFCurve::EraseKeys(int first, int last) {
    std::optional<KFCurveTangentInfo> incoming;
    // The tangent is read while the old neighbours exist. After erasing keys 2 to 4, the former
    // key 5 is key 2, which is why it is written back at `first`.
    if (last < LastKey()) incoming = KeyGetLeftTangentInfo(last + 1);
    keys_.erase(keys_.begin() + first, keys_.begin() + last + 1);
    InvalidateCache();
    if (incoming) KeySetLeftTangentInfo(first, *incoming);
}

bool KFCurve::KeyRemove(int i) {
    if (i < 0 || i > LastKey()) return false;
    const KeyModifyScope modify(*this);
    // EraseKeys doesn't touch the default value, so the last key's value is saved while the key
    // still exists.
    if (KeyGetCount() == 1) SetValue(KeyGetValue(0));
    EraseKeys(i, i);
    FireEvent(KFCurveEvent::kKeyRemoved, i);
    return true;
}

bool KFCurve::KeyRemoveRange(int first, int last) {
    if (keys_.empty()) return false;
    first = std::max(first, 0);
    last = std::min(last, LastKey());
    const KeyModifyScope modify(*this);
    if (first == last) {
        KeyRemove(first);
    } else if (first == 0 && last == LastKey()) {
        // KeyClear leaves the default value alone, so the first key's value is read beforehand and
        // set afterwards.
        const float first_value = KeyGetValue(0);
        KeyClear();
        SetValue(first_value);
    } else if (first < last) {
        EraseKeys(first, last);
        FireEvent(KFCurveEvent::kKeyRemoved, first);
        FireEvent(KFCurveEvent::kKeyRemoved, last);
    }
    return true;
}

bool KFCurve::KeyRemoveSpan(KTime start, KTime stop) {
    // With keys at 1, 2, 3 and 4 seconds, a span from 1 to 4 gives indices 1 and 2. A span from 2
    // to 3 gives 2 and 1, an inverted range that removes nothing.
    return KeyRemoveRange(KeyFindAfter(start), KeyFindAtOrAfter(stop) - 1);
}

// A removal looks only a few keys ahead, so the keys beyond those wait on a stack instead of moving each
// time.
void KFCurve::KeyRemoveEach(std::span<const int> indices) {
    constexpr int kLookAhead = 4;
    if (indices.empty()) return;
    // This bracket holds callbacks back until the parked keys have returned, so they don't see a
    // shortened curve.
    const KeyModifyScope modify(*this);
    HookVector<KFCurveKey> parked;
    parked.reserve(keys_.size());
    const auto move_last = [](HookVector<KFCurveKey>& from, HookVector<KFCurveKey>& to) {
        to.push_back(from.back());
        from.pop_back();
    };
    for (auto index = indices.rbegin(); index != indices.rend(); ++index) {
        if (*index < 0) break;
        // Removing key 10 of 100 first parks keys 15 to 99, leaving four after it. Those also keep
        // KeyRemove from mistaking key 0 for the only key while others are parked.
        while (LastKey() - kLookAhead > *index) {
            move_last(keys_, parked);
        }
        // Strictly falling indices always leave enough keys ahead; a repeated index brings one
        // back from the stack.
        while (LastKey() - kLookAhead < *index && !parked.empty()) {
            move_last(parked, keys_);
        }
        KeyRemove(*index);
    }
    // The stack holds the highest key at the bottom, so reading it backwards restores time order.
    keys_.insert(keys_.end(), parked.rbegin(), parked.rend());
}

void KFCurve::KeyClear() {
    const KeyModifyScope modify(*this);
    const int old_count = KeyGetCount();
    // Assigning a new vector also gives up the old buffer, which clear() would keep.
    keys_ = HookVector<KFCurveKey>();
    InvalidateCache();
    FireEvent(KFCurveEvent::kKeyRemoved, 0);
    FireEvent(KFCurveEvent::kKeyRemoved, old_count);
}

void KFCurve::CopyFrom(const KFCurve& source, bool with_keys) {
    const KeyModifyScope modify(*this);
    if (with_keys) {
        const int old_last = LastKey();
        keys_ = source.keys_;
        FireEvent(KFCurveEvent::kKeyRemoved, 0);
        FireEvent(KFCurveEvent::kKeyRemoved, old_last);
        FireEvent(KFCurveEvent::kKeyAdded, 0);
        FireEvent(KFCurveEvent::kKeyAdded, LastKey());
    } else {
        KeyClear();
    }
    if (keys_.empty()) {
        // Without keys the default value is what the curve evaluates to, so its change is
        // announced. With keys it is hidden and is copied quietly.
        SetValue(source.default_value_);
    } else {
        default_value_ = source.default_value_;
    }
    color_ = source.color_;
    tag_ = source.tag_;
    cache_time_ = source.cache_time_;
    cache_value_ = source.cache_value_;
    pre_type_ = source.pre_type_;
    pre_count_ = source.pre_count_;
    post_type_ = source.post_type_;
    post_count_ = source.post_count_;
    FireEvent(KFCurveEvent::kKeyAttributesChanged, KFCurveEvent::kNoKey);
}

std::unique_ptr<KFCurve> KFCurve::CloneSpan(KTime start, KTime stop) const {
    auto clone = Create();
    if (start == KTime::MinusInfinite() && stop == KTime::Infinite()) {
        clone->CopyFrom(*this);
    } else {
        clone->default_value_ = default_value_;
        clone->tag_ = tag_;
        clone->SetCache(cache_time_, cache_value_);
    }
    return clone;
}

KeyModifyScope::KeyModifyScope(KFCurve& curve)
    : curve_(curve), exceptions_at_start_(std::uncaught_exceptions()) {
    curve_.KeyModifyBegin();
}

KeyModifyScope::~KeyModifyScope() noexcept(false) {
    // With pending_ empty, KeyModifyEnd still restores the depth and the flag but has nothing to
    // deliver. Comparing counts, rather than testing for any exception, lets a bracket opened
    // during unwinding deliver normally.
    if (std::uncaught_exceptions() > exceptions_at_start_) curve_.pending_ = {};
    curve_.KeyModifyEnd();
}

SilentCurveEdit::SilentCurveEdit(KFCurve& curve)
    : curve_(curve), pending_before_(curve.pending_), enabled_before_(curve.callbacks_enabled_) {
    curve_.KeyModifyBegin();
}

SilentCurveEdit::~SilentCurveEdit() {
    // KeyModifyEnd would switch callbacks on and deliver, so the depth is lowered by hand.
    --curve_.modify_depth_;
    curve_.InvalidateCache();
    // Puts back what an enclosing bracket had gathered, and with it discards the changes made
    // inside this one.
    curve_.pending_ = pending_before_;
    curve_.callbacks_enabled_ = enabled_before_;
}

}  // namespace zntkit
