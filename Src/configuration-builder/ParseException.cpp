#include "configuration-builder/ParseException.h"

CParseException::CParseException(const CString& text, const CString& extra)
    : m_message(text + extra), m_positioned(false) {}

CParseException::CParseException(const CString& message, int line, const CString& file) : m_positioned(true) {
    m_message.Format(L"%s\r\nline %d: %s\r\n", file.GetString(), line, message.GetString());
}

CParseException::CParseException(const CParseException& inner, int line, const CString& file) : m_positioned(true) {
    if (inner.m_positioned)
        m_message.Format(L"%s\r\n%s line %u: %s\n", inner.m_message.GetString(), file.GetString(),
                         static_cast<unsigned>(line), L"Called from here.");
    else
        m_message.Format(L"%s\r\nline %u: %s\n", file.GetString(), static_cast<unsigned>(line),
                         inner.m_message.GetString());
}
