/*
 * Builds the filter dialog from a template registered at program start and moves its values
 * between public members and controls. The members reach the controls while the dialog
 * initialises, once the two lists have been filled. A click on the range checkbox reads everything
 * back and enables or greys the four date and time pickers. OK reads the controls again, joins
 * each date with its time through GetZeitraum and closes the dialog only if the start lies before
 * the end.
 */
#include "archive-presentation/ui/ArchivFilterDialog.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/ui/PellionUiLibrary.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

namespace {

using ArchivFilterFenster = CArchivFilterFileDialog;
constexpr DWORD kFilterEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
// A drop-down list takes no typed text, and without CBS_SORT the entries stay in the order they
// are added, so an index stands for a fixed entry.
constexpr DWORD kFilterListe = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kFilterDatum = WS_BORDER | WS_TABSTOP | WS_VISIBLE;

// The order of the entries is also the tab order. The heights of the two combo boxes, 60 and 70,
// take in the opened list, so they may reach over the rows below.
const DialogTemplate kArchivFilterVorlage{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    0,
    0,
    0,
    262,
    222,
    MAKEINTRESOURCEW(42000),
    nullptr,
    0,
    {
        {WC_STATIC, 1000, MAKEINTRESOURCEW(42001), WS_VISIBLE, 7, 9, 80, 10},
        {WC_EDIT, ArchivFilterFenster::IdTyp, L"", kFilterEdit, 92, 7, 163, 13},
        {WC_STATIC, 1001, MAKEINTRESOURCEW(42002), WS_VISIBLE, 7, 26, 80, 10},
        {WC_EDIT, ArchivFilterFenster::IdSerienNr, L"", kFilterEdit, 92, 24, 163, 13},
        {WC_STATIC, 1002, MAKEINTRESOURCEW(42003), WS_VISIBLE, 7, 43, 80, 10},
        {WC_EDIT, ArchivFilterFenster::IdPruefstand, L"", kFilterEdit, 92, 41, 163, 13},
        {WC_COMBOBOX, ArchivFilterFenster::IdErgebnis, L"", kFilterListe, 92, 58, 163, 60},
        {WC_BUTTON, ArchivFilterFenster::IdZeitraum, MAKEINTRESOURCEW(42004), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE,
         7, 79, 80, 10},
        {WC_STATIC, 1003, MAKEINTRESOURCEW(42005), WS_VISIBLE, 92, 79, 18, 10},
        {DATETIMEPICK_CLASS, ArchivFilterFenster::IdVonDatum, L"", kFilterDatum, 112, 77, 70, 13},
        {DATETIMEPICK_CLASS, ArchivFilterFenster::IdVonZeit, L"", kFilterDatum | DTS_TIMEFORMAT, 185, 77, 70, 13},
        {WC_STATIC, 1004, MAKEINTRESOURCEW(42006), WS_VISIBLE, 92, 96, 18, 10},
        {DATETIMEPICK_CLASS, ArchivFilterFenster::IdBisDatum, L"", kFilterDatum, 112, 94, 70, 13},
        {DATETIMEPICK_CLASS, ArchivFilterFenster::IdBisZeit, L"", kFilterDatum | DTS_TIMEFORMAT, 185, 94, 70, 13},
        {WC_STATIC, 1005, MAKEINTRESOURCEW(42007), WS_VISIBLE, 7, 115, 120, 10},
        {WC_EDIT, ArchivFilterFenster::IdInfoTitel1, L"", kFilterEdit, 7, 127, 110, 13},
        {WC_STATIC, 1006, MAKEINTRESOURCEW(42008), WS_VISIBLE, 122, 129, 8, 10},
        {WC_EDIT, ArchivFilterFenster::IdInfoWert1, L"", kFilterEdit, 132, 127, 123, 13},
        {WC_EDIT, ArchivFilterFenster::IdInfoTitel1 + 1, L"", kFilterEdit, 7, 143, 110, 13},
        {WC_STATIC, 1007, MAKEINTRESOURCEW(42008), WS_VISIBLE, 122, 145, 8, 10},
        {WC_EDIT, ArchivFilterFenster::IdInfoWert1 + 1, L"", kFilterEdit, 132, 143, 123, 13},
        {WC_EDIT, ArchivFilterFenster::IdInfoTitel1 + 2, L"", kFilterEdit, 7, 159, 110, 13},
        {WC_STATIC, 1008, MAKEINTRESOURCEW(42008), WS_VISIBLE, 122, 161, 8, 10},
        {WC_EDIT, ArchivFilterFenster::IdInfoWert1 + 2, L"", kFilterEdit, 132, 159, 123, 13},
        {WC_STATIC, 1009, MAKEINTRESOURCEW(42009), WS_VISIBLE, 7, 178, 248, 10},
        {WC_COMBOBOX, ArchivFilterFenster::IdDatenArt, L"", kFilterListe, 7, 189, 110, 70},
        {WC_EDIT, ArchivFilterFenster::IdPruefzustand, L"", kFilterEdit, 122, 189, 133, 13},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 148, 204, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(42011), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 205, 204, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_archivFilterVorlage(ArchivFilterFenster::kTemplateId,
                                                                     kArchivFilterVorlage);

// Exchange for one picker in the direction pDX gives. When reading, a picker that reports anything
// but GDT_VALID leaves wert at its earlier value, and the exchange goes on without failing.
void ArchivFilterZeitTauschen(CDataExchange* pDX, CDateTimeCtrl& feld, CTime& wert) {
    if (pDX->m_bSaveAndValidate) {
        CTime gelesen;
        if (feld.GetTime(gelesen) == DWORD(GDT_VALID))
            wert = gelesen;
    } else {
        feld.SetTime(wert);
    }
}

}  // namespace

// The initialisers build on m_bisDatum, so it must stay declared ahead of the other three times.
// Created on 10 March at 14:30, the dialog gets 3 March 14:30 as m_vonDatum and 10 March 23:59:59
// as m_bisZeit.
CArchivFilterFileDialog::CArchivFilterFileDialog(CWnd* parent)
    : CDialog3d(PellionUiDLL, kTemplateId, parent), m_bisDatum(CTime::GetCurrentTime()),
      m_vonDatum(m_bisDatum - CTimeSpan(7, 0, 0, 0)),
      // The whole of today: the last second of the day (local), not the instant 0.
      m_bisZeit(CTime(m_bisDatum.GetYear(), m_bisDatum.GetMonth(), m_bisDatum.GetDay(), 23, 59, 59)), m_vonZeit(0) {
    SetDialogTitle(platform::LoadLibraryString(42000));
}

// Takes only the day from the date members and only the time of day from the time members: 3 March
// 14:30 with a time member reading 08:15:00 gives 3 March 08:15:00. The checkbox state plays no
// part.
void CArchivFilterFileDialog::GetZeitraum(CTime& start, CTime& end) const {
    start = CTime(m_vonDatum.GetYear(), m_vonDatum.GetMonth(), m_vonDatum.GetDay(), m_vonZeit.GetHour(),
                  m_vonZeit.GetMinute(), m_vonZeit.GetSecond());
    end = CTime(m_bisDatum.GetYear(), m_bisDatum.GetMonth(), m_bisDatum.GetDay(), m_bisZeit.GetHour(),
                m_bisZeit.GetMinute(), m_bisZeit.GetSecond());
}

BOOL CArchivFilterFileDialog::OnInitDialog() {
    auto* ergebnis = static_cast<CComboBox*>(GetDlgItem(IdErgebnis));
    // The position becomes m_ergebnisIndex: 0 is string 42122, 2 is string 42124.
    for (UINT text : {42122u, 42123u, 42124u})
        ergebnis->AddString(platform::LoadLibraryString(text));
    auto* art = static_cast<CComboBox*>(GetDlgItem(IdDatenArt));
    for (UINT text : {42125u, 42126u, 42127u, 42128u})
        art->AddString(platform::LoadLibraryString(text));
    // The base loads the members into the controls, and an index can be selected only in a list
    // that already has its entries.
    CDialog3d::OnInitDialog();
    ZeitfelderFreigeben();
    return TRUE;
}

void CArchivFilterFileDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdVonDatum, m_vonDatumFeld);
    DDX_Control(pDX, IdBisDatum, m_bisDatumFeld);
    DDX_Control(pDX, IdVonZeit, m_vonZeitFeld);
    DDX_Control(pDX, IdBisZeit, m_bisZeitFeld);
    DDX_CBIndex(pDX, IdErgebnis, m_ergebnisIndex);
    DDX_Text(pDX, IdPruefstand, m_pruefstand);
    DDX_Text(pDX, IdSerienNr, m_serienNr);
    DDX_Text(pDX, IdTyp, m_typ);
    DDX_Check(pDX, IdZeitraum, m_zeitraum);
    // These calls use the picker members, which DDX_Control above must have attached to their
    // windows first.
    ArchivFilterZeitTauschen(pDX, m_bisDatumFeld, m_bisDatum);
    ArchivFilterZeitTauschen(pDX, m_vonDatumFeld, m_vonDatum);
    ArchivFilterZeitTauschen(pDX, m_bisZeitFeld, m_bisZeit);
    ArchivFilterZeitTauschen(pDX, m_vonZeitFeld, m_vonZeit);
    // Row i adds i to both base ids: the third row, i = 2, is 1218 + 2 = 1220 and 1245 + 2 = 1247.
    for (int i = 0; i < 3; ++i) {
        DDX_Text(pDX, IdInfoTitel1 + i, m_infoTitel[i]);
        DDX_Text(pDX, IdInfoWert1 + i, m_infoWert[i]);
    }
    DDX_Text(pDX, IdPruefzustand, m_pruefzustand);
    DDX_CBIndex(pDX, IdDatenArt, m_datenArt);
}

