#include "toolkit/core/settings_file.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "platform/process.h"
#include "toolkit/core/ascii.h"

namespace zntkit {
namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::string_view kTemporaryName = "backupfile.txt";

// Bytes from 128 up count as blank too.
bool IsBlank(char character) {
    return static_cast<signed char>(character) <= ' ';
}

bool IsBlankOrEquals(char character) {
    return IsBlank(character) || character == '=';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlankOrEquals(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The next line without its comment.
std::string_view TakeLine(std::string_view& text) {
    const std::string_view line = ascii::TakeToken(text, "\n");
    return line.substr(0, line.find(';'));
}

std::optional<std::string_view> SectionName(std::string_view line) {
    const std::size_t open = line.find('[');
    const std::size_t close = line.find(']');
    if (open == kNone || close == kNone) return std::nullopt;
    return line.substr(open + 1, close > open ? close - open - 1 : 0);
}

// Unlike a load, this accepts a blank in place of the "=".
std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key) {
    bool in_section = false;
    while (!text.empty()) {
        const std::string_view line = Trimmed(TakeLine(text));
        if (const auto name = SectionName(line)) {
            in_section = ascii::EqualsNoCase(*name, section);
        } else if (in_section && ascii::EqualsNoCase(line.substr(0, key.size()), key)) {
            const std::string_view rest = line.substr(key.size());
            if (rest.empty() || IsBlankOrEquals(rest.front())) return Trimmed(rest);
        }
    }
    return std::nullopt;
}

}  // namespace

KString KGetComputerName() {
    const KString name = platform::ComputerName();
    return name.IsEmpty() ? "?" : name;
}

KSettingsFile::KSettingsFile(TextView name, bool load, TextView folder) {
    const bool per_computer = name.starts_with('@');
    KString prefix = KString(folder) + '/';
    if (per_computer) prefix += KGetComputerName() + '.';
    path_ = prefix + name.substr(per_computer ? 1 : 0);
    temporary_path_ = prefix + kTemporaryName;
    if (load) Load();
}

const char* KSettingsFile::GetValue(TextView section, TextView key, const char* absent) {
    if (loaded_) {
        int index = -1;
        const KString value = sections_.Find(section).Find(key, &index);
        value_ = index >= 0 ? value : KString(absent);
    } else {
        const std::string text = platform::ReadWholeFile(path_).value_or("");
        const auto value = FindValue(text, section, key);
        value_ = value ? KString(*value) : KString(absent);
    }
    return value_.IsValid() ? value_.CStr() : absent;
}

void KSettingsFile::Load() {
    loaded_ = true;
    sections_.Clear();
    const std::string content = platform::ReadWholeFile(path_).value_or("");
    std::vector<std::pair<std::string_view, Section>> found;
    for (std::string_view text = content; !text.empty();) {
        const std::string_view line = Trimmed(TakeLine(text));
        if (const auto name = SectionName(line)) {
            found.emplace_back(*name, Section());
        } else if (const std::size_t equals = line.find('='); equals != kNone && !found.empty()) {
            found.back().second.Add(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals)));
        }
    }
    for (auto& [name, section] : found) {
        sections_.Add(name, std::move(section));
    }
}

bool KSettingsFile::Save() const {
    if (!loaded_) return false;
    KString text;
    for (const auto& [name, section] : sections_) {
        text += (text.IsEmpty() ? "[" : "\n[") + name + "]\n";
        for (const auto& [key, value] : section) {
            text += key + " = " + value + '\n';
        }
    }
    platform::File file = platform::OpenFile(temporary_path_, "wt", platform::Links::kDoNotFollow);
    if (!file) return false;
    const bool complete = text.IsValid() && std::fputs(text.CStr(), file.get()) != EOF;
    if (platform::CloseChecked(std::move(file)) && complete && platform::Rename(temporary_path_, path_))
        return true;
    platform::RemoveFile(temporary_path_);
    return false;
}

}  // namespace zntkit
