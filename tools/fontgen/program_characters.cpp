// The characters of the program's sources and the glyph tables cut down to them.
#include "program_characters.h"

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

#include "display/text.h"
#include "jis.h"

namespace fontgen {
namespace {

// Collects the characters and JIS codes that source texts use, then filters the glyph tables down
// to them. A ProgramCharacters set is filled over several calls, one per source plus one for the
// full-width forms, and then passed to KeepOnly. KeepOnly renumbers the JIS table, so the code
// point index is rewritten to match, and whatever was wanted but not found is added to the notes.
std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

void AddSourceCharacters(std::string_view source, std::string_view name, ProgramCharacters& out) {
  // Looks for &H followed by four hex digits: &H2D70 is taken as JIS 0x2D70, while &HFF00 is
  // dropped because its cell byte is out of range. Digits after the fourth are not looked at.
  for (size_t at = source.find("&H"); at != std::string_view::npos;
       at = source.find("&H", at + 2)) {
    // Any later match would have even less text after it, so the search can stop.
    if (at + 6 > source.size()) break;
    int code = 0;
    for (size_t k = at + 2; k < at + 6 && code >= 0; ++k) {
      const int digit = HexDigit(source[k]);
      code = digit < 0 ? -1 : code * 16 + digit;
    }
    if (code >= 0 && IsJisCode(code)) out.jis_codes.insert(static_cast<uint16_t>(code));
  }
  for (char32_t cp : aromatics::DecodeUtf8(source)) {
    if (cp == 0xFFFD) throw std::runtime_error(std::string(name) + " is not UTF-8 text");
    // Half-width characters need no record, since KeepOnly copies that table whole.
    if (!aromatics::IsHalfWidth(cp)) out.code_points.insert(cp);
  }
}

void AddFullWidthFormsOfHalfWidth(ProgramCharacters& out) {
  std::string half_width;
  for (char32_t cp = 0x20; cp <= 0x7E; ++cp) half_width += aromatics::EncodeUtf8(cp);
  for (char32_t cp = 0xFF61; cp <= 0xFF9F; ++cp) half_width += aromatics::EncodeUtf8(cp);
  for (char32_t cp : aromatics::DecodeUtf8(aromatics::ToFullWidth(half_width))) {
    out.code_points.insert(cp);
  }
}

GlyphTables KeepOnly(const GlyphTables& tables, const ProgramCharacters& wanted) {
  GlyphTables kept;
  kept.half_width = tables.half_width;
  kept.notes = tables.notes;
  std::map<uint32_t, uint32_t> new_index;  // index in tables.jis → index in kept.jis
  std::set<char32_t> found;
  std::set<uint16_t> found_jis;
  for (uint32_t index = 0; index < tables.jis.size(); ++index) {
    const JisEntry& entry = tables.jis[index];
    // A character with two JIS codes keeps both entries, as both carry its code point.
    const bool by_character = entry.code_point != 0 && wanted.code_points.count(entry.code_point);
    if (!by_character && !wanted.jis_codes.count(entry.jis)) continue;
    // If only entries 3 and 7 are kept, the map holds 3 → 0 and 7 → 1.
    new_index.emplace(index, static_cast<uint32_t>(kept.jis.size()));
    kept.jis.push_back(entry);
    found_jis.insert(entry.jis);
  }
  for (const CodePointEntry& entry : tables.full_width) {
    const auto it = new_index.find(entry.jis_index);
    // An entry kept just for its JIS code does not make its character available by code point.
    if (it == new_index.end() || !wanted.code_points.count(entry.code_point)) continue;
    kept.full_width.push_back({entry.code_point, it->second});
    found.insert(entry.code_point);
  }
  for (char32_t cp : wanted.code_points) {
    if (!found.count(cp)) kept.notes.push_back("U+" + Hex(cp, 4) + " has no glyph: left out");
  }
  for (uint16_t jis : wanted.jis_codes) {
    if (!found_jis.count(jis)) kept.notes.push_back("JIS " + Hex(jis, 4) + " has no glyph");
  }
  return kept;
}

}  // namespace fontgen
