/*
 * Checks how plugs link to each other: who is notified and may refuse, how filtered child plugs
 * mirror their parent's sources, and what happens to links when either end is deleted. A link is
 * normally recorded at both ends, while a one-way link is known to its destination only. Tests of
 * handles and of type ids also depend on state shared by the process, so start-ups are paired with
 * shut-downs.
 */
#include "toolkit/object/legacy/plug.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <random>

#include "toolkit/object/legacy/object.h"

namespace zntkit {
namespace {

using testing::ElementsAre;

constexpr KPlugFilter kObjectsOnly(KPlugTypeId::kObject);

std::vector<KPlug*> SourcesOf(const KPlug& plug) {
    std::vector<KPlug*> sources;
    for (int i = 0; i < plug.GetSrcCount(); ++i)
        sources.push_back(plug.GetSrc(i));
    return sources;
}

// Writes its name and the code of every notice to a shared log.
struct LoggingPlug : KPlug {
    LoggingPlug(const char* name, std::string& log) : name(name), log(log) {}
    bool Notify(const KPlugNotice& notice) override {
        log += name + std::to_string(static_cast<int>(notice.code)) + " ";
        // A plug without an answer function agrees to everything.
        return !answer || answer(notice);
    }

    const char* name;
    // The log is held by reference and destructors may still write to it, so tests declare it
    // before their plugs.
    std::string& log;
    std::function<bool(const KPlugNotice&)> answer;
};

TEST(Plug, ChangesAreAnnouncedToTheDestinationFirstAndToViewsLast) {
    std::string log;
    LoggingPlug source("s", log), destination("d", log), view("v", log), spare("n", log);
    view.SetFilter({}, true);
    destination.AddChild(&view);

    EXPECT_TRUE(destination.ConnectSrc(&source));
    // The even codes go to the destination side and the odd ones to the source: 0 and 1 ask, 2 and
    // 3 precede the link, 4 and 5 follow it.
    EXPECT_EQ(std::exchange(log, ""), "d0 s1 d2 s3 v0 v2 d4 s5 v4 ");
    EXPECT_TRUE(source.ReplaceDst(&destination, &spare, 0));
    // A replacement is a full disconnection (6 to 9) followed by a full connection (0 to 5),
    // enclosed by 12 and 10 at the start and by 13 and 11 at the end.
    EXPECT_EQ(std::exchange(log, ""), "d12 s10 v12 d6 s7 v6 d8 s9 v8 n0 s1 n2 s3 n4 s5 d13 s11 v13 ");
    EXPECT_TRUE(spare.ConnectSrc(&destination, KPlug::kOneWay));
    // The source of a one-way link hears nothing and does not list the destination.
    EXPECT_EQ(log, "n0 n2 n4 ");
    EXPECT_EQ(destination.GetDstCount(), 0);
}

TEST(Plug, RefusalsChangeNothing) {
    std::string log;
    LoggingPlug unwilling("u", log);
    // This parent accepts its own notices but refuses those passed on from its child, which is
    // enough to stop a connection to the child.
    unwilling.answer = [](const KPlugNotice& notice) { return !notice.chain; };
    KPlug plug, child, closed, choosy;
    unwilling.AddChild(&child);
    closed.SetPlugFlag(KPlug::Flag::kAcceptsSources, false);
    choosy.SetFilter(kObjectsOnly);
    // Each destination is refused for its own reason: it is the source itself, its parent objects,
    // it takes no sources, its filter admits objects only, or it is null.
    for (KPlug* destination : {&plug, &child, &closed, &choosy, static_cast<KPlug*>(nullptr)}) {
        EXPECT_FALSE(plug.ConnectDst(destination));
        EXPECT_FALSE(KPlug::Disconnect(&plug, destination));
    }
    EXPECT_EQ(plug.GetDstCount(), 0);
    // Adopting its own parent would close a loop.
    EXPECT_FALSE(child.AddChild(&unwilling));
}

TEST(Plug, FilteredPlugsKeepTheirParentsOrder) {
    KPlug hub, plain;
    KObject a, b, c;
    for (KPlug* source : std::initializer_list<KPlug*>{&a, &plain, &b})
        hub.ConnectSrc(source);
    KPlug* view = hub.GetFilteredPlug(kObjectsOnly);
    EXPECT_THAT(SourcesOf(*view), ElementsAre(&a, &b));

    // Connecting through the view inserts into the hub, in front of plain, although the view does
    // not show plain itself.
    KPlug::Connect(&c, nullptr, view, &plain);
    EXPECT_FALSE(view->ConnectSrc(&plain));
    hub.ConnectSrc(&a);
    EXPECT_THAT(SourcesOf(hub), ElementsAre(&a, &c, &plain, &b, &a));
    EXPECT_THAT(SourcesOf(*view), ElementsAre(&a, &c, &b, &a));

    EXPECT_TRUE(KPlug::Disconnect(&a, view));
    EXPECT_TRUE(hub.ReplaceSrc(&a, &b, 0));
    // The hub was a, c, plain, b, a. Disconnecting drops one link to a and leaves a, c, plain, b;
    // the replacement then turns the first into b.
    EXPECT_THAT(SourcesOf(*view), ElementsAre(&b, &c, &b));
    EXPECT_EQ(hub.GetFilteredPlug(kObjectsOnly), view);
    // A filter that each plug passes needs no view, so the hub returns itself.
    EXPECT_EQ(hub.GetFilteredPlug(KPlugFilter(KPlugTypeId::kPlug)), &hub);
}

TEST(Plug, FilteredPlugsAreLimited) {
    KPlug hub, source;
    std::vector<KPlug> views(KPlug::kMaxFilteredPlugs);
    for (KPlug& view : views) {
        view.SetFilter({}, true);
        ASSERT_TRUE(hub.AddChild(&view));
    }
    // Making the view would need one more child than the limit allows.
    EXPECT_EQ(hub.GetFilteredPlug(kObjectsOnly), nullptr);
    hub.ConnectSrc(&source);
    EXPECT_EQ(views.back().GetSrc(0), &source);
    hub.DisconnectAllSrc();
    EXPECT_EQ(views.back().GetSrcCount(), 0);
}

TEST(Plug, ANotificationMayDeleteTheOtherEnd) {
    for (const KNoticeCode moment :
         {KNoticeCode::kMayConnectSrc, KNoticeCode::kConnectingSrc, KNoticeCode::kConnectedSrc,
          KNoticeCode::kDisconnectingSrc, KNoticeCode::kDisconnectedSrc}) {
        std::string log;
        auto source = std::make_unique<KPlug>();
        LoggingPlug destination("d", log);
        destination.answer = [&](const KPlugNotice& notice) {
            // The first three moments fall within ConnectSrc and the last two within
            // DisconnectAllSrc, so each call has to cope with its source vanishing halfway.
            if (notice.code == moment) source.reset();
            return true;
        };
        destination.ConnectSrc(source.get());
        destination.DisconnectAllSrc();
        EXPECT_EQ(source, nullptr);
        EXPECT_EQ(destination.GetSrcCount(), 0);
    }
}

TEST(Plug, NoLinkOutlivesEitherEnd) {
    // A fixed seed repeats the same sequence of steps, so a failure can be reproduced.
    std::mt19937 random(7);
    std::array<std::unique_ptr<KPlug>, 6> plugs;
    for (auto& plug : plugs)
        plug = std::make_unique<KObject>();
    for (int step = 0; step < 5000; ++step) {
        auto& plug = plugs[random() % plugs.size()];
        // Both picks may be the same plug, and the ends fetched with GetDst or GetSrc below may be
        // null; the calls have to take either.
        KPlug* other = plugs[random() % plugs.size()].get();
        switch (random() % 8) {
            case 0: plug = random() % 2 ? std::make_unique<KObject>() : std::make_unique<KPlug>(); break;
            case 1: plug->ConnectSrc(other, KPlug::kOneWay); break;
            case 2: plug->DisconnectSrcAt(0); break;
            case 3: plug->ReplaceDst(plug->GetDst(0), other, 1); break;
            case 4: plug->SetPlugFlag(KPlug::Flag::kAcceptsSources, random() % 2); break;
            case 5: plug->AddChild(other); break;
            default: KPlug::Connect(other, other->GetDst(0), plug.get(), plug->GetSrc(1));
        }
        for (const auto& holder : plugs) {
            std::vector<KPlug*> objects = SourcesOf(*holder);
            std::erase_if(objects, [](const KPlug* source) { return !source->IsA(KPlugTypeId::kObject); });
            // The view is kept up to date step by step, so it is compared with a list filtered
            // afresh from the parent's sources.
            ASSERT_EQ(SourcesOf(*holder->GetFilteredPlug(kObjectsOnly)), objects);
            // The check starts from destinations because a source does not know about its one-way
            // links.
            for (int i = 0; i < holder->GetDstCount(); ++i)
                ASSERT_TRUE(holder->GetDst(i)->IsConnectedSrc(holder.get()));
        }
    }
}

TEST(Plug, HandlesNeverNameAnotherPlug) {
    KPlug survivor;
    EXPECT_FALSE(survivor.GetHandle().IsValid());
    KPlug::StartUp();
    // The temporary plug dies at the end of this statement, leaving a handle to nothing.
    const HdlKObject gone = KPlug().GetHandle();
    const HdlKObject before_restart = survivor.GetHandle();
    EXPECT_EQ(gone.GetPlug(), nullptr);
    EXPECT_EQ(survivor.GetHandle(), before_restart);

    // Start-ups are counted: this inner pair leaves the handles alone, while the last shut-down
    // below ends them even for a plug that is still alive.
    KPlug::StartUp();
    KPlug::ShutDown();
    EXPECT_EQ(before_restart.GetPlug(), &survivor);
    KPlug::ShutDown();
    KPlug::StartUp();
    EXPECT_EQ(survivor.GetHandle().GetPlug(), &survivor);
    EXPECT_EQ(before_restart.GetPlug(), nullptr);
    KPlug::ShutDown();
}

TEST(Plug, TypesFollowTheirRegisteredParents) {
    for (int id = 1; id <= 21; ++id)
        EXPECT_EQ(KPlugTypeInfo::Find(KPlugTypeId{id})->id, KPlugTypeId{id});
    EXPECT_STREQ(KPlugTypeInfo::Find(KPlugTypeId{15})->name, "KProperty");
    EXPECT_FALSE(KPlug::GetFilter(KPlugTypeId{0}));

    struct Added : KObject {
        KPlugTypeId GetTypeId() const override {
            // The static keeps registration to a single time, although GetTypeId is called again
            // by the checks below.
            static const KPlugTypeId id = *RegisterType("Added", KPlugTypeId::kEntity);
            return id;
        }
    } added;
    // The built-in types take ids 1 to 21, so this holds only while no other test in the process
    // registers a type earlier.
    EXPECT_EQ(added.GetTypeId(), KPlugTypeId{22});
    EXPECT_STREQ(added.GetTypeName(), "Added");
    // Ancestry follows the registered parent kEntity and not the C++ base class, which is KObject.
    EXPECT_TRUE(added.IsA(KPlugTypeId::kFBObject));
    EXPECT_TRUE(added.IsA(KPlugTypeId::kPlug));
    EXPECT_FALSE(added.IsA(KPlugTypeId::kProperty));
}

}  // namespace
}  // namespace zntkit
