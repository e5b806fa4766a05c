// The values of fields. Those that take the context read the rest of the current field in bulk, as a list or
// as an array according to the dialect; values that don't make up a whole item are dropped.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "toolkit/core/math/color.h"
#include "toolkit/core/math/matrix.h"
#include "toolkit/core/memory.h"
#include "toolkit/geometry/layers/element_array.h"
#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx {

HookVector<int> ReadInts(ReadContext& context);
HookVector<double> ReadDoubles(ReadContext& context);
// Three numbers each, with w = 0.
HookVector<KFbxVector4> ReadVectors(ReadContext& context);
// For the polygons of a mesh, which keeps them on the hooks.
HookVector<int> ReadPolygonInts(ReadContext& context);

// These fill the whole span, with zeros when the field is short.
void ReadDoubleArrayInto(ReadContext& context, std::span<double> values);
void ReadByteArrayInto(ReadContext& context, std::span<std::uint8_t> bytes);

// These replace the items of an element's array. A KFbxVector4 takes three numbers, a colour four.
void ReadItems(ReadContext& context, KFbxLayerElementArrayTemplate<bool>& array);
void ReadItems(ReadContext& context, KFbxLayerElementArrayTemplate<int>& array);
void ReadItems(ReadContext& context, KFbxLayerElementArrayTemplate<float>& array);
void ReadItems(ReadContext& context, KFbxLayerElementArrayTemplate<double>& array);
void ReadItems(ReadContext& context, KFbxLayerElementArrayTemplate<KFbxVector2>& array);
void ReadItems(ReadContext& context, KFbxLayerElementArrayTemplate<KFbxVector4>& array);
void ReadItems(ReadContext& context, KFbxLayerElementArrayTemplate<KFbxColor>& array);

// False, with the array unchanged, when the field is absent.
template <class Item>
bool ReadNamedItems(ReadContext& context, std::string_view name, KFbxLayerElementArrayTemplate<Item>& array) {
    const FieldScope field{context.file, name};
    if (field) ReadItems(context, array);
    return static_cast<bool>(field);
}

// Sixteen numbers, row by row; nothing when the field is absent.
std::optional<KFbxAffineMatrix> ReadNamedMatrix(ReadContext& context, std::string_view name);

// The rest are single values in every version.

// The next three numbers.
KFbxDouble3 ReadDouble3(KFbx& file);
std::optional<KFbxDouble3> ReadNamedDouble3(KFbx& file, std::string_view name);
inline bool ReadNamedBool(KFbx& file, std::string_view name, bool absent = false) {
    return file.FieldReadNamedInt(name, absent) != 0;
}
// A text without its prefix, such as "Model::".
inline KString ReadName(KFbx& file) {
    return KFbxRemoveNameSpacePrefix(file.FieldReadString());
}

// These leave the property alone when the field is absent.
void ReadNamedDoubleInto(KFbx& file, std::string_view name, const KFbxPropertyHandle& property);
void ReadNamedDouble3Into(KFbx& file, std::string_view name, const KFbxPropertyHandle& property);

// A word of the file and what it means.
template <class Value>
struct Word {
    std::string_view text;
    Value value;
};

bool Matches(std::string_view a, std::string_view b, LetterCase letter_case);

template <class Value, std::size_t kCount>
std::optional<Value> FindWord(const Word<Value> (&words)[kCount], std::string_view text,
                              LetterCase letter_case = LetterCase::kExact) {
    for (const Word<Value>& word : words) {
        if (Matches(word.text, text, letter_case)) return word.value;
    }
    return std::nullopt;
}

}  // namespace zntkit::fbx
