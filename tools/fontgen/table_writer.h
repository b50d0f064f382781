// Writing the glyph tables as the C++ source of display/font_internal.h's arrays.
#pragma once

#include <ostream>

#include "glyph_tables.h"

namespace fontgen {

void WriteTableSource(const GlyphTables& tables, std::ostream& out);

}  // namespace fontgen
