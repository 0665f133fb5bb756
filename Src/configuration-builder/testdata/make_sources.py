#!/usr/bin/python3
"""Writes source files in the encodings the builder reads, with Python's codecs, and beside each
the result bytes the builder must write for it (SHOW_INCLUDES off): UTF-8 byte-order mark, then
every line in UTF-8 ended by CR LF.

Usage: make_sources.py FOLDER   Writes FOLDER/<case>.src and FOLDER/<case>.expected, and lists
the case names on standard output.

The rules, written here on their own: a mark EF BB BF means UTF-8 (read after it); FF FE with a
third byte that is not zero, or the two bytes FF FE alone, mean UTF-16 little-endian (read after
them); otherwise valid UTF-8 with a multi-byte character is UTF-8 and anything else code page
1252. Lines end at CR, LF, CR LF or LF CR; a line end is CR [LF] or LF, and an LF (alone or after
a CR) takes one following CR along. Lines have no length limit.
"""
import os
import sys


def encoding_of(data):
    if data[:3] == b'\xef\xbb\xbf':
        return 'utf-8', 3, 1
    if data[:2] == b'\xff\xfe' and (len(data) == 2 or data[2] != 0):
        return 'utf-16-le', 2, 2
    try:
        data.decode('utf-8')
        if any(b >= 0x80 for b in data):
            return 'utf-8', 0, 1
    except UnicodeDecodeError:
        pass
    return 'cp1252', 0, 1


def lines_of(data):
    codec, start, size = encoding_of(data)
    units = [data[i:i + size] for i in range(start, len(data) - size + 1, size)]
    cr = b'\r' + b'\x00' * (size - 1)
    lf = b'\n' + b'\x00' * (size - 1)
    lines, current, i = [], b'', 0
    while i < len(units):
        unit = units[i]
        i += 1
        if unit not in (cr, lf):
            current += unit
            if i == len(units):
                lines.append(current)
            continue
        last = unit
        if unit == cr and i < len(units) and units[i] == lf:
            last = lf
            i += 1
        if last == lf and i < len(units) and units[i] == cr:
            i += 1
        lines.append(current)
        current = b''
    return [line.decode(codec) for line in lines]


def expected(data):
    return b'\xef\xbb\xbf' + b''.join(line.encode('utf-8') + b'\r\n' for line in lines_of(data))


TEXT = ['Grüße aus Köln', 'Preis 5 €', '[Section]', 'Key=Wert ÄÖÜ']
CASES = {
    'cp1252_crlf': '\r\n'.join(TEXT).encode('cp1252') + b'\r\n',
    'utf8_bom_lf': b'\xef\xbb\xbf' + '\n'.join(TEXT + ['日本 𝄞']).encode('utf-8') + b'\n',
    'utf8_plain_cr': '\r'.join(TEXT + ['日本']).encode('utf-8'),
    'utf16_bom_lfcr': b'\xff\xfe' + '\n\r'.join(TEXT + ['𝄞 clef']).encode('utf-16-le') + '\n\r'.encode('utf-16-le'),
    'utf16_first_zero_low_byte': b'\xff\xfe' + 'Ā then text\r\n'.encode('utf-16-le'),
    'utf16_big_endian_mark': b'\xfe\xff' + 'AB\r\n'.encode('utf-16-be'),
    'utf8_bom_only': b'\xef\xbb\xbf',
    'empty': b'',
    'one_byte': b'A',
    'one_high_byte': b'\xe9',
    'two_bytes_utf16_mark': b'\xff\xfe',
    'two_bytes_partial_utf8_mark': b'\xef\xbb',
    'lone_cr': b'\r',
    'lf_cr_pair': b'\n\r',
    'mixed_line_ends': b'a\rb\nc\r\nd\n\re\r\r\n\n\nf',
    'empty_third_line_crlf': b'one\r\ntwo\r\n\r\nfour\r\n',
    'lone_cr_after_crlf_pair': b'one\r\ntwo\r\n\rfour\r\n',
    'last_line_without_end': b'first\nlast',
    'long_line_1252': ('x' * 6000 + 'é\r\nnext line').encode('cp1252'),
    'long_utf16_line': b'\xff\xfe' + ('y' * 5200 + '\r\nafter').encode('utf-16-le'),
    'long_result_line': ('€' * 2000 + '\nshort').encode('utf-8'),
}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, data in CASES.items():
        with open(os.path.join(folder, name + '.src'), 'wb') as f:
            f.write(data)
        with open(os.path.join(folder, name + '.expected'), 'wb') as f:
            f.write(expected(data))
        print(name)


if __name__ == '__main__':
    main()
