/*
 * Folds a node's transform elements into a NodeTransform, and works out camera look-at frames.
 * ImportNodeTransforms passes the children in document order to one TransformReader, which writes
 * translation, rotation, scaling and pivots straight into the node and notes where the turns about
 * X, Y and Z stood. Those positions are complete only after the last child, so the rotation order
 * is computed then. ReadLookAt is separate and works from the text of a single element.
 */
#include "toolkit/readers/collada/transforms.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "toolkit/core/math/rotation.h"
#include "toolkit/readers/collada/dom.h"
#include "toolkit/readers/collada/scanners.h"

namespace zntkit::collada {
namespace {

constexpr int kX = 0;
constexpr int kY = 1;
constexpr int kZ = 2;
constexpr KFbxVector4 kAxes[] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};

constexpr std::pair<std::string_view, std::optional<KFbxVector4> NodeTransform::*> kPivotSids[] = {
    {"rotatePivot", &NodeTransform::rotation_pivot},
    {"scalePivot", &NodeTransform::scaling_pivot},
    {"rotatePivotTranslation", &NodeTransform::rotation_offset},
    {"scalePivotTranslation", &NodeTransform::scaling_offset},
};

// A turn about X, Y or Z replaces that angle and answers the axis; any other replaces all three angles.
int ReadRotate(XmlNode element, KFbxVector4& angles) {
    std::string_view text = element.Text();
    const KFbxVector4 direction = DaeParsePoint(text);
    const double angle = DaeParseDouble(text);
    for (const int axis : {kX, kY, kZ}) {
        // The match is exact: (0, 0, 2) and (0, 0, -1) both take the general way below.
        if (direction == kAxes[axis]) {
            angles[axis] = angle;
            return axis;
        }
    }
    // A unit quaternion holds the sine and cosine of half the angle: a turn of 90 degrees gives
    // about 0.707 for both.
    const double half_angle = angle * 0.5 * kDegreesToRadians;
    const KFbxVector4 vector = KFbxVector4NormalizedXYZ(direction) * std::sin(half_angle);
    KgeMatrix matrix;
    KgeQuaternionToMatrix(matrix, {vector.x, vector.y, vector.z, std::cos(half_angle)});
    KFbxGeneralMatrixGetEulerXYZ(angles, matrix);
    return ColladaSidTarget::kNoComponent;
}

class TransformReader {
public:
    TransformReader(Context& context, VisualNode& node)
        : context_(context), id_(node.id), transform_(node.transform) {}

    bool Read(XmlNode element) {
        const std::string_view name = element.Name();
        if (name == "matrix") {
            ReadMatrix(element);
        } else if (name == "rotate") {
            ReadRotation(element);
        } else if (name == "translate") {
            ReadTranslation(element);
        } else if (name == "scale") {
            transform_.scaling = DaeGetPoint(element);
            context_.AddAnimationTarget(id_, element);
        } else if (name == "perspective") {
            context_.report.AddWarning("<perspective> is not supported.");
        } else if (name == "skew") {
            context_.report.AddWarningOnce(name, "transform is not supported by FBX: ", name);
        } else if (name == "extra") {
            context_.report.AddWarningOnce(name, "Extra node is not supported in node");
        } else if (!IsInstanceElement(name) &&
                   !IsOneOf(name, {"boundingbox", "node", "instance_node", "lookat"})) {
            return context_.report.AddError("structure ", name, " unknown\n");
        }
        return true;
    }

    NodeRotationOrder GetRotationOrder() const { return ComputeRotationOrder(slots_, rotation_count_); }

private:
    void ReadMatrix(XmlNode element) {
        std::string_view text = element.Text();
        const KFbxAffineMatrix matrix = DaeParseMatrix(text);
        // Replaces what earlier elements have set. Turns that follow the matrix are added to its
        // angles, while a later translate or scale replaces its part.
        transform_.translation = matrix.GetT();
        transform_.rotation = matrix.GetR();
        transform_.scaling = matrix.GetS();
        transform_.rotation_active = true;
    }

