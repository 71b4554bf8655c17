#!/usr/bin/env bash
# Builds the sample outputs the README shows, from the demo catalog: a columns report, a rows report and
# a sheet of address labels printed to PDF by tessary-cli with their first pages as PNG (poppler's
# pdftoppm), pictures of the report preview and the summary graph (the program's windows under Xvfb), and
# the demo's web site by country, its main page and one country's page taken with headless Chromium.
#   scripts/sample-outputs.sh [output folder]   (TESSARY_BUILD_DIR picks another build folder)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/docs}
bin=${TESSARY_BUILD_DIR:-$root/build}/bin
for program in tessary-cli tessary-demo tessary-screens; do
    [[ -x $bin/$program ]] || { echo "build first: cmake --build build (missing $program)" >&2; exit 1; }
done
mkdir -p "$out"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$bin"/*.dbf "$bin"/*.dbt "$bin"/*.mdx "$bin"/*.MDX "$folder"/
"$bin/tessary-demo" "$folder" >/dev/null

cli() { "$bin/tessary-cli" --data-root "$folder" "$@"; }
cli report --template "Insurance list" --pdf "$folder/columns.pdf"
cli report --template "Stamp sheet" --pdf "$folder/rows.pdf"
cli summary --by Country --sort value --pdf "$folder/summary.pdf"
cli labels --template "Album labels" --pdf "$folder/labels.pdf"
for name in columns rows summary; do
    pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$folder/$name.pdf" "$out/report-$name"
done
pdftoppm -png -r 100 -f 1 -l 1 -singlefile "$folder/labels.pdf" "$out/labels-sheet"

xvfb-run -a -s "-screen 0 1280x1024x24" "$bin/tessary-screens" "$folder" "$out"

main=$(cli --order Country html --template Countries --out "$folder/site")
group=$(sed -n 's/.*HREF="\([^"]*\)">Canada<.*/\1/p' "$main")
shoot() {
    chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
        --disable-component-update --disable-sync --user-data-dir="$folder/chromium" --hide-scrollbars \
        --window-size=1024,768 --screenshot="$2" "file://$1" 2>/dev/null
}
shoot "$main" "$out/site-main.png"
shoot "$folder/site/$group" "$out/site-group.png"
echo "wrote report-columns.png, report-rows.png, report-summary.png, labels-sheet.png, report-preview.png," \
    "summary-graph.png, site-main.png and site-group.png in $out"
