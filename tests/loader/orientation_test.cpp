#include "loader/conversion/orientation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace zntkit::loader {
namespace {

__extension__ using Wide = unsigned __int128;
__extension__ using SignedWide = __int128;

// The sign of a sum of products of doubles, in exact integer arithmetic: each double is a whole mantissa of
// 53 bits times a power of two, and the products are added up in units of the smallest product's power.
int ExactSignOfProducts(std::span<const std::pair<double, double>> products) {
    struct Term {
        bool negative;
        Wide magnitude;
        int exponent;
    };
    std::vector<Term> terms;
    for (const auto& [a, b] : products) {
        if (a == 0 || b == 0) continue;
        int a_exponent = 0;
        int b_exponent = 0;
        const auto a_mantissa = static_cast<std::int64_t>(std::ldexp(std::frexp(a, &a_exponent), 53));
        const auto b_mantissa = static_cast<std::int64_t>(std::ldexp(std::frexp(b, &b_exponent), 53));
        terms.push_back({(a_mantissa < 0) != (b_mantissa < 0),
                         static_cast<Wide>(a_mantissa < 0 ? -a_mantissa : a_mantissa) *
                             static_cast<std::uint64_t>(b_mantissa < 0 ? -b_mantissa : b_mantissa),
                         a_exponent + b_exponent - 106});
    }
    if (terms.empty()) return 0;
    const int least = std::min_element(terms.begin(), terms.end(), [](const Term& x, const Term& y) {
                          return x.exponent < y.exponent;
                      })->exponent;
    // In two's complement, 64 bits a word, the lowest first: enough for products of any two doubles.
    constexpr int kWords = 72;
    std::array<std::uint64_t, kWords> sum{};
    for (const Term& term : terms) {
        const int shift = term.exponent - least;
        if (shift + 128 > 64 * (kWords - 1)) ADD_FAILURE() << "products too far apart for the check";
        std::array<std::uint64_t, kWords> value{};
        const auto low = static_cast<std::uint64_t>(term.magnitude);
        const auto high = static_cast<std::uint64_t>(term.magnitude >> 64);
        const int word = shift / 64;
        const int bit = shift % 64;
        value[word] = low << bit;
        value[word + 1] = (bit ? low >> (64 - bit) : 0) | high << bit;
        value[word + 2] = bit ? high >> (64 - bit) : 0;
        if (term.negative) {  // its complement, plus one
            unsigned carry = 1;
            for (std::uint64_t& v : value) {
                v = ~v + carry;
                carry = carry && v == 0;
            }
        }
        unsigned carry = 0;
        for (int i = 0; i < kWords; ++i) {
            const std::uint64_t before = sum[i];
            sum[i] += value[i] + carry;
            carry = sum[i] < before || (carry && sum[i] == before);
        }
    }
    if (sum.back() >> 63) return -1;
    return std::any_of(sum.begin(), sum.end(), [](std::uint64_t v) { return v != 0; }) ? 1 : 0;
}

// (b.x - a.x)(c.y - a.y) - (b.y - a.y)(c.x - a.x), multiplied out.
int ExactTurnSign(Point2 a, Point2 b, Point2 c) {
    const std::pair<double, double> products[] = {{b.x, c.y},  {-b.x, a.y}, {-a.x, c.y},
                                                  {-b.y, c.x}, {b.y, a.x},  {a.y, c.x}};
    return ExactSignOfProducts(products);
}

int Sign(double turn) {
    return (turn > 0) - (turn < 0);
}

// Triples on a line or next to it: corners on a grid of thousandths, some in line in decimals; and a third
// point placed on the line through two others by rounded arithmetic, then moved along x by up to two units
// of its last place. Each is scaled by a power of two, which keeps the sign of its turn, to sizes where the
// rounded turn overflows or underflows.
TEST(Orientation, SignIsExactForTriplesOnALineOrNearIt) {
    std::mt19937_64 random{61};
    const auto uniform = [&] { return std::ldexp(static_cast<double>(random() >> 11), -53) * 2 - 1; };
    const auto whole = [&](int bound) { return static_cast<int>(random() % (2 * bound + 1)) - bound; };
    const int scales[] = {0, -1000, 900, 0, -500, 500, 0, 960};
    int misjudged = 0;  // by the rounded turn
    for (int triple = 0; triple < 8000; ++triple) {
        Point2 a;
        Point2 b;
        Point2 c;
        if (triple % 2 == 0) {
            const int step = 1 + static_cast<int>(random() % 4);
            const int ax = whole(20), ay = whole(20), dx = whole(5), dy = whole(5);
            const int off = random() % 3 == 0 ? whole(1) : 0;
            a = {ax / 1000.0, ay / 1000.0};
            b = {(ax + 3 * dx) / 1000.0, (ay + 3 * dy) / 1000.0};
            c = {(ax + step * dx + off) / 1000.0, (ay + step * dy) / 1000.0};
        } else {
            const double size = std::ldexp(1.0, whole(20));
            a = {uniform() * size, uniform() * size};
            b = {uniform() * size, uniform() * size};
            const double along = 2 * uniform();
            c = {a.x + along * (b.x - a.x), a.y + along * (b.y - a.y)};
            for (int nudge = whole(2); nudge != 0; nudge -= nudge > 0 ? 1 : -1)
                c.x = std::nextafter(c.x, nudge > 0 ? INFINITY : -INFINITY);
        }
        Point2 points[] = {a, b, c};
        std::swap(points[0], points[triple % 3]);
        const int scale = scales[triple % std::size(scales)];
        for (Point2& p : points)
            p = {std::ldexp(p.x, scale), std::ldexp(p.y, scale)};
        const int expected = ExactTurnSign(points[0], points[1], points[2]);
        const RoundedTurn rounded = RoundTurn(points[0], points[1], points[2]);
        if (Sign(rounded.turn) != expected) ++misjudged;
        if (std::fabs(rounded.turn) > rounded.bound) {
            EXPECT_EQ(Sign(rounded.turn), expected) << "the bound, triple " << triple;
        }
        EXPECT_EQ(Sign(Orient(points[0], points[1], points[2])), expected) << "triple " << triple;
    }
    // Else the triples would show nothing.
    EXPECT_GT(misjudged, 1000);
}

// Points in line or a unit of the last place off it, at sizes near both ends of the doubles.
TEST(Orientation, SignIsExactAtEverySize) {
    const struct {
        const char* name;
        Point2 a, b, c;
        int sign;
    } cases[] = {
        {"a corner on a diagonal, in millimetres", {-0.005, 0.002}, {0.004, 0.005}, {0.001, 0.004}, 0},
        {"in line far out", {0x1p900, 0x1p900}, {0x1p901, 0x1p901}, {0x1p902, 0x1p902}, 0},
        {"off the line far out", {0x1p900, 0x1p900}, {0x1p901, 0x1p901}, {0x1p902, 0x1.0000000000001p902}, 1},
        {"in line among the smallest",
         {0x1p-1070, 0x1p-1070},
         {0x3p-1070, 0x3p-1070},
         {0x1p-1060, 0x1p-1060},
         0},
        {"off the line among the smallest",
         {0x1p-1070, 0x1p-1070},
         {0x3p-1070, 0x3p-1070},
         {0x1p-1060, 0x1.004p-1060},
         1},
        {"in line through the origin", {0, 0}, {3, 1e-300}, {6, 2e-300}, 0},
        {"all on one axis", {0, 1}, {0, -2}, {0, 5}, 0},
        {"a turn to the right", {0, 0}, {1, 0}, {2, -1e-300}, -1},
        {"a line through the origin, and a point the smallest double off it",
         {-1e300, -1},
         {1e300, 1},
         {0x1p-1074, 0},
         -1},
        {"differences that overflow", {-0x1p1023, -0x1p1023}, {0x1p1023, 0x1p1023}, {0, 0x1p-1074}, 1},
        {"among the subnormals, two units apart",
         {0x1p-1074, 0},
         {0x3p-1074, 0x1p-1074},
         {0x5p-1074, 0x1p-1073},
         0},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(Sign(Orient(row.a, row.b, row.c)), row.sign) << row.name;
        EXPECT_EQ(Sign(Orient(row.b, row.c, row.a)), row.sign) << row.name;
        EXPECT_EQ(Sign(Orient(row.b, row.a, row.c)), -row.sign) << row.name;
        EXPECT_EQ(ExactTurnSign(row.a, row.b, row.c), row.sign) << row.name << ", as the check sees it";
    }
    EXPECT_TRUE(std::isnan(Orient({0, 0}, {INFINITY, 0}, {1, 1})));
    EXPECT_TRUE(std::isnan(Orient({0, 0}, {1, std::nan("")}, {1, 1})));
    EXPECT_TRUE(std::isnan(Orient({-INFINITY, 0}, {0, 1}, {1, 1})));
}

// Triples of doubles of every size, from the subnormals to the largest, built so that the large products
// cancel exactly and leave the small ones to decide: coordinates drawn from a few doubles of any sizes;
// two points on either side of a centre and a third off the centre by a double of any size, as 1e-300 beside
// 1e300; points on a grid or near a line at any scale, where the products underflow or overflow. Each sign
// is checked against the exact sum, and so is the rounded turn wherever it lies beyond its bound, and the
// line's filter wherever it tells the third point to the right.
TEST(Orientation, SignIsExactForDoublesOfEverySize) {
    std::mt19937_64 random{2148};
    const auto below = [&](int bound) { return static_cast<int>(random() % static_cast<unsigned>(bound)); };
    const auto any_double = [&] {
        const std::uint64_t exponent = random() % 2047;  // the subnormals and zero too, not infinities
        return std::bit_cast<double>((random() & 0x800FFFFFFFFFFFFFu) | exponent << 52);
    };
    const auto uniform = [&] { return std::ldexp(static_cast<double>(random() >> 11), -53) * 2 - 1; };
    const auto scaled = [](Point2 p, int scale) {
        return Point2{std::ldexp(p.x, scale), std::ldexp(p.y, scale)};
    };
    using Triple = std::array<Point2, 3>;
    const struct {
        const char* name;
        std::function<Triple()> make;
    } families[] = {
        {"drawn from four doubles",
         [&] {
             const double pool[] = {any_double(), any_double(), any_double(),
                                    below(4) == 0 ? 0 : any_double()};
             const auto pick = [&] { return (below(2) ? 1 : -1) * pool[below(4)]; };
             return Triple{{{pick(), pick()}, {pick(), pick()}, {pick(), pick()}}};
         }},
        {"either side of a centre, a third off it",
         [&] {
             const Point2 centre{below(2) ? 0 : any_double(), below(2) ? 0 : any_double()};
             const Point2 step{any_double(), any_double()};
             const Point2 off{below(3) ? 0 : any_double(), below(3) ? 0 : any_double()};
             return Triple{{{centre.x - step.x, centre.y - step.y},
                            {centre.x + step.x, centre.y + step.y},
                            {centre.x + off.x, centre.y + off.y}}};
         }},
        {"on a grid or a unit off it",
         [&] {
             const int dx = below(7) - 3, dy = below(7) - 3, ax = below(9) - 4, ay = below(9) - 4;
             const int off = below(3) == 0 ? below(3) - 1 : 0;
             const int scale = -1074 + below(2040);
             return Triple{{scaled({1.0 * ax, 1.0 * ay}, scale),
                            scaled({1.0 * ax + 2 * dx, 1.0 * ay + 2 * dy}, scale),
                            scaled({1.0 * ax + 3 * dx + off, 1.0 * ay + 3 * dy}, scale)}};
         }},
        {"near a line",
         [&] {
             const Point2 a{uniform(), uniform()};
             const Point2 b{uniform(), uniform()};
             const double along = 2 * uniform();
             Point2 c{a.x + along * (b.x - a.x), a.y + along * (b.y - a.y)};
             for (int nudge = below(5) - 2; nudge != 0; nudge -= nudge > 0 ? 1 : -1)
                 c.x = std::nextafter(c.x, nudge > 0 ? INFINITY : -INFINITY);
             const int scale = -1074 + below(2094);
             return Triple{{scaled(a, scale), scaled(b, scale), scaled(c, scale)}};
         }},
    };
    for (const auto& family : families) {
        int misjudged = 0;
        int undecided = 0;  // by the rounded turn
        std::string first;
        for (int triple = 0; triple < 4000; ++triple) {
            const Triple points = family.make();
            if (!std::all_of(points.begin(), points.end(),
                             [](Point2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }))
                continue;
            const int expected = ExactTurnSign(points[0], points[1], points[2]);
            const RoundedTurn rounded = RoundTurn(points[0], points[1], points[2]);
            const bool decided = std::fabs(rounded.turn) > rounded.bound;
            undecided += !decided;
            double largest = 0;
            for (const Point2 p : points)
                largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
            const bool is_told = LineFilter{points[0], points[1], largest}.IsSurelyRight(points[2]) != 0;
            const bool right = (!decided || Sign(rounded.turn) == expected) && (!is_told || expected < 0) &&
                               Sign(Orient(points[0], points[1], points[2])) == expected &&
                               Sign(Orient(points[1], points[2], points[0])) == expected &&
                               Sign(Orient(points[1], points[0], points[2])) == -expected;
            if (!right && misjudged++ == 0) {
                std::ostringstream text;
                text << std::hexfloat << '(' << points[0].x << ' ' << points[0].y << ") (" << points[1].x
                     << ' ' << points[1].y << ") (" << points[2].x << ' ' << points[2].y << "), exactly "
                     << expected;
                first = text.str();
            }
        }
        EXPECT_EQ(misjudged, 0) << family.name << ", first " << first;
        // Else the triples would show nothing.
        EXPECT_GT(undecided, 400) << family.name;
    }
}

// Points near the line through two others on the whole numbers up to 2^52 to 2^60 in size, whose turns are
// exact in 128-bit integers: on the line, a unit or two off it, and across it by about the filter's bound
// either way, where the rounded products decide. The filter tells no point on the line or to its left, and
// every one further to the right than its promise; between, it tells some and leaves others. Scaled by powers
// of two to every size, down among the subnormals where their coordinates lose bits, it still tells only
// points to the right, by their exact sums. Unbounded, it tells none.
TEST(Orientation, LineFilterTellsOnlyPointsToTheRightAndAllFarEnough) {
    std::mt19937_64 random{55};
    const auto uniform = [&] { return std::ldexp(static_cast<double>(random() >> 11), -53) * 2 - 1; };
    const auto whole = [](double value) { return static_cast<SignedWide>(value); };
    int misjudged = 0;
    int told_near = 0;  // to the right by less than the promise
    int left_near = 0;
    int triples = 0;
    std::string first;
    while (triples < 20000) {
        const double largest = std::ldexp(1.0, 52 + static_cast<int>(random() % 9));
        const auto coordinate = [&](double size) { return std::round(uniform() * size); };
        const Point2 a{coordinate(largest), coordinate(largest)};
        // A short side too, where the point lies far from it.
        const double reach = random() % 4 == 0 ? largest / 4096 : largest;
        const Point2 b{a.x + coordinate(reach), a.y + coordinate(reach)};
        const double width = b.x - a.x;
        const double height = b.y - a.y;
        const double size =
            std::fabs(width) * (largest + std::fabs(a.y)) + std::fabs(height) * (largest + std::fabs(a.x));
        const double along = 3 * uniform();
        Point2 p{std::round(a.x + along * width), std::round(a.y + along * height)};
        if (random() % 3 == 0) {
            p.x += static_cast<double>(random() % 5) - 2;
        } else {
            // Across the line by up to three times the filter's bound of about 2^-50 times the size.
            const double across = 3 * uniform() * 0x1p-50 * size / (width * width + height * height);
            p = {std::round(p.x + across * height), std::round(p.y - across * width)};
        }
        if (!(std::max({std::fabs(b.x), std::fabs(b.y), std::fabs(p.x), std::fabs(p.y)}) <= largest) ||
            (width == 0 && height == 0))
            continue;
        ++triples;
        // Every coordinate is whole, and the products take at most 122 bits.
        const SignedWide turn = (whole(b.x) - whole(a.x)) * (whole(p.y) - whole(a.y)) -
                                (whole(b.y) - whole(a.y)) * (whole(p.x) - whole(a.x));
        const bool is_told = LineFilter{a, b, largest}.IsSurelyRight(p) != 0;
        const auto promise = static_cast<long double>(0x1p-49 * size);
        bool right = (turn < 0 || !is_told) && (static_cast<long double>(turn) >= -promise || is_told);
        if (turn < 0 && static_cast<long double>(turn) >= -promise) ++(is_told ? told_near : left_near);
        for (int scaling = 0; scaling < 2; ++scaling) {
            const int scale = -1180 + static_cast<int>(random() % 1620);  // up to 2^500 in all
            const auto scaled = [&](Point2 q) {
                return Point2{std::ldexp(q.x, scale), std::ldexp(q.y, scale)};
            };
            if (LineFilter{scaled(a), scaled(b), std::ldexp(largest, scale)}.IsSurelyRight(scaled(p)))
                right = right && ExactTurnSign(scaled(a), scaled(b), scaled(p)) < 0;
        }
        if (!right && misjudged++ == 0) {
            std::ostringstream text;
            text << std::hexfloat << '(' << a.x << ' ' << a.y << ") (" << b.x << ' ' << b.y << ") (" << p.x
                 << ' ' << p.y << ") within " << largest;
            first = text.str();
        }
    }
    EXPECT_EQ(misjudged, 0) << "first " << first;
    // Else the points would show nothing of the filter's edge.
    EXPECT_GT(told_near, 1000);
    EXPECT_GT(left_near, 1000);

    for (const double largest : {0x1p501, std::numeric_limits<double>::infinity(), std::nan("")}) {
        const LineFilter filter{{0, 0}, {1, 0}, largest};
        EXPECT_FALSE(filter.IsBounded());
        for (const Point2 p : {Point2{0, -1}, Point2{-0x1p600, -0x1p600}, Point2{-0.0, -0x1p-1074}})
            EXPECT_EQ(filter.IsSurelyRight(p), 0u) << largest;
    }
}

// Triples built so that the filter's roundings err as far as they go one way while the point lies on the line
// or just to its left: a and p each a hair above or below a power of two, of the binades from 2^50 to 2^60,
// or a on one edge of the square of the largest coordinate and p at the opposite corner; and b on their line
// where its x is small, moved to the line's left by the least step, so that every coordinate is whole and
// each turn is exact in 128-bit integers and at least zero. The first rows were found by moving the low bits
// of such triples towards a larger error: the filter's rounded turn puts them up to 1.97 times 2^-53 S to the
// right, where S is the size in its bound, so that a bound a little under a quarter of its own tells some,
// and an eighth of it tells dozens of the others. The last rows lie on the line among coordinates whose
// products each lose up to half the smallest double, which a bound of only the smallest double would tell.
// Scaled by powers of two down to where the products and then the coordinates lose bits, and up to 2^500, the
// filter still tells only points that their exact sums put to the right.
TEST(Orientation, LineFilterTellsNoPointLeftWhereItsRoundingsErrFarthest) {
    using Triple = std::array<Point2, 3>;
    std::vector<Triple> triples{
        {{{0x1.017c80a7529ddp+53, 0x1.00001ce7bbcd8p+53},
          {-0x1.6cp+6, -0x1.a5cef3ea8298p+45},
          {-0x1.00027fbc16113p+59, -0x1.0032455e2887bp+59}}},
        {{{-0x1.00be6ea931666p+53, 0x1.09a19235d3c8ep+52},
          {0x1.c054d8p+21, -0x1.faf7cc3095106p+51},
          {0x1.002b219476488p+60, -0x1.03f74db4ad3f6p+60}}},
        {{{-0x1.001ab33bb8bd4p+53, 0x1.ffffe6d97df29p+53},
          {-0x1.81879e84p+30, 0x1.f1415d15df2e9p+52},
          {0x1.0077e4756594ap+58, -0x1.fff41894715f8p+57}}},
        {{{0x1.00002a56e0218p+54, 0x1.0013f4dd256c2p+52},
          {0x1.efp+9, 0x1.4a5d0c09ad57ap+54},
          {0x1.fffeb55bdfb02p+58, -0x1.00044e6542981p+59}}},
        {{{0x1.01a7b731091bfp+53, 0x1.09cdbf095a079p+52},
          {0x1.f639ep+19, -0x1.01af6686f77b4p+52},
          {0x1.fff7efaea74fep+57, 0x1.00054be29b4dcp+58}}},
        {{{-0x1.02da6e2f4a581p+55, -0x1.02fa89919979cp+52},
          {0x1.78aa86e22d8p+43, -0x1.2cd87ee801b7dp+55},
          {-0x1.fff4311f4ce3p+59, 0x1.fffeadb8e13c4p+59}}},
        {{{-0x1.00be6ea931666p+53, 0x1.09a19235c8397p+52},
          {0x1.c054d8p+21, -0x1.faf7cc30ab42cp+51},
          {0x1.002b21947677ep+60, -0x1.03f74db4ad3f6p+60}}},
        {{{-0x1.0005db935a53fp+54, 0x1.a4e32c7e4d0d8p+53},
          {0x1.059p+13, -0x1.abe2754cc8c04p+51},
          {0x1.0000be14fc45ep+57, -0x1.0e9828cf2227ep+57}}},
        // On the line, whose products each lose up to half the smallest double.
        {{{0x1.6dp-530, 0x1.37p-530}, {0x1.7cp-532, -0x1.3fp-530}, {0x1.06p-531, -0x1.d6p-531}}},
        {{{0x1.76p-531, 0x1.58p-532}, {0x1.5cp-530, 0x1.08p-531}, {0x1.5ap-531, 0x1.48p-532}}},
        {{{-0x1.fe8p-530, 0x1.f1p-529}, {0x1.de4p-529, -0x1.84p-531}, {-0x1.5b8p-530, 0x1.afp-529}}},
    };
    std::mt19937_64 random{1097};
    const auto unit = [&] { return std::ldexp(static_cast<double>(random() >> 11), -53); };
    const auto whole = [](double value) { return static_cast<SignedWide>(value); };
    const auto near_power = [&](int exponent) {
        const double power = std::ldexp(1.0, exponent);
        const double hair = std::round(std::ldexp(unit(), exponent - static_cast<int>(random() % 20)));
        const double value = random() % 2 ? power + hair : power - hair;
        return random() % 2 ? value : -value;
    };
    for (int pair = 0; pair < 4000; ++pair) {
        Point2 a;
        Point2 p;
        if (pair % 2 == 0) {
            const auto any = [&] { return near_power(50 + static_cast<int>(random() % 11)); };
            a = {any(), any()};
            p = {any(), any()};
        } else {
            constexpr double kLargest = 0x1p61;
            a = {std::round(-kLargest * (1 - 0.02 * unit())), std::round(kLargest * (0.015 + 0.02 * unit()))};
            p = {std::round(kLargest * (1 - 0.02 * unit())), std::round(-kLargest * (1 - 0.02 * unit()))};
            const auto flip = random() % 8;
            for (Point2* q : {&a, &p}) {
                if (flip & 1) q->x = -q->x;
                if (flip & 2) q->y = -q->y;
                if (flip & 4) std::swap(q->x, q->y);
            }
        }
        const SignedWide dx = whole(p.x) - whole(a.x);
        const SignedWide dy = whole(p.y) - whole(a.y);
        if (dx == 0 || dy == 0) continue;
        for (int side = 0; side < 16; ++side) {
            Point2 b;
            b.x = std::round(std::ldexp(2 * unit() - 1, static_cast<int>(random() % 53)));
            b.y = std::round(static_cast<double>(a.y + (b.x - static_cast<long double>(a.x)) * dy / dx));
            // A step of b.x, a whole number below 2^53, moves the turn by dy.
            const SignedWide off = (whole(b.x) - whole(a.x)) * dy - (whole(b.y) - whole(a.y)) * dx;
            const SignedWide step = dy < 0 ? -dy : dy;
            const SignedWide steps = off >= 0 ? -(off / step) : (-off + step - 1) / step;
            b.x += static_cast<double>(dy > 0 ? steps : -steps);
            if (std::fabs(b.x) < 0x1p53 && std::fabs(b.y) <= 0x1p62) triples.push_back({a, b, p});
        }
    }
    int misjudged = 0;
    std::string first;
    for (const Triple& triple : triples) {
        const auto [a, b, p] = triple;
        // Whole numbers up to 2^62 have their turn in 128-bit integers, which is quicker to check.
        const bool is_whole = std::all_of(triple.begin(), triple.end(), [](Point2 q) {
            return std::trunc(q.x) == q.x && std::trunc(q.y) == q.y && std::fabs(q.x) <= 0x1p62 &&
                   std::fabs(q.y) <= 0x1p62;
        });
        const SignedWide turn = is_whole ? (whole(b.x) - whole(a.x)) * (whole(p.y) - whole(a.y)) -
                                               (whole(b.y) - whole(a.y)) * (whole(p.x) - whole(a.x))
                                         : ExactTurnSign(a, b, p);
        ASSERT_GE(turn, 0);
        const double largest = std::max(
            {std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y), std::fabs(p.x), std::fabs(p.y)});
        bool right = LineFilter{a, b, largest}.IsSurelyRight(p) == 0;
        for (const int scale :
             {-1140 + static_cast<int>(random() % 580), 380 + static_cast<int>(random() % 59)}) {
            const auto scaled = [&](Point2 q) {
                return Point2{std::ldexp(q.x, scale), std::ldexp(q.y, scale)};
            };
            if (LineFilter{scaled(a), scaled(b), std::ldexp(largest, scale)}.IsSurelyRight(scaled(p)))
                right = right && ExactTurnSign(scaled(a), scaled(b), scaled(p)) < 0;
        }
        if (!right && misjudged++ == 0) {
            std::ostringstream text;
            text << std::hexfloat << '(' << a.x << ' ' << a.y << ") (" << b.x << ' ' << b.y << ") (" << p.x
                 << ' ' << p.y << ')';
            first = text.str();
        }
    }
    EXPECT_EQ(misjudged, 0) << "of " << triples.size() << ", first " << first;
}

}  // namespace
}  // namespace zntkit::loader
