#include "archive-presentation/ui/data-dialogs/DBoxAuswahlDlg.h"

#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/ui/PellionUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Window.h"

#include <vector>

namespace {

using Auswahl = CDBoxAuswahlDlg;

// The title of the list's one column.
constexpr unsigned kAuswahlSpalte = 42240;

DialogTemplate const kAuswahlVorlage{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME,
    0,
    0,
    0,
    250,
    200,
    MAKEINTRESOURCEW(42233),
    nullptr,
    0,
    {
        {WC_STATIC, Auswahl::IdHinweis, MAKEINTRESOURCEW(42234), WS_VISIBLE, 7, 7, 236, 10},
        {WC_LISTVIEW, Auswahl::IdListe, L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7,
         20, 236, 130},
        {WC_BUTTON, Auswahl::IdExcel, MAKEINTRESOURCEW(42235), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 7, 156, 200,
         12},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(42055), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 178, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 193, 178, 50, 14},
    }};
platform::ui::DialogTemplateRegistration const g_auswahlVorlage(Auswahl::kTemplateId, kAuswahlVorlage);

}  // namespace

CDBoxAuswahlDlg::CDBoxAuswahlDlg(CObList* boxen, CDatenBox* bis, CWnd* parent)
    : CDialog3d(PellionUiDLL, kTemplateId, parent), m_boxen(boxen), m_bis(bis) {}

BOOL CDBoxAuswahlDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    D3dLayoutChild(IdHinweis, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdListe, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdExcel, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    m_liste.SetFullRowSelect();
    m_liste.InsertColumn(0, PellionUiText(kAuswahlSpalte), LVCFMT_LEFT, 220);
    int zeile = 0;
    if (m_boxen != nullptr)
        for (POSITION p = m_boxen->GetHeadPosition(); p != nullptr; ++zeile) {
            auto* box = static_cast<CDatenBox*>(m_boxen->GetNext(p));
            int const neu = m_liste.InsertItem(zeile, box->PfadName(m_bis));
            m_liste.SetCheckbox(neu, 0, 1);
            m_liste.SetItemDataPtr(neu, box);
        }
    return TRUE;
}

void CDBoxAuswahlDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdListe, m_liste);
    DDX_Check(pDX, IdExcel, excelOeffnen);
}

void CDBoxAuswahlDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    if (m_boxen != nullptr) {
        std::vector<CDatenBox*> abgewaehlt;
        for (int zeile = 0; zeile < m_liste.GetItemCount(); ++zeile)
            if (m_liste.GetCheckbox(zeile, 0) != 1)
                abgewaehlt.push_back(static_cast<CDatenBox*>(const_cast<void*>(m_liste.GetItemDataPtr(zeile))));
        for (CDatenBox* box : abgewaehlt)
            if (POSITION p = m_boxen->Find(box))
                m_boxen->RemoveAt(p);
    }
    EndDialog(IDOK);
}
