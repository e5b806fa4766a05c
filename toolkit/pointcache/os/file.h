#pragma once

#include <memory>
#include <vector>

#include "toolkit/pointcache/os/file_transport.h"

namespace zntkit::awOS {

enum RemoveFlags : unsigned { kRemoveOnlyIfEmpty = 64 };

// A file or folder, reached through the transport that suits its path.
class File final : public IOStream {
public:
    explicit File(const awString::IString& path);
    explicit File(std::unique_ptr<FileTransport> transport) : transport_(std::move(transport)) {}

    awUtil::Error read(void* buffer, std::size_t count, std::size_t& count_read) override {
        return transport_->read(buffer, count, count_read);
    }
    awUtil::Error write(const void* data, std::size_t count, std::size_t& count_written) override {
        return transport_->write(data, count, count_written);
    }

    bool isDirectory() const { return transport_->isDirectory(); }
    bool isOpen() const { return transport_->isOpen(); }

    // Leaves `names` alone when this is no folder.
    awUtil::Error list(std::vector<awString::IString>& names, bool full_paths);
    awUtil::Error copyTo(File& target);
    // A folder goes with its contents, unless `flags` holds kRemoveOnlyIfEmpty. Links are removed, not
    // followed.
    awUtil::Error remove(unsigned flags = 0);

private:
    std::unique_ptr<FileTransport> transport_;
};

}  // namespace zntkit::awOS
