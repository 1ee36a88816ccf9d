#!/usr/bin/env bash
# Installs the Debian packages that Kinrow's build, tests and game need, only those missing;
# with --ci also what CI alone uses. Quiet and quick when everything is there already.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-2.0-0 libvorbis-dev librsvg2-common libsystemd-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev libsqlite3-dev libcli11-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core xvfb xauth xdotool x11-apps python3
  # a private session bus and a stand-in settings portal for the appearance tests
  dbus-daemon python3-dbus python3-gi
  # the icons drawn, the launcher, metainfo and manual page checked, the Debian package made
  librsvg2-bin desktop-file-utils appstream man-db groff-base dpkg-dev file
)

# CI's own tools: a second compiler and the pinned formatter (scripts/install-deps.sh --ci).
if [ "${1:-}" = "--ci" ]; then
  packages+=(clang-14 clang-format-14)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
