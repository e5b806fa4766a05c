/*
 * Picks a transport for a path: the first added factory that returns one wins, and the local one
 * comes last.
 */
#include "toolkit/pointcache/os/file_factory.h"

#include "toolkit/core/lasting.h"

namespace zntkit::awOS {

FileFactory& FileFactory::instance() {
    static Lasting<FileFactoryImpl> factory;
    return *factory;
}

std::unique_ptr<File> FileFactory::file(const awString::IString& path) {
    std::unique_ptr<FileTransport> found = transport(path);
    // File uses its transport unchecked, so no transport gives no File.
    return found ? std::make_unique<File>(std::move(found)) : nullptr;
}

std::unique_ptr<FileTransport> FileFactoryImpl::transport(const awString::IString& path) {
    // Held while the factories run; being recursive, it lets one of them look up another path on
    // the same thread.
    const std::lock_guard lock(mutex_);
    for (const auto& factory : factories_) {
        if (auto found = factory->create(path)) return found;
    }
    return local_.create(path);
}

void FileFactoryImpl::addTransportFactory(std::unique_ptr<FileTransportFactory> factory) {
    const std::lock_guard lock(mutex_);
    // Null is dropped because transport() calls every entry.
    if (factory) factories_.push_back(std::move(factory));
}

}  // namespace zntkit::awOS
