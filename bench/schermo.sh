# Sourced by the measuring scripts: finds GNOME Aisleriot (`sol`) if it is
# installed, makes a work folder that goes away on exit, and starts a
# 1280 x 1024 Xvfb screen of our own (the server picks a free display number
# and tells it), exporting DISPLAY and XDG_RUNTIME_DIR for what runs on it.
command -v Xvfb >/dev/null || { echo "Xvfb is needed (package xvfb)" >&2; exit 1; }
sol=$(command -v sol || true)
[ -z "$sol" ] && [ -x /usr/games/sol ] && sol=/usr/games/sol

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

avvia_schermo() {
  mkdir -p "$work/fb" "$work/runtime"
  chmod 700 "$work/runtime"
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -fbdir "$work/fb" -br -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
  export XDG_RUNTIME_DIR="$work/runtime"
}
