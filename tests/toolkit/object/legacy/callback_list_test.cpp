/*
 * Checks that a callback list stays usable while its own callbacks change it, and that a named
 * list lasts as long as its registrations. The fixture owns the list and is also the argument of
 * each call, so the action run by "c" can alter the list, the event or the fixture in the middle
 * of a round. The log then shows who was still called, newest registration first.
 */
#include "toolkit/object/legacy/callback_list.h"

#include <gtest/gtest.h>

#include <memory>

namespace zntkit {
namespace {

// Callbacks "a" to "d", which log their calls; "c" also runs an action the first time.
struct Callbacks {
    static void Call(void* context, void* argument, KCallbackEvent*, const KCallbackEntry&) {
        auto& self = *static_cast<Callbacks*>(argument);
        self.log += *static_cast<char*>(context);
        // Emptying the slot before the call lets an action store a follow-up for the next "c";
        // clearing it afterwards would erase that follow-up.
        if (self.log.back() == 'c' && self.action) std::exchange(self.action, nullptr)(self);
    }

    Callbacks() {
        for (char& name : names)
            list->Add(&name, Call);
    }
    void Invoke() { list->Invoke(this, &event); }

    char names[4] = {'a', 'b', 'c', 'd'};
    std::unique_ptr<KCallbackList> list = std::make_unique<KCallbackList>();
    KCallbackEvent event;
    void (*action)(Callbacks&) = nullptr;
    std::string log;
};

TEST(CallbackList, SurvivesWhatItsCallbacksDoToIt) {
    const std::pair<void (*)(Callbacks&), const char*> cases[] = {
        {[](Callbacks& c) { c.list->Remove(&c.names[2], Callbacks::Call); }, "dcba"},
        {[](Callbacks& c) { c.list->Remove(&c.names[3], Callbacks::Call); }, "dcba"},
        {[](Callbacks& c) { c.list->Remove(&c.names[0], Callbacks::Call); }, "dcb"},
        {[](Callbacks& c) { c.list->Clear(); }, "dc"},
        {[](Callbacks& c) { c.list.reset(); }, "dc"},
        {[](Callbacks& c) { c.event.stop = true; }, "dc"},
        {[](Callbacks& c) {
             // The nested round logs "dc", removes "b" and logs "a"; the outer round then resumes
             // after "c", finds "b" gone and logs its own "a".
             c.action = [](Callbacks& inner) { inner.list->Remove(&inner.names[1], Callbacks::Call); };
             c.Invoke();
         },
         "dcdcaa"},
    };
    for (const auto& [action, expected] : cases) {
        Callbacks callbacks;
        callbacks.action = action;
        callbacks.Invoke();
        EXPECT_EQ(callbacks.log, expected);
    }
}

TEST(CallbackList, NamedListGoesWithItsLastRegistration) {
    Callbacks callbacks;
    KCallbackRegistration first;
    first.Register("Saved", &callbacks.names[0], Callbacks::Call);
    {
        KCallbackRegistration second;
        second.Register("SAVED", &callbacks.names[1], Callbacks::Call);
        // All three spellings reach one list, because the names of lists ignore case.
        EXPECT_TRUE(KCallbackRegistry::Get().Invoke("saved", &callbacks, nullptr));
    }
    EXPECT_EQ(callbacks.log, "ba");
    EXPECT_TRUE(first.Withdraw());
    EXPECT_FALSE(KCallbackRegistry::Get().Contains("Saved"));
    EXPECT_FALSE(first.Withdraw());
}

}  // namespace
}  // namespace zntkit
