/*
 * Decides which chunks may stand where, and keeps the stack of levels that the reading and writing
 * code shares. A header's tag and size go through FlibClassifyChunk, which fills in the current
 * level but leaves its state at kNoChunk, so the caller still has to set state and data_start.
 * FlibPushLevel then relies on data_start to work out where the members end.
 */
#include "toolkit/pointcache/iff/flib_level.h"

#include <algorithm>
#include <limits>

#include "toolkit/pointcache/iff/flib_file.h"

namespace zntkit {
namespace {

using Kind = FlibChunkKind;

constexpr int kTopLevelAlignment = 2;

struct TagRule {
    awIffId tag;
    FlibChunkKind kind;
    int alignment;
};

constexpr TagRule kReservedTags[] = {
    {kIffFOR4, Kind::kForm, 4},     {kIffFORM, Kind::kForm, 2},     {kIffFOR8, Kind::kForm, 8},
    {kIffCAT4, Kind::kCat, 4},      {kIffCAT, Kind::kCat, 2},       {kIffCAT8, Kind::kCat, 8},
    {kIffLIS4, Kind::kList, 4},     {kIffLIST, Kind::kList, 2},     {kIffLIS8, Kind::kList, 8},
    {kIffPRO4, Kind::kProp, 4},     {kIffPROP, Kind::kProp, 2},     {kIffPRO8, Kind::kProp, 8},
    {kIffGEND, Kind::kReserved, 4}, {kIffPATH, Kind::kReserved, 4}, {kIffINCL, Kind::kReserved, 4},
};

TagRule RuleFor(awIffId tag) {
    for (const TagRule& rule : kReservedTags) {
        if (rule.tag == tag) return rule;
    }
    // A tag outside the table is plain data with the least alignment.
    return {tag, Kind::kPlain, kTopLevelAlignment};
}

// True for a tag such as "FOR2", whose alignment can only be guessed.
bool LooksLikeGroupVariant(awIffId tag) {
    const std::uint32_t last = tag.value() & ~kIffGroupPrefixMask;
    if (last < '0' || last > '9') return false;
    const FlibChunkKind kind = RuleFor(awIffId((tag.value() & kIffGroupPrefixMask) | '4')).kind;
    return kind != Kind::kPlain;
}

}  // namespace

FlibCode FlibClassifyChunk(FlibFile* file, awIffId tag, std::uint32_t size) {
    const TagRule rule = RuleFor(tag);
    const FlibLevel* parent = file->Parent();
    if (rule.kind == Kind::kPlain && LooksLikeGroupVariant(tag))
        return FlibSetError(FlibCode::kUnknownGroupVariant);
    if (!parent && rule.kind != Kind::kForm && rule.kind != Kind::kCat && rule.kind != Kind::kList) {
        return FlibSetError(FlibCode::kNotAllowedAtTopLevel);
    }
    // A PROP without a parent was refused above, so `parent` isn't null here.
    if (rule.kind == Kind::kProp && parent->kind != Kind::kList)
        return FlibSetError(FlibCode::kPropOutsideList);

    FlibLevel& level = file->Level();
    level = {};
    level.tag = tag;
    level.kind = rule.kind;
    // A group holds at least its four-byte type, so a size of 0 can only mean one that was never
    // filled in.
    level.size = level.IsGroup() && size == 0 ? kIffPendingSize : size;
    // Alignment never drops on the way down: a FORM inside a FOR4 is padded to 4, not 2.
    level.alignment = std::max(rule.alignment, parent ? parent->alignment : kTopLevelAlignment);
    return FlibSetError(FlibCode::kOk);
}

std::int64_t FlibMembersEnd(FlibFile* file) {
    const FlibLevel* parent = file->Parent();
    return parent ? parent->members_end : std::numeric_limits<std::int64_t>::max();
}

FlibCode FlibPushLevel(FlibFile* file) {
    if (file->depth == limits::kMaxIffGroupDepth) return FlibSetError(FlibCode::kBadSize);
    FlibLevel& group = file->Level();
    // The size counts from data_start and includes the group type: data at 100 with size 40 ends
    // at 140.
    group.members_end = group.HasKnownSize() ? group.data_start + group.size : FlibMembersEnd(file);
    ++file->depth;
    file->Level() = {};
    return FlibCode::kOk;
}

void FlibPopLevel(FlibFile* file) {
    // Only the inner level is cleared. The group below keeps its tag, size and data_start and is
    // current again.
    file->Level() = {};
    if (file->depth > 0) --file->depth;
}

}  // namespace zntkit
