/*
 * Names the files of a cache, takes its channels from the description and finds out at which times
 * the data files hold a sample of each channel. ReadDescription fills channels_ and the name
 * lookup; the scan functions then go through the files with io_ and keep the result in
 * stored_times_, one list per channel in the order of channels_. The searches for the nearest
 * sample time scan first. Scanning files needs the channels, the distribution and a file IO to be
 * set beforehand, and it moves or closes the file that io_ has open.
 */
#include "toolkit/pointcache/cache_file_accessor.h"

#include <algorithm>

#include "toolkit/core/numbers.h"
#include "toolkit/pointcache/cache_description.h"
#include "toolkit/pointcache/os/file_factory.h"
#include "toolkit/pointcache/os/filename.h"

namespace zntkit {
namespace {

using awString::IString;

constexpr char16_t kDescriptionExtension[] = u".xml";
constexpr char16_t kDataExtension[] = u".mc";
constexpr char16_t kFrameMark[] = u"Frame";
constexpr char16_t kTickMark[] = u"Tick";

IString Decimal(int value) {
    return awString::fromUtf8(FormatInteger(value).c_str());
}

// `text` is what follows the frame mark in the name of a frame's file.
std::int64_t TimeOfFrameFile(const IString& text, CacheTime time_per_frame) {
    // A name without a tick mark stands for a whole frame. With 250 ticks per frame "4Tick100"
    // gives 4 * 250 + 100 = 1100 and "4" gives 1000.
    const IString tick_mark = kTickMark;
    const std::uint32_t mark = text.find(tick_mark);
    const int tick =
        mark == awString::kNotFound ? 0 : LeadingInt(text.substring(mark + tick_mark.length()).utf8Text());
    // The product is taken in 64 bits, because a file name can hold large numbers; ListFrameTimes
    // narrows it only after its range check.
    return std::int64_t{LeadingInt(text.utf8Text())} * time_per_frame + tick;
}

}  // namespace

bool awCacheFileAccessor::SetTimePerFrame(CacheTime ticks) {
    if (ticks > 0) time_per_frame_ = ticks;
    return ticks > 0;
}

IString awCacheFileAccessor::GetDescriptionFileName() const {
    // Nothing is put between folder and base name, so a folder that isn't empty has to end in its
    // separator.
    return folder_ + base_name_ + kDescriptionExtension;
}

IString awCacheFileAccessor::GetDataFileName() const {
    return folder_ + base_name_ + kDataExtension;
}

IString awCacheFileAccessor::GetFrameFileName(CacheTime time) const {
    IString name = folder_ + base_name_ + kFrameMark + Decimal(time / time_per_frame_);
    // The tick part is left out on a whole frame: at 250 ticks per frame, time 1000 gives "Frame4"
    // and 1100 gives "Frame4Tick100".
    if (const CacheTime tick = time % time_per_frame_; tick > 0) name.append(kTickMark + Decimal(tick));
    return name + kDataExtension;
}

bool awCacheFileAccessor::ReadDescription(const IString& base_name, const IString& folder) {
    // Folder and base name have to be set first, as GetDescriptionFileName is built from them.
    // They stay set when the read fails.
    SetFolder(folder);
    SetBaseName(base_name);
    awCacheDescriptionIO description(GetDescriptionFileName());
    if (!description.Read()) return false;

    SetDistribution(description.GetDistribution());
    SetTimePerFrame(description.GetTimePerFrame());
    for (int i = 0; i < description.GetExtraCount(); ++i) {
        description.GetExtra(i, extras_.emplace_back());
    }
    for (int i = 0; i < description.GetChannelCount(); ++i) {
        IString name;
        IString interpretation;
        awCacheDataType type{};
        description.GetChannelName(i, name);
        description.GetChannelInterpretation(i, interpretation);
        description.GetChannelDataType(i, type);
        // For a repeated name AddChannel returns false, and the timing of the later entry is
        // dropped along with it.
        if (std::uint32_t index = 0; AddChannel(name, interpretation, type, index)) {
            awCacheChannel& channel = *channels_[index];
            channel.SetSamplingType(description.GetChannelSamplingType(i));
            channel.SetSamplingRate(description.GetChannelSamplingRate(i));
            channel.SetStartTime(description.GetChannelStartTime(i));
            channel.SetEndTime(description.GetChannelEndTime(i));
        }
    }
    return true;
}

bool awCacheFileAccessor::AddChannel(const IString& name, const IString& interpretation, awCacheDataType type,
                                     std::uint32_t& index) {
    index = GetChannelCount();
    if (channel_indices_.contains(name.view())) return false;
    channels_.push_back(std::make_unique<awCacheChannel>(name, interpretation, type));
    // The stored times hold one list for each channel known at the scan, so the new index would
    // lie past their end.
    stored_times_.reset();
    channel_indices_.emplace(name.view(), index);
    return true;
}

bool awCacheFileAccessor::FindChannel(const IString& name, std::uint32_t& index) const {
    const auto found = channel_indices_.find(name.view());
    if (found == channel_indices_.end()) return false;
    index = found->second;
    return true;
}

awCacheChannel* awCacheFileAccessor::GetChannel(std::uint32_t index) const {
    return index < channels_.size() ? channels_[index].get() : nullptr;
}

bool awCacheFileAccessor::GetChannelName(std::uint32_t index, IString& name) const {
    const awCacheChannel* channel = GetChannel(index);
    if (channel) name = channel->GetName();
    return channel != nullptr;
}

bool awCacheFileAccessor::GetChannelDataType(std::uint32_t index, awCacheDataType& type) const {
    const awCacheChannel* channel = GetChannel(index);
    if (channel) type = channel->GetDataType();
    return channel != nullptr;
}

std::optional<CacheTime> awCacheFileAccessor::NextSampleTimeAll(CacheTime time) {
    ScanAllChannelTimes();
    std::optional<CacheTime> nearest;
    for (const auto& channel : channels_) {
        // value_or lets the first time found compare with itself. An empty optional would win a
        // plain std::min, being less than any time.
        if (const auto next = channel->GetNextSampleTime(time))
            nearest = std::min(*next, nearest.value_or(*next));
    }
    return nearest;
}

std::optional<CacheTime> awCacheFileAccessor::PreviousSampleTimeAll(CacheTime time) {
    ScanAllChannelTimes();
    std::optional<CacheTime> nearest;
    for (const auto& channel : channels_) {
        // An empty optional is less than any time.
        nearest = std::max(nearest, channel->GetPreviousSampleTime(time));
    }
    return nearest;
}

bool awCacheFileAccessor::ScanAllChannelTimes() {
    for (std::uint32_t index = 0; index < GetChannelCount(); ++index) {
        if (!ScanChannelTimes(index)) return false;
    }
    return true;
}

bool awCacheFileAccessor::ScanChannelTimes(std::uint32_t index) {
    awCacheChannel* channel = GetChannel(index);
    if (!channel) return false;
    // Regular channels are left as they are, and one that already has its times doesn't get them a
    // second time.
    if (channel->IsRegular() || !channel->NeedsSampleTimes()) return true;
    // A failed scan leaves stored_times_ empty, so the next call tries again.
    if (!stored_times_ && io_) stored_times_ = IsPerFrame() ? ScanFrameFiles() : ScanOneFile();
    if (!stored_times_) return false;
    for (const CacheTime time : (*stored_times_)[index]) {
        channel->AddSampleTime(time);
    }
    return true;
}

std::optional<awCacheFileAccessor::StoredTimes> awCacheFileAccessor::ScanOneFile() {
    if (distribution_ != awCacheFileDistribution::kOneFile || !io_->IsOpen()) return std::nullopt;
    StoredTimes times(channels_.size());
    io_->Rewind();
    // The time has to be read before the search for channel names, which would pass over it. A
    // damaged end stops the loop but keeps the times gathered so far.
    for (CacheTime time = 0; io_->FindNextBlock() && io_->ReadTime(time);) {
        NoteChannelsOfBlock(time, times);
        if (io_->LeaveBlock() != FlibCode::kOk) break;
    }
    return times;
}

std::optional<awCacheFileAccessor::StoredTimes> awCacheFileAccessor::ScanFrameFiles() {
    const std::optional<std::vector<CacheTime>> frame_times = ListFrameTimes();
    if (!frame_times) return std::nullopt;
    StoredTimes times(channels_.size());
    for (const CacheTime time : *frame_times) {
        // The time comes from the file name, not from the block, and a file that can't be opened
        // or has no block just adds nothing.
        if (io_->Open(GetFrameFileName(time)) && io_->FindNextBlock()) NoteChannelsOfBlock(time, times);
        io_->Close();
    }
    return times;
}

void awCacheFileAccessor::NoteChannelsOfBlock(CacheTime time, StoredTimes& times) {
    for (IString name; io_->FindNextChannel(name);) {
        if (std::uint32_t index = 0; FindChannel(name, index)) times[index].push_back(time);
    }
}

std::optional<std::vector<CacheTime>> awCacheFileAccessor::ListFrameTimes() const {
    std::vector<IString> names;
    const auto folder = awOS::FileFactory::instance().file(folder_.isEmpty() ? u"." : folder_);
    if (!folder || folder->list(names, false).failed()) return std::nullopt;

    // The range starts from the first channel rather than from 0, so that 0 doesn't widen it:
    // channels of 100 to 200 and 150 to 400 accept 100 to 400. Without channels only time 0
    // passes.
    CacheTime start = channels_.empty() ? 0 : channels_.front()->GetStartTime();
    CacheTime end = channels_.empty() ? 0 : channels_.front()->GetEndTime();
    for (const auto& channel : channels_) {
        start = std::min(start, channel->GetStartTime());
        end = std::max(end, channel->GetEndTime());
    }

    const IString prefix = base_name_ + kFrameMark;
    std::vector<CacheTime> times;
    for (const IString& name : names) {
        const IString base_name = awOS::Filename(name).GetBaseName();
        if (!base_name.view().starts_with(prefix.view())) continue;
        const std::int64_t time = TimeOfFrameFile(base_name.substring(prefix.length()), time_per_frame_);
        if (time >= start && time <= end) times.push_back(static_cast<CacheTime>(time));
    }
    return times;
}

}  // namespace zntkit
