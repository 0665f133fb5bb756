#pragma once
// A message window: a small captionless pop-up that shows the latest reported message in a
// coloured field and below it the last 24 messages with running numbers. The output window
// owns two (standard and warning messages; alarms). OK, Enter or Esc close it; the next message
// opens it again with its history. Dragged by its margins or its field. Main thread only.

#include "platform/core/CString.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/GdiClasses.h"

#include <array>
#include "main-application/SonvaraMainExport.h"

class SONVARAMAIN_EXPORT CMeldungsfenster : public CDialog {
public:
    static constexpr UINT kTemplateId = 324;
    static constexpr int kHistory = 24;
    enum : int {
        IdMessage = 1007,
        IdHistory = 1028
    };
    // Colour indexes: 0 button face (standard), 2 yellow (warning), 3 light red (alarm).
    static constexpr COLORREF kYellow = RGB(255, 255, 100);
    static constexpr COLORREF kLightRed = RGB(255, 130, 130);

    CMeldungsfenster();
    ~CMeldungsfenster() override;

    // Records the message (empty texts get no history entry) and refreshes an open window.
    void AddMessage(const wchar_t* text, int colourIndex);
    // Brings the open window to the top, or creates it centred on the screen.
    void Display();
    // Closes an open window as Cancel does.
    void Close();

    bool IsOpen() const { return m_open; }
    unsigned int RunningNumber() const { return m_number; }
    const CString& CurrentText() const { return m_text; }
    int ColourIndex() const { return m_colour; }
    // The colour of a colour index (unknown indexes: button face).
    static COLORREF Colour(int colourIndex);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void Refresh();
    void CloseWindow();

    bool m_open = false;
    CString m_text;
    std::array<CString, kHistory> m_entries;
    unsigned int m_count = 0;
    unsigned int m_number = 0;
    int m_colour = 0;
    bool m_dragging = false;
    CPoint m_lastCursor;
    CRect m_windowRect;
    CListBox m_history;
};
