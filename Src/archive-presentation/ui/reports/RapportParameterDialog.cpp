/*
 * Builds the query's dialog template in code, fills a fixed grid of rows from the parameter list
 * and writes the answers back into that list on OK. OnInitDialog decides how many rows are used
 * and keeps the offered values in m_zeilenWerte; OnOK depends on both, so it must run after it.
 * Cancelling leaves the parameters as they were. The window position passes through
 * FensterPosition in both directions, and a message posted on showing corrects it once more.
 */
#include "archive-presentation/ui/reports/RapportParameterDialog.h"

#include "archive-presentation/reports/RapportDefinitionen.h"
#include "archive-presentation/ui/PellionUiLibrary.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Static.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace {

using Abfrage = CRapportParameterDialog;

constexpr UINT TextTitel = 13850;
constexpr UINT TextWiederholen = 13851;
constexpr UINT TextAbbrechen = 13852;
// Row height and first row are in dialog units, as is everything in the template; OnInitDialog
// works in pixels.
constexpr short ZeilenHoehe = 16;
constexpr short ErsteZeile = 7;
// Private message the dialog posts to itself from WindowProc.
constexpr UINT NachDemZeigen = WM_APP + 221;

// The library's resources while it lives, the host's again after.
class AbfrageResourcen {
public:
    // The previous handle is saved before the library's is set, so nested use unwinds in the right
    // order.
    AbfrageResourcen() : m_vorher(AfxGetResourceHandle()) { AfxSetResourceHandle(PellionUiDLL.hResource); }
    ~AbfrageResourcen() { AfxSetResourceHandle(m_vorher); }
    AbfrageResourcen(AbfrageResourcen const&) = delete;
    AbfrageResourcen& operator=(AbfrageResourcen const&) = delete;

private:
    HINSTANCE m_vorher;
};

// Builds all MaxZeilen rows, whatever the report needs; OnInitDialog hides the rest. The height is
// 7 + 20 * 16 + 40 = 367 units, the last 40 for the repeat switch and the buttons.
DialogTemplate AbfrageVorlage() {
    DialogTemplate vorlage{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                           0,
                           0,
                           0,
                           280,
                           short(ErsteZeile + Abfrage::MaxZeilen * ZeilenHoehe + 40),
                           MAKEINTRESOURCEW(TextTitel),
                           nullptr,
                           0,
                           {}};
    for (int zeile = 0; zeile < Abfrage::MaxZeilen; ++zeile) {
        short const y = short(ErsteZeile + zeile * ZeilenHoehe);
        vorlage.items.push_back(
            {WC_STATIC, UINT(Abfrage::LabelId(zeile)), L"", SS_RIGHT | WS_VISIBLE, 7, short(y + 2), 98, 10});
        // The choice and the text field of a row share the same place, so one of them has to be
        // hidden. The height of 90 includes the dropped list.
        vorlage.items.push_back({WC_COMBOBOX, UINT(Abfrage::AuswahlId(zeile)), L"",
                                 CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 110, y, 163,
                                 90});
        vorlage.items.push_back({WC_EDIT, UINT(Abfrage::WertId(zeile)), L"",
                                 ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 110, y, 163, 13});
    }
    short const unten = short(ErsteZeile + Abfrage::MaxZeilen * ZeilenHoehe + 4);
    vorlage.items.push_back({WC_BUTTON, Abfrage::IdWiederholen, MAKEINTRESOURCEW(TextWiederholen),
                             BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 7, unten, 266, 10});
    vorlage.items.push_back({WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 166,
                             short(unten + 16), 50, 14});
    vorlage.items.push_back({WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(TextAbbrechen),
                             BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 223, short(unten + 16), 50, 14});
    return vorlage;
}

// Must stand before the registration below: objects of one file are initialised in the order of
// their definition, and the registration takes the finished template.
const DialogTemplate kAbfrageVorlage = AbfrageVorlage();
const platform::ui::DialogTemplateRegistration g_abfrageVorlage(Abfrage::kTemplateId, kAbfrageVorlage);

}  // namespace

// The ids run in two blocks, and label and choice swap parity between them: row 10 has label 1363
// and choice 1362, row 11 has label 1364 and choice 1365. WertId steps from 1532 to 1534 at the
// same row, because 1533 is the repeat switch.
int CRapportParameterDialog::LabelId(int zeile) { return zeile <= 10 ? 1343 + 2 * zeile : 1364 + 2 * (zeile - 11); }
int CRapportParameterDialog::AuswahlId(int zeile) { return zeile <= 10 ? 1342 + 2 * zeile : 1365 + 2 * (zeile - 11); }
int CRapportParameterDialog::WertId(int zeile) { return zeile <= 10 ? 1522 + zeile : 1534 + (zeile - 11); }

