#!/usr/bin/env bash
# Start-up of the game on a 1280 x 1024 Xvfb screen, side by side with GNOME
# Aisleriot (`sol`) when it is installed, the two interleaved in one run.
#
#   bench/startup.sh [BUILD_DIR] [RUNS]      (defaults: build, 7)
#
# For each program: one warm-up start, then RUNS starts, and the medians of
#   - the time from process start to its window mapped,
#   - the time to the first frame from which the screen no longer changes
#     (the game: its title picture fully shown; sol: its dealt cards, its
#     first complete frame too, as it opens on a dealt game),
#   - the resident memory 2 s after the window maps (and its anonymous part).
# GAVORELLO=path/to/gavorello measures another build of the game in its place.
# SOL_ENV="NAME=value ..." starts sol with those settings, for example
# SOL_ENV=GDK_GL=disable: a bare Xvfb that resets lacks the GL visuals of a
# desktop session, and sol then loads a software GL of its own. SOL_GL=1 also
# measures sol without those settings, in the same run, to show what that costs.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
runs=${2:-7}
game=${GAVORELLO:-$build/gavorello}
watch_ms=2500   # how long the screen is watched after the start
rss_after=2000  # memory is read this long after the window maps

[ -x "$game" ] || { echo "no game at $game (build it first: make build)" >&2; exit 1; }
# shellcheck source=bench/schermo.sh
. "$here/schermo.sh"

cc -O2 -o "$work/sonda" "$here/sonda_avvio.c" -lX11

avvia_schermo

# One start: prints "map stable rss_kib anon_kib".
measure() {
  local line
  line=$("$work/sonda" "$work/fb/Xvfb_screen0" "$watch_ms" "$rss_after" -- "$@" 2>/dev/null </dev/null)
  sleep 0.3  # the screen settles back to the bare root
  echo "$line" | sed -E 's/.*map_ms=([-0-9.]+) stable_ms=([-0-9.]+) changes=[0-9]+ rss_kib=([-0-9]+) anon_kib=([-0-9]+).*/\1 \2 \3 \4/'
}

programs=(game)
[ -n "$sol" ] && programs+=(sol)
[ -n "$sol" ] && [ -n "${SOL_GL:-}" ] && [ -n "${SOL_ENV:-}" ] && programs+=(solgl)
read -r -a sol_env <<<"${SOL_ENV:-}"
run() {
  case "$1" in
    game) measure "$game" ;;
    sol) measure env "${sol_env[@]}" "$sol" ;;
    solgl) measure "$sol" ;;
  esac
}

for p in "${programs[@]}"; do run "$p" >/dev/null; done  # warm-up
for i in $(seq "$runs"); do
  for p in "${programs[@]}"; do run "$p" >>"$work/$p.txt"; done
  echo "run $i/$runs done" >&2
done

median() {  # column $1 of file $2
  awk -v c="$1" '{print $c}' "$2" | sort -g | awk '{v[NR]=$1} END {if (NR%2) print v[(NR+1)/2]; else printf "%.1f\n", (v[NR/2]+v[NR/2+1])/2}'
}

printf '\n%d runs each on a 1280x1024 Xvfb screen, medians (all runs: map ms / shown ms / RSS KiB)\n' "$runs"
[ -n "${SOL_ENV:-}" ] && printf 'sol started with %s\n' "$SOL_ENV"
for p in "${programs[@]}"; do
  printf '  %-5s' "$p"; awk '{printf " %s/%s/%s", $1, $2, $3}' "$work/$p.txt"; echo
done
printf '\n%-34s %12s' "" "gavorello"
[ -n "$sol" ] && printf ' %12s %8s' "sol" "ratio"
echo
row() {  # label, column, scale divisor, unit
  local g s
  g=$(median "$2" "$work/game.txt")
  printf '%-34s %12s' "$1" "$(awk -v v="$g" -v d="$3" 'BEGIN{printf "%.1f %s", v/d, "'"$4"'"}')"
  if [ -n "$sol" ]; then
    s=$(median "$2" "$work/sol.txt")
    printf ' %12s %8s' "$(awk -v v="$s" -v d="$3" 'BEGIN{printf "%.1f %s", v/d, "'"$4"'"}')" \
      "$(awk -v a="$g" -v b="$s" 'BEGIN{ if (b > 0) printf "%.2fx", a/b; else print "-" }')"
  fi
  echo
  if [ -s "$work/solgl.txt" ]; then
    s=$(median "$2" "$work/solgl.txt")
    printf '%-34s %12s %12s\n' "  sol without $SOL_ENV" "" "$(awk -v v="$s" -v d="$3" 'BEGIN{printf "%.1f %s", v/d, "'"$4"'"}')"
  fi
}
row "window mapped" 1 1 ms
row "shown (title / dealt cards)" 2 1 ms
row "resident memory 2 s after map" 3 1024 MiB
row "  of which anonymous" 4 1024 MiB
