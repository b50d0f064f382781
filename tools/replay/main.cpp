// aromatics-replay SCRIPT OUTDIR: runs the program headless from a key script, writing its shots.
#include <getopt.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host/headless/key_script.h"
#include "host/headless/replay.h"
#include "host/messages/message_text.h"
#include "shell/program.h"

namespace {

constexpr char kHelp[] =
    "Usage: aromatics-replay SCRIPT OUTDIR\n"
    "Runs the drill headless, with a virtual clock, from the key script SCRIPT and writes\n"
    "the screenshots it asks for into OUTDIR (created when missing), each as NAME.png and\n"
    "NAME.txt. The script format is described in docs/key-script.md.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Exit status: 0 when the script ran as expected, 1 when the program did not end as\n"
    "the script expects, 2 when the script or the command line is wrong or OUTDIR cannot\n"
    "be written, 70 when the program itself failed with an error.\n";

enum : int { kHelpOption = 256, kVersionOption };

// One line naming what is wrong with the command line, on stderr; exit code 2.
int Usage(const std::string& what) {
  std::fprintf(stderr, "aromatics-replay: %s; see 'aromatics-replay --help'\n", what.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  static constexpr option kOptions[] = {
      {"help", no_argument, nullptr, kHelpOption},
      {"version", no_argument, nullptr, kVersionOption},
      {nullptr, 0, nullptr, 0},
  };
  bool help = false, version = false;
  opterr = 0;
  int c;
  while ((c = getopt_long(argc, argv, "h", kOptions, nullptr)) != -1) {
    if (c == 'h' || c == kHelpOption) {
      help = true;
    } else if (c == kVersionOption) {
      version = true;
    } else if (optopt >= kHelpOption) {
      const char* arg = argv[optind - 1];
      return Usage("option " +
                   aromatics::QuoteForMessage(std::string(arg, std::strcspn(arg, "="))) +
                   " takes no value");
    } else if (optopt != 0) {
      return Usage("unknown option " +
                   aromatics::QuoteForMessage("-" + std::string(1, static_cast<char>(optopt))));
    } else {
      return Usage("unknown option " + aromatics::QuoteForMessage(argv[optind - 1]));
    }
  }
  if (help) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (version) {
    std::fputs("aromatics-replay " AROMATICS_VERSION "\n", stdout);
    return 0;
  }
  if (argc - optind != 2) return Usage("expected SCRIPT and OUTDIR");

  const std::string script_path = argv[optind];
  const std::string out_dir = argv[optind + 1];
  std::string text, error;
  if (!aromatics::ReadKeyScriptFile(script_path, text, error)) {
    std::fprintf(stderr, "aromatics-replay: %s\n", error.c_str());
    return 2;
  }
  std::optional<aromatics::KeyScript> script = aromatics::ParseKeyScript(text, error);
  std::string().swap(text);  // the parsed steps are all the run needs
  if (!script) {
    std::fprintf(stderr, "aromatics-replay: %s: %s\n",
                 aromatics::EscapeForMessage(script_path).c_str(), error.c_str());
    return 2;
  }
  const aromatics::ReplayOutcome outcome = aromatics::RunReplay(
      std::move(*script), out_dir, [](aromatics::Machine& m) { return aromatics::RunProgram(m); });
  if (outcome.status != 0) std::fprintf(stderr, "aromatics-replay: %s\n", outcome.message.c_str());
  return outcome.status;
}
