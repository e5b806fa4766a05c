#include "tests/support/temp_folder.h"

#include <algorithm>
#include <stdexcept>

#include "platform/file_system.h"

namespace zntkit::test {

TempFolder::TempFolder() : path_{platform::MakePrivateFolder(platform::TempFolder(), "znt-test-").value()} {}

TempFolder::~TempFolder() {
    platform::RemoveTree(path_);
}

std::string TempFolder::Path(std::string_view name) const {
    std::string relative{name};
    std::replace(relative.begin(), relative.end(), '/', platform::PathSeparator());
    return path_ + platform::PathSeparator() + relative;
}

std::string TempFolder::Write(std::string_view name, std::string_view content) const {
    for (std::size_t end = name.find('/'); end != std::string_view::npos; end = name.find('/', end + 1)) {
        platform::MakeFolder(Path(name.substr(0, end)));
    }
    std::string path = Path(name);
    platform::File file = platform::OpenFile(path, "wb");
    if (file && !content.empty()) std::fwrite(content.data(), 1, content.size(), file.get());
    if (!platform::CloseChecked(std::move(file))) throw std::runtime_error{"cannot write " + path};
    return path;
}

std::string TempFolder::Read(std::string_view name) const {
    return platform::ReadWholeFile(Path(name)).value_or("");
}

bool TempFolder::Has(std::string_view name) const {
    return platform::GetStatus(Path(name), platform::Links::kDoNotFollow).has_value();
}

}  // namespace zntkit::test
