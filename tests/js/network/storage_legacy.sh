#!/bin/sh
# A store written by an earlier version (plain UTF-8, lone surrogates already
# turned into U+FFFD) reads the same.
# Usage: storage_legacy.sh RUNNER WORKDIR JS_DIR
set -u
runner="$1"; work="$2"; js="$3"
rm -rf "$work"
mkdir -p "$work/writable"
python3 - "$work/writable/jsb.sqlite" <<'PY' || exit 1
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("PRAGMA journal_mode=WAL")
db.execute("CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY, value TEXT)")
rows = [("plain", "score 12"), ("\u00e9\u2713", "\U0001F600 \ufffd"), ("k\ufffd", "a\ufffdb\ufffdc"),
        ("nul", "a\x00b"), ("empty", "")]
db.executemany("REPLACE INTO data (key, value) VALUES (?1, ?2)", rows)
db.commit()
db.close()
PY
"$runner" --workdir "$work" --reuse-workdir --search-path "$js" "$js/network/storage_legacy.js"
