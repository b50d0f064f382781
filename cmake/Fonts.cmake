# Locates the Debian bitmap fonts the glyph table is generated from; stops with one line
# naming the package when one is missing.
set(AROMATICS_FONT_DIR "/usr/share/fonts/X11/misc" CACHE PATH "Directory of the X11 bitmap fonts")

function(aromatics_require_font var file package)
  set(path "${AROMATICS_FONT_DIR}/${file}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "missing font ${file}: install package ${package}")
  endif()
  set(${var} "${path}" PARENT_SCOPE)
endfunction()

aromatics_require_font(AROMATICS_FONT_KANJI "shnmk16.pcf.gz" xfonts-shinonome)
aromatics_require_font(AROMATICS_FONT_HALF "shnm8x16r.pcf.gz" xfonts-shinonome)
aromatics_require_font(AROMATICS_FONT_NEC "jiskan16-2004-1.pcf.gz" xfonts-jisx0213)

find_program(AROMATICS_PCF2BDF pcf2bdf)
if(NOT AROMATICS_PCF2BDF)
  message(FATAL_ERROR "missing program pcf2bdf: install the Debian package pcf2bdf")
endif()
