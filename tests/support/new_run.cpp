/*
 * Starts the program again with a filter that picks the running test, and waits for its exit code.
 * The variable given to the new process lets the test tell which side it is on, by way of
 * EnvironmentVariable; a test that doesn't check it would start itself without end. Windows hands
 * the variable over through the parent's own environment, while the other branch builds a separate
 * one for the child.
 */
#include "tests/support/new_run.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <vector>

#include "platform/unicode.h"
#include "toolkit/core/scope_exit.h"
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>
#endif

namespace zntkit::test {
namespace {

// Gives "--gtest_filter=Suite.Name". It must be called while a test runs, since GoogleTest has no
// current test otherwise.
std::string ThisTestsFilter() {
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    return std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name();
}

#ifdef _WIN32
// A wchar_t has 16 bits on Windows, so the units are copied one for one.
std::wstring Wide(std::string_view text) {
    const std::u16string wide = platform::ToUtf16(text);
    return {wide.begin(), wide.end()};
}
#endif

}  // namespace

#ifdef _WIN32

std::optional<int> RunThisTestAnew(std::string_view variable, std::string_view value, RunOutput output) {
    std::vector<wchar_t> program(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (length == 0) return std::nullopt;
        // A path that doesn't fit is cut off and the length equals the buffer's size, so only a
        // smaller length is a whole path; otherwise the buffer doubles.
        if (length < program.size()) break;
        program.resize(2 * program.size());
    }
    // A test's name holds no space or quote.
    std::wstring command_line =
        L'"' + std::wstring(program.data()) + L"\" " + Wide(ThisTestsFilter()) + L" --gtest_brief=1";

    const std::wstring wide_variable = Wide(variable);
    // The child inherits this process's environment, so the variable is set here until the
    // function returns. It is then removed, whatever it held before.
    if (!SetEnvironmentVariableW(wide_variable.c_str(), Wide(value).c_str())) return std::nullopt;
    const ScopeExit unset{[&] { SetEnvironmentVariableW(wide_variable.c_str(), nullptr); }};

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    HANDLE nowhere = INVALID_HANDLE_VALUE;
    if (output == RunOutput::kHidden) {
        SECURITY_ATTRIBUTES inherited{};
        inherited.nLength = sizeof inherited;
        // Without this the child could not use the handle as its output.
        inherited.bInheritHandle = TRUE;
        nowhere = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                              OPEN_EXISTING, 0, nullptr);
        if (nowhere == INVALID_HANDLE_VALUE) return std::nullopt;
        // The flag replaces all three standard handles at once, so the input has to be passed on
        // as well.
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = nowhere;
        startup.hStdError = nowhere;
    }
    const ScopeExit close_nowhere{[&] {
        if (nowhere != INVALID_HANDLE_VALUE) CloseHandle(nowhere);
    }};
    PROCESS_INFORMATION process{};
    // CreateProcessW may write to the command line, hence the mutable buffer. Handles are
    // inherited only for a hidden run, which needs the one to NUL.
    if (!CreateProcessW(program.data(), command_line.data(), nullptr, nullptr, output == RunOutput::kHidden,
                        0, nullptr, nullptr, &startup, &process)) {
        return std::nullopt;
    }
    CloseHandle(process.hThread);
    const ScopeExit close_process{[&] { CloseHandle(process.hProcess); }};
    DWORD code = 0;
    if (WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process.hProcess, &code)) {
        return std::nullopt;
    }
    return static_cast<int>(code);
}

std::optional<std::string> EnvironmentVariable(std::string_view name) {
    const std::wstring wide_name = Wide(name);
    // The size counts the terminating zero, the length below doesn't. A value of 5 characters
    // gives 6 and then 5; a length of 6 or more means that the value grew between the calls.
    const DWORD size = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::u16string value(size, u'\0');
    const DWORD length =
        GetEnvironmentVariableW(wide_name.c_str(), reinterpret_cast<wchar_t*>(value.data()), size);
    if (length >= size) return std::nullopt;
    value.resize(length);
    return platform::ToUtf8(value);
}

#else

std::optional<int> RunThisTestAnew(std::string_view variable, std::string_view value, RunOutput output) {
    // All that the new process needs is made before it is forked, which only the forking thread survives.
    const std::string filter = ThisTestsFilter();
    char brief[] = "--gtest_brief=1";
    char* const arguments[] = {const_cast<char*>("/proc/self/exe"), const_cast<char*>(filter.c_str()), brief,
                               nullptr};
    const std::string prefix = std::string(variable) + '=';
    std::string setting = prefix + std::string(value);
    std::vector<char*> environment;
    // An entry that already sets the variable is left out, so that the child sees just one. The
    // prefix ends in '=', so a longer name that starts alike stays.
    for (char** entry = environ; *entry; ++entry) {
        if (!std::string_view(*entry).starts_with(prefix)) environment.push_back(*entry);
    }
    // The list holds bare pointers, so `setting` has to live until execve.
    environment.push_back(setting.data());
    environment.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        if (output == RunOutput::kHidden) {
            const int nowhere = open("/dev/null", O_WRONLY);
            if (nowhere < 0 || dup2(nowhere, STDOUT_FILENO) < 0 || dup2(nowhere, STDERR_FILENO) < 0)
                _exit(127);
        }
        execve(arguments[0], arguments, environment.data());
        _exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait, which is then taken up again.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return std::nullopt;
    }
    // 127 is the child's sign that it couldn't start, so a test must not exit with it. An end by a
    // signal gives nothing too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) return std::nullopt;
    return WEXITSTATUS(status);
}

std::optional<std::string> EnvironmentVariable(std::string_view name) {
    const char* const value = std::getenv(std::string(name).c_str());
    if (!value) return std::nullopt;
    return value;
}

#endif

}  // namespace zntkit::test
