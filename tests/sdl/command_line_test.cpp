// The desktop program's command line, run on the real binary: what each argument prints, its
// exit code, and whether a window opened at all (at which size, with which icon).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "host/temp_dir.h"

namespace aromatics {
namespace {

// Where the program runs: with no display at all (any attempt to open a window fails with a
// message of its own), or on SDL's offscreen driver (a 1024 × 768 display) with F1, Y typed
// once its window is open.
enum class Display { kNone, kOffscreen };

struct Case {
  std::string args;
  Display display;
  int exit_code;
  std::string out;     // the first line of stdout
  std::string err;     // all of stderr
  std::string window;  // what the window log holds: empty when no window opened
};

TEST(CommandLine, EachArgumentPrintsExitsAndOpensAsItShould) {
  const std::string see_help = "; see 'aromatics --help'\n";
  const std::string usage = "Usage: aromatics [OPTION]...\n";
  // A window that opens gets the 64-pixel icon; full screen is made before the window shows.
  const std::string windowed = "window 640x400\nicon 64x64\nshown 640x400 windowed\n";
  const std::string full_screen = "window 640x400\nicon 64x64\nshown 640x400 full-screen\n";
  const std::string not_scale = " is not a whole number from 1 to 8" + see_help;
  const Case cases[] = {
      {"--help", Display::kNone, 0, usage, "", ""},
      {"-h", Display::kNone, 0, usage, "", ""},
      {"--version", Display::kNone, 0, "aromatics " AROMATICS_VERSION "\n", "", ""},
      {"--vers", Display::kNone, 0, "aromatics " AROMATICS_VERSION "\n", "", ""},
      {"--help --version", Display::kNone, 0, usage, "", ""},
      // Bad arguments: one line naming the argument, exit code 2, no window.
      {"--bogus", Display::kNone, 2, "", "aromatics: unknown option '--bogus'" + see_help, ""},
      {"--help --bogus", Display::kNone, 2, "", "aromatics: unknown option '--bogus'" + see_help,
       ""},
      {"-x", Display::kNone, 2, "", "aromatics: unknown option '-x'" + see_help, ""},
      {"extra", Display::kNone, 2, "", "aromatics: unexpected argument 'extra'" + see_help, ""},
      // Outside text is quoted short and escaped, so the message stays one line.
      {"\"$(printf 'bad\\nline')\"", Display::kNone, 2, "",
       "aromatics: unexpected argument 'bad\\nline'" + see_help, ""},
      {"--$(printf '%050d' 0)", Display::kNone, 2, "",
       "aromatics: unknown option '--" + std::string(38, '0') + "…'" + see_help, ""},
      {"--scale \"$(printf '1\\t')\"", Display::kNone, 2, "",
       "aromatics: --scale '1\\t'" + not_scale, ""},
      {"--fullscreen=yes", Display::kNone, 2, "",
       "aromatics: option '--fullscreen' takes no value" + see_help, ""},
      {"--scale", Display::kNone, 2, "", "aromatics: option '--scale' needs a number" + see_help,
       ""},
      {"--scale 0", Display::kNone, 2, "", "aromatics: --scale '0'" + not_scale, ""},
      {"--scale 9", Display::kNone, 2, "", "aromatics: --scale '9'" + not_scale, ""},
      {"--scale=10", Display::kNone, 2, "", "aromatics: --scale '10'" + not_scale, ""},
      {"--scale -1", Display::kNone, 2, "", "aromatics: --scale '-1'" + not_scale, ""},
      {"--scale 2.5", Display::kNone, 2, "", "aromatics: --scale '2.5'" + not_scale, ""},
      {"--scale two", Display::kNone, 2, "", "aromatics: --scale 'two'" + not_scale, ""},
      {"--scale=", Display::kNone, 2, "", "aromatics: --scale ''" + not_scale, ""},
      {"--scale 1x", Display::kNone, 2, "", "aromatics: --scale '1x'" + not_scale, ""},
      {"--scale 0002", Display::kNone, 2, "", "aromatics: --scale '0002'" + not_scale, ""},
      // A scale the display cannot hold is refused before the window opens.
      {"--scale 2", Display::kOffscreen, 2, "",
       "aromatics: --scale 2 does not fit the display: the largest scale that fits is 1\n", ""},
      {"--scale 8 --fullscreen", Display::kOffscreen, 2, "",
       "aromatics: --scale 8 does not fit the display in full screen: the largest scale that fits "
       "is 1\n",
       ""},
      // Good arguments: the window opens as asked and F1, Y end the program with 0.
      {"", Display::kOffscreen, 0, "", "", windowed},
      {"--scale 1", Display::kOffscreen, 0, "", "", windowed},
      {"--scale=01", Display::kOffscreen, 0, "", "", windowed},
      {"--fullscreen", Display::kOffscreen, 0, "", "", full_screen},
      {"--fullscreen --scale 1", Display::kOffscreen, 0, "", "", full_screen},
      {"--integer-scale", Display::kOffscreen, 0, "", "", windowed},
      {"--integer-scale=yes", Display::kNone, 2, "",
       "aromatics: option '--integer-scale' takes no value" + see_help, ""},
      {"--no-blink", Display::kOffscreen, 0, "", "", windowed},
      {"--no-blink --fullscreen --integer-scale", Display::kOffscreen, 0, "", "", full_screen},
      {"--no-blink=yes", Display::kNone, 2, "",
       "aromatics: option '--no-blink' takes no value" + see_help, ""},
      {"--no-blinking", Display::kNone, 2, "",
       "aromatics: unknown option '--no-blinking'" + see_help, ""},
      // The report's file is opened before the window: one that cannot be written is refused.
      {"--report", Display::kNone, 2, "",
       "aromatics: option '--report' needs a file name" + see_help, ""},
      {"--report=", Display::kNone, 2, "", "aromatics: --report '' names no file" + see_help, ""},
      {"--report /nonexistent-folder/card.txt", Display::kOffscreen, 2, "",
       "aromatics: cannot write the report to '/nonexistent-folder/card.txt': No such file or "
       "directory\n",
       ""},
      {"--report /dev/null --no-blink", Display::kOffscreen, 0, "", "", windowed},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE("aromatics " + c.args);
    const std::string out = dir / "out.txt", err = dir / "err.txt", log = dir / "window.txt";
    std::remove(log.c_str());
    const std::string display =
        c.display == Display::kNone
            ? "-u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR SDL_VIDEODRIVER=x11"
            : "SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0";
    // Under AddressSanitizer the preloaded library comes before its runtime, which is fine here;
    // the leak check at exit stays on, so exit code 0 also means no leak. The offscreen window's
    // surface is kept in memory: drawn as a texture it would load Mesa, whose memory is freed
    // with a library unloaded before the check.
    const std::string command =
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" "
        "env " +
        display + " LD_PRELOAD='" AROMATICS_TEST_PRELOAD "' AROMATICS_WINDOW_LOG='" + log +
        "' timeout 20 '" AROMATICS_PROGRAM "' " + c.args + " >" + out + " 2>" + err;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.exit_code);
    const std::string printed = ReadFile(out);
    EXPECT_EQ(printed.substr(0, printed.find('\n') + 1), c.out);
    EXPECT_EQ(ReadFile(err), c.err);
    EXPECT_EQ(ReadFile(log), c.window);
  }
}

TEST(CommandLine, HelpOrVersionThatCannotBeWrittenFails) {
  TempDir dir;
  for (const char* args : {"--help", "--version"}) {
    SCOPED_TRACE(args);
    const std::string err = dir / "err.txt";
    const std::string command =
        std::string("'" AROMATICS_PROGRAM "' ") + args + " >/dev/full 2>" + err;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadFile(err),
              "aromatics: cannot write to the standard output: No space left on device\n");
  }
}

}  // namespace
}  // namespace aromatics
