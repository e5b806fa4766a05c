#include "tests/support/temp_folder.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <stdexcept>

#include "platform/file_system.h"

namespace zntkit::test {
namespace {

constexpr std::size_t kMaxKeptBytes = 32'768;

void WriteFile(const std::string& path, std::string_view content) {
    if (!platform::WriteWholeFile(path, content)) throw std::runtime_error{"cannot write " + path};
}

std::string LastName(std::string_view path) {
    return std::string{path.substr(path.find_last_of("/\\") + 1)};
}

// scripts/fuzz asks for a copy of every small file, to seed the fuzzers with. The serial number keeps apart
// those that a test writes under one name.
void KeepOnRequest(std::string_view folder, std::string_view name, std::string_view content) {
    static const char* const keep = std::getenv("ZNT_KEEP_TEST_FILES");
    static std::atomic<int> serial;
    if (!keep || content.size() > kMaxKeptBytes) return;
    const std::string copies = std::string{keep} + '/' + LastName(folder);
    platform::MakeFolder(copies);
    WriteFile(copies + '/' + std::to_string(serial++) + '-' + LastName(name), content);
}

}  // namespace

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
    WriteFile(path, content);
    KeepOnRequest(path_, name, content);
    return path;
}

std::string TempFolder::Read(std::string_view name) const {
    return platform::ReadWholeFile(Path(name)).value_or("");
}

bool TempFolder::Has(std::string_view name) const {
    return platform::GetStatus(Path(name), platform::Links::kDoNotFollow).has_value();
}

}  // namespace zntkit::test
