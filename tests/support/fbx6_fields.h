// Shorthand for the fields that FBX 6 files are made of.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/fbx_builder.h"
#include "tests/support/seconds.h"

namespace zntkit::test::fbx6 {

inline FbxValue Doubles(const std::vector<double>& numbers) {
    return Values(numbers);
}

inline FbxValue Ints(const std::vector<int>& numbers) {
    return Values(numbers);
}

// The sixteen numbers of a uniform scaling followed by a translation.
inline FbxValue Matrix(double x, double y, double z, double scale = 1) {
    return Doubles({scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, scale, 0, x, y, z, 1});
}

template <class... Rest>
FbxField Property(const char* name, const char* type, const char* flags, Rest&&... values) {
    return {"Property", name, type, flags, std::forward<Rest>(values)...};
}

inline FbxField Properties(Block properties) {
    return {"Properties60", std::move(properties)};
}

inline FbxField Model(const std::string& name, const char* kind, Block fields = {}) {
    return FbxField("Model", "Model::" + name, kind, Block{{"Version", 232}}, std::move(fields));
}

inline FbxField Connect(const std::string& source, const std::string& destination = "Model::Scene") {
    return {"Connect", "OO", source, destination};
}

// The field of a layer element.
inline FbxField Element(const char* field, const char* mapping, const char* reference, Block data) {
    return FbxField(
        field, 0,
        Block{{"Version", 101}, {"MappingInformationType", mapping}, {"ReferenceInformationType", reference}},
        std::move(data));
}

// Each entry is the field name of an element and its position among those of that name.
inline FbxField Layer(int index, const std::vector<std::pair<const char*, int>>& entries) {
    FbxField layer{"Layer", index, Block{}};
    for (const auto& [type, position] : entries) {
        layer.block.push_back({"LayerElement", Block{{"Type", type}, {"TypedIndex", position}}});
    }
    return layer;
}

// A channel with linear keys, each a time in seconds and a value.
inline FbxField Curve(const char* name, const std::vector<std::pair<double, double>>& keys, double rest = 0) {
    FbxField channel{"Channel", name, Block{{"Default", rest}}};
    if (keys.empty()) return channel;
    FbxField values{"Key"};
    for (const auto& [seconds, value] : keys) {
        values.Add(Seconds(seconds)).Add(value).Add('L');
    }
    return channel.Add(Block{{"KeyVer", 4005}, {"KeyCount", static_cast<int>(keys.size())}, values});
}

// The channel of a node that moves along X.
inline FbxField Slide(const std::vector<std::pair<double, double>>& keys) {
    return {"Channel", "Transform",
            Block{{"Channel", "T", Block{Curve("X", keys), Curve("Y", {}), Curve("Z", {})}}}};
}

inline FbxField Take(const char* name, double seconds, Block content) {
    return FbxField(
        "Take", name,
        Block{{"LocalTime", Seconds(0), Seconds(seconds)}, {"ReferenceTime", Seconds(0), Seconds(seconds)}},
        std::move(content));
}

// A whole file, which declares the types of its objects in the order of their first appearance.
inline Block Scene(Block objects, Block connections = {}, const Block& other_sections = {}) {
    Block types;
    std::set<std::string> seen;
    for (const FbxField& object : objects) {
        if (seen.insert(object.name).second) types.push_back({"ObjectType", object.name});
    }
    Block file{{"Definitions", std::move(types)},
               {"Objects", std::move(objects)},
               {"Connections", std::move(connections)}};
    file.insert(file.end(), other_sections.begin(), other_sections.end());
    return file;
}

}  // namespace zntkit::test::fbx6
