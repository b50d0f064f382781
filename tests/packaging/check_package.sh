#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree and inspects it: that it comes out
# the same twice, its files and control fields, the desktop entry, the AppStream metadata, lintian, the manual page, the icons,
# the same files installed under another prefix, and the unpacked program itself.
# Usage: check_package.sh BUILD_DIR PRELOAD_LIBRARY APP_ID VERSION
set -euo pipefail

build_dir=$1 preload=$2 app_id=$3 version=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/aromatics-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Lintian tags accepted, with why:
#   binary-has-unneeded-section (info): CPack strips symbols but keeps the compiler's .comment.
accepted_tags=binary-has-unneeded-section

cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
deb="$work/aromatics_${version}_amd64.deb"
[ -f "$deb" ] || { echo "FAIL: $deb was not made" >&2; ls "$work" >&2; exit 1; }
echo "package: $(stat -c %s "$deb") bytes"

# The same tree gives the same package, byte for byte.
cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/again" >/dev/null 2>&1 &&
  cmp -s "$deb" "$work/again/$(basename "$deb")" || fail "a second build gave another package"

# Files: exactly these, every directory 0755 and owned by root.
icon_sizes="16 32 48 64 128 256"
expected="./usr/bin/aromatics
./usr/share/applications/aromatics.desktop
./usr/share/doc/aromatics/changelog.gz
./usr/share/doc/aromatics/copyright
./usr/share/doc/aromatics/faithful-behaviour.md
./usr/share/man/man1/aromatics.1.gz
./usr/share/metainfo/$app_id.metainfo.xml"
for s in $icon_sizes; do expected+=$'\n'"./usr/share/icons/hicolor/${s}x${s}/apps/aromatics.png"; done
dpkg-deb --contents "$deb" >"$work/contents"
files=$(awk '$1 !~ /^d/ {print $6}' "$work/contents" | sort)
[ "$files" = "$(sort <<<"$expected")" ] ||
  fail "package files differ:"$'\n'"$(diff <(sort <<<"$expected") <(echo "$files"))"
awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" {print}' "$work/contents" | grep . &&
  fail "directories not 0755"
awk '$2 != "root/root" {print}' "$work/contents" | grep . && fail "files not owned by root"

# Control fields, with Depends computed from the shared libraries.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = aromatics ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = education ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
for lib in libc6 libsdl2-2.0-0 libstdc++6; do
  field Depends | tr ',' '\n' | awk '{print $1}' | grep -Fqx "$lib" ||
    fail "Depends lacks $lib: $(field Depends)"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"

# Desktop entry and AppStream metadata.
desktop-file-validate "$root/usr/share/applications/aromatics.desktop" >"$work/desktop.log" 2>&1 ||
  fail "desktop-file-validate: $(cat "$work/desktop.log")"
grep -Ei 'error|warning|hint' "$work/desktop.log" && fail "desktop-file-validate complains"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" >"$work/as.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$work/as.log")"

# Lintian: no error, no warning beyond those accepted above.
lintian --fail-on error,warning --suppress-tags "$accepted_tags" "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian: $(cat "$work/lintian.log")"

# The manual page renders without a warning.
man_err=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
  "$root/usr/share/man/man1/aromatics.1.gz" 2>&1 >/dev/null) || fail "man failed"
[ -z "$man_err" ] || fail "man warns: $man_err"

# The manual page has every section of its source (a page cut short where scdoc stopped reading
# would render without a warning).
man_text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$root/usr/share/man/man1/aromatics.1.gz" 2>/dev/null)
while IFS= read -r heading; do
  grep -Fqx "$heading" <<<"$man_text" || fail "the manual page has no section $heading"
done < <(sed -n 's/^# //p' "$(dirname "$0")/../../packaging/aromatics.1.scd")

# Each icon is a PNG of its directory's size (width and height from the IHDR chunk).
for s in $icon_sizes; do
  png="$root/usr/share/icons/hicolor/${s}x${s}/apps/aromatics.png"
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w $h" = "$s $s" ] || fail "icon ${s}x${s} is ${w}x${h}"
done

# The install rules put the same files under any prefix.
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
installed=$(cd "$work/prefix" && find . -type f | sed 's|^\./|./usr/|' | sort)
[ "$installed" = "$(sort <<<"$expected")" ] ||
  fail "installed files differ:"$'\n'"$(diff <(sort <<<"$expected") <(echo "$installed"))"

# The unpacked program: its version, then a run on SDL's offscreen driver that F1, Y end.
program="$root/usr/bin/aromatics"
[ "$("$program" --version)" = "aromatics $version" ] || fail "--version: $("$program" --version)"
set +e
env SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software AROMATICS_WINDOW_LOG="$work/window.log" \
  LD_PRELOAD="$preload" timeout 20 "$program" >"$work/run.log" 2>&1
status=$?
set -e
[ "$status" -eq 0 ] || fail "the unpacked program ended with $status: $(cat "$work/run.log")"
grep -q '^window ' "$work/window.log" 2>/dev/null || fail "the unpacked program opened no window"

[ "$failures" -eq 0 ] || exit 1
echo "package checks passed"
