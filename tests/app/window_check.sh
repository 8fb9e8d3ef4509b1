#!/usr/bin/env bash
# The program in a real X window: under Xvfb it opens its window on the generated sample
# installation and reaches the title pages, then (after their time-outs) the main menu. An X
# screenshot of each is kept in the build folder; neither may be blank and the two must
# differ. SIGTERM (a window close for SDL) ends the run with exit code 0.
# Arguments: the program, the sample generator, the folder to keep the screenshot in.
set -uo pipefail
program=$1
makedata=$2
out=$3
for tool in xvfb-run xwd python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "window check skipped: $tool is not installed"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$makedata" "$work/install" >/dev/null || { echo "sample generation failed"; exit 1; }
mkdir -p "$out"
shot="$out/app-window.xwd"
menu_shot="$out/app-menu.xwd"
rm -f "$shot" "$menu_shot"

cat >"$work/inside.sh" <<'INNER'
#!/usr/bin/env bash
set -u
program=$1; install=$2; shot=$3; log=$4; menu_shot=$5
# Not blank: more than one colour among a sample of the pixels.
not_blank() {
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
header = struct.unpack('>25I', data[:100])
pixels = data[header[0] + 12 * header[19]:]
sys.exit(0 if len(set(pixels[i:i + 4] for i in range(0, len(pixels), 4 * 97))) > 1 else 1)
PY
}
# Takes a screenshot once two of them a second apart are the same and not blank, for as
# long as the program runs; false when it ended first.
steady_shot() {
  local found=1
  rm -f "$1.last"
  while kill -0 "$pid" 2>/dev/null; do
    sleep 1
    xwd -root -silent >"$1.part" 2>/dev/null || continue
    if [ -f "$1.last" ] && cmp -s "$1.part" "$1.last" && not_blank "$1.part"; then
      mv "$1.part" "$1"
      found=0
      break
    fi
    mv "$1.part" "$1.last"
  done
  rm -f "$1.last" "$1.part"
  return $found
}
# The main menu is reported once the three title pages have timed out; a few frames later
# it is on the screen.
SDL_AUDIO_DRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
  ZEPHON_TEST_EVENTS="report screen MainMenu => mark; frames 5 => mark" \
  "$program" "$install" 2>"$log" &
pid=$!
# The window shows the loading screen first, then the title page. The run has reached the
# title once the picture is steady; the close request is sent only at the main menu (the
# loading screen drops events, a close request included).
shown=0
if steady_shot "$shot"; then shown=1; else echo "no steady picture on the screen"; fi
menu=0
if [ "$shown" = 1 ]; then
  while kill -0 "$pid" 2>/dev/null && ! grep -q "test events: step 2 fired" "$log"; do
    sleep 0.2
  done
  if kill -0 "$pid" 2>/dev/null && xwd -root -silent >"$menu_shot" 2>/dev/null &&
     not_blank "$menu_shot" && ! cmp -s "$shot" "$menu_shot"; then
    menu=1
  else
    echo "no main menu after the title pages"
  fi
fi
# Every wait above is on the program; the outer time limit only guards against a hang.
kill -TERM "$pid" 2>/dev/null
wait "$pid"
code=$?
echo "exit code $code"
[ "$shown" = 1 ] && [ "$menu" = 1 ] && [ "$code" = 0 ]
INNER
chmod +x "$work/inside.sh"
timeout 170 xvfb-run -a -s "-screen 0 1280x1024x24" "$work/inside.sh" "$program" "$work/install" \
  "$shot" "$work/stderr.txt" "$menu_shot"
result=$?
grep -E "renderer|Tessel|failed|error" "$work/stderr.txt" | head -5
if [ "$result" != 0 ]; then
  echo "window check failed (status $result); log:"
  head -40 "$work/stderr.txt"
  exit 1
fi
echo "window check passed; screenshots kept in $shot and $menu_shot"
