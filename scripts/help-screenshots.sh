#!/usr/bin/env bash
# Takes the pictures of the help pages from the real program on the demo catalog, under Xvfb at 1024x768:
# the record window, the Tips window, every page of the Options window and the help window. Keys are
# typed with xdotool, windows taken with ImageMagick's import.
#   scripts/help-screenshots.sh [output folder]   (default resources/help/images; TESSARY_BUILD_DIR picks
#   another build folder)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/resources/help/images}
bin=${TESSARY_BUILD_DIR:-$root/build}/bin
for program in tessary tessary-demo; do
    [[ -x $bin/$program ]] || { echo "build first: cmake --build build (missing $program)" >&2; exit 1; }
done
mkdir -p "$out"

folder=$(mktemp -d)
xvfb=
app=
cleanup() {
    [[ -n $app ]] && kill "$app" 2>/dev/null || true
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$folder"
}
trap cleanup EXIT

# A portable program folder with the demo catalog, so that nothing of the user's is touched.
cp "$bin"/tessary "$bin"/*.dbf "$bin"/*.dbt "$bin"/*.mdx "$bin"/*.MDX "$bin"/hints.txt "$folder"/
cp -r "$bin"/help "$folder"/
"$bin/tessary-demo" "$folder" >/dev/null

# A display of its own: Xvfb picks a free number and writes it when it is ready. Without -noreset it
# starts afresh whenever its last client leaves, and a client that comes then is turned away.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$folder/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -s $folder/display ]] && break; sleep 0.1; done
export DISPLAY=:$(cat "$folder/display")

window() { # waits for a window of that exact title and prints its id
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1) && [[ -n $id ]] && { echo "$id"; return; }
        sleep 0.1
    done
    echo "no window '$1'" >&2
    exit 1
}
shoot() { # window id, file name
    sleep 0.5
    import -window "$1" "$out/$2"
}
keys() { # window id, keys...
    local id=$1
    shift
    xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
    xdotool key --delay 80 "$@"
}

(cd "$folder" && exec ./tessary) &
app=$!

tips=$(window Tips)
shoot "$tips" tips.png
keys "$tips" Escape

main=$(xdotool search --onlyvisible --name "Stamp Tessary" | head -1)
xdotool windowsize --sync "$main" 1000 700
xdotool windowmove --sync "$main" 0 0
shoot "$main" main-window.png

keys "$main" alt+h a
about=$(window About)
sleep 2 # the icon grows to its full size
shoot "$about" about.png
keys "$about" Return

keys "$main" ctrl+o
options=$(window Options)
for page in user-interface data date colors fonts security users; do
    shoot "$options" "options-$page.png"
    keys "$options" ctrl+Tab
done

keys "$options" F1
helpwin=$(window "Options - Stamp Tessary Help")
xdotool windowsize --sync "$helpwin" 800 600
shoot "$helpwin" help-window.png

# The end of the session closes the open windows and ends the run.
kill -TERM "$app"
wait "$app" || true
app=
echo "wrote tips.png, main-window.png, about.png, options-*.png and help-window.png in $out"
