#!/usr/bin/env bash
# Checks of the installed game, run by CTest:
#   check.sh silent COMMAND...      COMMAND succeeds and prints nothing at all (validators)
#   check.sh no-warnings COMMAND... COMMAND succeeds and prints nothing on stderr (man --warnings)
#   check.sh manual KINROW PAGE     the manual page PAGE names every option of KINROW --help
#                                   and KINROW sim --help, and every automation command
#   check.sh install BUILD_DIR ID   installs BUILD_DIR into a temporary prefix, as a build of
#                                   the game alone (scripts/run.sh) leaves it; everything a
#                                   desktop looks for is there, and the installed program runs
#                                   headless from it, finds its assets and draws the menu
set -euo pipefail

fail() {
  echo "check.sh: $*" >&2
  exit 1
}

# png_info FILE: "WIDTH HEIGHT COLOURS", the colours counted on a grid of sampled pixels.
png_info() {
  python3 - "$1" <<'EOF'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
if data[:8] != b"\x89PNG\r\n\x1a\n":
    sys.exit(sys.argv[1] + ": not a PNG file")
pos, idat = 8, b""
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    chunk = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
    elif kind == b"IDAT":
        idat += chunk
    pos += 12 + length
channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
if depth != 8 or channels is None or interlace:
    sys.exit(sys.argv[1] + ": an 8-bit non-interlaced grey or RGB(A) PNG was expected")
raw, stride, rows, previous, at = zlib.decompress(idat), width * channels, [], None, 0
for _ in range(height):
    kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
    at += 1 + stride
    prior = previous or bytearray(stride)
    for i in range(stride):
        a = line[i - channels] if i >= channels else 0
        b = prior[i]
        c = prior[i - channels] if i >= channels else 0
        if kind == 1: line[i] = (line[i] + a) & 255
        elif kind == 2: line[i] = (line[i] + b) & 255
        elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    previous = line
step = max(1, min(width, height) // 64)
colours = {bytes(rows[y][x * channels:(x + 1) * channels])
           for y in range(0, height, step) for x in range(0, width, step)}
print(width, height, len(colours))
EOF
}

check_install() {
  local build=$1 id=$2 prefix
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  prefix="$scratch/prefix"
  # What a build of the game target alone leaves must install: the generated icons and manual
  # are made again by that build, not only by a build of everything.
  rm -rf "$build/packaging/icons" "$build/packaging/kinrow.6.gz"
  cmake --build "$build" --target kinrow >/dev/null
  cmake --install "$build" --prefix "$prefix" >/dev/null

  local expected=(
    bin/kinrow
    share/kinrow/art/o.svg share/kinrow/art/x.svg share/kinrow/sounds/music.ogg
    "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
    "share/icons/hicolor/scalable/apps/$id.svg" share/man/man6/kinrow.6.gz
  )
  for size in 16 22 24 32 48 64 128 256 512; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
  done
  for file in "${expected[@]}"; do
    [ -s "$prefix/$file" ] || fail "the install lacks $file"
  done
  [ -x "$prefix/bin/kinrow" ] || fail "bin/kinrow is not executable"
  for size in 16 22 24 32 48 64 128 256 512; do
    read -r w h colours < <(png_info "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png")
    [ "$w $h" = "$size $size" ] || fail "the ${size}px icon is ${w}x${h}"
    [ "$colours" -ge 4 ] || fail "the ${size}px icon has $colours colours"
  done
  grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "the launcher names another icon"
  MANWIDTH=80 man -l "$prefix/share/man/man6/kinrow.6.gz" | grep -q "kinrow sim" ||
    fail "the installed manual page does not read"

  # The installed program, and the same installation moved elsewhere: each finds its own assets.
  for place in "$prefix" "$scratch/moved"; do
    [ "$place" = "$prefix" ] || mv "$prefix" "$place"
    local data="$scratch/data-$(basename "$place")" shot="$scratch/menu-$(basename "$place").png"
    printf 'tick\nwait 1\nscreenshot %s\nquit\n' "$shot" |
      SDL_AUDIODRIVER=dummy "$place/bin/kinrow" --headless --data-dir "$data" --seed 1 --script - ||
      fail "the program installed in $place did not run"
    grep -q "Assets from $place/share/kinrow\$" "$data/kinrow.log" ||
      fail "the program installed in $place took its assets from elsewhere: $(grep 'Assets from' "$data/kinrow.log")"
    read -r w h colours < <(png_info "$shot")
    [ "$w $h" = "720 1280" ] || fail "the screenshot is ${w}x${h}"
    [ "$colours" -ge 10 ] || fail "the screenshot is blank ($colours colours)"
  done
  echo "installed in a temporary prefix, moved, and run headless from both: assets found, menu drawn"
}

# check_manual KINROW PAGE: what the program offers is all in its manual page.
check_manual() {
  local kinrow=$1 page=$2 text scratch_dir missing=()
  text=$(MANWIDTH=200 man -l "$page" 2>/dev/null)
  scratch_dir=$(mktemp -d)
  local options commands
  options=$({ "$kinrow" --help; "$kinrow" sim --help; } | grep -oE '(^|[ ,])--[a-z][a-z-]*' |
    sed 's/^[ ,]*//' | sort -u)
  # The list of commands is in the message for an unknown one.
  commands=$(echo "no-such-command" | HOME="$scratch_dir" SDL_AUDIODRIVER=dummy "$kinrow" \
    --headless --data-dir "$scratch_dir/data" --script - 2>&1 >/dev/null |
    sed -n 's/.*(\(tick,.*\))$/\1/p' | tr -d ' ' | tr ',' '\n' || true)
  rm -rf "$scratch_dir"
  [ -n "$options" ] || fail "no options found in kinrow --help"
  [ -n "$commands" ] || fail "no automation commands found in kinrow's message for an unknown one"
  for option in $options; do
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" <<<"$text" || missing+=("$option")
  done
  for command in $commands; do
    grep -qE "^ +$command( |\$)" <<<"$text" || missing+=("command $command")
  done
  [ ${#missing[@]} -eq 0 ] || fail "the manual page does not cover: ${missing[*]}"
  echo "the manual covers $(wc -w <<<"$options") options and $(wc -w <<<"$commands") commands"
}

mode=${1:-}
shift || true
case "$mode" in
  silent)
    out=$("$@" 2>&1) || fail "$* failed: $out"
    [ -z "$out" ] || fail "$* says: $out"
    ;;
  no-warnings)
    err=$("$@" 2>&1 >/dev/null) || fail "$* failed: $err"
    [ -z "$err" ] || fail "$* warns: $err"
    ;;
  manual)
    check_manual "$@"
    ;;
  install)
    check_install "$@"
    ;;
  *)
    fail "usage: check.sh silent|no-warnings COMMAND... | manual KINROW PAGE | install BUILD_DIR ID"
    ;;
esac
