/*
 * Carries out operations on files and folders through the transport that FileFactory picks for the
 * path. Copying and removing are refused while the file is open.
 */
#include "toolkit/pointcache/os/file.h"

#include "toolkit/pointcache/os/file_factory.h"

namespace zntkit::awOS {

File::File(const awString::IString& path) : File(FileFactory::instance().transport(path)) {}

awUtil::Error File::list(std::vector<awString::IString>& names, bool full_paths) {
    return isDirectory() ? transport_->list(names, full_paths) : MakeError(ErrorCode::kNotADirectory);
}

awUtil::Error File::copyTo(File& target) {
    return isOpen() ? MakeError(ErrorCode::kOpen) : transport_->copyTo(*target.transport_);
}

awUtil::Error File::remove(unsigned flags) {
    if (isOpen()) return MakeError(ErrorCode::kOpen);
    // A link to a folder skips this step, so the contents of its target stay.
    if (!(flags & kRemoveOnlyIfEmpty) && isDirectory() && !transport_->isLink()) {
        std::vector<awString::IString> names;
        if (awUtil::Error error = list(names, false); error.failed()) return error;
        // An entry that stays shows when the folder itself can't go.
        for (const awString::IString& name : names) {
            // Without flags, so subfolders are emptied the same way, depth first, before this
            // folder is removed below.
            if (auto entry = transport_->entry(name)) File(std::move(entry)).remove();
        }
    }
    return transport_->remove();
}

}  // namespace zntkit::awOS
