#!/usr/bin/env python3
"""Compares what independent readers make of tessary's export files with `tessary-db dump` of the table.

  exchange_readers.py csv DUMP FILE        comma-separated values with a line of captions (our export,
                                           or what another program wrote from it)
  exchange_readers.py dumps DUMP OTHER     two dumps, on the form fields (a table imported from a file)
  exchange_readers.py xbase DUMP TABLE     a dBASE table read by DBD::XBase
  exchange_readers.py localc DUMP FILE     a dBASE table converted to CSV by LibreOffice

Exits 0 when every value is equal, 1 with the first difference otherwise.
"""
import csv
import json
import subprocess
import sys
from datetime import datetime

SYSTEM = ("RECNO", "FMARK")
PICTURES = ("SMALLPIC", "PICTURE")


def text(value):
    """Line breaks as LF, the one after a memo's last line left out."""
    value = value.replace("\r\n", "\n").replace("\r", "\n")
    return value[:-1] if value.endswith("\n") else value


def number(value):
    return "" if value.strip() == "" else repr(float(value))


def read_csv(path, encoding="utf-8-sig"):
    with open(path, newline="", encoding=encoding) as f:
        rows = list(csv.reader(f))
    return rows[0], rows[1:]


def dump_rows(path, columns):
    header, rows = read_csv(path, "utf-8")
    at = [header.index(c) for c in columns]
    return [tuple(text(row[i]) for i in at) for row in rows]


def form_columns(path):
    header, _ = read_csv(path, "utf-8")
    return [c for c in header if c not in SYSTEM and c not in PICTURES]


def same(expected, actual, what):
    expected, actual = sorted(expected), sorted(actual)
    if expected == actual:
        print(f"{what}: {len(actual)} records equal")
        return 0
    print(f"{what}: {len(expected)} records expected, {len(actual)} read")
    for e, a in zip(expected, actual):
        if e != a:
            print(f"first difference:\n  expected {e!r}\n  read     {a!r}")
            break
    return 1


def compare_csv(dump, path):
    columns = form_columns(dump)
    header, rows = read_csv(path)
    if len(header) != len(columns):
        print(f"{len(header)} columns read, {len(columns)} expected")
        return 1
    return same(dump_rows(dump, columns), [tuple(text(v) for v in row) for row in rows], path)


def compare_dumps(dump, other):
    columns = form_columns(dump)
    return same(dump_rows(dump, columns), dump_rows(other, columns), other)


XBASE = r"""
use strict; use XBase; use JSON::PP;
my $t = XBase->new(shift) or die XBase->errstr;
my $json = JSON::PP->new->ascii;
print $json->encode([$t->field_names]), "\n", $json->encode([$t->field_types]), "\n";
for my $i (0 .. $t->last_record) {
    my ($deleted, @values) = $t->get_record($i);
    print $json->encode(\@values), "\n" unless $deleted;
}
"""


def typed(kind, value):
    if value is None:
        return ""
    if kind == "D":
        value = str(value).strip()
        return f"{value[0:4]}-{value[4:6]}-{value[6:8]}" if value and value != "0" else ""
    if kind == "N":
        return number(str(value))
    # Table text is Windows-1252; the reader hands its bytes over as characters of the same value.
    value = str(value).encode("latin-1").decode("cp1252")
    return text(value.rstrip(" ") if kind == "C" else value)


def compare_xbase(dump, table):
    out = subprocess.run(["perl", "-e", XBASE, table], check=True, capture_output=True, text=True).stdout
    lines = out.splitlines()
    names, kinds = json.loads(lines[0]), json.loads(lines[1])
    keep = [i for i, k in enumerate(kinds) if k not in ("B", "G")]
    columns = [names[i] for i in keep]
    read = [tuple(typed(kinds[i], json.loads(line)[i]) for i in keep) for line in lines[2:]]
    header, rows = read_csv(dump, "utf-8")
    kind_of = dict(zip(names, kinds))
    expected = [tuple(number(row[header.index(c)]) if kind_of[c] == "N" else text(row[header.index(c)])
                      for c in columns) for row in rows]
    return same(expected, read, table + " through DBD::XBase")


def compare_localc(dump, path):
    header, rows = read_csv(path, "utf-8")
    names = [h.split(",")[0] for h in header]
    kinds = [h.split(",")[1] if "," in h else "B" for h in header]
    keep = [i for i, k in enumerate(kinds) if k != "B"]

    def value(kind, v):
        if kind == "D":
            return datetime.strptime(v, "%m/%d/%Y").strftime("%Y-%m-%d") if v else ""
        if kind == "N":
            return number(v)
        return text(v)

    read = [tuple(value(kinds[i], row[i]) for i in keep) for row in rows]
    dheader, drows = read_csv(dump, "utf-8")
    expected = [tuple(value("N", row[dheader.index(names[i])]) if kinds[i] == "N" else
                      text(row[dheader.index(names[i])]) for i in keep) for row in drows]
    return same(expected, read, path + " through LibreOffice")


if __name__ == "__main__":
    command, dump, other = sys.argv[1:4]
    sys.exit({"csv": compare_csv, "dumps": compare_dumps, "xbase": compare_xbase,
              "localc": compare_localc}[command](dump, other))
