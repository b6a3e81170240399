#!/bin/sh
# Runs a program against a display of its own: a fresh Xvfb, kept from resetting, with the window
# manager atoms that JUCE looks up "only if they exist" interned beforehand, as a bare X server
# without a window manager has none and JUCE would pass atom 0 on.
set -e
displayFile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset -nolisten tcp 3>"$displayFile" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$displayFile"' EXIT
for _ in $(seq 100); do
    [ -s "$displayFile" ] && break
    sleep 0.1
done
export DISPLAY=":$(cat "$displayFile")"
for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW _NET_WM_PING WM_CHANGE_STATE WM_STATE \
            _NET_WM_WINDOW_TYPE _NET_WM_STATE _NET_WM_STATE_HIDDEN; do
    xprop -root -f "HOLD_$atom" 32a -set "HOLD_$atom" "$atom"
done
"$@"
