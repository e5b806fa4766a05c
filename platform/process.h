#pragma once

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

    // Null when the library didn't load or exports no such name.
    template <typename Function>
    Function* Find(const char* name) const {
        return reinterpret_cast<Function*>(FindSymbol(name));
    }

private:
    using Symbol = void (*)();
    Symbol FindSymbol(const char* name) const;

    void* handle_;
};

}  // namespace zntkit::platform
