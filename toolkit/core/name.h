#pragma once

#include <vector>

#include "toolkit/core/string.h"

namespace zntkit {

// The name that an object was given, the name it has after renaming, and its namespace.
class KName {
public:
    KName() = default;
    explicit KName(TextView name) { SetName(name); }
    // The namespace belongs to the record's place: a copy starts without one, an assignment keeps its own.
    KName(const KName& other) : initial_name_(other.initial_name_), current_name_(other.current_name_) {}
    KName& operator=(const KName& other);

    const KString& GetInitialName() const { return initial_name_; }
    const KString& GetCurrentName() const { return current_name_; }
    const KString& GetNameSpace() const { return name_space_; }

    // Sets the initial and the current name.
    void SetName(TextView name);
    void SetCurrentName(TextView name) { current_name_ = name; }
    void SetNameSpace(TextView name_space) { name_space_ = name_space; }

    // The components of the namespace, last first and empty ones included; none for an empty namespace.
    std::vector<KString> GetNameSpaceArray(char separator) const;

private:
    KString initial_name_;
    KString current_name_;
    KString name_space_;
};

}  // namespace zntkit
