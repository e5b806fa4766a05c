#pragma once

#include <span>

#include "toolkit/animation/curve_node.h"
#include "toolkit/core/error.h"
#include "toolkit/object/legacy/object.h"

namespace zntkit {

// A short-lived tool that rewrites the keys of curves within a span of time, which at first is infinite. One
// that declines, or finds nothing to do, answers false and says why in its message; success leaves the
// message as it was.
class KFCurveFilter : public KObject {
public:
    ~KFCurveFilter() override { DestroyOnce(); }

    KPlugTypeId GetTypeId() const override { return KPlugTypeId::kCurveFilter; }
    void Release() override { ReleaseIfReleasable(); }
    const char* GetName() const override { return filter_name_; }
    KError& GetMessage() { return message_; }

    const KTime& GetStartTime() const { return span_.start; }
    void SetStartTime(KTime time) { span_.start = time; }
    const KTime& GetStopTime() const { return span_.stop; }
    void SetStopTime(KTime time) { span_.stop = time; }
    // The last key that isn't after that end of the span, or else the first key; -1 without keys.
    int GetStartKey(const KFCurve& curve) const;
    int GetStopKey(const KFCurve& curve) const;

    // Unless a filter says otherwise, the forms for several curves take each curve on its own, children
    // before their parent, and answer true whatever became of them.
    virtual bool NeedApply(KFCurve& /*curve*/) { return true; }
    virtual bool NeedApply(std::span<KFCurve* const> curves);
    virtual bool NeedApply(KFCurveNode& node, bool recursive);
    virtual bool Apply(KFCurve& curve) = 0;
    virtual bool Apply(std::span<KFCurve* const> curves);
    virtual bool Apply(KFCurveNode& node, bool recursive);

    virtual void Reset() { span_ = KTimeSpan::Infinite(); }

protected:
    // Neither the name nor the table is copied.
    KFCurveFilter(const char* name, std::span<const char* const> messages)
        : filter_name_(name), message_(messages) {}

    // Told of the larger stretches of keys as a filter finishes refining them.
    virtual void RefineHook(int /*first_key*/, int /*last_key*/) {}

    const KTimeSpan& GetSpan() const { return span_; }
    // The part of `times` that lies within the span; its stop is before its start when there is none.
    KTimeSpan ClipToSpan(KTimeSpan times) const;

    // Both answer false. Without a text, the message gets that of the table.
    template <class Code>
    bool Decline(Code code, const char* text) {
        message_.SetLastError(code, text);
        return false;
    }
    template <class Code>
    bool Decline(Code code) {
        return Decline(code, message_.GetTableText(code));
    }

private:
    const char* filter_name_;
    KTimeSpan span_ = KTimeSpan::Infinite();
    KError message_;
};

// Gives a filter its type, and announces its end while it still has that type.
template <KPlugTypeId kType>
class TypedCurveFilter : public KFCurveFilter {
public:
    ~TypedCurveFilter() override { DestroyOnce(); }

    KPlugTypeId GetTypeId() const override { return kType; }

protected:
    using KFCurveFilter::KFCurveFilter;
};

}  // namespace zntkit
