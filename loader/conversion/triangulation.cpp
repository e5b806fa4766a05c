#include "loader/conversion/triangulation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <tuple>
#include <utility>

#include "loader/conversion/orientation.h"
#include "loader/conversion/place_rings.h"
#include "toolkit/core/allowance.h"
#include "toolkit/core/numbers.h"
#include "toolkit/geometry/mesh/mesh.h"

namespace zntkit::loader {
namespace {

using Position = std::uint32_t;

bool IsSame(Point2 a, Point2 b) {
    return a.x == b.x && a.y == b.y;
}

// Rounding a coordinate to a float moves it by at most this share of its size.
constexpr double kFloatRounding = 0x1p-24;

// Its length is twice the polygon's area, however the polygon bends out of its plane.
KFbxVector4 ComputeNewellNormal(std::span<const KFbxVector4> corners) {
    KFbxVector4 normal = kZeroVector;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const KFbxVector4& a = corners[i];
        const KFbxVector4& b = corners[(i + 1) % corners.size()];
        normal.x += (a.y - b.y) * (a.z + b.z);
        normal.y += (a.z - b.z) * (a.x + b.x);
        normal.z += (a.x - b.x) * (a.y + b.y);
    }
    return normal;
}

// Scaling by a power of two keeps the sign of every turn and the share of every tolerance. A polygon far
// smaller or larger than a unit is brought to about one: the normal's length takes its coordinates to the
// fourth power and the test of a bend to the second, which would leave the doubles, and the polygon would
// count as convex.
void BringNearOne(std::span<KFbxVector4> corners) {
    constexpr int kFarthest = 200;  // powers of two either way
    double largest = 0;
    for (const KFbxVector4& corner : corners) {
        largest = std::max({largest, std::fabs(corner.x), std::fabs(corner.y), std::fabs(corner.z)});
    }
    if (!(largest > 0 && std::isfinite(largest))) return;
    const int exponent = std::ilogb(largest);
    if (std::abs(exponent) <= kFarthest) return;
    for (KFbxVector4& corner : corners) {
        for (int axis = 0; axis < 3; ++axis) {
            corner[axis] = std::ldexp(corner[axis], -exponent);
        }
    }
}

// The corners in the plane of the normal, turning to the left.
void Project(std::span<const KFbxVector4> corners, const KFbxVector4& normal, HookVector<Point2>& points) {
    int axis = 0;
    for (int other = 1; other < 3; ++other) {
        if (std::fabs(normal[other]) > std::fabs(normal[axis])) axis = other;
    }
    int first = (axis + 1) % 3;
    int second = (axis + 2) % 3;
    if (normal[axis] < 0) std::swap(first, second);
    points.clear();
    double largest = 0;
    for (const KFbxVector4& corner : corners) {
        points.push_back({corner[first], corner[second]});
        largest = std::max({largest, std::fabs(points.back().x), std::fabs(points.back().y)});
    }
    // A corner that lies within the rounding of the polygon's coordinates of the one before it takes that
    // one's place, as where a corner is listed again a step off the plane too short to tell in the plane.
    // Else the short edge between them splits their bend into two turns that may each turn to the left by a
    // little, so that no corner is seen to bend back there, and the polygon is fanned or cut across the bend.
    const double close = 2 * kFloatRounding * largest;
    const auto is_close = [&](Point2 a, Point2 b) {
        return std::fabs(a.x - b.x) <= close && std::fabs(a.y - b.y) <= close;
    };
    for (std::size_t corner = 1; corner < points.size(); ++corner) {
        if (is_close(points[corner - 1], points[corner])) points[corner] = points[corner - 1];
    }
    const Point2 last = points.back();
    if (points.size() > 1 && !IsSame(last, points.front()) && is_close(last, points.front())) {
        for (std::size_t corner = points.size(); corner-- > 1 && IsSame(points[corner], last);) {
            points[corner] = points.front();
        }
    }
}

// Whether corner b, between edges from a and to c, bends back: to the right, or straight back along the edge
// that came in. A turn that rounding the three points to floats could make or undo counts as straight, so the
// tolerance is in the size of their coordinates rather than on the angle: a long, thin polygon keeps a dent
// that is small beside its length but not beside the precision of its coordinates.
bool BendsBack(Point2 a, Point2 b, Point2 c) {
    const auto size = [](Point2 p) { return std::max(std::fabs(p.x), std::fabs(p.y)); };
    const Point2 in{b.x - a.x, b.y - a.y};
    const Point2 out{c.x - b.x, c.y - b.y};
    // Moving each coordinate of a, b and c by its rounding moves the turn by at most this.
    const double tolerance = 2 * kFloatRounding * std::max({size(a), size(b), size(c)}) *
                             (std::fabs(in.x) + std::fabs(in.y) + std::fabs(out.x) + std::fabs(out.y));
    const double turn = in.x * out.y - in.y * out.x;
    return turn < -tolerance || (turn <= tolerance && in.x * out.x + in.y * out.y < 0);
}

// Whether the direction of the edges, turning at b from the edge from a to the edge to c, at a corner that
// doesn't bend back, passes that of the first axis, and which way: 1 turning to the left, -1 to the right
// within the tolerance for straightness.
int CrossingOfTheAxis(Point2 a, Point2 b, Point2 c) {
    const double in_y = b.y - a.y;
    const double out_y = c.y - b.y;
    if (in_y < 0 && out_y >= 0) return Orient(a, b, c) > 0 ? 1 : 0;
    if (in_y >= 0 && out_y < 0) return Orient(a, b, c) < 0 ? -1 : 0;
    return 0;
}

// Whether no corner of the projected polygon bends back, and its edges turn once around, not twice as where
// it touches itself at a corner and passes its parts in the wrong order. An edge without length is passed
// over, so that a repeated corner bends as the corner it repeats. A polygon whose turns are not numbers
// counts as convex.
bool IsConvex(std::span<const Point2> points) {
    const std::size_t count = points.size();
    std::optional<std::size_t> first_edge;
    std::size_t in_from = 0;  // where the last edge with length starts
    int turns = 0;
    const auto bends_back = [&](std::size_t from, std::size_t corner, std::size_t to) {
        const Point2 a = points[from];
        const Point2 b = points[corner];
        const Point2 c = points[to];
        if (BendsBack(a, b, c)) return true;
        turns += CrossingOfTheAxis(a, b, c);
        return false;
    };
    for (std::size_t from = 0; from < count; ++from) {
        const std::size_t to = (from + 1) % count;
        if (IsSame(points[from], points[to])) continue;
        if (!first_edge) {
            first_edge = from;
        } else if (bends_back(in_from, from, to)) {
            return false;
        }
        in_from = from;
    }
    return !first_edge || (!bends_back(in_from, *first_edge, (*first_edge + 1) % count) && turns < 2);
}

// Cuts polygons that turn to the left into triangles, one ear at a time: a corner whose triangle with its two
// neighbours holds no other corner. Only corners that bend back can lie inside such a triangle, so those are
// kept in a list of their own. Where the polygon touches itself, another corner at the place of the ear's tip
// may send an edge into the triangle without any corner inside it, so the corners at each place are linked.
//
// A corner that is found not to be an ear stays so for as long as it keeps its neighbours and the corner in
// its way still bends back, or keeps its edges. So the search for the next ear passes over it, and only looks
// at the candidates: the corners that have not been tested since the last change that may have made them
// ears. The corners stay in the order of their positions as corners are cut off, so the first candidate after
// a corner is found by its position.
//
// Its lists are kept from one polygon to the next.
class EarClipper {
public:
    // Answers false, and adds nothing, when the work is spent before the first ear.
    bool Cut(std::span<const Point2> points, Allowance& work, HookVector<Position>& triangles) {
        const std::size_t start = triangles.size();
        Start(points);
        int remaining = static_cast<int>(points.size());
        DropRepeatedCorners(remaining, triangles);
        ListReflexCorners();
        // Looking for the first ear at the second corner, and then at the corner after each ear, cuts the fan
        // wherever its triangles are ears.
        int current = next_[0];
        unsettled_.clear();
        for (int corner = next_[0]; corner != 0; corner = next_[corner]) {
            unsettled_.push_back(corner);
        }
        unsettled_.push_back(0);
        DropDegenerateCorners(current, remaining, triangles);
        for (bool is_first = true; remaining > 3; is_first = false) {
            const std::optional<int> ear = FindEar(current, work);
            if (!ear) {
                if (!is_first) break;
                triangles.resize(start);
                return false;
            }
            Emit(previous_[*ear], *ear, next_[*ear], triangles);
            unsettled_.push_back(previous_[*ear]);
            current = Remove(*ear);
            unsettled_.push_back(current);
            --remaining;
            DropDegenerateCorners(current, remaining, triangles);
        }
        FanOut(current, remaining, triangles);
        return true;
    }

private:
    static constexpr int kNone = -1;
    static constexpr int kWordBits = 64;
    // The work of one exact turn, about as long as testing this many corners against an ear's sides. Few
    // turns need one, but a file can put many corners a hair off an ear's sides or corners, where each does.
    static constexpr std::int64_t kExactTurnWork = 128;
    // The work of looking closely at a corner that the filters marked only for their wider bound, which only
    // a file that puts many corners a hair off an ear's sides makes common.
    static constexpr std::int64_t kLooseMarkWork = 8;
    // The work of passing over a marked corner at the place of one of the ear's own, which the filters can't
    // tell and which takes about twice as long again as marking it. Only a file that brings many corners that
    // bend back to one place, as a polygon touching itself there again and again, makes it common.
    static constexpr std::int64_t kOwnPlaceMarkWork = 2;

