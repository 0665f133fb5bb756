#pragma once
// The one error of the preprocessor language: a message that may already name a file and a line.
// Thrown by value, caught by reference.

#include "platform/core/CString.h"

class CParseException {
public:
    // Unpositioned: the text, followed by extra when given.
    explicit CParseException(const CString& text, const CString& extra = CString());
    // Positioned: "<file>\r\nline <n>: <message>\r\n".
    CParseException(const CString& message, int line, const CString& file);
    // Places an error raised below the statement on this line of this file: an unpositioned
    // message gets the place, a positioned one a "called from" line. Changed in place, so that
    // an error passed up through many nested files is not copied at each of them.
    void Locate(int line, const CString& file);

    const CString& GetMessage() const { return m_message; }
    bool IsPositioned() const { return m_positioned; }

private:
    CString m_message;
    bool m_positioned;
};
