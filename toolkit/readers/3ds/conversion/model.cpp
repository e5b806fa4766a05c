/*
 * Reads a 3DS database into a Model and ties the file's motion nodes to the records they show.
 * FetchModel checks the root, settles the unit scale, then fetches the materials and one cast each
 * for meshes, omni lights, spot lights and cameras. A cast is built in fixed steps: records,
 * motions, matching by name, then motionless actors for records that no node shows. Errors gather
 * in the context; the fetching loops stop once one is pending, and a last check turns it into an
 * empty result.
 */
#include "toolkit/readers/3ds/conversion/model.h"

#include <cmath>
#include <string_view>
#include <type_traits>

#include "toolkit/core/allowance.h"
#include "toolkit/core/limits.h"
#include "toolkit/core/numbers.h"

namespace zntkit::studio {
namespace {

constexpr double kCentimetersPerInch = 2.54;

template <class Item>
using Getter = std::optional<Item> (*)(FtkDatabase&, int);

// An index for which the getter has nothing is skipped, so a position in the result may differ
// from the file's index. An error ends the loop early, and FetchModel later throws away what was
// read.
template <class Item>
HookVector<Item> FetchAll(FtkDatabase& database, int count, Getter<Item> get) {
    HookVector<Item> items;
    for (int index = 0; index < count && !FtkErrorPending(database.context); ++index) {
        if (std::optional<Item> item = get(database, index)) items.push_back(std::move(*item));
    }
    return items;
}

// The overloads give the price of a motion in FetchActors. Object motions need none, as they are
// never charged there.
std::size_t CountKeys(const FtkOmniMotion& m) {
    return m.position.keys.size() + m.color.keys.size();
}

std::size_t CountKeys(const FtkSpotMotion& m) {
    return m.position.keys.size() + m.color.keys.size() + m.hotspot.keys.size() + m.falloff.keys.size() +
           m.roll.keys.size() + m.target.position.keys.size();
}

std::size_t CountKeys(const FtkCameraMotion& m) {
    return m.position.keys.size() + m.field_of_view.keys.size() + m.roll.keys.size() +
           m.target.position.keys.size();
}

// The first motion of each name is free, and every later one is charged its keys: three lights of
// one name with 10 keys each cost 20. Going over the allowance raises an error, which ends the
// loop before the next motion is read.
template <class Motion>
HookVector<Actor<Motion>> FetchActors(FtkDatabase& database, int count, Getter<Motion> get) {
    HookVector<Actor<Motion>> actors;
    HookSet<std::string> names;
    [[maybe_unused]] Allowance repeated_keys(static_cast<std::int64_t>(limits::kMaxRepeated3dsKeys));
    for (int index = 0; index < count && !FtkErrorPending(database.context); ++index) {
        std::optional<Motion> motion = get(database, index);
        if (!motion) continue;
        // Compiled out for object motions, which leaves the allowance unused and is why it is
        // marked so.
        if constexpr (!std::is_same_v<Motion, FtkObjectMotion>) {
            if (!names.insert(motion->name).second &&
                !repeated_keys.Charge(SaturatingCast<std::int64_t>(CountKeys(*motion))))
                FtkPushError(database.context, FtkError::ERR_INVALID_DATA);
        }
        // The record stays unset until MatchRecords finds one.
        actors.push_back({std::move(*motion), std::nullopt});
    }
    return actors;
}

// A mesh is placed by its matrix, which no track can hold.
void TakeValues(const FtkMeshObject&, FtkObjectMotion&) {}

void TakeValues(const FtkLight& light, FtkOmniMotion& motion) {
    motion.position.values = {light.position};
    motion.color.values = {light.color};
}

// Reads light.spot unconditionally, so the record must hold one.
void TakeValues(const FtkLight& light, FtkSpotMotion& motion) {
    motion.position.values = {light.position};
    motion.color.values = {light.color};
    motion.hotspot.values = {light.spot->cone.hotspot};
    motion.target.position.values = {light.spot->cone.target};
}

void TakeValues(const FtkCamera& camera, FtkCameraMotion& motion) {
    motion.position.values = {camera.position};
    // A field of view that isn't finite is dropped, and the track then has no value.
    if (std::isfinite(camera.field_of_view)) motion.field_of_view.values = {camera.field_of_view};
    motion.roll.values = {camera.roll};
    motion.target.position.values = {camera.target};
}

// Exporters cut names short, so different meshes often share one. Their nodes then go to them in order,
// where an instance goes to the first.
bool TakesNextNamesake(const FtkObjectMotion& motion) {
    return motion.instance_name.empty();
}

// Lights and cameras land here, since the overload above wins only for object motions. All motions
// of one name then share its first record.
bool TakesNextNamesake(const FtkMotion&) {
    return false;
}

// With two meshes named Box, three plain nodes named Box take records 0, 1 and 0: once the
// namesakes run out, the first serves again. An instance among them takes record 0 and doesn't
// advance the count. A motion whose name matches nothing keeps no record but stays an actor.
template <class Record, class Motion>
void MatchRecords(Cast<Record, Motion>& cast) {
    struct Namesakes {
        std::vector<std::size_t> records;
        std::size_t taken = 0;
    };
    // The keys are views of the records' names, so the records mustn't be moved or renamed while
    // this map lives.
    HookMap<std::string_view, Namesakes> by_name;
    for (std::size_t i = 0; i < cast.records.size(); ++i)
        by_name[cast.records[i].name].records.push_back(i);

    for (Actor<Motion>& actor : cast.actors) {
        const auto found = by_name.find(actor.motion.name);
        if (found == by_name.end()) continue;
        auto& [records, taken] = found->second;
        actor.record = records[TakesNextNamesake(actor.motion) && taken < records.size() ? taken++ : 0];
    }
}

// Keeps the rule that every record has an actor, which CountInstancedItems relies on. It must
// follow MatchRecords, or every record would seem unshown.
template <class Record, class Motion>
void AddMissingActors(Cast<Record, Motion>& cast) {
    std::vector<bool> shown(cast.records.size());
    for (const Actor<Motion>& actor : cast.actors) {
        if (actor.record) shown[*actor.record] = true;
    }
    // The new actors go behind those of the file, so within a cast a node of the file comes first
    // when names are looked up.
    for (std::size_t i = 0; i < cast.records.size(); ++i) {
        if (shown[i]) continue;
        Motion motion;
        motion.name = cast.records[i].name;
        TakeValues(cast.records[i], motion);
        cast.actors.push_back({.motion = std::move(motion), .record = i, .stands_still = true});
    }
}

template <class Record, class Motion>
Cast<Record, Motion> FetchCast(FtkDatabase& database, int (*count_records)(FtkDatabase&),
                               Getter<Record> get_record, int (*count_motions)(FtkDatabase&),
                               Getter<Motion> get_motion) {
    // Braces evaluate from left to right, so the records are read before the motions.
    Cast<Record, Motion> cast{FetchAll(database, count_records(database), get_record),
                              FetchActors(database, count_motions(database), get_motion)};
    MatchRecords(cast);
    AddMissingActors(cast);
    return cast;
}

// Roughly what an instanced vertex or face takes, in the scene and in a frame.
constexpr std::int64_t kInstancedItemBytes = 160;

// The items that instances add to those of the file.
std::uint64_t CountInstancedItems(const Cast<FtkMeshObject, FtkObjectMotion>& objects) {
    HookVector<std::uint64_t> uses(objects.records.size());
    for (const auto& actor : objects.actors) {
        if (actor.record) ++uses[*actor.record];
    }
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < uses.size(); ++i) {
        const FtkMeshObject& mesh = objects.records[i];
        std::uint64_t items = mesh.vertices.size() + mesh.faces.size();
        for (const FtkMaterialGroup& group : mesh.material_groups)
            items += 1 + group.faces.size();
        // One use is the file's own, and only the others add anything. A mesh of 8 vertices, 12
        // faces and one group of 12 faces has 8 + 12 + 1 + 12 = 33 items, so three uses add 66.
        // Each record has a use by now, so the unsigned subtraction can't wrap.
        total += items * (uses[i] - 1);
    }
    return total;
}

}  // namespace

