#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// What a host program needs in order to find and load the plug-in.
namespace zntkit::platform {

// The program's arguments in UTF-8, without the program's name.
std::vector<std::string> GetArguments(int argc, char** argv);

// The folder of the running program, ending in a separator; empty when the system doesn't say.
std::string ProgramFolder();

// Empty when the system doesn't say.
std::string ComputerName();

// Whether the stream goes to a terminal, where a person reads it as it comes.
bool IsTerminal(std::FILE* stream);

class SharedLibrary {
public:
    // ".so" or ".dll".
    static std::string_view Extension();

    // Whether the process has that library in memory, whoever loaded it.
    static bool IsLoaded(std::string_view path);

    explicit SharedLibrary(std::string_view path);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    explicit operator bool() const { return handle_ != nullptr; }

    // The system's own words for why the library didn't load, on one line; empty when it did.
    const std::string& GetError() const { return error_; }

    // Null when the library didn't load or exports no such name.
    template <typename Function>
    Function* Find(const char* name) const {
        return reinterpret_cast<Function*>(FindSymbol(name));
    }

private:
    using Symbol = void (*)();
    Symbol FindSymbol(const char* name) const;

    void* handle_;
    std::string error_;
};

}  // namespace zntkit::platform
