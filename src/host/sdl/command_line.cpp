// The desktop program's options, read with getopt_long, and its help and version texts.
#include "host/sdl/command_line.h"

#include <getopt.h>

#include <cstring>

#include "host/messages/message_text.h"

namespace aromatics {
namespace {

constexpr char kSeeHelp[] = "; see 'aromatics --help'";

// Values above any character, so that a long option cannot be confused with a short one.
enum : int { kHelp = 256, kVersion, kFullScreen, kScale };

constexpr option kOptions[] = {
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"fullscreen", no_argument, nullptr, kFullScreen},
    {"scale", required_argument, nullptr, kScale},
    {nullptr, 0, nullptr, 0},
};

// A whole number from kMinScale to kMaxScale written with digits only, or 0.
int ScaleValue(const char* text) {
  const size_t length = std::strlen(text);
  if (length == 0 || length > 2) return 0;
  int value = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
  }
  return value >= kMinScale && value <= kMaxScale ? value : 0;
}

// The option word as written, without any "=value".
std::string OptionName(const char* arg) {
  const char* equals = std::strchr(arg, '=');
  return equals ? std::string(arg, equals) : std::string(arg);
}

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine line;
  bool help = false, version = false;
  auto fail = [&line](std::string message) {
    if (line.action == CommandLine::Action::kError) return;  // the first error is the one told
    line.action = CommandLine::Action::kError;
    line.error = "aromatics: " + std::move(message) + kSeeHelp;
  };

  optind = 0;  // glibc: start afresh
  opterr = 0;  // every message is this program's own
  int c;
  while ((c = getopt_long(argc, argv, ":h", kOptions, nullptr)) != -1) {
    // The argument just read (getopt_long has moved past it).
    const char* arg = argv[optind - 1];
    switch (c) {
      case 'h':
      case kHelp:
        help = true;
        break;
      case kVersion:
        version = true;
        break;
      case kFullScreen:
        line.full_screen = true;
        break;
      case kScale:
        line.scale = ScaleValue(optarg);
        if (line.scale == 0) {
          fail("--scale " + QuoteForMessage(optarg) + " is not a whole number from " +
               std::to_string(kMinScale) + " to " + std::to_string(kMaxScale));
        }
        break;
      case ':':
        fail("option " + QuoteForMessage(OptionName(arg)) + " needs a number");
        break;
      default:  // '?'
        if (optopt >= kHelp) {
          fail("option " + QuoteForMessage(OptionName(arg)) + " takes no value");
        } else if (optopt != 0) {
          std::string option = "-";
          option += static_cast<char>(optopt);
          fail("unknown option " + QuoteForMessage(option));
        } else {
          fail("unknown option " + QuoteForMessage(arg));
        }
        break;
    }
  }
  if (optind < argc) fail("unexpected argument " + QuoteForMessage(argv[optind]));

  if (line.action != CommandLine::Action::kError) {
    if (help) {
      line.action = CommandLine::Action::kHelp;
    } else if (version) {
      line.action = CommandLine::Action::kVersion;
    }
  }
  return line;
}

std::string HelpText() {
  return "Usage: aromatics [OPTION]...\n"
         "A self-study drill on aromatic compounds (芳香族化合物): build the structural\n"
         "formula of twenty benzene derivatives on a drawn benzene ring. All texts are\n"
         "Japanese; the drill is played with the keyboard (see 'man aromatics' for the keys).\n"
         "\n"
         "  -h, --help        show this help and exit\n"
         "      --version     show the version and exit\n"
         "      --fullscreen  start in full screen (Alt+Enter or F11 toggles it)\n"
         "      --scale N     start the window at N times 640 × 400, N from 1 to 8\n"
         "                    (default: the largest scale that fits the display)\n"
         "\n"
         "F1 asks whether to quit; the window's close button leaves at once.\n";
}

std::string VersionText() {
  return "aromatics " AROMATICS_VERSION "\n";
}

}  // namespace aromatics
