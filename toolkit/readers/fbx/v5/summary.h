// What only these files add to a summary: counting their content, and writing the result back.
#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx5 {

// Fills the options from the current block, which is rewound before and after.
void ScanContent(fbx::ReadContext& context);

// Appends the options and `info`, which may be null, as an extension section; with `overwrite`, in place of
// the one that ends the file. False, leaving no error behind, when the file can't be written.
bool WriteSummary(KFbx& file, const KFbxStreamOptionsFbxReader& options, const KFbxDocumentInfo* info,
                  bool overwrite);

}  // namespace zntkit::fbx5
