/*
 * Checks events, messages and notifications on their way from sender to receiver. Handlers,
 * listeners and the notification list append what reaches them to vectors, so one comparison
 * covers both delivery and order. The fixture's manager stands in the middle: it broadcasts events
 * to plugins, owns the emitter that objects send through, and holds the notification list until
 * that is cleared.
 */
#include <gmock/gmock.h>

#include <string>

#include "tests/support/manager_fixture.h"
#include "toolkit/object/localization_provider.h"
#include "toolkit/object/message/message_emitter.h"
#include "toolkit/object/message/notification_list.h"

namespace zntkit {
namespace {

using testing::ElementsAre;
using Messages = ManagerTest;

struct OtherEvent : kfbxevents::KFbxEvent<OtherEvent> {
    static constexpr char kEventName[] = "OtherEvent";
};

template <class Event>
class Recorder : public kfbxevents::KFbxEventHandler {
public:
    // The log is held by reference so that recorders on an object and on a plugin write into one
    // sequence.
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    std::uint32_t GetEventTypeId() const override { return Event::GetStaticTypeId(); }
    void Handle(const kfbxevents::KFbxEventBase& event) override { log_.push_back(event.GetEventName()); }

private:
    std::vector<std::string>& log_;
};

TEST_F(Messages, EventsReachOnlyHandlersOfTheirType) {
    struct Plugin : KFbxPlugin {
        void ShutDown() noexcept override {}
    };
    std::vector<std::string> log;
    KFbxObject* object = Make();
    object->AddHandler(std::make_unique<Recorder<OtherEvent>>(log));
    object->AddHandler(std::make_unique<Recorder<KFbxObjectPropertyChanged>>(log));
    auto plugin = std::make_unique<Plugin>();
    plugin->AddHandler(std::make_unique<Recorder<OtherEvent>>(log));
    manager->AddPlugin(std::move(plugin));

    // Creating and setting the property logs one event on the object, whose OtherEvent recorder
    // stays silent. The broadcast then reaches the plugin but not the object, or OtherEvent would
    // appear twice.
    KFbxPropertyHandle::CreateOnObject(object, "Value", DataType::kInteger).Set(1);
    manager->BroadcastEvent(OtherEvent());
    EXPECT_THAT(log, ElementsAre("KFbxObjectPropertyChanged", "OtherEvent"));
    EXPECT_EQ(KFbxEventTypeRegistry::GetTypeId("OtherEvent"), OtherEvent::GetStaticTypeId());
}

TEST_F(Messages, ObjectsSendThroughTheirManager) {
    struct Listener : KFbxMessageListener {
        void Receive(const KFbxMessage& message) override {
            // This unchecked cast holds only while the test emits nothing but KFbxLogMsg.
            categories.push_back(static_cast<const KFbxLogMsg&>(message).GetCategory());
        }
        std::vector<KString> categories;
    } listener, stranger;
    KFbxMessageEmitter* emitter = manager->GetMessageEmitter();
    EXPECT_EQ(emitter->AddListener(&listener), 0);
    // Removing a listener that was never added must leave the registered one in place.
    emitter->RemoveListener(&stranger);

    Make()->EmitMessage(KFbxLogMsg::CreateError("text", "id"));
    EXPECT_EQ(emitter->Emit(KFbxLogMsg("Unregistered")), 1);
    EXPECT_THAT(listener.categories, ElementsAre("ERROR", "LOG"));
    EXPECT_EQ(emitter->GetListener(1), nullptr);
}

TEST_F(Messages, FormatFillsPlaceholdersAndCutsToFit) {
    struct Provider : KFbxLocalizationProvider {
        const char* FindTranslation(const char* key) override {
            return KString(key) == "known" ? "<{a}>" : KString(key) == "one" ? "uno" : nullptr;
        }
    } provider;
    // The buffer takes nine characters and a terminator, so "oneoneonex" loses its x and counts as
    // not fitting. A placeholder without a field stays as written, and a backslash is dropped only
    // before a brace. With a provider, the id is looked up first, then the text itself, and field
    // values are translated too: "known" becomes "<{a}>", then "<uno>".
    const struct {
        const char *text_template, *id;
        KFbxLocalizationProvider* localization;
        const char* expected;
        bool fits;
    } cases[] = {
        {"{a}.{b}", "", nullptr, "one.{b}", true},       {"\\{a} \\x {", "", nullptr, "{a} \\x {", true},
        {"{a}{a}{a}x", "", nullptr, "oneoneone", false}, {"", "", nullptr, "untouched", false},
        {"plain", "known", &provider, "<uno>", true},    {"known", "unknown", &provider, "<uno>", true},
    };
    for (const auto& c : cases) {
        const auto message = KFbxLogMsg::CreateError(c.text_template, c.id);
        message->SetField("a", "one");
        // The first value given for a field wins.
        message->SetField("a", "ignored");
        char buffer[10] = "untouched";
        EXPECT_EQ(message->FormatMessage(buffer, sizeof buffer, c.localization), c.fits) << c.text_template;
        EXPECT_STREQ(buffer, c.expected);
    }
}

TEST_F(Messages, NotificationsAreFiledOnceAndWrittenWhenCleared) {
    struct List : KFbxNotificationList {
        explicit List(std::vector<int>& out) : written(out) { Start("log"); }
        void WriteOut() noexcept override {
            for (const Record& record : GetOutputLog()) {
                written.push_back(record.detail_index);
            }
        }
        void Close() noexcept override {}
        bool OnEnd() noexcept override { return true; }
        std::vector<int>& written;
    };
    std::vector<int> written;
    manager->SetUserNotification(std::make_unique<List>(written));
    KFbxNotificationList* list = manager->GetUserNotification();
    list->AddEntry(4, "first", "", 1);
    // An id already filed keeps its first entry, so this call changes nothing.
    list->AddEntry(4, "second", "", 1);
    EXPECT_EQ(list->AddDetail(5, "a"), -1);
    // The repeated and the empty detail still leave a record, but with index -1; "a" gets 0 and
    // "b" gets 1.
    for (const char* detail : {"a", "a", "", "b"}) {
        list->AddDetail(4, detail);
    }
    ASSERT_EQ(list->GetEntries().size(), 1u);
    EXPECT_EQ(list->GetEntries()[0]->name, "first");

    // Clearing triggers WriteOut and drops the list, which is why the results live in a vector
    // outside it.
    manager->ClearUserNotification();
    EXPECT_THAT(written, ElementsAre(0, -1, -1, 1));
    EXPECT_EQ(manager->GetUserNotification(), nullptr);
}

}  // namespace
}  // namespace zntkit
