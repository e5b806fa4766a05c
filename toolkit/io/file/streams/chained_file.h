#pragma once

#include <memory>

#include "toolkit/io/file/streams/memory_file.h"

namespace zntkit {

// A link in a chain of streams. It forwards everything to the next link or, as the last one, to a KFile,
// whose operations say what these mean. Before it is opened or attached it acts as a closed file.
class KChainedFile {
public:
    enum class State { kClosed, kReading, kWriting };

    KChainedFile() = default;
    KChainedFile(KChainedFile& next, State state) : state_(state), next_(&next) {}
    KChainedFile(std::unique_ptr<KChainedFile> next, State state)
        : state_(state), next_(next.get()), owned_next_(std::move(next)) {}
    KChainedFile(const KChainedFile&) = delete;
    KChainedFile& operator=(const KChainedFile&) = delete;
    virtual ~KChainedFile() = default;

    virtual bool Open(TextView name, const char* mode);
    bool Open(TextView name, KFileMode mode, bool text = false) {
        return Open(name, FileModeText(mode, text));
    }
    bool OpenMemory(void* buffer, std::size_t size, bool growable = false);
    // The file stays the caller's: Close closes it, but the destructor doesn't.
    bool Attach(KFile& file);
    virtual void Close();

    virtual std::size_t Read(void* buffer, std::size_t count);
    virtual char* ReadString(char* buffer, int size);
    virtual std::size_t Write(const void* buffer, std::size_t count);
    void Printf(const char* format, ...);
    virtual bool Flush();
    virtual int Truncate(std::int64_t length);

    virtual void Seek(KSeekOrigin origin, std::int64_t offset);
    virtual std::int64_t Tell() const;
    virtual void SetPosition(std::int64_t position);

    // Leaves the position as it is.
    std::int64_t GetSize();
    // Whether all of `bytes` could be filled from `position` on.
    bool ReadAt(std::int64_t position, std::span<char> bytes);

    State GetState() const { return state_; }
    bool IsOpen() const { return File().IsOpen(); }
    const KString& GetFileName() const { return File().GetFileName(); }
    bool IsEOF() const { return File().IsEOF(); }
    bool IsError() const { return File().IsError(); }
    void ClearError() { File().ClearError(); }
    std::span<std::byte> GetMemoryFileInfo() const { return File().GetMemoryFileInfo(); }

protected:
    virtual void WritePrinted(const KString& text) { Write(text.CStr(), text.View().size()); }

    State state_ = State::kClosed;

private:
    KFile& File() const { return next_ ? next_->File() : *file_; }
    bool Use(KFile& file, State state);

    KChainedFile* next_ = nullptr;
    std::unique_ptr<KChainedFile> owned_next_;
    KFile disk_file_;
    KMemoryFile memory_file_;
    KFile* file_ = &disk_file_;
};

}  // namespace zntkit
