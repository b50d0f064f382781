// aromatics-replay SCRIPT OUTDIR: runs the program headless from a key script, writing its shots.
#include <signal.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "host/common/command_line_reader.h"
#include "host/common/guarded_main.h"
#include "host/headless/key_script.h"
#include "host/headless/replay.h"
#include "host/quoting/quoted_text.h"
#include "shell/program.h"

namespace {

constexpr char kHelp[] =
    "Usage: aromatics-replay SCRIPT OUTDIR\n"
    "Runs the drill headless, with a virtual clock, from the key script SCRIPT and writes\n"
    "the screenshots it asks for into OUTDIR (created when missing), each as NAME.png,\n"
    "NAME.txt and NAME.meaning.txt (what the screen means, as a screen reader hears it),\n"
    "and the course's result card as result.json when the course ends or the run stops\n"
    "after a problem was started. The script format is described in docs/key-script.md.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Exit status: 0 when the script ran as expected, 1 when the program did not end as\n"
    "the script expects or this text cannot be written, 2 when the script or the command\n"
    "line is wrong or OUTDIR cannot be written, 70 when the program itself failed with an\n"
    "error, 130 or 143 when stopped by SIGINT or SIGTERM (after finishing the shot in\n"
    "progress; no partial file is left).\n";

constexpr char kProgram[] = "aromatics-replay";

enum : int { kHelpOption, kVersionOption };

constexpr aromatics::OptionDef kOptions[] = {
    {"help", 'h', nullptr, kHelpOption},
    {"version", 0, nullptr, kVersionOption},
};

// The signal that asked the run to stop, 0 until one does: the host stops the program at its
// next call, after the shot in progress, so that no file is left half written.
volatile std::sig_atomic_t g_stop_signal = 0;

extern "C" void OnStopSignal(int signal) {
  g_stop_signal = signal;
}

void StopOnSignals() {
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // a write under way goes on to its end
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// One line naming what is wrong with the command line, on stderr; exit code 2.
int Usage(const std::string& what) {
  std::fprintf(stderr, "%s\n", aromatics::UsageLine(kProgram, what).c_str());
  return aromatics::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  const aromatics::ReadCommandLine line = aromatics::ReadArguments(argc, argv, kOptions);
  if (!line.error.empty()) return Usage(line.error);
  bool help = false, version = false;
  for (const aromatics::ReadOption& option : line.options) {
    help = help || option.id == kHelpOption;
    version = version || option.id == kVersionOption;
  }
  if (help) {
    return aromatics::WriteStandardOutput(kProgram, kHelp);
  }
  if (version) {
    return aromatics::WriteStandardOutput(kProgram, "aromatics-replay " AROMATICS_VERSION "\n");
  }
  if (line.operands.size() != 2) return Usage("expected SCRIPT and OUTDIR");

  StopOnSignals();
  const std::string& script_path = line.operands[0];
  const std::string& out_dir = line.operands[1];
  std::string text, error;
  if (!aromatics::ReadKeyScriptFile(script_path, text, error)) {
    std::fprintf(stderr, "aromatics-replay: %s\n", error.c_str());
    return aromatics::kExitUsage;
  }
  std::optional<aromatics::KeyScript> script = aromatics::ParseKeyScript(text, error);
  std::string().swap(text);  // the parsed steps are all the run needs
  if (!script) {
    std::fprintf(stderr, "aromatics-replay: %s: %s\n",
                 aromatics::EscapeForMessage(script_path).c_str(), error.c_str());
    return aromatics::kExitUsage;
  }
  aromatics::ReplayOutcome outcome = aromatics::RunReplay(
      std::move(*script), out_dir, [](aromatics::Machine& m) { return aromatics::RunProgram(m); },
      &g_stop_signal);
  // A signal that came as the run was ending still counts.
  const int signal = g_stop_signal;
  if (signal != 0 && outcome.status < aromatics::kExitUsage) {
    outcome.status = 128 + signal;
    outcome.message = signal == SIGINT ? "stopped by SIGINT" : "stopped by SIGTERM";
  }
  if (outcome.status != 0) std::fprintf(stderr, "aromatics-replay: %s\n", outcome.message.c_str());
  return outcome.status;
}
