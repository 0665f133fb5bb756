#include "configuration-builder/CommandScanner.h"

#include <cwchar>

namespace {

struct Keyword {
    const wchar_t* text;
    CCommandScanner::TokenKind kind;
};

const Keyword kKeywords[] = {
    {L"include", CCommandScanner::tkInclude}, {L"if", CCommandScanner::tkIf},
    {L"ifdef", CCommandScanner::tkIfdef},     {L"else", CCommandScanner::tkElse},
    {L"elsif", CCommandScanner::tkElsif},     {L"end", CCommandScanner::tkEnd},
    {L"local", CCommandScanner::tkLocal},     {L"global", CCommandScanner::tkGlobal},
    {L"break", CCommandScanner::tkBreak},     {L"param", CCommandScanner::tkParam},
    {L"option", CCommandScanner::tkOption},
};

}  // namespace

CCommandScanner::CCommandScanner(const CString& text) : m_text(text) { m_current = At(0); }

wchar_t CCommandScanner::At(int position) const { return position < m_text.GetLength() ? m_text[position] : L'\0'; }

void CCommandScanner::Advance() {
    if (m_position < m_text.GetLength())
        ++m_position;
    m_current = At(m_position);
}

bool CCommandScanner::IsWordChar(wchar_t ch) {
    if ((ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9'))
        return true;
    if (ch >= 0xC0)
        return true;
    return ch != 0 && std::wcschr(L".[]_%$<>/\\{}-:", ch) != nullptr;
}

CCommandScanner::TokenKind CCommandScanner::Next() {
    while (m_current == L' ' || m_current == L'\t')
        Advance();
    const wchar_t ch = m_current;
    if (ch == 0 || ch == L'\r' || ch == L'\n')
        return m_kind = tkEndOfText;
    if (ch == L'(' || ch == L')' || ch == L',') {
        Advance();
        return m_kind = ch == L'(' ? tkOpenParen : ch == L')' ? tkCloseParen : tkComma;
    }
    if (ch == L'=' || ch == L'!') {
        Advance();
        if (m_current == L'=') {
            Advance();
            return m_kind = ch == L'=' ? tkEqual : tkNotEqual;
        }
        return m_kind = ch == L'=' ? tkAssign : tkNot;
    }
    const int start = m_position;
    if (ch == L'"') {
        Advance();
        while (m_current != 0 && m_current != L'"')
            Advance();
        if (m_current == L'"')
            Advance();
        m_token = m_text.Mid(start, m_position - start);
        return m_kind = tkWord;
    }
    if (IsWordChar(ch)) {
        while (IsWordChar(m_current))
            Advance();
        m_token = m_text.Mid(start, m_position - start);
        for (const Keyword& keyword : kKeywords)
            if (m_token == keyword.text)
                return m_kind = keyword.kind;
        return m_kind = tkWord;
    }
    Advance();
    m_token.Empty();
    return m_kind = tkInvalid;
}
