#pragma once

#include <span>

#include "toolkit/object/object.h"

namespace zntkit {

// The settings and the findings of one read. Each option is a property below the root; each reader has a
// subclass, whose header names its options.
class KFbxStreamOptions : public KFbxObject {
    ZNT_OBJECT(KFbxStreamOptions)

    struct Definition {
        const char* name;
        const char* label;
        DataType type;
        bool starts_on = false;
    };

    // Depth first and with regard to case; invalid when there is none.
    KFbxPropertyHandle GetOption(TextView name) const;
    // False for an option that is missing.
    bool IsOn(TextView name) const { return GetOption(name).Get<bool>(); }

    // Back to the defaults: zero, empty or off, but for the switches that start on.
    virtual void Reset();
    // Subclasses allow only CloneType::kCopy.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

protected:
    void Construct(const KFbxObject* source) override;
    bool ConstructProperties(bool force) override;

    virtual std::span<const Definition> GetDefinitions() const { return {}; }
    // What a copy needs besides the values of the options. `original` is of this object's class.
    virtual void CopyMembers(const KFbxStreamOptions& /*original*/) {}
};

}  // namespace zntkit
