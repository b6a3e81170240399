#!/bin/sh
# Renders ten seconds of full-scale input through the built plug-ins inside Ardour 7 (headless) and compares every
# output with morvane-render's rendering of the same input, program, parameters and transport.
#
# usage: tests/host/ardour_compare.sh [BUILD_DIR]        (default: build)
#
# Formats: MorvaneVst as a Linux VST 2.4 (LXVST), the LV2 bundle and the VST3 bundle; each with
# factory program 0 as the host instantiates it, and (where Ardour can set the plug-in's
# parameters) with a few parameters set. Outputs must agree within TOLERANCE (default 1e-4).
# Then "Tremolo" loaded from Ardour's preset list before the session is saved, in every format: the
# export, which reopens the session in a fresh instance, must play "Tremolo". And, for LXVST and
# VST3, a program loaded from Ardour's preset list: every value Ardour shows must be the program's.
# (Ardour's Lua reads control ports only, which the LV2's parameters are not.)
#
# What Ardour's transport looks like to a plug-in, and how the references reproduce it:
# - The export plays at the session's tempo (120 BPM, and 90 BPM for a second set of renders) from
#   position 0 in blocks of 1024 samples; the first block of the take starts 256 samples in
#   (Ardour runs 768 samples of pre-roll first).
# - To VST 2.4 and VST3 plug-ins Ardour reports the song position in whole ticks of 1/1920
#   quarter note, rounded; 1024 samples are 81.92 ticks, so the position the plug-in reads is off
#   by up to half a tick (6 samples) at each block, and the LFOs follow it. The reference renders
#   with --ticks 1920 and block starts at 256 + 1024 k (768 samples more padding, starting 768
#   samples before position 0).
# - Now and then Ardour begins the take LATE_START (16) samples late: the last pre-roll block is 752
#   samples, the first block of the take 272, and every later block starts at 272 + 1024 k, so the
#   whole-tick positions a VST 2.4 or VST3 plug-in reads are rounded at other places, and the LFOs
#   move a little differently all through the render (up to 0.005 here, in about half the samples).
#   Ardour does this with a stand-in plug-in that runs none of the product's code, too (2 of 36
#   exports of the same session). Such a render must match a second reference with that grid
#   (block starts at 272 + 1024 k). Some of those exports also come out 16 samples early: the first
#   16 samples of the take are missing and the rest moves forward.
# - To LV2 plug-ins Ardour reports the time (sample frame) and tempo, not the position in quarter
#   notes; the plug-in derives the position from the time (HostPlayHead), which is exact, so the
#   reference is a plain rendering.
# - Ardour's Lua sets control ports only; the LV2's parameters are LV2 properties, so the LV2 is
#   compared with program 0 only.
#
# ardour-render/ is a copy of the project's shared Ardour render tool (../shared/tools/ardour-render),
# kept here so that the test runs from the repository alone.
#
# Ardour's headless export now and then hangs or aborts while it tears down (also with its own
# plug-ins); a render that fails that way is tried again, up to three times. A render whose samples
# Ardour spoiled on its own (a few stray samples, or the whole take 16 samples early) is made once
# more; any other difference fails at once.
set -eu

HERE=$(dirname "$(readlink -f "$0")")
REPO=$(readlink -f "$HERE/../..")
BUILD=$(readlink -f "${1:-$REPO/build}")
TOLERANCE=${TOLERANCE:-1e-4}
RENDER_SCRIPT=$HERE/ardour-render/render.sh
ARTEFACTS=$BUILD/plugin/Morvane2_artefacts/Release
MORVANE_RENDER=$BUILD/tools/morvane-render
PAD=8192          # silence before the input; Ardour fades an export in over the first ~4000 samples
PREROLL=768       # samples Ardour plays before the take's first block
LATE_START=16     # samples by which Ardour now and then begins the take late

for f in "$ARTEFACTS/VST/MorvaneVst.so" "$ARTEFACTS/LV2/Morvane2.lv2/manifest.ttl" "$ARTEFACTS/VST3/Morvane2.vst3" "$MORVANE_RENDER"; do
    [ -e "$f" ] || { echo "ardour_compare: missing $f (build everything first)" >&2; exit 2; }
