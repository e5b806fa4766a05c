// The fields that files of version 7 are made of, for fbx_builder.h.
#pragma once

#include "tests/support/fbx_builder.h"

namespace zntkit::test::v7 {

// Ids are 64 bits wide in a binary file.
using Id = std::int64_t;

inline constexpr int kVersion = 7100;
inline constexpr FbxEncoding kEncodings[] = {FbxEncoding::kAscii, FbxEncoding::kCompressed};

inline std::string Build(const Block& fields, FbxEncoding encoding) {
    return BuildFbx(fields, {.encoding = encoding, .version = kVersion});
}

template <class... Value>
FbxField P(const char* name, const char* type, const char* flags, Value&&... values) {
    return {"P", name, type, "", flags, std::forward<Value>(values)...};
}

inline FbxField Properties(Block entries) {
    return {"Properties70", std::move(entries)};
}

// The prefix of the name is the type.
inline FbxField Object(const std::string& type, Id id, const std::string& name, const char* sub_type,
                       Block fields = {}) {
    return {type, id, type + "::" + name, sub_type, std::move(fields)};
}

inline FbxField Model(Id id, const std::string& name, Block properties = {}) {
    return Object("Model", id, name, "", {{"Version", 232}, Properties(std::move(properties))});
}

inline FbxField Connect(Id source, Id destination) {
    return {"C", "OO", source, destination};
}

// "Definitions" for the objects, "Objects", "Connections" and then any further sections.
inline Block Sections(const Block& objects, Block connections = {}, const Block& further = {}) {
    Block types;
    for (const FbxField& object : objects) {
        types.push_back({"ObjectType", object.name, Block{}});
    }
    Block fields{
        {"Definitions", std::move(types)}, {"Objects", objects}, {"Connections", std::move(connections)}};
    fields.insert(fields.end(), further.begin(), further.end());
    return fields;
}

}  // namespace zntkit::test::v7
