// Guards that end the fields and leave the blocks they began, on every way out:
//
//     if (FieldBlock fog{file, "FogOptions"}) density = file.FieldReadNamedDouble("FogDensity");
//
//     while (FieldScope model{file, "Model"}) {
//         const KString name = file.FieldReadString();
//         if (BlockScope body{file}) ReadModel(file, name);
//     }
#pragma once

#include <optional>

#include "toolkit/io/file/fbx.h"

namespace zntkit {

// One occurrence of a field; false when there is none left. It ends its own field even when another field of
// the same block has been selected meanwhile, so a loop over a name always moves on.
class FieldScope {
public:
    FieldScope(KFbx& file, std::string_view name) : FieldScope(file.FieldBegin(name), file) {}
    FieldScope(KFbx& file, std::string_view name, int instance)
        : FieldScope(file.FieldBeginAt(name, instance), file) {}
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;
    ~FieldScope();

    explicit operator bool() const { return field_.has_value(); }

private:
    FieldScope(bool begun, KFbx& file);

    KFbx& file_;
    std::size_t depth_ = 0;
    std::optional<std::size_t> field_;
};

// The block of the selected field; false when it has none.
class BlockScope {
public:
    explicit BlockScope(KFbx& file) : BlockScope(file, true) {}
    BlockScope(const BlockScope&) = delete;
    BlockScope& operator=(const BlockScope&) = delete;
    ~BlockScope() {
        if (entered_) file_.FieldBlockEnd();
    }

    explicit operator bool() const { return entered_; }

private:
    friend class FieldBlock;

    BlockScope(KFbx& file, bool wanted) : file_(file), entered_(wanted && file.FieldBlockBegin()) {}

    KFbx& file_;
    bool entered_;
};

// A field and its block in one; false when either is missing. To visit every occurrence of a name, loop over
// FieldScope instead: this would stop at the first one without a block.
class FieldBlock {
public:
    FieldBlock(KFbx& file, std::string_view name)
        : field_(file, name), block_(file, static_cast<bool>(field_)) {}

    explicit operator bool() const { return static_cast<bool>(block_); }

private:
    FieldScope field_;
    BlockScope block_;
};

}  // namespace zntkit