// Goes by m_zeitraum, not by the checkbox itself, so the member must be current before the call.
void CArchivFilterFileDialog::ZeitfelderFreigeben() {
    for (int id : {IdVonDatum, IdBisDatum, IdVonZeit, IdBisZeit})
        if (CWnd* feld = GetDlgItem(id))
            feld->EnableWindow(m_zeitraum == 1);
}

BOOL CArchivFilterFileDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The automatic checkbox has already flipped when the click arrives, so UpdateData reads the
    // new state.
    if (LOWORD(wParam) == IdZeitraum && HIWORD(wParam) == BN_CLICKED) {
        UpdateData(TRUE);
        ZeitfelderFreigeben();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CArchivFilterFileDialog::OnOK() {
    UpdateData(TRUE);
    CTime start, end;
    GetZeitraum(start, end);
    // Checked also with the range switched off: the caller keeps the range either way.
    if (!(start < end)) {
        // Reached for equal instants too: 08:00:00 to 08:00:00 of one day is refused, 08:00:01 as
        // the end passes. Returning without the base call leaves the dialog open with its input.
        AfxMessageBox(PellionLoadString(119), MB_OK | MB_ICONSTOP);
        return;
    }
    m_ergebnisIndex = static_cast<CComboBox*>(GetDlgItem(IdErgebnis))->GetCurSel();
    CDialog3d::OnOK();
}