    void Start(std::span<const Point2> points) {
        points_ = points;
        const int count = static_cast<int>(points.size());
        previous_.resize(count);
        next_.resize(count);
        for (int i = 0; i < count; ++i) {
            previous_[i] = i == 0 ? count - 1 : i - 1;
            next_[i] = i == count - 1 ? 0 : i + 1;
        }
        place_in_reflex_.assign(count, kNone);
        obstacle_.assign(count, kNone);
        first_blocked_.assign(count, kNone);
        next_blocked_.resize(count);
        previous_blocked_.resize(count);
        candidates_.assign((count + kWordBits - 1) / kWordBits, ~std::uint64_t{0});
        if (count % kWordBits != 0) candidates_.back() >>= kWordBits - count % kWordBits;
        reflex_.clear();
        reflex_x_.clear();
        reflex_y_.clear();
        rings_.Link(points);
        // A coordinate that is not a number bounds no turn, and leaves every corner to the exact test.
        largest_ = 0;
        for (const Point2 p : points) {
            const bool is_number = !std::isnan(p.x) && !std::isnan(p.y);
            largest_ = is_number ? std::max({largest_, std::fabs(p.x), std::fabs(p.y)})
                                 : std::numeric_limits<double>::infinity();
        }
    }

    // A corner at the position of the one before it closes an edge without length. Each gets its triangle
    // without area first, and leaves the polygon as it was. The first corner stays, as the fan's would.
    void DropRepeatedCorners(int& remaining, HookVector<Position>& triangles) {
        const int count = static_cast<int>(points_.size());
        for (int corner = 1; corner < count && remaining > 3; ++corner) {
            if (!IsSame(points_[corner], points_[previous_[corner]])) continue;
            Emit(previous_[corner], corner, next_[corner], triangles);
            Unlink(corner);
            --remaining;
        }
        while (remaining > 3 && IsSame(points_[previous_[0]], points_[0])) {
            const int last = previous_[0];
            Emit(previous_[last], last, 0, triangles);
            Unlink(last);
            --remaining;
        }
    }

