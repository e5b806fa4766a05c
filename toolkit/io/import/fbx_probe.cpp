/*
 * Finds a reader by having candidates open the input and comparing the major version each reports
 * with its accepted range. Candidates run from oldest to newest and the first match ends the
 * search. Each probe is discarded, and the caller opens the returned reader itself.
 */
#include "toolkit/io/import/fbx_probe.h"

#include <climits>

#include "toolkit/io/file/streams/file.h"
#include "toolkit/io/import/importer.h"

namespace zntkit {
namespace {

struct Candidate {
    KFbxReaderCreator create;
    int oldest_major;
    int newest_major;
};

// `stream` is null for a probe by name.
bool Matches(const Candidate& candidate, KFbxManager& manager, KFbxImporter& importer, KFile* stream) {
    const std::unique_ptr<KFbxReader> probe =
        candidate.create ? candidate.create(manager, importer, 0) : nullptr;
    if (!probe) return false;
    if (stream) stream->Seek(KSeekOrigin::kStart, 0);
    const bool opened = stream ? probe->FileOpen(*stream) : probe->FileOpen(importer.GetFileName());
    // The version is taken before closing, and the outcome of the open is judged last, so that
    // closing and rewinding happen after a failed open too.
    const int major = probe->GetVersion().major;
    probe->FileClose();
    if (stream) stream->Seek(KSeekOrigin::kStart, 0);
    return opened && major >= candidate.oldest_major && major <= candidate.newest_major;
}

}  // namespace

std::unique_ptr<KFbxReader> ChooseFbxReader(const FbxReaderGenerations& generations, KFbxManager& manager,
                                            KFbxImporter& importer) {
    // A file name takes precedence: the stream is consulted only when the name is empty.
    const bool by_name = !importer.GetFileName().IsEmpty();
    KFile* stream = by_name ? nullptr : importer.GetStream();
    if (!by_name && !stream)
        return generations.version_6 ? generations.version_6(manager, importer, 0) : nullptr;

    const Candidate candidates[] = {
        {generations.before_6, INT_MIN, 5},
        {generations.version_6, 6, by_name ? 6 : INT_MAX},
        {by_name ? generations.version_7 : nullptr, 7, 7},
    };
    for (const Candidate& candidate : candidates) {
        if (Matches(candidate, manager, importer, stream)) return candidate.create(manager, importer, 0);
    }
    return nullptr;
}

}  // namespace zntkit
