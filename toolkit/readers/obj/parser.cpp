#include "toolkit/readers/obj/parser.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "toolkit/core/memory.h"
#include "toolkit/core/numbers.h"
#include "toolkit/readers/obj/statement_reader.h"

namespace zntkit::obj {
namespace {

constexpr char kDefaultGroupName[] = "default";
constexpr std::size_t kMinFaceCorners = 3;
constexpr int kSurfaceRangeWords = 4;

constexpr std::string_view kIgnoredKeywords[] = {"o", "mg", "bmat", "step"};

constexpr std::pair<std::string_view, KFbxObjFreeForm::Type> kFreeFormTypes[] = {
    {"bmatrix", KFbxObjFreeForm::Type::kBasisMatrix}, {"bezier", KFbxObjFreeForm::Type::kBezier},
    {"bspline", KFbxObjFreeForm::Type::kBSpline},     {"cardinal", KFbxObjFreeForm::Type::kCardinal},
    {"taylor", KFbxObjFreeForm::Type::kTaylor},
};

// Fills the first `most` components as far as the numbers go, and answers how far that is.
int ReadComponents(std::string_view text, KFbxVector4& vector, int most) {
    for (int count = 0; count < most; ++count) {
        const std::optional<double> value = text.empty() ? std::nullopt : TakeDouble(text);
        if (!value) return count;
        vector[count] = *value;
    }
    return most;
}

// A file counts from 1, or back from the last item read so far.
int ResolveIndex(int written, std::size_t count) {
    const std::int64_t index = written < 0 ? static_cast<std::int64_t>(count) + written : written - 1;
    return IsValidIndex(index, count) ? SaturatingCast<int>(index) : kAbsent;
}

// Takes a part of a corner that is nothing but a few digits, with its slash.
std::optional<int> TakePlainIndex(std::string_view& word) {
    constexpr std::size_t kMaxDigits = std::numeric_limits<int>::digits10;
    int written = 0;
    for (std::size_t length = 0; length < word.size(); ++length) {
        if (word[length] == '/') {
            word.remove_prefix(length + 1);
            return written;
        }
        if (length == kMaxDigits || !ascii::IsDigit(word[length])) return std::nullopt;
        written = written * 10 + (word[length] - '0');
    }
    word = {};
    return written;
}

// Takes one of the parts of "position/uv/normal" with its slash; 0 for a part without a number.
inline int TakeIndex(std::string_view& word) {
    if (const std::optional<int> plain = TakePlainIndex(word)) return *plain;
    const int written = TakeInt(word).value_or(0);
    const std::size_t slash = word.find('/');
    word.remove_prefix(slash < word.size() ? slash + 1 : word.size());
    return written;
}

// Where the first "//" starts. Corners are a few characters long, which a plain scan handles sooner than a
// call into the C library.
std::size_t FindDoubleSlash(std::string_view word) {
    for (std::size_t i = 1; i < word.size(); ++i) {
        if (word[i] == '/' && word[i - 1] == '/') return i - 1;
    }
    return std::string_view::npos;
}

// The written numbers of "position/uv/normal", 0 for a part without one.
using CornerParts = std::array<int, 3>;

// A word with "//" has no UV, and its normal follows the "//".
CornerParts ReadParts(std::string_view word) {
    const std::size_t normal_only = FindDoubleSlash(word);
    std::string_view rest = word;
    const int position = TakeIndex(rest);
    int uv = 0;
    if (normal_only == std::string_view::npos) {
        uv = TakeIndex(rest);
    } else {
        rest = word.substr(normal_only + 2);
    }
    return {position, uv, TakeIndex(rest)};
}

// Nearly every corner is "p", "p/t", "p//n" or "p/t/n" of a few plain digits, which one pass reads into
// `parts` as ReadParts would, up to the white space after it; false for any other word, and then the text
// stays. The parts are filled in place rather than handed back in an optional, whose copies through memory
// stall the loop over a face's corners.
[[gnu::always_inline]] inline bool TakePlainParts(std::string_view& text, CornerParts& parts) {
    constexpr int kMaxDigits = std::numeric_limits<int>::digits10;
    parts = {};
    const char* next = text.data();
    const char* const end = next + text.size();
    for (std::size_t part = 0;; ++part) {
        int value = 0;
        int digits = 0;
        for (; next < end && ascii::IsDigit(*next); ++next, ++digits) {
            if (digits == kMaxDigits) return false;
            value = value * 10 + (*next - '0');
        }
        parts[part] = value;
        if (next == end || ascii::IsSpace(*next)) {
            text.remove_prefix(static_cast<std::size_t>(next - text.data()));
            return true;
        }
        // A slash with no number before it can only be the second of "p//n".
        if (*next != '/' || part + 1 == parts.size() || (digits == 0 && part != 1)) return false;
        ++next;
    }
}

// Takes the next word as the written numbers of a corner, 0 for a part without one.
[[gnu::always_inline]] inline CornerParts TakeCornerParts(std::string_view& text) {
    text = ascii::TrimLeading(text);
    CornerParts parts;
    if (!TakePlainParts(text, parts)) parts = ReadParts(TakeWord(text));
    return parts;
}

// The corner that the written numbers name; a part that is out of range is only absent.
[[gnu::always_inline]] inline Corner ResolveCorner(const CornerParts& parts, const VertexLists& vertices) {
    const auto [position, uv, normal] = parts;
    return {ResolveIndex(position, vertices.positions.size()), ResolveIndex(uv, vertices.uvs.size()),
            ResolveIndex(normal, vertices.normals.size())};
}

void AddKnots(std::string_view arguments, KFbxObjSurface& surface) {
    const std::string_view direction = TakeWord(arguments);
    if (!direction.starts_with('u') && !direction.starts_with('v')) return;
    std::pmr::vector<double>& knots = direction.front() == 'u' ? surface.u_knots : surface.v_knots;
    double value = 0.0;
    for (std::string_view word = TakeWord(arguments); !word.empty(); word = TakeWord(arguments)) {
        value = TakeDouble(word).value_or(value);
        knots.push_back(value);
    }
}

class Parser {
public:
    Parser(std::FILE* file, MaterialLibrary& materials, Model& model, std::size_t most_line_length)
        : statements_(file, Continuation::kJoinLines, most_line_length),
          materials_(materials),
          model_(model),
          most_line_length_(most_line_length) {}

