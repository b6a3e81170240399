#!/bin/sh
# MorvaneVst's and the VST3 bundle's editors under Wine, on the display of run_under_xvfb.sh, in the
# Wine prefix run_wine_tests.sh made (its WINEPREFIX and wineserver). Called by run_wine_tests.sh.
#
# usage: tests/windows/editor_under_wine.sh LINUX_BUILD WINDOWS_BUILD OUTDIR
#
# At 100 % and 200 %, MorvaneVst's editor is opened in a host window of the tests' own on Linux
# (MorvaneVst.so) and on Windows (MorvaneVst.dll), pictured, and driven with the real pointer
# (xdotool): Filter 1's cutoff knob dragged up 20 points, a point drawn on the wave. Every value
# must come out on Windows as on Linux, and the pointer must be back where the drag began (the
# editor holds it in place while it drags). The pictures must match the approved ones within what
# the Linux window tests allow (0.2 % of the pixels): the editor draws its text from the glyph
# outlines it carries, not with the system's text drawing (GDI on Windows), so Windows shows the
# same pixels. At 100 % the logo opens the about screen and its update link must reach the
# system's web browser. The VST3 bundle's editor is pictured at 100 % and at a host's content scale
# of 2, where the editor is as large as at 200 % and its ZOOM switch shows 100 % (0.06 % of the
# pixels differ from the approved 200 % picture).
set -eu

HERE=$(dirname "$(readlink -f "$0")")
REPO=$(readlink -f "$HERE/../..")
LINUX=$(readlink -f "$1")
WINDOWS=$(readlink -f "$2")
OUT=$3
WINE=${WINE:-/usr/lib/wine/wine64}
SHARE=0.002
REFERENCE=$REPO/tests/editor/reference
mkdir -p "$OUT"

# Differing pixels of two pictures of the same size, as a share of all (ImageMagick; a pixel
# differs when a channel is more than 10 % off).
differing_share() {
    count=$(compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 || true)
    size=$(identify -format '%w %h' "$1")
    python3 -c "import sys; c=float('$count'.split()[0]); w,h=map(int,'$size'.split()); print(c/(w*h))"
}

expect_picture() { # SHOT REFERENCE LIMIT WHAT
    if [ "$(identify -format '%wx%h' "$1")" != "$(identify -format '%wx%h' "$2")" ]; then
        echo "FAILED: $4: $(identify -format '%wx%h' "$1"), the approved picture $(identify -format '%wx%h' "$2")" >&2
        exit 1
    fi
    share=$(differing_share "$1" "$2")
    echo "$4: $share of the pixels differ from $(basename "$2") (allowed: $3)"
    python3 -c "import sys; sys.exit(0 if $share < $3 else 1)" || {
        echo "FAILED: $4: compare $1 with $2" >&2
        exit 1
    }
}

wait_for() { # FILE SECONDS
    tries=$(($2 * 10))
    while [ ! -e "$1" ] && [ "$tries" -gt 0 ]; do
        sleep 0.1
        tries=$((tries - 1))
    done
    [ -e "$1" ] || { echo "FAILED: no $1 after $2 s" >&2; exit 1; }
}

# Moves of the real pointer, in layout points of an editor at the top left corner shown at ZOOM %.
at() { echo "$(($1 * ZOOM / 100)) $(($2 * ZOOM / 100))"; }
pointer() { xdotool getmouselocation | sed 's/^x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/'; }

# Runs the host (the command after DIR), pictures the editor into DIR/shot.png, drags and draws
# with the real pointer, and leaves the values in DIR/values.txt and the pointer after the drag in
# DIR/pointer.txt. With "look" in front of DIR only pictures.
drive() {
    mode=drive
    if [ "$1" = look ]; then mode=look; shift; fi
    dir=$1
    shift
    rm -rf "$dir" && mkdir -p "$dir"
    timeout --kill-after=10 150 "$@" >"$dir/log.txt" 2>&1 &
    host=$!
    wait_for "$dir/ready" 60
    sleep 1
    width=$((959 * ZOOM / 100 + (959 * ZOOM % 100 > 0)))
    height=$((471 * ZOOM / 100 + (471 * ZOOM % 100 > 0)))
    import -window root -crop "${width}x${height}+0+0" +repage "$dir/shot.png"
    if [ "$mode" = drive ]; then
        xdotool mousemove $(at 45 285) && sleep 0.3
        xdotool mousedown 1 && sleep 0.3
        xdotool mousemove $(at 45 275) && sleep 0.2
        xdotool mousemove $(at 45 265) && sleep 0.3
        xdotool mouseup 1 && sleep 0.3
        pointer >"$dir/pointer.txt"
        xdotool mousemove $(at 229 150) && sleep 0.3
        xdotool click 1 && sleep 0.5
        xdotool mousemove 1915 1075 && sleep 0.3
    fi
    touch "$dir/stop"
    wait "$host"
}

