#pragma once

#include "toolkit/object/property/value_kind.h"

namespace zntkit {

class KFbxPropertyPage;

// The built-in data types, in table order. Each converts to its KFbxTypeHandle.
enum class DataType {
    kBool,
    kInteger,
    kFloat,
    kNumber,
    kVector2,
    kVector,
    kVector4,
    kMatrix,
    kEnum,
    kStringList,
    kTime,
    kReference,  // the default type of its kind
    kString,     // "KString"
    kCharPtr,
    kAction,
    kEvent,
    kCompound,
    kBlob,
    kDistance,
    kDateTime,
    kColor,
    kColorAndAlpha,
    kObject,
    kObjectReference,  // the second "Reference": what files mean by the name
    kReal,
    kVector3D,
    kVector4D,
    kTranslation,
    kRotation,
    kScaling,
    kQuaternion,
    kLclTranslation,
    kLclRotation,
    kLclScaling,
    kLclQuaternion,
    kMatrixTransformation,
    kMatrixTranslation,
    kMatrixRotation,
    kMatrixScaling,
    kEmissive,
    kEmissiveFactor,
    kAmbient,
    kAmbientFactor,
    kDiffuse,
    kDiffuseFactor,
    kNormalMap,
    kBump,
    kTransparent,
    kTransparencyFactor,
    kSpecular,
    kSpecularFactor,
    kShininess,
    kReflection,
    kReflectionFactor,
    kUrl,
    kXRefUrl,
    kUndefined,
    kNormal,
    kMaterial,
    kTexture,
    kPolygonGroup,
    kUV,
    kVertexColor,
    kSmoothing,
    kUserData,
    kLayerVisibility,  // the boolean "Visibility" of layer elements
    kIntensity,
    kConeAngle,
    kFog,
    kShape,
    kFieldOfView,
    kFieldOfViewX,
    kFieldOfViewY,
    kOpticalCenterX,
    kOpticalCenterY,
    kRoll,
    kCameraIndex,
    kTimeWarp,
    kVisibility,  // the numeric "Visibility" of nodes
    kTranslationUV,
    kScalingUV,
    kHSB,
    kOrientation,
    kLookAt,
    kOcclusion,
    kWeight,
    kIKReachTranslation,
    kIKReachRotation,
    kPresets,
    kStatistics,
    kUnits,
    kWarning,
};

// A data type: a name and a value kind, kept as the root of a property page of its own. Properties below that
// root are the members of a compound type. Types are compared by identity, never by name.
class KFbxTypeHandle {
public:
    // The undefined data type, which every failed lookup answers.
    KFbxTypeHandle() = default;
    // Built-in types last as long as the library and must not be destroyed.
    KFbxTypeHandle(DataType built_in);
    // Makes a new type, which lasts until Destroy.
    KFbxTypeHandle(const char* name, KFbxValueKind kind);
    explicit KFbxTypeHandle(KFbxPropertyPage* page) : page_(page) {}

    // The default type of a value kind.
    static KFbxTypeHandle GetDataTypeByType(KFbxValueKind kind);
    // The type that FBX files mean by a name such as "double" or "ColorRGB".
    static KFbxTypeHandle GetDataTypeByName(const char* name);

    bool IsValid() const { return page_ != nullptr; }
    KFbxValueKind GetType() const;
    const char* GetName() const;
    KFbxPropertyPage* GetPage() const { return page_; }
    void Destroy();

    friend bool operator==(const KFbxTypeHandle& a, const KFbxTypeHandle& b) = default;

private:
    KFbxPropertyPage* page_ = nullptr;
};

// The process-wide table of data types behind KFbxManager's operations of the same names. Safe on any thread.
namespace data_type_table {

bool RegisterBuiltInDataTypes();
// Appends a new type, whether or not the name is taken.
KFbxTypeHandle RegisterDataType(const char* name, KFbxValueKind kind);
// The first type registered under exactly that name.
KFbxTypeHandle FindDataTypeByName(const char* name);
int GetDataTypeCount();
KFbxTypeHandle GetDataType(int index);
// Empties the table and destroys the types that RegisterDataType made.
void DestroyDataTypes();

}  // namespace data_type_table

}  // namespace zntkit
