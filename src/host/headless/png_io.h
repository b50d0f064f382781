// PNG files of the screen: the frame written and read as a palette PNG, RGB pixels written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/frame.h"
#include "host/headless/atomic_file.h"

namespace aromatics {

// Each file is written whole or not at all (see AtomicFile): a file of that name is replaced
// only by a complete one.
// Writes the frame as a 4-bit palette PNG of the eight colours; false (with `error` set) on
// failure.
bool WritePng(const Frame& frame, const std::string& path, std::string& error);
// The same into the file's temporary, closed but not yet published (a shot publishes its two
// files together).
bool WritePng(const Frame& frame, AtomicFile& file, std::string& error);
// Writes 8-bit RGB pixels (three bytes each, rows from the top) as a PNG; false (with `error`
// set) on failure.
bool WriteRgbPng(int width, int height, const std::vector<uint8_t>& rgb, const std::string& path,
                 std::string& error);
// Reads a 640 × 400 PNG whose every pixel is one of the eight palette colours into a frame;
// false (with `error` set) otherwise.
bool ReadPng(const std::string& path, Frame& frame, std::string& error);

}  // namespace aromatics
