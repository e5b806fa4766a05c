#pragma once

#include <memory>
#include <new>
#include <span>

#include "toolkit/core/exhaustion.h"
#include "toolkit/core/string.h"

namespace zntkit {

// The table of owners that have nothing more particular to say.
inline constexpr const char* kPlainErrorMessages[] = {"Error"};

// The last error of its owner: a code, which is a position in the owner's table of messages, and a text.
// Codes may be given as the owner's enumeration.
//
// Nearly every object has one and most never see an error, while most errors that they do see carry their
// table's text. So the table's text is read where it stands, and only a text of the caller's own is copied,
// into a string made for it. When that string can't be made, the text reads as "", as a string's does that
// couldn't take its text.
class KError {
public:
    static constexpr int kNoError = -1;

    KError() = default;
    // The table is not copied and must outlive this object and its copies.
    explicit KError(std::span<const char* const> messages) : messages_(messages) {}
    KError(const KError& other) noexcept : messages_(other.messages_) { CopyState(other); }
    KError(KError&&) noexcept = default;
    KError& operator=(const KError& other) noexcept {
        if (&other != this) {
            messages_ = other.messages_;
            CopyState(other);
        }
        return *this;
    }
    KError& operator=(KError&&) noexcept = default;
    ~KError() = default;

    int GetLastErrorID() const { return code_; }
    const char* GetLastErrorString() const {
        if (own_text_) return own_text_->CStr();
        return text_from_table_ ? GetTableText(code_) : "";
    }
    bool HasError() const { return code_ != kNoError; }

    // The text becomes the table's, or "" where the table has none.
    template <class Code>
    void SetLastErrorID(Code code) noexcept {
        code_ = static_cast<int>(code);
        own_text_.reset();
        text_from_table_ = true;
    }
    template <class Code>
    void SetLastError(Code code, TextView text) noexcept {
        code_ = static_cast<int>(code);
        SetLastErrorString(text);
    }
    void SetLastErrorString(TextView text) noexcept {
        text_from_table_ = false;
        if (text.empty()) {
            own_text_.reset();
        } else if (own_text_) {
            *own_text_ = text;
        } else {
            own_text_.reset(NoteIfNull(new (std::nothrow) KString(text)));
        }
    }
    void ClearLastError() { SetLastError(kNoError, ""); }

    // Never null.
    template <class Code>
    const char* GetTableText(Code code) const {
        const auto index = static_cast<std::size_t>(code);
        return index < messages_.size() && messages_[index] ? messages_[index] : "";
    }

private:
    void CopyState(const KError& other) noexcept {
        code_ = other.code_;
        if (other.own_text_) {
            SetLastErrorString(*other.own_text_);
        } else {
            own_text_.reset();
            text_from_table_ = other.text_from_table_;
        }
    }

    std::span<const char* const> messages_;
    std::unique_ptr<KString> own_text_;  // null while the text is the table's or ""
    int code_ = kNoError;
    bool text_from_table_ = false;
};

}  // namespace zntkit
