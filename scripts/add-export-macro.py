#!/usr/bin/env python3
"""Adds a library's export macro to the declarations of its public headers.

    scripts/add-export-macro.py Src/Sibrant Sibrant [--dry-run]

Public headers are the .h files of the library's folder (not internal/, tests/, bench/, fuzz/).
Each gets the generated export header (#include "<folder>/<Target>Export.h") and the macro
<TARGET>_EXPORT on:
  - class and struct definitions at namespace scope (class SIBRANT_EXPORT CUnit ...),
  - free function declarations at namespace scope that are not inline, static, constexpr or
    templates,
  - extern variable declarations (extern SIBRANT_EXPORT const int kX;).
Templates, enums, inline functions and forward declarations are left alone: a class template
whose instantiations the library's sources make (template class X<int>;) needs the macro on
the template by hand (template <class T> class SIBRANT_EXPORT X), and so does a friend function
defined in the library. Headers already
carrying the macro are skipped, so the script can run again. Review the result: a declaration
split by a macro of the library's own may need the macro by hand.
"""
import argparse
import pathlib
import re
import sys

SKIP_DIRS = {"internal", "tests", "bench", "fuzz", "testdata"}
NOT_FUNCTION_START = re.compile(
    r"^(inline|static|constexpr|consteval|template|using|typedef|friend|return|namespace|enum|"
    r"class|struct|union|extern\s+\"C\"|#|//|/\*|\*|public:|private:|protected:|case\b|default:|"
    r"[A-Z_][A-Z0-9_]*\s*\(|[})\]])")


def strip_code(line, in_comment):
    """The line without comments and string literals; whether a block comment stays open."""
    out = []
    i = 0
    while i < len(line):
        if in_comment:
            end = line.find("*/", i)
            if end < 0:
                return "".join(out), True
            i = end + 2
            in_comment = False
            continue
        c = line[i]
        if line.startswith("//", i):
            break
        if line.startswith("/*", i):
            in_comment = True
            i += 2
            continue
        if c in "\"'":
            j = i + 1
            while j < len(line) and line[j] != c:
                j += 2 if line[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out), in_comment


def annotate(text, macro, include):
    lines = text.split("\n")
    scopes = []          # one entry per open brace: True for a namespace-like scope
    in_comment = False
    pending = ""         # code of a statement that started on an earlier line
    pending_start = None
    template_pending = False
    changed = False
    out = list(lines)
    continued = False    # inside a macro definition that goes on with backslashes
    for n, raw in enumerate(lines):
        if continued or raw.lstrip().startswith("#"):
            continued = raw.rstrip().endswith("\\")
            continue
        code, in_comment = strip_code(raw, in_comment)
        stripped = code.strip()
        at_namespace_scope = all(scopes)
        if at_namespace_scope and stripped and not pending and not stripped.startswith("#"):
            if stripped.startswith("template"):
                template_pending = True
            elif template_pending:
                pass
            else:
                out[n] = mark(raw, stripped, macro)
                changed |= out[n] != raw
        # Track statement continuation and scopes.
        for pos, ch in enumerate(code):
            if ch == "{":
                scopes.append(is_namespace_opener(pending + " " + code[: pos + 1]))
                pending = ""
                template_pending = False
            elif ch == "}":
                if scopes:
                    scopes.pop()
                pending = ""
            elif ch == ";":
                pending = ""
                template_pending = False
        tail = re.split(r"[;{}]", code)[-1].strip()
        pending = (pending + " " + tail).strip() if tail else pending
    if changed and include:
        out = add_include(out, include)
    return "\n".join(out), changed


def is_namespace_opener(code):
    head = re.split(r"[;}]", code)[-1]
    return bool(re.match(r'^\s*(inline\s+)?namespace\b[^{]*\{$', head.strip()) or
                re.match(r'^\s*extern\s+""\s*\{$', head.strip()))


def mark(raw, stripped, macro):
    if macro in raw:
        return raw
    attribute = re.match(r"^(\s*\[\[[^\]]*\]\]\s*)(.*)$", raw)
    if attribute:
        # [[noreturn]] and the like stay in front of the macro.
        marked = mark(" " * 0 + attribute.group(2), attribute.group(2).strip(), macro)
        return raw if marked == attribute.group(2) else attribute.group(1) + marked
    indent = raw[: len(raw) - len(raw.lstrip())]
    body = raw.lstrip()
    m = re.match(r"^(class|struct)\s+(?!" + macro + r")([A-Za-z_]\w*)(\s*(final\b)?\s*(:[^;]*)?\{?)\s*$", stripped)
    if m and not stripped.endswith(";"):
        kw = m.group(1)
        return indent + re.sub(r"^" + kw + r"\s+", kw + " " + macro + " ", body, count=1)
    if re.match(r"^(class|struct)\s+[A-Za-z_]\w*\s*(final\s*)?(:[^;{]*)?\{.*\}\s*;\s*$", stripped):
        kw = stripped.split()[0]
        return indent + re.sub(r"^" + kw + r"\s+", kw + " " + macro + " ", body, count=1)
    if re.match(r"^extern\s+template\s", stripped):
        return raw  # the class template itself carries the macro (see above)
    m = re.match(r"^extern\s+(?!\"C\")(.*)$", stripped)
    if m and stripped.endswith(";") and "(" not in stripped:
        return indent + "extern " + macro + " " + body[len("extern"):].lstrip()
    if NOT_FUNCTION_START.match(stripped):
        return raw
    # A function declaration: a return type and a name before '(', ending in ';' (maybe on a
    # later line), with no '=' before the parameter list (not a variable) and no body here.
    m = re.match(r"^[\w:<>,\s\*&~]+?[\s\*&]((operator\s*\S+)|[A-Za-z_~][\w:]*)\s*\(", stripped)
    if not m or "{" in stripped.split("(")[0] or "=" in stripped.split("(")[0]:
        return raw
    if stripped.endswith("{") or re.search(r"\)\s*(const\s*)?\{", stripped):
        return raw
    return indent + macro + " " + body


def add_include(lines, include):
    line = '#include "%s"' % include
    if line in lines:
        return lines
    last = None
    for i, text in enumerate(lines):
        if text.startswith("#include"):
            last = i
        elif text.startswith(("namespace", "class", "struct", "extern", "template")):
            break
    if last is None:
        # After #pragma once and the comment that says what the header holds.
        last = next(i for i, t in enumerate(lines) if t.startswith("#pragma once"))
        while last + 1 < len(lines) and lines[last + 1].startswith("//"):
            last += 1
        return lines[: last + 1] + ["", line] + lines[last + 1:]
    return lines[: last + 1] + [line] + lines[last + 1:]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder", help="the library's folder, e.g. Src/Sibrant")
    parser.add_argument("target", help="the library's CMake target, e.g. Sibrant")
    parser.add_argument("--dry-run", action="store_true", help="list the headers that would change")
    args = parser.parse_args()
    folder = pathlib.Path(args.folder)
    src_root = next(p for p in [folder, *folder.parents] if p.name == "Src")
    prefix = folder.relative_to(src_root).as_posix()
    macro = args.target.upper() + "_EXPORT"
    include = "%s/%sExport.h" % (prefix, args.target)
    for header in sorted(folder.glob("*.h")):
        text = header.read_text()
        result, changed = annotate(text, macro, include)
        if changed:
            print(header)
            if not args.dry_run:
                header.write_text(result)
    return 0


if __name__ == "__main__":
    sys.exit(main())