    void ReadRotation(XmlNode element) {
        const std::string_view sid = element.AttributeOr("sid");
        const auto read_into = [element](std::optional<KFbxVector4>& angles) {
            // Keeps the angles that are already there, since the three axes come as separate
            // elements. After a "jointOrientZ" of 30, a "jointOrientX" of 90 sets X and leaves Z
            // at 30.
            ReadRotate(element, angles ? *angles : angles.emplace());
        };
        transform_.rotation_active = true;
        // Orientation turns return early. They take no part in the rotation order and are not
        // registered as animation targets.
        if (IsOneOf(sid, {"jointOrientX", "jointOrientY", "jointOrientZ"}))
            return read_into(transform_.pre_rotation);
        if (IsOneOf(sid, {"post-rotationX", "post-rotationY", "post-rotationZ"})) {
            return read_into(transform_.post_rotation);
        }

        KFbxVector4 angles;
        const int axis = ReadRotate(element, angles);
        // Turns add up per axis: two about Z, by 30 and 20, give 50.
        transform_.rotation += angles;
        // A repeated axis keeps its latest position, yet each turn advances the count. Turns
        // listed as Z, Y, X leave the slots at X = 2, Y = 1, Z = 0. A turn about a slanted axis
        // has no slot and isn't counted.
        if (axis != ColladaSidTarget::kNoComponent) slots_[axis] = rotation_count_++;
        context_.AddAnimationTarget(id_, element, axis);
    }

    void ReadTranslation(XmlNode element) {
        const std::string_view sid = element.AttributeOr("sid");
        // A node undoes its pivots by itself.
        if (sid == "rotatePivotInverse" || sid == "scalePivotInverse") return;
        for (const auto& [pivot_sid, pivot] : kPivotSids) {
            if (sid != pivot_sid) continue;
            // A pivot is stored apart from the translation and isn't registered for animation.
            transform_.*pivot = DaeGetPoint(element);
            return;
        }
        // Translations don't add up: the last one wins.
        transform_.translation = DaeGetPoint(element);
        context_.AddAnimationTarget(id_, element);
    }

    Context& context_;
    std::string_view id_;
    NodeTransform& transform_;
    RotationSlots slots_{kNoRotation, kNoRotation, kNoRotation};
    int rotation_count_ = 0;
};

}  // namespace

bool ImportNodeTransforms(Context& context, XmlNode element, VisualNode& node) {
    TransformReader reader(context, node);
    for (const XmlNode child : element.Children()) {
        if (!reader.Read(child)) return false;
    }
    node.transform.rotation_order = reader.GetRotationOrder();
    // Kept as an element, because only a camera makes use of it, when the node is built.
    node.look_at = element.Child("lookat");
    return true;
}

NodeRotationOrder ComputeRotationOrder(RotationSlots slots, int count) {
    using Order = NodeRotationOrder;
    // With two turns, XYZ already fits if X is listed last, or if Y is and X is absent.
    const bool fits_default = slots[kX] == 1 || (slots[kX] == kNoRotation && slots[kY] == 1);
    if (count < 2 || (count == 2 && fits_default)) return Order::kEulerXYZ;

    for (int& slot : slots) {
        // An unused axis is placed after the listed ones. X then Y gives X = 0, Y = 1, and Z gets
        // 2, which ends in ZYX: Y still turns before X, as the later of the two.
        if (slot == kNoRotation) slot = count++;
    }
    const auto [x, y, z] = slots;
    // The greatest position turns first and so gives the order its first letter. Positions are
    // distinct by now, so ties can't occur.
    if (x > y && x > z) return y > z ? Order::kEulerXYZ : Order::kEulerXZY;
    if (y > z) return z > x ? Order::kEulerYZX : Order::kEulerYXZ;
    return x > y ? Order::kEulerZXY : Order::kEulerZYX;
}

LookAt ReadLookAt(XmlNode element) {
    std::string_view text = element.Text();
    // Braces fix the order of the reads: eye, interest, up.
    LookAt look_at{
        DaeParsePoint(text), DaeParsePoint(text), KFbxVector4NormalizedXYZ(DaeParsePoint(text)), {}};
    // Points from the interest to the eye, so that the negative Z axis faces the interest. With
    // the eye at (0, 0, 10), the interest at the origin and Y up, back is (0, 0, 1) and side is
    // (1, 0, 0).
    const KFbxVector4 back = KFbxVector4NormalizedXYZ(look_at.eye - look_at.interest);
    const KFbxVector4 side = KFbxVector4NormalizedXYZ(look_at.up.CrossProduct(back));
    // The given up vector need not be square to the line of sight.
    const KFbxVector4 rows[] = {side, back.CrossProduct(side), back, look_at.eye};
    // Fills three columns of each row; the eye, in the last row, is the translation.
    for (int row = 0; row < 4; ++row)
        std::ranges::copy(rows[row].ToDouble3(), look_at.matrix[row].begin());
    return look_at;
}

}  // namespace zntkit::collada
