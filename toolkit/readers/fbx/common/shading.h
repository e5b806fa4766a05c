// Materials, textures, the media behind them, and point caches.
#pragma once

#include "toolkit/geometry/shading/texture.h"
#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit {
class KFbxBindingTable;
class KFbxBindingTableBase;
class KFbxCache;
class KFbxLayeredTexture;
class KFbxVideo;
}  // namespace zntkit

namespace zntkit::fbx {

// Creates the material too: an instance of the reference, which may be null, or else one of the shading
// model. An empty model is taken from the block.
KFbxSurfaceMaterial* ReadMaterial(ReadContext& context, const char* name, const char* shading_model,
                                  KFbxSurfaceMaterial* reference);

void ReadTexture(ReadContext& context, KFbxTexture& texture);
// The part of that which follows the properties: UV translation and scaling, alpha source and cropping.
void ReadTexturePlacement(KFbx& file, KFbxTexture& texture);
void ReadLayeredTexture(ReadContext& context, KFbxLayeredTexture& texture);

// Extracts embedded content. False when the video ends up without a file name.
bool ReadVideo(ReadContext& context, KFbxVideo& video);

struct MediaFile {
    KString file_name;
    KString relative_name;
    // When it isn't, an image is embedded as TIFF whatever its name says.
    bool original_format = true;
    KString original_file_name{};
};

// Extracts "Content", and points the two names at the result. False, with the names unchanged, when there is
// no content or no file to point at.
bool ExtractMedia(ReadContext& context, MediaFile& media);

// The properties and the "Entry" fields, of an operator or of a table.
bool ReadBindingOperator(ReadContext& context, KFbxBindingTableBase& table);
// The same, then the embedded "File" fields where the dialect has them.
bool ReadBindingTable(ReadContext& context, KFbxBindingTable& table);

// A cache whose file isn't where the properties say is looked for beside the FBX file.
void ReadCache(ReadContext& context, KFbxCache& cache);

}  // namespace zntkit::fbx
