# Puts the page's style sheet and scripts, the key legend and pad written from the PC key table
# by a native build's aromatics-keylegend, and the tab's icon (a PNG the native build drew) into
# the page:
#   cmake -DPAGE=… -DSTYLE=… -DPAGE_SCRIPT=a.js,b.js,… -DAPP_SCRIPT=… -DKEYS=… -DTAB_ICON=…
#         -DVERSION=x.y.z -DOUTPUT=… -P fill_page.cmake
# The page's script is its parts (PAGE_SCRIPT, separated by commas) one after the other.
file(READ "${PAGE}" page)
file(READ "${KEYS}" keys)
string(FIND "${keys}" "<!-- KEY PAD -->" pad_at)
if(pad_at LESS 0)
  message(FATAL_ERROR "${KEYS} has no key pad")
endif()
string(SUBSTRING "${keys}" 0 ${pad_at} legend)
string(SUBSTRING "${keys}" ${pad_at} -1 pad)
string(REPLACE "<!-- KEY LEGEND -->\n" "" legend "${legend}")
string(REPLACE "<!-- KEY PAD -->\n" "" pad "${pad}")
file(READ "${STYLE}" style)
string(REPLACE "," ";" page_parts "${PAGE_SCRIPT}")
set(page_script "")
foreach(part IN LISTS page_parts)
  file(READ "${part}" text)
  string(APPEND page_script "${text}")
endforeach()
file(READ "${APP_SCRIPT}" app_script)
# The tab's icon is in the page itself, so that no load of the page asks for anything but the
# page: a request that reaches the service worker being replaced by a new version starts it again
# and holds the new one back.
execute_process(COMMAND base64 -w 0 "${TAB_ICON}" OUTPUT_VARIABLE icon_base64 RESULT_VARIABLE failed)
if(failed OR icon_base64 STREQUAL "")
  message(FATAL_ERROR "base64 could not read the tab's icon ${TAB_ICON}")
endif()
set(tab_icon "<link rel=\"icon\" href=\"data:image/png;base64,${icon_base64}\">\n")
# Each mark stands on a line of its own and is there once; the text put there ends its line.
foreach(part IN ITEMS "KEY LEGEND:legend" "KEY PAD:pad" "STYLE:style" "PAGE SCRIPT:page_script"
                      "APP SCRIPT:app_script" "TAB ICON:tab_icon")
  string(REPLACE ":" ";" fields "${part}")
  list(GET fields 0 name)
  list(GET fields 1 variable)
  set(mark "<!-- ${name} -->\n")
  string(FIND "${page}" "${mark}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${PAGE} has no ${mark} mark")
  endif()
  string(REPLACE "${mark}" "${${variable}}" page "${page}")
endforeach()
# The version the page's bar shows.
string(REPLACE "@AROMATICS_PAGE_VERSION@" "${VERSION}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
