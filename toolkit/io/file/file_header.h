// What surrounds the fields of an FBX file: its header, its header extension and the footers of its sections.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <optional>

#include "toolkit/core/allowance.h"

namespace zntkit {

class FieldTree;
class KChainedFile;

struct FileHeader {
    bool binary = false;
    std::endian order = std::endian::little;
    int version = 0;
};

// Moves past a binary header. An ascii one is a comment, so the stream stays before it.
std::optional<FileHeader> ReadFileHeader(KChainedFile& stream);

// The fields between two offsets, not parsed yet; null when the bytes can't be read or are too many. Their
// compressed arrays take what they inflate to from `inflation`, which the other fields of the file share.
std::unique_ptr<FieldTree> LoadFields(KChainedFile& stream, const FileHeader& header, std::int64_t begin,
                                      std::int64_t end, const std::shared_ptr<Allowance>& inflation);

struct HeaderExtension {
    bool present = false;
    std::unique_ptr<FieldTree> fields;  // with the extension's block current; null when that is damaged
};

// Reads little more than the extension, and leaves the stream where the main section begins.
HeaderExtension FindHeaderExtension(KChainedFile& stream, const FileHeader& header,
                                    const std::shared_ptr<Allowance>& inflation);

struct SectionFooter {
    std::int64_t start;  // 0 for the main section
    int version;
};

// The footer that ends at `end` or up to 15 bytes before it.
std::optional<SectionFooter> ReadFooter(KChainedFile& stream, std::endian order, std::int64_t end);

}  // namespace zntkit
