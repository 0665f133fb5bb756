#include "configuration-builder/ParseException.h"

#include <cwchar>
#include <utility>

CParseException::CParseException(const CString& text, const CString& extra)
    : m_message(text + extra), m_positioned(false) {}

CParseException::CParseException(const CString& message, int line, const CString& file) : m_positioned(true) {
    m_message.Format(L"%s\r\nline %d: %s\r\n", file.GetString(), line, message.GetString());
}

void CParseException::Locate(int line, const CString& file) {
    if (m_positioned) {
        // As "%s" would take it: the message up to a NUL.
        const int end = static_cast<int>(std::wcslen(m_message.GetString()));
        m_message.Truncate(end);
        CString caller;
        caller.Format(L"\r\n%s line %u: %s\n", file.GetString(), static_cast<unsigned>(line), L"Called from here.");
        m_message += caller;
        return;
    }
    CString text;
    text.Format(L"%s\r\nline %u: %s\n", file.GetString(), static_cast<unsigned>(line), m_message.GetString());
    m_message = std::move(text);
    m_positioned = true;
}
