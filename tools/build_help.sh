#!/usr/bin/env bash
# Rebuilds resources/help/Help.chm from the pages, table of contents and index beside it.
# Run it after changing any file in resources/help/ and commit Help.chm together with the
# sources; the unit test help_document_test fails while the two disagree.
# Needs chmcmd, from the Debian package fp-utils (large, so not part of scripts/deps.sh).
set -euo pipefail

help_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../resources/help" && pwd)"

if ! command -v chmcmd >/dev/null 2>&1; then
    echo "chmcmd not found: install it with 'apt-get install fp-utils'" >&2
    exit 1
fi

cd "$help_dir"
rm -f Help.chm
log="$(chmcmd --verbosity 1 Help.hhp 2>&1)" || {
    echo "$log" >&2
    exit 1
}
echo "$log"
# chmcmd only warns about a link to a page that does not exist; a help with dead links is broken.
if grep -q '^Warning' <<<"$log"; then
    rm -f Help.chm
    echo "Help.chm not written: fix the warnings above" >&2
    exit 1
fi
test -s Help.chm
echo "Wrote $help_dir/Help.chm"
