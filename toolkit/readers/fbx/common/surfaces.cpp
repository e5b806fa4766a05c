/*
 * Reads NURBS surfaces, NURBS curves and patches from the current block into geometry objects.
 * Sizes and forms are read first, the object is then given its control points, and only afterwards
 * are knots and multiplicities compared with the lengths that the object reports. Faults go
 * through Report, and most readers carry a flag along instead of stopping, so one bad field
 * doesn't keep the next from being read. ReadNurbsGrid serves both kinds of NURBS surface, and the
 * functions that also read layers and other geometry parts do so whatever the flag says.
 */
#include "toolkit/readers/fbx/common/surfaces.h"

#include <algorithm>

#include "toolkit/core/limits.h"
#include "toolkit/geometry/surfaces/nurb.h"
#include "toolkit/geometry/surfaces/nurbs_curve.h"
#include "toolkit/geometry/surfaces/nurbs_surface.h"
#include "toolkit/geometry/surfaces/patch.h"
#include "toolkit/geometry/surfaces/trim_nurbs_surface.h"
#include "toolkit/readers/fbx/common/geometry.h"
#include "toolkit/readers/fbx/common/layer_elements.h"
#include "toolkit/readers/fbx/common/values.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit::fbx {
namespace {

// Below this "NurbVersion" the word "Closed" is read as periodic.
constexpr int kFirstNurbWithClosedForm = 101;
// A weight must be above this, not equal to it; a weight that is not a number fails the comparison
// as well.
constexpr double kMinWeight = 0.00001;
constexpr std::size_t kNumbersPerNurbsPoint = 4;
constexpr std::size_t kNumbersPerPatchPoint = 3;

// The code and text are for the file's error. The reader gets the same corruption error whichever
// fault it is.
struct Fault {
    KFbx::Error code;
    const char* text;
};

constexpr Fault kUnknownSurfaceForm{KFbx::kInvalidData, "Type of nurb unknown (invalid data)."};
constexpr Fault kUnknownCurveForm{KFbx::kInvalidData, "Type of nurbs curve unknown (invalid data)."};
constexpr Fault kPointCount{KFbx::kCountError, "Control point definition error (wrong number of data)."};
constexpr Fault kBadWeight{KFbx::kInvalidData,
                           "Weight of control point must be greater than 0 (invalid data)."};
constexpr Fault kUMultiplicityCount{KFbx::kCountError,
                                    "Multiplicity U definition error (wrong number of data)."};
constexpr Fault kVMultiplicityCount{KFbx::kCountError,
                                    "Multiplicity V definition error (wrong number of data)."};
constexpr Fault kUKnotCount{KFbx::kCountError, "U knot vector definition error (wrong number of data)."};
constexpr Fault kVKnotCount{KFbx::kCountError, "V knot vector definition error (wrong number of data)."};
constexpr Fault kCurveKnotCount{KFbx::kInvalidData, "Knot vector definition error (wrong number of data)."};

constexpr Word<KFbxNurbType> kSurfaceForms[] = {
    {"Periodic", KFbxNurbType::kPeriodic},
    {"Closed", KFbxNurbType::kClosed},
    {"Open", KFbxNurbType::kOpen},
};

constexpr Word<KFbxNurbsCurveType> kCurveForms[] = {
    {"Periodic", KFbxNurbsCurveType::kPeriodic},
    {"Closed", KFbxNurbsCurveType::kClosed},
    {"Open", KFbxNurbsCurveType::kOpen},
};
// Stands for a curve without a "Form" field. It keeps that case, which goes on to
// InitControlPoints, apart from an unknown word, which is a fault.
constexpr auto kUnstatedCurveForm = static_cast<KFbxNurbsCurveType>(-1);

// Always false.
bool Report(ReadContext& context, const Fault& fault) {
    context.file.GetError().SetLastError(fault.code, fault.text);
    return context.reader.Fail(KFbxReader::Error::kFileCorrupted);
}

template <class Value>
struct Pair {
    Value u;
    Value v;
};

// The braces matter: they evaluate their parts from left to right, so the first number in the file
// becomes u. Passed as function arguments, the two reads could happen in either order.
std::optional<Pair<int>> ReadNamedPair(KFbx& file, std::string_view name) {
    const FieldScope field{file, name};
    return field ? std::optional(Pair<int>{file.FieldReadInt(), file.FieldReadInt()}) : std::nullopt;
}

// An absent field and an empty one both give an empty list, and callers don't tell them apart.
HookVector<double> ReadPoints(ReadContext& context) {
    const FieldScope field{context.file, "Points"};
    return field ? ReadDoubles(context) : HookVector<double>();
}

// Whether a grid of that size needs no more than the given number of points in either direction or in all.
bool Fits(Pair<int> size, std::int64_t point_count) {
    // With 12 points, 4 by 3 fits and 5 by 3 doesn't. Each side is also held to the limit by
    // itself, because 0 by 50 has a product of 0 and would pass otherwise. The product is taken in
    // 64 bits so that two large sides can't overflow an int.
    return size.u >= 0 && size.v >= 0 && std::max(size.u, size.v) <= point_count &&
           std::int64_t{size.u} * size.v <= point_count;
}

void ReadSteps(KFbx& file, GridGeometry& grid) {
    if (const FieldScope display{file, "SurfaceDisplay"}) {
        std::array<int, 3> values;
        file.FieldReadInts(values);
        grid.SetSurfaceMode(values[0]);
        grid.SetStep(values[1], values[2]);
    }
    // Comes after "SurfaceDisplay" so that its steps replace the ones given there.
    if (const auto step = ReadNamedPair(file, "Step")) grid.SetStep(step->u, step->v);
}

// Needs at least four numbers for each point, which callers must have checked, since nothing here
// looks at the length. All points are copied even after a bad weight, and the fault is reported
// once at the end.
bool CopyWeightedPoints(ReadContext& context, std::span<const double> numbers,
                        std::span<KFbxVector4> points) {
    bool sound = true;
    const double* number = numbers.data();
    for (KFbxVector4& point : points) {
        point.Set(number[0], number[1], number[2], number[3]);
        sound = sound && point.w > kMinWeight;
        number += kNumbersPerNurbsPoint;
    }
    return sound || Report(context, kBadWeight);
}

// A field of another length is not read at all.
template <class Number>
bool ReadExactly(ReadContext& context, std::string_view name, HookVector<Number> (*read)(ReadContext&),
                 std::span<Number> target, const Fault& fault) {
    // An absent field is no fault and leaves the target as it is. The target's length comes from
    // the object, so its points must have been set up before this is called.
    const FieldScope field{context.file, name};
    if (!field) return true;
    const HookVector<Number> values = read(context);
    if (values.size() != target.size()) return Report(context, fault);
    std::copy(values.begin(), values.end(), target.begin());
    return true;
}

// Leaves the type alone for an unknown word and for "Closed" in an old file. The caller's initial
// value, periodic, then stands.
bool ReadForm(ReadContext& context, bool closed_is_periodic, KFbxNurbType& type) {
    const auto form = FindWord(kSurfaceForms, context.file.FieldReadString(), LetterCase::kIgnored);
    if (!form) return Report(context, kUnknownSurfaceForm);
    if (*form != KFbxNurbType::kClosed || !closed_is_periodic) type = *form;
    return true;
}

// A grid that its points don't fill exactly is not made.
bool MakeGrid(KFbx& file, NurbsGrid& grid, Pair<KFbxNurbType> forms, std::size_t number_count) {
    // Without "Dimensions" the grid keeps the size it already has, and the numbers must match that
    // size or be missing altogether.
    const auto stated = ReadNamedPair(file, "Dimensions");
    if (!stated)
        return number_count == 0 || number_count == grid.ControlPoints().size() * kNumbersPerNurbsPoint;
    const auto point_count = static_cast<std::int64_t>(number_count / kNumbersPerNurbsPoint);
    // The order of the tests matters. Fits refuses negative sizes before they meet unsigned
    // arithmetic and bounds the product before it is multiplied by four. The equality then catches
    // leftovers: 50 numbers count as 12 points, so 4 by 3 fits, but it needs exactly 48.
    // InitControlPoints is reached only with a size that the data back up.
    return Fits(*stated, point_count) && number_count == kNumbersPerNurbsPoint * stated->u * stated->v &&
           grid.InitControlPoints(stated->u, forms.u, stated->v, forms.v);
}

// `nurb` is the grid again, when it is of the kind that has multiplicities.
bool ReadNurbsGrid(ReadContext& context, NurbsGrid& grid, std::string_view order_field, KFbxNurb* nurb) {
    KFbx& file = context.file;
    if (const auto order = ReadNamedPair(file, order_field)) grid.SetOrder(order->u, order->v);
    // A null nurb skips the version check, so "Closed" keeps its own meaning for the other kind of
    // surface.
    const bool closed_is_periodic = nurb && file.FieldReadNamedInt("NurbVersion") < kFirstNurbWithClosedForm;
    bool sound = true;
    Pair<KFbxNurbType> forms{KFbxNurbType::kPeriodic, KFbxNurbType::kPeriodic};
    if (const FieldScope field{file, "Form"}) {
        sound &= ReadForm(context, closed_is_periodic, forms.u);
        sound &= ReadForm(context, closed_is_periodic, forms.v);
    }
    ReadSteps(file, grid);

    const HookVector<double> numbers = ReadPoints(context);
    // Stops here, unlike the other faults, because the vectors below can't be measured against a
    // grid that wasn't made.
    if (!MakeGrid(file, grid, forms, numbers.size())) return Report(context, kPointCount);
    // The grid can have points although the file lists none; copying would then read past the
    // empty list.
    if (!numbers.empty()) sound &= CopyWeightedPoints(context, numbers, grid.ControlPoints());
    if (nurb) {
        // The &= operator doesn't short-circuit, so this and the following fields are read even
        // when sound is already false.
        sound &= ReadExactly(context, "MultiplicityU", ReadInts, nurb->GetUMultiplicityVector(),
                             kUMultiplicityCount);
        sound &= ReadExactly(context, "MultiplicityV", ReadInts, nurb->GetVMultiplicityVector(),
                             kVMultiplicityCount);
    }
    sound &= ReadExactly(context, "KnotVectorU", ReadDoubles, grid.GetUKnotVector(), kUKnotCount);
    sound &= ReadExactly(context, "KnotVectorV", ReadDoubles, grid.GetVKnotVector(), kVKnotCount);
    return sound;
}

// The position of a name in kPatchTypeNames is used as the enumerator's value, so that table and
// the enumeration must keep the same order. An unknown word gives a linear patch and no fault.
KFbxPatchType ReadPatchType(ReadContext& context) {
    const std::string_view word = context.file.FieldReadString();
    const LetterCase letter_case = context.dialect.syntax.patch_type_case;
    for (int code = 0; const char* name : kPatchTypeNames) {
        if (Matches(word, name, letter_case)) return static_cast<KFbxPatchType>(code);
        ++code;
    }
    return KFbxPatchType::kLinear;
}

// A patch may list fewer points than it has; the others lie at the origin.
bool ReadPatchPoints(ReadContext& context, KFbxPatch& patch, Pair<KFbxPatchType> types) {
    HookVector<double> numbers = ReadPoints(context);
    if (const auto size = ReadNamedPair(context.file, "Dimensions")) {
        const auto listed = static_cast<std::int64_t>(numbers.size() / kNumbersPerPatchPoint);
        // The allowance limits how many points the dimensions may claim beyond those listed.
        // Without it, two large numbers in a short file could ask for a huge grid.
        if (!Fits(*size, listed + limits::kMaxUnlistedPatchPoints) ||
            !patch.InitControlPoints(size->u, types.u, size->v, types.v)) {
            return Report(context, kPointCount);
        }
    }
    if (numbers.empty()) return true;
    // Makes the list exactly as long as the loop needs. A 4 by 3 patch takes 36 numbers: with 30
    // listed, six zeros are added and the last two points lie at the origin; with 40 listed, the
    // last four are dropped.
    numbers.resize(patch.ControlPoints().size() * kNumbersPerPatchPoint);
    const double* number = numbers.data();
    for (KFbxVector4& point : patch.ControlPoints()) {
        point.Set(number[0], number[1], number[2]);
        number += kNumbersPerPatchPoint;
    }
    return true;
}

bool ReadCurvePoints(ReadContext& context, KFbxNurbsCurve& curve, KFbxNurbsCurveType form) {
    const FieldScope field{context.file, "Points"};
    if (!field) return true;
    const HookVector<double> numbers = ReadDoubles(context);
    const auto count = static_cast<int>(numbers.size() / kNumbersPerNurbsPoint);
    // The size comes from the data themselves, so only a remainder can be wrong: 10 numbers make
    // two points with two left over, which is a fault.
    if (numbers.size() % kNumbersPerNurbsPoint != 0 || !curve.InitControlPoints(count, form))
        return Report(context, kPointCount);
    return CopyWeightedPoints(context, numbers, curve.ControlPoints());
}

}  // namespace

