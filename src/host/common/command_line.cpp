// The desktop program's options, its help and its version texts.
#include "host/common/command_line.h"

#include "host/common/command_line_reader.h"
#include "host/quoting/quoted_text.h"

namespace aromatics {
namespace {

// UsageLine puts this name both before the message and in its "see 'aromatics --help'" ending.
// HelpText and VersionText spell the name out themselves, so a rename has to reach them too.
constexpr char kProgram[] = "aromatics";

// These ids come back in ReadOption::id. getopt_long's own values are built from the position in
// kOptions, so the order here need not match the table.
enum OptionId : int {
  kHelpOption,
  kVersionOption,
  kFullScreenOption,
  kScaleOption,
  kIntegerScaleOption,
  kNoBlinkOption,
  kReportOption
};

// A non-null third field makes the value mandatory and ends the message for a missing one: "option
// '--scale' needs a number".
constexpr OptionDef kOptions[] = {
    {"help", 'h', nullptr, kHelpOption},
    {"version", 0, nullptr, kVersionOption},
    {"fullscreen", 0, nullptr, kFullScreenOption},
    {"scale", 0, "a number", kScaleOption},
    {"integer-scale", 0, nullptr, kIntegerScaleOption},
    {"no-blink", 0, nullptr, kNoBlinkOption},
    {"report", 0, "a file name", kReportOption},
};

// A whole number from kMinScale to kMaxScale written with digits only, or 0.
int ScaleValue(const std::string& text) {
  // Two characters at most keep the sum below 100, so it cannot overflow. "08" still reads as 8,
  // while "008" is refused for its length.
  if (text.empty() || text.size() > 2) return 0;
  int value = 0;
  for (char digit : text) {
    if (digit < '0' || digit > '9') return 0;
    value = value * 10 + (digit - '0');
  }
  // 0 can stand for a refusal because kMinScale is 1: "0", "9" and "12" all end up here as 0.
  return value >= kMinScale && value <= kMaxScale ? value : 0;
}

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
  const ReadCommandLine read =
      ReadArguments(argc, argv, kOptions, [](const ReadOption& option) -> std::string {
        // An empty name is refused here because an empty CommandLine::report already means the
        // standard output.
        if (option.id == kReportOption)
          return option.value.empty() ? "--report '' names no file" : "";
        if (option.id != kScaleOption || ScaleValue(option.value) != 0) return "";
        return "--scale " + QuoteForMessage(option.value) + " is not a whole number from " +
               std::to_string(kMinScale) + " to " + std::to_string(kMaxScale);
      });
  CommandLine line;
  bool help = false, version = false;
  // Options are applied in the order written, so of two --scale values the later one stays. After
  // a failed check a scale of 0 may be stored, but the action then becomes kError.
  for (const ReadOption& option : read.options) {
    switch (option.id) {
      case kHelpOption:
        help = true;
        break;
      case kVersionOption:
        version = true;
        break;
      case kFullScreenOption:
        line.start_full_screen = true;
        break;
      case kScaleOption:
        // The check above only accepts or refuses the text, so the number is worked out again
        // here.
        line.scale = ScaleValue(option.value);
        break;
      case kIntegerScaleOption:
        line.integer_scale = true;
        break;
      case kNoBlinkOption:
        line.no_blink = true;
        break;
      case kReportOption:
        line.report = option.value;
        break;
    }
  }
  std::string error = read.error;
  // An option's error goes before a stray operand, and only the first operand is named.
  if (error.empty() && !read.operands.empty()) {
    error = "unexpected argument " + QuoteForMessage(read.operands.front());
  }
  // An error outranks --help, and --help outranks --version, whatever their order. With none of
  // them the action keeps its default, kRun.
  if (!error.empty()) {
    line.action = CommandLine::Action::kError;
    line.error = UsageLine(kProgram, error);
  } else if (help) {
    line.action = CommandLine::Action::kHelp;
  } else if (version) {
    line.action = CommandLine::Action::kVersion;
  }
  return line;
}

// The scale range is written out in this text, so a change to kMinScale or kMaxScale must be
// repeated here.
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
         "      --integer-scale  whole scales only, every pixel of the screen a square of\n"
         "                    screen pixels; by default a screen that whole scales fill\n"
         "                    badly (1366 × 768, say) gets a larger picture, kept sharp\n"
         "      --no-blink    blinking text stays shown, for less motion on the screen\n"
         "      --report FILE  write the result card of each course to FILE (created or\n"
         "                    emptied at the start) instead of the standard output\n"
         "\n"
         "When a course ends, or the program ends during one, its result card (the date,\n"
         "the score out of 100 and a line per problem, in Japanese) is written to the\n"
         "standard output. Nothing is kept between runs.\n"
         "\n"
         "F1 asks whether to quit; the window's close button leaves at once.\n";
}

std::string VersionText() {
  // AROMATICS_VERSION has to be a string literal, since it is joined to its neighbours at compile
  // time.
  return "aromatics " AROMATICS_VERSION "\n";
}

}  // namespace aromatics
