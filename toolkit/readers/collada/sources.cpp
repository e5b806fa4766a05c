/*
 * Reads the arrays of "source" elements into typed lists and checks their length against the
 * accessor. The DaeReadSource functions differ in how they work out the expected count and in the
 * parser they hand to ReadItems, which does the reading and the check. DaeSources puts a cache on
 * top: it indexes an element's children by id, and its typed getters go through Read, which runs
 * the matching function on first use and remembers failures as well.
 */
#include "toolkit/readers/collada/sources.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "toolkit/core/numbers.h"
#include "toolkit/readers/collada/dom.h"
#include "toolkit/readers/collada/scanners.h"

namespace zntkit::collada {
namespace {

constexpr std::pair<std::string_view, std::string_view> kArrayElementNames[] = {
    {"float", "float_array"}, {"name", "Name_array"}, {"int", "int_array"}, {"bool", "bool_array"}};

constexpr int kRgbStride = 3;
constexpr int kRgbaStride = 4;

int GetCount(XmlNode source) {
    return LeadingInt(DaeGetAccessor(source).AttributeOr("count"));
}

int GetStride(XmlNode source, int fallback) {
    std::string_view text = DaeGetAccessor(source).AttributeOr("stride");
    // The fallback stands in for a stride that is missing or isn't a number.
    return TakeInt(text).value_or(fallback);
}

// Of a source whose every value is an item; negative for an accessor that makes no sense.
std::int64_t GetValueCount(XmlNode source) {
    const std::int64_t count = GetCount(source);
    const int stride = GetStride(source, 1);
    // A count of 4 with a stride of 3 promises 12 values. The product is taken in 64 bits, so two
    // large ints can't overflow it. No list has -1 items, so that answer makes ReadItems fail.
    return count < 0 || stride < 0 ? -1 : count * stride;
}

template <class Item, class Parse>
bool ReadItems(XmlNode source, std::string_view type, std::int64_t count, int values_per_item,
               HookVector<Item>& items, Parse parse) {
    const std::string_view text = DaeFindSourceArray(source, type).Text();
    // A value takes a character and a blank, which bounds what the count can reserve.
    const std::int64_t most = std::ssize(text) / 2 / values_per_item + 1;
    // For points, "1 2 3 4 5 6" has 11 characters: 11 / 2 / 3 + 1 = 2 items at most, even if the
    // accessor claims a billion. A negative count reserves nothing.
    items.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, most)));
    parse(text, items);
    // Compares the whole list, which is why it has to come in empty. On a mismatch the parsed
    // items stay in it, and it is up to the caller to drop them.
    return std::ssize(items) == count;
}

}  // namespace

XmlNode DaeGetAccessor(XmlNode source) {
    return DaeFindTechniqueCommon(source).Child("accessor");
}

std::string_view DaeArrayElementName(std::string_view type) {
    for (const auto& [known_type, name] : kArrayElementNames) {
        if (known_type == type) return name;
    }
    return {};
}

XmlNode DaeFindSourceArray(XmlNode source, std::string_view type) {
    return DaeFindChildByNames(source, {"array", DaeArrayElementName(type)});
}

bool DaeReadSourceDoubles(XmlNode source, HookVector<double>& items) {
    return ReadItems(source, "float", GetValueCount(source), 1, items, DaeParseDoubles);
}

bool DaeReadSourceNames(XmlNode source, HookVector<std::string_view>& items) {
    return ReadItems(source, "name", GetValueCount(source), 1, items, DaeParseNames);
}

bool DaeReadSourceMatrices(XmlNode source, HookVector<KFbxAffineMatrix>& items) {
    // The 16 only bounds the reservation; the accessor's stride isn't looked at.
    return ReadItems(source, "float", GetCount(source), 16, items, DaeParseMatrices);
}

bool DaeReadSourceVector2s(XmlNode source, HookVector<KFbxVector2>& items) {
    const int stride = GetStride(source, 1);
    const auto parse = [stride](std::string_view text, auto& out) { DaeParseVector2s(text, out, stride); };
    // A missing stride reads as 1 and is refused, since a pair needs two values. The list is then
    // left untouched.
    return stride > 1 && ReadItems(source, "float", GetCount(source), stride, items, parse);
}

bool DaeReadSourceVector4s(XmlNode source, HookVector<KFbxVector4>& items) {
    // Four values per item don't pass: a count of 3 brings 12 numbers, which read as 4 points.
    return ReadItems(source, "float", GetCount(source), 3, items, DaeParseVector4s);
}

bool DaeReadSourceColors(XmlNode source, HookVector<KFbxColor>& items) {
    // An accessor without a count means no colors, and isn't an error.
    if (!DaeGetAccessor(source).Attribute("count")) return true;
    const int stride = GetStride(source, kRgbaStride);
    if (stride != kRgbStride && stride != kRgbaStride) return false;
    return ReadItems(source, "float", GetCount(source), stride, items,
                     stride == kRgbStride ? DaeParseColors3 : DaeParseColors4);
}

DaeSources::DaeSources(XmlNode parent) {
    for (const XmlNode child : parent.Children()) {
        // The first child with an id keeps it, as emplace doesn't overwrite. The keys are views,
        // so the document has to outlive this object.
        if (const auto id = child.Attribute("id")) children_.emplace(*id, child);
    }
}

XmlNode DaeSources::Find(std::string_view reference) const {
    const auto found = children_.find(DaeGetReferencedId(reference));
    return found == children_.end() ? XmlNode() : found->second;
}

template <class Item>
const HookVector<Item>* DaeSources::Read(std::string_view reference,
                                         bool (*read)(XmlNode, HookVector<Item>&)) {
    // Each item type has a map of its own, so a source that is asked for as two types is parsed
    // once for each.
    const auto [entry, is_new] = std::get<Parsed<Item>>(parsed_).try_emplace(DaeGetReferencedId(reference));
    std::optional<HookVector<Item>>& items = entry->second;
    // A failed read drops its partial items but leaves the empty entry behind. The next request
    // finds it, skips the parsing and answers null again.
    if (is_new && !read(Find(reference), items.emplace())) items.reset();
    return items ? &*items : nullptr;
}

const HookVector<double>* DaeSources::Doubles(std::string_view reference) {
    return Read(reference, DaeReadSourceDoubles);
}

const HookVector<std::string_view>* DaeSources::Names(std::string_view reference) {
    return Read(reference, DaeReadSourceNames);
}

const HookVector<KFbxAffineMatrix>* DaeSources::Matrices(std::string_view reference) {
    return Read(reference, DaeReadSourceMatrices);
}

const HookVector<KFbxVector2>* DaeSources::Vector2s(std::string_view reference) {
    return Read(reference, DaeReadSourceVector2s);
}

const HookVector<KFbxVector4>* DaeSources::Vector4s(std::string_view reference) {
    return Read(reference, DaeReadSourceVector4s);
}

const HookVector<KFbxColor>* DaeSources::Colors(std::string_view reference) {
    return Read(reference, DaeReadSourceColors);
}

}  // namespace zntkit::collada
