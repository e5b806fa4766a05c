#pragma once

#include <cstdint>

#include "toolkit/core/string.h"

namespace zntkit {

// The kinds of entry, as files name them.
inline constexpr char kUnknownEntryType[] = "FbxUnknownEntry";
inline constexpr char kPropertyEntryType[] = "KFbxPropertyEntry";
inline constexpr char kConstantEntryType[] = "KFbxConstantEntry";
inline constexpr char kOperatorEntryType[] = "KFbxOperatorEntry";

// Binds a source (the path of a property, a constant or an operator) to a name in shader code, or to an
// input of an operator's function.
class KFbxBindingTableEntry {
public:
    const KString& GetSource() const { return source_; }
    void SetSource(TextView source) { source_ = source; }
    const KString& GetDestination() const { return destination_; }
    void SetDestination(TextView destination) { destination_ = destination; }

    const KString& GetEntryType(bool as_source) const { return as_source ? source_type_ : destination_type_; }
    void SetEntryType(TextView type, bool as_source) {
        (as_source ? source_type_ : destination_type_) = type;
    }

    std::uint64_t GetUserValue() const { return user_value_; }
    void SetUserValue(std::uint64_t value) { user_value_ = value; }

private:
    KString source_;
    KString destination_;
    KString source_type_ = kUnknownEntryType;
    KString destination_type_ = kUnknownEntryType;
    std::uint64_t user_value_ = 0;
};

// One side of an entry. A kind of entry is a derived view that answers its own type name.
class KFbxEntryView {
public:
    // Stamping here writes the base's type name, whatever the class of the view.
    KFbxEntryView(KFbxBindingTableEntry* entry, bool as_source, bool stamp = false);
    virtual ~KFbxEntryView() = default;

    // Both are false without an entry.
    virtual bool MatchesEntry() const;
    virtual bool StampEntry();
    virtual const char* GetEntryTypeName() const { return kUnknownEntryType; }

private:
    KFbxBindingTableEntry* entry_;
    bool as_source_;
};

}  // namespace zntkit
