/*
 * Supplies the option tables of the 3ds, OBJ, Collada, DXF and motion readers. Each class hands
 * its table to KFbxStreamOptions through GetDefinitions, and the base class declares the options
 * from it and turns on the flagged switches at a reset. Only the motion options do more: they keep
 * a time mode beside the options, and their frame rate starts at a value known only at run time.
 */
#include "toolkit/io/import/options/format_options.h"

namespace zntkit {
namespace {

using namespace format_option;

// Fills starts_on, the last field of a row. It belongs on switches only, because Reset sets such
// an option to true.
constexpr bool kOn = true;

// Callers find an option by the exact name in its row, so changing a name breaks them, while the
// label plays no part in the search.
constexpr KFbxStreamOptions::Definition k3dsOptions[] = {
    {kReferenceNode, "3ds Reader Reference Option", DataType::kBool},
    {kMaterial, "3ds Reader Material Option", DataType::kBool, kOn},
    {kTexture, "3ds Reader Texture Option", DataType::kBool, kOn},
    {kAnimation, "3ds Reader Animation Option", DataType::kBool, kOn},
    {kMesh, "3ds Reader Mesh Option", DataType::kBool, kOn},
    {kLight, "3ds Reader Light Option", DataType::kBool, kOn},
    {kCamera, "3ds Reader Camera Option", DataType::kBool, kOn},
    {kAmbientLight, "3ds Reader Ambiant Light Option", DataType::kBool, kOn},
    {kRescaling, "3ds Reader Rescaling Option", DataType::kBool, kOn},
    {kFilter, "3ds Reader Filter Option", DataType::kBool},
    {kSmoothGroup, "3ds Reader Smooth Group Option", DataType::kBool, kOn},
    {kMeshCount, "3ds Reader Mesh Count", DataType::kInteger},
    {kLightCount, "3ds Reader Light Count", DataType::kInteger},
    {kCameraCount, "3ds Reader Camera Count", DataType::kInteger},
    {kTakeName, "3ds Reader Take Name", DataType::kString},
};

constexpr KFbxStreamOptions::Definition kObjOptions[] = {
    {kReferenceNode, "Object Reader Reference Node Option", DataType::kBool, kOn},
};

// With no switches here, Reset leaves an empty take name and a default KTime as the start.
constexpr KFbxStreamOptions::Definition kColladaOptions[] = {
    {kTakeName, "Collada Reader Take Name", DataType::kString},
    {kStart, "Collada Reader Start Time", DataType::kTime},
};

// Two rows share a label, but GetOption goes by name and still tells the switch from the integer.
constexpr KFbxStreamOptions::Definition kDxfOptions[] = {
    {kReferenceNode, "Dxf Reader Reference Node Option", DataType::kBool, kOn},
    {"WELD VERTICES", "Dxf Reader Weld Vertices Option", DataType::kBool, kOn},
    {"OBJECT DERIVATION LABEL", "Dxf Reader Object Derivation Option", DataType::kBool},
    {"OBJECT DERIVATION", "Dxf Reader Object Derivation Option", DataType::kInteger},
};

// No row is marked kOn, so every switch is off after a Reset.
constexpr KFbxStreamOptions::Definition kMotionOptions[] = {
    {"TRANSLATION", "Motion Reader Translation Option", DataType::kBool},
    {"ROTATION", "Motion Reader Rotation Option", DataType::kBool},
    {"SCALING", "Motion Reader Scaling Option", DataType::kBool},
    {"UNUSED SEGMENTS", "Motion Reader Unused Segment Option", DataType::kBool},
    {"AS OPTICAL SEGMENTS", "Motion Reader As Optical Segments Option", DataType::kBool},
    {"EXACT ZERO AS OCCLUDED", "Motion Reader Exact Zero as Occluded Option", DataType::kBool},
    {"SET OCCLUDED TO LAST VALID POSITION", "Motion Reader Set Occluded to Last Valid Position Option",
     DataType::kBool},
    {"ACTOR PREFIX", "Motion Reader Actor Prefix Option", DataType::kBool},
    {"CREATE REFERENCE NODE", "Motion Reader Create Reference Node Option", DataType::kBool},
    {"DUMMY NODES", "Motion Reader Dummy Nodes Option", DataType::kBool},
    {"LIMITS", "Motion Reader Limits Option", DataType::kBool},
    {"RENAME DUPLICATE NAMES", "Motion Reader Rename Duplicate Names Option", DataType::kBool},
    {"BASE T IN OFFSET", "Motion Reader Base T in Offset Option", DataType::kBool},
    {"BASE R IN PREROTATION", "Motion Reader Base R in Prerotation Option", DataType::kBool},
    {kTakeName, "Motion Reader Take Name", DataType::kString},
    {kStart, "Motion Reader Start Time", DataType::kTime},
    {"FRAME COUNT", "Motion Reader Frame Count", DataType::kInteger},
    {kFrameRate, "Motion Reader Frame Rate", DataType::kNumber},
    {"ASF SCENE OWNED", "Motion Reader ASF Scene Owned", DataType::kBool},
};

}  // namespace

// The span only points at the table, which must therefore have static storage: a local array would
// be gone before the base class walks it. The same goes for the methods below.
std::span<const KFbxStreamOptions::Definition> KFbxStreamOptions3dsReader::GetDefinitions() const {
    return k3dsOptions;
}

std::span<const KFbxStreamOptions::Definition> KFbxStreamOptionsObjReader::GetDefinitions() const {
    return kObjOptions;
}

std::span<const KFbxStreamOptions::Definition> KFbxStreamOptionsColladaReader::GetDefinitions() const {
    return kColladaOptions;
}

std::span<const KFbxStreamOptions::Definition> KFbxStreamOptionsDxfReader::GetDefinitions() const {
    return kDxfOptions;
}

std::span<const KFbxStreamOptions::Definition> KFbxStreamOptionsMotionReader::GetDefinitions() const {
    return kMotionOptions;
}

void KFbxStreamOptionsMotionReader::Reset() {
    // The base comes first because it clears every option, the frame rate included; run last, it
    // would put the rate back to zero.
    KFbxStreamOptions::Reset();
    time_mode = KTime::GetGlobalTimeMode();
    // The rate is derived from the mode just stored, so that the two agree.
    GetOption(kFrameRate).Set(KTime::GetFrameRate(time_mode));
}

// Clone has already copied the frame rate as an option; the time mode is a plain member and would
// otherwise be lost.
void KFbxStreamOptionsMotionReader::CopyMembers(const KFbxStreamOptions& original) {
    time_mode = static_cast<const KFbxStreamOptionsMotionReader&>(original).time_mode;
}

}  // namespace zntkit
