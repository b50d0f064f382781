// Frames as PNG files: writing the composed screen as a 4-bit palette image, reading a golden
// image (of any colour type) back into colours.
#include "host/headless/png_io.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace aromatics {
namespace {

constexpr size_t kRowBytes = static_cast<size_t>(kScreenWidth) * 3;
constexpr size_t kPackedRowBytes = static_cast<size_t>(kScreenWidth) / 2;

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

// A file closed on every way out.
struct File {
  std::FILE* f;
  explicit File(std::FILE* file) : f(file) {}
  ~File() {
    if (f != nullptr) std::fclose(f);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
};

// An image to write: its rows, and for a palette image its colours.
struct PngImage {
  int width = 0, height = 0;
  int bit_depth = 8;
  int colour_type = PNG_COLOR_TYPE_RGB;
  std::vector<png_color> palette;
  std::vector<png_bytep> rows;
  // Run-length matching at the lowest level: for screens, nearly all that the default search
  // finds in a fraction of its time.
  bool run_length = false;
};

// Writes the image into the file's temporary and closes it; the caller publishes it.
bool WriteImage(const PngImage& image, AtomicFile& file, std::string& error) {
  if (!file.Open(error)) return false;
  const std::string& path = file.path();
  // Everything with a destructor is built before setjmp, so a jump back skips none of it.
  PngErrors errors;
  PngSink sink{file.stream()};
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, OnPngError, OnPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    file.Drop();
    error = "cannot write " + path + ": out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    file.Drop();
    error = "cannot write " + path + ": " +
            (sink.write_errno != 0 ? std::strerror(sink.write_errno) : errors.message);
    return false;
  }
  png_set_write_fn(png, &sink, WriteToSink, FlushSink);
  png_set_IHDR(png, info, image.width, image.height, image.bit_depth, image.colour_type,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!image.palette.empty()) {
    png_set_PLTE(png, info, image.palette.data(), static_cast<int>(image.palette.size()));
  }
  // Mostly flat colours: filtering gains little and costs most of the time.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  if (image.run_length) {
    png_set_compression_strategy(png, Z_RLE);
    png_set_compression_level(png, 1);
  }
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(image.rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file.Close(error);
}

bool WriteAndPublish(const PngImage& image, const std::string& path, std::string& error) {
  AtomicFile file(path);
  return WriteImage(image, file, error) && file.Publish(error);
}

}  // namespace

bool WritePng(const Frame& frame, AtomicFile& file, std::string& error) {
  // Four bits per pixel, two pixels a byte, the left one in the high half.
  std::vector<png_byte> packed(kPackedRowBytes * kScreenHeight);
  for (size_t i = 0; i < packed.size(); ++i) {
    packed[i] =
        static_cast<png_byte>(((frame.pixels[2 * i] & 7) << 4) | (frame.pixels[2 * i + 1] & 7));
  }
  PngImage image;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.bit_depth = 4;
  image.colour_type = PNG_COLOR_TYPE_PALETTE;
  image.run_length = true;
  for (const Rgb& c : kPalette) image.palette.push_back({c.r, c.g, c.b});
  for (int y = 0; y < kScreenHeight; ++y) image.rows.push_back(packed.data() + kPackedRowBytes * y);
  return WriteImage(image, file, error);
}

bool WritePng(const Frame& frame, const std::string& path, std::string& error) {
  AtomicFile file(path);
  return WritePng(frame, file, error) && file.Publish(error);
}

bool WriteRgbPng(int width, int height, const std::vector<uint8_t>& rgb, const std::string& path,
                 std::string& error) {
  const size_t row_bytes = static_cast<size_t>(width) * 3;
  if (width <= 0 || height <= 0 || rgb.size() != row_bytes * height) {
    error = "cannot write " + path + ": the pixels do not match the size";
    return false;
  }
  PngImage image;
  image.width = width;
  image.height = height;
  for (int y = 0; y < height; ++y) {
    image.rows.push_back(const_cast<png_bytep>(rgb.data()) + row_bytes * y);
  }
  return WriteAndPublish(image, path, error);
}

bool ReadPng(const std::string& path, Frame& frame, std::string& error) {
  std::vector<png_byte> rgb(kRowBytes * kScreenHeight);
  std::vector<png_bytep> rows(kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) rows[y] = rgb.data() + kRowBytes * y;

  File file(std::fopen(path.c_str(), "rb"));
  if (file.f == nullptr) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  png_byte signature[8];
  if (std::fread(signature, 1, 8, file.f) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
    error = path + " is not a PNG file";
    return false;
  }
  PngErrors errors;
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, OnPngError, OnPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "cannot read " + path + ": out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = "cannot read " + path + ": " + errors.message;
    return false;
  }
  png_init_io(png, file.f);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (width != kScreenWidth || height != kScreenHeight) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = path + " is " + std::to_string(width) + "x" + std::to_string(height) + ", not 640x400";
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
    error = path + ": unexpected pixel layout";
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
      error = path + where;
      return false;
    }
    frame.pixels[i] = static_cast<uint8_t>(colour);
  }
  return true;
}

}  // namespace aromatics
