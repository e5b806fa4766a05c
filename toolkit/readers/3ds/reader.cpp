/*
 * Carries a 3DS import from the open file to the finished scene. FileOpen leaves a handle, Read
 * fetches the model through it, and BuildScene runs the conversion passes in the order in which
 * they need each other's results. The toolkit's errors collect in one shared context, and
 * FailAsToolkit turns the first into the reader's own. A Read that succeeds also gives up the
 * file, so the next needs a new FileOpen.
 */
#include "toolkit/readers/3ds/reader.h"

#include "toolkit/io/import/options/format_options.h"
#include "toolkit/readers/3ds/conversion/animation.h"
#include "toolkit/readers/3ds/conversion/attributes.h"
#include "toolkit/readers/3ds/conversion/materials.h"
#include "toolkit/readers/3ds/conversion/nodes.h"
#include "toolkit/scene/attributes/camera.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/document/take_info.h"

namespace zntkit {
namespace {

using studio::Options;

// TakeOptions copies just the flags listed here, so a switch without a row would keep its default
// whatever the caller sets.
constexpr std::pair<const char*, bool Options::*> kSwitches[] = {
    {format_option::kTexture, &Options::texture},
    {format_option::kMaterial, &Options::material},
    {format_option::kAnimation, &Options::animation},
    {format_option::kMesh, &Options::mesh},
    {format_option::kLight, &Options::light},
    {format_option::kCamera, &Options::camera},
    {format_option::kFilter, &Options::filter},
    {format_option::kAmbientLight, &Options::ambient_light},
    {format_option::kSmoothGroup, &Options::smooth_group},
    {format_option::kReferenceNode, &Options::reference_node},
    {format_option::kRescaling, &Options::rescaling},
};

void ApplySceneColors(KFbxScene& scene, const studio::Model& model) {
    // With the option off the color is still written, as an empty one, so the scene's earlier
    // ambient light doesn't remain.
    const FtkColor ambient = model.options.ambient_light ? model.settings.ambient_light : FtkColor{};
    scene.GetLightSettings().SetAmbientColor(KFbxColor(studio::ToDouble3(ambient)));

    using enum ProducerCamera;
    for (const ProducerCamera which : {kBack, kBottom, kFront, kLeft, kPerspective, kRight, kTop}) {
        if (KFbxCamera* camera = scene.GetCameraSettings().GetProducerCamera(which))
            camera->BackgroundColor.Set(studio::ToDouble3(model.background.solid_color));
    }
}

}  // namespace

bool KFbxReader3DS::FileOpen(TextView name) {
    // Drops a handle that is still open, along with errors left from an earlier file.
    CloseFile();
    file_ = FtkOpenFile(context_, name, "rb");
    return file_ || Fail(Error::kFileNotOpened);
}

bool KFbxReader3DS::CloseFile() {
    // The member is emptied as the handle is passed on, so a second call can't close the same file
    // twice.
    FtkCloseFile(context_, std::exchange(file_, nullptr));
    context_.errors.Clear();
    return true;
}

Owned<KFbxStreamOptions> KFbxReader3DS::GetReadOptions(bool /*parse_file*/) {
    Owned<KFbxStreamOptions> options(KFbxStreamOptions3dsReader::Create(&GetManager(), ""));
    if (options) options->Reset();
    return options;
}

bool KFbxReader3DS::Read(KFbxDocument* document, KFbxStreamOptions* options) {
    KFbxScene* scene = RequireScene(document);
    if (!scene) return false;
    // Without options of the right kind, the switches keep the values they already have.
    if (RequireOptions<KFbxStreamOptions3dsReader>(options)) TakeOptions(*options);
    if (!file_) return Fail(Error::kFileNotOpened);

    // FetchModel gives up on any pending error, so an old one would make a good file fail.
    context_.errors.Clear();
    std::optional<studio::Model> model = studio::FetchModel(context_, *file_, options_);
    if (!model) return FailAsToolkit();
    if (!BuildScene(*scene, *model)) return Fail(Error::kUnidentified);
    // Closing can raise an error too, and the read then fails although the scene is already built.
    return ReleaseToolkitData() || FailAsToolkit();
}

void KFbxReader3DS::TakeOptions(const KFbxStreamOptions& options) {
    for (const auto& [name, flag] : kSwitches)
        options_.*flag = options.IsOn(name);
    // This one goes the other way: the caller's options receive the name of the take that
    // BuildScene makes current.
    options.GetOption(format_option::kTakeName).Set(KString(kSingleTakeName));
}

bool KFbxReader3DS::BuildScene(KFbxScene& scene, studio::Model& model) {
    scene.SetCurrentTakeName(kSingleTakeName);
    ApplySceneColors(scene, model);

    studio::Materials materials;
    // With the option off the map stays empty, and each mesh then has no materials and index 0 for
    // its faces.
    if (options_.material && !studio::ConvertMaterials(*this, model, materials)) return false;
    if (!studio::CreateAttributes(GetManager(), model, materials)) return false;
    // Nodes pick up the attributes made just before, and every node must exist before parents are
    // looked up by name.
    if (!studio::CreateNodes(GetManager(), model) || !studio::ParentNodes(scene, model)) return false;
    studio::Animate(scene, model);
    return true;
}

bool KFbxReader3DS::ReleaseToolkitData() {
    // The next call closes the file behind this pointer, so it is dropped first and CloseFile
    // can't use it again.
    file_ = nullptr;
    FtkCloseAllFiles(context_);
    return !FtkErrorPending(context_);
}

// Call it only with an error in the context, because front() needs a list that isn't empty.
// Running out of memory says nothing about the file, so it isn't reported as corruption; every
// other toolkit error is.
bool KFbxReader3DS::FailAsToolkit() {
    const FtkError first = context_.errors.GetErrors().front();
    AppendMessage(FtkErrorText(first));
    AppendMessage("\n");
    return Fail(first == FtkError::ERR_NO_MEM ? Error::kUnidentified : Error::kFileCorrupted);
}

}  // namespace zntkit
