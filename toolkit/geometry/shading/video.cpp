/*
 * Declares a clip's properties, copies clips and hands a clip's names to the texture or light it
 * gets connected to. The absolute file name is the Path property, while the relative name is a
 * plain field, so the two travel by different routes when a clip is copied. ConnectNotify triggers
 * the handover through HandNamesTo; later changes go through the setters and SharedFileName.
 */
#include "toolkit/geometry/shading/video.h"

#include "toolkit/geometry/shading/shared_file_name.h"
#include "toolkit/geometry/shading/texture.h"
#include "toolkit/object/property/property_setup.h"

namespace zntkit {

void KFbxVideo::Construct(const KFbxObject* source) {
    KFbxTakeNodeContainer::Construct(source);
    // Registers this video's own error_, the one GetError returns, not that of the source.
    SetErrorObject(&error_);
}

bool KFbxVideo::ConstructProperties(bool force) {
    KFbxTakeNodeContainer::ConstructProperties(force);
    const PropertySetup setup(*this, force);
    setup.Declare(FrameRate, "FrameRate", DataType::kNumber, 0.0);
    setup.Declare(LastFrame, "LastFrame", DataType::kInteger, 0);
    setup.Declare(Width, "Width", DataType::kInteger, 0);
    setup.Declare(Height, "Height", DataType::kInteger, 0);
    // GetFileName reads this property; there is no field for the absolute name.
    setup.Declare(Path, "Path", DataType::kXRefUrl, "");
    setup.Declare(StartFrame, "StartFrame", DataType::kInteger, 0);
    setup.Declare(StopFrame, "StopFrame", DataType::kInteger, 0);
    setup.Declare(PlaySpeed, "PlaySpeed", DataType::kNumber, 0.0);
    setup.Declare(Offset, "Offset", DataType::kTime, KTime());
    setup.Declare(InterlaceMode, "InterlaceMode", DataType::kEnum, Interlacing::kNone)
        .Items({"None", "Fields", "HalfEven", "HalfOdd", "FullEven", "FullOdd", "FullEvenOdd"});
    setup.Declare(FreeRunning, "FreeRunning", DataType::kBool, false);
    setup.Declare(Loop, "Loop", DataType::kBool, false);
    setup.Declare(AccessMode, "AccessMode", DataType::kEnum, Access::kDisk)
        .Items({"Disk", "Memory", "DiskAsync"});
    return true;
}

KFbxObject* KFbxVideo::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [&](KFbxVideo& clone) {
        if (type == CloneType::kCopy) {
            clone.Copy(*this);
        } else {
            // These values are not properties, so an instance has to receive them here.
            clone.CopyMembers(*this);
        }
    });
}

KFbxVideo& KFbxVideo::Copy(const KFbxVideo& other) {
    if (&other == this) return *this;
    KFbxTakeNodeContainer::Copy(other);
    CopyPropertiesFrom(other);
    CopyMembers(other);
    return *this;
}

// Leaves out the absolute name, which Copy brings with the properties, and error_, which stays
// each video's own.
void KFbxVideo::CopyMembers(const KFbxVideo& other) {
    use_mip_map_ = other.use_mip_map_;
    original_format_ = other.original_format_;
    original_file_name_ = other.original_file_name_;
    relative_file_name_ = other.relative_file_name_;
}

bool KFbxVideo::SetFileName(TextView name) {
    return SharedFileName(SharedFileName::Which::kAbsolute, name).SpreadFrom(*this);
}

bool KFbxVideo::SetRelativeFileName(TextView name) {
    return SharedFileName(SharedFileName::Which::kRelative, name).SpreadFrom(*this);
}

bool KFbxVideo::ConnectNotify(const KFbxConnectionNotify& notify) {
    // Acts only when a connection is made, seen from the destination, between this video's root
    // property and the root property of another object. Connections between other properties hand
    // over nothing, and a disconnection takes no name back.
    if (notify.state == KFbxConnectionNotify::State::kConnected &&
        notify.direction == KFbxConnectionNotify::Direction::kAskedOnDestination &&
        *notify.source == RootProperty && notify.destination->IsRoot()) {
        if (KFbxObject* user = notify.destination->GetOwner()) HandNamesTo(*user);
    }
    // The base class is told of every notification, whether or not names were handed over.
    return KFbxTakeNodeContainer::ConnectNotify(notify);
}

void KFbxVideo::HandNamesTo(KFbxObject& user) const {
    if (auto* texture = KFbxObjectCast<KFbxTexture>(&user)) {
        // The texture refuses an empty file name and keeps the one it has. The media name below
        // has no such check, so an unnamed video empties it.
        texture->SetFileName(GetFileName());
        texture->SetRelativeFileName(relative_file_name_);
        texture->SetMediaName(GetName());
    } else if (user.IsA(BuiltInClass::KFbxLight)) {
        // A light receives the absolute name only.
        user.RootProperty.FindChild("FileName").Set(GetFileName());
    }
}

}  // namespace zntkit