    // A polygon that touches itself at a corner may, once the corners between are cut off, bring the two
    // copies of that corner together, or leave a corner that goes out and comes back to the same place.
    // Either bounds no area: such a corner gets its triangle without area before any ear is looked for, as a
    // repeated corner does, since the ear test passes over corners at the place of the ear's own.
    void DropDegenerateCorners(int& current, int& remaining, HookVector<Position>& triangles) {
        while (!unsettled_.empty() && remaining > 3) {
            const int corner = unsettled_.back();
            unsettled_.pop_back();
            if (next_[previous_[corner]] != corner) continue;  // cut off already
            int degenerate = kNone;
            if (IsSame(points_[corner], points_[next_[corner]])) {
                degenerate = next_[corner];
            } else if (IsSame(points_[previous_[corner]], points_[next_[corner]])) {
                degenerate = corner;
            }
            if (degenerate == kNone) continue;
            Emit(previous_[degenerate], degenerate, next_[degenerate], triangles);
            unsettled_.push_back(previous_[degenerate]);
            current = Remove(degenerate);
            unsettled_.push_back(current);
            --remaining;
        }
    }

    void ListReflexCorners() {
        int corner = 0;
        do {
            if (IsReflex(corner)) AddReflex(corner);
            corner = next_[corner];
        } while (corner != 0);
    }

