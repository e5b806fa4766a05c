// Builds the bytes of point-cache files, without the library's own writing side.
//
//     folder.Write("wave.pc2", Pc2File({{0, 0, 0}, {0, 1, 0}}));
//     ChannelCache{.channels = {{"cloth", {{0, {0, 0, 0}}, {250, {0, 1, 0}}}}}}.WriteTo(folder, "cloth");
#pragma once

#include <bit>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/pointcache/cache_types.h"
#include "toolkit/pointcache/pc2_file.h"

namespace zntkit::test {

// A header that may say anything.
inline std::string Pc2HeaderBytes(const Pc2Header& header) {
    // sizeof takes the whole signature array, with any zero at its end, and the header follows as
    // it lies in memory.
    return std::string(kPc2Signature, sizeof kPc2Signature)
        .append(reinterpret_cast<const char*>(&header), sizeof header);
}

// Each sample lists x, y and z of every point.
inline std::string Pc2File(const std::vector<std::vector<float>>& samples, float start_frame = 0) {
    // The first sample sets the number of points, so 6 floats make 2 points. An empty list throws
    // here, and later samples aren't checked against the first.
    std::string bytes = Pc2HeaderBytes({kPc2Version, static_cast<int>(samples.at(0).size() / 3), start_frame,
                                        1, static_cast<int>(samples.size())});
    for (const std::vector<float>& sample : samples) {
        bytes.append(reinterpret_cast<const char*>(sample.data()), sample.size() * sizeof(float));
    }
    return bytes;
}

inline std::string BigEndian(std::uint64_t value, int size = 4) {
    std::string bytes;
    while (size-- > 0) {
        // The highest byte goes first: 250 in 4 bytes is 00 00 00 FA. Bits beyond `size` bytes are
        // dropped, so a 64-bit value needs a size of 8.
        bytes += static_cast<char>(value >> 8 * size);
    }
    return bytes;
}

// A chunk's header alone, for sizes that lie.
inline std::string IffHeader(std::string_view tag, std::uint32_t size) {
    return std::string(tag) + BigEndian(size);
}

inline std::string IffChunk(std::string_view tag, std::string_view data, std::size_t alignment = 4) {
    // Five bytes get 3 zeros at an alignment of 4, and eight get none. The size in the header
    // counts the data without this padding.
    const std::size_t padding = (alignment - data.size() % alignment) % alignment;
    return IffHeader(tag, static_cast<std::uint32_t>(data.size())).append(data).append(padding, '\0');
}

inline std::string IffGroup(std::string_view type, std::string_view members, std::string_view tag = "FOR4") {
    // The type counts as data, so the group's size is its members' plus 4 for a type of four
    // characters.
    return IffChunk(tag, std::string(type).append(members), 2);
}

// The pieces of a data file: McHeader() + McBlock(250, McSample(...) + McSample(...)) + ...
inline std::string McHeader(CacheTime start = 0, CacheTime end = 1) {
    // The length of 4 takes in the zero that ends "0.1".
    return IffGroup("CACH", IffChunk("VRSN", {"0.1", 4}) + IffChunk("STIM", BigEndian(start)) +
                                IffChunk("ETIM", BigEndian(end)));
}

inline std::string McBlock(std::optional<CacheTime> time, const std::string& samples) {
    // Without a time the block holds its samples alone.
    return IffGroup("MYCH", (time ? IffChunk("TIME", BigEndian(*time)) : "") + samples);
}

// `type` is as a description names it.
inline std::string McSample(const std::string& channel, const std::vector<double>& numbers,
                            std::string_view type = "FloatVectorArray") {
    // Any type but the two vector ones is written as plain doubles under "DBLA".
    const bool floats = type == "FloatVectorArray";
    const bool vectors = floats || type == "DoubleVectorArray";
    std::string data;
    for (const double number : numbers) {
        // The bits of the number are written, not its rounded value: 1 as a float is 3F 80 00 00.
        data += floats ? BigEndian(std::bit_cast<std::uint32_t>(static_cast<float>(number)))
                       : BigEndian(std::bit_cast<std::uint64_t>(number), 8);
    }
    // The name's closing zero counts in its chunk, so "cloth" has a size of 6 and 2 bytes of
    // padding. SIZE counts elements, so 6 numbers are 2 vectors but 6 plain doubles.
    return IffChunk("CHNM", channel + '\0') +
           IffChunk("SIZE", BigEndian(numbers.size() / (vectors ? 3 : 1))) +
           IffChunk(floats    ? "FVCA"
                    : vectors ? "DVCA"
                              : "DBLA",
                    data);
}

// A description around the given elements.
inline std::string CacheXml(const std::string& elements, std::string_view root = kCacheDescriptionRoots[0]) {
    // The elements go in as they are, so any escaping is up to the caller.
    return "<?xml version='1.0'?>\n<" + std::string(root) + ">" + elements + "</" + std::string(root) + ">";
}

// One channel, which supplies both its line in the description and the numbers for the data files.
struct CacheChannel {
    std::string name;
    // By time. The first and the last give the channel's range.
    std::map<CacheTime, std::vector<double>> samples;
    std::string type = "FloatVectorArray";
    std::optional<CacheTime> rate = kDefaultCacheTimePerFrame;  // none for an irregular channel

