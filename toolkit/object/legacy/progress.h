#pragma once

#include <cstdint>

#include "toolkit/core/string.h"
#include "toolkit/object/legacy/interfaces.h"

namespace zntkit {

// Identity and lifetime.
class IRegister : public IKObject {
public:
    // An IRegister* for kRoot and kRegister, an IProgress* for kProgress, otherwise null.
    virtual void* QueryInterface(KInterfaceId id) = 0;
    virtual void Destroy() = 0;
};

// What a long task reports through.
class IProgress : public IKObject {
public:
    virtual void* QueryInterface(KInterfaceId id) = 0;
    virtual void Destroy() = 0;

    virtual const char* GetTitle() const = 0;
    virtual const char* GetStatus() const = 0;
    // Also empties the status.
    virtual void SetTitle(TextView title) = 0;
    virtual void ClearTexts() = 0;

    virtual std::uint32_t GetStepCount() const = 0;
    // Forgets the steps and any cancellation, but not the texts.
    virtual void Reset() = 0;

    virtual void RequestCancel() = 0;
    // Answers whether there was a request. IsCanceled holds afterwards either way.
    virtual bool TakeCancelRequest() = 0;
    virtual bool IsCanceled() const = 0;
};

// Progress that nobody watches: it keeps the texts and the cancellation, and counts no steps.
class KProgress : public IRegister, public IProgress {
public:
    ~KProgress() override;

    // One object for the process, made on request and again after it has been destroyed. Threads that share
    // it must take turns, as reads do under the kit lock.
    static IProgress* GetDefaultProgress();

    void* QueryInterface(KInterfaceId id) override;
    void Destroy() override { delete this; }

    const char* GetTitle() const override { return title_.CStr(); }
    const char* GetStatus() const override { return status_.CStr(); }
    void SetTitle(TextView title) override;
    void ClearTexts() override { SetTitle(""); }

    std::uint32_t GetStepCount() const override { return 0; }
    void Reset() override;

    void RequestCancel() override { cancel_requested_ = true; }
    bool TakeCancelRequest() override;
    bool IsCanceled() const override { return cancel_taken_; }

private:
    KString title_;
    KString status_;
    bool cancel_requested_ = false;
    bool cancel_taken_ = false;
};

}  // namespace zntkit