// The list is held by pointer and changed in OnOK, so it must outlive the dialog. A null list
// gives a query without rows.
CRapportParameterDialog::CRapportParameterDialog(CString const& rapportName, CRapportVariablenListe* parameter,
                                                 CString const& positionsSchluessel, CWnd* eltern)
    : CDialog(kTemplateId, eltern), m_rapportName(rapportName), m_parameter(parameter),
      m_positionsSchluessel(positionsSchluessel) {}

INT_PTR CRapportParameterDialog::DoModal() {
    AbfrageResourcen const eigene;
    return CDialog::DoModal();
}

void CRapportParameterDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IdWiederholen, m_wiederholen);
}

BOOL CRapportParameterDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    CString titel;
    GetWindowText(titel);
    titel.Replace(L"%1", m_rapportName);
    SetWindowText(titel);

    m_zeilenWerte.clear();
    m_benutzt = 0;
    // Parameters beyond the twentieth get no row and keep their values. The loop counts in
    // m_benutzt itself, which afterwards is the number of used rows.
    int const anzahl = m_parameter != nullptr ? std::min(m_parameter->GetCount(), MaxZeilen) : 0;
    for (; m_benutzt < anzahl; ++m_benutzt) {
        CRapportVariable const& v = m_parameter->variablen[size_t(m_benutzt)];
        GetDlgItem(LabelId(m_benutzt))->SetWindowText(v.Titel());
        auto* auswahl = static_cast<CComboBox*>(GetDlgItem(AuswahlId(m_benutzt)));
        CWnd* wert = GetDlgItem(WertId(m_benutzt));
        // Added for text rows too, where it stays empty, so that the row number remains a valid
        // index in OnOK.
        m_zeilenWerte.emplace_back();
        if (v.art == 1) {
            auswahl->ShowWindow(SW_HIDE);
            wert->ShowWindow(SW_SHOW);
            wert->SetWindowText(v.Wert());
            continue;
        }
        wert->ShowWindow(SW_HIDE);
        auswahl->ShowWindow(SW_SHOW);
        int gewaehlt = -1;
        for (SRapportWert const& paar : v.auswahl) {
            int const index = auswahl->AddString(paar.text);
            // The item carries its index into the row's kept values; OnOK finds the value through
            // it and not through the shown text.
            auswahl->SetItemData(index, m_zeilenWerte.back().size());
            m_zeilenWerte.back().push_back(paar);
            if (gewaehlt < 0 && paar == v.aktuell)
                gewaehlt = index;
        }
        // The first pair equal to the current value is selected, or the first item if none
        // matches. An empty choice gets no selection.
        if (auswahl->GetCount() > 0)
            auswahl->SetCurSel(gewaehlt < 0 ? 0 : gewaehlt);
    }
    // With all rows used there is no free label to measure from, and nothing to move.
    if (m_benutzt < MaxZeilen) {
        CRect frei;
        GetDlgItem(LabelId(m_benutzt))->GetWindowRect(&frei);
        ScreenToClient(&frei);
        for (int zeile = m_benutzt; zeile < MaxZeilen; ++zeile)
            for (int id : {LabelId(zeile), AuswahlId(zeile), WertId(zeile)})
                GetDlgItem(id)->ShowWindow(SW_HIDE);
        CRect knopf;
        GetDlgItem(IdWiederholen)->GetWindowRect(&knopf);
        ScreenToClient(&knopf);
        // Distance from the first free label to the repeat switch. With 3 rows used these stand at
        // 7 + 3 * 16 + 2 = 57 and 331 in the template, so the lower controls rise and the window
        // shrinks by the pixels of 274 units.
        int const weg = knopf.top - frei.top;
        for (int id : {int(IdWiederholen), int(IDOK), int(IDCANCEL)}) {
            CWnd* control = GetDlgItem(id);
            CRect r;
            control->GetWindowRect(&r);
            ScreenToClient(&r);
            r.OffsetRect(0, -weg);
            control->MoveWindow(&r);
        }
        CRect fenster;
        GetWindowRect(&fenster);
        fenster.bottom -= weg;
        MoveWindow(&fenster);
    }
    UpdateData(FALSE);
    // Comes after the shrinking, so that the screen check sees the final height.
    FensterPosition(true);
    return TRUE;
}

