#pragma once

#include <cstdint>

#include "znt/records.h"

enum LoaderState : std::uint32_t {
    LoaderStateNew = 1,
    LoaderStateOpened,
    LoaderStateImported,
    LoaderStatePrepared,
    LoaderStateDone,  // whether or not the load succeeded
};

// Each option is one byte: zero is off, anything else on. Those marked * are fixed by the first load step.
enum LoaderOption : std::uint32_t {
    LoaderOptionAnimate,        // on by default; when off, a new time leaves camera 0 and vertex caches alone
    LoaderOptionIndexedMeshes,  // * shared vertices and index triangles in place of triangle groups
    LoaderOptionFramePool,      // keep ten frames that Prefetch prepares ahead
    LoaderOptionBoundingBox,    // fill each mesh's bounding box
    LoaderOptionReadCache,      // * take the first frame from the cache file, and serve no other
    LoaderOptionWriteCache,     // * write the first frame to a ".cache" file beside the model
    LoaderOptionBuildRecords,   // on by default; when off, the load builds no frame
    LoaderOptionCount,
};

// Loads one model and serves its frames. Any thread may call it, and nothing is thrown.
// The order of the operations is the binary contract with the host.
struct I3DLoader {
    // Performs one step of the load. Call it with the same path until the state is LoaderStateDone.
    // False when the file can't be opened; a file that fails later shows as a loader without frames.
    virtual bool Load(const char16_t* path) = 0;

    virtual std::uint32_t GetState() = 0;

    // In milliseconds.
    virtual std::int64_t GetDuration() = 0;

    // The frame at a time counted from the start of the animation; false and null when there is none.
    //   copy false           lends the loader's own frame, which the next query changes. ReleaseReference
    //   ends the loan. copy and allocate    makes a new frame, which goes back through FreeFrame. copy alone
    //   fills the block at *frame, of GetMemoryUsage() bytes. Its records are packed without
    //                        alignment.
    // With the pool on, the nearest whole frame is lent whatever the flags say, and times wrap around.
    virtual bool GetFrame(S3DFrame** frame, std::uint32_t milliseconds, bool copy, bool allocate) = 0;

    // As GetFrame, at a fraction of the duration from 0 to 1.
    virtual bool GetFrameAtFraction(S3DFrame** frame, float fraction, bool copy, bool allocate) = 0;

    // Frees an allocated frame, or ends the loan of a lent one. False for null.
    virtual bool FreeFrame(S3DFrame* frame) = 0;

    // False for an unknown option or a null value.
    virtual bool SetOption(std::uint32_t option, const std::uint8_t* value) = 0;

    // Prepares one more frame of the pool.
    virtual void Prefetch() = 0;

    virtual bool NeedsPrefetch() = 0;

    virtual void ReleaseReference() = 0;

    // LoaderOptionCount bytes, valid as long as the loader.
    virtual const std::uint8_t* GetOptions() = 0;

    // The bytes that a frame needs as one block; 0 when there is no frame.
    virtual std::uint64_t GetMemoryUsage() = 0;

    // Frees the loader's own frame, unless a frame is on loan. Without the pool, later frames hold cameras
    // only.
    virtual void FreeCurrentFrame() = 0;

    // In a scene of three or more cameras, what hangs below a camera follows camera record 0 when this is
    // false, and the record converted last when it is true, the default. Always answers true.
    virtual bool SetKeepCameraRecord0(bool keep) = 0;

    // Accepted for the hosts that call it; no record depends on it.
    virtual void SetOneCameraFlag(bool one_camera) = 0;

protected:
    ~I3DLoader() = default;
};

#if !defined(ZNT_BUILDING_LIBRARY)
#define ZNT_EXPORT
#elif defined(_WIN32)
#define ZNT_EXPORT __declspec(dllexport)
#else
#define ZNT_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// Null when there is no memory for a loader, and possibly once the process has begun to end.
ZNT_EXPORT I3DLoader* Allocate3DLoader();

// False for null. Late in the end of the process, what the loader holds may be left to the system.
ZNT_EXPORT bool Release3DLoader(I3DLoader* loader);
}
