// The data types of the older object model and of animation channels: constants that are compared by address.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace zntkit {

class KDataType {
public:
    // What a value buffer holds: nothing, a KTime, or 1, 3, 4 or 16 doubles.
    enum class Family { kNone, kNumber, kTime, kVector, kVector4, kMatrix };
    using ComponentNames = std::array<const char*, 4>;

    // A type that is its own main type. The name is not copied.
    constexpr explicit KDataType(const char* name, Family family = Family::kNone,
                                 ComponentNames components = {})
        : name_(name), family_(family), main_type_(this), components_(components) {}
    // A member of the main type's family under a name of its own.
    constexpr KDataType(const char* name, const KDataType& main_type)
        : KDataType(name, main_type, main_type.components_) {}
    constexpr KDataType(const char* name, const KDataType& main_type, ComponentNames components)
        : name_(name), family_(main_type.family_), main_type_(&main_type), components_(components) {}
    KDataType(const KDataType&) = delete;
    KDataType& operator=(const KDataType&) = delete;

    constexpr const char* GetName() const { return name_; }
    constexpr const KDataType* GetMainType() const { return main_type_; }
    // In bytes.
    int GetValueSize() const;
    // The doubles in a value.
    int GetComponentCount() const;
    // Null for a type without a value, a number or a matrix; otherwise "?" for an index that has no name.
    const char* GetComponentName(int index) const;

    // These three are false for a type without a value. Several components are written "{1.00,2.50,-3.00}".
    bool InitValue(void* value) const;
    // False for a malformed list, of which the components so far are stored. A single value never fails.
    bool FromString(std::string_view text, void* value) const;
    // Cuts the text to fit the buffer, and always terminates it.
    bool ToString(std::span<char> text, const void* value) const;

    // Adds a type that outlives every lookup to the built-in ones. False when there are 50 already.
    static bool Register(const KDataType& type);
    // By exact name; "Trigger" stands for "Action". Null when there is none.
    static const KDataType* Find(std::string_view name);
    // The decimals that ToString writes: 2, unless the settings file said otherwise when it was first asked.
    static int GetDecimalCount();

private:
    const char* name_;
    Family family_;
    const KDataType* main_type_;
    ComponentNames components_;
};

inline constexpr KDataType KDataTypeNumber{"Number", KDataType::Family::kNumber};
inline constexpr KDataType KDataTypeTime{"Time", KDataType::Family::kTime};
inline constexpr KDataType KDataTypeVector{"Vector", KDataType::Family::kVector, {"x", "y", "z"}};
inline constexpr KDataType KDataTypeVector4{"Vector4", KDataType::Family::kVector4, {"x", "y", "z", "w"}};
inline constexpr KDataType KDataTypeMatrix{"Matrix", KDataType::Family::kMatrix};

inline constexpr KDataType KDataTypeReal{"Real", KDataTypeNumber};
inline constexpr KDataType KDataTypeInteger{"Integer", KDataTypeNumber};
inline constexpr KDataType KDataTypeFloat{"Float", KDataTypeNumber};
inline constexpr KDataType KDataTypeAction{"Action", KDataTypeNumber};
inline constexpr KDataType KDataTypeIntensity{"Intensity", KDataTypeNumber};
inline constexpr KDataType KDataTypeConeAngle{"Cone angle", KDataTypeNumber};
inline constexpr KDataType KDataTypeFog{"Fog", KDataTypeNumber};
inline constexpr KDataType KDataTypeShape{"Shape", KDataTypeNumber};
inline constexpr KDataType KDataTypeFieldOfView{"FieldOfView", KDataTypeNumber};
inline constexpr KDataType KDataTypeFieldOfViewX{"FieldOfViewX", KDataTypeNumber};
inline constexpr KDataType KDataTypeFieldOfViewY{"FieldOfViewY", KDataTypeNumber};
inline constexpr KDataType KDataTypeOpticalCenterX{"OpticalCenterX", KDataTypeNumber};
inline constexpr KDataType KDataTypeOpticalCenterY{"OpticalCenterY", KDataTypeNumber};
inline constexpr KDataType KDataTypeRoll{"Roll", KDataTypeNumber};
inline constexpr KDataType KDataTypeCameraIndex{"Camera Index", KDataTypeNumber};
inline constexpr KDataType KDataTypeTimeWarp{"TimeWarp", KDataTypeNumber};
inline constexpr KDataType KDataTypeVisibility{"Visibility", KDataTypeNumber};
inline constexpr KDataType KDataTypeBool{"Bool", KDataTypeNumber};
inline constexpr KDataType KDataTypeEnum{"Enum", KDataTypeNumber};
inline constexpr KDataType KDataTypeColor{"Color", KDataTypeVector, {"r", "g", "b"}};
inline constexpr KDataType KDataTypeColorAndAlpha{"ColorAndAlpha", KDataTypeVector4, {"r", "g", "b", "a"}};
inline constexpr KDataType KDataTypeTranslationUV{"Translation UV", KDataTypeVector, {"U", "V"}};
inline constexpr KDataType KDataTypeScalingUV{"Scaling UV", KDataTypeVector, {"U", "V"}};
inline constexpr KDataType KDataTypeColorHSB{"HSB", KDataTypeVector, {"H", "S", "B"}};
inline constexpr KDataType KDataTypeTranslation{"Translation", KDataTypeVector};
inline constexpr KDataType KDataTypeScaling{"Scaling", KDataTypeVector};
inline constexpr KDataType KDataTypeRotation{"Rotation", KDataTypeVector};
inline constexpr KDataType KDataTypeLclTranslation{"Lcl Translation", KDataTypeVector};
inline constexpr KDataType KDataTypeLclScaling{"Lcl Scaling", KDataTypeVector};
inline constexpr KDataType KDataTypeLclRotation{"Lcl Rotation", KDataTypeVector};
inline constexpr KDataType KDataTypeMatrixTranslation{"Matrix Translation", KDataTypeMatrix};
inline constexpr KDataType KDataTypeMatrixScaling{"Matrix Scaling", KDataTypeMatrix};
inline constexpr KDataType KDataTypeMatrixRotation{"Matrix Rotation", KDataTypeMatrix};
inline constexpr KDataType KDataTypeMatrixTransformation{"Matrix Transformation", KDataTypeMatrix};
inline constexpr KDataType KDataTypeOrientation{"Orientation", KDataTypeVector};
inline constexpr KDataType KDataTypeLookAt{"Look at", KDataTypeVector};
inline constexpr KDataType KDataTypeQuaternion{"Quaternion", KDataTypeVector4};
inline constexpr KDataType KDataTypeLclQuaternion{"Lcl Quaternion", KDataTypeVector4};
inline constexpr KDataType KDataTypeOcclusion{"Occlusion", KDataTypeNumber};
inline constexpr KDataType KDataTypeWeight{"Weight", KDataTypeNumber};
inline constexpr KDataType KDataTypeIKReachTranslation{"IK Reach Translation", KDataTypeNumber};
inline constexpr KDataType KDataTypeIKReachRotation{"IK Reach Rotation", KDataTypeNumber};

// All of the above, in that order.
std::span<const KDataType* const> GetBuiltInDataTypes();

}  // namespace zntkit
