#pragma once

#include "toolkit/core/string.h"

namespace zntkit {

class KFbx;

struct KFbxCreationTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    bool operator==(const KFbxCreationTime&) const = default;
};

// The resolution of the camera that was current when the file was written.
struct KFbxCameraResolution {
    bool in_use = false;
    KString camera_name;
    KString resolution_mode;
    double width = 0.0;
    double height = 0.0;

    void Reset() { *this = {}; }
};

// What the header extension of an FBX file says.
class KFbxFileHeaderInfo {
public:
    virtual ~KFbxFileHeaderInfo() = default;

    virtual void Reset() { *this = {}; }
    // Called while the header extension is the file's current block. False fails the open.
    virtual bool ReadExtendedHeaderInformation(KFbx&) { return true; }

    KFbxCameraResolution camera_resolution;
    bool has_creation_time = false;
    KFbxCreationTime creation_time;
    KString creator;
    bool ple = false;
};

}  // namespace zntkit
