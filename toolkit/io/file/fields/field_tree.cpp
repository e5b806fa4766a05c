/*
 * Walks the levels of a section with one list for each depth, which Enter fills and Leave empties
 * but keeps for the next block.
 */
#include "toolkit/io/file/fields/field_tree.h"

#include "toolkit/core/limits.h"

namespace zntkit {

FieldTree::FieldTree(std::unique_ptr<FieldDecoder> decoder) : decoder_(std::move(decoder)) {
    lists_.push_back(std::make_unique<KFbxFieldList>(*decoder_));
}

bool FieldTree::Enter(ByteRange block) {
    if (depth_ >= limits::kMaxNestingDepth) return false;
    if (lists_.size() == depth_ + 1) lists_.push_back(std::make_unique<KFbxFieldList>(*decoder_));
    // depth_ moves only after a good parse, so a damaged block leaves Current as it was.
    if (!lists_[depth_ + 1]->Parse(block)) return false;
    ++depth_;
    return true;
}

void FieldTree::Leave() {
    if (depth_ > 0) lists_[depth_--]->Clear();
}

void FieldTree::Rewind() {
    while (depth_ > 0)
        Leave();
    Top().Rewind();
}

}  // namespace zntkit
