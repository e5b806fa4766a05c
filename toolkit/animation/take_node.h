#pragma once

#include <memory>
#include <string_view>

#include "toolkit/core/memory.h"

namespace zntkit {

class KFCurveNode;

// One object's animation in one take.
class KFbxTakeNode {
public:
    explicit KFbxTakeNode(std::string_view name);
    // Copies the channels and their curves, without layers and time warps.
    KFbxTakeNode(const KFbxTakeNode& other) : KFbxTakeNode(other, other.name_) {}
    KFbxTakeNode(const KFbxTakeNode& other, std::string_view name);
    KFbxTakeNode& operator=(const KFbxTakeNode&) = delete;
    ~KFbxTakeNode();

    const char* GetName() const { return name_.c_str(); }
    bool HasName(std::string_view name) const { return name_ == name; }

    // The root channel, "Defaults", which is made on first use. Never null.
    KFCurveNode* GetKFCurveNode();
    // The root if it has been made; a take without one has no channels.
    KFCurveNode* FindKFCurveNode() const { return root_.get(); }

private:
    HookString name_;
    std::unique_ptr<KFCurveNode> root_;
};

}  // namespace zntkit
