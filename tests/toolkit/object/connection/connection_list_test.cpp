/*
 * Drives a ConnectionList through appends and removals and compares it with a plain vector after
 * each step. The helper class makes the same change to both, then asks the list for its count, its
 * entries, the index of each serial and the newest connection of each point. The tests choose
 * sequences that leave gaps at the front, in the middle and at the end, and sizes around powers of
 * two.
 */
#include "toolkit/object/connection/connection_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "toolkit/object/connection/connection_point.h"

namespace zntkit {
namespace {

using Connection = ConnectionList::Connection;

// A list beside a plain vector of what it should hold; Check compares every answer of the list with it.
class ListBesideModel {
public:
    void Append(int count = 1) {
        for (; count > 0; --count) {
            // Point and type follow from the serial: serial 7 gets point 2 and type 1. Points
            // repeat every five serials, so FindLast has to choose between several connections of
            // one point.
            const Connection connection{&points_[next_serial_ % points_.size()], next_serial_,
                                        static_cast<ConnectionType>(next_serial_ % 3)};
            ++next_serial_;
            list_.Append(connection);
            model_.push_back(connection);
        }
    }

    // A negative index counts from the end.
    void RemoveAt(int index) {
        const auto position = model_.begin() + (index < 0 ? static_cast<int>(model_.size()) + index : index);
        // The serial is read while the position is still valid; erasing from the vector ends that.
        // The index must name a held connection, so the list can't be empty here.
        removed_.push_back(position->serial);
        list_.Remove(position->serial);
        model_.erase(position);
    }

    // Removes connections that the list doesn't hold: the one removed last, one never made, and serial 0.
    void RemoveAbsent() {
        // Serials start at 1, so 0 is never given out, and next_serial_ belongs to the next
        // append. A list that acted on one of these would differ from the model in the following
        // Check.
        for (const ConnectionSerial serial :
             {removed_.empty() ? 0 : removed_.back(), next_serial_, ConnectionSerial{0}})
            list_.Remove(serial);
    }

    int Count() const { return static_cast<int>(model_.size()); }

    void Check(const std::string& step) const {
        // A failed ASSERT leaves only Check, not the test that called it. The trace tells which
        // step went wrong.
        SCOPED_TRACE(step);
        ASSERT_EQ(list_.GetCount(), Count());
        for (int index = 0; index < Count(); ++index) {
            const Connection held = list_.At(index);
            const Connection& expected = model_[static_cast<std::size_t>(index)];
            ASSERT_EQ(held.point, expected.point) << "at " << index;
            ASSERT_EQ(held.serial, expected.serial) << "at " << index;
            ASSERT_EQ(held.type, expected.type) << "at " << index;
            ASSERT_EQ(list_.IndexOf(expected.serial), index);
        }
        // Serials aren't reused, so a removed one must stay unknown however many appends follow.
        for (const ConnectionSerial serial : removed_)
            ASSERT_EQ(list_.IndexOf(serial), -1) << "removed " << serial;
        for (const KFbxConnectionPoint& point : points_) {
            const auto newest =
                std::find_if(model_.rbegin(), model_.rend(),
                             [&point](const Connection& held) { return held.point == &point; });
            ASSERT_EQ(list_.FindLast(&point),
                      newest == model_.rend() ? std::nullopt : std::optional(newest->serial));
        }
    }

private:
    std::array<KFbxConnectionPoint, 5> points_;
    ConnectionList list_;
    std::vector<Connection> model_;
    std::vector<ConnectionSerial> removed_;
    ConnectionSerial next_serial_ = 1;
};

TEST(ConnectionList, CountsAndIndicesFollowRemovalsAndLaterAppends) {
    struct Case {
        const char* name;
        int first_count;
        std::vector<int> removals;
        int later_appends;
    };
    // Indices refer to the list as it stands after the earlier removals. "In the middle" starts
    // with serials 1 to 9 and removes 5, 4, 8 and 2, leaving 1, 3, 6, 7 and 9. In the case with
    // 33, removal i hits serial 2i + 1, which leaves the even serials and 33.
    const Case cases[] = {
        {"in the middle", 9, {4, 3, 5, 1}, 6},
        {"at the end", 8, {-1, -1, -1}, 4},
        {"at the end behind gaps", 12, {2, 5, -1, -1, 7, -1}, 9},
        {"all but one", 8, {0, 0, 0, 0, 0, 0, 0}, 5},
        {"all but the last", 8, {-2, -2, -2, -2, -2, -2, -2}, 5},
        {"all of them", 6, {3, 0, -1, 0, 0, 0}, 3},
        {"until the gaps outnumber the connections", 16, {1, 2, 3, 4, 5, 6, 7, 1, 2}, 20},
        {"every other one, past a power of two",
         33,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         40},
        {"the only one", 1, {0}, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ListBesideModel list;
        list.Append(test.first_count);
        list.Check("filled");
        for (const int index : test.removals) {
            list.RemoveAt(index);
            list.Check("removed " + std::to_string(index));
            list.RemoveAbsent();
            list.Check("removed again after " + std::to_string(index));
        }
        for (int append = 0; append < test.later_appends; ++append) {
            list.Append();
            list.Check("appended " + std::to_string(append));
        }
        // Removals after appends must still find their way through old and new slots.
        while (list.Count() > 1) {
            // Half the count is a valid index for any list that isn't empty, and the loop stops
            // with one connection left.
            list.RemoveAt(list.Count() / 2);
            list.Check("emptied to " + std::to_string(list.Count()));
        }
    }
}

TEST(ConnectionList, EndOfAPowerOfTwoListTakesAlternatingAppendsAndRemovals) {
    for (const bool gap_in_front : {false, true}) {
        SCOPED_TRACE(gap_in_front ? "with a gap in front" : "without gaps");
        ListBesideModel list;
        list.Append(64);
        if (gap_in_front) list.RemoveAt(10);
        for (int round = 0; round < 70; ++round) {
            // Even rounds append one and odd rounds two, and each removes one, so the list grows
            // by one every second round: 64 becomes 99 after 70 rounds, or 63 becomes 98 with the
            // gap.
            list.Append(round % 2 + 1);
            list.Check("appended in round " + std::to_string(round));
            list.RemoveAt(-1);
            list.Check("removed in round " + std::to_string(round));
        }
    }
}

}  // namespace
}  // namespace zntkit
