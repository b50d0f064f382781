// Build-time key legend writer: the key tables of the README and the manual page, the page's key
// legend and pad, and the browser tests' key names, all from the PC key table.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/headless/key_script.h"
#include "host/input/key_legend.h"

namespace aromatics {
namespace {

// The generated part of a document stands between these two lines.
struct Marks {
  // Both strings end in a newline, so each mark must be a whole line of the document and the text
  // between them starts at the beginning of a line.
  std::string begin, end;
};

// A Mac types some keys with fn (End is fn + →, F1 is fn + F1); its column says how.
constexpr std::string_view kMacLine =
    "\nA Mac has no End, forward Delete, Home or Page keys, and its function keys need fn: the Mac "
    "column says how it types each key (— where it has none; its かな and 英数 keys do nothing "
    "here).\n";

std::string Markdown() {
  std::string out = "| PC-98 key | PC key | Mac key |\n|---|---|---|\n";
  std::string chromeos;
  for (const KeyLegendRow& row : DocumentKeyLegend()) {
    out += "| " + row.pc98 + " | " + row.pc + (row.note.empty() ? "" : " " + row.note) + " | " +
           row.mac + " |\n";
    if (row.chromeos != row.pc) chromeos += "| " + row.pc98 + " | " + row.chromeos + " |\n";
  }
  out += std::string(kMacLine);
  if (!chromeos.empty()) {
    out += "\nA Chromebook has no End, Delete or function keys; there the keys differ:\n\n";
    out += "| PC-98 key | Chromebook key |\n|---|---|\n" + chromeos;
  }
  return out;
}

std::string Scdoc() {
  std::string out = "[[ *PC-98 key*\n:[ *PC key*\n:[ *Mac key*\n";
  std::string chromeos;
  for (const KeyLegendRow& row : DocumentKeyLegend()) {
    out += "|  " + row.pc98 + "\n:  " + row.pc + (row.note.empty() ? "" : " " + row.note) +
           "\n:  " + row.mac + "\n";
    if (row.chromeos != row.pc) chromeos += "|  " + row.pc98 + "\n:  " + row.chromeos + "\n";
  }
  out += std::string(kMacLine);
  if (!chromeos.empty()) {
    out += "\nA Chromebook has no End, Delete or function keys; there the keys differ:\n\n";
    out += "[[ *PC-98 key*\n:[ *Chromebook key*\n" + chromeos;
  }
  // A table ends at a blank line: scdoc takes the line after its last row as one more row.
  return out + "\n";
}

// Escapes text for both element content and quoted attribute values; PageFragments uses it for
// each. Going character by character over the input means an ampersand just written is not escaped
// again: "<&" becomes "&lt;&amp;".
std::string Html(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The page's key legend (the PC's, a Chromebook's and a Mac's names of the keys; the page shows
// the one for its machine) and its pad, as two HTML fragments for the page's KEY LEGEND and KEY PAD
// marks.
std::string PageFragments() {
  std::string legend;
  for (const KeyLegendRow& row : PageKeyLegend()) {
    const std::string note = Html(row.note);
    legend += "<span><kbd>" + Html(row.pc98) + "</kbd> ";
    if (row.chromeos == row.pc && row.mac == row.pc) {
      legend += Html(row.pc) + note;
    } else {
      legend += "<span class=\"pc\">" + Html(row.pc) + note + "</span><span class=\"cros\">" +
                Html(row.chromeos) + note + "</span><span class=\"mac\">" + Html(row.mac) + note +
                "</span>";
    }
    legend += "</span>\n";
  }
  static const char* const kGroups[] = {"cursor", "digits", "answers", "apart"};
  std::string pad;
  int group = -1;
  for (const PadKey& key : PadKeys()) {
    const int g = static_cast<int>(key.group);
    if (g != group) {
      if (group >= 0) pad += "</div>\n";
      pad += std::string("<div class=\"pad-group\" id=\"pad-") + kGroups[g] + "\">\n";
      group = g;
    }
    // The button shows the machine key, and under it what the key does; its name says both.
    pad += "<button type=\"button\" data-code=\"" + Html(std::string(key.pc->code)) + "\"";
    if (key.spoken != key.name) pad += " aria-label=\"" + Html(key.spoken) + "\"";
    pad += "><span class=\"key\">" + Html(std::string(key.name)) + "</span>";
    if (!key.action.empty()) {
      pad +=
          "<span class=\"does\" aria-hidden=\"true\">" + Html(std::string(key.action)) + "</span>";
    }
    pad += "</button>\n";
  }
  if (group >= 0) pad += "</div>\n";
  return "<!-- KEY LEGEND -->\n" + legend + "<!-- KEY PAD -->\n" + pad;
}

// {"space": "Space", "help": "End", …}: the PC key the browser sends for each key script name.
std::string KeyCodesJson() {
  std::string out = "{\n";
  bool first = true;
  for (const std::string& name : KeyNames()) {
    const std::optional<Pc98Key> key = KeyByName(name);
    if (!key) continue;
    // The first PC key with a browser code wins, so the order of PcKeysFor() decides when several
    // keys type the same one. A name whose keys have no code gets no entry.
    for (const PcKey* pc : PcKeysFor(*key)) {
      if (pc->code.empty()) continue;
      // The comma goes before each entry but the first, as JSON allows none after the last.
      out +=
          std::string(first ? "" : ",\n") + "  \"" + name + "\": \"" + std::string(pc->code) + "\"";
      first = false;
      break;
    }
  }
  return out + "\n}\n";
}

bool Complete(std::string& error) {
  for (const auto& legend : {DocumentKeyLegend(), PageKeyLegend()}) {
    for (const KeyLegendRow& row : legend) {
      if (row.pc.empty() || row.chromeos.empty() || row.mac.empty()) {
        error = "no named PC key types " + row.pc98 + " (name it in host/input/key_legend.cpp)";
        return false;
      }
    }
  }
  for (const PadKey& key : PadKeys()) {
    if (!key.pc || key.pc->code.empty()) {
      error = "no PC key in the browser types the pad's " + std::string(key.name);
      return false;
    }
  }
  return true;
}

// Binary mode keeps the line ends as they are, so that the comparison and a later rewrite work on
// the document's exact bytes.
bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Flushing first brings out errors that buffering would hide; a file that could not be opened
  // also gives false here.
  return static_cast<bool>(out.flush());
}

// The document's key table by its file name: markdown for *.md, scdoc for *.scd.
bool Section(const std::string& path, Marks& marks, std::string& table) {
  // The length test comes first because the subtraction is unsigned and would wrap for a path
  // shorter than the tail. For "README.md" and ".md" the comparison starts at 9 - 3 = 6.
  auto ends = [&](const std::string& tail) {
    return path.size() >= tail.size() &&
           path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
  };
  if (ends(".md")) {
    marks = {
        "<!-- The key table below is written by aromatics-keylegend: edit src/host/input. -->\n",
        "<!-- End of the key table. -->\n"};
    table = Markdown();
    return true;
  }
  if (ends(".scd")) {
    marks = {"; The key table below is written by aromatics-keylegend: edit src/host/input.\n",
             "; End of the key table.\n"};
    table = Scdoc();
    return true;
  }
  return false;
}

// Returns 2 for a wrong command line, apart from the 1 that Run gives for a failure or an outdated
// table.
int Usage() {
  std::cerr
      << "usage: aromatics-keylegend --check DOC | --write DOC | --page FILE | --key-codes FILE\n"
         "  DOC is the README (.md) or the manual page source (.scd)\n";
  return 2;
}

int Run(const std::vector<std::string>& args) {
  if (args.size() != 2) return Usage();
  const std::string& what = args[0];
  const std::string& path = args[1];
  std::string error;
  if (!Complete(error)) {
    std::cerr << "aromatics-keylegend: " << error << "\n";
    return 1;
  }
  if (what == "--page") return WriteFile(path, PageFragments()) ? 0 : 1;
  if (what == "--key-codes") return WriteFile(path, KeyCodesJson()) ? 0 : 1;
  if (what != "--check" && what != "--write") return Usage();
  Marks marks;
  std::string table, text;
  if (!Section(path, marks, table)) return Usage();
  if (!ReadFile(path, text)) {
    std::cerr << "aromatics-keylegend: cannot read " << path << "\n";
    return 1;
  }
  const size_t begin = text.find(marks.begin);
  // The end mark is looked for only after the begin mark. A missing begin mark is passed on as
  // npos, so the one test below covers both.
  const size_t end = begin == std::string::npos ? begin : text.find(marks.end, begin);
  if (end == std::string::npos) {
    std::cerr << "aromatics-keylegend: " << path << " has no key table between the lines\n"
              << marks.begin << marks.end;
    return 1;
  }
  const size_t from = begin + marks.begin.size();
  // A table that is already right ends both modes here with 0, so --write leaves an up-to-date
  // file untouched.
  if (text.compare(from, end - from, table) == 0) return 0;
  if (what == "--check") {
    std::cerr << path << ": the key table differs from the PC key table; it should read\n"
              << table << "(aromatics-keylegend --write " << path << " writes it)\n";
    return 1;
  }
  // Only the text between the marks is replaced; the marks stay, so the next run finds them again.
  text.replace(from, end - from, table);
  return WriteFile(path, text) ? 0 : 1;
}

}  // namespace
}  // namespace aromatics

int main(int argc, char** argv) {
  return aromatics::Run(std::vector<std::string>(argv + 1, argv + argc));
}
