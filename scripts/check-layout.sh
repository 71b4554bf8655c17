#!/usr/bin/env bash
# The window folders sit on the shared controls; only the program body may reach into the record window.
set -euo pipefail
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../src" && pwd)
found=$(grep -rn --include='*.h' --include='*.cpp' '#include "mainwindow/' "$src" |
    grep -v -e "^$src/mainwindow/" -e "^$src/app/" || true)
if [[ -n $found ]]; then
    echo "only mainwindow/ and app/ may include mainwindow/:" >&2
    echo "$found" >&2
    exit 1
fi
