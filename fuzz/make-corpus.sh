#!/usr/bin/env bash
# Writes the seed corpora of the fuzz programs into fuzz/corpus/<program>/: tables, memo and index files
# and settings files as the engine and the settings writers make them (fuzz-corpus-maker of a fuzz build),
# and dBASE III and IV tables with memos as DBD::XBase writes them.
#   fuzz/make-corpus.sh FUZZ_BUILD_BIN_FOLDER
set -euo pipefail
bin=$1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
corpus=$root/fuzz/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin/fuzz-corpus-maker" "$work"
perl -e '
use strict; use XBase;
my $folder = shift;
for my $version (3, 4) {
    my $t = XBase->create(name => "$folder/xbase$version.dbf", version => $version,
        field_names => [qw(TITLE PRICE ISSUED NOTES)], field_types => [qw(C N D M)],
        field_lengths => [20, 10, 8, 10], field_decimals => [0, 2, 0, 0]) or die XBase->errstr;
    $t->set_record(0, "Penny Black", 12.5, "18400506", "line one\r\nline two") or die $t->errstr;
    $t->set_record(1, "Nothing", undef, undef, undef) or die $t->errstr;
    $t->set_record(2, "Long", 3, "19991231", "x" x 1200) or die $t->errstr;
    $t->delete_record(1);
    $t->close;
}' "$work"

rm -rf "$corpus"
mkdir -p "$corpus"/{fuzz_dbf,fuzz_dbt,fuzz_mdx,fuzz_settings}
cp "$work"/*.dbf "$corpus/fuzz_dbf/"
cp "$work"/*.dbt "$corpus/fuzz_dbt/"
cp "$work"/*.mdx "$corpus/fuzz_mdx/"
cp "$work"/*.dat "$work"/*.lst "$work"/*.idx "$work"/*.tab "$corpus/fuzz_settings/"
cp "$work/program/options.dat" "$corpus/fuzz_settings/program-options.dat"
find "$corpus" -type f | sort
