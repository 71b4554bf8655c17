#!/usr/bin/env bash
# Installs the built program into a fresh prefix, checks what a desktop reads of it (launcher, icon,
# AppStream description), starts it from there on XDG folders of its own, and shows that the run wrote
# nothing into the installed folders.
#   scripts/check-install.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
pid=
cleanup() {
    [[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
prefix=$work/prefix
fail() {
    echo "check-install: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.stamptessary.StampTessary
[[ -x $prefix/bin/tessary ]] || fail "no program in $prefix/bin"
[[ -f $prefix/share/stamp-tessary/data.dbf ]] || fail "no template tables in $prefix/share/stamp-tessary"
[[ -f $prefix/share/icons/hicolor/scalable/apps/$id.svg ]] || fail "no icon in the hicolor theme"
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null ||
    appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"

snapshot() { (cd "$prefix" && find . -printf '%p %y %s %T@\n' | sort); }
before=$(snapshot)

export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config QT_QPA_PLATFORM=offscreen
marker=$XDG_DATA_HOME/stamp-tessary/DATA/shut.dat
(cd / && exec "$prefix/bin/tessary") &
pid=$!
for _ in $(seq 300); do
    [[ $(cat "$marker" 2>/dev/null) == '#10*' ]] && break
    kill -0 "$pid" 2>/dev/null || fail "the installed program ended at start-up"
    sleep 0.1
done
[[ $(cat "$marker" 2>/dev/null) == '#10*' ]] || fail "the installed program did not come up"
kill -TERM "$pid"
for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the installed program does not end"
status=0
wait "$pid" || status=$?
pid=
((status == 0)) || fail "the installed program ended with status $status"
[[ $(cat "$marker") == '@a$)' ]] || fail "the run did not end cleanly"
[[ -f $XDG_DATA_HOME/stamp-tessary/DATA/data.dbf ]] || fail "no catalog in the XDG data folder"
# The program-level settings are written only when the run changes them; the database's always are.
[[ -f $XDG_DATA_HOME/stamp-tessary/DATA/options.dat ]] || fail "no database settings in the XDG data folder"

after=$(snapshot)
[[ $before == "$after" ]] || fail "the run changed the installed folders: $(diff <(echo "$before") <(echo "$after"))"
echo "installed into $prefix, started, ended, and the installation is as it was"
