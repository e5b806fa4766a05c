/*
 * Keeps a layer element's user data as typed, named columns, each owning one value array. The
 * element's direct array holds a pointer to each column's array at the same position, so AddColumn
 * and Clear change both lists together. Create and Clone fill a new element through AddColumn
 * before Enlist gets it with its owner. WriteDirectItems and ReadDirectItems must agree on the
 * layout: a count, then for each column its kind and, if it has an array, the values.
 */
#include "toolkit/geometry/layers/content_io.h"
#include "toolkit/geometry/layers/elements.h"

namespace zntkit {
namespace {

// A kind without a case gives null, so a column may exist without an array; code that goes through
// the columns has to test for that.
std::unique_ptr<KFbxLayerElementArray> MakeDataArray(KFbxValueKind kind) {
    switch (kind) {
        case eValueBool: return std::make_unique<KFbxLayerElementArrayTemplate<bool>>();
        case eValueInt: return std::make_unique<KFbxLayerElementArrayTemplate<int>>();
        case eValueFloat: return std::make_unique<KFbxLayerElementArrayTemplate<float>>();
        case eValueDouble: return std::make_unique<KFbxLayerElementArrayTemplate<double>>();
        default: return nullptr;
    }
}

}  // namespace

struct KFbxLayerElementUserData::Column {
    KFbxTypeHandle data_type;
    KString name;
    std::unique_ptr<KFbxLayerElementArray> array;
};

KFbxLayerElementUserData::KFbxLayerElementUserData(int id)
    : KFbxLayerElementWithArray(DataType::kUserData), id_(id) {}

KFbxLayerElementUserData::~KFbxLayerElementUserData() = default;

KFbxLayerElementUserData* KFbxLayerElementUserData::Create(KFbxLayerContainer* owner, TextView name, int id,
                                                           std::span<const KFbxTypeHandle> data_types,
                                                           std::span<const KString> data_names) {
    // The holder frees the half-built element if adding a column throws; release() gives it up
    // only for Enlist.
    Holder<KFbxLayerElementUserData> element(new KFbxLayerElementUserData(id));
    for (std::size_t i = 0; i < data_types.size(); ++i) {
        element->AddColumn(data_types[i], i < data_names.size() ? data_names[i].View() : "");
    }
    return Enlist(element.release(), owner, name);
}

KFbxLayerElementUserData* KFbxLayerElementUserData::Clone(KFbxLayerContainer* owner,
                                                          const KFbxLayerElementUserData& source) {
    Holder<KFbxLayerElementUserData> clone(new KFbxLayerElementUserData(source.id_));
    for (const Column& column : source.columns_) {
        clone->AddColumn(column.data_type, column.name);
        // AddColumn has just appended the counterpart, so it is at the back. Both arrays come from
        // the same data type, so the clone has one whenever the source does.
        if (column.array) clone->columns_.back().array->CopyFrom(*column.array);
    }
    // Only the indices are copied across. The direct items are pointers, and copying them would
    // make the clone point into the source's columns.
    clone->GetIndexArray() = source.GetIndexArray();
    return Enlist(clone.release(), owner, "");
}

void KFbxLayerElementUserData::AddColumn(KFbxTypeHandle data_type, TextView name) {
    columns_.push_back({data_type, name, MakeDataArray(data_type.GetType())});
    // The pointer is to the array on the heap, not to the column, so it stays right when columns_
    // grows and moves its items. A null is added too, to keep positions equal.
    GetDirectArray().Add(columns_.back().array.get());
}

int KFbxLayerElementUserData::GetDataArrayCount() const {
    return static_cast<int>(columns_.size());
}

const KFbxLayerElementUserData::Column* KFbxLayerElementUserData::FindColumn(int index) const {
    return index >= 0 && index < GetDataArrayCount() ? &columns_[static_cast<std::size_t>(index)] : nullptr;
}

KFbxTypeHandle KFbxLayerElementUserData::GetDataType(int index) const {
    const Column* column = FindColumn(index);
    return column ? column->data_type : KFbxTypeHandle();
}

const char* KFbxLayerElementUserData::GetDataName(int index) const {
    const Column* column = FindColumn(index);
    return column ? column->name.CStr() : "";
}

KFbxLayerElementArray* KFbxLayerElementUserData::GetDataArray(int index) const {
    const Column* column = FindColumn(index);
    return column ? column->array.get() : nullptr;
}

bool KFbxLayerElementUserData::ResizeDataArrays(int count) {
    bool resized = true;
    // A failure doesn't end the loop, so after false some columns may have the new count and
    // others not.
    for (const Column& column : columns_) {
        if (column.array && !column.array->Resize(count)) resized = false;
    }
    return resized;
}

void KFbxLayerElementUserData::Clear() {
    // The pointers go before columns_ frees the arrays they point to.
    GetDirectArray().Clear();
    GetIndexArray().Clear();
    columns_.clear();
}

std::uint32_t KFbxLayerElementUserData::MemorySize() const {
    return KFbxLayerElement::MemorySize() + std::uint32_t{sizeof(id_)};
}

// The direct items are addresses of arrays that die with the element, so the columns' values travel instead.
bool KFbxLayerElementUserData::WriteDirectItems(KFbxStream& stream) const {
    if (!content::WriteValue(stream, GetDataArrayCount())) return false;
    for (const Column& column : columns_) {
        if (!content::WriteValue(stream, column.data_type.GetType())) return false;
        if (column.array && !content::WriteArray(stream, *column.array)) return false;
    }
    return true;
}

bool KFbxLayerElementUserData::ReadDirectItems(KFbxStream& stream) {
    int count = 0;
    if (!content::ReadCount(stream, sizeof(KFbxValueKind), count)) return false;
    for (int i = 0; i < count; ++i) {
        KFbxValueKind kind = eValueUndefined;
        if (!content::ReadValue(stream, kind)) return false;
        KFbxLayerElementArray* array = GetDataArray(i);
        std::unique_ptr<KFbxLayerElementArray> discarded;
        // Values of another kind, or of a column this element lacks, are read into a temporary
        // array, so that the stream moves on to the next column. A stored int column never lands
        // in a double one.
        if (!array || array->GetValueKind() != kind) {
            discarded = MakeDataArray(kind);
            array = discarded.get();
        }
        if (array && !content::ReadArray(stream, *array)) return false;
    }
    return true;
}

}  // namespace zntkit
