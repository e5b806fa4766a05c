#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/pointcache/os/os_error.h"

namespace zntkit::awOS {

enum OpenFlags : unsigned { kOpenText = 1, kOpenRead = 4, kOpenWrite = 8, kOpenAppend = 16 };

struct FileInfo {
    bool exists = false;
    bool readable = false;
    bool writable = false;
    bool is_directory = false;
    bool is_file = false;
    bool is_link = false;  // never set: links are followed
    std::uint64_t size = 0;
    std::uint64_t creation_time = 0;  // both in seconds since 1970-01-01 UTC
    std::uint64_t last_write_time = 0;
    awString::CString owner;
    awString::CString group;
};

// The owner or group that couldn't be found.
inline constexpr char kUnknownAccount[] = "Unknown";

class IOStream {
public:
    virtual ~IOStream() = default;

    // A read that meets the end reports kEndOfFile, along with the bytes that it did get.
    virtual awUtil::Error read(void* buffer, std::size_t count, std::size_t& count_read) = 0;
    virtual awUtil::Error write(const void* data, std::size_t count, std::size_t& count_written) = 0;
};

// One path in some kind of storage.
class FileTransport : public IOStream {
public:
    // `flags` combines OpenFlags.
    virtual awUtil::Error open(unsigned flags) = 0;
    virtual awUtil::Error close() = 0;
    virtual awUtil::Error createDirectory() = 0;
    // With every missing folder above it.
    virtual awUtil::Error createDirectories();
    // "." and ".." are among the names.
    virtual awUtil::Error list(std::vector<awString::IString>& names, bool full_paths) = 0;

    // A folder is merged into the target: every entry is tried, and the first failure is the result.
    // A link to a folder inside it is refused.
    virtual awUtil::Error copyTo(FileTransport& target);
    virtual awUtil::Error moveTo(FileTransport& target);
    // A file, a link or an empty folder.
    virtual awUtil::Error remove() = 0;

    virtual bool isDirectory() const = 0;
    virtual bool isLink() const { return false; }
    virtual bool isOpen() const = 0;
    // Whether `other` is this very file, or lies inside this folder.
    virtual bool contains(const FileTransport& other) const { return path() == other.path(); }

    virtual awString::IString path() const = 0;
    // The path up to and including its last separator, and what follows; both empty when it has none.
    virtual awString::IString folder() const = 0;
    virtual awString::IString fileName() const = 0;
    virtual char16_t separator() const = 0;
    virtual awString::IString transportName() const = 0;

    // A missing file is no error.
    virtual awUtil::Error info(FileInfo& info) const = 0;
    virtual awUtil::Error ownerAndGroup(FileInfo& info) const;

    // The transport of an entry that `list` named. Null for "." and "..", and for a name that holds a
    // separator and so would lead elsewhere.
    std::unique_ptr<FileTransport> entry(const awString::IString& name) const;
};

class FileTransportFactory {
public:
    virtual ~FileTransportFactory() = default;

    // Null for a path that isn't this factory's.
    virtual std::unique_ptr<FileTransport> create(const awString::IString& path) = 0;
};

}  // namespace zntkit::awOS