bool ReadNurbFields(ReadContext& context, KFbxNurb& nurb) {
    return ReadNurbsGrid(context, nurb, "NurbOrder", &nurb);
}

bool ReadNurb(ReadContext& context, KFbxNurb& nurb) {
    const bool sound = ReadNurbFields(context, nurb);
    ReadGeometryParts(context, nurb);
    return sound;
}

bool ReadNurbsSurface(ReadContext& context, KFbxNurbsSurface& surface) {
    const bool sound = ReadNurbsGrid(context, surface, "NurbsSurfaceOrder", nullptr);
    surface.SetFlipNormals(ReadNamedBool(context.file, "FlipNormals", surface.GetFlipNormals()));
    ReadGeometryParts(context, surface);
    return sound;
}

bool ReadPatchFields(ReadContext& context, KFbxPatch& patch) {
    KFbx& file = context.file;
    Pair<KFbxPatchType> types{KFbxPatchType::kLinear, KFbxPatchType::kLinear};
    // Braces again fix the order of the two reads, u before v.
    if (const FieldScope field{file, "PatchType"}) types = {ReadPatchType(context), ReadPatchType(context)};
    const bool sound = ReadPatchPoints(context, patch, types);
    ReadSteps(file, patch);
    if (const auto closed = ReadNamedPair(file, "Closed")) patch.SetClosed(closed->u != 0, closed->v != 0);
    // For the caps the pair is just two flags of one direction, in file order, and not a value for
    // u and one for v.
    if (const auto caps = ReadNamedPair(file, "UCapped")) patch.SetUCapped(caps->u != 0, caps->v != 0);
    if (const auto caps = ReadNamedPair(file, "VCapped")) patch.SetVCapped(caps->u != 0, caps->v != 0);
    return sound;
}

