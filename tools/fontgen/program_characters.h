// The characters the program can show, gathered from its sources, and the glyph tables cut down
// to them.
#pragma once

#include <cstdint>
#include <set>
#include <string_view>

#include "glyph_tables.h"

namespace fontgen {

struct ProgramCharacters {
  std::set<char32_t> code_points;  // full-width characters to keep
  std::set<uint16_t> jis_codes;    // JIS codes drawn by number (written &HXXXX in the sources)
};

// Adds every character of `source` (UTF-8) outside ASCII, and the JIS code of every `&H`
// followed by four hexadecimal digits that form one. Throws std::runtime_error on malformed
// UTF-8, naming `name`.
void AddSourceCharacters(std::string_view source, std::string_view name, ProgramCharacters& out);

// Adds the full-width form of every character a key can type (the whole half-width set), as
// the program's conversions may show them.
void AddFullWidthFormsOfHalfWidth(ProgramCharacters& out);

// The tables with only the full-width glyphs of `wanted` (and every half-width glyph).
// A wanted character the fonts lack is noted in the result's notes.
GlyphTables KeepOnly(const GlyphTables& tables, const ProgramCharacters& wanted);

}  // namespace fontgen
