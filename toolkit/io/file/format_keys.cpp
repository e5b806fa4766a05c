/*
 * Derives the 16-byte codes of a binary FBX section and scrambles password text. The constructor
 * turns a creation time into a key of digits. The file id and the footer code are passes of one
 * chained XOR over that key and the format keys, the footer code starting from the file id.
 */
#include "toolkit/io/file/format_keys.h"

#include <algorithm>
#include <cstdio>

#include "toolkit/io/file/built_in_keys.h"

namespace zntkit {

const KFbxFormatKeys& KFbxFormatKeys::BuiltIn() {
    return kBuiltInFormatKeys;
}

KFbxFooterCode::KFbxFooterCode(const KFbxFormatKeys& keys, const KFbxCreationTime& time) : keys_(keys) {
    char text[7 * sizeof "-2147483648"];
    // The widths add up to 16, enough to fill `time_key_`: second 5, month 3, hour 14, day 9, 120
    // ms, year 2024 and minute 7 give "0503140912202407".
    std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d%04d%02d", time.second, time.month, time.hour,
                  time.day, time.millisecond / 10, time.year, time.minute);
    std::copy_n(text, time_key_.size(), time_key_.begin());
}

KFbxCode KFbxFooterCode::Scramble(KFbxCode block, const KFbxCode& key) const {
    std::uint8_t previous = keys_.footer_seed;
    for (std::size_t i = 0; i < block.size(); ++i) {
        // The byte just produced goes into the next one, so a changed byte alters all that follow
        // it.
        previous = block[i] ^= key[i] ^ previous;
    }
    return block;
}

KFbxCode KFbxFooterCode::GetFileId() const {
    return Scramble(keys_.identity, time_key_);
}

KFbxCode KFbxFooterCode::GetFooterCode(const KFbxCode& file_id) const {
    return Scramble(Scramble(file_id, keys_.footer_key), time_key_);
}

// Scrambling is one-to-one, so there is no need to undo it on both sides.
bool KFbxFooterCode::Verify(const KFbxCode& file_id, const KFbxCode& footer_code) const {
    return !keys_.has_identity || GetFooterCode(file_id) == footer_code;
}

std::string KFbxPasswordScramble(std::string_view password, const KFbxFormatKeys& keys) {
    std::string text(password);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // `text[i - 1]` is already scrambled at this point, so the loop has to run forwards, and
        // running it again doesn't restore the password.
        const int mask =
            i == 0 ? keys.password_seed : keys.password_key[i % keys.password_key.size()] ^ text[i - 1];
        text[i] = static_cast<char>(text[i] ^ mask);
    }
    return text;
}

}  // namespace zntkit
