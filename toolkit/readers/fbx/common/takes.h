// Animation: the takes of a file, and the channels of its objects in each.
#pragma once

#include <functional>
#include <memory>

#include "toolkit/animation/time_warp_set.h"
#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx {

// Reads the animated objects of a take from the current block of `file`, which is the context's or the take's
// own. The take's time warps are current meanwhile.
using TakeObjectsReader = std::function<void(KFbx& file, KFbxTakeInfo& take)>;

// The takes that the options offer, by name: the first of each name. The names are the file's.
using TakesByName = HookMap<std::string_view, KFbxTakeInfo*>;

// When the document is a scene and the options ask for animation: reads each selected take with its layer
// names, time warps and thumbnail, moves it by its offset, and makes the chosen one current. False when one
// couldn't be read; the others are read all the same.
bool ReadTakes(ReadContext& context, const TakeObjectsReader& read_objects);
// The same for version 6 and later, where channels are named after properties.
bool ReadTakes(ReadContext& context);

// The file that a take's "FileName" names; check IsOpen. Only a relative name of an ordinary file opens.
class TakeFile {
public:
    TakeFile(const KFbx& main_file, TextView name);

    bool IsOpen() const { return open_; }
    KFbx& Get() { return file_; }

private:
    KFbx file_;
    bool open_ = false;
};

}  // namespace zntkit::fbx
