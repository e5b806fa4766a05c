#include "toolkit/readers/fbx/common/values.h"

#include <algorithm>

#include "toolkit/core/ascii.h"

namespace zntkit::fbx {
namespace {

bool HasArrays(const ReadContext& context) {
    return context.dialect.syntax.bulk_values == BulkValues::kArrays;
}

int CountLeft(const KFbx& file) {
    return std::max(file.FieldGetRemainingValueCount(), 0);
}

// Empty when the array can't hold that many.
template <class Item>
std::span<Item> MakeRoom(KFbxLayerElementArrayTemplate<Item>& array, std::size_t count) {
    array.Clear();
    return array.Resize(SaturatingCast<int>(count)) ? array.EditItems() : std::span<Item>();
}

// `make_room` gets the number of vectors, and answers where they go.
template <class Vector, int kWidth, class MakeRoomFor>
void ReadVectorsInto(ReadContext& context, MakeRoomFor make_room) {
    if (!HasArrays(context))
        return context.file.FieldReadVectors(make_room(CountLeft(context.file) / kWidth));
    const std::span<const double> numbers = context.file.FieldReadDoubleArray();
    const double* number = numbers.data();
    for (Vector& vector : make_room(numbers.size() / kWidth)) {
        for (int component = 0; component < kWidth; ++component) {
            vector[component] = *number++;
        }
    }
}

template <class Item, class Values, class Convert>
void AssignConverted(KFbxLayerElementArrayTemplate<Item>& array, const Values& values, Convert convert) {
    const std::span<Item> items = MakeRoom(array, values.size());
    std::transform(values.begin(), values.begin() + items.size(), items.begin(), convert);
}

template <class Number>
void CopyPadded(std::span<const Number> source, std::span<Number> target) {
    const auto end = std::copy_n(source.begin(), std::min(source.size(), target.size()), target.begin());
    std::fill(end, target.end(), Number{});
}

}  // namespace

HookVector<int> ReadInts(ReadContext& context) {
    if (!HasArrays(context)) return context.file.FieldReadRemainingInts();
    const std::span<const int> values = context.file.FieldReadIntArray();
    return {values.begin(), values.end()};
}

HookVector<double> ReadDoubles(ReadContext& context) {
    if (!HasArrays(context)) return context.file.FieldReadRemainingDoubles();
    const std::span<const double> values = context.file.FieldReadDoubleArray();
    return {values.begin(), values.end()};
}

HookVector<int> ReadPolygonInts(ReadContext& context) {
    if (!HasArrays(context)) return context.file.FieldReadRemainingInts();
    const std::span<const int> values = context.file.FieldReadIntArray();
    return {values.begin(), values.end()};
}

HookVector<KFbxVector4> ReadVectors(ReadContext& context) {
    HookVector<KFbxVector4> vectors;
    ReadVectorsInto<KFbxVector4, 3>(context, [&](std::size_t count) {
        vectors.resize(count);
        return std::span(vectors);
    });
    return vectors;
}

void ReadDoubleArrayInto(ReadContext& context, std::span<double> values) {
    if (!HasArrays(context)) return context.file.FieldReadDoubles(values);
    CopyPadded(context.file.FieldReadDoubleArray(), values);
}

void ReadByteArrayInto(ReadContext& context, std::span<std::uint8_t> bytes) {
    if (HasArrays(context)) return CopyPadded(context.file.FieldReadByteArray(), bytes);
    const HookVector<int> values = context.file.FieldReadRemainingInts();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i < values.size() ? values[i] : 0);
    }
}

void ReadItems(ReadContext& context, KFbxLayerElementArrayTemplate<bool>& array) {
    const auto is_set = [](int value) { return value != 0; };
    if (HasArrays(context)) return AssignConverted(array, context.file.FieldReadBoolArray(), is_set);
    AssignConverted(array, context.file.FieldReadRemainingInts(), is_set);
}

void ReadItems(ReadContext& context, KFbxLayerElementArrayTemplate<int>& array) {
    if (!HasArrays(context)) return context.file.FieldReadInts(MakeRoom(array, CountLeft(context.file)));
    array.Assign(context.file.FieldReadIntArray());
}

void ReadItems(ReadContext& context, KFbxLayerElementArrayTemplate<float>& array) {
    if (HasArrays(context)) {
        array.Assign(context.file.FieldReadFloatArray());
        return;
    }
    for (float& item : MakeRoom(array, CountLeft(context.file))) {
        item = context.file.FieldReadFloat();
    }
}

void ReadItems(ReadContext& context, KFbxLayerElementArrayTemplate<double>& array) {
    if (!HasArrays(context)) return context.file.FieldReadDoubles(MakeRoom(array, CountLeft(context.file)));
    array.Assign(context.file.FieldReadDoubleArray());
}

void ReadItems(ReadContext& context, KFbxLayerElementArrayTemplate<KFbxVector2>& array) {
    ReadVectorsInto<KFbxVector2, 2>(context, [&](std::size_t count) { return MakeRoom(array, count); });
}

void ReadItems(ReadContext& context, KFbxLayerElementArrayTemplate<KFbxVector4>& array) {
    ReadVectorsInto<KFbxVector4, 3>(context, [&](std::size_t count) { return MakeRoom(array, count); });
}

void ReadItems(ReadContext& context, KFbxLayerElementArrayTemplate<KFbxColor>& array) {
    const HookVector<double> numbers = ReadDoubles(context);
    const double* rgba = numbers.data();
    for (KFbxColor& color : MakeRoom(array, numbers.size() / 4)) {
        color.Set(rgba[0], rgba[1], rgba[2], rgba[3]);
        rgba += 4;
    }
}

std::optional<KFbxAffineMatrix> ReadNamedMatrix(ReadContext& context, std::string_view name) {
    const FieldScope field{context.file, name};
    if (!field) return std::nullopt;
    std::array<double, 16> numbers;
    ReadDoubleArrayInto(context, numbers);
    KFbxAffineMatrix matrix;
    for (int row = 0; row < 4; ++row) {
        std::copy_n(numbers.begin() + 4 * row, 4, matrix[row].begin());
    }
    return matrix;
}

KFbxDouble3 ReadDouble3(KFbx& file) {
    KFbxDouble3 numbers;
    file.FieldReadDoubles(numbers);
    return numbers;
}

std::optional<KFbxDouble3> ReadNamedDouble3(KFbx& file, std::string_view name) {
    const FieldScope field{file, name};
    return field ? std::optional(ReadDouble3(file)) : std::nullopt;
}

void ReadNamedDoubleInto(KFbx& file, std::string_view name, const KFbxPropertyHandle& property) {
    if (const FieldScope field{file, name}) property.Set(file.FieldReadDouble());
}

void ReadNamedDouble3Into(KFbx& file, std::string_view name, const KFbxPropertyHandle& property) {
    if (const FieldScope field{file, name}) property.Set(ReadDouble3(file));
}

bool Matches(std::string_view a, std::string_view b, LetterCase letter_case) {
    return letter_case == LetterCase::kExact ? a == b : ascii::EqualsNoCase(a, b);
}

}  // namespace zntkit::fbx
