#pragma once

#include <array>
#include <string_view>

#include "toolkit/animation/curve_node.h"
#include "toolkit/object/legacy/data_type.h"

namespace zntkit {

// One of a node's three transform channels: its name in a take, the property whose curves it holds, its data
// type and how its layers combine.
struct TransformChannelNames {
    const char* channel;
    const char* property;
    const KDataType* type;
    KFCurveNodeLayerType layer_type;
};

// Translation, rotation and scaling, in that order. Whatever ties "T", "R" or "S" to its property reads this.
inline constexpr std::array<TransformChannelNames, 3> kTransformChannels{{
    {"T", "Lcl Translation", &KDataTypeLclTranslation, KFCurveNodeLayerType::kTranslation},
    {"R", "Lcl Rotation", &KDataTypeLclRotation, KFCurveNodeLayerType::kEulerRotation},
    {"S", "Lcl Scaling", &KDataTypeLclScaling, KFCurveNodeLayerType::kScaling},
}};

// Each answers null when no transform channel has that name, property or data type.

constexpr const TransformChannelNames* TransformChannelNamed(std::string_view channel) {
    for (const TransformChannelNames& names : kTransformChannels) {
        if (channel == names.channel) return &names;
    }
    return nullptr;
}

constexpr const TransformChannelNames* TransformChannelOfProperty(std::string_view property) {
    for (const TransformChannelNames& names : kTransformChannels) {
        if (property == names.property) return &names;
    }
    return nullptr;
}

constexpr const TransformChannelNames* TransformChannelOfType(const KDataType* type) {
    for (const TransformChannelNames& names : kTransformChannels) {
        if (type == names.type) return &names;
    }
    return nullptr;
}

}  // namespace zntkit
