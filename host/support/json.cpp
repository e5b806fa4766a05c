/*
 * Turns a Report into one line of JSON by walking its records and appending to a single string.
 * Object writes the braces and Members the name and value pairs; each value goes to the Value
 * overload that its type picks, which for a record calls Object again, so that the nesting follows
 * the records. Arrays held by pointer pass through List first, which joins them with their count.
 * Text and numbers end the recursion. Nothing appended is ever taken back, so commas are decided
 * before each item or member.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>
#include <type_traits>

#include "host/support/report.h"
#include "platform/unicode.h"

namespace znthost {
namespace {

using zntkit::platform::ToUtf16;
using zntkit::platform::ToUtf8;

class JsonWriter {
public:
    // Callable only on a temporary, because it moves the text out and leaves the writer with
    // nothing to go on from.
    std::string Write(const Report& report) && {
        Object("duration", report.duration_milliseconds, "memoryUsage", report.memory_bytes, "frame",
               report.frame);
        return std::move(text_ += '\n');
    }

private:
    template <typename Record>
    static std::span<const Record> List(const Record* array, std::size_t count) {
        // A null array becomes an empty list whatever its count says, so a count of 5 without an
        // array gives [] and no read through null.
        return {array, array ? count : 0};
    }

    // The counts are not written for these lists, as the length of each shows it. The cameras are
    // an array of fixed size, so the slots that no camera filled are written too.
    void Value(const S3DFrame& frame) {
        Object("time", frame.time, "leftHanded", frame.leftHanded, "meshLayout", frame.meshLayout,  //
               "cameras", frame.cameras, "lights", List(frame.lights, frame.lightCount),            //
               "meshes", List(frame.meshes, frame.meshCount), "textPoints",
               List(frame.textPoints, frame.textPointCount));
    }

    void Value(const S3DCamera& camera) {
        Object("name", camera.name, "projectionFlag", camera.projectionFlag, "fieldOfView",
               camera.fieldOfView,                                                                   //
               "aspect", camera.aspect, "nearPlane", camera.nearPlane, "farPlane", camera.farPlane,  //
               "eye", camera.eye, "target", camera.target, "up", camera.up);
    }

    void Value(const S3DLight& light) {
        Object("name", light.name, "position", light.position, "direction", light.direction,            //
               "color", light.color, "type", light.type, "decayType", light.decayType,                  //
               "decayStart", light.decayStart, "coneAngle", light.coneAngle, "hotSpot", light.hotSpot,  //
               "intensity", light.intensity);
    }

    // An element of the indices is a whole triangle, so the list takes triangleCount as it is and
    // not three times that.
    void Value(const S3DMesh& mesh) {
        Object("name", mesh.name, "visible", mesh.visible, "deformed", mesh.deformed, "matrix",
               mesh.matrix,                                                                             //
               "bboxMin", mesh.bboxMin, "bboxMax", mesh.bboxMax, "cacheTime", mesh.cacheTime,           //
               "triangleCount", mesh.triangleCount, "vertices", List(mesh.vertices, mesh.vertexCount),  //
               "indices", List(mesh.indices, mesh.triangleCount), "groups",
               List(mesh.groups, mesh.groupCount),                                       //
               "materials", List(mesh.materials, mesh.materialCount),                    //
               "diffuseTextures", List(mesh.diffuseTextures, mesh.diffuseTextureCount),  //
               "transparencyTextures", List(mesh.transparencyTextures, mesh.transparencyTextureCount));
    }

    void Value(const S3DTriangleGroup& group) {
        Object("triangleCount", group.triangleCount, "material", group.material,                          //
               "diffuseTexture", group.diffuseTexture, "transparencyTexture", group.transparencyTexture,  //
               "triangles", List(group.triangles, group.triangleCount));
    }

    void Value(const S3DVertex& vertex) {
        Object("position", vertex.position, "normal", vertex.normal, "color", vertex.color,  //
               "u", vertex.u, "v", vertex.v);
    }

    void Value(const S3DMaterial& material) {
        Object("ambient", material.ambient, "diffuse", material.diffuse, "specular", material.specular,  //
               "emissive", material.emissive, "opacity", material.opacity, "shininess", material.shininess);
    }

    void Value(const S3DTextPoint& point) {
        // The matrices lie end to end in one flat list: frame n starts at item n *
        // kS3DMatrixFloats, and a reader needs that size to split them.
        Object("name", point.name, "frameCount", point.frameCount, "currentFrame", point.currentFrame,  //
               "matrices", List(point.matrices, point.frameCount * kS3DMatrixFloats));
    }

    void Value(const S3DTexture& texture) {
        Object("kind", texture.kind, "name", texture.name, "path", texture.path);
    }
    // A triangle is written as a bare array of its corners, without an object around it.
    void Value(const S3DTriangle& triangle) { Value(triangle.vertices); }
    void Value(const S3DIndexTriangle& triangle) { Value(triangle.indices); }

    // A name may be in any encoding; the way through UTF-16 leaves only what JSON allows.
    void Value(const char (&text)[kS3DTextCapacity]) { Text(ToUtf16(text)); }
    // Being no template, this wins over the array overload below, which would write the text as a
    // list of numbers. The text ends at its first zero, so the array must hold one.
    void Value(const char16_t (&text)[kS3DTextCapacity]) { Text(text); }

    // The length comes from the type, so a fixed array is written in full, unused items included.
    template <typename Item, std::size_t kCount>
    void Value(const Item (&items)[kCount]) {
        Value(List(items, kCount));
    }

    template <typename Item>
    void Value(std::span<const Item> items) {
        text_ += '[';
        for (const Item& item : items) {
            // The first item is known by its address, so the comma comes before every item but
            // that one, and an empty list stays [].
            if (&item != items.data()) text_ += ',';
            Value(item);
        }
        text_ += ']';
    }

    // Booleans come here as well and are written as 0 or 1, and an enum as its number. An exact
    // match, this is chosen over the conversion to float.
    template <typename Scalar>
    requires std::is_enum_v<Scalar> || std::is_integral_v<Scalar>
    void Value(Scalar value) { text_ += std::to_string(static_cast<std::int64_t>(value)); }

    void Value(float value) {
        char digits[32];
        // The shortest digits that read back as the same float, with a point in any locale: 0.1f
        // gives 0.1. JSON has no form for infinity or NaN.
        text_ += std::isfinite(value)
                     ? std::string_view{digits, std::to_chars(digits, std::end(digits), value).ptr}
                     : "null";
    }

    void Text(std::u16string_view text) {
        text_ += '"';
        for (const char c : ToUtf8(text)) {
            if (static_cast<unsigned char>(c) < ' ') {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
                text_ += escape;
                continue;
            }
            if (c == '"' || c == '\\') text_ += '\\';
            text_ += c;
        }
        text_ += '"';
    }

    // Takes names and values in turn.
    template <typename... Pairs>
    void Object(const Pairs&... pairs) {
        text_ += '{';
        Members(pairs...);
        text_ += '}';
    }

    // Writes the first pair and calls itself with the rest. Names are not escaped, so they must be
    // plain literals. An odd number of arguments doesn't compile.
    template <typename First, typename... Rest>
    void Members(const char* name, const First& value, const Rest&... rest) {
        text_.append("\"").append(name).append("\":");
        Value(value);
        // Must be decided at compile time, as there is no Members that takes no arguments.
        if constexpr (sizeof...(rest) > 0) {
            text_ += ',';
            Members(rest...);
        }
    }

    std::string text_;
};

}  // namespace

std::string ToJson(const Report& report) {
    return JsonWriter{}.Write(report);
}

}  // namespace znthost
