// The golden-file helpers: missing, matching and differing goldens, and the update mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/headless/png_io.h"
#include "host/temp_dir.h"
#include "support/scenario.h"

namespace aromatics {
namespace {

TEST(Golden, ActualFilesSitBesideTheGolden) {
  EXPECT_EQ(ActualPathFor("/g/flow/end.txt"), "/g/flow/end-ACTUAL.txt");
  EXPECT_EQ(ActualPathFor("/g/title.png"), "/g/title-ACTUAL.png");
}

TEST(Golden, TextIsCreatedComparedAndReportedByLine) {
  TempDir dir;
  const std::string golden = dir / "sub/screen.txt", actual = dir / "sub/screen-ACTUAL.txt";

  // The third argument selects update mode, off here. The temp directory is new, so no golden
  // exists; the check fails, names the variable that would create it, and still writes the actual
  // text into the "sub" directory.
  GoldenCheck missing = CheckTextGolden("a\nb\n", golden, false);
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.message.find("AROMATICS_UPDATE_GOLDEN=1"), std::string::npos);
  EXPECT_EQ(ReadFile(actual), "a\nb\n");

  // Update mode writes the golden and also deletes the ACTUAL file left by the failed check above.
  EXPECT_TRUE(CheckTextGolden("a\nb\n", golden, true).ok);
  EXPECT_EQ(ReadFile(golden), "a\nb\n");
  EXPECT_FALSE(std::filesystem::exists(actual));

  EXPECT_TRUE(CheckTextGolden("a\nb\n", golden, false).ok);

  GoldenCheck differs = CheckTextGolden("a\nc\n", golden, false);
  EXPECT_FALSE(differs.ok);
  EXPECT_EQ(differs.message,
            golden + " differs at line 2\n  golden: b\n  actual: c\nactual text in " + actual);
  EXPECT_EQ(ReadFile(actual), "a\nc\n");

  GoldenCheck shorter = CheckTextGolden("a\n", golden, false);
  EXPECT_NE(shorter.message.find("actual: (end of file)"), std::string::npos) << shorter.message;

  EXPECT_TRUE(CheckTextGolden("a\nb\n", golden, false).ok);
  EXPECT_FALSE(std::filesystem::exists(actual)) << "a stale ACTUAL file is removed";
}

TEST(Golden, FramesAreComparedPixelForPixel) {
  TempDir dir;
  const std::string golden = dir / "screen.png", actual = dir / "screen-ACTUAL.png";
  auto frame = std::make_unique<Frame>();
  frame->pixels.fill(1);
  EXPECT_FALSE(CheckFrameGolden(*frame, golden, false).ok);
  EXPECT_TRUE(std::filesystem::exists(actual));
  ASSERT_TRUE(CheckFrameGolden(*frame, golden, true).ok);
  EXPECT_TRUE(CheckFrameGolden(*frame, golden, false).ok);

  // Pixels are stored row by row, index = y * width + x, so these two are (10, 3) and (2, 7). The
  // box spans both, while "first" follows storage order: row 3 comes before row 7 although its x
  // is larger.
  frame->pixels[3 * kScreenWidth + 10] = 6;
  frame->pixels[7 * kScreenWidth + 2] = 6;
  GoldenCheck differs = CheckFrameGolden(*frame, golden, false);
  EXPECT_FALSE(differs.ok);
  EXPECT_EQ(differs.message.substr(0, differs.message.find('\n')),
            golden +
                ": 2 pixels differ, within x 2..10, y 3..7; first at (10, 3): golden colour 1, "
                "actual colour 6");
  Frame written;
  std::string error;
  // Reading the ACTUAL image back shows that colour numbers survive the PNG round trip.
  ASSERT_TRUE(ReadPng(actual, written, error)) << error;
  EXPECT_EQ(written.At(10, 3), 6);
}

}  // namespace
}  // namespace aromatics
