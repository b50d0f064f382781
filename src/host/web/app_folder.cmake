# Completes the web app's folder beside its index.html (cmake -P): the icons, the manifest
# listing them, and the service worker with the version and the digest of every file it caches.
# -DWEB_DIR=folder -DICON_DIR=drawn icons -DSOURCE_DIR=src/host/web -DPROJECT_VERSION=x.y.z
include("${SOURCE_DIR}/app_icons.cmake")

set(icons_json "")
set(files index.html manifest.webmanifest)
foreach(icon IN LISTS AROMATICS_WEB_ICONS)
  string(REPLACE ":" ";" fields "${icon}")
  list(GET fields 0 file)
  list(GET fields 1 size)
  list(GET fields 2 purpose)
  file(COPY_FILE "${ICON_DIR}/${file}" "${WEB_DIR}/${file}" ONLY_IF_DIFFERENT)
  if(icons_json)
    string(APPEND icons_json ",\n")
  endif()
  string(APPEND icons_json "    { \"src\": \"${file}\", \"sizes\": \"${size}x${size}\", "
                           "\"type\": \"image/png\", \"purpose\": \"${purpose}\" }")
  list(APPEND files "${file}")
endforeach()
set(AROMATICS_WEB_ICONS_JSON "${icons_json}")
configure_file("${SOURCE_DIR}/manifest.webmanifest.in" "${WEB_DIR}/manifest.webmanifest" @ONLY)

# The version: the project's, and the digest of all the files, so any change to any of them
# makes a new cache.
set(files_json "")
set(digests "")
foreach(file IN LISTS files)
  file(SHA256 "${WEB_DIR}/${file}" digest)
  if(files_json)
    string(APPEND files_json ",\n  ")
  endif()
  string(APPEND files_json "\"${file}\": \"${digest}\"")
  string(APPEND digests "${file} ${digest}\n")
endforeach()
string(SHA256 folder_digest "${digests}")
string(SUBSTRING "${folder_digest}" 0 12 folder_digest)
set(AROMATICS_WEB_VERSION "${PROJECT_VERSION}-${folder_digest}")
set(AROMATICS_WEB_FILES "{\n  ${files_json}\n}")
configure_file("${SOURCE_DIR}/service-worker.js" "${WEB_DIR}/service-worker.js" @ONLY)
