#pragma once
// The lexer of one preprocessor statement text.

#include "platform/core/CString.h"

class CCommandScanner {
public:
    enum TokenKind {
        tkInvalid,
        tkInclude,
        tkOpenParen,
        tkCloseParen,
        tkWord,
        tkComma,
        tkAssign,
        tkEndOfText,
        tkIf,
        tkIfdef,
        tkElse,
        tkElsif,
        tkEnd,
        tkNot,
        tkEqual,
        tkNotEqual,
        tkLocal,
        tkGlobal,
        tkBreak,
        tkParam,
        tkOption
    };

    // The text is read, not owned: it must outlive the scanner.
    explicit CCommandScanner(const CString& text);

    // Reads the next token and returns its kind. Only words, strings and invalid characters set
    // the token text; other tokens leave the previous text in place.
    TokenKind Next();
    TokenKind Kind() const { return m_kind; }
    const CString& Text() const { return m_token; }

    static bool IsWordChar(wchar_t ch);

private:
    wchar_t At(int position) const;
    void Advance();

    const CString& m_text;
    int m_position = 0;
    wchar_t m_current = 0;
    TokenKind m_kind = tkInvalid;
    CString m_token;
};
