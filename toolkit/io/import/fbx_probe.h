#pragma once

#include "toolkit/io/import/plugin_registry.h"

namespace zntkit {

// One reader for each generation of the FBX format. A generation without one matches no file.
struct FbxReaderGenerations {
    KFbxReaderCreator before_6;
    KFbxReaderCreator version_6;
    KFbxReaderCreator version_7;
};

// Lets each generation try the importer's file or stream, and answers a fresh reader of the first that finds
// its own version there; null when none does. A stream is left at its start, and is never given to version 7.
// With nothing to try, the answer is a version 6 reader.
std::unique_ptr<KFbxReader> ChooseFbxReader(const FbxReaderGenerations& generations, KFbxManager& manager,
                                            KFbxImporter& importer);

}  // namespace zntkit
