// Builds FBX files in memory from a tree of fields, without the product's writing interface:
//
//     const Block fields{
//         {"Objects", Block{
//             {"Model", "Model::Cube", "Mesh", Block{
//                 {"Version", 232},
//                 {"Vertices", Values<double>({0, 0, 0, 1, 0, 0})},  // one value each, as before version 7
//                 {"Edges", Array<int>({0, 1})},
//             }},
//         }},
//     };
//     folder.Write("cube.fbx", BuildFbx(fields, {.encoding = FbxEncoding::kBinary, .version = 6100}));
//
// A value's C++ type is its type in a binary file, so write 1.0 where a reader expects a double. Copies of a
// tree share their data, which keeps large meshes cheap.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/time.h"
#include "toolkit/io/file/fbx.h"
#include "toolkit/io/file/format.h"
#include "toolkit/io/file/format_keys.h"
#include "toolkit/io/file/streams/memory_file.h"

namespace zntkit::test {

// One value, or a run of values of one type.
struct FbxValue {
    FbxValue(char value) : FbxValue(fbx::kChar, &value, sizeof value) {}
    FbxValue(int value) : FbxValue(fbx::kInt, &value, sizeof value) {}
    FbxValue(std::int64_t value) : FbxValue(fbx::kInt64, &value, sizeof value) {}
    FbxValue(float value) : FbxValue(fbx::kFloat, &value, sizeof value) {}
    FbxValue(double value) : FbxValue(fbx::kDouble, &value, sizeof value) {}
    FbxValue(KTime time) : FbxValue(time.GetTicks()) {}
    FbxValue(const char* text) : FbxValue(std::string_view(text)) {}
    FbxValue(const std::string& text) : FbxValue(std::string_view(text)) {}
    FbxValue(std::string_view text) : FbxValue(fbx::kString, text.data(), text.size()) {}
    // Files have no such type: write 1 or 'Y', whichever the reader expects.
    FbxValue(bool) = delete;
    FbxValue(char type_code, const void* data, std::size_t size);

    char type;
    std::shared_ptr<const std::string> bytes;  // in this machine's byte order
};

// A separate value for each of some chars, ints, 64-bit ints, floats or doubles.
template <class Number>
FbxValue Values(const std::vector<Number>& numbers) {
    return {FbxValue(Number{}).type, numbers.data(), numbers.size() * sizeof(Number)};
}

// One array value of the same types; chars make a byte array.
template <class Number>
FbxValue Array(const std::vector<Number>& numbers) {
    FbxValue array = Values(numbers);
    array.type = static_cast<char>(array.type - 'A' + 'a');
    return array;
}

inline FbxValue BoolArray(const std::vector<char>& flags) {
    return {fbx::kBoolArray, flags.data(), flags.size()};
}

inline FbxValue Raw(std::string_view bytes) {
    return {fbx::kRaw, bytes.data(), bytes.size()};
}

struct FbxField;
using Block = std::vector<FbxField>;

struct FbxField {
    // The name, then values and blocks in any mix.
    template <class... Parts>
    FbxField(std::string field_name, Parts&&... parts) : name(std::move(field_name)) {
        (Add(std::forward<Parts>(parts)), ...);
    }

    FbxField& Add(FbxValue value);
    // Appends to the field's block, which even an empty one brings into being.
    FbxField& Add(Block fields);

    std::string name;
    std::vector<FbxValue> values;
    Block block;
    bool has_block = false;
};

enum class FbxEncoding { kAscii, kBinary, kBigEndian, kCompressed, kEnciphered };

inline constexpr FbxEncoding kAllFbxEncodings[] = {FbxEncoding::kAscii, FbxEncoding::kBinary,
                                                   FbxEncoding::kBigEndian, FbxEncoding::kCompressed,
                                                   FbxEncoding::kEnciphered};

const char* NameOf(FbxEncoding encoding);

struct FbxOptions {
    FbxEncoding encoding = FbxEncoding::kBinary;
    int version = 6100;
    // Follows the versions in the header extension. Without one, the file has no header extension.
    std::optional<Block> header = Block{};

    // The rest concerns binary files only.
    bool footer = true;  // with the identity fields that a footer needs
    std::optional<std::string> password{};
    std::vector<Block> extension_sections{};  // in file order, which is the reverse of their numbers
    KFbxFormatKeys keys = KFbxFormatKeys::BuiltIn();
};

std::string BuildFbx(const Block& fields, const FbxOptions& options = {});

// A file in memory, open for reading and writing with version 7 enabled.
class OpenedFbx : public KFbx {
public:
    explicit OpenedFbx(std::string_view bytes, const KFbxOpenOptions& options = {});
    explicit OpenedFbx(const Block& fields, const FbxOptions& options = {})
        : OpenedFbx(BuildFbx(fields, options)) {}
    ~OpenedFbx() override;

    bool Opened() const { return opened_; }
    KMemoryFile& Stream() { return stream_; }
    std::string Bytes() const;

private:
    KMemoryFile stream_;
    bool opened_;
};

// Lets `write` use the product's writing interface, and opens what it wrote for reading. Not for kEnciphered.
std::unique_ptr<OpenedFbx> WriteAndReopen(const FbxOptions& options, const std::function<void(KFbx&)>& write);

}  // namespace zntkit::test
