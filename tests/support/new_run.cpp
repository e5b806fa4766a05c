#include "tests/support/new_run.h"

#ifdef _WIN32
#include <windows.h>

#include <gtest/gtest.h>
#include <process.h>

#include <vector>

#include "platform/unicode.h"
#include "toolkit/core/scope_exit.h"

namespace zntkit::test {
namespace {

std::wstring Wide(std::string_view text) {
    const std::u16string wide = platform::ToUtf16(text);
    return {wide.begin(), wide.end()};
}

}  // namespace

std::optional<int> RunThisTestAnew(std::string_view variable, std::string_view value) {
    std::vector<wchar_t> program(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (length == 0) return std::nullopt;
        if (length < program.size()) break;
        program.resize(2 * program.size());
    }
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    // The runtime joins the arguments with spaces and quotes none of them.
    const std::wstring name = L'"' + std::wstring(program.data()) + L'"';
    const std::wstring filter =
        Wide(std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name());
    const wchar_t* const arguments[] = {name.c_str(), filter.c_str(), L"--gtest_brief=1", nullptr};

    const std::wstring wide_variable = Wide(variable);
    if (!SetEnvironmentVariableW(wide_variable.c_str(), Wide(value).c_str())) return std::nullopt;
    const ScopeExit unset{[&] { SetEnvironmentVariableW(wide_variable.c_str(), nullptr); }};
    const intptr_t code = _wspawnv(_P_WAIT, program.data(), arguments);
    if (code == -1) return std::nullopt;
    return static_cast<int>(code);
}

std::optional<std::string> EnvironmentVariable(std::string_view name) {
    const std::wstring wide_name = Wide(name);
    const DWORD size = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::u16string value(size, u'\0');
    const DWORD length =
        GetEnvironmentVariableW(wide_name.c_str(), reinterpret_cast<wchar_t*>(value.data()), size);
    if (length >= size) return std::nullopt;
    value.resize(length);
    return platform::ToUtf8(value);
}

}  // namespace zntkit::test

#endif