    void FanOut(int first, int remaining, HookVector<Position>& triangles) {
        for (; remaining > 2; --remaining) {
            const int second = next_[first];
            Emit(first, second, next_[second], triangles);
            Unlink(second);
        }
    }

    // The first ear from `current` on. Without an ear the polygon crosses itself or has no area: any cut ends
    // the search, and `current` is as good as any. Nothing once the work is spent. Each word of the
    // candidates that it reads is charged, so that a search that finds its ear soon costs little however many
    // corners the polygon has.
    std::optional<int> FindEar(int current, Allowance& work) {
        const int count = static_cast<int>(points_.size());
        if (!work.Charge(1)) return std::nullopt;
        for (const auto& [from, to] : {std::pair{current, count}, std::pair{0, current}}) {
            for (int corner = from;; ++corner) {
                int words = 0;
                corner = FindCandidate(corner, to, words);
                if (!work.Charge(words)) return std::nullopt;
                if (corner == kNone) break;
                switch (Examine(corner, work)) {
                    case Verdict::kEar: return corner;
                    case Verdict::kNotEar: SetCandidate(corner, false); break;
                    case Verdict::kSpent: return std::nullopt;
                }
            }
        }
        return current;
    }

    enum class Verdict { kEar, kNotEar, kSpent };

    Verdict Examine(int corner, Allowance& work) {
        if (IsInReflex(corner)) return work.Charge(1) ? Verdict::kNotEar : Verdict::kSpent;
        if (!work.Charge(1 + static_cast<std::int64_t>(reflex_.size()) + rings_.Others(corner)))
            return Verdict::kSpent;
        exact_turns_ = 0;
        loose_marks_ = 0;
        own_place_marks_ = 0;
        int obstacle = FindObstacle(corner);
        if (obstacle == kNone) obstacle = FindCopyInTheWay(corner);
        if (!work.Charge(kExactTurnWork * exact_turns_ + kLooseMarkWork * loose_marks_ +
                         kOwnPlaceMarkWork * own_place_marks_))
            return Verdict::kSpent;
        if (obstacle == kNone) return Verdict::kEar;
        Block(corner, obstacle);
        return Verdict::kNotEar;
    }

