/*
 * Turns the XML description of a cache into a CacheDescription and answers queries from it. Read
 * matches each child of the root against a table of element names and hands it to the reader found
 * there, which fills its part of content_. The first reader that returns false ends the whole
 * read, and what was stored up to then stays. The getters look only at content_, so before any
 * Read they give the defaults of the struct.
 */
#include "toolkit/pointcache/cache_description.h"

#include <string>
#include <utility>

#include "toolkit/core/ascii.h"
#include "toolkit/core/numbers.h"
#include "toolkit/core/xml.h"

namespace zntkit {
namespace {

using awString::IString;
using Channel = CacheDescription::Channel;

constexpr std::pair<std::string_view, awCacheDataType> kDataTypeNames[] = {
    {"Double", awCacheDataType::kDouble},
    {"DoubleArray", awCacheDataType::kDoubleArray},
    {"DoubleVectorArray", awCacheDataType::kDoubleVectorArray},
    {"Int32Array", awCacheDataType::kInt32Array},
    {"FloatVectorArray", awCacheDataType::kFloatVectorArray},
};

// A name that isn't in the table gives kOther rather than an error, so a channel of unknown type
// still takes its place in the list.
awCacheDataType DataTypeNamed(std::string_view name) {
    for (const auto& [type_name, type] : kDataTypeNames) {
        if (name == type_name) return type;
    }
    return awCacheDataType::kOther;
}

IString Wide(std::string_view text) {
    return IString(awString::decode(text, awString::Encoding::kUtf8));
}

// "start-end", where either may be negative.
CacheTimeRange ParseRange(std::string_view text) {
    // TakeInt also removes the number from the front of text, so the '-' tested next is the
    // separator and not the sign of the end. "-10-20" gives -10 and 20, "-5--1" gives -5 and -1,
    // and "12" alone gives 12 and 0.
    const CacheTime start = TakeInt(text).value_or(0);
    return {start, text.starts_with('-') ? LeadingInt(text.substr(1)) : 0};
}

std::optional<Channel> ReadChannel(XmlNode element) {
    // Each use of required clears this flag when its attribute is missing, so one check after the
    // seven lookups is enough. An attribute that is present but empty passes.
    bool complete = true;
    const auto required = [&](std::string_view name) {
        const std::optional<std::string_view> value = element.Attribute(name);
        complete = complete && value;
        return value.value_or("");
    };
    const bool regular = required("SamplingType") == "Regular";
    Channel channel{.name = Wide(required("ChannelName")),
                    .type = DataTypeNamed(required("ChannelType")),
                    .interpretation = Wide(required("ChannelInterpretation")),
                    .sampling_type = regular ? CacheSamplingType::kRegular : CacheSamplingType::kIrregular,
                    .sampling_rate = LeadingInt(required("SamplingRate")),
                    .start_time = LeadingInt(required("StartTime")),
                    .end_time = LeadingInt(required("EndTime"))};
    // Stepping from start to end at such a rate would never arrive: rate 0 from 0 to 100 is
    // refused. With start equal to end there is nothing to step through, so that passes, as does
    // an irregular channel with any rate.
    const bool never_advances =
        regular && channel.sampling_rate <= 0 && channel.start_time < channel.end_time;
    if (!complete || never_advances) return std::nullopt;
    return channel;
}

// Takes each child as a channel, whatever its element is called. One bad channel fails the
// description, though the channels before it are already in content.
bool ReadChannels(XmlNode element, CacheDescription& content) {
    for (const XmlNode child : element.Children()) {
        std::optional<Channel> channel = ReadChannel(child);
        if (!channel) return false;
        content.channels.push_back(std::move(*channel));
    }
    return true;
}

bool ReadDistribution(XmlNode element, CacheDescription& content) {
    const std::string_view type = element.AttributeOr("Type");
    const bool one_file = type == "OneFile";
    content.distribution =
        one_file ? awCacheFileDistribution::kOneFile : awCacheFileDistribution::kOneFilePerFrame;
    return one_file || type == "OneFilePerFrame";
}

bool ReadVersion(XmlNode element, CacheDescription& content) {
    const std::optional<std::string_view> version = element.Attribute("Version");
    if (version) content.version = Wide(*version);
    return version.has_value();
}

bool ReadRange(XmlNode element, CacheDescription& content) {
    const std::optional<std::string_view> range = element.Attribute("Range");
    if (range) content.range = ParseRange(*range);
    return range.has_value();
}

bool ReadTimePerFrame(XmlNode element, CacheDescription& content) {
    // A missing attribute ends up as 0 and fails, whereas leaving out the whole element keeps the
    // default time per frame.
    content.time_per_frame = LeadingInt(element.AttributeOr("TimePerFrame"));
    return content.time_per_frame > 0;
}

bool ReadExtra(XmlNode element, CacheDescription& content) {
    content.extras.push_back(Wide(element.Content()));
    return true;
}

constexpr std::pair<std::string_view, bool (*)(XmlNode, CacheDescription&)> kElementReaders[] = {
    {"cacheType", ReadDistribution},         {"cacheVersion", ReadVersion}, {"time", ReadRange},
    {"cacheTimePerFrame", ReadTimePerFrame}, {"extra", ReadExtra},          {"Channels", ReadChannels},
};

template <class Value>
bool GetField(const std::vector<Channel>& channels, int index, Value Channel::*field, Value& value) {
    if (!IsValidIndex(index, channels.size())) return false;
    value = channels[index].*field;
    return true;
}

// Channel() supplies the fallback, so the values for a bad index are the member defaults in the
// struct: changing a default there changes what these getters return.
template <class Value>
Value FieldOrDefault(const std::vector<Channel>& channels, int index, Value Channel::*field) {
    return IsValidIndex(index, channels.size()) ? channels[index].*field : Channel().*field;
}

}  // namespace

bool awCacheDescriptionIO::Read() {
    const XmlDocument document = XmlDocument::Load(file_name_.utf8Text());
    const XmlNode root = document.Root();
    if (!ascii::IsOneOf(root.Name(), kCacheDescriptionRoots)) return false;
    for (const XmlNode element : root.Children()) {
        // An element that no entry names is skipped, not refused. The reader runs only on a match,
        // as && stops at a differing name.
        for (const auto& [name, read] : kElementReaders) {
            if (element.Name() == name && !read(element, content_)) return false;
        }
    }
    return true;
}

bool awCacheDescriptionIO::GetChannelName(int index, IString& name) const {
    return GetField(content_.channels, index, &Channel::name, name);
}

bool awCacheDescriptionIO::GetChannelInterpretation(int index, IString& interpretation) const {
    return GetField(content_.channels, index, &Channel::interpretation, interpretation);
}

bool awCacheDescriptionIO::GetChannelDataType(int index, awCacheDataType& type) const {
    return GetField(content_.channels, index, &Channel::type, type);
}

bool awCacheDescriptionIO::GetExtra(int index, IString& text) const {
    if (!IsValidIndex(index, content_.extras.size())) return false;
    text = content_.extras[index];
    return true;
}

CacheSamplingType awCacheDescriptionIO::GetChannelSamplingType(int index) const {
    return FieldOrDefault(content_.channels, index, &Channel::sampling_type);
}

CacheTime awCacheDescriptionIO::GetChannelSamplingRate(int index) const {
    return FieldOrDefault(content_.channels, index, &Channel::sampling_rate);
}

CacheTime awCacheDescriptionIO::GetChannelStartTime(int index) const {
    return FieldOrDefault(content_.channels, index, &Channel::start_time);
}

CacheTime awCacheDescriptionIO::GetChannelEndTime(int index) const {
    return FieldOrDefault(content_.channels, index, &Channel::end_time);
}

}  // namespace zntkit
