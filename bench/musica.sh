#!/usr/bin/env bash
# Memory and threads of the music: the real program on a 1280 x 1024 Xvfb
# screen, its songs played through the dummy audio driver and stopped, as a
# player does it, from the "Musica" menu (key presses sent with xdotool).
#
#   bench/musica.sh [BUILD_DIR] [RUNS]     (defaults: build, 3)
#
# Each run starts the program in a folder of its own (with the build's songs
# and sounds) and reads its resident memory and its threads (/proc/PID/status)
# at the title, 3 s after the window maps; after "MODO SEQUENZIALE" has played
# for 5 s; and then 4 s and 10 s after "Nessuna" (the output closes 2 s after
# the music stops). Medians over the runs close the report.
# ALTRO=OTHER_BUILD_DIR measures that build's program too, in turn with this
# one (say, the build before a change).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
runs=${2:-3}
command -v xdotool >/dev/null || { echo "xdotool is needed (package xdotool)" >&2; exit 1; }
[ -x "$build/gavorello" ] || { echo "no program at $build/gavorello (build it first: make build)" >&2; exit 1; }
[ -z "${ALTRO:-}" ] || [ -x "$ALTRO/gavorello" ] || { echo "no program at $ALTRO/gavorello" >&2; exit 1; }
# shellcheck source=bench/schermo.sh
. "$here/schermo.sh"

avvia_schermo
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

points=(titolo musica nessuna+4s nessuna+10s)
games=(game)
[ -n "${ALTRO:-}" ] && games+=(altro)

# Resident MiB and threads of process $1, as "MiB threads".
leggi() {
  awk '/^VmRSS:/ { rss = $2 } /^Threads:/ { t = $2 } END { printf "%.1f %d\n", rss / 1024, t }' "/proc/$1/status"
}

run() {  # program name, build folder
  local dir=$work/$1.prog pid win
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$2/gavorello" "$dir/"
  cp -r "$build/music" "$build/sounds" "$dir/"
  "$dir/gavorello" >"$dir/out" 2>&1 </dev/null &
  pid=$!
  win=$(xdotool search --sync --onlyvisible --pid "$pid" | head -n1)
  sleep 3
  echo "titolo $(leggi "$pid")" >"$dir/letture"
  xdotool windowfocus --sync "$win"
  xdotool key alt+m
  sleep 0.5
  xdotool key Down Return  # MODO SEQUENZIALE
  sleep 5
  echo "musica $(leggi "$pid")" >>"$dir/letture"
  xdotool key alt+m
  sleep 0.5
  xdotool key Return  # Nessuna
  sleep 4
  echo "nessuna+4s $(leggi "$pid")" >>"$dir/letture"
  sleep 6
  echo "nessuna+10s $(leggi "$pid")" >>"$dir/letture"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$1: $(awk '{ printf "%s %s MiB %s threads; ", $1, $2, $3 }' "$dir/letture")"
  while read -r p mib thr; do
    echo "$mib $thr" >>"$work/$1.$p"
  done <"$dir/letture"
}

for i in $(seq "$runs"); do
  echo "run $i"
  run game "$build"
  [ -n "${ALTRO:-}" ] && run altro "$ALTRO"
done

mediana() {  # file, column
  sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
echo "medians of $runs runs (MiB resident, threads):"
for g in "${games[@]}"; do
  line="$g:"
  for p in "${points[@]}"; do
    line+=" $p $(mediana "$work/$g.$p" 1) MiB $(mediana "$work/$g.$p" 2);"
  done
  echo "$line"
done
