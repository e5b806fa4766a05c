// What a file says about itself before it is read. All of this fills the context's options.
#pragma once

#include <optional>

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx {

// A field of the summary's "ContentCount" block, and the option that it stands for.
struct ContentCount {
    const char* field;
    const char* option;
};

inline constexpr ContentCount kContentCounts[] = {
    {"Model", fbx_option::kModelCount},           {"Device", fbx_option::kDeviceCount},
    {"Character", fbx_option::kCharacterCount},   {"Actor", fbx_option::kActorCount},
    {"Constraint", fbx_option::kConstraintCount}, {"Media", fbx_option::kMediaCount},
};

// Reads the "Summary" of the last extension section that has one, and answers that section's index. No
// section may be open, and none is afterwards.
std::optional<int> ReadSummary(ReadContext& context);

// For a file without a summary: the password mark, the models, the devices and the takes of the current
// block, which is rewound before and after.
void ReadContentInformation(ReadContext& context);

// Replaces the take list and the current take's name by those of "Takes".
void ReadTakesInformation(ReadContext& context);

}  // namespace zntkit::fbx
