#pragma once
// A read-only plain text in a fixed-pitch font that prints itself: at once on request, with the
// print dialog, or automatically for every new text while the "TextViewSollDrucken" setting of
// the attached parameter sea is on. A context menu prints, switches automatic printing and asks
// the user for a comment. Main thread only.

#include "dialog-toolkit/ui/StandaloneFrame.h"

#include "platform/ui/EditView.h"
#include "platform/ui/Menu.h"
#include "result-views/RavelinExport.h"

class CResourceSea;
class CPrintInfo;

class RAVELIN_EXPORT CTextView : public CEditView {
    DECLARE_DYNCREATE(CTextView)
public:
    static constexpr UINT ID_AUTODRUCK = 32771;
    static constexpr UINT ID_DRUCKE_JETZT = 32772;
    static constexpr UINT ID_KOMMENTAR = 34007;

    ~CTextView() override;

    void SetText(const wchar_t* text);
    void SetFontSize(int size);
    int FontSize() const { return m_fontSize; }
    void ParamSeeAnbinden(CResourceSea* sea);
    void BenutzerAnbinden(CStandaloneFrameUser* benutzer) { m_user = benutzer; }
    // Prints without a dialog, only while automatic printing is on.
    void DirektDrucken();
    void Drucken() { OnFilePrint(); }
    void OnDruckeJetzt();
    void OnAutodruck();
    void OnKommentar();
    void OnPrintDirect(CDC* pDC, CPrintInfo* pInfo) { OnPrint(pDC, pInfo); }
    bool PrintsAutomatically() const { return m_autoPrint; }
    CMenu& ContextMenu() { return m_contextMenu; }

    void OnInitialUpdate() override;
    void OnPrepareDC(CDC* pDC, void* pInfo = nullptr) override;
    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;

protected:
    CTextView();
    void OnRButtonDown(UINT nFlags, CPoint point);
    LRESULT OnCommandHelp(WPARAM, LPARAM) { return 0; }
    LRESULT OnHelpHitTest(WPARAM, LPARAM) { return 0; }
    DECLARE_MESSAGE_MAP()

private:
    bool m_printNow = false;
    bool m_autoPrint = true;
    CFont m_font;
    int m_fontSize = 90;
    CMenu m_contextMenu;
    CResourceSea* m_sea = nullptr;
    CStandaloneFrameUser* m_user = nullptr;
};
