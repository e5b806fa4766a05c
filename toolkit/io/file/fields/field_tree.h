#pragma once

#include <memory>

#include "toolkit/io/file/fields/field_list.h"

namespace zntkit {

// The fields of a section, and the lists that lead from its top level down to the block being read.
class FieldTree {
public:
    // Without fields until Top is parsed.
    explicit FieldTree(std::unique_ptr<FieldDecoder> decoder);

    const FieldDecoder& Decoder() const { return *decoder_; }
    KFbxFieldList& Top() const { return *lists_.front(); }
    KFbxFieldList& Current() const { return *lists_[depth_]; }
    std::size_t Depth() const { return depth_; }
    // Null below the current list.
    KFbxFieldList* AtDepth(std::size_t depth) const {
        return depth <= depth_ ? lists_[depth].get() : nullptr;
    }

    // False, with the current list unchanged, for a block that is damaged or too deep.
    bool Enter(ByteRange block);
    // Stays at the top level.
    void Leave();
    // Back to the top level, with all its fields unread.
    void Rewind();

private:
    std::unique_ptr<FieldDecoder> decoder_;
    std::vector<std::unique_ptr<KFbxFieldList>> lists_;
    std::size_t depth_ = 0;
};

}  // namespace zntkit