    bool Run() {
        while (const std::optional<Statement> statement = statements_.Next()) {
            if (!Interpret(statement->keyword, statement->arguments)) return false;
        }
        return true;
    }

    // Apart from Run, whose loop over the statements is the read's hot path, and kept from growing the
    // function that calls both, so that the loop's steps are still inlined there.
    [[gnu::noinline, gnu::cold]] bool ReachedTheEnd() {
        if (!statements_.StoppedAtLongLine()) return true;
        model_.warnings.append("Line or statement longer than ")
            .append(std::to_string(most_line_length_))
            .append(" bytes\n");
        return false;
    }

private:
    bool Interpret(std::string_view keyword, std::string_view arguments) {
        if (keyword == "v") return ReadPosition(arguments);
        if (keyword == "vt") return ReadUV(arguments);
        if (keyword == "vn") return ReadNormal(arguments);
        // Only trimming curves, which are skipped, refer to these.
        if (keyword == "vp") return TakeDouble(arguments).has_value();
        if (keyword == "surf") return ReadSurface(arguments);

        if (keyword == "f") {
            ReadFace(arguments);
        } else if (keyword == "g") {
            SetGroup(arguments);
        } else if (keyword == "s") {
            SetSmoothingGroup(arguments);
        } else if (keyword == "mtllib") {
            AddLibraries(arguments);
        } else if (keyword == "usemtl") {
            SetMaterial(TakeWord(arguments));
        } else if (keyword == "cstype") {
            SetFreeFormType(arguments);
        } else if (keyword == "deg") {
            free_form_.degree_u = TakeInt(arguments).value_or(free_form_.degree_u);
            free_form_.degree_v = TakeInt(arguments).value_or(free_form_.degree_v);
        } else if (keyword == "curv" || keyword == "curv2") {
            SkipBody();
        } else if (!keyword.starts_with('#') && !ascii::IsOneOf(keyword, kIgnoredKeywords)) {
            model_.warnings.append("Object not supported : ").append(keyword).append("\n");
        }
        return true;
    }

    bool ReadPosition(std::string_view arguments) {
        return ReadComponents(arguments, model_.vertices.positions.emplace_back(kOriginPoint), 4) >= 3;
    }

    bool ReadNormal(std::string_view arguments) {
        return ReadComponents(arguments, model_.vertices.normals.emplace_back(), 3) == 3;
    }

    bool ReadUV(std::string_view arguments) {
        KFbxVector4 uv;
        if (ReadComponents(arguments, uv, 2) == 0) return false;
        model_.vertices.uvs.emplace_back(uv.x, uv.y);
        return true;
    }

