#!/usr/bin/env python3
"""Turns a gettext catalogue (.po) into a C++ table (base/src/catalogue.h), sorted by msgid.

Each entry is {"msgid", {"form0", "form1", "form2"}}; a text without plural has its one
translation as form 0 and null for the others. The header, fuzzy entries and entries without a
translation are left out, so their English text shows.

    scripts/po_catalogue.py IN.po OUT.cpp
"""

import os
import re
import sys

PLACE = re.compile(r"(?<!\{)\{[1-9]\}")


def unquote(s):
    """The value of one quoted po string."""
    s = s.strip()
    if len(s) < 2 or s[0] != '"' or s[-1] != '"':
        raise ValueError("not a quoted string: " + s)
    out, i, body = [], 0, s[1:-1]
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "r": "\r"}
    while i < len(body):
        c = body[i]
        if c == "\\" and i + 1 < len(body):
            out.append(escapes.get(body[i + 1], body[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def entries(text):
    """(msgid, msgid_plural, {index: msgstr}, fuzzy) for every entry of a po text."""
    result = []
    cur, key, fuzzy = {}, None, False

    def flush():
        nonlocal cur, key, fuzzy
        if "msgid" in cur:
            result.append((cur.get("msgid"), cur.get("msgid_plural"), cur.get("strs", {}), fuzzy))
        cur, key, fuzzy = {}, None, False

    for raw in text.splitlines():
        line = raw.strip()
        if not line:
            flush()
            continue
        if line.startswith("#,") and "fuzzy" in line:
            fuzzy = True
            continue
        if line.startswith("#"):
            continue
        if line.startswith('"'):
            if key is None:
                raise ValueError("continuation without a keyword: " + raw)
            if isinstance(key, int):
                cur["strs"][key] += unquote(line)
            else:
                cur[key] += unquote(line)
            continue
        word, _, rest = line.partition(" ")
        if word in ("msgid", "msgid_plural"):
            if word == "msgid" and "msgid" in cur:
                flush()
            cur[word] = unquote(rest)
            key = word
        elif word == "msgstr":
            cur.setdefault("strs", {})[0] = unquote(rest)
            key = 0
        elif word.startswith("msgstr["):
            k = int(word[7:-1])
            cur.setdefault("strs", {})[k] = unquote(rest)
            key = k
        elif word == "msgctxt":
            raise ValueError("message contexts are not used: " + raw)
        else:
            raise ValueError("unknown line: " + raw)
    flush()
    return result


def c_string(s):
    """A C++ string literal of UTF-8 text, with no hex escape swallowing a following digit."""
    out = ['"']
    for ch in s:
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\t":
            out.append("\\t")
        elif ch == "\r":
            out.append("\\r")
        elif ord(ch) < 0x20:
            out.append("\\%03o" % ord(ch))
        else:
            out.append(ch)
    out.append('"')
    return "".join(out)


def main():
    src, dst = sys.argv[1], sys.argv[2]
    with open(src, encoding="utf-8") as f:
        items = entries(f.read())
    rows = []
    for msgid, plural, strs, fuzzy in items:
        if not msgid or fuzzy or not any(strs.values()):
            continue
        forms = [strs.get(k) or None for k in range(3)] if plural else [strs.get(0)]
        forms += [None] * (3 - len(forms))
        rows.append((msgid.encode("utf-8"), msgid, forms, plural or ""))
    for _, msgid, forms, plural in rows:
        want = set(PLACE.findall(msgid)) | set(PLACE.findall(plural))
        for form in forms:
            if form is not None and set(PLACE.findall(form)) - want:
                raise ValueError("a translation of %r has a place its text lacks" % msgid)
    rows.sort(key=lambda r: r[0])
    for a, b in zip(rows, rows[1:]):
        if a[0] == b[0]:
            raise ValueError("msgid twice: " + a[1])
    with open(dst + ".tmp", "w", encoding="utf-8") as f:
        f.write("// Generated from %s by scripts/po_catalogue.py.\n" % os.path.basename(src))
        f.write('#include "catalogue.h"\n\nnamespace base::catalogue {\n\n')
        f.write("const Entry kRussian[] = {\n")
        f.write('{"", {nullptr, nullptr, nullptr}},\n')
        for _, msgid, forms, _ in rows:
            fs = ", ".join(c_string(x) if x is not None else "nullptr" for x in forms)
            f.write("{%s, {%s}},\n" % (c_string(msgid), fs))
        f.write("};\n\nconst std::size_t kRussianSize = sizeof kRussian / sizeof kRussian[0];\n")
        f.write("\n}  // namespace base::catalogue\n")
    os.replace(dst + ".tmp", dst)


if __name__ == "__main__":
    main()
