#pragma once
// The decoder's command tester: a free line and seven prepared lines, each sent to the decoder
// as if the PLC had sent it; the prepared lines are kept in the application sea.

#include "command-centre/decoders/VyrDecoder.h"
#include "command-centre/ui/DialectWnd.h"

#include "command-centre/PluvetUiExport.h"

#include <array>

class PLUVETUI_EXPORT CDecoderCommandTester : public CDialectWnd {
public:
    static constexpr UINT kTemplateId = 208;
    static constexpr int kLines = 8;
    enum : int {
        IdFreeLine = 1235,
        IdFreeGo = 1236,
        IdClear = 1244,
        IdFirstLine = 1237,
        IdFirstGo = 1222
    };

    explicit CDecoderCommandTester(CVyrDecoder& decoder);
    // Shown: brought forward; else the seven stored lines read, then shown.
    bool OpenTester();
    // The free line (0) and the prepared lines 1 to 7, as last taken from the window.
    CString const& Line(int n) const { return m_lines[static_cast<size_t>(n)]; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Take();
    void Show();
    void WriteLines();
    CVyrDecoder& m_decoder;
    std::array<CString, kLines> m_lines;
};
