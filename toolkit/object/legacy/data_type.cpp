#include "toolkit/object/legacy/data_type.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <string>

#include "toolkit/core/ascii.h"
#include "toolkit/core/numbers.h"
#include "toolkit/core/settings_file.h"
#include "toolkit/core/time.h"

namespace zntkit {
namespace {

constexpr const KDataType* kBuiltInTypes[] = {&KDataTypeNumber,
                                              &KDataTypeTime,
                                              &KDataTypeVector,
                                              &KDataTypeVector4,
                                              &KDataTypeMatrix,
                                              &KDataTypeReal,
                                              &KDataTypeInteger,
                                              &KDataTypeFloat,
                                              &KDataTypeAction,
                                              &KDataTypeIntensity,
                                              &KDataTypeConeAngle,
                                              &KDataTypeFog,
                                              &KDataTypeShape,
                                              &KDataTypeFieldOfView,
                                              &KDataTypeFieldOfViewX,
                                              &KDataTypeFieldOfViewY,
                                              &KDataTypeOpticalCenterX,
                                              &KDataTypeOpticalCenterY,
                                              &KDataTypeRoll,
                                              &KDataTypeCameraIndex,
                                              &KDataTypeTimeWarp,
                                              &KDataTypeVisibility,
                                              &KDataTypeBool,
                                              &KDataTypeEnum,
                                              &KDataTypeColor,
                                              &KDataTypeColorAndAlpha,
                                              &KDataTypeTranslationUV,
                                              &KDataTypeScalingUV,
                                              &KDataTypeColorHSB,
                                              &KDataTypeTranslation,
                                              &KDataTypeScaling,
                                              &KDataTypeRotation,
                                              &KDataTypeLclTranslation,
                                              &KDataTypeLclScaling,
                                              &KDataTypeLclRotation,
                                              &KDataTypeMatrixTranslation,
                                              &KDataTypeMatrixScaling,
                                              &KDataTypeMatrixRotation,
                                              &KDataTypeMatrixTransformation,
                                              &KDataTypeOrientation,
                                              &KDataTypeLookAt,
                                              &KDataTypeQuaternion,
                                              &KDataTypeLclQuaternion,
                                              &KDataTypeOcclusion,
                                              &KDataTypeWeight,
                                              &KDataTypeIKReachTranslation,
                                              &KDataTypeIKReachRotation};

constexpr std::size_t kRegistryCapacity = 50;
std::atomic<const KDataType*> registered_types[kRegistryCapacity - std::size(kBuiltInTypes)];

constexpr int kDecimalCountNotRead = -1;
constexpr int kMaxDecimalCount = 64;
std::atomic<int> decimal_count = kDecimalCountNotRead;

bool ParseList(std::string_view text, std::span<double> components) {
    char delimiter = '{';
    for (double& component : components) {
        if (!ascii::TakePrefix(text, std::exchange(delimiter, ','))) return false;
        const std::optional<double> number = TakeDouble(text);
        component = number.value_or(0.0);
        if (!number) return false;
    }
    return ascii::TakePrefix(text, '}');
}

std::string FormatComponents(std::span<const double> components) {
    const int decimals = std::clamp(KDataType::GetDecimalCount(), 0, kMaxDecimalCount);
    if (components.size() == 1) return FormatFixed(components[0], decimals);
    std::string text;
    for (const double component : components) {
        text += text.empty() ? '{' : ',';
        text += FormatFixed(component, decimals);
    }
    return text + '}';
}

}  // namespace

int KDataType::GetValueSize() const {
    return static_cast<int>(family_ == Family::kTime ? sizeof(KTime) : GetComponentCount() * sizeof(double));
}

int KDataType::GetComponentCount() const {
    switch (family_) {
        case Family::kNumber: return 1;
        case Family::kVector: return 3;
        case Family::kVector4: return 4;
        case Family::kMatrix: return 16;
        default: return 0;
    }
}

const char* KDataType::GetComponentName(int index) const {
    if (family_ == Family::kNone || family_ == Family::kNumber || family_ == Family::kMatrix) return nullptr;
    return IsValidIndex(index, components_.size()) && components_[index] ? components_[index] : "?";
}

bool KDataType::InitValue(void* value) const {
    if (family_ == Family::kTime) *static_cast<KTime*>(value) = KTime();
    std::fill_n(static_cast<double*>(value), GetComponentCount(), 0.0);
    return family_ != Family::kNone;
}

bool KDataType::FromString(std::string_view text, void* value) const {
    switch (family_) {
        case Family::kNone: return false;
        case Family::kNumber: *static_cast<double*>(value) = LeadingDouble(text); return true;
        case Family::kTime: static_cast<KTime*>(value)->SetTimeString(text); return true;
        default: return ParseList(text, std::span(static_cast<double*>(value), GetComponentCount()));
    }
}

bool KDataType::ToString(std::span<char> text, const void* value) const {
    if (family_ == Family::kNone || text.empty()) return false;
    const std::string full =
        family_ == Family::kTime
            ? static_cast<const KTime*>(value)->GetTimeString().CStr()
            : FormatComponents(std::span(static_cast<const double*>(value), GetComponentCount()));
    text[full.copy(text.data(), text.size() - 1)] = '\0';
    text.back() = '\0';
    return true;
}

bool KDataType::Register(const KDataType& type) {
    for (auto& slot : registered_types) {
        const KDataType* vacant = nullptr;
        if (slot.compare_exchange_strong(vacant, &type)) return true;
    }
    return false;
}

const KDataType* KDataType::Find(std::string_view name) {
    if (name == "Trigger") return &KDataTypeAction;
    for (const KDataType* type : kBuiltInTypes) {
        if (name == type->GetName()) return type;
    }
    for (const KDataType* type : registered_types) {
        if (type && name == type->GetName()) return type;
    }
    return nullptr;
}

int KDataType::GetDecimalCount() {
    if (decimal_count == kDecimalCountNotRead) {
        KSettingsFile settings("@Application.txt", false);
        decimal_count = LeadingInt(settings.GetValue("NumericField", "Decimal", "2"));
    }
    return decimal_count;
}

std::span<const KDataType* const> GetBuiltInDataTypes() {
    return kBuiltInTypes;
}

}  // namespace zntkit