    // A corner that bends back and lies in the corner's triangle, on its edges included, but not at its
    // corners. Most lie outside, so they are marked a block at a time, and only a block that marks more than
    // the corner's neighbours is looked at closely. Which one is found doesn't matter.
    int FindObstacle(int corner) {
        constexpr std::size_t kBlock = 64;
        const int before = previous_[corner];
        const int after = next_[corner];
        const Point2 a = points_[before];
        const Point2 b = points_[corner];
        const Point2 c = points_[after];
        const std::size_t count = reflex_.size();
        const std::array<LineFilter, 3> sides{LineFilter{a, b, largest_}, LineFilter{b, c, largest_},
                                              LineFilter{c, a, largest_}};
        std::array<std::uint64_t, kBlock> marks;
        for (std::size_t start = 0; start < count; start += kBlock) {
            const std::size_t end = std::min(start + kBlock, count);
            std::uint64_t marked = MarkWithin(sides, start, end, marks.data());
            for (const int neighbour : {before, after}) {
                const auto place = static_cast<std::size_t>(place_in_reflex_[neighbour]);
                if (IsInReflex(neighbour) && place >= start && place < end) marked -= marks[place - start];
            }
            if (marked == 0) continue;
            for (std::size_t place = start; place < end; ++place) {
                const Point2 p{reflex_x_[place], reflex_y_[place]};
                // Places first: a corner at one of the triangle's own is always marked, and its turns, being
                // exactly zero, would each take an exact sum.
                if (!marks[place - start]) continue;
                if (IsSame(p, a) || IsSame(p, b) || IsSame(p, c)) {
                    ++own_place_marks_;
                } else if (IsSurelyOutside(a, b, c, p)) {
                    ++loose_marks_;
                } else if (IsWithin(a, b, c, p)) {
                    return reflex_[place];
                }
            }
        }
        return kNone;
    }

    // Another corner at the place of this one whose edges don't leave the corner's triangle outside, as where
    // a polygon touches itself there: each edge that leaves the other copy must lie outside the triangle's
    // angle at the corner, on its sides included. The corners that bend back around it can't tell, since it
    // passes over those at the place of its own corners.
    int FindCopyInTheWay(int corner) {
        const Point2 a = points_[previous_[corner]];
        const Point2 b = points_[corner];
        const Point2 c = points_[next_[corner]];
        for (int copy = rings_.Next(corner); copy != corner; copy = rings_.Next(copy)) {
            if (!IsLinked(copy)) continue;
            for (const int end : {previous_[copy], next_[copy]}) {
                const Point2 p = points_[end];
                if (Turn(b, c, p) > 0 && Turn(b, a, p) < 0) return copy;
            }
        }
        return kNone;
    }

    // Whether a rounded turn puts p outside the triangle by more than its own error bound, which is narrower
    // than the filters' bound for all the corners.
    static bool IsSurelyOutside(Point2 a, Point2 b, Point2 c, Point2 p) {
        const auto is_right = [](RoundedTurn rounded) { return rounded.turn < -rounded.bound; };
        return is_right(RoundTurn(a, b, p)) || is_right(RoundTurn(b, c, p)) || is_right(RoundTurn(c, a, p));
    }

    bool IsWithin(Point2 a, Point2 b, Point2 c, Point2 p) {
        return Turn(a, b, p) >= 0 && Turn(b, c, p) >= 0 && Turn(c, a, p) >= 0;
    }

    // Orient, counting the turns that it has to sum exactly, which cost many times a rounded one.
    double Turn(Point2 a, Point2 b, Point2 c) {
        const RoundedTurn rounded = RoundTurn(a, b, c);
        if (std::fabs(rounded.turn) > rounded.bound) return rounded.turn;
        ++exact_turns_;
        return Orient(a, b, c);
    }

    // Marks with 1 each of these corners that bend back for which IsWithin may hold, and answers how many it
    // marked: all but those that lie to the right of a side for certain, which leaves the exact test to the
    // few marked. The filters test every corner alike and without a branch, so that the compiler tests
    // several at once.
    std::uint64_t MarkWithin(const std::array<LineFilter, 3>& sides, std::size_t start, std::size_t end,
                             std::uint64_t* marks) const {
        if (!sides[0].IsBounded()) {
            std::fill(marks, marks + (end - start), 1);
            return end - start;
        }
        const double* x = reflex_x_.data();
        const double* y = reflex_y_.data();
        std::uint64_t marked = 0;
        for (std::size_t place = start; place < end; ++place) {
            const Point2 p{x[place], y[place]};
            const std::uint64_t mark =
                ~(sides[0].IsSurelyRight(p) | sides[1].IsSurelyRight(p) | sides[2].IsSurelyRight(p)) & 1;
            marks[place - start] = mark;
            marked += mark;
        }
        return marked;
    }

