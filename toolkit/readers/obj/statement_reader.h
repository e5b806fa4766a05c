#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/core/ascii.h"
#include "toolkit/core/limits.h"
#include "toolkit/core/memory.h"

namespace zntkit::obj {

// Both views last until the next statement is read.
struct Statement {
    std::string_view keyword;
    std::string_view arguments;  // trimmed
};

// Whether a backslash at the end of a line joins the next one to it.
enum class Continuation { kJoinLines, kNone };

// Cuts an OBJ or MTL file into statements, holding only a window of it. Lines end with LF, CR or both, and
// may be up to `most_line_length` bytes long, as may a statement continued over several; the window holds the
// longest line or statement about once.
class StatementReader {
public:
    // Starts at the file's position, after the byte-order mark if there is one.
    StatementReader(std::FILE* file, Continuation continuation,
                    std::size_t most_line_length = limits::kMaxLineLength);

    // Skips empty lines; nothing at the end of the file, nor from a line or statement past the limit on.
    std::optional<Statement> Next();

    // Whether the statements ended at a line or statement past the limit, which asked too much to be read.
    bool StoppedAtLongLine() const { return too_long_; }

private:
    std::optional<std::string_view> NextLine();
    // Appends to the unread bytes; false at the end of the file and at a line that no window may hold.
    bool Refill();
    bool Grow();
    std::uint64_t BytesLeft() const;
    std::optional<Statement> JoinLines(const Statement& first);
    // Appends text of the window to the statement held at its front.
    void Hold(std::string_view text);
    std::string_view Held() const { return {window_.get(), held_}; }

    std::FILE* file_;
    Continuation continuation_;
    std::size_t most_line_length_;
    HookPtr<char> window_;
    std::size_t window_size_;
    std::string_view unread_;
    bool after_carriage_return_ = false;
    bool too_long_ = false;
    std::size_t held_ = 0;  // bytes at the window's front of a statement continued over several lines
};

// The next run of bytes that aren't white space; empty when none is left. Unlike ascii::TakeToken it needs no
// search per byte, which counts for the millions of corners in a file.
inline std::string_view TakeWord(std::string_view& text) {
    text = ascii::TrimLeading(text);
    std::size_t length = 0;
    while (length < text.size() && !ascii::IsSpace(text[length]))
        ++length;
    const std::string_view word = text.substr(0, length);
    text.remove_prefix(length);
    return word;
}

}  // namespace zntkit::obj
