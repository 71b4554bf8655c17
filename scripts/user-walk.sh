#!/usr/bin/env bash
# A new collector's first session with the real program, driven the way a person drives it: under Xvfb
# (1024 x 768, no window manager) xdotool types into the program's windows on a fresh home and fresh XDG
# folders holding the demo catalog (what `scripts/setup.sh run` gives a new user). The walk adds a stamp
# with a picture, sorts, sets a filter and clears it, finds the stamp, prints a report and labels to PDF,
# publishes a web site, exports CSV, backs up, enters one more stamp, restores the backup and quits. Then it
# checks what came out, one PASS or FAIL line each, and ends with status 1 when anything failed.
#   scripts/user-walk.sh [--screenshots DIR] [--keep] [BUILD_DIR]
# BUILD_DIR defaults to TESSARY_BUILD_DIR or build/. The screenshots (walk-NN-task.png) go into DIR,
# default BUILD_DIR/user-walk; --keep leaves the walk's folder (home, program, outputs) in place.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
shots=
keep=false
build=${TESSARY_BUILD_DIR:-$root/build}
while (($#)); do
    case $1 in
    --screenshots)
        shots=$2
        shift 2
        ;;
    --keep)
        keep=true
        shift
        ;;
    -*)
        echo "usage: $0 [--screenshots DIR] [--keep] [BUILD_DIR]" >&2
        exit 2
        ;;
    *)
        build=$1
        shift
        ;;
    esac
done
bin=$build/bin
shots=${shots:-$build/user-walk}
for program in tessary tessary-cli tessary-demo; do
    [[ -x $bin/$program ]] || { echo "build first: cmake --build build (missing $program)" >&2; exit 1; }
done
for tool in Xvfb xdpyinfo xdotool import compare convert pdfinfo pdftotext python3; do
    # Status 77: ctest counts the walk as skipped, not failed.
    command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/setup.sh test installs it" >&2; exit 77; }
done
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)

