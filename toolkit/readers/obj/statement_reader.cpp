#include "toolkit/readers/obj/statement_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "platform/file_system.h"
#include "platform/unicode.h"

namespace zntkit::obj {
namespace {

constexpr std::size_t kWindowSize = 64 * 1024;
constexpr std::size_t kMaxKeywordLength = 20;
// The window doubles until it is this large, and then grows by an eighth of itself but never by less: a step
// much shorter than the pages that a large block is mapped in would only resize it more often.
constexpr std::size_t kLeastGrowth = std::size_t{2} << 20;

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

StatementReader::StatementReader(std::FILE* file, Continuation continuation, std::size_t most_line_length)
    : file_(file),
      continuation_(continuation),
      most_line_length_(most_line_length),
      window_(static_cast<char*>(KMallocHook(kWindowSize))),
      window_size_(kWindowSize) {
    if (!window_) throw std::bad_alloc();
    Refill();
    if (unread_.starts_with(platform::kUtf8ByteOrderMark))
        unread_.remove_prefix(platform::kUtf8ByteOrderMark.size());
}

bool StatementReader::Refill() {
    // The stream keeps its end once met, all but to reads of whole blocks, so that reading on where the file
    // has grown since would come back short in the middle of a line, and cut it in two.
    if (std::feof(file_)) return false;
    // What a long line has read so far already lies where it is kept, and isn't moved again.
    const std::size_t unread = unread_.size();
    char* const start = window_.get() + held_;
    if (unread > 0 && unread_.data() != start) std::memmove(start, unread_.data(), unread);
    unread_ = {start, unread};
    const std::size_t kept = held_ + unread;
    // Only a window that the line and what is held before it fill grows: a line that began far into the
    // window may fit once moved to its front, and growing for each such line would leave the window up to
    // twice the longest. The read after a growth is then as long as the step.
    if (kept == window_size_ && !Grow()) return false;
    const std::size_t count = std::fread(window_.get() + kept, 1, window_size_ - kept, file_);
    unread_ = {window_.get() + held_, unread + count};
    return count > 0;
}

// Makes a full window larger where the file has more to read, but no larger than the rest of the file and the
// longest line need. Past its first few steps it grows by an eighth, so that it ends about an eighth past
// what the longest line or statement needed, whatever follows them, where doubling left it up to twice that.
// Resized rather than copied, so that the pages of a window mapped alone stay or move into the larger one,
// and a long line is held once rather than in the old window and the new at the same time; that is also
// what lets many small steps cost no more than a few large ones.
bool StatementReader::Grow() {
    const std::uint64_t left = BytesLeft();
    if (left == 0) return false;
    // The longest line and the byte that ends it.
    const std::uint64_t most = std::max<std::uint64_t>(most_line_length_ + 1, window_size_);
    const std::uint64_t wanted = window_size_ + std::min(left, most);
    const std::uint64_t step = std::max(window_size_ / 8, std::min(window_size_, kLeastGrowth));
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>({window_size_ + step, wanted, most}));
    if (size <= window_size_) {
        too_long_ = true;
        return false;
    }
    char* const grown = static_cast<char*>(KReallocHook(window_.get(), window_size_, size));
    if (!grown) throw std::bad_alloc();
    // The resize took the old block.
    static_cast<void>(window_.release());
    window_.reset(grown);
    window_size_ = size;
    return true;
}

// By the file's size, which it may have passed since, growing meanwhile: then, as where it has none, only a
// byte read tells, and the rest counts as unbounded.
std::uint64_t StatementReader::BytesLeft() const {
    const std::optional<std::uint64_t> size = platform::GetSize(file_);
    const std::int64_t position = platform::Tell(file_);
    if (size && position >= 0 && *size > static_cast<std::uint64_t>(position))
        return *size - static_cast<std::uint64_t>(position);
    const int next = std::getc(file_);
    if (next == EOF) return 0;
    std::ungetc(next, file_);
    return std::numeric_limits<std::uint64_t>::max();
}

std::optional<std::string_view> StatementReader::NextLine() {
    if (too_long_) return std::nullopt;
    if (unread_.empty()) Refill();
    if (after_carriage_return_ && unread_.starts_with('\n')) unread_.remove_prefix(1);

    std::size_t length = FindLineEnd(unread_);
    while (length == unread_.size() && Refill())
        length += FindLineEnd(unread_.substr(length));
    // The last line may fill the largest window without an end of its own.
    if (length > most_line_length_) too_long_ = true;
    if (unread_.empty() || too_long_) return std::nullopt;

    const std::string_view line = unread_.substr(0, length);
    unread_.remove_prefix(length);
    after_carriage_return_ = unread_.starts_with('\r');
    if (!unread_.empty()) unread_.remove_prefix(1);
    return line;
}

std::optional<Statement> StatementReader::Next() {
    // The last statement joined over lines, if any, is given up.
    held_ = 0;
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

// The statement is built at the front of the window, where a refill keeps it before the bytes that it hasn't
// read, so that its lines are held once, each moved there once.
std::optional<Statement> StatementReader::JoinLines(const Statement& first) {
    const std::size_t keyword_length = first.keyword.size();
    Hold(first.keyword);
    Hold(first.arguments);
    while (held_ > keyword_length && window_.get()[held_ - 1] == '\\') {
        window_.get()[held_ - 1] = ' ';
        const std::string_view line = NextLine().value_or("");
        if (too_long_ || held_ + line.size() > most_line_length_) {
            too_long_ = true;
            return std::nullopt;
        }
        Hold(line);
        held_ = ascii::TrimTrailing(Held()).size();
    }
    const std::string_view text = Held();
    return Statement{text.substr(0, keyword_length), ascii::TrimLeading(text.substr(keyword_length))};
}

// The text lies in the window, after what is held and before what is unread, so that moving it closes the
// gap between them and overwrites nothing still to be read.
void StatementReader::Hold(std::string_view text) {
    if (text.data() != window_.get() + held_) std::memmove(window_.get() + held_, text.data(), text.size());
    held_ += text.size();
}

}  // namespace zntkit::obj
