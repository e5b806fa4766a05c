// Selecting fields and reading their values.
#include <algorithm>

#include "toolkit/core/math/vector.h"
#include "toolkit/io/file/fbx_impl.h"
#include "toolkit/io/file/field_scope.h"
#include "toolkit/io/file/format.h"

namespace zntkit {
namespace {

template <class Element>
std::span<const Element> ElementsOf(std::span<const char> bytes) {
    return {reinterpret_cast<const Element*>(bytes.data()), bytes.size() / sizeof(Element)};
}

template <class Vector>
void ReadVectors(KFbxFieldList& list, std::span<Vector> vectors, int components) {
    constexpr std::size_t kBatchSize = 128;
    double numbers[kBatchSize * sizeof(Vector) / sizeof(double)];
    while (!vectors.empty()) {
        const std::span<Vector> batch = vectors.first(std::min(vectors.size(), kBatchSize));
        list.ReadDoubles({numbers, batch.size() * components});
        const double* number = numbers;
        for (Vector& vector : batch) {
            for (int component = 0; component < components; ++component) {
                vector[component] = *number++;
            }
        }
        vectors = vectors.subspan(batch.size());
    }
}

template <class Number>
HookVector<Number> ReadRemaining(KFbx& file, void (KFbx::*read)(std::span<Number>)) {
    HookVector<Number> values(std::max(file.FieldGetRemainingValueCount(), 0));
    (file.*read)(values);
    return values;
}

template <class Element>
std::span<const Element> ReadArray(KFbxImpl& impl, char type) {
    const std::span<const char> bytes = impl.List().ReadArray(type);
    if (bytes.empty() && impl.file.inflation && impl.file.inflation->IsExceeded())
        impl.Fail(KFbx::kFileCorrupted, "Compressed arrays inflate to more than the file allows");
    return ElementsOf<Element>(bytes);
}

template <class Value>
Value ReadNamed(KFbx& file, std::string_view name, Value (KFbx::*read)(), Value absent) {
    const FieldScope field{file, name};
    return field ? (file.*read)() : absent;
}

}  // namespace

FieldScope::FieldScope(bool begun, KFbx& file) : file_(file), depth_(file.impl_->fields->Depth()) {
    if (begun) field_ = file.impl_->List().GetCurrentField();
}

FieldScope::~FieldScope() {
    if (KFbxFieldList* list = file_.impl_->fields->AtDepth(depth_)) list->Advance(field_);
}

bool KFbx::FieldBegin(std::string_view name) {
    KFbxFieldList& list = impl_->List();
    return list.Select(list.Find(name));
}

bool KFbx::FieldBeginAt(std::string_view name, int instance) {
    KFbxFieldList& list = impl_->List();
    return list.Select(list.Find(name), instance);
}

void KFbx::FieldEnd() {
    KFbxFieldList& list = impl_->List();
    list.Advance(list.GetCurrentField());
}

bool KFbx::FieldBlockBegin() {
    const std::optional<ByteRange> block = impl_->List().GetCurrentBlock();
    return block && (impl_->fields->Enter(*block) || impl_->Fail(kFileCorrupted));
}

void KFbx::FieldBlockEnd() {
    impl_->fields->Leave();
}

void KFbx::FieldListRewind() {
    impl_->List().Rewind();
}

int KFbx::FieldGetInstanceCount(std::string_view name) const {
    return impl_->List().GetInstanceCount(name);
}

int KFbx::FieldGetValueCount() const {
    return impl_->List().GetValueCount();
}

int KFbx::FieldGetRemainingValueCount() const {
    return impl_->List().GetRemainingValueCount();
}

char KFbx::FieldGetValueType() const {
    return impl_->List().PeekType();
}

char KFbx::FieldReadChar() {
    return impl_->List().ReadChar();
}

int KFbx::FieldReadInt() {
    int value = 0;
    FieldReadInts({&value, 1});
    return value;
}

std::int64_t KFbx::FieldReadInt64() {
    return impl_->List().ReadInt64();
}

float KFbx::FieldReadFloat() {
    return NarrowToFloat(FieldReadDouble());
}

double KFbx::FieldReadDouble() {
    double value = 0.0;
    FieldReadDoubles({&value, 1});
    return value;
}

KTime KFbx::FieldReadTime() {
    const bool ticks = IsBinary() ? FieldGetValueType() == fbx::kInt64
                                  : impl_->CurrentVersion() >= fbx::kFirstVersionWithTicks;
    return ticks ? KTime(FieldReadInt64()) : KTime::FromSeconds(FieldReadDouble());
}

const char* KFbx::FieldReadString() {
    return impl_->List().ReadString();
}

std::span<const std::uint8_t> KFbx::FieldReadRaw() {
    return ElementsOf<std::uint8_t>(impl_->List().ReadRaw());
}

bool KFbx::FieldArraysExceededInflation() const {
    return impl_->file.inflation && impl_->file.inflation->IsExceeded();
}

std::span<const double> KFbx::FieldReadDoubleArray() {
    return ReadArray<double>(*impl_, fbx::kDoubleArray);
}

std::span<const float> KFbx::FieldReadFloatArray() {
    return ReadArray<float>(*impl_, fbx::kFloatArray);
}

std::span<const int> KFbx::FieldReadIntArray() {
    return ReadArray<int>(*impl_, fbx::kIntArray);
}

std::span<const std::uint8_t> KFbx::FieldReadBoolArray() {
    return ReadArray<std::uint8_t>(*impl_, fbx::kBoolArray);
}

std::span<const std::uint8_t> KFbx::FieldReadByteArray() {
    return ReadArray<std::uint8_t>(*impl_, fbx::kByteArray);
}

void KFbx::FieldReadDoubles(std::span<double> values) {
    impl_->List().ReadDoubles(values);
}

void KFbx::FieldReadInts(std::span<int> values) {
    impl_->List().ReadInts(values);
}

void KFbx::FieldReadVectors(std::span<KFbxVector4> vectors, int components) {
    ReadVectors(impl_->List(), vectors, std::clamp(components, 0, 4));
}

void KFbx::FieldReadVectors(std::span<KFbxVector2> vectors) {
    ReadVectors(impl_->List(), vectors, 2);
}

HookVector<double> KFbx::FieldReadRemainingDoubles() {
    return ReadRemaining(*this, &KFbx::FieldReadDoubles);
}

HookVector<int> KFbx::FieldReadRemainingInts() {
    return ReadRemaining(*this, &KFbx::FieldReadInts);
}

char KFbx::FieldReadNamedChar(std::string_view name, char absent) {
    return ReadNamed(*this, name, &KFbx::FieldReadChar, absent);
}

int KFbx::FieldReadNamedInt(std::string_view name, int absent) {
    return ReadNamed(*this, name, &KFbx::FieldReadInt, absent);
}

std::int64_t KFbx::FieldReadNamedInt64(std::string_view name, std::int64_t absent) {
    return ReadNamed(*this, name, &KFbx::FieldReadInt64, absent);
}

double KFbx::FieldReadNamedDouble(std::string_view name, double absent) {
    return ReadNamed(*this, name, &KFbx::FieldReadDouble, absent);
}

const char* KFbx::FieldReadNamedString(std::string_view name, const char* absent) {
    return ReadNamed(*this, name, &KFbx::FieldReadString, absent);
}

bool KFbx::FieldReadNamedDoubles(std::string_view name, std::span<double> values,
                                 std::span<const double> absent) {
    if (FieldScope field{*this, name}) {
        FieldReadDoubles(values);
        return true;
    }
    std::copy_n(absent.begin(), std::min(absent.size(), values.size()), values.begin());
    return false;
}

KTime KFbx::FieldReadNamedTime(std::string_view name) {
    return ReadNamed(*this, name, &KFbx::FieldReadTime, KTime());
}

KTimeSpan KFbx::FieldReadNamedTimeSpan(std::string_view name) {
    const FieldScope field{*this, name};
    return field ? KTimeSpan{FieldReadTime(), FieldReadTime()} : KTimeSpan{};
}

}  // namespace zntkit
