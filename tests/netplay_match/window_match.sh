#!/usr/bin/env bash
# A live command-line match in a real X window: under Xvfb the host plays in its window
# with the netplay overlay (F3) on while the guest runs offscreen; an X screenshot of the
# host's window in mid-round is kept in the build folder to be looked at (not compared).
# Arguments: the program, the sample generator, the folder to keep the screenshot in.
set -uo pipefail
program=$1
makedata=$2
out=$3
for tool in xvfb-run xwd python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "window match skipped: $tool is not installed"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for side in host guest; do
  mkdir -p "$work/$side"
  "$makedata" "$work/$side/game" >/dev/null || { echo "sample generation failed"; exit 1; }
  ln "$program" "$work/$side/openquillfire" 2>/dev/null || cp "$program" "$work/$side/openquillfire"
  printf 'num_to_win_match=1\r\nplaytime=90\r\n' >"$work/$side/game/options.ini"
done
mkdir -p "$out"
shot="$out/netplay-window.xwd"
rm -f "$shot"
read -r host_port guest_port < <(python3 -c '
import socket
s = [socket.socket(socket.AF_INET, socket.SOCK_DGRAM) for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])')

cat >"$work/inside.sh" <<'INNER'
#!/usr/bin/env bash
set -u
work=$1; shot=$2; host_port=$3; guest_port=$4
# Both sides draw with the software renderer: with Mesa's OpenGL the host's start-up takes
# seconds longer than the guest's on busy processors. On a crowded machine the two can still
# reach the configuration exchange further apart than its 15 s, so the exchange waits for
# the peer as long as the programs' hard limit (ZEPHON_TEST_EXCHANGE_MS).
export SDL_AUDIO_DRIVER=dummy SDL_RENDER_DRIVER=software ASAN_OPTIONS=detect_leaks=0 ZEPHON_GAME_SECONDS=90
export ZEPHON_TEST_EXCHANGE_MS=240000
# Each program has a hard limit (timeout), a guard against a hang only; every wait below is
# on what they report or on their end.
(cd "$work/host" && ZEPHON_TEST_SEAT_INPUT="0:R,10:D,20:-" \
  ZEPHON_TEST_EVENTS="tick 5 => key F3; tick 40 => mark; tick 100 => key Escape; report slide DRAW => key Return" \
  exec timeout 240 ./openquillfire game --host "$host_port" 127.0.0.1 "$guest_port" 2>stderr.txt) &
host=$!
(cd "$work/guest" && SDL_VIDEO_DRIVER=offscreen \
  ZEPHON_TEST_SEAT_INPUT="0:L,10:U,20:-" \
  exec timeout 240 ./openquillfire game --join "$guest_port" 127.0.0.1 "$host_port" 2>stderr.txt) &
guest=$!
# In mid-round, with the overlay on, the host's window is taken.
taken=0
while kill -0 "$host" 2>/dev/null && kill -0 "$guest" 2>/dev/null; do
  if grep -q "test events: step 2 fired" "$work/host/stderr.txt" 2>/dev/null; then
    xwd -root -silent >"$shot" 2>/dev/null && taken=1
    break
  fi
  sleep 0.1
done
kill -TERM "$host" "$guest" 2>/dev/null
wait
[ "$taken" = 1 ] || {
  echo "no screenshot of the match"
  for side in host guest; do echo "--- $side:"; cat "$work/$side/stderr.txt"; done
  exit 1
}
grep -q "end=window-closed" "$work/host/netdiag.log" || { echo "no netdiag line"; exit 1; }
INNER
chmod +x "$work/inside.sh"
timeout 280 xvfb-run -a -s "-screen 0 1280x1024x24" "$work/inside.sh" "$work" "$shot" \
  "$host_port" "$guest_port"
result=$?
if [ "$result" != 0 ]; then
  echo "window match failed (status $result)"
  exit 1
fi
echo "window match passed; screenshot kept in $shot"
