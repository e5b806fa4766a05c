/*
 * Exercises the streams over files and memory blocks, alone and chained, together with the Twofish
 * cipher behind the encrypted one. Typically a stream writes, moves its position and reads back,
 * while the raw bytes are inspected through the folder or the array. Reads and writes share one
 * position, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"
#include "toolkit/core/memory.h"
#include "toolkit/io/file/streams/crc_file.h"
#include "toolkit/io/file/streams/encrypted_file.h"

namespace zntkit {
namespace {

using namespace std::string_literals;
using State = KChainedFile::State;

// Serves both as the key of the encrypted streams and as the expected block in the first cipher
// check.
constexpr Twofish::Key kKey{0x9F, 0x58, 0x9F, 0x5C, 0xF6, 0x12, 0x2C, 0x32,
                            0xB6, 0xBF, 0xEC, 0x2F, 0x2A, 0xE8, 0xC3, 0x5A};

std::string ReadUpTo(KChainedFile& stream, std::size_t count) {
    std::string bytes(count, '\0');
    // Cuts the string to the bytes delivered, so a short read shows as a shorter string and the
    // end of the data as an empty one.
    bytes.resize(stream.Read(bytes.data(), count));
    return bytes;
}

TEST(File, ReadsBackWhatItWrote) {
    const test::TempFolder folder;
    KFile file;
    ASSERT_TRUE(file.Open(folder.Path("f"), KFileMode::kReadWrite));
    file.Write("\0\0\1\2", 4);
    file.Printf("%s\r\ncd%d", "ab", 7);
    file.SetPosition(0);
    std::int32_t number = 0;
    // The bytes 0, 0, 1, 2 are read with the highest first: 1 * 256 + 2 = 258.
    EXPECT_EQ(file.ReadInt32(number, true), 258);
    char line[10];
    EXPECT_STREQ(file.ReadString(line, sizeof line), "ab\r\n");
    // Only the three bytes "cd7" are left, too few for a number, so the variable keeps its earlier
    // 258.
    EXPECT_EQ(file.ReadInt32(number, true), 258);
    EXPECT_TRUE(file.IsEOF());
    EXPECT_EQ(file.Truncate(5), 0);
    file.Seek(KSeekOrigin::kEnd, -1);
    EXPECT_EQ(file.Tell(), 4);
    file.Close();
    EXPECT_EQ(KFileRemove(folder.Path("f")), 0);
    EXPECT_EQ(KFileRemove(folder.Path("f")), -1);
}

TEST(File, FailedOpenKeepsTheNameAndReadsNothing) {
    KFile file;
    EXPECT_FALSE(file.Open("no such file", "rb"));
    EXPECT_EQ(file.GetFileName(), "no such file");
    std::int16_t number = 5;
    EXPECT_EQ(file.ReadInt16(number), 0);
}

TEST(MemoryFile, StaysInsideAFixedBlockAndSeeksBackFromTheEnd) {
    char bytes[] = "0123\n56789";
    KMemoryFile file;
    EXPECT_FALSE(file.OpenMemory(nullptr, 0));
    // The size leaves out the array's terminating zero, which lets the whole block be compared as
    // a string after the write.
    ASSERT_TRUE(file.OpenMemory(bytes, 10));
    char line[16];
    // A buffer of one has room for the terminator only, and nothing is consumed: the next call
    // still gets the full line.
    EXPECT_STREQ(file.ReadString(line, 1), "");
    EXPECT_STREQ(file.ReadString(line, sizeof line), "0123\n");
    // A positive offset counts back from the end here, 10 - 3 = 7. Three bytes remain, so the
    // four-byte read yields 0 without moving, and the write stores just "abc".
    file.Seek(KSeekOrigin::kEnd, 3);
    std::int32_t number = 5;
    EXPECT_EQ(file.ReadInt32(number), 0);
    EXPECT_EQ(file.Write("abcd", 4), 3u);
    EXPECT_STREQ(bytes, "0123\n56abc");
    file.Seek(KSeekOrigin::kStart, -1);
    file.SetPosition(11);
    EXPECT_EQ(file.Tell(), 0);
}

TEST(MemoryFile, GrowsFromNothing) {
    KMemoryFile file;
    ASSERT_TRUE(file.OpenMemory(nullptr, 0, true));
    for (int i = 0; i < 100; ++i) {
        file.Printf("%02d,", i);
    }
    // The caller owns the grown block and must free it; HookPtr does so when the test ends.
    const HookPtr<std::byte> block(file.GetMemoryFileInfo().data());
    EXPECT_EQ(file.GetMemoryFileInfo().size(), 300u);
    // Each number takes three characters, so "99," starts at 3 * 99 = 297.
    EXPECT_EQ(block.get()[297], std::byte{'9'});
}

TEST(CrcFile, AppendsACodeThatVerifiesUntilAByteChanges) {
    const test::TempFolder folder;
    KCrcFile file;
    ASSERT_TRUE(file.Open(folder.Path("f"), "wb"));
    file.Write("123456789", 9);
    // Moving back before closing must not misplace the code: it still follows the nine data bytes.
    file.SetPosition(2);
    EXPECT_FALSE(file.Verify());
    file.Close();
    std::string bytes = folder.Read("f");
    EXPECT_EQ(bytes, "123456789\xFC\x89\x19\x18");
    ASSERT_TRUE(file.OpenMemory(bytes.data(), bytes.size()));
    EXPECT_TRUE(file.Verify());
    bytes[3] ^= 1;
    EXPECT_FALSE(file.Verify());
}

TEST(Twofish, GivesThePublishedAnswers) {
    Twofish::Key block{};
    Twofish({}).Encipher(block.data());
    EXPECT_EQ(block, kKey);

    const auto plain = "\xD4\x91\xDB\x16\xE7\xB1\xC3\x9E\x86\xCB\x08\x6B\x78\x9F\x54\x19"s;
    std::string text = plain;
    Twofish(kKey).Encipher(text.data());
    EXPECT_EQ(text, "\x01\x9F\x98\x09\xDE\x17\x11\x85\x8F\xAA\xC3\xA3\xBA\x20\xFB\xC3");
    Twofish(kKey).Decipher(text.data());
    EXPECT_EQ(text, plain);
}

TEST(EncryptedFile, MixesReadsWritesAndAppendsAcrossBlocks) {
    constexpr int kStart = 5;
    const test::TempFolder folder;
    KEncryptedFile file(kKey, kStart);
    ASSERT_TRUE(file.Open(folder.Path("f"), KFileMode::kWrite));
    file.Write("abcdefghijklmnopqrstuvwxyz01234\n", 32);
    // Positions include the start offset. Bytes 14 to 17 of the data straddle the boundary between
    // the first two 16-byte blocks, so both must be enciphered again.
    file.SetPosition(kStart + 14);
    file.Write("----", 4);
    file.SetPosition(kStart + 10);
    EXPECT_EQ(ReadUpTo(file, 20), "klmn----stuvwxyz0123");
    file.Close();
    EXPECT_EQ(folder.Read("f").find("abcd"), std::string::npos);

    ASSERT_TRUE(file.Open(folder.Path("f"), KFileMode::kAppend));
    file.Printf("%s", "tail");
    file.Close();

    ASSERT_TRUE(file.Open(folder.Path("f"), "rb"));
    char line[64];
    EXPECT_STREQ(file.ReadString(line, sizeof line), "abcdefghijklmn----stuvwxyz01234\n");
    file.Seek(KSeekOrigin::kEnd, -16);
    // The 32 bytes written first fill two blocks, so "tail" opens a third, which is padded with 12
    // zeros.
    EXPECT_EQ(ReadUpTo(file, 99), "tail" + std::string(12, '\0'));
    EXPECT_EQ(ReadUpTo(file, 1), "");
    file.SetPosition(kStart - 1);
    EXPECT_EQ(ReadUpTo(file, 1), "");
}

TEST(ChainedFile, TakesTheStateOfTheLinkItOpens) {
    const test::TempFolder folder;
    KChainedFile last;
    KChainedFile first(last, State::kClosed);
    EXPECT_FALSE(first.IsOpen());
    ASSERT_TRUE(first.Open(folder.Write("f", "data"), "r+b"));
    EXPECT_EQ(first.GetState(), State::kReading);
    // Both links share one position: reading two bytes through the last one moves the first one as
    // well.
    EXPECT_EQ(ReadUpTo(last, 2) + "|", "da|");
    EXPECT_EQ(first.Tell(), 2);
    EXPECT_FALSE(first.Open(folder.Path("missing"), "rb"));
    // A failed open also discards the reading state left by the successful one.
    EXPECT_EQ(first.GetState(), State::kClosed);
}

}  // namespace
}  // namespace zntkit
