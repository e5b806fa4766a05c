#pragma once

#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace zntkit::fuzz {

class Dice {
public:
    explicit Dice(unsigned seed) : engine_(seed) {}

    // 0 when `count` is.
    std::size_t Below(std::size_t count) { return count == 0 ? 0 : engine_() % count; }
    bool OneIn(std::size_t count) { return Below(count) == 0; }
    auto& Pick(auto& items) { return items[Below(std::size(items))]; }

private:
    std::mt19937 engine_;
};

// A line, element, field, value or chunk, less whatever can be computed from the rest.
struct Piece {
    std::string kind{};  // pieces of one kind can stand in for each other
    std::string data{};
    std::vector<Piece> members{};
    std::string end{};  // follows the members
};

// The outline of a format. It knows nothing of the readers, whose faults it must not share.
struct Syntax {
    std::optional<Piece> (*parse)(std::string_view file);
    std::string (*print)(const Piece& file);
    // `other` is a piece to borrow from, mostly one of the same kind.
    void (*mutate)(Piece& piece, const Piece& other, Dice& dice);
};

extern const Syntax kLineSyntax;  // OBJ, MTL and ascii FBX
extern const Syntax kXmlSyntax;
extern const Syntax kBinaryFbxSyntax;
extern const Syntax kStudioSyntax;
extern const Syntax kIffSyntax;

// Deeper pieces are not taken apart.
inline constexpr int kMaxPieceDepth = 64;

// One of libFuzzer's own mutations, which know the dictionary and the values that the code compared.
void MutateBytes(std::string& bytes);

// A small number or an extreme one, as text.
std::string_view PickNumber(Dice& dice);

// The same in little-endian bytes; `size` is 1, 2, 4 or 8.
std::string PickInteger(std::size_t size, Dice& dice);
std::string PickReal(std::size_t size, Dice& dice);

}  // namespace zntkit::fuzz
