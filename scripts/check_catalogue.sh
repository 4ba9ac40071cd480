#!/usr/bin/env bash
# Checks that po/ru.po translates every message the code marks with tr(), tr_mark() or trn(), and holds no
# message the code no longer has. Usage: check_catalogue.sh [OUT_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$(mktemp -d)}"
mkdir -p "$out"
cd "$root"
find base text model run tools ui tui -name '*.cpp' -o -name '*.h' | LC_ALL=C sort > "$out/files"
rm -f "$out/messages.pot"
xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=tr --keyword=tr_mark --keyword=trn:1,2 \
  --omit-header --no-location -o "$out/messages.pot" -f "$out/files"
[ -f "$out/messages.pot" ] || : > "$out/messages.pot"
# Every marked message has a translation...
msgcmp po/ru.po "$out/messages.pot"
# ...and every translation still has its message.
rm -f "$out/only-one.po"
msgcomm --unique --omit-header --no-location po/ru.po "$out/messages.pot" -o "$out/only-one.po" \
  2>/dev/null || true
if [ -s "$out/only-one.po" ]; then
  echo "po/ru.po and the code disagree on these messages:" >&2
  cat "$out/only-one.po" >&2
  exit 1
fi
# msgfmt's checks (formats, plural forms, the header's fields) pass without a warning.
if ! msgfmt -c -v -o "$out/ru.mo" po/ru.po 2> "$out/msgfmt.log" || grep -q warning "$out/msgfmt.log"; then
  cat "$out/msgfmt.log" >&2
  echo "po/ru.po: msgfmt -c finds the faults above" >&2
  exit 1
fi
# The program writes «е» for «ё», as its screens and help do: one spelling of a word («еще»).
if grep -n '^[^#].*[ёЁ]' po/ru.po >&2; then
  echo "po/ru.po: write е for ё in the lines above" >&2
  exit 1
fi
echo "catalogue: every message translated"
