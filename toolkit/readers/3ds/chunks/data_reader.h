/*
 * Turns the bytes of a chunk into the structs of chunk_data.h. Calling the reader hands each
 * argument to the Read overload for its type; the overloads for structs call the reader again with
 * their members, down to the primitive readers, which take numbers, texts and points from the
 * current file. A pending error is tested before each field, so the fields after a failure keep
 * the values they had. The order of the arguments is the order in the file and must stay so.
 */
#pragma once

#include <type_traits>

#include "toolkit/readers/3ds/chunks/primitives.h"

namespace zntkit {

// Reads the data of one chunk, which is `size` bytes from the position of the current file. Reading stops at
// the first error. An array that can't fit the chunk is ERR_INVALID_CHUNK, before anything is allocated.
class FtkDataReader {
public:
    // The file must already stand at the start of the chunk's data, because the end is worked out
    // once from that position.
    FtkDataReader(FtkContext& context, std::uint32_t size)
        : context_(context), end_(FtkTell(context) + size) {}

    // A temporary such as Text{...} can be passed too: inside the pack it has a name, so it binds
    // to the Text& overload.
    template <class... Fields>
    void operator()(Fields&&... fields) {
        ((FtkErrorPending(context_) ? void() : Read(fields)), ...);
    }

    // For items that have no padding, and so lie in memory as they do in the file.
    template <class Item>
    void ReadItems(FtkArray<Item>& items, std::size_t count) {
        static_assert(std::is_trivially_copyable_v<Item>);
        if (!HasRoomFor(count, sizeof(Item))) return;
        items.resize(count);
        // One block read will do when the host has the file's byte order or an item is a single
        // byte. Otherwise each item goes through Read.
        if constexpr (std::endian::native == std::endian::little || sizeof(Item) == 1) {
            FtkReadBytes(context_, std::as_writable_bytes(std::span(items)));
        } else {
            for (Item& item : items)
                (*this)(item);
        }
    }

private:
    struct Text {
        std::string& text;
        std::size_t length;
    };
    // Adds nothing to Text but a type of its own, which selects the fixed-string reader.
    struct FixedText : Text {};

    // A key takes at least a four-byte frame and two bytes of flags; the parameters may be absent.
    static constexpr std::size_t kShortestKeyHeader = 6;

    // Pushes nothing more when an error is already pending. With end_ at 120 and the position at
    // 100, three items of 6 bytes fit, as they reach 118, but a fourth would reach 124 and the
    // count is refused.
    bool HasRoomFor(std::uint64_t count, std::size_t item_size) {
        if (FtkErrorPending(context_)) return false;
        return FtkTell(context_) + count * item_size <= end_ ||
               FtkPushError(context_, FtkError::ERR_INVALID_CHUNK);
    }

    template <class Number>
    requires std::is_arithmetic_v<Number>
    void Read(Number& number) { FtkReadNumber(context_, number); }

    template <class Item, std::size_t Count>
    void Read(std::array<Item, Count>& items) {
        for (Item& item : items)
            (*this)(item);
    }

    template <class Item>
    void Read(FtkArray<Item>& items) {
        ReadItems(items, FtkReadWord(context_));
    }

    template <class Value>
    void Read(FtkTrack<Value>& track) {
        const FtkTrackHeader header = FtkReadTrackHeader(context_);
        track.flags = header.flags;
        track.reserved = header.reserved;
        // The 32-bit count comes from the file, so it is held against the chunk before two arrays
        // are sized by it.
        if (!HasRoomFor(header.key_count, kShortestKeyHeader)) return;
        track.keys.resize(header.key_count);
        track.values.resize(header.key_count);
        // A key and its value alternate in the file but are kept in parallel arrays.
        for (std::size_t i = 0; i < track.keys.size(); ++i)
            (*this)(track.keys[i], track.values[i]);
    }

    void Read(Text& field) { field.text = FtkReadNewString(context_, field.length); }
    void Read(FixedText& field) { field.text = FtkReadNewFixedString(context_, field.length); }
    void Read(std::string& name) { (*this)(Text{name, kFtkNameLength}); }
    // A point and a texture vertex are std::array types too; these plain overloads win over the
    // template above.
    void Read(FtkPoint& point) { point = FtkReadPoint(context_); }
    void Read(FtkTexVert& pair) { pair = FtkReadTexVert(context_); }
    void Read(FtkFace& face) { face = FtkReadFace(context_); }
    void Read(FtkKey& key) { key = FtkReadKeyHeader(context_); }
    void Read(FtkNoValue&) {}

    void Read(FtkDepthFade& d) { (*this)(d.near_plane, d.near_amount, d.far_plane, d.far_amount); }
    void Read(FtkLayerFog& d) { (*this)(d.lower_z, d.upper_z, d.density, d.kind); }
    void Read(FtkOrthoView& d) { (*this)(d.width, d.target); }
    void Read(FtkUserView& d) {
        (*this)(d.width, d.horizontal_angle, d.vertical_angle, d.back_angle, d.target);
    }
    void Read(FtkViewportData& d) {
        (*this)(d.flags, d.reserved, d.view_kind, d.zoom, d.center, d.horizontal_angle, d.vertical_angle,
                FixedText{{d.camera_name, kFtkViewportCameraLength}});
    }
    void Read(FtkViewportSize& d) { (*this)(d.x, d.y, d.width, d.height); }
    void Read(FtkMaterialGroup& d) { (*this)(d.material_name, d.faces); }
    void Read(FtkMappingInfo& d) {
        (*this)(d.map_type, d.tiling, d.icon_position, d.icon_scale, d.icon_matrix, d.planar_icon_width,
                d.planar_icon_height, d.cylindrical_icon_height);
    }
    void Read(FtkCubicReflection& d) { (*this)(d.reserved, d.flags, d.map_size, d.frame_step); }
    void Read(FtkSpotCone& d) { (*this)(d.target, d.hotspot, d.falloff); }
    void Read(FtkShadowSettings& d) { (*this)(d.bias, d.filter, d.map_size); }
    void Read(FtkCameraView& d) { (*this)(d.position, d.target, d.roll, d.lens); }
    void Read(FtkCameraRanges& d) { (*this)(d.near_range, d.far_range); }
    void Read(FtkKeyFrameHeader& d) { (*this)(d.revision, Text{d.file_name, kFtkPathLength}, d.frame_count); }
    void Read(FtkSegment& d) { (*this)(d.first_frame, d.last_frame); }
    void Read(FtkNodeHeader& d) { (*this)(d.name, d.flags, d.parent_id); }
    void Read(FtkBoundingBox& d) { (*this)(d.minimum, d.maximum); }
    void Read(FtkRotation& d) { (*this)(d.radians, d.axis); }

    FtkContext& context_;
    std::uint64_t end_;
};

}  // namespace zntkit
