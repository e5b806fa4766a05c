#pragma once

#include <optional>

#include "toolkit/io/file/streams/chained_file.h"
#include "toolkit/io/file/streams/twofish.h"

namespace zntkit {

// A stream whose bytes from a start offset on are enciphered with Twofish, each block on its own. Positions
// are those of the whole file; nothing is read or written before the start offset.
class KEncryptedFile : public KChainedFile {
public:
    // `chain` is what a KChainedFile is constructed from. Over an open stream it starts at that stream's
    // position.
    template <class... Chain>
    KEncryptedFile(const Twofish::Key& key, std::int64_t start_offset, Chain&&... chain)
        : KChainedFile(std::forward<Chain>(chain)...),
          cipher_(key),
          start_(start_offset),
          position_(state_ != State::kClosed && IsOpen() ? KChainedFile::Tell() : start_offset) {}
    ~KEncryptedFile() override { FlushBlock(); }

    // Always binary. Starts at the start offset or, in append mode, at the end.
    using KChainedFile::Open;
    bool Open(TextView name, const char* mode) override;
    void Close() override;

    std::size_t Read(void* buffer, std::size_t count) override;
    // Ends lines at LF only, and answers null for a line that the end of the file cuts short.
    char* ReadString(char* buffer, int size) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    bool Flush() override;
    int Truncate(std::int64_t length) override;

    void Seek(KSeekOrigin origin, std::int64_t offset) override;
    std::int64_t Tell() const override { return IsOpen() ? position_ : 0; }
    void SetPosition(std::int64_t position) override;

private:
    static constexpr std::size_t kBlockSize = Twofish::kBlockSize;

    // The terminating zero is written too.
    void WritePrinted(const KString& text) override { Write(text.CStr(), text.View().size() + 1); }

    std::size_t OffsetInBlock() const { return static_cast<std::size_t>(position_ - start_) % kBlockSize; }
    bool MoveNextLinkTo(std::int64_t position);
    std::size_t ReadWholeBlocks(char* buffer, std::size_t count);
    bool LoadBlock(bool create);
    bool FlushBlock();
    bool DropBlock();

    Twofish cipher_;
    std::int64_t start_;
    std::int64_t position_;
    std::optional<std::int64_t> block_position_;
    std::array<char, kBlockSize> block_{};
    bool block_changed_ = false;
};

}  // namespace zntkit