work=$(mktemp -d)
home=$work/home
out=$work/out
mkdir -p "$home" "$out" "$work/runtime"
chmod 700 "$work/runtime"
xvfb=
app=
step="starting"
cleanup() {
    local status=$?
    if ((status != 0)) && [[ $step != checked ]]; then
        echo "FAIL: the walk stopped while $step"
        [[ -n ${DISPLAY:-} ]] && import -window root "$shots/walk-failure.png" 2>/dev/null &&
            echo "      the screen then: $shots/walk-failure.png"
        [[ -s $work/program.log ]] && sed 's/^/      program: /' "$work/program.log" | tail -20
    fi
    [[ -n $app ]] && kill -KILL "$app" 2>/dev/null || true
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null || true
    if $keep; then echo "the walk's folder: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# Every program of the walk sees only these: no desktop theme (Qt's own file dialogs), no session bus, and
# none of the user's folders.
environment=(env -i PATH="$PATH" HOME="$home" XDG_DATA_HOME="$home/.local/share"
    XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8)
cli() { "${environment[@]}" QT_QPA_PLATFORM=offscreen "$bin/tessary-cli" "$@"; }

# A copy of the program folder, so that the build's is never the program's; it must be unchanged at the
# end. It holds no DATA folder, so the data live in the XDG folders.
mkdir -p "$work/program"
cp "$bin"/tessary "$bin"/*.dbf "$bin"/*.dbt "$bin"/*.mdx "$bin"/*.MDX "$bin"/*.ini "$bin"/hints.txt "$work/program"/
cp -r "$bin"/help "$work/program"/
program_files() { (cd "$work/program" && find . -type f -exec md5sum {} + | sort); }
program_before=$(program_files)
"${environment[@]}" "$bin/tessary-demo" >/dev/null

# The stamp the walk enters, and its picture.
description="Zeppelin over the bay"
picture=$work/zeppelin.png
convert -size 160x120 gradient:steelblue-lightyellow -fill firebrick -draw "ellipse 80,60 60,18 0,360" \
    -fill black -draw "rectangle 70,78 90,88" "$picture"

# A display of its own: Xvfb picks a free number and writes it when it is ready. Without -noreset it
# starts afresh whenever its last client leaves, and a client that comes then is turned away.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 300); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
display=$(cat "$work/display")
export DISPLAY=:$display
# The number comes a moment before the server takes clients.
for _ in $(seq 300); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb on $DISPLAY takes no clients" >&2; exit 1; }

# --- Driving -----------------------------------------------------------------------------------------

pattern() { printf '^%s$' "$(sed 's/[][\.*^$+?(){}|/]/\\&/g' <<<"$1")"; }
# The id of the visible window of exactly that title, once it is up (a minute at most, while the program
# runs).
window() {
    local id
    for _ in $(seq 240); do
        id=$(xdotool search --onlyvisible --name "$(pattern "$1")" 2>/dev/null | tail -1) || true
        [[ -n $id ]] && echo "$id" && return 0
        [[ -z $app ]] || kill -0 "$app" 2>/dev/null || break
        sleep 0.25
    done
    echo "no window \"$1\" came up" >&2
    return 1
}
visible() { xdotool search --onlyvisible --name "$(pattern "$1")" 2>/dev/null; }
none_titled() { ! visible "$1" >/dev/null; }
# Whether the window of that id is on the screen. (No grep -q after a pipe: it would end the writer early,
# and pipefail would report that.)
shown() { xdotool search --onlyvisible --name '' 2>/dev/null | grep -x "$1" >/dev/null; }
# Waits until that window is no longer on the screen.
closed() {
    for _ in $(seq 300); do
        shown "$1" || return 0
        sleep 0.2
    done
    echo "window $1 did not close" >&2
    return 1
}
# Waits until a condition holds (a minute at most).
until_true() {
    local what=$1
    shift
    for _ in $(seq 240); do
        "$@" && return 0
        sleep 0.25
    done
    echo "waited in vain for $what" >&2
    return 1
}
focus() { timeout 10 xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; }
keys() {
    local id=$1
    shift
    focus "$id"
    xdotool key --delay 60 "$@"
}
typed() {
    focus "$1"
    xdotool type --delay 40 "$2"
}
# A file name typed into Qt's file dialog; Return again when the name's completion list took the first.
file_name() {
    local dialog
    dialog=$(window "$1")
    [[ -z $2 ]] || typed "$dialog" "$2"
    keys "$dialog" Return
    for _ in $(seq 20); do
        shown "$dialog" || return 0
        sleep 0.25
    done
    keys "$dialog" Return
    closed "$dialog"
}
# The screen, or the part the windows given cover, once it has stopped changing; a blinking caret is a
# change too small to wait for.
shoot() {
    local name=$1 previous=$work/settle-a.png current=$work/settle-b.png left=10000 top=10000 right=0 bottom=0
    shift
    import -window root "$previous"
    for _ in $(seq 40); do
        sleep 0.4
        import -window root "$current"
        compare -metric AE "$previous" "$current" null: 2>&1 | awk '{ exit !($1 < 300) }' && break
        cp "$current" "$previous"
    done
    for id in "$@"; do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        ((X < left)) && left=$X
        ((Y < top)) && top=$Y
        ((X + WIDTH > right)) && right=$((X + WIDTH))
        ((Y + HEIGHT > bottom)) && bottom=$((Y + HEIGHT))
    done
    if (($#)); then
        convert "$current" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$shots/$name.png"
    else
        cp "$current" "$shots/$name.png"
    fi
    taken=$((taken + 1))
}
taken=0
pdf_ready() { pdfinfo "$1" >/dev/null 2>&1; }
# The catalog as the command-line tool reads it, while the program runs or after.
catalog_holds() { cli export --csv "$work/now.csv" >/dev/null && grep -qF "$1" "$work/now.csv"; }

# --- The walk ----------------------------------------------------------------------------------------

step="starting the program"
(cd "$work" && exec "${environment[@]}" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb "$work/program/tessary") >"$work/program.log" 2>&1 &
app=$!
tips=$(window Tips)
keys "$tips" Escape
closed "$tips"
main=$(xdotool search --onlyvisible --name ' - Database: data\.dbf$' | head -1)
xdotool windowmove --sync "$main" 0 0
xdotool windowsize --sync "$main" 1024 768

step="adding a stamp with a picture"
# The fields of the first record page in their tab order, then the small picture.
keys "$main" ctrl+n
for value in "$description" Iceland "First flight cover" ZP-1931 "Very Fine" 05171931 "1 kr" 12.50 40; do
    typed "$main" "$value"
    keys "$main" Tab
done
keys "$main" Menu l
file_name "Load Image From" "$picture"
shoot walk-01-new-stamp
keys "$main" alt+Prior # the previous record: the new one is saved
until_true "the new stamp in the catalog" catalog_holds "$description"

step="sorting by country"
keys "$main" alt+a s
sort=$(window "Sort Options")
typed "$sort" "Country:"
keys "$sort" Return
closed "$sort"

step="filtering the stamps of Iceland"
keys "$main" alt+a f
filter=$(window "Set Filter")
typed "$filter" "Country:"
keys "$filter" alt+a alt+e
condition=$(window "Filter For Country:")
keys "$condition" Tab
typed "$condition" Iceland
keys "$condition" Return
closed "$condition"
keys "$filter" alt+p
closed "$filter"
keys "$main" ctrl+alt+i
shoot walk-02-filter
keys "$main" F8 a # the filter button's menu: All Records

step="finding the stamp"
keys "$main" ctrl+f
search=$(window Search)
typed "$search" zeppelin
keys "$search" Return
shoot walk-03-find
keys "$search" Escape
closed "$search"

step="printing a report to PDF"
keys "$main" ctrl+p
chooser=$(window Print)
keys "$chooser" Return
report=$(window "Print Report")
keys "$report" alt+f
file_name "Save Report As PDF" "$out/report.pdf"
until_true "the report's PDF" pdf_ready "$out/report.pdf"
until_true "the status window to close" none_titled "Report Status Screen"
keys "$report" alt+c
closed "$report"

step="printing labels to PDF"
keys "$main" ctrl+p
chooser=$(window Print)
keys "$chooser" Down Return
labels=$(window "Print Labels")
keys "$labels" alt+l
templates=$(window "Load Label Template")
keys "$templates" Return
closed "$templates"
shoot walk-04-labels "$labels"
keys "$labels" alt+f
file_name "Save Report As PDF" "$out/labels.pdf"
until_true "the labels' PDF" pdf_ready "$out/labels.pdf"
until_true "the status window to close" none_titled "Report Status"
keys "$labels" alt+c
closed "$labels"

step="publishing the web site"
keys "$main" alt+f h
wizard=$(window "HTML Report Wizard")
keys "$wizard" alt+l
templates=$(window "Load Template")
keys "$templates" Return
closed "$templates"
keys "$wizard" Tab # from the page tabs into the report folder
typed "$wizard" "$out/site"
shoot walk-05-site "$wizard"
keys "$wizard" alt+g
question=$(window "Stamp Tessary") # grouped by country: is the catalog sorted so?
keys "$question" Return
closed "$question"
file_name "Save HTML Report" ""
until_true "the site's list of files" test -s "$out/site/.tessary-site-files"
keys "$wizard" alt+c
closed "$wizard"

step="exporting CSV"
keys "$main" alt+a e
target=$(window "Export Target")
keys "$target" Down Down Return
options=$(window "Export Options")
shoot walk-06-export "$options"
keys "$options" alt+o
file_name "Enter/Select Export File Name" "$out/stamps.csv"
until_true "the CSV file" grep -qF "$description" "$out/stamps.csv"

step="backing up"
keys "$main" alt+a m
maintenance=$(window "Database Maintenance")
keys "$maintenance" alt+w alt+b
confirm=$(window "Confirm Action")
typed "$confirm" YES
keys "$confirm" Return
file_name "Backup Archive" "$out/catalog-backup.zip"
done_box=$(window "Stamp Tessary")
shoot walk-07-backup "$maintenance" "$done_box"
keys "$done_box" Return
closed "$done_box"
keys "$maintenance" alt+c
closed "$maintenance"

step="entering a stamp after the backup"
keys "$main" ctrl+n
typed "$main" "Entered after the backup"
keys "$main" alt+Prior
until_true "the later stamp in the catalog" catalog_holds "Entered after the backup"

step="restoring the backup"
keys "$main" alt+a m
maintenance=$(window "Database Maintenance")
keys "$maintenance" alt+s
confirm=$(window "Confirm Action")
typed "$confirm" YES
keys "$confirm" Return
question=$(window "Stamp Tessary") # the lookup lists too?
keys "$question" Return
closed "$question"
done_box=$(window "Stamp Tessary")
shoot walk-08-restore "$maintenance" "$done_box"
keys "$done_box" Return
closed "$done_box"
keys "$maintenance" alt+c
closed "$maintenance"

step="quitting"
keys "$main" alt+f e
# The reminder of maintenance may ask on the way out; Esc closes it.
for _ in $(seq 240); do
    kill -0 "$app" 2>/dev/null || break
    reminder=$(visible Reminder | head -1) || true
    [[ -n $reminder ]] && keys "$reminder" Escape
    sleep 0.25
done
status=0
wait "$app" || status=$?
app=
step="checked"

# --- What came out -----------------------------------------------------------------------------------

failures=0
check() {
    local what=$1
    shift
    if "$@" >"$work/check.log" 2>&1; then
        echo "PASS: $what"
    else
        echo "FAIL: $what"
        sed 's/^/      /' "$work/check.log" | head -10
        failures=$((failures + 1))
    fi
}
pdf_holds() { pdfinfo "$1" >/dev/null && pdftotext "$1" - | tr -s ' \n' ' ' | grep -F "$2" >/dev/null; }
data=$home/.local/share/stamp-tessary/DATA
# The page of the site that lists the stamp shows its picture, a JPEG file of the site.
site_shows_picture() {
    python3 - "$1" "$description" <<'PY'
import pathlib, re, sys
site, description = pathlib.Path(sys.argv[1]), sys.argv[2]
for page in site.glob("*.htm"):
    text = page.read_text(encoding="utf-8")
    at = text.find(description)
    if at < 0 or page.name == "index.htm":
        continue
    row = text[at:text.find("</TR>", at)]
    picture = re.search(r'<IMG SRC="([^"]+)"', row)
    assert picture, f"{page.name}: no picture in the stamp's row"
    image = site / picture.group(1)
    assert image.read_bytes()[:3] == b"\xff\xd8\xff", f"{image.name} is not a JPEG file"
    sys.exit(0)
sys.exit(f"no page of {site} lists {description}")
PY
}
csv_row_is() {
    python3 - "$1" "$2" <<'PY'
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8-sig")))
assert rows[0][:3] == ["Stamp Description:", "Country:", "Short Note:"], rows[0]
found = [row[:9] for row in rows[1:] if row[0] == sys.argv[2]]
assert found == [[sys.argv[2], "Iceland", "First flight cover", "ZP-1931", "Very Fine", "1931-05-17", "1 kr",
                  "12.50", "40.00"]], found
PY
}
sorted_by_country() {
    python3 - "$1" <<'PY'
import csv, sys
countries = [row[1].casefold() for row in list(csv.reader(open(sys.argv[1], encoding="utf-8-sig")))[1:]]
assert countries == sorted(countries), countries
PY
}
only_iceland() {
    python3 - "$1" "$description" <<'PY'
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8-sig")))[1:]
assert rows and all(row[1] == "Iceland" for row in rows), rows
assert sys.argv[2] in [row[0] for row in rows]
PY
}
archive_holds_catalog() {
    python3 - "$1" <<'PY'
import sys, zipfile
archive = zipfile.ZipFile(sys.argv[1])
assert archive.testzip() is None, "a damaged member"
names = [name.lower() for name in archive.namelist()]
assert any(name.endswith("data.dbf") for name in names), names
PY
}
restored() { ! grep -qF "Entered after the backup" "$1" && [[ $(grep -cF "$description" "$1") == 1 ]]; }

check "the program ended normally (status $status)" test "$status" = 0
check "the run was marked as closed cleanly" test "$(cat "$data/shut.dat")" = '@a$)'
check "the program folder is as it was" test "$program_before" = "$(program_files)"
check "the report PDF lists the new stamp" pdf_holds "$out/report.pdf" "$description"
check "the labels PDF has a label of the new stamp" pdf_holds "$out/labels.pdf" "$description"
check "the site's main page lists the new stamp's country" grep -q Iceland "$out/site/index.htm"
check "the site shows the new stamp with its picture" site_shows_picture "$out/site"
check "the CSV file has its captions and the new stamp's values" csv_row_is "$out/stamps.csv" "$description"
check "the backup folder holds the catalog" test -s "$data/BACKUP/data.dbf"
check "the backup archive holds the catalog" archive_holds_catalog "$out/catalog-backup.zip"
cli export --csv "$work/restored.csv" >/dev/null
check "after the restore the catalog holds the new stamp, not the later one" restored "$work/restored.csv"
check "the sort by country is kept" sorted_by_country "$work/restored.csv"
cli export --csv "$work/filtered.csv" --scope normal >/dev/null
check "the filter is kept: Iceland's stamps, the new one among them" only_iceland "$work/filtered.csv"
check "the restored catalog is sound" cli check
cli --order Country html --template Countries --out "$work/site-after" >/dev/null
check "the restored stamp keeps its picture" site_shows_picture "$work/site-after"

if ((failures)); then
    echo "FAIL: $failures check(s) failed"
    exit 1
fi
echo "PASS: the walk of a new user ($taken screenshots in $shots)"
