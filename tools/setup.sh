#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and run, when any is missing.
# Runs apt-get as root, through sudo otherwise; does nothing when all are present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libasound2-dev libepoxy-dev libglm-dev libstb-dev libbullet-dev
  libharfbuzz-dev libfreetype-dev libfribidi-dev fonts-noto-core fonts-noto-cjk
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libcpp-httplib-dev libssl-dev openssl
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libegl-dev libopengl-dev
  librsvg2-bin desktop-file-utils appstream dpkg-dev man-db
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "error: packages are missing (${missing[*]}) and this user can neither run apt-get nor sudo" >&2
  exit 1
fi
"${SUDO[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
