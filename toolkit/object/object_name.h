#pragma once

#include <memory>
#include <vector>

#include "toolkit/core/string.h"

namespace zntkit {

// An object's name as KName keeps it: the name it was given, the name it has after renaming, and its
// namespace. Most objects are never renamed and have no namespace, so those two parts are kept apart, made
// when they first differ from the current name and from "".
class ObjectName {
public:
    ObjectName() = default;
    ObjectName(const ObjectName&) = delete;
    // Copies the initial and the current name, not the namespace.
    ObjectName& operator=(const ObjectName& other);

    const KString& GetInitialName() const {
        return rare_ && rare_->renamed ? rare_->initial_name : current_name_;
    }
    const KString& GetCurrentName() const { return current_name_; }
    const KString& GetNameSpace() const;

    // Sets both names.
    void SetName(TextView name);
    void SetCurrentName(TextView name);
    void SetNameSpace(TextView name_space);

    // The components of the namespace, last first and empty ones included; none for an empty namespace.
    std::vector<KString> GetNameSpaceArray(char separator) const;

private:
    struct Rare {
        bool renamed = false;  // the initial name is the one below
        KString initial_name;
        KString name_space;
    };

    Rare& MakeRare();
    void ForgetInitialName();

    KString current_name_;
    std::unique_ptr<Rare> rare_;
};

}  // namespace zntkit
