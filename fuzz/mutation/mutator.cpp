/*
 * Changes one file of a fuzzer input, either piece by piece or as raw bytes. An input is split
 * into files, one of them is picked, and its syntax turns it into an Outline, a tree with a flat
 * list of places to pick from. One change is made to the tree, which is then printed back into the
 * file before the files are joined again. Files without a syntax or without pieces fall back to
 * changes of bytes. Rolls here come from a Dice made from the seed, while MutateBytes leaves its
 * choices to libFuzzer.
 */
#include "fuzz/mutation/mutator.h"

#include <algorithm>

#include "fuzz/mutation/syntax.h"
#include "fuzz/support/input.h"
#include "toolkit/io/file/format.h"

namespace zntkit::fuzz {
namespace {

const Syntax* FindSyntax(const InputFile& file) {
    const std::string extension = ExtensionOf(file.name);
    // The signature goes before the extension, so an fbx file reaches the line syntax only without
    // it.
    if (file.content.starts_with(fbx::kBinarySignature)) return &kBinaryFbxSyntax;
    if (extension == "fbx" || extension == "obj" || extension == "mtl") return &kLineSyntax;
    if (extension == "dae" || extension == "xml") return &kXmlSyntax;
    if (extension == "3ds") return &kStudioSyntax;
    return extension == "mc" ? &kIffSyntax : nullptr;
}

// Names a piece by its parent and index, because inserting and erasing need the position among the
// siblings. The root has no parent and so no place.
struct Place {
    Piece* parent;
    std::size_t index;

    Piece& Get() const { return parent->members[index]; }
    auto Position() const { return parent->members.begin() + static_cast<std::ptrdiff_t>(index); }
};

// A file taken apart. Adding or removing a piece spoils the places, so that is the last thing to do.
class Outline {
public:
    explicit Outline(const InputFile& file) : syntax_(FindSyntax(file)) {
        if (syntax_) root_ = syntax_->parse(file.content);
        if (root_) AddPlaces(*root_);
    }
    // The places point into root_, so those of a copy would still refer to the original's tree.
    Outline(const Outline&) = delete;

    bool IsEmpty() const { return places_.empty(); }
    // This and Print need an outline that isn't empty: only then are a syntax and a root sure to
    // be there.
    const Syntax& GetSyntax() const { return *syntax_; }
    std::string Print() const { return syntax_->print(*root_); }

    Place Pick(Dice& dice) const { return dice.Pick(places_); }

    // Any place when none fits.
    Place Pick(Dice& dice, auto fits) const {
        std::vector<Place> fitting;
        std::copy_if(places_.begin(), places_.end(), std::back_inserter(fitting), fits);
        return fitting.empty() ? Pick(dice) : dice.Pick(fitting);
    }

private:
    void AddPlaces(Piece& parent) {
        for (std::size_t index = 0; index < parent.members.size(); ++index) {
            places_.push_back({&parent, index});
            AddPlaces(parent.members[index]);
        }
    }

    const Syntax* syntax_;
    std::optional<Piece> root_;
    std::vector<Place> places_;
};

// Puts a copy of a piece among the members of one that is like its parent.
void Graft(Outline& outline, Place source, Dice& dice) {
    // The copy is taken before the insertion, which can move the source if both are in one tree.
    // In CrossInputs the source belongs to another outline.
    Piece copy = source.Get();
    const Place target =
        outline.Pick(dice, [&](Place place) { return place.parent->kind == source.parent->kind; });
    // Half of the time the copy goes before the target, otherwise right after it.
    target.parent->members.insert(target.Position() + dice.OneIn(2), std::move(copy));
}

void MutateOutline(Outline& outline, Dice& dice) {
    enum Change { kRemove, kGraft, kGraftAnywhere, kNest, kReplace, kSwap, kChangeCount };
    const Place place = outline.Pick(dice);
    const auto pick_alike = [&] {
        // The place itself always fits, so this never falls back to any place, but it may return
        // the same piece.
        return outline.Pick(dice, [&](Place other) { return other.Get().kind == place.Get().kind; });
    };
    std::vector<Piece>& siblings = place.parent->members;
    // Rolls 0 to 5 change the structure, and 6 to 11 change one piece through its syntax.
    switch (dice.Below(2 * kChangeCount)) {
        case kRemove: siblings.erase(place.Position()); break;
        case kGraft: Graft(outline, place, dice); break;
        case kGraftAnywhere: siblings.insert(place.Position(), Piece(outline.Pick(dice).Get())); break;
        case kNest: place.Get().members.push_back(Piece(pick_alike().Get())); break;
        // The picked piece may lie inside the one that it replaces, so it is copied before the
        // assignment destroys it.
        case kReplace: place.Get() = Piece(pick_alike().Get()); break;
        case kSwap: std::swap(place.Get(), dice.Pick(siblings)); break;
        default:
            const Place other = dice.OneIn(3) ? outline.Pick(dice) : pick_alike();
            // The piece to borrow from is a copy without members, since it may be the very piece
            // that is being changed.
            outline.GetSyntax().mutate(place.Get(), Piece{other.Get().kind, other.Get().data}, dice);
    }
}

InputFile& PickFile(std::vector<InputFile>& files, Dice& dice) {
    // The first file gets a third of the rolls and its share of the rest: 5 in 9 with three files.
    // There must be at least one file.
    return dice.OneIn(3) ? files.front() : dice.Pick(files);
}

}  // namespace

std::string MutateInput(std::string_view input, std::string_view extension, unsigned seed) {
    Dice dice(seed);
    std::vector<InputFile> files = SplitInput(input, extension);
    InputFile& file = PickFile(files, dice);
    if (Outline outline(file); outline.IsEmpty() || dice.OneIn(10)) {
        MutateBytes(file.content);
    } else {
        MutateOutline(outline, dice);
        file.content = outline.Print();
    }
    return JoinInput(files);
}

std::string CrossInputs(std::string_view input, std::string_view donor, std::string_view extension,
                        unsigned seed) {
    Dice dice(seed);
    std::vector<InputFile> files = SplitInput(input, extension);
    std::vector<InputFile> donor_files = SplitInput(donor, extension);
    InputFile& file = PickFile(files, dice);
    const InputFile& donor_file = PickFile(donor_files, dice);

    Outline outline(file);
    const Outline donor_outline(donor_file);
    if (outline.IsEmpty() || donor_outline.IsEmpty()) {
        // Both files are cut at the same offset, so the result is as long as the donor. With sizes
        // 10 and 6 and a cut at 4, four bytes stay and two follow from the donor. If either is
        // empty, the cut is 0 and the donor replaces all.
        const std::size_t cut = dice.Below(std::min(file.content.size(), donor_file.content.size()));
        file.content.replace(cut, std::string::npos, donor_file.content, cut);
    } else if (&outline.GetSyntax() == &donor_outline.GetSyntax()) {
        Graft(outline, donor_outline.Pick(dice), dice);
        file.content = outline.Print();
    } else {
        // This can move the files, so the reference `file` must not be used afterwards.
        files.push_back(donor_file);
    }
    return JoinInput(files);
}

}  // namespace zntkit::fuzz
