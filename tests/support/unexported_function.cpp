#include "tests/support/unexported_function.h"

#ifdef _WIN32
#include <windows.h>

#include <cstddef>
#include <cstring>
#include <optional>

#include "platform/file_system.h"
#include "platform/unicode.h"

namespace zntkit::test {
namespace {

// A copy of the `T` at `offset` of `bytes`, or nothing where it doesn't fit.
template <typename T>
std::optional<T> Read(std::string_view bytes, std::size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return std::nullopt;
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// A name of up to eight bytes lies in the symbol itself, a longer one in the strings after the symbols.
std::string_view NameOf(const IMAGE_SYMBOL& symbol, std::string_view strings) {
    if (symbol.N.Name.Short != 0) {
        const auto* name = reinterpret_cast<const char*>(symbol.N.ShortName);
        return {name, strnlen(name, sizeof symbol.N.ShortName)};
    }
    if (symbol.N.Name.Long >= strings.size()) return {};
    const std::string_view rest = strings.substr(symbol.N.Name.Long);
    return rest.substr(0, rest.find('\0'));
}

}  // namespace

void* FindUnexportedFunction(const std::string& path, std::string_view name) {
    const std::u16string wide_path = platform::ToUtf16(path);
    const HMODULE module = GetModuleHandleW(reinterpret_cast<const wchar_t*>(wide_path.c_str()));
    const std::optional<std::string> file = platform::ReadWholeFile(path);
    if (!module || !file) return nullptr;
    const auto start = Read<IMAGE_DOS_HEADER>(*file, 0);
    const auto headers = start ? Read<IMAGE_NT_HEADERS64>(*file, start->e_lfanew) : std::nullopt;
    if (!headers) return nullptr;
    const IMAGE_FILE_HEADER& header = headers->FileHeader;
    const std::size_t sections =
        start->e_lfanew + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) + header.SizeOfOptionalHeader;
    const std::size_t symbols = header.PointerToSymbolTable;
    const std::size_t strings = symbols + std::size_t{header.NumberOfSymbols} * sizeof(IMAGE_SYMBOL);
    if (symbols == 0 || strings > file->size()) return nullptr;
    for (std::size_t i = 0; i < header.NumberOfSymbols; ++i) {
        const auto symbol = Read<IMAGE_SYMBOL>(*file, symbols + i * sizeof(IMAGE_SYMBOL));
        if (!symbol) return nullptr;
        i += symbol->NumberOfAuxSymbols;
        if (symbol->SectionNumber <= 0 || !ISFCN(symbol->Type) ||
            NameOf(*symbol, std::string_view(*file).substr(strings)) != name) {
            continue;
        }
        const auto section = Read<IMAGE_SECTION_HEADER>(
            *file, sections + (symbol->SectionNumber - 1) * sizeof(IMAGE_SECTION_HEADER));
        if (!section) return nullptr;
        // A symbol's value counts from the start of its section.
        return reinterpret_cast<std::byte*>(module) + section->VirtualAddress + symbol->Value;
    }
    return nullptr;
}

}  // namespace zntkit::test

#endif
