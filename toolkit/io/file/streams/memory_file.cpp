/*
 * Serves the stream calls from a block of memory through three counters: position, data size and
 * capacity. Position never passes size and size never passes capacity, so the unsigned differences
 * between them can't wrap. A write past the capacity first tries to enlarge a growable block, then
 * copies whatever fits.
 */
#include "toolkit/io/file/streams/memory_file.h"

#include <algorithm>
#include <cstring>

#include "toolkit/core/memory.h"
#include "toolkit/core/numbers.h"

namespace zntkit {
namespace {

// Keeps sizes and positions representable in the signed 64-bit values that Tell and Seek use.
constexpr std::size_t kMaxSize = PTRDIFF_MAX;

}  // namespace

bool KMemoryFile::OpenMemory(void* buffer, std::size_t size, bool growable) {
    // A null block is accepted only for a growable stream that starts empty.
    if (!buffer && (size != 0 || !growable)) return false;
    buffer_ = static_cast<std::byte*>(buffer);
    capacity_ = size_ = std::min(size, kMaxSize);
    position_ = 0;
    growable_ = growable;
    return true;
}

void KMemoryFile::Close() {
    buffer_ = nullptr;
    capacity_ = size_ = position_ = 0;
    growable_ = false;
}

std::size_t KMemoryFile::Read(void* buffer, std::size_t count) {
    count = buffer ? std::min(count, size_ - position_) : 0;
    if (count > 0) std::memcpy(buffer, buffer_ + position_, count);
    position_ += count;
    return count;
}

bool KMemoryFile::ReadValueBytes(std::span<std::byte> value, bool) {
    // Checking the length first means a value that is cut off moves neither bytes nor position.
    return value.size() <= size_ - position_ && Read(value.data(), value.size()) > 0;
}

char* KMemoryFile::ReadString(char* buffer, int size) {
    if (!buffer || size < 1 || IsEOF()) return nullptr;
    // One byte is held back for the terminator, so a size of 1 yields an empty string and no
    // progress.
    const std::size_t most = std::min<std::size_t>(size - 1, size_ - position_);
    const std::string_view ahead(reinterpret_cast<const char*>(buffer_ + position_), most);
    const std::size_t line_feed = ahead.find('\n');
    buffer[Read(buffer, line_feed == std::string_view::npos ? most : line_feed + 1)] = '\0';
    return buffer;
}

// When the block can't grow, the stream carries on as a fixed one.
void KMemoryFile::Grow(std::size_t shortfall) {
    if (shortfall >= kMaxSize - capacity_) return;
    // At least doubles the block: with capacity 100, a shortfall of 10 gives 200 and one of 150
    // gives 251.
    const std::size_t capacity = capacity_ + std::max(shortfall + 1, capacity_);
    if (void* block = KReallocHook(buffer_, capacity_, capacity)) {
        buffer_ = static_cast<std::byte*>(block);
        capacity_ = capacity;
    }
}

std::size_t KMemoryFile::Write(const void* buffer, std::size_t count) {
    if (!buffer) return 0;
    if (growable_ && count > capacity_ - position_) Grow(count - (capacity_ - position_));
    count = std::min(count, capacity_ - position_);
    if (count > 0) std::memcpy(buffer_ + position_, buffer, count);
    position_ += count;
    size_ = std::max(size_, position_);
    return count;
}

void KMemoryFile::Seek(KSeekOrigin origin, std::int64_t offset) {
    const auto size = static_cast<std::int64_t>(size_);
    std::int64_t target = 0;
    switch (origin) {
        case KSeekOrigin::kStart: target = offset; break;
        case KSeekOrigin::kCurrent: target = SaturatingAdd(Tell(), offset); break;
        // With 100 bytes of data, an offset of 10 lands on 90. Saturation keeps extreme offsets
        // from overflowing before the clamp.
        case KSeekOrigin::kEnd: target = SaturatingSubtract(size, offset); break;
    }
    SetPosition(std::clamp<std::int64_t>(target, 0, size));
}

void KMemoryFile::SetPosition(std::int64_t position) {
    if (IsValidIndex(position, size_ + 1)) position_ = static_cast<std::size_t>(position);
}

}  // namespace zntkit
