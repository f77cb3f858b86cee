#!/usr/bin/env bash
# Dragging the window's edge: the storm of sizes a window manager sends, on a
# 1280 x 1024 Xvfb screen, side by side with GNOME Aisleriot (`sol`) when it is
# installed, the two interleaved in one run.
#
#   bench/tempesta.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
#
# Each run starts `gavorello-memoria --al-turno 1` (the real program, brought
# to the user's first turn by the tests' automatic player, then left waiting
# there), and sol with its cards dealt; each window is brought to the whole
# screen and left until quiet, then `sonda_tempesta` sends it 50 sizes 50 ms
# apart (each 8 pixels narrower and 6 lower) and watches until the program is
# quiet (no CPU used and no change on the screen for 1.5 s), then one more
# resize to a size never shown. Printed for each program: the CPU time the
# storm cost (all threads), how long after the last size it settled (last CPU
# used or last change on the screen) and when its screen last changed; the CPU
# and settling of the single resize; the page faults of the storm and the
# resident memory before it and once quiet after it; medians over the runs
# close the report.
# SOL_ENV="NAME=value ..." starts sol with those settings (SOL_ENV=GDK_GL=disable:
# a bare Xvfb has no GL visuals, and sol then loads a software GL).
# ALTRO=OTHER_BUILD_DIR measures that build's gavorello-memoria too, in turn
# with this one (say, the build before a change).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
runs=${2:-5}
tool=$build/bench/gavorello-memoria
altro=${ALTRO:+$ALTRO/bench/gavorello-memoria}

[ -x "$tool" ] || { echo "no tool at $tool (build it first: make build)" >&2; exit 1; }
[ -z "$altro" ] || [ -x "$altro" ] || { echo "no tool at $altro" >&2; exit 1; }
# shellcheck source=bench/schermo.sh
. "$here/schermo.sh"

cc -O2 -o "$work/sonda" "$here/sonda_tempesta.c" -lX11

avvia_schermo
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
read -r -a sol_env <<<"${SOL_ENV:-}"

# Ends process $1 and waits for it.
ferma() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.05; done
  kill -9 "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# The storm on the window of process $2, one line of results appended to $work/$1.txt.
tempesta() {
  local riga
  if riga=$("$work/sonda" "$work/fb/Xvfb_screen0" "$2"); then
    echo "$riga" >>"$work/$1.righe"
    # The figures in a fixed order, one run a line.
    echo "$riga" | awk -v chiavi="$colonne" '{
      for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
      n = split(chiavi, c, " ")
      for (i = 1; i <= n; i++) printf "%s%s", (i > 1 ? " " : ""), (c[i] in v ? v[c[i]] : "-")
      print ""
    }' \
      >>"$work/$1.txt"
  else
    echo "$1: the probe failed" >&2
  fi
}

colonne="storm_cpu_ms settle_ms screen_ms single_cpu_ms single_settle_ms idle_cpu_ms storm_faults rss_before_kib"
colonne+=" rss_after_kib single_screen_ms"

gioco() {  # name, tool, run number
  local out=$work/$1.$3.out pid
  "$2" --al-turno 1 --attesa 500 >"$out" 2>"$out.err" </dev/null &
  pid=$!
  for _ in $(seq 1200); do grep -q '^memoria al turno' "$out" && break; kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  if grep -q '^memoria al turno' "$out"; then
    sleep 1
    tempesta "$1" "$pid"
  else
    echo "run $3: $2 did not reach the user's turn:" >&2
    cat "$out.err" >&2
  fi
  ferma "$pid"
}

solitario() {  # run number
  local pid
  env "${sol_env[@]}" "$sol" >/dev/null 2>&1 </dev/null &
  pid=$!
  sleep 3  # its window maps and its cards are dealt
  tempesta sol "$pid"
  ferma "$pid"
}

games=(game)
[ -n "$altro" ] && games+=(altro)
for i in $(seq "$runs"); do
  gioco game "$tool" "$i"
  [ -n "$altro" ] && gioco altro "$altro" "$i"
  [ -n "$sol" ] && solitario "$i"
  echo "run $i/$runs done" >&2
  sleep 0.3
done

median() {  # column $1 of file $2
  awk -v c="$1" '{print $c}' "$2" | sort -g |
    awk '{v[NR]=$1} END {if (NR%2) print v[(NR+1)/2]; else printf "%.1f\n", (v[NR/2]+v[NR/2+1])/2}'
}

printf '\n%d runs on a 1280x1024 Xvfb screen (load average %s)\n' "$runs" "$(cut -d' ' -f1-3 /proc/loadavg)"
[ -n "${SOL_ENV:-}" ] && printf 'sol started with %s\n' "$SOL_ENV"
[ -n "$altro" ] && printf 'altro: %s\n' "$altro"
names=("${games[@]}")
[ -n "$sol" ] && names+=(sol)
for n in "${names[@]}"; do
  [ -s "$work/$n.righe" ] || continue
  echo "  $n:"
  sed 's/^/    /' "$work/$n.righe"
done
printf '\n%-40s' ""
for n in "${names[@]}"; do printf ' %10s' "$n"; done
[ -n "$sol" ] && for n in "${games[@]}"; do printf ' %12s' "$n ÷ sol"; done
echo
row() {  # label, column, unit (ms when not given)
  local unit=${3-ms}
  printf '%-40s' "$1"
  for n in "${names[@]}"; do
    if [ -s "$work/$n.txt" ]; then printf ' %10s' "$(median "$2" "$work/$n.txt")${unit:+ $unit}"; else printf ' %10s' -; fi
  done
  if [ -n "$sol" ] && [ -s "$work/sol.txt" ]; then
    s=$(median "$2" "$work/sol.txt")
    for n in "${games[@]}"; do
      [ -s "$work/$n.txt" ] || { printf ' %12s' -; continue; }
      printf ' %12s' "$(awk -v a="$(median "$2" "$work/$n.txt")" -v b="$s" 'BEGIN{ if (b > 0) printf "%.2fx", a/b; else print "-" }')"
    done
  fi
  echo
}
row "storm: CPU" 1
row "storm: settled after the last size" 2
row "storm: screen last changed after it" 3
row "one resize to a new size: CPU" 4
row "one resize to a new size: settled" 5
row "one resize: screen last changed after it" 10
row "CPU in the second before the storm" 6
row "storm: minor page faults" 7 ""
row "resident memory before the storm" 8 KiB
row "resident memory once quiet after it" 9 KiB
