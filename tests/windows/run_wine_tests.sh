#!/bin/sh
# Proves the Windows deliverables under Wine, in a Wine prefix of its own made afresh in the
# Windows build folder (so the settings installer finds its folder empty). Run it under a display
# of its own (tests/editor/run_under_xvfb.sh): Wine's windows, and JUCE's, need one.
#
# usage: tests/windows/run_wine_tests.sh LINUX_BUILD WINDOWS_BUILD
#
# - MorvaneVst's C-interface host tests and MorvaneRtas's module and settings installer tests
#   (veld_windows_tests), and the VST3 bundle in JUCE's VST3 host (veld_windows_vst3_tests);
# - renders: every factory program at 120 BPM, and at 90 BPM, by morvane-render.exe and through
#   MorvaneVst.dll in a VST 2.4 host (veld_vst_render), each within TOLERANCE (default 1e-4) of
#   the Linux build's morvane-render: Windows' C runtime computes the maths functions otherwise.
#
# Every Wine process runs under a time limit, and the prefix's wineserver (with every Windows
# process it runs) is stopped on any exit.
set -eu

HERE=$(dirname "$(readlink -f "$0")")
REPO=$(readlink -f "$HERE/../..")
LINUX=$(readlink -f "${1:?usage: run_wine_tests.sh LINUX_BUILD WINDOWS_BUILD}")
WINDOWS=$(readlink -f "${2:?usage: run_wine_tests.sh LINUX_BUILD WINDOWS_BUILD}")
TOLERANCE=${TOLERANCE:-1e-4}
WINE=${WINE:-/usr/lib/wine/wine64}
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver}
ARTEFACTS=$WINDOWS/plugin/Morvane2_artefacts/Release
VST_DLL=$ARTEFACTS/VST/MorvaneVst.dll

for f in "$VST_DLL" "$ARTEFACTS/VST3/Morvane2.vst3/Contents/x86_64-win/Morvane2.vst3" "$WINDOWS/tools/morvane-render.exe" \
         "$WINDOWS/tests/windows/veld_windows_tests.exe" "$WINDOWS/tests/windows/veld_windows_vst3_tests.exe" \
         "$WINDOWS/tests/windows/veld_vst_render.exe" "$LINUX/tools/morvane-render"; do
    [ -e "$f" ] || { echo "run_wine_tests: missing $f (build first)" >&2; exit 2; }
done

export WINEPREFIX="$WINDOWS/wine" WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko: nothing here needs them, and Wine would offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
WORK="$WINDOWS/wine-tests"
stop_wine() { "$WINESERVER" -k 2>/dev/null || true; }
trap stop_wine EXIT INT TERM

# A Windows program under Wine, bounded in time (seconds first).
wine_run() {
    limit=$1
    shift
    timeout --kill-after=10 "$limit" "$WINE" "$@"
}

stop_wine
rm -rf "$WINEPREFIX" "$WORK"
mkdir -p "$WORK" "$WINEPREFIX"
# The prefix's own server, kept up between the programs so that each starts quickly.
"$WINESERVER" -p
timeout 120 "$WINE" wineboot -i >/dev/null 2>&1

echo "== MorvaneVst, MorvaneRtas and its settings installer under Wine"
wine_run 600 "$WINDOWS/tests/windows/veld_windows_tests.exe"
echo "== The VST3 bundle in JUCE's VST3 host under Wine"
wine_run 600 "$WINDOWS/tests/windows/veld_windows_vst3_tests.exe"

echo "== Renders on Windows against Linux's, within $TOLERANCE"
input=$WORK/input.wav
# Six seconds of noise over a low sine, full scale, as the reference renders use.
sox -n -r 48000 -c 2 -b 32 -e float "$input" synth 6 whitenoise vol 0.5 synth 6 sine mix 110 vol 0.9 2>/dev/null
compare() {
    python3 "$REPO/tests/host/compare_wav.py" "$1" "$2" "$TOLERANCE" >"$WORK/compare.txt" 2>&1 || {
        echo "FAILED: $3: $(cat "$WORK/compare.txt")" >&2
        exit 1
    }
}
programs=$("$LINUX/tools/morvane-render" --list-programs | wc -l)
for tempo in 120 90; do
    wine_run 900 "$WINDOWS/tests/windows/veld_vst_render.exe" "Z:$VST_DLL" "Z:$input" "Z:$WORK/vst-$tempo" "$tempo"
    program=0
    while [ "$program" -lt "$programs" ]; do
        name=$(printf 'program-%02d.wav' $((program + 1)))
        "$LINUX/tools/morvane-render" --program "$program" --tempo "$tempo" "$input" "$WORK/linux-$tempo-$name" 2>>"$WORK/renders.log"
        wine_run 300 "$WINDOWS/tools/morvane-render.exe" --program "$program" --tempo "$tempo" "Z:$input" "Z:$WORK/exe-$tempo-$name" 2>>"$WORK/renders.log"
        compare "$WORK/linux-$tempo-$name" "$WORK/exe-$tempo-$name" "morvane-render.exe, program $program at $tempo BPM"
        compare "$WORK/linux-$tempo-$name" "$WORK/vst-$tempo/$name" "MorvaneVst.dll, program $program at $tempo BPM"
        program=$((program + 1))
    done
    echo "$programs programs at $tempo BPM: morvane-render.exe and MorvaneVst.dll match Linux"
done

echo "== The editors under Wine"
"$HERE/editor_under_wine.sh" "$LINUX" "$WINDOWS" "$WORK/editors"
