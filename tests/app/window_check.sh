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
SDL_AUDIO_DRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$program" "$install" 2>"$log" &
pid=$!
# The window shows the loading screen first, then the title page. The run has reached the
# title once two screenshots a second apart are the same and not blank; only then is the
# close request sent (the loading screen drops events, a close request included).
shown=0
for _ in $(seq 1 120); do
  sleep 1
  kill -0 "$pid" 2>/dev/null || break
  xwd -root -silent >"$shot.part" 2>/dev/null || continue
  if [ -f "$shot.last" ] && cmp -s "$shot.part" "$shot.last" && not_blank "$shot.part"; then
    mv "$shot.part" "$shot"
    shown=1
    break
  fi
  mv "$shot.part" "$shot.last"
done
rm -f "$shot.last" "$shot.part"
[ "$shown" = 1 ] || echo "no steady picture on the screen"
# The three title pages time out after 7 s each; then the main menu shows.
menu=0
if [ "$shown" = 1 ]; then
  sleep 26
  if kill -0 "$pid" 2>/dev/null && xwd -root -silent >"$menu_shot" 2>/dev/null &&
     not_blank "$menu_shot" && ! cmp -s "$shot" "$menu_shot"; then
    menu=1
  else
    echo "no main menu after the title pages"
  fi
fi
kill -TERM "$pid" 2>/dev/null
for _ in $(seq 1 60); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.5
done
if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; fi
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
