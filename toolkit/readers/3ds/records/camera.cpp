/*
 * Turns the chunk tree of a camera into a plain FtkCamera record. Access by index goes through the
 * database's object list to the named object's chunk, then to FtkReadCamera, which can also be
 * called directly with such a chunk. The name comes from the named object's own data, the view
 * from the camera chunk inside it, and the optional settings from that chunk's children.
 */
#include "toolkit/readers/3ds/records/camera.h"

namespace zntkit {

int FtkGetCameraCount(FtkDatabase& database) {
    return static_cast<int>(FtkUpdateObjectList(database).cameras.size());
}

std::optional<FtkCamera> FtkGetCameraByIndex(FtkDatabase& database, int index) {
    FtkChunk* object = FtkObjectByIndex(database, &FtkObjectList::cameras, index);
    return object ? FtkReadCamera(database.context, *object) : std::nullopt;
}

std::optional<FtkCamera> FtkReadCamera(FtkContext& context, FtkChunk& named_object) {
    FtkChunk* body = FtkFindChild(&named_object, FtkTag::N_CAMERA);
    // Both tests are needed: the tag shows that the name can be read from this chunk, and the
    // child that it holds a camera.
    if (named_object.tag != FtkTag::NAMED_OBJECT || !body) {
        FtkPushError(context, FtkError::ERR_WRONG_OBJECT);
        return std::nullopt;
    }
    FtkCamera camera;
    FtkTakeChunkData(context, &named_object, camera.name);
    const auto view = FtkTakeChunkData<FtkCameraView>(context, body);
    camera.position = view.position;
    camera.target = view.target;
    camera.roll = view.roll;
    // A lens of 50 gives 2400 / 50 = 48 degrees. This replaces the record's default of 45 for
    // every camera that is read.
    camera.field_of_view = kFtkLensTimesFieldOfView / view.lens;
    for (FtkChunk* chunk = body->children.get(); chunk; chunk = chunk->sibling.get()) {
        // The chunk's presence is the whole setting, so no data is taken from it.
        if (chunk->tag == FtkTag::CAM_SEE_CONE) camera.show_cone = true;
        if (chunk->tag == FtkTag::CAM_RANGES) FtkTakeChunkData(context, chunk, camera.ranges);
    }
    return camera;
}

}  // namespace zntkit
