#!/usr/bin/env bash
# Times the game's first window frame against X-Moto's, on one virtual X server.
#
# Both programs are started the same way, by first_frame_exec with first_frame_shim
# preloaded: the time runs from the exec to the return of the first call that shows a
# frame (SDL_RenderPresent for the game, SDL_GL_SwapBuffers for X-Moto), and the process
# ends there. Each program runs once untimed first (caches, X-Moto's first-start files),
# then both alternate. Prints every run and the medians of wall and process CPU time.
#
#   bench/first_frame.sh [-n RUNS] [--game FILE] [--screenshots DIR]
# BUILD_DIR picks the build (build by default); --game times another build of the game
# (an older one kept aside) with this build's shim. X-Moto is a Debian package
# (apt-get install -y xmoto), used here only as a baseline to time.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=7
shots=""
game=""
while [ $# -gt 0 ]; do
  case "$1" in
    -n) runs="$2"; shift 2 ;;
    --game) game="$(realpath "$2")"; shift 2 ;;
    --screenshots) shots="$2"; shift 2 ;;
    *) echo "usage: bench/first_frame.sh [-n RUNS] [--game FILE] [--screenshots DIR]" >&2; exit 2 ;;
  esac
done

xmoto="$(command -v xmoto || true)"
[ -z "$xmoto" ] && [ -x /usr/games/xmoto ] && xmoto=/usr/games/xmoto
if [ -z "$xmoto" ]; then
  echo "first_frame: X-Moto is not installed (apt-get install -y xmoto): there is no baseline to time against" >&2
  exit 1
fi
build="${BUILD_DIR:-build}"
shim="$PWD/$build/bench/libfirst_frame_shim.so"
exec_="$PWD/$build/bench/first_frame_exec"
[ -n "$game" ] || game="$PWD/$build/bikegame"
for f in "$shim" "$exec_" "$game"; do
  [ -e "$f" ] || { echo "first_frame: $f is missing; build first (cmake --build $build)" >&2; exit 1; }
done
for tool in Xvfb python3; do
  command -v "$tool" >/dev/null || { echo "first_frame: $tool is needed" >&2; exit 1; }
done

work="$(mktemp -d /tmp/first_frame.XXXXXX)"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# One X server for every run, on the first free display.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "first_frame: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY

# Both programs keep their settings, profiles and logs in a home of this run's own.
export HOME="$work/home"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"

# One run of program $1 (game or xmoto), its line appended to $work/$1.
run_one() {
  local name="$1" out="$work/$1"
  shift
  local before
  touch "$out"
  before=$(wc -l <"$out")
  FIRST_FRAME_OUT="$out" timeout 60 "$exec_" "$shim" "$@" >>"$work/$name.log" 2>&1 || true
  if [ "$(wc -l <"$out")" -le "$before" ]; then
    echo "first_frame: $name ended without presenting a frame; its output:" >&2
    tail -n 20 "$work/$name.log" >&2
    exit 1
  fi
}
game_cmd=("$game")
xmoto_cmd=("$xmoto")

# X-Moto's first start builds its level database and player profile for some seconds
# (its first presents are a loading screen over that work): it runs untimed to its menu
# first, so that every timed start is an ordinary one. Then one untimed run of each.
# Under load the build takes longer than 10 s, and one cut short leaves a database the
# next start refuses ("Unable to get xmDb version"): it gets 30 s.
timeout -s TERM 30 "${xmoto_cmd[@]}" >>"$work/xmoto.log" 2>&1 || true
run_one game "${game_cmd[@]}"
run_one xmoto "${xmoto_cmd[@]}"
: >"$work/game"
: >"$work/xmoto"
for _ in $(seq "$runs"); do
  run_one game "${game_cmd[@]}"
  run_one xmoto "${xmoto_cmd[@]}"
done

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$work/game" "$work/xmoto" <<'EOF'
import re, statistics, sys

def rows(path):
    out = []
    for line in open(path):
        fields = dict(re.findall(r"(\w+)=([^\s]+)", line))
        out.append(fields)
    return out

game, xmoto = rows(sys.argv[1]), rows(sys.argv[2])
for name, data in (("game", game), ("xmoto", xmoto)):
    print(f"{name:5} present: {data[0]['call']}")
    for key in ("wall_ms", "cpu_ms", "user_ms", "sys_ms", "maxrss_kb"):
        values = [float(d[key]) for d in data]
        print(f"  {key:9} median {statistics.median(values):9.2f}   min {min(values):9.2f}   max {max(values):9.2f}")
for key in ("wall_ms", "cpu_ms", "maxrss_kb"):
    g = statistics.median(float(d[key]) for d in game)
    x = statistics.median(float(d[key]) for d in xmoto)
    pairs = statistics.median(float(a[key]) / float(b[key]) for a, b in zip(game, xmoto))
    print(f"game/xmoto {key:9}: {g / x:.3f} (medians)   {pairs:.3f} (median of run pairs)")
EOF
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

if [ -n "$shots" ]; then
  command -v import >/dev/null || { echo "first_frame: screenshots need ImageMagick's import" >&2; exit 1; }
  mkdir -p "$shots"
  for name in game xmoto; do
    if [ "$name" = game ]; then cmd=("${game_cmd[@]}"); else cmd=("${xmoto_cmd[@]}"); fi
    FIRST_FRAME_OUT="$work/$name.shot" FIRST_FRAME_HOLD_MS=3000 "$exec_" "$shim" "${cmd[@]}" >>"$work/$name.log" 2>&1 &
    pid=$!
    for _ in $(seq 200); do [ -s "$work/$name.shot" ] && break; sleep 0.05; done
    sleep 0.3
    import -window root "$shots/first_frame_$name.png"
    wait "$pid" || true
    echo "screenshot of the first frame: $shots/first_frame_$name.png"
  done
fi
