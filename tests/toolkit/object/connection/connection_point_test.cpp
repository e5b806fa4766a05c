/*
 * Checks how points are linked as sources and destinations: which links are refused, what each end
 * is told, what remains when a point is destroyed, and how filtered views follow their parent.
 * Small subclasses of the filter and the point make the hidden side visible by counting holders
 * and logging notifications. The closing test applies a long random sequence to a point and a
 * vector and compares them, together with a view, after each step.
 */
#include "toolkit/object/connection/connection_point.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace zntkit {
namespace {

using Point = KFbxConnectionPoint;
using testing::ElementsAre;
using testing::IsEmpty;

// Only its address matters; the value is never read.
int mark;

// Accepts the points whose user data is `mark`.
class MarkedFilter : public KFbxConnectionPointFilter {
public:
    // Counts instead of managing a lifetime, because these filters are local variables of the
    // tests and must not be deleted by whoever releases them.
    KFbxConnectionPointFilter* Ref() override {
        ++holders;
        return this;
    }
    void Unref() override { --holders; }
    bool IsValid(const Point& point) const override { return point.GetUserData() == &mark; }
    // Makes any two filters of this class equal, which lets a second one lead to the view that
    // already exists.
    bool IsEqual(const KFbxConnectionPointFilter&) const override { return true; }