VST_SO=$LINUX/plugin/Morvane2_artefacts/Release/VST/MorvaneVst.so
VST_DLL=$WINDOWS/plugin/Morvane2_artefacts/Release/VST/MorvaneVst.dll
# JUCE's VST3 host on Windows loads the module inside the bundle.
VST3_MODULE=$WINDOWS/plugin/Morvane2_artefacts/Release/VST3/Morvane2.vst3/Contents/x86_64-win/Morvane2.vst3

ZOOM=100
drive look "$OUT/untouched" "$LINUX/tests/host/veld_vst_editor_host" "$VST_SO" 100 "$OUT/untouched"

for ZOOM in 100 200; do
    approved=$REFERENCE/editor.png
    [ "$ZOOM" = 100 ] || approved=$REFERENCE/editor-$ZOOM.png
    drive "$OUT/linux-$ZOOM" "$LINUX/tests/host/veld_vst_editor_host" "$VST_SO" "$ZOOM" "$OUT/linux-$ZOOM"
    drive "$OUT/windows-$ZOOM" "$WINE" "$WINDOWS/tests/windows/veld_vst_editor_host.exe" "Z:$VST_DLL" "$ZOOM" "Z:$OUT/windows-$ZOOM"
    expect_picture "$OUT/linux-$ZOOM/shot.png" "$approved" "$SHARE" "MorvaneVst.so's editor at $ZOOM %"
    expect_picture "$OUT/windows-$ZOOM/shot.png" "$approved" "$SHARE" "MorvaneVst.dll's editor at $ZOOM %"

    changed=$(diff "$OUT/untouched/values.txt" "$OUT/linux-$ZOOM/values.txt" | grep -c '^>' || true)
    [ "$changed" -ge 2 ] || { echo "FAILED: the drag and the drawing changed $changed values on Linux at $ZOOM %" >&2; exit 1; }
    cmp -s "$OUT/linux-$ZOOM/values.txt" "$OUT/windows-$ZOOM/values.txt" || {
        echo "FAILED: the pointer gave other values on Windows than on Linux at $ZOOM %:" >&2
        diff "$OUT/linux-$ZOOM/values.txt" "$OUT/windows-$ZOOM/values.txt" | head -20 >&2
        exit 1
    }
    press=$(at 45 285)
    for platform in linux windows; do
        [ "$(cat "$OUT/$platform-$ZOOM/pointer.txt")" = "$press" ] || {
            echo "FAILED: on $platform at $ZOOM % the pointer ended the drag at $(cat "$OUT/$platform-$ZOOM/pointer.txt"), not at $press where it began" >&2
            exit 1
        }
    done
    echo "MorvaneVst's editor at $ZOOM %: $changed values changed by the pointer, the same on Windows as on Linux; the pointer held in place"
done

# The about screen's update link, clicked in MorvaneVst.dll's editor, reaches the web browser the
# system names: here a stand-in that writes down the address it is given.
ZOOM=100
dir=$OUT/update-link
rm -rf "$dir" && mkdir -p "$dir"
printf '#!/bin/sh\necho "$@" > "%s/url.txt"\n' "$dir" > "$dir/browser.sh"
chmod +x "$dir/browser.sh"
timeout 60 "$WINE" reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /t REG_SZ /d "$dir/browser.sh" /f >/dev/null 2>&1
timeout --kill-after=10 150 "$WINE" "$WINDOWS/tests/windows/veld_vst_editor_host.exe" "Z:$VST_DLL" 100 "Z:$dir" >"$dir/log.txt" 2>&1 &
host=$!
wait_for "$dir/ready" 60
xdotool mousemove $(at 900 405) && sleep 0.3 && xdotool click 1 && sleep 1
import -window root -crop 959x471+0+0 +repage "$dir/about.png"
xdotool mousemove $(at 200 350) && sleep 0.3 && xdotool click 1
wait_for "$dir/url.txt" 30
xdotool mousemove 1915 1075
touch "$dir/stop"
wait "$host"
expected="https://veldmark.example/web_app.py?page_name=update&product=mv&version=2.2.4"
[ "$(cat "$dir/url.txt")" = "$expected" ] || {
    echo "FAILED: the update link opened '$(cat "$dir/url.txt")', not $expected" >&2
    exit 1
}
echo "MorvaneVst.dll's update link opened $expected in the system's web browser"

for ZOOM in 100 200; do
    approved=$REFERENCE/editor.png
    [ "$ZOOM" = 100 ] || approved=$REFERENCE/editor-$ZOOM.png
    drive look "$OUT/vst3-$ZOOM" "$WINE" "$WINDOWS/tests/windows/veld_vst3_editor_host.exe" "Z:$VST3_MODULE" "$ZOOM" "Z:$OUT/vst3-$ZOOM"
    expect_picture "$OUT/vst3-$ZOOM/shot.png" "$approved" "$SHARE" "Morvane2.vst3's editor at $ZOOM %"
done
