#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "toolkit/pointcache/os/file.h"
#include "toolkit/pointcache/os/local_file_transport.h"

namespace zntkit::awOS {

// Finds the transport for a path. Narrow paths are UTF-8.
class FileFactory {
public:
    // The process's factory, which any thread may use.
    static FileFactory& instance();

    virtual ~FileFactory() = default;

    std::unique_ptr<File> file(const awString::IString& path);
    std::unique_ptr<File> file(const awString::CString& path) { return file(path.text()); }
    std::unique_ptr<File> file(const char* path) { return file(awString::fromUtf8(path)); }

    virtual std::unique_ptr<FileTransport> transport(const awString::IString& path) = 0;
    std::unique_ptr<FileTransport> transport(const awString::CString& path) { return transport(path.text()); }
    std::unique_ptr<FileTransport> transport(const char* path) { return transport(awString::fromUtf8(path)); }

    virtual void addTransportFactory(std::unique_ptr<FileTransportFactory> factory) = 0;
};

// Asks the added factories in order; a path that none of them takes is local.
class FileFactoryImpl final : public FileFactory {
public:
    using FileFactory::transport;
    std::unique_ptr<FileTransport> transport(const awString::IString& path) override;
    void addTransportFactory(std::unique_ptr<FileTransportFactory> factory) override;

private:
    std::recursive_mutex mutex_;
    std::vector<std::unique_ptr<FileTransportFactory>> factories_;
    LocalFileTransportFactory local_;
};

}  // namespace zntkit::awOS