    // The first candidate from `from` to before `to`, and how many words of the candidates it read.
    int FindCandidate(int from, int to, int& words) const {
        for (int word = from / kWordBits; word * kWordBits < to; ++word) {
            ++words;
            std::uint64_t bits = candidates_[word];
            if (word == from / kWordBits) bits &= ~std::uint64_t{0} << from % kWordBits;
            if (bits == 0) continue;
            const int corner = word * kWordBits + std::countr_zero(bits);
            return corner < to ? corner : kNone;
        }
        return kNone;
    }

    void SetCandidate(int corner, bool is_candidate) {
        const std::uint64_t bit = std::uint64_t{1} << corner % kWordBits;
        std::uint64_t& word = candidates_[corner / kWordBits];
        word = is_candidate ? word | bit : word & ~bit;
    }

    // Notes that `obstacle` is in the corner's way, so that the corner becomes a candidate again when the
    // obstacle no longer bends back. Each obstacle keeps the corners that it blocks in a list.
    void Block(int corner, int obstacle) {
        obstacle_[corner] = obstacle;
        previous_blocked_[corner] = kNone;
        next_blocked_[corner] = first_blocked_[obstacle];
        if (first_blocked_[obstacle] != kNone) previous_blocked_[first_blocked_[obstacle]] = corner;
        first_blocked_[obstacle] = corner;
    }

    // The corner may be an ear again.
    void Unblock(int corner) {
        SetCandidate(corner, true);
        const int obstacle = obstacle_[corner];
        if (obstacle == kNone) return;
        obstacle_[corner] = kNone;
        const int before = previous_blocked_[corner];
        const int after = next_blocked_[corner];
        (before == kNone ? first_blocked_[obstacle] : next_blocked_[before]) = after;
        if (after != kNone) previous_blocked_[after] = before;
    }

    bool IsReflex(int corner) const {
        return Orient(points_[previous_[corner]], points_[corner], points_[next_[corner]]) <= 0;
    }

    bool IsInReflex(int corner) const { return place_in_reflex_[corner] != kNone; }

    void AddReflex(int corner) {
        place_in_reflex_[corner] = static_cast<int>(reflex_.size());
        reflex_.push_back(corner);
        reflex_x_.push_back(points_[corner].x);
        reflex_y_.push_back(points_[corner].y);
    }

    // What the corner blocked may now be ears.
    void DropReflex(int corner) {
        const int place = place_in_reflex_[corner];
        reflex_[place] = reflex_.back();
        reflex_x_[place] = reflex_x_.back();
        reflex_y_[place] = reflex_y_.back();
        place_in_reflex_[reflex_[place]] = place;
        reflex_.pop_back();
        reflex_x_.pop_back();
        reflex_y_.pop_back();
        place_in_reflex_[corner] = kNone;
        UnblockAll(corner);
    }

    void UnblockAll(int obstacle) {
        while (first_blocked_[obstacle] != kNone) {
            Unblock(first_blocked_[obstacle]);
        }
    }

    void UpdateReflex(int corner) {
        if (IsReflex(corner) == IsInReflex(corner)) return;
        if (IsInReflex(corner)) {
            DropReflex(corner);
        } else {
            AddReflex(corner);
        }
    }

    // From its lowest corner, as the fan's triangles are; turning a triangle keeps its winding.
    static void Emit(int a, int b, int c, HookVector<Position>& triangles) {
        while (b < a || c < a) {
            std::tie(a, b, c) = std::tuple(b, c, a);
        }
        triangles.insert(triangles.end(),
                         {static_cast<Position>(a), static_cast<Position>(b), static_cast<Position>(c)});
    }

    bool IsLinked(int corner) const { return next_[previous_[corner]] == corner; }

