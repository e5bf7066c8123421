// Saving a still picture as a PNG file in the user's pictures folder: the folder the user keeps
// pictures in, a name from the time it was taken that never replaces an earlier picture, and a
// write that leaves either the whole file or nothing.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A picture in 32-bit pixels (blue, green, red, unused in memory), rows from the top.
struct StillPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Reads the capture filter's still: a bitmap information header, then 24-bit rows padded to 4
// bytes, from the bottom unless the height is negative. Nothing when the bytes are not such a
// picture (short, another depth, compressed, absurd sizes).
std::optional<StillPicture> DecodeStillBitmap(std::span<const std::uint8_t> bytes);

// The user's pictures folder: XDG_PICTURES_DIR of user-dirs.dirs in $XDG_CONFIG_HOME (or
// ~/.config), as the xdg-user-dirs convention writes it; else ~/Pictures.
std::filesystem::path PicturesFolder();

// "Vistrel-YYYYMMDD-HHMMSS.png" for `when` in local time; `number` 2 and up adds "-2", "-3" ...
std::string StillFileName(std::time_t when, int number);

struct StillSaveResult {
    std::filesystem::path file;   // the file written, when saved
    std::filesystem::path folder; // where it was to go
    std::string error;            // empty when saved; else why not, for the user
    bool saved() const { return error.empty(); }
};

// Writes `picture` into `folder` (created when missing) under the first free name of `when`.
// The PNG is written to a hidden temporary file, flushed, then renamed without replacing, so a
// full disk or a crash leaves no partial picture under a real name.
StillSaveResult SaveStillPng(const std::filesystem::path& folder, const StillPicture& picture,
                             std::time_t when);
