#!/bin/sh
# The LV2 build inside jalv, which tells a plug-in about the JACK transport only when it changes:
# with the transport rolling at 90 BPM from song position 0, the "Tremolo" program's volume LFO
# must follow 90 BPM all along, not only in the block that carried the report, and match
# `morvane-render --tempo 90` of the same input in period and phase.
#
# usage: tests/host/jalv_tempo.sh [BUILD_DIR]        (default: build)
#
# A private JACK server with the dummy driver (48000 Hz, blocks of 512) runs jalv, given the program's
# preset on its console, and veld_jack_tempo_capture, which is the timebase master at 90 BPM, plays a 1 kHz sine
# into jalv and records jalv's output, both placed by the transport's frame. The envelopes are
# compared by tremolo_compare.py after the first 20 ms: periods within 1 %, phase within 2 ms. The
# capture and the render start at the same song frame, so the phase is expected to be 0; on a quiet
# machine every block after the first (where the plug-in's smoothed volume settles from the
# stopped transport before) is equal bit for bit, but cycles lost to xruns make that a measure,
# not a requirement.
# Everything runs under a time limit, and the server and jalv are stopped on every way out.
set -eu

HERE=$(dirname "$(readlink -f "$0")")
REPO=$(readlink -f "$HERE/../..")
BUILD=$(readlink -f "${1:-$REPO/build}")
SECONDS_OF_SONG=${SECONDS_OF_SONG:-6}
BUNDLE=$BUILD/plugin/Morvane2_artefacts/Release/LV2/Morvane2.lv2
MORVANE_RENDER=$BUILD/tools/morvane-render
CAPTURE=$BUILD/tests/host/veld_jack_tempo_capture

for f in "$BUNDLE/manifest.ttl" "$MORVANE_RENDER" "$CAPTURE"; do
    [ -e "$f" ] || { echo "jalv_tempo: missing $f (build everything first)" >&2; exit 2; }
done
for c in jackd jalv jack_wait jack_lsp timeout; do
    command -v "$c" >/dev/null || { echo "jalv_tempo: $c is not installed (tools/setup)" >&2; exit 2; }
done

WORK=$(mktemp -d)
JACKD=
JALV=
cleanup() {
    status=$?
    exec 3>&-
    for pid in $JALV $JACKD; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $JALV $JACKD; do
        # A process that does not stop within two seconds is killed.
        i=0
        while kill -0 "$pid" 2>/dev/null && [ $i -lt 20 ]; do sleep 0.1; i=$((i + 1)); done
        kill -9 "$pid" 2>/dev/null || true
    done
    if [ $status -ne 0 ]; then
        for log in jackd jalv; do
            # (less jalv's list of the plug-in's 1284 parameter values)
            [ -s "$WORK/$log.log" ] && { echo "--- $log:" >&2; grep -v 'veldmark_morvane2_p[0-9]* = ' "$WORK/$log.log" | tail -n 20 >&2; }
        done
    fi
    rm -rf "$WORK"
    exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# jalv finds the bundle through LV2_PATH and keeps its settings under HOME; this run has its own.
export HOME="$WORK/home" LV2_PATH="$WORK/lv2" JACK_DEFAULT_SERVER="veld-jalv"
# No window is opened; without a display the run does not depend on one that may go away.
unset DISPLAY
mkdir -p "$HOME" "$LV2_PATH"
cp -r "$BUNDLE" "$LV2_PATH/"

PROGRAM=$("$MORVANE_RENDER" --list-programs | awk -F '\t' '$2 == "Tremolo" { print $1 }')
[ -n "$PROGRAM" ] || { echo "jalv_tempo: no program named Tremolo" >&2; exit 1; }
PRESET="urn:veldmark:morvane2:preset$((PROGRAM + 1))"

# JACK registers its servers in /dev/shm, at most eight, and a server that was killed leaves its
# entry behind; entries under other names are never taken back, so runs killed in the past would
# at last keep every server from starting ("Too many servers already active"). With no JACK server
# running on the machine, nothing is in use there: the registry and this run's leftovers go.
if ! pgrep -x jackd >/dev/null 2>&1; then
    rm -f /dev/shm/jack-shm-registry /dev/shm/jack_sem.*_veld-jalv* /dev/shm/jack_veld-jalv*
fi
jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 >"$WORK/jackd.log" 2>&1 &
JACKD=$!
timeout 10 jack_wait -w >/dev/null 2>&1 || { echo "jalv_tempo: the JACK server did not start" >&2; exit 1; }

# jalv's console quits at the end of its input: a pipe held open by this script keeps it running,
# and takes the preset as a user would give it (jalv 1.6 does not take a preset on its command line).
mkfifo "$WORK/console"
jalv -x -n veld_jalv urn:veldmark:morvane2 <"$WORK/console" >"$WORK/jalv.log" 2>&1 &
JALV=$!
exec 3>"$WORK/console"
i=0
until jack_lsp 2>/dev/null | grep -q '^veld_jalv:'; do
    i=$((i + 1))
    [ $i -le 100 ] && kill -0 "$JALV" 2>/dev/null || { echo "jalv_tempo: jalv did not come up with $PRESET" >&2; exit 1; }
    sleep 0.1
done
echo "preset $PRESET" >&3
# jalv restores a state between two cycles, within a few milliseconds; the transport starts later.
sleep 1
kill -0 "$JALV" 2>/dev/null || { echo "jalv_tempo: jalv quit on the preset $PRESET" >&2; exit 1; }

timeout $((SECONDS_OF_SONG * 3 + 20)) "$CAPTURE" 90 "$SECONDS_OF_SONG" veld_jalv "$WORK/in.wav" "$WORK/captured.wav" ||
    { echo "jalv_tempo: the capture failed" >&2; exit 1; }
"$MORVANE_RENDER" --tempo 90 --program "$PROGRAM" --block 512 "$WORK/in.wav" "$WORK/reference.wav" 2>"$WORK/render.log" ||
    { echo "jalv_tempo: morvane-render failed: $(cat "$WORK/render.log")" >&2; exit 1; }
python3 "$HERE/tremolo_compare.py" "$WORK/captured.wav" "$WORK/reference.wav"
echo "jalv_tempo: jalv with $PRESET (program $PROGRAM, Tremolo) follows 90 BPM like morvane-render"