BOOL CRapportParameterDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IdWiederholen && HIWORD(wParam) == BN_CLICKED) {
        WiederholenGeklickt();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Brings m_wiederholen up to date at the click, so it holds the switch's state even if the dialog
// is then cancelled.
void CRapportParameterDialog::WiederholenGeklickt() { UpdateData(TRUE); }

void CRapportParameterDialog::OnOK() {
    UpdateData(TRUE);
    for (int zeile = 0; zeile < m_benutzt; ++zeile) {
        CRapportVariable& v = m_parameter->variablen[size_t(zeile)];
        if (v.art == 1) {
            CString text;
            GetDlgItem(WertId(zeile))->GetWindowText(text);
            // A typed value serves as both value and text of the pair.
            v.WertSetzen({text, text}, true);
            continue;
        }
        auto* auswahl = static_cast<CComboBox*>(GetDlgItem(AuswahlId(zeile)));
        // The edit field holds what counts: a typed text that is no item's selects nothing.
        CString getippt;
        auswahl->GetWindowText(getippt);
        int index = auswahl->GetCurSel();
        CString gewaehlt;
        if (index != CB_ERR)
            auswahl->GetLBText(index, gewaehlt);
        // The selection stands if its text is still in the edit field, which keeps the chosen one
        // of two items with equal text. Otherwise the typed text is looked up among the items;
        // without a match the parameter keeps its old value.
        if (index == CB_ERR || gewaehlt != getippt)
            index = auswahl->FindStringExact(-1, getippt);
        if (index == CB_ERR)
            continue;
        size_t const wertIndex = size_t(auswahl->GetItemData(index));
        if (wertIndex >= m_zeilenWerte[size_t(zeile)].size())
            continue;
        CString text;
        auswahl->GetLBText(index, text);
        SRapportWert const paar{m_zeilenWerte[size_t(zeile)][wertIndex].wert, text};
        v.WertSetzen(paar, false);
        if (meldungen != nullptr)
            meldungen->LookupSetString(rapport::AuswahlSchluessel(v.Name()), text);
    }
    FensterPosition(false);
    EndDialog(IDOK);
}

// Moves the rectangle without resizing it. A window from 900 to 1200 on a screen 1024 wide is
// shifted by 1024 - 1200 = -176 and then spans 724 to 1024.
void CRapportParameterDialog::AufBildschirm(CRect& fenster, int breite, int hoehe) {
    if (fenster.left < 0)
        fenster.OffsetRect(-fenster.left, 0);
    if (fenster.top < 0)
        fenster.OffsetRect(0, -fenster.top);
    if (fenster.right > breite)
        fenster.OffsetRect(breite - fenster.right, 0);
    if (fenster.bottom > hoehe)
        fenster.OffsetRect(0, hoehe - fenster.bottom);
}

void CRapportParameterDialog::FensterPosition(bool lesen) {
    if (praeferenzen == nullptr)
        return;
    CRect fenster;
    GetWindowRect(&fenster);
    // Both start from the present position, so they hold usable numbers before the lookup. The
    // stored order is top, then left.
    int oben = fenster.top;
    int links = fenster.left;
    CString const schluessel = m_positionsSchluessel + L"_Pos";
    if (!lesen) {
        praeferenzen->Lookup(lookup::write, schluessel, L"%d %d", &oben, &links);
        return;
    }
    praeferenzen->Lookup(lookup::read, schluessel, L"%d %d", &oben, &links);
    fenster.OffsetRect(links - fenster.left, oben - fenster.top);
    AufBildschirm(fenster, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    MoveWindow(&fenster);
}

void CRapportParameterDialog::AufBildschirmHalten() {
    CRect fenster;
    GetWindowRect(&fenster);
    CRect const vorher = fenster;
    AufBildschirm(fenster, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (fenster != vorher)
        MoveWindow(&fenster);
}

LRESULT CRapportParameterDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == NachDemZeigen) {
        AufBildschirmHalten();
        return 0;
    }
    LRESULT const ergebnis = CDialog::WindowProc(message, wParam, lParam);
    // Posted, not called, so the check runs from the message queue after the handling of
    // WM_SHOWWINDOW has returned. Hiding, with wParam 0, posts nothing.
    if (message == WM_SHOWWINDOW && wParam != 0)
        PostMessage(NachDemZeigen);
    return ergebnis;
}
