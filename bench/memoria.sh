#!/usr/bin/env bash
# Memory in play on a 1280 x 1024 Xvfb screen, side by side with GNOME
# Aisleriot (`sol`) when it is installed, the two interleaved in one run.
#
#   bench/memoria.sh [BUILD_DIR] [RUNS] [HANDS]     (defaults: build, 3, 10)
#
# Each run starts `gavorello-memoria` (the real program, maximized, played by
# the automatic player through real mouse presses) and prints its resident
# memory at the title, after the deal and after hands 1, 5 and 10; then sol,
# whose resident memory is read 2 s after its window maps, with its cards
# dealt. Medians over the runs close the report.
# SOL_ENV="NAME=value ..." starts sol with those settings (SOL_ENV=GDK_GL=disable:
# a bare Xvfb has no GL visuals, and sol then loads a software GL).
# ALTRO=OTHER_BUILD_DIR measures that build's gavorello-memoria too, in turn
# with this one (say, the build before a change).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
runs=${2:-3}
hands=${3:-10}
tool=$build/bench/gavorello-memoria
altro=${ALTRO:+$ALTRO/bench/gavorello-memoria}

[ -x "$tool" ] || { echo "no tool at $tool (build it first: make build)" >&2; exit 1; }
[ -z "$altro" ] || [ -x "$altro" ] || { echo "no tool at $altro" >&2; exit 1; }
# shellcheck source=bench/schermo.sh
. "$here/schermo.sh"

[ -n "$sol" ] && cc -O2 -o "$work/sonda" "$here/sonda_avvio.c" -lX11

avvia_schermo
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

read -r -a sol_env <<<"${SOL_ENV:-}"
points=(titolo smazzata mano1 mano5 mano10)

games=(game)
[ -n "$altro" ] && games+=(altro)
play() {  # program name, tool, run number
  "$2" --mani "$hands" >"$work/$1.$3" 2>"$work/$1.$3.err" </dev/null ||
    { echo "run $3: $2 failed:" >&2; cat "$work/$1.$3.err" >&2; }
  for p in "${points[@]}"; do
    v=$(sed -nE "s/^memoria punto=$p vmrss_kib=([0-9]+) anon_kib=([0-9]+).*/\1 \2/p" "$work/$1.$3")
    [ -n "$v" ] && echo "$v" >>"$work/$1.$p"
  done
  return 0
}

for i in $(seq "$runs"); do
  play game "$tool" "$i"
  [ -n "$altro" ] && play altro "$altro" "$i"
  if [ -n "$sol" ]; then
    "$work/sonda" "$work/fb/Xvfb_screen0" 2500 2000 -- env "${sol_env[@]}" "$sol" 2>/dev/null </dev/null |
      sed -E 's/.*rss_kib=([-0-9]+) anon_kib=([-0-9]+).*/\1 \2/' >>"$work/sol.txt"
    sleep 0.3
  fi
  echo "run $i/$runs done" >&2
done

median() {  # column $1 of file $2
  awk -v c="$1" '{print $c}' "$2" | sort -g |
    awk '{v[NR]=$1} END {if (NR%2) print v[(NR+1)/2]; else printf "%.1f\n", (v[NR/2]+v[NR/2+1])/2}'
}
mib() { awk -v v="$1" 'BEGIN{printf "%.1f", v/1024}'; }

printf '\n%d runs on a 1280x1024 Xvfb screen, %d hands each; resident memory, MiB (all runs, then the median)\n' \
  "$runs" "$hands"
[ -n "${SOL_ENV:-}" ] && printf 'sol started with %s\n' "$SOL_ENV"
s=""
if [ -n "$sol" ] && [ -s "$work/sol.txt" ]; then s=$(median 1 "$work/sol.txt"); fi
[ -n "$altro" ] && printf 'altro: %s\n' "$altro"
printf '%-28s %-30s %8s %10s %8s\n' "" "all runs" "median" "anonymous" "÷ sol"
for name in "${games[@]}"; do
  for p in "${points[@]}"; do
    [ -s "$work/$name.$p" ] || continue
    g=$(median 1 "$work/$name.$p")
    a=$(median 2 "$work/$name.$p")
    all=$(awk '{printf "%s%.1f", (NR>1?" ":""), $1/1024}' "$work/$name.$p")
    ratio=-
    [ -n "$s" ] && ratio=$(awk -v a="$g" -v b="$s" 'BEGIN{printf "%.2fx", a/b}')
    label=gavorello
    [ "$name" = altro ] && label=altro
    printf '%-28s %-30s %8s %10s %8s\n' "$label at $p" "$all" "$(mib "$g")" "$(mib "$a")" "$ratio"
  done
done
if [ -n "$s" ]; then
  all=$(awk '{printf "%s%.1f", (NR>1?" ":""), $1/1024}' "$work/sol.txt")
  printf '%-28s %-30s %8s %10s\n' "sol, cards dealt" "$all" "$(mib "$s")" "$(mib "$(median 2 "$work/sol.txt")")"
fi