    void ReadFace(std::string_view arguments) {
        corners_.clear();
        // A word that names no position at all drops the face; one that is out of range is left out.
        while (!ascii::TrimLeading(arguments).empty()) {
            const CornerParts parts = TakeCornerParts(arguments);
            if (parts[0] == 0) return;
            const Corner corner = ResolveCorner(parts, model_.vertices);
            // Field by field, since a copy of the whole corner reads it back from memory in other widths than
            // it was written in, and stalls. In braces, since not every compiler that builds the library
            // takes an aggregate's fields in parentheses.
            if (corner.position != kAbsent) corners_.push_back({corner.position, corner.uv, corner.normal});
        }
        if (corners_.size() >= kMinFaceCorners) FileFace();
    }

    void FileFace() {
        if (!group_) group_ = &model_.GroupNamed(group_name_);
        group_->faces.push_back({group_->corners.size(), SaturatingCast<std::uint32_t>(corners_.size()),
                                 smoothing_group_, material_});
        for (const Corner& corner : corners_) {
            group_->corners.push_back(corner);
            if (corner.normal == kAbsent) group_->all_have_normals = false;
            if (corner.uv != kAbsent) group_->some_have_uvs = true;
        }
    }

    void SetGroup(std::string_view name) {
        group_ = nullptr;
        group_name_ = name.empty() ? kDefaultGroupName : name;
        const auto blank = std::find_if(group_name_.begin(), group_name_.end(), ascii::IsSpace);
        if (blank != group_name_.end()) *blank = '_';
    }

    void SetSmoothingGroup(std::string_view arguments) {
        if (const std::optional<int> number = TakeInt(arguments)) {
            smoothing_group_ = static_cast<std::uint32_t>(*number);
        } else if (TakeWord(arguments) == "off") {
            smoothing_group_ = KFbxObjFace::kFlat;
        }
    }

    void AddLibraries(std::string_view names) {
        model_.assigns_materials = true;
        if (!materials_.AddFiles(names)) model_.warnings.append("Unable to load material library\n");
    }

    void SetMaterial(std::string_view name) {
        if (name.empty()) return;
        material_ = materials_.Use(name);
        if (material_) return;
        model_.assigns_materials = false;
        model_.warnings.append("Unable to read material \"").append(name).append("\" in .mtl file\n");
    }

    void SetFreeFormType(std::string_view arguments) {
        std::string_view word = TakeWord(arguments);
        if (word == "rat") {
            free_form_.rational = true;
            word = TakeWord(arguments);
        }
        for (const auto& [name, type] : kFreeFormTypes) {
            if (word == name) free_form_.type = type;
        }
    }

    bool ReadSurface(std::string_view arguments) {
        if (free_form_.type == KFbxObjFreeForm::Type::kNone) return false;
        KFbxObjSurface& surface = model_.surfaces.emplace_back();
        surface.form = free_form_;
        surface.material = material_;
        surface.group_name = std::string_view{group_name_};

        for (int skipped = 0; skipped < kSurfaceRangeWords; ++skipped)
            TakeWord(arguments);
        // Up to the first word that names no position.
        for (;;) {
            const CornerParts parts = TakeCornerParts(arguments);
            if (parts[0] == 0) break;
            const int position = ResolveCorner(parts, model_.vertices).position;
            if (position != kAbsent) surface.control_points.push_back(position);
        }
        while (const std::optional<Statement> statement = NextInBody()) {
            if (statement->keyword == "parm") AddKnots(statement->arguments, surface);
        }
        return true;
    }

    std::optional<Statement> NextInBody() {
        const std::optional<Statement> statement = statements_.Next();
        return statement && statement->keyword != "end" ? statement : std::nullopt;
    }

    void SkipBody() {
        while (NextInBody()) {
        }
    }

    StatementReader statements_;
    MaterialLibrary& materials_;
    Model& model_;
    std::size_t most_line_length_;
    // As long as a line of the file may be.
    HookString group_name_ = kDefaultGroupName;
    KFbxObjGroup* group_ = nullptr;  // null until the group named last gets a face
    const Material* material_ = nullptr;
    std::uint32_t smoothing_group_ = KFbxObjFace::kFlat;
    KFbxObjFreeForm free_form_;
    HookVector<Corner> corners_;  // of the face being read
};

}  // namespace

bool Parse(std::FILE* file, MaterialLibrary& materials, Model& model, std::size_t most_line_length) {
    Parser parser(file, materials, model, most_line_length);
    return parser.Run() && parser.ReachedTheEnd() && !std::ferror(file);
}

}  // namespace zntkit::obj
