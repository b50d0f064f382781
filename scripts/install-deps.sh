#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need, only when missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  libsdl2-dev libx11-dev libpng-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xfonts-shinonome xfonts-jisx0213 pcf2bdf
  xvfb xauth xdotool x11-apps openbox twm clang-format
  clang libclang-rt-14-dev llvm
  scdoc dpkg-dev desktop-file-utils appstream lintian man-db
  emscripten binaryen nodejs chromium fonts-ipafont-gothic python3
  webkit2gtk-driver firefox-esr nginx-light apache2-bin
  libcairo2-dev libpango1.0-dev fonts-ipaexfont-gothic fonts-ipaexfont-mincho poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# Debian's nodejs comes without npm, which has a package of its own; a Node.js from elsewhere
# (NodeSource's, say) brings its npm and conflicts with that package.
command -v npm >/dev/null || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
