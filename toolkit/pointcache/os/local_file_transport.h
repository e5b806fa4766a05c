#pragma once

#include "toolkit/pointcache/os/file_transport.h"

namespace zntkit::awOS {

// Makes transports over the machine's own file system, for plain paths and for "file:" URLs. Never null.
class LocalFileTransportFactory final : public FileTransportFactory {
public:
    std::unique_ptr<FileTransport> create(const awString::IString& path) override;
};

}  // namespace zntkit::awOS
