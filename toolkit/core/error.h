#pragma once

#include <span>

#include "toolkit/core/string.h"

namespace zntkit {

// The table of owners that have nothing more particular to say.
inline constexpr const char* kPlainErrorMessages[] = {"Error"};

// The last error of its owner: a code, which is a position in the owner's table of messages, and a text.
// Codes may be given as the owner's enumeration.
class KError {
public:
    static constexpr int kNoError = -1;

    KError() = default;
    // The table is not copied and must outlive this object.
    explicit KError(std::span<const char* const> messages) : messages_(messages) {}

    int GetLastErrorID() const { return code_; }
    const char* GetLastErrorString() const { return text_.CStr(); }
    bool HasError() const { return code_ != kNoError; }

    // The text becomes the table's, or "" where the table has none.
    template <class Code>
    void SetLastErrorID(Code code) {
        SetLastError(code, GetTableText(code));
    }
    template <class Code>
    void SetLastError(Code code, TextView text) {
        code_ = static_cast<int>(code);
        text_ = text;
    }
    void SetLastErrorString(TextView text) { text_ = text; }
    void ClearLastError() { SetLastError(kNoError, ""); }

    // Never null.
    template <class Code>
    const char* GetTableText(Code code) const {
        const auto index = static_cast<std::size_t>(code);
        return index < messages_.size() && messages_[index] ? messages_[index] : "";
    }

private:
    int code_ = kNoError;
    KString text_;
    std::span<const char* const> messages_;
};

}  // namespace zntkit
