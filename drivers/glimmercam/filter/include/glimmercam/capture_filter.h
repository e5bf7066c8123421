// The camera's capture filter: its class, its private property set, and its installation as
// the video input device "Orvo GLIMMERCAM Video Capture Device".
//
// The filter has two output pins, "Capture" (pin category capture) and "Preview" (preview),
// each offering YUY2 and RGB24 at 320 x 240 and up to 30 frames a second (IAMStreamConfig).
// Every frame is a live scene with the camera's registers applied; a frame counter and the
// stream time are drawn in the picture.
#pragma once

#include <cstdint>
#include <string>

#include "glimmercam/export.h"
#include "win/windef.h"

namespace glimmercam {

// {3E8A6C15-72D4-4B9E-A1F0-5D27C84B9E31}
inline constexpr GUID kCaptureFilterClass = {
    0x3E8A6C15, 0x72D4, 0x4B9E, {0xA1, 0xF0, 0x5D, 0x27, 0xC8, 0x4B, 0x9E, 0x31}};
inline constexpr const char* kCaptureFilterName = "Orvo GLIMMERCAM Capture Filter";

inline constexpr int kFrameWidth = 320;
inline constexpr int kFrameHeight = 240;

// The private property set, through the filter's IKsPropertySet, with no instance data.
inline constexpr GUID kPrivatePropertySet = {
    0xA5E03C72, 0x6D19, 0x4B88, {0x8F, 0x2E, 0x37, 0xC9, 0x50, 0xB1, 0x4D, 0x0A}};
enum PrivateProperty : DWORD {
    // Set, 4 bytes (not looked at): keeps the picture now as the still image.
    kPropertyCapture = 0,
    // Get: copies the next part of the still image into the buffer (as much as fits) and
    // answers its size; once all of it was copied, answers 0 bytes until the next still.
    kPropertyCopyFrom = 1,
    // Get, 4 bytes: 1 while a still image is kept, else 0.
    kPropertyPicSavedStatus = 2,
    // Get: takes a new still image and copies it from its start, as kPropertyCopyFrom does.
    kPropertyCopyFromTakePic = 3,
    // Set, 4 bytes (not looked at): both pins stop delivering frames / deliver them again.
    kPropertyStopVideo = 4,
    kPropertyStartVideo = 5,
    // Set, 4 bytes: a non-zero value stops the capture pin's frames, 0 lets them flow again.
    kPropertyDisableCapturePin = 6,
};

// The still image: a bitmap header followed by the picture, 24 bits a pixel, rows from the
// bottom.
inline constexpr std::uint32_t kStillImageSize = 40 + kFrameWidth * kFrameHeight * 3;

// Registers the capture filter's class (in-process server `modulePath`, by default this
// library) and the video input device under the media framework's video input category.
// glimmercam::install calls it. False when a registry write failed.
GLIMMERCAM_API bool installCaptureFilter(const std::string& modulePath = {});

} // namespace glimmercam
