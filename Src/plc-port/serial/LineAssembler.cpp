#include "plc-port/serial/LineAssembler.h"

#include <cwchar>

namespace plexo {

namespace {

bool IsLineEnd(wchar_t ch) { return ch == 10 || ch == 13 || ch == 3; }

}  // namespace

void CLineAssembler::OneCharToHexOut(std::wstring& hexLine, wchar_t ch) {
    wchar_t text[16];
    switch (ch) {
    case 0: std::wcscpy(text, L"NUL"); break;
    case 2: std::wcscpy(text, L"STX"); break;
    case 3: std::wcscpy(text, L"ETX"); break;
    case 10: std::wcscpy(text, L"lf "); break;
    case 13: std::wcscpy(text, L"cr "); break;
    case 32: std::wcscpy(text, L"sp "); break;
    default: std::swprintf(text, 16, L"%02X ", static_cast<unsigned int>(ch)); break;
    }
    std::size_t const length = std::wcslen(text);
    if (hexLine.size() + length <= static_cast<std::size_t>(kMaxHexLine))
        hexLine += text;
}

void CLineAssembler::Reset() {
    m_buffer.clear();
    m_discarding = false;
}

void CLineAssembler::Complete(std::wstring& hexLine) {
    // The terminator alone (the second half of a pair split between chunks) completes nothing.
    if (m_buffer.size() >= 2) {
        m_buffer += L'\n';
        m_line(CString(m_buffer.c_str()), CString(hexLine.c_str()));
        hexLine.clear();
    }
    m_buffer.clear();
}

CString CLineAssembler::Feed(wchar_t const* chunk, int length) {
    std::wstring hexLine;
    for (int i = 0; i < length; ++i) {
        wchar_t const ch = chunk[i];
        OneCharToHexOut(hexLine, ch);
        if (IsLineEnd(ch)) {
            if (i + 1 < length && (chunk[i + 1] == 10 || chunk[i + 1] == 13)) {
                OneCharToHexOut(hexLine, chunk[i + 1]);
                ++i;
            }
            if (m_discarding) {
                m_discarding = false;
                m_buffer.clear();
                continue;
            }
            m_buffer += ch;
            Complete(hexLine);
            continue;
        }
        if (ch == 0 || ch == 2 || m_discarding)
            continue;
        if (m_buffer.size() == static_cast<std::size_t>(kMaxLine)) {
            // A peer that never ends its line must not grow the buffer without bound: the line
            // goes on as far as it fits, its rest is dropped up to the next line end.
            m_cut();
            m_buffer += L'\n';
            m_line(CString(m_buffer.c_str()), CString(hexLine.c_str()));
            hexLine.clear();
            m_buffer.clear();
            m_discarding = true;
            continue;
        }
        m_buffer += ch;
    }
    return CString(hexLine.c_str());
}

}  // namespace plexo