    std::string Xml() const {
        // The range is read from the first and last sample, so the map must not be empty. An
        // irregular channel states a rate of 0.
        return "<channel ChannelName='" + name + "' ChannelType='" + type +
               "' ChannelInterpretation='Points' SamplingType='" + (rate ? "Regular" : "Irregular") +
               "' SamplingRate='" + std::to_string(rate.value_or(0)) + "' StartTime='" +
               std::to_string(samples.begin()->first) + "' EndTime='" +
               std::to_string(samples.rbegin()->first) + "'/>";
    }
};

// Turns channels into a whole cache, either with one data file for all times or with one for each
// time.
struct ChannelCache {
    std::vector<CacheChannel> channels;
    bool per_frame = false;
    CacheTime time_per_frame = kDefaultCacheTimePerFrame;

    std::string Xml() const {
        std::string list;
        for (const CacheChannel& channel : channels) {
            list += channel.Xml();
        }
        return CacheXml(std::string("<cacheType Type='") + (per_frame ? "OneFilePerFrame" : "OneFile") +
                        "'/><cacheTimePerFrame TimePerFrame='" + std::to_string(time_per_frame) +
                        "'/><Channels>" + list + "</Channels>");
    }

    // The description and the data files, by name.
    std::map<std::string, std::string> Files(const std::string& base_name) const {
        // Samples are stored by channel but written by time, so they are regrouped here. The map
        // sorts the times, and within a block the channels keep their order in the list; one with
        // no sample at a time is left out of that block.
        std::map<CacheTime, std::string> blocks;
        for (const CacheChannel& channel : channels) {
            for (const auto& [time, numbers] : channel.samples) {
                blocks[time] += McSample(channel.name, numbers, channel.type);
            }
        }
        std::map<std::string, std::string> files{{base_name + ".xml", Xml()}};
        for (const auto& [time, samples] : blocks) {
            const std::string name = base_name + (per_frame ? FrameSuffix(time) : "") + ".mc";
            // In a single file the name is the same for each time, so the header is added once and
            // later blocks are appended. With a file per frame each name is new and gets a header
            // of its own, with the default range.
            files.try_emplace(name, McHeader()).first->second += McBlock(time, samples);
        }
        return files;
    }

    // `folder` is a TempFolder, or anything else with Write(name, content). `base_name` may name a
    // sub-folder.
    void WriteTo(const auto& folder, const std::string& base_name) const {
        for (const auto& [name, content] : Files(base_name)) {
            folder.Write(name, content);
        }
    }

    std::string FrameSuffix(CacheTime time) const {
        // With 250 per frame, time 500 gives "Frame2" and time 375 gives "Frame1Tick125". The time
        // per frame must not be 0, as it divides here.
        const CacheTime tick = time % time_per_frame;
        return "Frame" + std::to_string(time / time_per_frame) +
               (tick > 0 ? "Tick" + std::to_string(tick) : "");
    }
};

}  // namespace zntkit::test