bool ReadPatch(ReadContext& context, KFbxPatch& patch) {
    const bool sound = ReadPatchFields(context, patch);
    ReadGeometryParts(context, patch);
    return sound;
}

bool ReadNurbsCurve(ReadContext& context, KFbxNurbsCurve& curve) {
    KFbx& file = context.file;
    curve.SetOrder(file.FieldReadNamedInt("Order", curve.GetOrder()));
    curve.SetDimension(file.FieldReadNamedInt("Dimension", curve.GetDimension()));
    curve.SetRationalFlag(ReadNamedBool(file, "Rational", curve.GetRationalFlag()));
    // The null default tells an absent form from an empty word, which is looked up like any other.
    const char* const word = file.FieldReadNamedString("Form", nullptr);
    const auto form = word ? FindWord(kCurveForms, word, LetterCase::kIgnored) : kUnstatedCurveForm;
    if (!form) return Report(context, kUnknownCurveForm);
    // The knots are skipped when the points fail, since their expected length is taken from the
    // curve.
    return ReadCurvePoints(context, curve, *form) &&
           ReadExactly(context, "KnotVector", ReadDoubles, curve.GetKnotVector(), kCurveKnotCount);
}

bool ReadTrimNurbsSurface(ReadContext& context, KFbxTrimNurbsSurface& surface) {
    // The answer depends on presence alone. If the field is absent the surface keeps its flag, and
    // the layers are read in either case.
    const bool stated = context.file.FieldGetInstanceCount("FlipNormals") > 0;
    surface.SetFlipNormals(ReadNamedBool(context.file, "FlipNormals", surface.GetFlipNormals()));
    ReadLayerElements(context, surface);
    return stated;
}

void RebuildTrimRegions(KFbxScene& scene) {
    for (KFbxTrimNurbsSurface* surface : scene.Sources<KFbxTrimNurbsSurface>()) {
        surface->RebuildRegions();
    }
}

}  // namespace zntkit::fbx
