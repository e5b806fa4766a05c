#include "toolkit/readers/obj/statement_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/unicode.h"

namespace zntkit::obj {
namespace {

constexpr std::size_t kWindowSize = 64 * 1024;
constexpr std::size_t kMaxKeywordLength = 20;

// The size of the text when it has none.
std::size_t FindLineEnd(std::string_view text) {
    // Short steps keep a file that ends its lines with CR alone from being searched far ahead for LF.
    constexpr std::size_t kStep = 128;
    for (std::size_t start = 0; start < text.size(); start += kStep) {
        const std::string_view step = text.substr(start, kStep);
        const std::size_t line_feed = step.find('\n');
        const std::size_t end = std::min(line_feed, step.substr(0, line_feed).find('\r'));
        if (end != step.npos) return start + end;
    }
    return text.size();
}

}  // namespace

StatementReader::StatementReader(std::FILE* file, Continuation continuation)
    : file_(file), continuation_(continuation), window_(kWindowSize) {
    Refill();
    if (unread_.starts_with(platform::kUtf8ByteOrderMark))
        unread_.remove_prefix(platform::kUtf8ByteOrderMark.size());
}

bool StatementReader::Refill() {
    const std::size_t kept = unread_.size();
    if (kept > 0) std::memmove(window_.data(), unread_.data(), kept);
    if (kept > window_.size() / 2) window_.resize(window_.size() * 2);
    const std::size_t count = std::fread(window_.data() + kept, 1, window_.size() - kept, file_);
    unread_ = {window_.data(), kept + count};
    return count > 0;
}

std::optional<std::string_view> StatementReader::NextLine() {
    if (unread_.empty()) Refill();
    if (after_carriage_return_ && unread_.starts_with('\n')) unread_.remove_prefix(1);

    std::size_t length = FindLineEnd(unread_);
    while (length == unread_.size() && Refill())
        length += FindLineEnd(unread_.substr(length));
    if (unread_.empty()) return std::nullopt;

    const std::string_view line = unread_.substr(0, length);
    unread_.remove_prefix(length);
    after_carriage_return_ = unread_.starts_with('\r');
    if (!unread_.empty()) unread_.remove_prefix(1);
    return line;
}

std::optional<Statement> StatementReader::Next() {
    while (const std::optional<std::string_view> line = NextLine()) {
        const std::string_view text = ascii::Trim(*line);
        if (text.empty()) continue;

        std::string_view head = text.substr(0, kMaxKeywordLength);
        const std::string_view keyword = TakeWord(head);
        const std::string_view arguments = ascii::TrimLeading(text.substr(keyword.size()));
        if (continuation_ == Continuation::kJoinLines && arguments.ends_with('\\'))
            return JoinLines({keyword, arguments});
        // Made in place, since a copy of a statement made apart reads it back from memory in other widths
        // than it was written in, and stalls the reading of every line.
        return Statement{keyword, arguments};
    }
    return std::nullopt;
}

Statement StatementReader::JoinLines(const Statement& first) {
    // The keyword goes along, since reading on may move the window.
    const std::size_t keyword_length = first.keyword.size();
    joined_.assign(first.keyword).append(first.arguments);
    while (joined_.size() > keyword_length && joined_.back() == '\\') {
        joined_.back() = ' ';
        joined_.append(NextLine().value_or(""));
        joined_.resize(ascii::TrimTrailing(joined_).size());
    }
    const std::string_view text = joined_;
    return {text.substr(0, keyword_length), ascii::TrimLeading(text.substr(keyword_length))};
}

}  // namespace zntkit::obj
