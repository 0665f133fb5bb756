#pragma once
// Line assembly of received serial text: CR, LF and ETX end a line (one CR or LF right after it
// in the same chunk belongs to the same end), NUL and STX are dropped, a terminator with nothing
// before it completes nothing, and a completed line keeps its terminator and gets "\n". Lines
// are bounded: at kMaxLine characters the line is delivered cut and the rest up to its end is
// dropped. Beside the lines it keeps the hex-monitor line of the characters seen.

#include "platform/core/CString.h"

#include <functional>
#include <string>
#include "plc-port/PlexoExport.h"

namespace plexo {

class PLEXO_EXPORT CLineAssembler {
public:
    // Far beyond any line of the protocol; only a peer that never ends its line reaches it.
    static constexpr int kMaxLine = 65535;
    // Characters the hex line shows, its terminator not counted.
    static constexpr int kMaxHexLine = 1023;

    // A completed line, with the hex line of its characters (emptied afterwards).
    using LineHandler = std::function<void(CString const& line, CString const& hexLine)>;
    // A line reached kMaxLine characters and was cut.
    using CutHandler = std::function<void()>;

    CLineAssembler(LineHandler line, CutHandler cut) : m_line(std::move(line)), m_cut(std::move(cut)) {}

    // One received chunk; returns the hex line of its characters after the last completed line
    // (the caller writes and empties it, as after every chunk).
    CString Feed(wchar_t const* chunk, int length);
    void Reset();
    // The characters of the line being assembled.
    int Pending() const { return static_cast<int>(m_buffer.size()); }

    // Hex-monitor form of one character appended to the hex line, as long as it fits.
    static void OneCharToHexOut(std::wstring& hexLine, wchar_t ch);

private:
    void Complete(std::wstring& hexLine);

    LineHandler m_line;
    CutHandler m_cut;
    std::wstring m_buffer;
    bool m_discarding = false;
};

}  // namespace plexo
