#pragma once
// CPresentationDialogBar: the layout and rapport bar of the viewer (dialog 128) in the frame's
// rebar: the lists of layout pages and rapports, the page and rapport buttons, the limits
// switch. The bar keeps the icons of the limits and rapport buttons and the tool tips of the two
// lists (the list's current entry); the clicks are the frame's.

#include "platform/ui/DialogBar.h"
#include "platform/ui/ToolTip.h"

#include "presentation/RevoraraduzoUiExport.h"

class REVORARADUZOUI_EXPORT CPresentationDialogBar : public CDialogBar {
    DECLARE_DYNAMIC(CPresentationDialogBar)
public:
    static constexpr UINT kTemplateId = 128;
    // Controls of the template.
    static constexpr UINT kLayouts = 1000;
    static constexpr UINT kOeffnen = 1001;
    static constexpr UINT kRapports = 1002;
    static constexpr UINT kStarten = 1003;
    static constexpr UINT kWischen = 1004;
    static constexpr UINT kAlleWischen = 1005;
    static constexpr UINT kAlleSchliessen = 1006;
    static constexpr UINT kEinstellungen = 1007;
    static constexpr UINT kGrenzen = 1008;
    // Icons of the buttons.
    static constexpr UINT kSymbolAlleWischen = 131;
    static constexpr UINT kSymbolRapport = 132;
    static constexpr UINT kSymbolAlleSchliessen = 133;
    static constexpr UINT kSymbolOeffnen = 134;
    static constexpr UINT kSymbolEinstellungen = 135;
    static constexpr UINT kSymbolWischen = 137;
    static constexpr UINT kSymbolGrenzen1 = 146;
    static constexpr UINT kSymbolGrenzen0 = 147;
    static constexpr UINT kSymbolGrenzen2 = 148;
    static constexpr UINT kSymbolRapportLaeuft = 149;

    CPresentationDialogBar();
    ~CPresentationDialogBar() override;

    // The bar, then its tool tips (both lists, texts asked for when shown) and its five icons.
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) override;
    BOOL Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Button 1008 shows the icon of limits mode 0, 1 or 2; other modes change nothing.
    void GrenzenSymbolSetzen(int mode);
    // While a rapport runs, button 1003 shows the running icon and list 1002 is disabled.
    void RapportSymbolSetzen(bool running);

    HICON GrenzenSymbol(int mode) const;
    HICON RapportSymbol(bool running) const { return running ? m_rapportLaeuft : m_rapportBereit; }
    CToolTipCtrl& ToolTips() { return m_toolTip; }
    // An icon of the library's own (the frame's button icons too).
    static HICON Symbol(UINT id);

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnLayoutsAufklappen();
    void OnRapportsAufklappen();
    void OnLayoutUebernommen();
    // Widens a list's drop-down to its longest entry.
    void ListeVerbreitern(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    CToolTipCtrl m_toolTip;
    HICON m_grenzen1 = nullptr;
    HICON m_grenzen0 = nullptr;
    HICON m_grenzen2 = nullptr;
    HICON m_rapportBereit = nullptr;
    HICON m_rapportLaeuft = nullptr;
};