std::optional<Model> FetchModel(FtkContext& context, FtkFile& file, const Options& options) {
    FtkDatabase database(context);
    FtkCreateDatabase(file, database);
    if (!database.top || !FtkIsRootTag(database.top->tag))
        FtkPushError(context, FtkError::ERR_WRONG_DATABASE);
    // Leaves before anything is counted or fetched from a database without a valid root.
    if (FtkErrorPending(context)) return std::nullopt;

    Model model;
    model.options = options;
    model.settings = FtkGetMeshSet(database).value_or(FtkMeshSet());
    model.background = FtkGetBackground(database);
    if (options.rescaling) model.unit_scale = kCentimetersPerInch;
    // Rescaling with a master scale of 2 gives 2.54 * 2 = 5.08. A master scale that is zero,
    // negative or not a number is ignored.
    if (model.settings.master_scale > 0) model.unit_scale *= model.settings.master_scale;

    model.materials = FetchAll(database, FtkGetMaterialCount(database), FtkGetMaterialByIndex);
    model.objects = FetchCast(database, FtkGetMeshCount, FtkGetMeshByIndex, FtkGetObjectMotionCount,
                              FtkGetObjectMotionByIndex);
    // With the option off the cast stays empty, so later passes simply find no actors to visit.
    if (options.light) {
        model.omni_lights = FetchCast(database, FtkGetOmnilightCount, FtkGetOmnilightByIndex,
                                      FtkGetOmniMotionCount, FtkGetOmniMotionByIndex);
        model.spot_lights = FetchCast(database, FtkGetSpotlightCount, FtkGetSpotlightByIndex,
                                      FtkGetSpotMotionCount, FtkGetSpotMotionByIndex);
    }
    if (options.camera) {
        model.cameras = FetchCast(database, FtkGetCameraCount, FtkGetCameraByIndex, FtkGetCameraMotionCount,
                                  FtkGetCameraMotionByIndex);
    }
    // A small file can name one mesh many times, so the copies are bounded by an allowance drawn
    // from the file's size. The 66 items above would charge 66 * 160 = 10560 bytes. The saturating
    // steps keep a huge count from wrapping into a small charge.
    Allowance copied_bytes(limits::MaxRepeatedBytes(SaturatingCast<long long>(file.GetSize())));
    if (!copied_bytes.Charge(SaturatingMultiply(
            SaturatingCast<std::int64_t>(CountInstancedItems(model.objects)), kInstancedItemBytes)))
        FtkPushError(context, FtkError::ERR_INVALID_DATA);
    // Catches an error from the fetches as well as from the charge, so a partly read model isn't
    // returned.
    if (FtkErrorPending(context)) return std::nullopt;
    return model;
}

}  // namespace zntkit::studio