    // A corner that leaves the polygon is no candidate.
    void Unlink(int corner) {
        next_[previous_[corner]] = next_[corner];
        previous_[next_[corner]] = previous_[corner];
        SetCandidate(corner, false);
    }

    // Answers the corner after it, which is where the next ear is looked for. Its neighbours get new
    // triangles, so what was in their way no longer counts; and a corner that blocks others with its edges,
    // as a copy of their place, no longer does once it or one of its edges is gone.
    int Remove(int corner) {
        const int before = previous_[corner];
        const int after = next_[corner];
        if (IsInReflex(corner)) DropReflex(corner);
        UnblockAll(corner);
        Unblock(corner);
        Unlink(corner);
        Unblock(before);
        Unblock(after);
        for (const int neighbour : {before, after}) {
            if (rings_.Others(neighbour) != 0) UnblockAll(neighbour);
        }
        UpdateReflex(before);
        UpdateReflex(after);
        return after;
    }

    std::span<const Point2> points_;
    double largest_ = 0;  // of the coordinates' sizes
    HookVector<int> previous_;
    HookVector<int> next_;
    HookVector<int> reflex_;  // in no order
    // Their coordinates, in the same order.
    HookVector<double> reflex_x_;
    HookVector<double> reflex_y_;
    HookVector<int> place_in_reflex_;
    // The corner in each one's way, and the lists of the corners that each one blocks.
    HookVector<int> obstacle_;
    HookVector<int> first_blocked_;
    HookVector<int> next_blocked_;
    HookVector<int> previous_blocked_;
    HookVector<std::uint64_t> candidates_;  // a bit for each corner
    PlaceRings rings_;                      // of the corners at each place
    // Corners whose neighbours have changed since they were last checked for bounding no area.
    HookVector<int> unsettled_;
    // Of the corner being examined.
    std::int64_t exact_turns_ = 0;
    std::int64_t loose_marks_ = 0;
    std::int64_t own_place_marks_ = 0;
};

}  // namespace

MeshTriangulation::MeshTriangulation(const KFbxMesh& mesh, Allowance& clipping) {
    const std::span<const KFbxVector4> points = mesh.ControlPoints();
    const std::span<const int> polygon_vertices = mesh.GetPolygonVertices();
    const std::span<const KFbxMeshPolygon> polygons = mesh.GetPolygons();
    HookVector<KFbxVector4> corners;
    HookVector<Point2> projected;
    EarClipper clipper;
    for (int polygon = 0; polygon < static_cast<int>(polygons.size()) && !clipping.IsExceeded(); ++polygon) {
        const int size = polygons[polygon].size;
        if (size < 4) continue;
        const auto indices = polygon_vertices.subspan(polygons[polygon].start, size);
        if (!std::all_of(indices.begin(), indices.end(),
                         [&](int point) { return IsValidIndex(point, points.size()); })) {
            continue;
        }
        corners.clear();
        for (const int point : indices) {
            corners.push_back(points[point]);
        }
        BringNearOne(corners);
        // A polygon without area has no direction to bend against, so it counts as convex, and so does one
        // with a coordinate that is not a number.
        const KFbxVector4 normal = ComputeNewellNormal(corners);
        const double normal_length = normal.Length();
        if (!(normal_length > 0 && std::isfinite(normal_length))) continue;
        Project(corners, normal, projected);
        if (IsConvex(projected)) continue;

        const std::size_t first = corners_.size();
        if (clipper.Cut(projected, clipping, corners_)) cuts_.push_back({polygon, first});
    }
}

const MeshTriangulation::Cut* MeshTriangulation::FindCut(int polygon) const {
    if (cuts_.empty()) return nullptr;
    const auto found = std::lower_bound(cuts_.begin(), cuts_.end(), polygon,
                                        [](const Cut& cut, int wanted) { return cut.polygon < wanted; });
    return found != cuts_.end() && found->polygon == polygon ? &*found : nullptr;
}

}  // namespace zntkit::loader
