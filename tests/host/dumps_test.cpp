// Screen dumps: the text dump's layout, and PNG files written and read back.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/machine.h"
#include "host/common/screen_text.h"
#include "host/headless/png_io.h"
#include "host/headless/text_dump.h"
#include "host/temp_dir.h"
#include "support/fake_host.h"

namespace aromatics {
namespace {

// Checks the two ways a screen leaves the program, as text and as a PNG picture. The text cases
// draw on a Machine over a fake host, then compare exact rows, attribute codes and the closing
// state line. The picture cases write a frame to a temporary directory and read it back, then feed
// the reader files it must refuse. Failures come back as false plus a message in the error string,
// so both are checked.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops the line feeds, so "a\nb\n" gives two entries and no empty third one.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(TextDump, RowsKeepTheirColumnsAttributesAndTheStateLine) {
  testing::FakeHost host;
  Machine m(host);
  m.SetTextCursor(0, 2);
  m.PutText("A漢B", false);
  m.SetCellAttribute(1, 2, 0xE5);  // the left half of 漢 only
  m.SetTextColor(4);
  m.SetTextCursor(76, 24);
  m.PutText("ｱ字", false);           // a half-width kana and a full-width character at the end
  m.SetCellAttribute(76, 24, 0x00);  // hidden: its character is still dumped
  // Moved last, so the state line must show this position and not where the text at the right edge
  // ended.
  m.SetTextCursor(5, 3);

  const std::vector<std::string> lines = Lines(TextDump(m));
  // Text rows are entries 0 to 24, the heading is 25, attribute row r is 26 + r and the state line
  // is 51.
  ASSERT_EQ(lines.size(), 25u + 1 + 25 + 1);
  EXPECT_EQ(lines[0], std::string(80, ' '));
  EXPECT_EQ(lines[2], "A漢B" + std::string(76, ' '));
  EXPECT_EQ(lines[24], std::string(76, ' ') + "ｱ字" + " ");
  EXPECT_EQ(lines[25], "attributes");

  const std::string& row2 = lines[26 + 2];
  // Two hex digits a cell with a blank between cells, none after the last: 239 characters, so
  // column c starts at 3 * c.
  ASSERT_EQ(row2.size(), 80u * 3 - 1);
  EXPECT_EQ(row2.substr(0, 15), "E1 E5 E1 E1 E1 ");
  const std::string& row24 = lines[26 + 24];
  // 字 fills columns 77 and 78, both 81 from colour 4; column 79 was not written and keeps E1.
  EXPECT_EQ(row24.substr(76 * 3), "00 81 81 E1");
  EXPECT_EQ(lines[51], "cursor 5 3 colour 4 active 0 display 1");
}

TEST(TextDump, CellsTextTakesAFullWidthCharacterOnceFromEitherHalf) {
  testing::FakeHost host;
  Machine m(host);
  m.PutText("x漢y", false);
  EXPECT_EQ(CellsText(m, 0, 0, 4), "x漢y");
  EXPECT_EQ(CellsText(m, 1, 0, 1), "漢");
  EXPECT_EQ(CellsText(m, 2, 0, 2), "漢y");   // starting on the right half
  EXPECT_EQ(CellsText(m, 78, 0, 10), "  ");  // clipped at the right edge
}

Frame Pattern() {
  Frame f;
  // Values stay within the palette's 0 to 7. Runs of three pixels and a shift of five per row make
  // a displaced pixel or row show up: x = 3, y = 1 gives 1 + 5 = 6.
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) f.pixels[y * kScreenWidth + x] = (x / 3 + y * 5) % 8;
  }
  return f;
}

TEST(Png, WrittenFramesReadBackPixelForPixelFromAFourBitPaletteImage) {
  TempDir dir;
  const Frame original = Pattern();
  std::string error;
  ASSERT_TRUE(WritePng(original, dir / "f.png", error)) << error;
  Frame back;
  ASSERT_TRUE(ReadPng(dir / "f.png", back, error)) << error;
  EXPECT_TRUE(back.pixels == original.pixels);

  // The header chunk: signature (8), length (4), "IHDR", width, height, bit depth, colour type.
  std::ifstream in(dir / "f.png", std::ios::binary);
  // 8 + 4 + 4 + 4 + 4 = 24 bytes precede the bit depth, so 26 bytes reach the colour type.
  std::vector<char> head(26);
  ASSERT_TRUE(in.read(head.data(), head.size()));
  EXPECT_EQ(std::string(head.data() + 12, 4), "IHDR");
  EXPECT_EQ(head[24], 4);  // bits per pixel
  EXPECT_EQ(head[25], PNG_COLOR_TYPE_PALETTE);
}

// A PNG written straight through libpng, for the files ReadPng must refuse.
void WriteRgbPng(const std::string& path, int w, int h, Rgb colour) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(w) * 3);
  for (int x = 0; x < w; ++x)
    row[x * 3] = colour.r, row[x * 3 + 1] = colour.g, row[x * 3 + 2] = colour.b;
  // One row buffer serves the whole height because the picture has a single colour.
  for (int y = 0; y < h; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

TEST(Png, ReadingRefusesWhatIsNotAScreen) {
  TempDir dir;
  // The temporary stream closes at the end of this statement, so the text is on disk before it is
  // read.
  std::ofstream(dir / "text.png") << "not a picture";
  WriteRgbPng(dir / "small.png", 320, 200, {0, 0, 0});
  // The size is right here, so only the colour can be refused; 128 is hex 80, hence #808080.
  WriteRgbPng(dir / "grey.png", 640, 400, {128, 128, 128});
  struct Case {
    std::string file, error;
  } cases[] = {
      {"missing.png", "cannot read " + (dir / "missing.png") + ": No such file or directory"},
      {"text.png", (dir / "text.png") + " is not a PNG file"},
      {"small.png", (dir / "small.png") + " is 320x200, not 640x400"},
      {"grey.png", (dir / "grey.png") + ": pixel (0, 0) is #808080, not a palette colour"},
  };
  for (const Case& c : cases) {
    Frame f;
    std::string error;
    EXPECT_FALSE(ReadPng(dir / c.file, f, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(Png, WritingIntoAMissingDirectoryFails) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(WritePng(Pattern(), dir / "no/such/dir.png", error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
}  // namespace aromatics
