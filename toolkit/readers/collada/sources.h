// "source" elements: an array of values, and an accessor that says how many there are.
#pragma once

#include <optional>
#include <string_view>
#include <tuple>

#include "toolkit/core/math/color.h"
#include "toolkit/core/math/matrix.h"
#include "toolkit/core/memory.h"
#include "toolkit/core/xml.h"

namespace zntkit::collada {

XmlNode DaeGetAccessor(XmlNode source);
// For the types "float", "name", "int" and "bool"; empty for any other.
std::string_view DaeArrayElementName(std::string_view type);
XmlNode DaeFindSourceArray(XmlNode source, std::string_view type);

// Each fills an empty array, and answers whether the text held what the accessor promises. No source at all
// reads as no items.

bool DaeReadSourceDoubles(XmlNode source, HookVector<double>& items);
bool DaeReadSourceNames(XmlNode source, HookVector<std::string_view>& items);
bool DaeReadSourceMatrices(XmlNode source, HookVector<KFbxAffineMatrix>& items);
bool DaeReadSourceVector2s(XmlNode source, HookVector<KFbxVector2>& items);
// Three numbers per item, whatever the stride.
bool DaeReadSourceVector4s(XmlNode source, HookVector<KFbxVector4>& items);
bool DaeReadSourceColors(XmlNode source, HookVector<KFbxColor>& items);

// The children of one element, as its inputs refer to them: by "#" and an id. Each source is parsed once,
// however many inputs use it.
class DaeSources {
public:
    explicit DaeSources(XmlNode parent);

    // The first child with that id.
    XmlNode Find(std::string_view reference) const;

    // Null for a source that reads badly. The items last as long as this object.
    const HookVector<double>* Doubles(std::string_view reference);
    const HookVector<std::string_view>* Names(std::string_view reference);
    const HookVector<KFbxAffineMatrix>* Matrices(std::string_view reference);
    const HookVector<KFbxVector2>* Vector2s(std::string_view reference);
    const HookVector<KFbxVector4>* Vector4s(std::string_view reference);
    const HookVector<KFbxColor>* Colors(std::string_view reference);

private:
    template <class Item>
    using Parsed = HookMap<std::string_view, std::optional<HookVector<Item>>>;

    template <class Item>
    const HookVector<Item>* Read(std::string_view reference, bool (*read)(XmlNode, HookVector<Item>&));

    HookMap<std::string_view, XmlNode> children_;
    std::tuple<Parsed<double>, Parsed<std::string_view>, Parsed<KFbxAffineMatrix>, Parsed<KFbxVector2>,
               Parsed<KFbxVector4>, Parsed<KFbxColor>>
        parsed_;
};

}  // namespace zntkit::collada