done
command -v ardour7-lua >/dev/null || { echo "ardour_compare: Ardour 7 is not installed (tools/setup)" >&2; exit 2; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# Ardour keeps its plug-in caches and settings under HOME; this run keeps its own.
export HOME="$WORK/home"
mkdir -p "$HOME" "$WORK/lxvst" "$WORK/lv2" "$WORK/vst3"
export LXVST_PATH="$WORK/lxvst" LV2_PATH="$WORK/lv2" VST3_PATH="$WORK/vst3"

# Ardour finds VST 2.4 and VST3 plug-ins through its scan cache only, and only when the module is
# older than its cache entry.
cp "$ARTEFACTS/VST/MorvaneVst.so" "$WORK/lxvst/"
cp -r "$ARTEFACTS/LV2/Morvane2.lv2" "$WORK/lv2/"
cp -r "$ARTEFACTS/VST3/Morvane2.vst3" "$WORK/vst3/"
find "$WORK/lxvst" "$WORK/lv2" "$WORK/vst3" -exec touch -h -d '-1 minute' {} +
LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst-scanner -q "$WORK/lxvst/MorvaneVst.so" >/dev/null 2>&1
LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -q "$WORK/vst3/Morvane2.vst3" >/dev/null 2>&1

# Ten seconds of pink noise left and a sawtooth right, repeatable and at full scale: long enough
# for the LFOs of the longer loop lengths to come round, loud enough for resonant settings to go
# past full scale, which the float exports keep and the comparison sees (nothing on the way
# converts the output to integer samples).
sox -R -n -r 48000 -c 2 -b 32 -e floating-point "$WORK/in.wav" synth 10 pinknoise sawtooth 220 norm
sox "$WORK/in.wav" "$WORK/padded.wav" pad ${PAD}s 0

# ticks_reference NAME PREROLL TEMPO [--set I=V ...]: blocks of 1024 from PREROLL samples before
# position 0, the position in whole ticks
ticks_reference() {
    name=$1 preroll=$2 tempo=$3
    shift 3
    [ -f "$WORK/padded-$preroll.wav" ] || sox "$WORK/in.wav" "$WORK/padded-$preroll.wav" pad $((PAD + preroll))s 0
    "$MORVANE_RENDER" --program 0 --block 1024 --tempo "$tempo" --ticks 1920 \
        --position "$(echo "$preroll $tempo" | awk '{ print -$1 * $2 / (60 * 48000) }')" \
        "$@" "$WORK/padded-$preroll.wav" "$WORK/$name-full.wav" >/dev/null
    python3 "$HERE/trim_wav.py" "$WORK/$name-full.wav" "$WORK/$name.wav" $((PAD + preroll))
}

# reference NAME KIND TEMPO [--set I=V ...]: KIND exact or ticks; a ticks reference comes with
# NAME-late, the same for a take that Ardour begins LATE_START samples late
reference() {
    name=$1 kind=$2 tempo=$3
    shift 3
    if [ "$kind" = ticks ]; then
        ticks_reference "$name" $PREROLL "$tempo" "$@"
        ticks_reference "$name-late" $((PREROLL - LATE_START)) "$tempo" "$@"
    else
        "$MORVANE_RENDER" --program 0 --block 1024 --tempo "$tempo" "$@" "$WORK/padded.wav" "$WORK/$name-full.wav" >/dev/null
        python3 "$HERE/trim_wav.py" "$WORK/$name-full.wav" "$WORK/$name.wav" $PAD
    fi 2>/dev/null
}

# host_render OUT TYPE ID PARAMS [TEMPO [PRESET]]: one render, tried again when Ardour fails on its own
host_render() {
    out=$1 type=$2 id=$3 params=$4 tempo=${5:-120} preset=${6:-}
    frames=$(soxi -s "$WORK/in.wav")
    attempt=1
    while [ $attempt -le 3 ]; do
        rm -f "$out"
        if PRESET=$preset TEMPO=$tempo timeout -k 10 60 "$RENDER_SCRIPT" "$WORK/in.wav" "$out" "$type" "$id" "$params" >"$WORK/render.log" 2>&1 \
            && [ -f "$out" ] && [ "$(soxi -s "$out" 2>/dev/null)" = "$frames" ]; then
            return 0
        fi
        echo "  attempt $attempt through Ardour failed: $(grep -iE 'abort|corrupt|double free|fault|fail|error' "$WORK/render.log" | head -1)"
        attempt=$((attempt + 1))
    done
    cat "$WORK/render.log"
    return 1
}

failures=0
retried=0
# verdict LABEL REFERENCE: sets result; returns 0 when the render matches the reference, or the
# reference for a take begun late where there is one; 3 when Ardour's export spoiled it on its own
# (a few stray samples: LXVST, LV2 and the stand-in plug-in's renders have held one garbage value
# in a channel every 2048 frames, every other sample exact; or the whole take LATE_START samples
# early); 1 for any other difference.
verdict() {
    rendered=$WORK/$1.wav expected=$WORK/$2.wav late=$WORK/$2-late.wav
    compared=0
    result=$(python3 "$HERE/compare_wav.py" "$rendered" "$expected" "$TOLERANCE") || compared=$?
    [ $compared -ne 0 ] || return 0
    [ -f "$late" ] || late=$expected
    if [ "$late" != "$expected" ] && late_result=$(python3 "$HERE/compare_wav.py" "$rendered" "$late" "$TOLERANCE"); then
        result="$late_result; Ardour began the take $LATE_START samples late (the reference for that)"
        return 0
    fi
    if python3 "$HERE/compare_wav.py" --offset $LATE_START "$rendered" "$late" "$TOLERANCE" >/dev/null; then
        result="$result; the take came out $LATE_START samples early"
        return 3
    fi
    return $compared
}

# check LABEL TYPE ID PARAMS REFERENCE [TEMPO [PRESET]]
check() {
    label=$1 type=$2 id=$3 params=$4 ref=$5 tempo=${6:-120} preset=${7:-}
    start=$(date +%s.%N)
    if ! host_render "$WORK/$label.wav" "$type" "$id" "$params" "$tempo" "$preset"; then
        echo "FAIL  $label: no render from Ardour"
        failures=$((failures + 1))
        return
    fi
    seconds=$(echo "$start $(date +%s.%N)" | awk '{ printf "%.1f", $2 - $1 }')
    status=0
    verdict "$label" "$ref" || status=$?
    if [ $status -eq 0 ]; then
        echo "ok    $label: $result; render ${seconds} s"
        return
    fi
    if [ $status -eq 3 ]; then
        echo "  $label spoiled by Ardour's export ($result); rendering it once more"
        status=0
        if host_render "$WORK/$label.wav" "$type" "$id" "$params" "$tempo" "$preset"; then
            verdict "$label" "$ref" || status=$?
        else
            status=1 result="no second render from Ardour"
        fi
        if [ $status -eq 0 ]; then
            echo "ok    $label, second render: $result"
            retried=$((retried + 1))
            return
        fi
    fi
    echo "FAIL  $label: $result; render ${seconds} s"
    failures=$((failures + 1))
}

PARAMS="0=0.3,1=0.6,37=0.7"      # Filter 1 Cutoff, Filter 1 Res., Master Pan
TREMOLO=$("$MORVANE_RENDER" --list-programs | awk -F '\t' '$2 == "Tremolo" { print $1 }')
reference exact exact 120
reference ticks ticks 120
reference ticks-params ticks 120 --set 0=0.3 --set 1=0.6 --set 37=0.7
reference exact-90 exact 90
reference ticks-90 ticks 90
reference exact-tremolo exact 120 --program "$TREMOLO"
reference ticks-tremolo ticks 120 --program "$TREMOLO"

echo "Ardour renders compared with morvane-render (tolerance $TOLERANCE):"
check lxvst-program0 LXVST Morvane2 "" ticks
check lxvst-params LXVST Morvane2 "$PARAMS" ticks-params
check vst3-program0 VST3 Morvane2 "" ticks
check vst3-params VST3 Morvane2 "$PARAMS" ticks-params
check lv2-program0 LV2 urn:veldmark:morvane2 "" exact
check lxvst-program0-90bpm LXVST Morvane2 "" ticks-90 90
check vst3-program0-90bpm VST3 Morvane2 "" ticks-90 90
check lv2-program0-90bpm LV2 urn:veldmark:morvane2 "" exact-90 90
# The session saved after "Tremolo" was loaded from Ardour's preset list, reopened by the export.
check lxvst-tremolo-reopened LXVST Morvane2 "" ticks-tremolo 120 Tremolo
check vst3-tremolo-reopened VST3 Morvane2 "" ticks-tremolo 120 Tremolo
check lv2-tremolo-reopened LV2 urn:veldmark:morvane2 "" exact-tremolo 120 Tremolo

# program_change LABEL TYPE: the "Tremolo" preset loaded from Ardour's preset list, as a user
# loads it; every value Ardour then shows must be the program's (the host's view after a change
# the plug-in makes itself). Ardour's headless sessions now and then fail on their own, as above:
# a run that did not get as far as the values is tried again, up to three times.
program_change() {
    label=$1 type=$2
    attempt=1
    while [ $attempt -le 3 ]; do
        rm -rf "$WORK/program-session"
        SESS_DIR="$WORK/program-session" PLUG_TYPE=$type PLUG_ID=$3 PRESET=Tremolo \
            timeout -k 10 60 ardour7-lua "$HERE/ardour_program_change.lua" >"$WORK/$label.log" 2>&1 || true
        grep -q '^loaded:' "$WORK/$label.log" && break
        attempt=$((attempt + 1))
    done
    if result=$(python3 "$HERE/compare_program_values.py" "$WORK/$label.log" "$WORK/factory.state" "$TREMOLO"); then
        echo "ok    $label: $result"
    else
        echo "FAIL  $label: $result"
        grep -vE '^value |new MIDI buffer|^$' "$WORK/$label.log" | tail -5
        failures=$((failures + 1))
    fi
}

"$MORVANE_RENDER" --seconds 0.01 --save-state "$WORK/factory.state" "$WORK/factory.wav" >/dev/null 2>&1
echo "A program change watched from Ardour:"
program_change lxvst-program-change LXVST Morvane2
program_change vst3-program-change VST3 Morvane2

[ $retried -eq 0 ] || echo "$retried render(s) matched only when made again"
[ $failures -eq 0 ] || { echo "$failures Ardour comparison(s) failed"; exit 1; }
