/*
 * Checks the two-step cancelling of a progress object and the lifetime of the shared default one,
 * which is made on demand and replaced after its destruction.
 */
#include "toolkit/object/legacy/progress.h"

#include <gtest/gtest.h>

namespace zntkit {
namespace {

TEST(Progress, TakingARequestCancelsWhetherOrNotThereWasOne) {
    KProgress progress;
    // Taking reports whether a request was waiting but cancels in both cases; a request alone
    // cancels nothing.
    EXPECT_FALSE(progress.TakeCancelRequest());
    EXPECT_TRUE(progress.IsCanceled());
    progress.Reset();
    progress.RequestCancel();
    EXPECT_FALSE(progress.IsCanceled());
    EXPECT_TRUE(progress.TakeCancelRequest());
}

TEST(Progress, DefaultObjectLastsUntilItIsDestroyed) {
    IProgress* progress = KProgress::GetDefaultProgress();
    progress->SetTitle("Reading");
    (new KProgress)->Destroy();
    EXPECT_STREQ(KProgress::GetDefaultProgress()->GetTitle(), "Reading");

    // The void pointer must be cast to exactly the interface that was asked for.
    auto* identity = static_cast<IRegister*>(progress->QueryInterface(KInterfaceId::kRegister));
    EXPECT_EQ(identity->QueryInterface(KInterfaceId::kProgress), progress);
    EXPECT_EQ(identity->QueryInterface(KInterfaceId::kPlug), nullptr);
    identity->Destroy();
    // Both earlier pointers are dangling now, and this call makes a fresh object with an empty
    // title.
    EXPECT_STREQ(KProgress::GetDefaultProgress()->GetTitle(), "");
}

}  // namespace
}  // namespace zntkit
