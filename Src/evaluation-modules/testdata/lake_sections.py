"""The fixture lakes of this folder: the complete fixture lake of Dunmere with some of its
sections replaced."""
import re


def write_lake(sections, name, keep=()):
    """Writes the lake `name` with the rows of each section in `sections` in place of its own;
    the sections named in `keep` keep their own rows before the new ones."""
    text = open("../../Dunmere/testdata/complete.lake", encoding="utf-8-sig").read().replace("\r\n", "\n")
    for section, rows in sections.items():
        body = "".join("\t" + row + "\n" for row in rows)
        pattern = re.compile(r"<%s>: \{\n.*?\}\t; <%s>\n" % (section, section), re.S)
        replacement = "<%s>: {\n%s}\t; <%s>\n" % (section, body, section)
        if section in keep:
            end = "}\t; <%s>\n" % section
            text, n = pattern.subn(lambda m: m.group(0)[: -len(end)] + body + end, text)
        else:
            text, n = pattern.subn(lambda m: replacement, text)
        if n != 1:
            raise SystemExit("section %s not found" % section)
    open(name, "w", encoding="utf-8-sig", newline="\r\n").write(text)
