#include "toolkit/core/scratch_file.h"

#include <atomic>
#include <chrono>
#include <new>

namespace zntkit {

ScratchFile::ScratchFile(std::string_view beside) {
    static std::atomic<unsigned> serial{
        static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count())};
    path_ = std::string{beside} + '.' + std::to_string(serial++ % 10'000);
    file_ = platform::OpenFile(path_, "wbx");
    pending_ = file_ != nullptr;
}

ScratchFile::~ScratchFile() {
    file_.reset();
    try {
        if (pending_) platform::RemoveFile(path_);
    } catch (const std::bad_alloc&) {
        // Without memory for its name the file has to stay.
    }
}

bool ScratchFile::MoveTo(std::string_view path) {
    if (platform::CloseChecked(std::move(file_)) && platform::Rename(path_, path)) pending_ = false;
    return !pending_;
}

}  // namespace zntkit
