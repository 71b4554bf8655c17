#!/usr/bin/env bash
# Pictures of the HTML Report Wizard for the README, from the real program: it runs under Xvfb on a copy
# of the built program folder with the demo catalog, xdotool opens the wizard from the File menu, loads
# the demo's template "Countries", walks the four pages and opens "Define Attributes" on the main page's
# header, and ImageMagick grabs each window from the 1024 x 768 screen.
#   scripts/html-wizard-screenshots.sh [output folder]   (TESSARY_BUILD_DIR picks another build folder)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/docs}
bin=${TESSARY_BUILD_DIR:-$root/build}/bin
for program in tessary tessary-demo; do
    [[ -x $bin/$program ]] || { echo "build first: cmake --build build (missing $program)" >&2; exit 1; }
done
command -v xdotool >/dev/null || { echo "xdotool is missing: scripts/setup.sh test installs it" >&2; exit 1; }
mkdir -p "$out"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$bin"/tessary "$bin"/*.dbf "$bin"/*.dbt "$bin"/*.mdx "$bin"/*.MDX "$folder"/
cp -r "$bin"/help "$folder"/ 2>/dev/null || true
"$bin/tessary-demo" "$folder" >/dev/null

xvfb-run -a -s "-screen 0 1024x768x24" bash -s "$folder" "$out" <<'SCRIPT'
set -euo pipefail
folder=$1 out=$2
"$folder/tessary" & pid=$!
trap 'kill -TERM $pid 2>/dev/null; wait $pid 2>/dev/null || true' EXIT

# The first window of a title, once it is up; focused so that keys reach it.
window() {
    local id
    id=$(timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -1)
    [[ -n $id ]] || { echo "no window \"$1\" came up" >&2; exit 1; }
    xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
    sleep 0.7
    echo "$id"
}
# The window at the top left of the screen, grabbed whole.
grab() {
    xdotool windowmove --sync "$1" 0 0 2>/dev/null || xdotool windowmove "$1" 0 0
    sleep 0.7
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root -crop "${WIDTH}x${HEIGHT}+0+0" +repage "$2"
    echo "wrote $2 (${WIDTH}x${HEIGHT})"
}
# A click at a point of a window.
click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 0.7
}

main=$(window "Stamp Tessary - Database")
xdotool key alt+f
sleep 0.5
xdotool key h
wizard=$(window "HTML Report Wizard")
xdotool key alt+l
templates=$(window "Load Template")
xdotool key Return
sleep 0.7
xdotool windowfocus "$wizard"
grab "$wizard" "$out/html-wizard-general.png"
for page in data elements links; do
    xdotool key alt+n
    sleep 0.7
    grab "$wizard" "$out/html-wizard-$page.png"
    if [[ $page == elements ]]; then
        # "Define" of the main page's header, below "Page Header:" in the main page's group.
        click "$wizard" 350 233
        attributes=$(window "Define Attributes - Main Page")
        grab "$attributes" "$out/html-wizard-attributes.png"
        click "$attributes" 806 49 # Cancel
        wizard=$(window "HTML Report Wizard")
    fi
done
SCRIPT
