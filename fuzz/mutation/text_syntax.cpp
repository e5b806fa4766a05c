/*
 * Splits text into a tree of lines or tags and changes single words in it. Brackets holds what
 * tells the formats apart: where a piece ends and whether it opens or closes a level. TakeMembers
 * puts each stretch of text into the data or the end of some piece, so an unchanged tree prints as
 * the text it came from. Mutate works on the data of one piece and leaves its members alone.
 */
#include <algorithm>

#include "fuzz/mutation/syntax.h"

namespace zntkit::fuzz {
namespace {

constexpr std::size_t kNone = std::string_view::npos;
// Signs and points aren't separators, so -1.5 is one word, while 1/2/3 is three.
constexpr std::string_view kSeparators = " \t\r\n,:\"'<>=/#{}()*";

struct Word {
    std::size_t start = 0;
    std::size_t size = 0;
};

std::vector<Word> FindWords(std::string_view text) {
    std::vector<Word> words;
    for (std::size_t start = 0; (start = text.find_first_not_of(kSeparators, start)) != kNone;) {
        words.push_back({start, std::min(text.find_first_of(kSeparators, start), text.size()) - start});
        start += words.back().size;
    }
    // Callers index and pick without a check, so blank text yields one empty word at 0.
    if (words.empty()) words.emplace_back();
    return words;
}

std::string FirstWord(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(kSeparators), text.size()));
    return std::string(text.substr(0, text.find_first_of(kSeparators)));
}

// What differs between the text formats.
struct Brackets {
    // Must be at least 1 for text that isn't empty, or TakeMembers would never get to the end.
    std::size_t (*piece_length)(std::string_view text);
    bool (*opens)(std::string_view piece);
    bool (*closes)(std::string_view piece);
};

constexpr Brackets kBraces{
    [](std::string_view text) { return std::min(text.find('\n'), text.size() - 1) + 1; },
    [](std::string_view line) { return line.ends_with("{\n"); },
    [](std::string_view line) { return line.ends_with("}\n") && line.find('{') == kNone; },
};

// A piece is a tag with the text that follows it.
constexpr Brackets kTags{
    [](std::string_view text) { return std::min(text.find('<', 1), text.size()); },
    [](std::string_view tag) {
        return tag.find("/>") == kNone && !tag.starts_with("<?") && !tag.starts_with("<!");
    },
    [](std::string_view tag) { return tag.starts_with("</"); },
};

// The text is a reference, so the caller goes on behind the closing piece that ended this level.
// Names of opening and closing tags aren't compared.
void TakeMembers(std::string_view& text, const Brackets& brackets, Piece& parent, int depth) {
    while (!text.empty()) {
        const std::string_view data = text.substr(0, brackets.piece_length(text));
        text.remove_prefix(data.size());
        // At the top there is nothing to close, so a stray closing piece is kept as a member.
        if (depth > 0 && brackets.closes(data)) {
            parent.end = data;
            return;
        }
        parent.members.push_back({FirstWord(data), std::string(data)});
        if (depth < kMaxPieceDepth && brackets.opens(data))
            TakeMembers(text, brackets, parent.members.back(), depth + 1);
    }
}

template <const Brackets& kBrackets>
std::optional<Piece> Parse(std::string_view text) {
    Piece file;
    TakeMembers(text, kBrackets, file, 0);
    return file;
}

std::string Print(const Piece& piece) {
    // The kind isn't printed, since data already contains that word.
    std::string text = piece.data;
    for (const Piece& member : piece.members)
        text += Print(member);
    return text += piece.end;
}

// The first word of a piece says what it is, and is mostly spared.
void Mutate(Piece& piece, const Piece& other, Dice& dice) {
    enum Change { kRemove, kRepeat, kBorrow, kBorrowInPlace, kInvent, kMisspell, kChangeCount };
    const std::vector<Word> words = FindWords(piece.data);
    const std::vector<Word> other_words = FindWords(other.data);
    // With several words, the first is open to change in one roll of ten; otherwise the index is 1
    // or more.
    const std::size_t index = words.size() > 1 && !dice.OneIn(10) ? 1 + dice.Below(words.size() - 1) : 0;
    const auto [start, size] = words[index];
    const std::size_t previous_end = index > 0 ? words[index - 1].start + words[index - 1].size : start;
    // The word with what parts it from the one before. For the last word of "v 1.5 2" this is "
    // 2", so removing it leaves "v 1.5", and repeating it twice gives "v 1.5 2 2 2".
    const std::string with_separator = piece.data.substr(previous_end, start + size - previous_end);
    const auto text_of = [&](Word word) { return other.data.substr(word.start, word.size); };

    std::string word = piece.data.substr(start, size);
    switch (dice.Below(kChangeCount + 3)) {
        // Returns at once, since the replacement at the end would put the word back.
        case kRemove: piece.data.erase(previous_end, with_separator.size()); return;
        case kRepeat:
            for (std::size_t count = 1 + dice.Below(4); count > 0; --count)
                word += with_separator;
            break;
        case kBorrow: word = text_of(dice.Pick(other_words)); break;
        // Takes the word at the same position, or the last one if the other piece has fewer.
        case kBorrowInPlace: word = text_of(other_words[std::min(index, other_words.size() - 1)]); break;
        case kInvent: word.clear(); [[fallthrough]];
        case kMisspell: MutateBytes(word); break;
        default: word = PickNumber(dice);
    }
    piece.data.replace(start, size, word);
}

}  // namespace

const Syntax kLineSyntax{Parse<kBraces>, Print, Mutate};
const Syntax kXmlSyntax{Parse<kTags>, Print, Mutate};

}  // namespace zntkit::fuzz
