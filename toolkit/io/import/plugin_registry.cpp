/*
 * Keeps the lists of readers and writers that plug-ins register, and finds or creates a reader
 * from them. An id is an index into a list, so entries are only ever appended and ids stay valid.
 * The usual path goes from a file name through DetectReaderFileFormat to an id, and with it to
 * CreateReader.
 */
#include "toolkit/io/import/plugin_registry.h"

#include <algorithm>

#include "toolkit/core/ascii.h"
#include "toolkit/core/numbers.h"
#include "toolkit/io/import/reader.h"

namespace zntkit {
namespace {

// The first match wins, so of two plug-ins with the same extension the one registered earlier is
// found.
template <class Entry, class Predicate>
int FindIndex(const std::vector<Entry>& entries, Predicate matches) {
    const auto found = std::find_if(entries.begin(), entries.end(), matches);
    return found == entries.end() ? KFbxIOPluginRegistry::kNoFormat
                                  : static_cast<int>(found - entries.begin());
}

int FindByText(const std::vector<KFbxReaderInfo>& readers, const char* KFbxFormatInfo::*field,
               TextView text) {
    return FindIndex(readers, [&](const KFbxFormatInfo& format) {
        // An entry may leave the text null; it then matches nothing.
        return format.*field && ascii::EqualsNoCase(format.*field, text);
    });
}

bool IsFbx(const KFbxFormatInfo& format) {
    return format.is_fbx;
}

KFbxIOPluginRegistry::IdRange RangeOf(std::span<const KFbxFormatInfo> formats, int base) {
    // An empty registration answers first as kNoFormat and count 0, not an index that the next
    // plug-in will get.
    if (formats.empty()) return {};
    return {base, static_cast<int>(formats.size())};
}

}  // namespace

KFbxIOPluginRegistry::IdRange KFbxIOPluginRegistry::RegisterReader(std::span<const KFbxFormatInfo> formats,
                                                                   KFbxReaderCreator create,
                                                                   KFbxIOSettingsFiller fill_settings) {
    // Taken before the entries are added, so it is the id of the first. With two readers present,
    // a plug-in of three formats gets base 2 and the ids 2, 3 and 4.
    const int base = static_cast<int>(readers_.size());
    for (const KFbxFormatInfo& format : formats)
        readers_.push_back({format, create, fill_settings, base});
    return RangeOf(formats, base);
}

KFbxIOPluginRegistry::IdRange KFbxIOPluginRegistry::RegisterWriter(std::span<const KFbxFormatInfo> formats) {
    const int base = static_cast<int>(writers_.size());
    for (const KFbxFormatInfo& format : formats)
        writers_.push_back({format, base});
    return RangeOf(formats, base);
}

std::unique_ptr<KFbxReader> KFbxIOPluginRegistry::CreateReader(KFbxManager& manager, KFbxImporter& importer,
                                                               int id) const {
    if (!IsValidIndex(id, readers_.size()) || !readers_[id].create) return nullptr;
    // Turns the id back into the plug-in's own count: id 4 with base 2 becomes sub_id 2.
    return readers_[id].create(manager, importer, id - readers_[id].base_index);
}

std::unique_ptr<KFbxReader> KFbxIOPluginRegistry::CreateNestedSceneReader(KFbxManager& manager,
                                                                          KFbxImporter& importer) const {
    return create_nested_ ? create_nested_(manager, importer, 0) : nullptr;
}

int KFbxIOPluginRegistry::FindReaderIDByExtension(TextView extension) const {
    return FindByText(readers_, &KFbxFormatInfo::extension, extension);
}

int KFbxIOPluginRegistry::FindReaderIDByDescription(TextView description) const {
    return FindByText(readers_, &KFbxFormatInfo::description, description);
}

bool KFbxIOPluginRegistry::DetectReaderFileFormat(TextView file_name, int& id) const {
    const std::size_t dot = file_name.rfind('.');
    if (dot == file_name.npos) return false;
    // The dot is left out because extensions are registered without it: "scene.v2.FBX" is looked
    // up as "FBX". An unknown extension overwrites `id` with kNoFormat.
    id = FindReaderIDByExtension(file_name.substr(dot + 1));
    return id != kNoFormat;
}

bool KFbxIOPluginRegistry::ReaderIsFBX(int id) const {
    return IsValidIndex(id, readers_.size()) && readers_[id].is_fbx;
}

int KFbxIOPluginRegistry::GetFbxReaderIndex() const {
    return FindIndex(readers_, IsFbx);
}

int KFbxIOPluginRegistry::GetFbxWriterIndex() const {
    return FindIndex(writers_, IsFbx);
}

}  // namespace zntkit
