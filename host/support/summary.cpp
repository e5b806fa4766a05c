/*
 * Renders a report as indented plain text: duration, axes, cameras, lights, meshes, text points
 * and two totals. ToSummary strings the parts together. Section numbers the records of one kind
 * and leaves each to the Describe overload for its type, while cameras take a path of their own
 * that folds repeated records. Each Describe ends its text with a newline, so the parts join
 * without separators. The text is returned by value; nothing is printed here.
 */
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "host/support/report.h"
#include "platform/unicode.h"

namespace znthost {
namespace {

std::string Number(float value) {
    // What is left of a rotation by a right angle is noise, not a position.
    constexpr float kNegligible = 1e-9f;
    if (std::fabs(value) < kNegligible) value = 0;  // -0 too
    // %g keeps six significant digits, so 1234567 becomes "1.23457e+06", and values that differ
    // only beyond that print alike. The comparisons of finished text further down inherit this.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// "1 triangle", "2 triangles".
std::string Count(std::uint64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string{count == 1 ? one : many};
}

std::string Triple(const float* values) {
    return "(" + Number(values[0]) + ", " + Number(values[1]) + ", " + Number(values[2]) + ")";
}

// Names come from the file, and must not be able to steer the terminal.
std::string Quoted(std::string_view name) {
    std::string text{'"'};
    for (const char c : name) {
        // The bytes of a multi-byte UTF-8 character are 0x80 and up. Without the cast they would
        // be negative where char is signed, and would turn into '?'.
        text += static_cast<unsigned char>(c) < ' ' ? '?' : c;
    }
    return text + '"';
}

std::string Translation(const float* matrix) {
    constexpr std::size_t kTranslationRow = 12;
    return Triple(matrix + kTranslationRow);
}

std::string Describe(const S3DCamera& camera) {
    // The flag is tested first because the other fields of such a camera were never filled in for
    // it.
    if (camera.projectionFlag != S3DProjection::kPerspective) return "not a perspective camera\n";
    if (IsEmptyCameraRecord(camera)) return "none\n";
    return Quoted(camera.name) + " at " + Triple(camera.eye) + " looking at " + Triple(camera.target) +
           ", up " + Triple(camera.up) + "\n    field of view " + Number(camera.fieldOfView) + ", aspect " +
           Number(camera.aspect) + ", from " + Number(camera.nearPlane) + " to " + Number(camera.farPlane) +
           "\n";
}

std::string Describe(const S3DLight& light) {
    // The light's type is the index, so the order must follow S3DLightType, and a new type needs
    // its word here.
    constexpr const char* kTypes[] = {"point", "infinite", "spot"};
    return Quoted(light.name) + ", " + kTypes[static_cast<int>(light.type)] + ", at " +
           Triple(light.position) + " towards " + Triple(light.direction) + "\n    colour " +
           Triple(light.color) + ", intensity " + Number(light.intensity) + "\n";
}

std::string DescribeTexture(const char* kind, const S3DTexture* textures, std::int32_t index) {
    // -1 must be caught before it serves as an index. The empty string lets the caller append the
    // result unconditionally.
    if (index == kS3DNoIndex) return {};
    return std::string{"      "} + kind + " texture " +
           Quoted(zntkit::platform::ToUtf8(textures[index].path)) + "\n";
}

std::string Describe(const S3DTriangleGroup& group, const S3DMesh& mesh) {
    std::string text = "    " + Count(group.triangleCount, "triangle", "triangles");
    if (group.material != kS3DNoIndex) {
        const S3DMaterial& material = mesh.materials[group.material];
        text += " of material " + std::to_string(group.material) + ": diffuse " + Triple(material.diffuse) +
                ", opacity " + Number(material.opacity);
    }
    return text + "\n" + DescribeTexture("diffuse", mesh.diffuseTextures, group.diffuseTexture) +
           DescribeTexture("transparency", mesh.transparencyTextures, group.transparencyTexture);
}

std::string Describe(const S3DMesh& mesh) {
    std::string text = Quoted(mesh.name) + " at " + Translation(mesh.matrix);
    if (mesh.vertices) text += ", " + Count(mesh.vertexCount, "vertex", "vertices");
    if (!mesh.visible) text += ", hidden";
    if (mesh.deformed) text += ", deformed";
    const std::string low = Triple(mesh.bboxMin);
    const std::string high = Triple(mesh.bboxMax);
    // A box that was not filled has both corners at zero and is left out. As the printed text is
    // compared, so is a box whose corners differ by less than six digits show.
    if (low != high) text += ", box " + low + " to " + high;
    text += "\n";
    for (const S3DTriangleGroup& group : std::span{mesh.groups, mesh.groupCount}) {
        text += Describe(group, mesh);
    }
    return text;
}

std::string Describe(const S3DTextPoint& point) {
    std::string text = Quoted(point.name) + ", frame " + std::to_string(point.currentFrame) + " of " +
                       std::to_string(point.frameCount);
    // The matrices lie end to end, 16 floats each: frame 2 starts at float 32 and its translation
    // at float 44.
    if (point.matrices) text += " at " + Translation(point.matrices + point.currentFrame * kS3DMatrixFloats);
    return text + "\n";
}

template <typename Record>
std::string Section(const char* title, const Record* records, std::size_t count) {
    std::string text = std::string{title} + ": " + std::to_string(count) + "\n";
    for (std::size_t i = 0; i < count; ++i) {
        text.append("  ").append(std::to_string(i)).append(": ").append(Describe(records[i]));
    }
    return text;
}

// Stereo hosts get three camera records; a scene with fewer cameras repeats one in the others.
std::string CameraSection(const S3DCamera (&cameras)[kS3DCameraCount]) {
    const std::string first = Describe(cameras[0]);
    std::string text = "Camera records: " + std::to_string(kS3DCameraCount) + "\n  0: " + first;
    std::string repeats;  // the records just before that repeat record 0
    // Writes the pending numbers as one line, such as "1, 2: as 0", and empties the list, so that
    // a second call adds nothing.
    const auto end_repeats = [&] {
        if (!repeats.empty()) text += "  " + std::exchange(repeats, {}) + ": as 0\n";
    };
    for (std::size_t i = 1; i < kS3DCameraCount; ++i) {
        const std::string own = Describe(cameras[i]);
        // The descriptions are compared, not the bytes: two cameras that are not perspective count
        // as equal whatever their other fields hold.
        if (own == first) {
            repeats += (repeats.empty() ? "" : ", ") + std::to_string(i);
            continue;
        }
        // Repeats that are still pending have lower numbers, so they must be written before this
        // record.
        end_repeats();
        text += "  " + std::to_string(i) + ": " + own;
    }
    end_repeats();
    return text;
}

}  // namespace

std::string ToSummary(const Report& report) {
    const S3DFrame& frame = report.frame;
    // Each mesh counts in 32 bits; the sum over many meshes may need more.
    std::uint64_t triangles = 0;
    for (const S3DMesh& mesh : std::span{frame.meshes, frame.meshCount}) {
        triangles += mesh.triangleCount;
    }
    return "Duration: " + std::to_string(report.duration_milliseconds) + " ms\n" +
           "Axes: " + (frame.leftHanded ? "left-handed\n" : "right-handed\n") + CameraSection(frame.cameras) +
           Section("Lights", frame.lights, frame.lightCount) +
           Section("Meshes", frame.meshes, frame.meshCount) +
           Section("Text points", frame.textPoints, frame.textPointCount) +
           "Triangles: " + std::to_string(triangles) + "\nMemory: " + std::to_string(report.memory_bytes) +
           " bytes\n";
}

}  // namespace znthost
