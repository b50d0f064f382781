// Frames as PNG files: writing the composed screen, reading a golden image back into colours.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"

namespace aromatics {
namespace {

constexpr size_t kRowBytes = static_cast<size_t>(kScreenWidth) * 3;

// libpng reports errors through a callback that must not return; it keeps the message here and
// jumps back to the setjmp of the call in progress.
struct PngErrors {
  char message[256] = "";
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
  std::snprintf(errors->message, sizeof errors->message, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Where libpng's output goes; a failed write keeps its errno for the message.
struct PngSink {
  std::FILE* f;
  int write_errno = 0;
};

void WriteToSink(png_structp png, png_bytep data, size_t length) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, length, sink->f) != length) {
    sink->write_errno = errno != 0 ? errno : EIO;
    png_error(png, "write failed");
  }
}

void FlushSink(png_structp png) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  if (std::fflush(sink->f) != 0) {
    sink->write_errno = errno != 0 ? errno : EIO;
    png_error(png, "write failed");
  }
}

uint32_t Packed(uint8_t r, uint8_t g, uint8_t b) {
  return (r << 16) | (g << 8) | b;
}

void SetError(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
}

// A file closed on every way out.
struct File {
  std::FILE* f;
  explicit File(std::FILE* file) : f(file) {}
  ~File() {
    if (f != nullptr) std::fclose(f);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  bool Close() {
    const bool ok = std::fclose(f) == 0;
    f = nullptr;
    return ok;
  }
};

}  // namespace

bool WritePng(const Frame& frame, const std::string& path, std::string* error) {
  std::vector<uint8_t> rgb(kRowBytes * kScreenHeight);
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    const Rgb c = kPalette[frame.pixels[i] & 7];
    rgb[i * 3] = c.r;
    rgb[i * 3 + 1] = c.g;
    rgb[i * 3 + 2] = c.b;
  }
  return WriteRgbPng(kScreenWidth, kScreenHeight, rgb, path, error);
}

bool WriteRgbPng(int width, int height, const std::vector<uint8_t>& rgb, const std::string& path,
                 std::string* error) {
  // Everything with a destructor is built before setjmp, so a jump back skips none of it.
  const size_t row_bytes = static_cast<size_t>(width) * 3;
  if (width <= 0 || height <= 0 || rgb.size() != row_bytes * height) {
    SetError(error, "cannot write " + path + ": the pixels do not match the size");
    return false;
  }
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(rgb.data()) + row_bytes * y;

  File file(std::fopen(path.c_str(), "wb"));
  if (file.f == nullptr) {
    SetError(error, "cannot write " + path + ": " + std::strerror(errno));
    return false;
  }
  PngErrors errors;
  PngSink sink{file.f};
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, OnPngError, OnPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    SetError(error, "cannot write " + path + ": out of memory");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    SetError(error, "cannot write " + path + ": " +
                        (sink.write_errno != 0 ? std::strerror(sink.write_errno) : errors.message));
    return false;
  }
  png_set_write_fn(png, &sink, WriteToSink, FlushSink);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Mostly flat colours: filtering gains little and costs most of the time.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (!file.Close()) {
    SetError(error, "cannot write " + path + ": " + std::strerror(errno));
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, Frame& frame, std::string* error) {
  std::vector<png_byte> rgb(kRowBytes * kScreenHeight);
  std::vector<png_bytep> rows(kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) rows[y] = rgb.data() + kRowBytes * y;

  File file(std::fopen(path.c_str(), "rb"));
  if (file.f == nullptr) {
    SetError(error, "cannot read " + path + ": " + std::strerror(errno));
    return false;
  }
  png_byte signature[8];
  if (std::fread(signature, 1, 8, file.f) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
    SetError(error, path + " is not a PNG file");
    return false;
  }
  PngErrors errors;
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, OnPngError, OnPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    SetError(error, "cannot read " + path + ": out of memory");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    SetError(error, "cannot read " + path + ": " + errors.message);
    return false;
  }
  png_init_io(png, file.f);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (width != kScreenWidth || height != kScreenHeight) {
    png_destroy_read_struct(&png, &info, nullptr);
    SetError(error, path + " is " + std::to_string(width) + "x" + std::to_string(height) +
                        ", not 640x400");
    return false;
  }
  // Whatever the file's colour type, read it as 8-bit RGB.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != kRowBytes) {
    png_destroy_read_struct(&png, &info, nullptr);
    SetError(error, path + ": unexpected pixel layout");
    return false;
  }
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);

  uint32_t palette[8];
  for (int c = 0; c < 8; ++c) palette[c] = Packed(kPalette[c].r, kPalette[c].g, kPalette[c].b);
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    const png_byte* p = &rgb[i * 3];
    int colour = -1;
    for (int c = 0; c < 8 && colour < 0; ++c) {
      if (palette[c] == Packed(p[0], p[1], p[2])) colour = c;
    }
    if (colour < 0) {
      char where[128];
      std::snprintf(where, sizeof where,
                    ": pixel (%zu, %zu) is #%02X%02X%02X, not a palette colour", i % kScreenWidth,
                    i / kScreenWidth, p[0], p[1], p[2]);
      SetError(error, path + where);
      return false;
    }
    frame.pixels[i] = static_cast<uint8_t>(colour);
  }
  return true;
}

}  // namespace aromatics
