/*
 * Gives random access to enciphered data through one deciphered block held in memory. Reads and
 * writes work on that block, which is enciphered and written back when another is needed or on a
 * flush, close, truncation or seek to the end. Long aligned reads bypass it and are deciphered in
 * the caller's buffer. The position is kept here, apart from the next link's, which is moved just
 * before each transfer.
 */
#include "toolkit/io/file/streams/encrypted_file.h"

#include <algorithm>
#include <cstring>

#include "toolkit/core/numbers.h"

namespace zntkit {

bool KEncryptedFile::Open(TextView name, const char* mode) {
    // Comes first because a changed block still belongs to the file that was open until now.
    DropBlock();
    position_ = start_;
    const TextView letters = mode;
    if (!letters.starts_with('a'))
        return KChainedFile::Open(name, letters.find('r') != TextView::npos ? "rb" : "w+b");

    // The system's append mode creates a missing file, but wouldn't let a block be rewritten.
    if (!KChainedFile::Open(name, "ab") || !KChainedFile::Open(name, "r+b")) return false;
    // The "r+b" above left the state at reading.
    state_ = State::kWriting;
    Seek(KSeekOrigin::kEnd, 0);
    // A file shorter than the start offset, such as one just created, would otherwise leave the
    // position where nothing can be written.
    position_ = std::max(position_, start_);
    return true;
}

void KEncryptedFile::Close() {
    DropBlock();
    KChainedFile::Close();
}

bool KEncryptedFile::MoveNextLinkTo(std::int64_t position) {
    if (KChainedFile::Tell() != position) KChainedFile::SetPosition(position);
    return KChainedFile::Tell() == position;
}

// Makes the block of the position current. One past the end of the file exists only to be written, as zeros.
bool KEncryptedFile::LoadBlock(bool create) {
    // Blocks are counted from the start offset, not from 0: with a start of 100 and a position of
    // 121 the offset in the block is 5 and the block begins at 116.
    const std::int64_t wanted = position_ - static_cast<std::int64_t>(OffsetInBlock());
    if (block_position_ == wanted) return true;
    if (!DropBlock()) return false;
    block_ = {};
    if (MoveNextLinkTo(wanted) && KChainedFile::Read(block_.data(), kBlockSize) > 0) {
        cipher_.Decipher(block_.data());
    } else if (!create) {
        return false;
    }
    // Set only now, so that after a failed load no block counts as current.
    block_position_ = wanted;
    return true;
}

bool KEncryptedFile::FlushBlock() {
    if (!std::exchange(block_changed_, false)) return true;
    // A copy is enciphered because `block_` stays current and goes on being read and changed as
    // plain bytes.
    auto enciphered = block_;
    cipher_.Encipher(enciphered.data());
    return MoveNextLinkTo(*block_position_) &&
           KChainedFile::Write(enciphered.data(), kBlockSize) == kBlockSize;
}

bool KEncryptedFile::DropBlock() {
    const bool flushed = FlushBlock();
    block_position_.reset();
    return flushed;
}

// Deciphers in the caller's buffer, so that a whole section costs one read.
std::size_t KEncryptedFile::ReadWholeBlocks(char* buffer, std::size_t count) {
    // Flushed first, since the read below goes past `block_` and would miss changes held there. A
    // result of 0 sends Read to the single-block path.
    if (count < kBlockSize || OffsetInBlock() != 0 || !FlushBlock() || !MoveNextLinkTo(position_)) return 0;
    const std::size_t read =
        KChainedFile::Read(buffer, count / kBlockSize * kBlockSize) / kBlockSize * kBlockSize;
    for (std::size_t offset = 0; offset < read; offset += kBlockSize) {
        cipher_.Decipher(buffer + offset);
    }
    return read;
}

std::size_t KEncryptedFile::Read(void* buffer, std::size_t count) {
    if (!buffer || position_ < start_) return 0;
    std::size_t done = 0;
    while (done < count) {
        char* out = static_cast<char*>(buffer) + done;
        // 40 bytes from offset 5 of a block take three rounds: 11 from the current block, 16
        // straight into the buffer and 13 from the last block.
        std::size_t step = ReadWholeBlocks(out, count - done);
        if (step == 0) {
            if (!LoadBlock(false)) break;
            step = std::min(count - done, kBlockSize - OffsetInBlock());
            std::memcpy(out, &block_[OffsetInBlock()], step);
        }
        done += step;
        position_ += static_cast<std::int64_t>(step);
    }
    return done;
}

char* KEncryptedFile::ReadString(char* buffer, int size) {
    if (!buffer || size < 1) return nullptr;
    int length = 0;
    bool cut_short = false;
    while (length < size - 1) {
        // One byte at a time costs little, as LoadBlock finds the block already current. When the
        // data ends early the buffer still holds what was read, ended by a zero.
        cut_short = Read(buffer + length, 1) == 0;
        if (cut_short || buffer[length++] == '\n') break;
    }
    buffer[length] = '\0';
    return cut_short ? nullptr : buffer;
}

std::size_t KEncryptedFile::Write(const void* buffer, std::size_t count) {
    if (!buffer || position_ < start_ || !IsOpen()) return 0;
    std::size_t done = 0;
    // The block is loaded before it is changed, so that the bytes around the written ones survive.
    while (done < count && LoadBlock(true)) {
        const std::size_t step = std::min(count - done, kBlockSize - OffsetInBlock());
        std::memcpy(&block_[OffsetInBlock()], static_cast<const char*>(buffer) + done, step);
        block_changed_ = true;
        done += step;
        position_ += static_cast<std::int64_t>(step);
    }
    return done;
}

bool KEncryptedFile::Flush() {
    return FlushBlock() && KChainedFile::Flush();
}

int KEncryptedFile::Truncate(std::int64_t length) {
    // The block is dropped, not just flushed, or bytes past the new end could still be read from
    // it or written back.
    return DropBlock() ? KChainedFile::Truncate(length) : -1;
}

void KEncryptedFile::Seek(KSeekOrigin origin, std::int64_t offset) {
    std::int64_t base = origin == KSeekOrigin::kCurrent ? position_ : 0;
    if (origin == KSeekOrigin::kEnd) {
        // A new block that is still only in memory has to be in the file before its end is
        // measured.
        FlushBlock();
        KChainedFile::Seek(KSeekOrigin::kEnd, 0);
        base = KChainedFile::Tell();
    }
    // Saturates instead of overflowing; a sum below 0 is ignored by SetPosition, which leaves the
    // position as it was.
    SetPosition(SaturatingAdd(base, offset));
}

void KEncryptedFile::SetPosition(std::int64_t position) {
    if (!IsOpen() || position < 0) return;
    ClearError();
    position_ = position;
}

}  // namespace zntkit
