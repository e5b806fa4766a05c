#pragma once

#include <memory>
#include <memory_resource>
#include <unordered_map>

#include "toolkit/core/memory.h"
#include "toolkit/core/name.h"

namespace zntkit {

// Changes the current names of name records so that they suit another set of naming rules.
class KRenamingStrategy {
public:
    virtual ~KRenamingStrategy() = default;

    virtual void Clear() = 0;
    // True when the name clashed with an earlier one, or carried the mark of such a clash.
    virtual bool Rename(KName& name) = 0;
    // A fresh strategy of the same kind; null for a kind that can't be cloned.
    virtual std::unique_ptr<KRenamingStrategy> Clone() const = 0;
};

// The names met so far, each with the number of its last repeat.
class UsedNames {
public:
    // Keyed as a HookMap is, on memory of the owner's choice.
    using Table = std::pmr::unordered_map<KString, int, KeyedHash<KString>>;

    // The record of each name comes from `memory`; the names' own text, where it is too long to be kept in
    // place, from the strings' allocator.
    explicit UsedNames(std::pmr::memory_resource* memory = &KHookResource()) : repeats_(memory) {}

    bool Contains(const KString& name) const { return repeats_.contains(name); }
    // False where the name was met before.
    bool Add(const KString& name) { return repeats_.try_emplace(name, 0).second; }
    // `name`, `infix` and the next number that gives a name not met so far.
    KString NextRepeat(const KString& name, TextView infix);
    void Clear() { repeats_.clear(); }

private:
    Table repeats_;
};

// Numbers repeated names: "Cube", "Cube1", "Cube2".
class KNumberRenamingStrategy : public KRenamingStrategy {
public:
    KNumberRenamingStrategy() = default;
    // For a strategy that lives no longer than `memory`, such as one reader's.
    explicit KNumberRenamingStrategy(std::pmr::memory_resource* memory) : used_(memory) {}

    void Clear() override { used_.Clear(); }
    bool Rename(KName& name) override;
    // Draws on the default memory, since a clone may outlive this strategy's.
    std::unique_ptr<KRenamingStrategy> Clone() const override;

private:
    UsedNames used_;
};

// Encodes names for the toolkit, marking clashes with suffixes that decoding takes off again: a second
// "Name" becomes "Name_ncl1_1", and "NAME" after it "Name_ncl2_lu14".
class KFbxRenamingStrategy : public KRenamingStrategy {
public:
    // The first spelling of each name met, by the name in lower case.
    using SpellingTable = HookMap<KString, KString>;

    enum class Direction { kEncode, kDecode };
    enum class ClashMode { kBoth, kExactOnly, kCaseOnly };

    explicit KFbxRenamingStrategy(Direction direction) : direction_(direction) {}

    // Has no effect: only a change of clash mode forgets the names seen.
    void Clear() override {}
    bool Rename(KName& name) override;
    std::unique_ptr<KRenamingStrategy> Clone() const override { return nullptr; }

    bool EncodeName(KName& name);
    bool DecodeName(KName& name);
    // Replaces all but ASCII letters, digits and the name separator by the first character of `replacement`.
    // Unless it is to be kept, the namespace is split off first; see GetNameSpace.
    KString& ReplaceInvalidCharacters(KString& text, TextView replacement, bool keep_name_space);

    // The namespace that was split off last.
    const KString& GetNameSpace() const { return name_space_; }
    const KString& GetNameSeparator() const { return name_separator_; }

    void SetClashMode(ClashMode mode);
    // The source separator is replaced by the name separator, whose first character divides namespaces.
    void SetSourceSeparator(TextView separator) { source_separator_ = separator; }
    void SetNameSeparator(TextView separator) { name_separator_ = separator; }
    void SetIgnoreCaseClashes(bool ignore) { ignore_case_clashes_ = ignore; }
    void SetReplaceInvalidCharacters(bool replace) { replace_invalid_characters_ = replace; }
    void SetPrefixLeadingDigit(bool prefix) { prefix_leading_digit_ = prefix; }

private:
    KString WithNameSeparators(const KString& text) const;
    int FindLastSeparator(const KString& text) const;
    bool MarkClashes(KString& text);

    Direction direction_;
    ClashMode clash_mode_ = ClashMode::kBoth;
    UsedNames used_;
    SpellingTable first_spellings_;
    bool ignore_case_clashes_ = false;
    bool replace_invalid_characters_ = true;
    bool prefix_leading_digit_ = false;
    KString name_space_;
    KString source_separator_ = ":";
    KString name_separator_ = ":";
};

}  // namespace zntkit
