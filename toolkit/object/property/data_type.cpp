/*
 * Supplies handles to property data types, each pointing to a page whose root entry holds the
 * type's name and kind. The pages of the built-in types are made together on first use, one for
 * each row of kBuiltInTypes, and are found by the type's value. Lookup goes by kind, by the names
 * in kFileTypeNames, or by the names in a table guarded by a mutex. That table starts empty: the
 * two register functions add to it and DestroyDataTypes empties it, while the built-in pages stay.
 */
#include "toolkit/object/property/data_type.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/lasting_blocks.h"
#include "toolkit/core/exhaustion.h"
#include "toolkit/core/lasting.h"
#include "toolkit/core/numbers.h"
#include "toolkit/object/property/property_page.h"

namespace zntkit {
namespace {

struct BuiltInType {
    DataType type;
    const char* name;
    KFbxValueKind kind;
};

// A type's value is its index here, so the order of rows is fixed. Names need not be unique:
// "Visibility" is both kLayerVisibility, a bool, and kVisibility, a double. Many types share a
// kind, so a kind alone does not lead back to the type.
constexpr BuiltInType kBuiltInTypes[] = {
    {DataType::kBool, "Bool", eValueBool},
    {DataType::kInteger, "Integer", eValueInt},
    {DataType::kFloat, "Float", eValueFloat},
    {DataType::kNumber, "Number", eValueDouble},
    {DataType::kVector2, "Vector2", eValueDouble2},
    {DataType::kVector, "Vector", eValueDouble3},
    {DataType::kVector4, "Vector4", eValueDouble4},
    {DataType::kMatrix, "Matrix", eValueMatrix44},
    {DataType::kEnum, "Enum", eValueEnum},
    {DataType::kStringList, "stringlist", eValueEnum},
    {DataType::kTime, "Time", eValueTime},
    {DataType::kReference, "Reference", eValueReference},
    {DataType::kString, "KString", eValueString},
    {DataType::kCharPtr, "charptr", eValueString},
    {DataType::kAction, "Action", eValueBool},
    {DataType::kEvent, "event", eValueUndefined},
    {DataType::kCompound, "Compound", eValueUndefined},
    {DataType::kBlob, "Blob", eValueBlob},
    {DataType::kDistance, "Distance", eValueDistance},
    {DataType::kDateTime, "DateTime", eValueDateTime},
    {DataType::kColor, "Color", eValueDouble3},
    {DataType::kColorAndAlpha, "ColorAndAlpha", eValueDouble4},
    {DataType::kObject, "object", eValueReference},
    {DataType::kObjectReference, "Reference", eValueReference},
    {DataType::kReal, "Real", eValueDouble},
    {DataType::kVector3D, "Vector3D", eValueDouble3},
    {DataType::kVector4D, "Vector4D", eValueDouble4},
    {DataType::kTranslation, "Translation", eValueDouble3},
    {DataType::kRotation, "Rotation", eValueDouble3},
    {DataType::kScaling, "Scaling", eValueDouble3},
    {DataType::kQuaternion, "Quaternion", eValueDouble4},
    {DataType::kLclTranslation, "Lcl Translation", eValueDouble3},
    {DataType::kLclRotation, "Lcl Rotation", eValueDouble3},
    {DataType::kLclScaling, "Lcl Scaling", eValueDouble3},
    {DataType::kLclQuaternion, "Lcl Quaternion", eValueDouble4},
    {DataType::kMatrixTransformation, "Matrix Transformation", eValueMatrix44},
    {DataType::kMatrixTranslation, "Matrix Translation", eValueMatrix44},
    {DataType::kMatrixRotation, "Matrix Rotation", eValueMatrix44},
    {DataType::kMatrixScaling, "Matrix Scaling", eValueMatrix44},
    {DataType::kEmissive, "Emissive", eValueDouble3},
    {DataType::kEmissiveFactor, "EmissiveFactor", eValueDouble},
    {DataType::kAmbient, "Ambient", eValueDouble3},
    {DataType::kAmbientFactor, "AmbientFactor", eValueDouble},
    {DataType::kDiffuse, "Diffuse", eValueDouble3},
    {DataType::kDiffuseFactor, "DiffuseFactor", eValueDouble},
    {DataType::kNormalMap, "NormalMap", eValueDouble3},
    {DataType::kBump, "Bump", eValueDouble},
    {DataType::kTransparent, "Transparent", eValueDouble3},
    {DataType::kTransparencyFactor, "TransparencyFactor", eValueDouble},
    {DataType::kSpecular, "Specular", eValueDouble3},
    {DataType::kSpecularFactor, "SpecularFactor", eValueDouble},
    {DataType::kShininess, "Shininess", eValueDouble},
    {DataType::kReflection, "Reflection", eValueDouble3},
    {DataType::kReflectionFactor, "ReflectionFactor", eValueDouble},
    {DataType::kUrl, "Url", eValueString},
    {DataType::kXRefUrl, "XRefUrl", eValueString},
    {DataType::kUndefined, "Undefined", eValueUndefined},
    {DataType::kNormal, "Normal", eValueDouble4},
    {DataType::kMaterial, "Material", eValueReference},
    {DataType::kTexture, "Texture", eValueReference},
    {DataType::kPolygonGroup, "PolygonGroup", eValueInt},
    {DataType::kUV, "UV", eValueDouble2},
    {DataType::kVertexColor, "VertexColor", eValueDouble4},
    {DataType::kSmoothing, "Smoothing", eValueInt},
    {DataType::kUserData, "UserData", eValueReference},
    {DataType::kLayerVisibility, "Visibility", eValueBool},
    {DataType::kIntensity, "Intensity", eValueDouble},
    {DataType::kConeAngle, "Cone angle", eValueDouble},
    {DataType::kFog, "Fog", eValueDouble},
    {DataType::kShape, "Shape", eValueDouble},
    {DataType::kFieldOfView, "FieldOfView", eValueDouble},
    {DataType::kFieldOfViewX, "FieldOfViewX", eValueDouble},
    {DataType::kFieldOfViewY, "FieldOfViewY", eValueDouble},
    {DataType::kOpticalCenterX, "OpticalCenterX", eValueDouble},
    {DataType::kOpticalCenterY, "OpticalCenterY", eValueDouble},
    {DataType::kRoll, "Roll", eValueDouble},
    {DataType::kCameraIndex, "Camera Index", eValueInt},
    {DataType::kTimeWarp, "TimeWarp", eValueDouble},
    {DataType::kVisibility, "Visibility", eValueDouble},
    {DataType::kTranslationUV, "Translation UV", eValueDouble3},
    {DataType::kScalingUV, "Scaling UV", eValueDouble3},
    {DataType::kHSB, "HSB", eValueDouble3},
    {DataType::kOrientation, "Orientation", eValueDouble3},
    {DataType::kLookAt, "Look at", eValueDouble3},
    {DataType::kOcclusion, "Occlusion", eValueDouble},
    {DataType::kWeight, "Weight", eValueDouble},
    {DataType::kIKReachTranslation, "IK Reach Translation", eValueDouble},
    {DataType::kIKReachRotation, "IK Reach Rotation", eValueDouble},
    {DataType::kPresets, "Presets", eValueEnum},
    {DataType::kStatistics, "Statistics", eValueString},
    {DataType::kUnits, "Units", eValueString},
    {DataType::kWarning, "Warning", eValueString},
};

constexpr std::size_t kBuiltInTypeCount = std::size(kBuiltInTypes);

// Stops the build when a row is out of place: kColor must have the value 20 because it is row 20,
// and GetBuiltInPage uses the value as an index. The check covers the rows there are, so a type
// added at the end of the enumeration needs its row added along with it.
constexpr bool RowsFollowTheEnumeration() {
    for (std::size_t row = 0; row < kBuiltInTypeCount; ++row) {
        if (static_cast<std::size_t>(kBuiltInTypes[row].type) != row) return false;
    }
    return true;
}
static_assert(RowsFollowTheEnumeration());

// From eValueBool up.
constexpr DataType kDefaultTypeOfKind[] = {
    DataType::kBool,   DataType::kInteger,   DataType::kFloat,  DataType::kNumber,   DataType::kVector2,
    DataType::kVector, DataType::kVector4,   DataType::kMatrix, DataType::kEnum,     DataType::kString,
    DataType::kTime,   DataType::kReference, DataType::kBlob,   DataType::kDistance, DataType::kDateTime,
};

struct FileTypeName {
    std::string_view name;
    DataType type;
};

// These names are not those of kBuiltInTypes: "Vector3D" here means kVector, whose own name is
// "Vector", and the type kVector3D has no row. The match is exact, so "bool" is found and "Bool"
// is not.
constexpr FileTypeName kFileTypeNames[] = {
    {"Action", DataType::kAction},
    {"bool", DataType::kBool},
    {"int", DataType::kInteger},
    {"ColorRGB", DataType::kColor},
    {"ColorRGBA", DataType::kColorAndAlpha},
    {"KTime", DataType::kTime},
    {"enum", DataType::kEnum},
    {"double", DataType::kNumber},
    {"Vector2D", DataType::kVector2},
    {"Vector3D", DataType::kVector},
    {"Vector4D", DataType::kVector4},
    {"Reference", DataType::kObjectReference},
    {"KString", DataType::kString},
    {"object", DataType::kObject},
    {"event", DataType::kEvent},
    {"stringlist", DataType::kStringList},
    {"float", DataType::kFloat},
    {"charptr", DataType::kCharPtr},
    {"Blob", DataType::kBlob},
    {"matrix4x4", DataType::kMatrix},
    {"Compound", DataType::kCompound},
    {"Distance", DataType::kDistance},
    {"Presets", DataType::kPresets},
    {"Statistics", DataType::kStatistics},
    {"Units", DataType::kUnits},
    {"Warning", DataType::kWarning},
    {"DateTime", DataType::kDateTime},
};

// Built once and only read afterwards, so every thread can use them without a lock, manager or no manager.
KFbxPropertyPage* GetBuiltInPage(DataType type) {
    // One thread builds the static while others wait. If the initializer throws, the static counts
    // as not built and the next call starts over, so a partial set is not kept.
    static const Lasting<std::array<KFbxPropertyPage::Owned, kBuiltInTypeCount>> pages{[] {
        const platform::LastingBlocks lasting;
        const ExhaustionWatch watch;
        std::array<KFbxPropertyPage::Owned, kBuiltInTypeCount> made;
        for (std::size_t row = 0; row < kBuiltInTypeCount; ++row)
            made[row] = KFbxPropertyPage::Create(kBuiltInTypes[row].name, kBuiltInTypes[row].kind);
        // A page with something missing would stay for the life of the process.
        watch.Check();
        return made;
    }()};
    return (*pages)[static_cast<std::size_t>(type)].get();
}

struct Table {
    // The name is a view, into a literal for a built-in type and into the page's root entry for a
    // registered one. When the vector grows, only the pointer to the page moves, so the view stays
    // good.
    struct Row {
        std::string_view name;
        KFbxTypeHandle type;
        KFbxPropertyPage::Owned owned_page;  // null for a built-in type
    };

