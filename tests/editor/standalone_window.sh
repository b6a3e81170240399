#!/bin/sh
# The Standalone build opens its window with the product's editor in it: run on the display that
# run_under_xvfb.sh provides, the window must appear at least as large as the editor (959 x 471)
# and the application must still run a few seconds later. Usage: standalone_window.sh STANDALONE
set -e
"$1" >/dev/null 2>&1 &
app=$!
trap 'kill $app 2>/dev/null' EXIT
window=$(timeout 30 xdotool search --sync --onlyvisible --name Morvane2 | head -n 1)
[ -n "$window" ] || { echo "no Morvane2 window"; exit 1; }
sleep 3
kill -0 $app || { echo "the application ended"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "Morvane2 window: ${WIDTH} x ${HEIGHT}"
[ "$WIDTH" -ge 959 ] && [ "$HEIGHT" -ge 471 ] || { echo "smaller than the editor"; exit 1; }
