/*
 * Reads numbers and names out of blank-separated text by moving the front of a string_view
 * forward. The list parsers share ParseItems, which trims the text once and then calls a scanner
 * until nothing is left. That loop ends only because a scanner, given trimmed text that isn't
 * empty, takes at least one character and trims the blanks behind it, so a new scanner has to do
 * both.
 */
#include "toolkit/readers/collada/scanners.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "toolkit/core/ascii.h"
#include "toolkit/core/numbers.h"

namespace zntkit::collada {
namespace {

// "INF" and "NaN" don't, which keeps them out of the scene.
bool StartsWithNumeral(std::string_view text) {
    // Only one sign is dropped: "-.5" passes, while "+-5" doesn't and reads as 0.
    if (text.starts_with('-') || text.starts_with('+')) text.remove_prefix(1);
    return !text.empty() && (ascii::IsDigit(text.front()) || text.front() == '.');
}

// The cursor stays at the end of the token.
std::string_view TakeRestOfToken(std::string_view& cursor) {
    std::size_t length = 0;
    while (length < cursor.size() && !ascii::IsSpace(cursor[length]))
        ++length;
    const std::string_view token(cursor.data(), length);
    cursor.remove_prefix(length);
    return token;
}

// Inline, since nearly all of a large document passes through it.
inline int ScanInt(std::string_view& cursor) {
    const char* next = cursor.data();
    const char* const end = next + cursor.size();
    std::int64_t magnitude = 0;
    bool negative = false;
    for (bool started = false; next != end; ++next) {
        if (ascii::IsDigit(*next)) {
            // Clamping at each digit keeps the 64-bit product from overflowing, however long the
            // number. The sign is applied afterwards, so the lowest result is -INT_MAX.
            magnitude = std::min<std::int64_t>(magnitude * 10 + (*next - '0'), INT_MAX);
            started = true;
        } else if (*next == '-') {
            // A minus sign flips the result wherever it stands: "--5" is 5 and "5-" is -5.
            negative = !negative;
            started = true;
        } else if (started && ascii::IsSpace(*next)) {
            // Blanks end the number only after a digit or a minus sign, so "abc 5" is a single
            // item, 5.
            break;
        }
    }
    cursor = ascii::TrimLeading({next, end});
    return static_cast<int>(negative ? -magnitude : magnitude);
}

template <class Item, class Scan>
void ParseItems(std::string_view text, HookVector<Item>& items, Scan scan) {
    for (text = ascii::TrimLeading(text); !text.empty();)
        items.push_back(scan(text));
}

}  // namespace

std::string_view DaeParseToken(std::string_view& cursor) {
    cursor = ascii::TrimLeading(cursor);
    const std::string_view token = TakeRestOfToken(cursor);
    cursor = ascii::TrimLeading(cursor);
    return token;
}

int DaeParseInt(std::string_view& cursor) {
    return ScanInt(cursor);
}

double DaeParseDouble(std::string_view& cursor) {
    cursor = ascii::TrimLeading(cursor);
    const double value = StartsWithNumeral(cursor) ? TakeDouble(cursor).value_or(0.0) : 0.0;
    // Whatever is left of the token goes too, so that one malformed number can't shift the ones
    // after it.
    TakeRestOfToken(cursor);
    cursor = ascii::TrimLeading(cursor);
    return static_cast<float>(value);
}

KFbxVector4 DaeParsePoint(std::string_view& cursor) {
    // The braces make the three reads run from left to right. As arguments in parentheses they
    // would have no fixed order.
    return {DaeParseDouble(cursor), DaeParseDouble(cursor), DaeParseDouble(cursor), 0.0};
}

KFbxAffineMatrix DaeParseMatrix(std::string_view& cursor) {
    KgeMatrix written;
    // The fourth number, index 3, goes to written[3][0], so the text's last column becomes the
    // bottom row.
    for (int index = 0; index < 16; ++index)
        written[index % 4][index / 4] = DaeParseDouble(cursor);
    KFbxAffineMatrix matrix;
    KgeMatrixFromAffine(matrix, written);
    return matrix;
}

KFbxDouble3 DaeParseVector3(std::string_view text) {
    // A text of blanks isn't empty, and gives (0, 0, 0).
    return text.empty() ? KFbxDouble3{1.0, 1.0, 1.0} : DaeParsePoint(text).ToDouble3();
}

void DaeParseInts(std::string_view text, HookVector<int>& items) {
    ParseItems(text, items, [](std::string_view& cursor) { return ScanInt(cursor); });
}

void DaeParseDoubles(std::string_view text, HookVector<double>& items) {
    ParseItems(text, items, DaeParseDouble);
}

void DaeParseVector2s(std::string_view text, HookVector<KFbxVector2>& items, int stride) {
    ParseItems(text, items, [stride](std::string_view& cursor) {
        const KFbxVector2 item{DaeParseDouble(cursor), DaeParseDouble(cursor)};
        // With a stride of 3, "1 2 3 4 5 6" gives (1, 2) and (4, 5).
        for (int taken = 2; taken < stride && !cursor.empty(); ++taken)
            DaeParseToken(cursor);
        return item;
    });
}

void DaeParseVector4s(std::string_view text, HookVector<KFbxVector4>& items) {
    // A last item that is cut short still counts: "1 2 3 4" gives two points, the second being (4,
    // 0, 0).
    ParseItems(text, items, DaeParsePoint);
}

void DaeParseColors3(std::string_view text, HookVector<KFbxColor>& items) {
    ParseItems(text, items,
               [](std::string_view& cursor) { return KFbxColor(DaeParsePoint(cursor).ToDouble3()); });
}

void DaeParseColors4(std::string_view text, HookVector<KFbxColor>& items) {
    ParseItems(text, items, [](std::string_view& cursor) {
        // Read in a statement of its own, so that alpha comes after the other three.
        const KFbxVector4 rgb = DaeParsePoint(cursor);
        return KFbxColor(rgb.x, rgb.y, rgb.z, DaeParseDouble(cursor));
    });
}

void DaeParseNames(std::string_view text, HookVector<std::string_view>& items) {
    // The names are views into the text, which has to outlive them.
    ParseItems(text, items, DaeParseToken);
}

void DaeParseMatrices(std::string_view text, HookVector<KFbxAffineMatrix>& items) {
    ParseItems(text, items, DaeParseMatrix);
}

}  // namespace zntkit::collada