    // Held for every use of the rows, reads included.
    std::mutex mutex;
    std::vector<Row> rows;
};

Table& GetTable() {
    static Lasting<Table> table;
    return *table;
}

}  // namespace

KFbxTypeHandle::KFbxTypeHandle(DataType built_in) : page_(GetBuiltInPage(built_in)) {}

// The page is released from its owner here, so it lasts until Destroy is called.
KFbxTypeHandle::KFbxTypeHandle(const char* name, KFbxValueKind kind)
    : page_(KFbxPropertyPage::Create(name, kind).release()) {}

KFbxTypeHandle KFbxTypeHandle::GetDataTypeByType(KFbxValueKind kind) {
    if (kind < eValueBool || kind > eValueDateTime) return {};
    // Counts from eValueBool, which gives entry 0, kBool. A kind that many types share gives only
    // the one listed, so eValueDouble3 does not come back as kColor.
    return kDefaultTypeOfKind[kind - eValueBool];
}

KFbxTypeHandle KFbxTypeHandle::GetDataTypeByName(const char* name) {
    const std::string_view wanted = TextView(name);
    for (const FileTypeName& row : kFileTypeNames) {
        if (row.name == wanted) return row.type;
    }
    return {};
}

KFbxValueKind KFbxTypeHandle::GetType() const {
    return page_ ? page_->FindEntry(kRootPropertyId)->kind : eValueUndefined;
}

// The text belongs to the page, so a caller that needs it for longer than the type must copy it.
const char* KFbxTypeHandle::GetName() const {
    return page_ ? page_->FindEntry(kRootPropertyId)->name.c_str() : "";
}

// Only this handle is emptied; copies of it still point to the page and must not be used
// afterwards.
void KFbxTypeHandle::Destroy() {
    KFbxPropertyPage::Destroy(std::exchange(page_, nullptr));
}

namespace data_type_table {

// Does not look for earlier rows, so a second call without DestroyDataTypes in between adds the
// whole set again.
bool RegisterBuiltInDataTypes() {
    Table& table = GetTable();
    const std::lock_guard lock(table.mutex);
    // Room is made first, so the loop does not have to grow the vector, and a failure here leaves
    // the table as it was.
    table.rows.reserve(table.rows.size() + kBuiltInTypeCount);
    for (const BuiltInType& built_in : kBuiltInTypes)
        table.rows.push_back({built_in.name, built_in.type, nullptr});
    return true;
}

// The name is not compared with those in the table: a second type of the same name gets a row, but
// FindDataTypeByName goes on giving the first.
KFbxTypeHandle RegisterDataType(const char* name, KFbxValueKind kind) {
    KFbxPropertyPage::Owned page = KFbxPropertyPage::Create(name, kind);
    const KFbxTypeHandle type(page.get());
    Table& table = GetTable();
    const std::lock_guard lock(table.mutex);
    // The handle holds the bare pointer, so it stays good when the page moves into the row, which
    // owns it from here on.
    table.rows.push_back({type.GetName(), type, std::move(page)});
    return type;
}

// Searches in order of registration. With the built-in rows first, "Reference" gives kReference,
// from row 11, while GetDataTypeByName gives kObjectReference for the same name.
KFbxTypeHandle FindDataTypeByName(const char* name) {
    const std::string_view wanted = TextView(name);
    Table& table = GetTable();
    const std::lock_guard lock(table.mutex);
    const auto row = std::find_if(table.rows.begin(), table.rows.end(),
                                  [wanted](const Table::Row& other) { return other.name == wanted; });
    return row != table.rows.end() ? row->type : KFbxTypeHandle();
}

int GetDataTypeCount() {
    Table& table = GetTable();
    const std::lock_guard lock(table.mutex);
    return static_cast<int>(table.rows.size());
}

// The index is checked under the same lock as the access, since the rows may have changed after a
// call of GetDataTypeCount. With the built-in rows first, index 20 gives "Color".
KFbxTypeHandle GetDataType(int index) {
    Table& table = GetTable();
    const std::lock_guard lock(table.mutex);
    return IsValidIndex(index, table.rows.size()) ? table.rows[index].type : KFbxTypeHandle();
}

// Frees the pages of registered types, so handles from RegisterDataType must not be used
// afterwards; built-in types stay good. Assigning a new vector also gives back the storage that
// clear would keep.
void DestroyDataTypes() {
    Table& table = GetTable();
    const std::lock_guard lock(table.mutex);
    table.rows = std::vector<Table::Row>();
}

}  // namespace data_type_table
}  // namespace zntkit
