/*
 * Encodes bytes and decodes the text back, then checks that bad input, bad sizes and short buffers
 * give -1.
 */
#include "toolkit/core/base64.h"

#include <gtest/gtest.h>

namespace zntkit {
namespace {

TEST(Base64, EncodesAndDecodesEveryPadding) {
    // The last entry passes its length because the literal holds a zero byte.
    const std::pair<std::string_view, const char*> cases[] = {
        {"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {{"\xFB\xFF\xBF\0", 4}, "+/+/AA=="}};
    for (const auto& [bytes, expected] : cases) {
        KString text = "old";
        const int length = KBase64Codec::EncodeToString(bytes.data(), static_cast<int>(bytes.size()), text);
        EXPECT_EQ(text, expected);
        EXPECT_EQ(length, text.GetLength());
        char decoded[6];
        EXPECT_EQ(std::string_view(decoded, KBase64Codec::DecodeText(text, decoded, 6)), bytes);
    }
}

TEST(Base64, RefusesBadInputAndSmallBuffers) {
    char out[8];
    EXPECT_EQ(KBase64Codec::Encode("a", 1, out, 3), -1);
    EXPECT_EQ(KBase64Codec::Encode(nullptr, 1, out, 8), -1);
    EXPECT_EQ(KBase64Codec::Encode("a", INT32_MAX, out, 8), -1);
    // The last text holds seven bytes, yet eight are too few: room is counted before padding, 12 /
    // 4 * 3 = 9.
    for (const char* text : {"YQ=", "YQ Q", "YW\xE9j", "YWJjYWJjYQ=="})
        EXPECT_EQ(KBase64Codec::DecodeText(text, out, 8), -1) << text;
    // What follows the first padding sign is not examined.
    EXPECT_EQ(KBase64Codec::DecodeText("YQ=!", out, 8), 1);
}

}  // namespace
}  // namespace zntkit