    int holders = 0;
};

// Logs "<name><event>@<index>".
class LoggingPoint : public Point {
public:
    LoggingPoint(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

    bool ConnectNotify(const Notification& notification) override {
        // Logged before the answer is given, so a refused step appears too. The entry "d4@1" means
        // that point d received event 4 with index 1.
        log_.push_back(name_ + std::to_string(static_cast<int>(notification.event)) + "@" +
                       std::to_string(notification.index));
        return accepts;
    }

    bool accepts = true;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

std::vector<Point*> SourcesOf(const Point& point) {
    std::vector<Point*> sources;
    for (int index = 0; index < point.GetSrcCount(); ++index)
        sources.push_back(point.GetSrc(index));
    return sources;
}

TEST(ConnectionPoint, PairConnectedTwiceIsDisconnectedNewestFirst) {
    Point a, b, destination;
    for (Point* source : {&a, &b, &a})
        EXPECT_TRUE(destination.ConnectSrc(source));
    // The sources are a, b, a, so the newest link to a has index 2. Seen from a, the destination
    // is listed twice and its newest link has index 1.
    EXPECT_EQ(destination.FindSrc(&a), 2);
    EXPECT_EQ(a.FindDst(&destination), 1);

    EXPECT_TRUE(a.DisconnectDst(&destination));
    EXPECT_THAT(SourcesOf(destination), ElementsAre(&a, &b));
    EXPECT_TRUE(destination.DisconnectSrc(&a));
    EXPECT_FALSE(destination.DisconnectSrc(&a));
    EXPECT_EQ(a.GetDstCount(), 0);
    EXPECT_EQ(destination.GetSrc(1), nullptr);
    EXPECT_EQ(destination.GetSrc(-1), nullptr);
}

TEST(ConnectionPoint, RefusalsChangeNothing) {
    MarkedFilter filter;
    std::vector<std::string> log;
    Point source, closed, filtered;
    LoggingPoint unwilling("", log);
    closed.SetFlag(Point::kAcceptsSources, false);
    filtered.SetFilter(&filter);
    unwilling.accepts = false;

    // One reason for refusal each: no point at all, the point itself, a flag that turns sources
    // away, a filter that wants other user data, and a notification answered with false.
    for (Point* destination : std::vector<Point*>{nullptr, &source, &closed, &filtered, &unwilling})
        EXPECT_FALSE(source.ConnectDst(destination));
    EXPECT_EQ(source.GetDstCount(), 0);
}

TEST(ConnectionPoint, DestroyedPointLeavesNoLinkBehind) {
    Point destination, source;
    {
        Point middle, one_way;
        middle.ConnectSrc(&source);
        middle.ConnectDst(&destination);
        EXPECT_TRUE(destination.ConnectSrc(&one_way, kOneWayConnection));
        EXPECT_TRUE(destination.IsConnectedSrc(&one_way));
        // A one-way link is known to the destination alone, yet it must also disappear from there
        // when one_way is destroyed.
        EXPECT_EQ(one_way.GetDstCount(), 0);
        // The flag turns away new sources, but must not keep the existing link to source from
        // being removed when middle is destroyed.
        middle.SetFlag(Point::kAcceptsSources, false);
    }
    EXPECT_THAT(SourcesOf(destination), IsEmpty());
    EXPECT_EQ(source.GetDstCount(), 0);
}

TEST(ConnectionPoint, BothEndsHearEachStepInOrder) {
    std::vector<std::string> log;
    Point older;
    LoggingPoint source("s", log), destination("d", log);
    // Takes index 0 in the destination, so that the link under test gets index 1 there and 0 in
    // the source, and the two ends can be told apart in the log.
    destination.ConnectSrc(&older);

    log.clear();
    destination.ConnectSrc(&source);
    destination.DisconnectSrc(&source);
    // The destination hears each step before the source. The index is -1 as long as the link has
    // no place in the lists.
    EXPECT_THAT(log, ElementsAre("d0@-1", "s1@-1", "d2@-1", "s3@-1", "d4@1", "s5@0",  //
                                 "d6@1", "s7@0", "d8@1", "s9@0"));

    log.clear();
    destination.SetFlag(Point::kOneWayDestination, true);
    destination.ConnectSrc(&source);
    destination.DisconnectSrc(&source);
    // With the destination one-way, the odd events, which went to the source, are gone.
    EXPECT_THAT(log, ElementsAre("d0@-1", "d2@-1", "d4@1", "d6@1", "d8@1"));
}

TEST(ConnectionPoint, ViewIsSharedByEqualFiltersAndActsOnItsParent) {
    MarkedFilter filter, equal_filter;
    Point first(&mark), plain, second(&mark);
    {
        Point destination;
        destination.ConnectSrc(&first);
        destination.ConnectSrc(&plain);
        Point* view = destination.GetSubConnectionPoint(&filter);
        EXPECT_EQ(destination.GetSubConnectionPoint(&equal_filter), view);
        EXPECT_EQ(destination.GetSubConnectionPoint(nullptr), &destination);

        // The view applies its filter to new links, so plain is refused here although the parent
        // accepted it.
        EXPECT_FALSE(view->ConnectSrc(&plain));
        EXPECT_TRUE(view->ConnectSrc(&second));
        EXPECT_TRUE(view->DisconnectSrc(&first));
        EXPECT_THAT(SourcesOf(*view), ElementsAre(&second));
        EXPECT_THAT(SourcesOf(destination), ElementsAre(&plain, &second));
        EXPECT_EQ(filter.holders, 1);
    }
    EXPECT_EQ(filter.holders, 0);
}

TEST(ConnectionPoint, HoldsMoreThan256Views) {
    struct UniqueFilter : KFbxConnectionPointFilter {
        bool IsValid(const Point&) const override { return true; }
    } filter;
    Point source, destination;
    std::vector<Point*> views;
    // 300 goes past the 256 values that one byte can tell apart. The source is connected
    // afterwards, so that single call has to reach the views already made.
    for (int count = 0; count < 300; ++count)
        views.push_back(destination.GetSubConnectionPoint(&filter));

    destination.ConnectSrc(&source);
    for (const Point* view : views)
        EXPECT_EQ(view->GetSrcCount(), 1);
}

TEST(ConnectionPoint, ListAndViewKeepTheirOrderThroughRandomChanges) {
    MarkedFilter filter;
    std::vector<std::unique_ptr<Point>> sources;
    for (int index = 0; index < 150; ++index)
        sources.push_back(std::make_unique<Point>(index % 3 == 0 ? &mark : nullptr));
    Point destination;
    const Point* view = destination.GetSubConnectionPoint(&filter);

    std::vector<Point*> expected;
    // The fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937 random(1);
    for (int step = 0; step < 2400; ++step) {
        Point* source = sources[random() % sources.size()].get();
        // Blocks of 400 steps alternate between connecting seven times in ten and once in ten, so
        // the list repeatedly grows and then shrinks.
        const unsigned connects_in_ten = step / 400 % 2 == 0 ? 7 : 1;
        if (random() % 10 < connects_in_ten) {
            destination.ConnectSrc(source);
            expected.push_back(source);
        } else {
            const auto newest = std::find(expected.rbegin(), expected.rend(), source);
            // Turns the reverse position into an index: with x, y, x and a search for x, the
            // distance to rend is 3 and the index 2. If nothing is found the distance is 0, which
            // gives the -1 expected of FindSrc.
            ASSERT_EQ(destination.FindSrc(source), expected.rend() - newest - 1);
            ASSERT_EQ(destination.DisconnectSrc(source), newest != expected.rend());
            // The base() of a reverse iterator points one element further on, so stepping on first
            // makes it name the element that was found.
            if (newest != expected.rend()) expected.erase(std::next(newest).base());
        }
        ASSERT_EQ(SourcesOf(destination), expected);
        // The view must show the marked sources in the parent's order, repeated links included.
        std::vector<Point*> marked = expected;
        std::erase_if(marked, [](const Point* point) { return !point->GetUserData(); });
        ASSERT_EQ(SourcesOf(*view), marked);
    }
}

}  // namespace
}  // namespace zntkit
