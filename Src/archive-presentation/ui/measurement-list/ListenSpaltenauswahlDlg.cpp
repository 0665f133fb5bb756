/*
 * Runs the column dialog and translates between a word of column bits and its check boxes.
 * SpaltenSetzen and the public fields are filled before the dialog runs; after OK, Spalten and the
 * same fields give the result. kBits, kIds and m_checks are parallel, so one index stands for the
 * same column in all three. A click on a check box that steers an edit field or a column reads the
 * controls back and then enables the fields from the members.
 */
#include "archive-presentation/ui/measurement-list/ListenSpaltenauswahlDlg.h"

#include "archive-presentation/ui/PellionUiLibrary.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Window.h"

namespace {

using SD = CListenSpaltenauswahlDlg;
constexpr DWORD kSpaltenCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSpaltenFeld = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;

// The check boxes stand in two columns, at x 7 and x 175. Both extra-information boxes share
// caption 13780; the edit field beside each tells them apart. The two number fields add ES_NUMBER,
// so only digits can be typed.
const DialogTemplate kSpaltenVorlage{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    0,
    0,
    0,
    350,
    200,
    MAKEINTRESOURCEW(13770),
    nullptr,
    0,
    {
        {WC_BUTTON, SD::IdZeit, MAKEINTRESOURCEW(13771), kSpaltenCheck, 7, 7, 120, 10},
        {WC_BUTTON, SD::IdSerie, MAKEINTRESOURCEW(13772), kSpaltenCheck, 7, 20, 120, 10},
        {WC_BUTTON, SD::IdTyp, MAKEINTRESOURCEW(13773), kSpaltenCheck, 7, 33, 120, 10},
        {WC_BUTTON, SD::IdBasistyp, MAKEINTRESOURCEW(13774), kSpaltenCheck, 7, 46, 120, 10},
        {WC_BUTTON, SD::IdPruefstand, MAKEINTRESOURCEW(13775), kSpaltenCheck, 7, 59, 120, 10},
        {WC_BUTTON, SD::IdBewertung, MAKEINTRESOURCEW(13776), kSpaltenCheck, 175, 7, 120, 10},
        {WC_BUTTON, SD::IdArt, MAKEINTRESOURCEW(13777), kSpaltenCheck, 175, 20, 120, 10},
        {WC_BUTTON, SD::IdGruppe, MAKEINTRESOURCEW(13778), kSpaltenCheck, 175, 33, 120, 10},
        {WC_BUTTON, SD::IdDatei, MAKEINTRESOURCEW(13779), kSpaltenCheck, 175, 46, 120, 10},
        {WC_BUTTON, SD::IdInfo1, MAKEINTRESOURCEW(13780), kSpaltenCheck, 7, 78, 70, 10},
        {WC_EDIT, SD::IdInfoName1, L"", kSpaltenFeld, 80, 76, 263, 13},
        {WC_BUTTON, SD::IdInfo2, MAKEINTRESOURCEW(13780), kSpaltenCheck, 7, 95, 70, 10},
        {WC_EDIT, SD::IdInfoName2, L"", kSpaltenFeld, 80, 93, 263, 13},
        {WC_BUTTON, SD::IdVerborgene, MAKEINTRESOURCEW(13781), kSpaltenCheck, 7, 114, 336, 10},
        {WC_BUTTON, SD::IdTeil, MAKEINTRESOURCEW(13782), kSpaltenCheck, 7, 131, 336, 10},
        {WC_STATIC, 1000, MAKEINTRESOURCEW(13783), WS_VISIBLE, 17, 150, 60, 10},
        {WC_EDIT, SD::IdAb, L"", kSpaltenFeld | ES_NUMBER, 80, 148, 40, 13},
        {WC_STATIC, 1001, MAKEINTRESOURCEW(13784), WS_VISIBLE, 135, 150, 40, 10},
        {WC_EDIT, SD::IdAnzahl, L"", kSpaltenFeld | ES_NUMBER, 178, 148, 40, 13},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 230, 179, 55, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(13785), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 288, 179, 55, 14},
    }};
const platform::ui::DialogTemplateRegistration g_spaltenVorlage(SD::kTemplateId, kSpaltenVorlage);

}  // namespace

// The bit numbers have gaps: 5, 8, 10 and 12 have no check box. The entries must stay in the order
// of kIds and of the default values of m_checks, which select bits 0, 1, 2, 4 and 6, or 0x57.
int const CListenSpaltenauswahlDlg::kBits[kSpalten] = {0, 1, 2, 3, 4, 6, 7, 9, 11, 13, 14};
int const CListenSpaltenauswahlDlg::kIds[kSpalten] = {IdZeit, IdSerie,  IdTyp,   IdBasistyp, IdPruefstand, IdBewertung,
                                                      IdArt,  IdGruppe, IdDatei, IdInfo1,    IdInfo2};

CListenSpaltenauswahlDlg::CListenSpaltenauswahlDlg(CWnd* parent) : CDialog3d(PellionUiDLL, kTemplateId, parent) {}

// Bits without a check box are lost here: 0x60 sets only the box of bit 6, and Spalten then
// returns 0x40.
void CListenSpaltenauswahlDlg::SpaltenSetzen(unsigned bits) {
    for (int i = 0; i < kSpalten; ++i)
        m_checks[i] = (bits >> kBits[i]) & 1u;
    CResourceSea* meldungen = CSeaBase::MessagesSea();
    // Without a messages sea or a stored value the box is clear; a stored value other than 0
    // becomes 1.
    m_verborgene = meldungen != nullptr && meldungen->LookupGetInt(L"ZeigeAlleInfosImBaum", 0, 0) != 0 ? 1 : 0;
}

unsigned CListenSpaltenauswahlDlg::Spalten() const {
    unsigned bits = 0;
    for (int i = 0; i < kSpalten; ++i)
        if (m_checks[i] != 0)
            bits |= 1u << kBits[i];
    return bits;
}

// Runs in both directions, from the members to the controls and back, as pDX says.
void CListenSpaltenauswahlDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    for (int i = 0; i < kSpalten; ++i)
        DDX_Check(pDX, kIds[i], m_checks[i]);
    DDX_Text(pDX, IdInfoName1, infoName1);
    DDX_Text(pDX, IdInfoName2, infoName2);
    DDX_Check(pDX, IdVerborgene, m_verborgene);
    DDX_Check(pDX, IdTeil, teilSortierung);
    DDX_Text(pDX, IdAb, abPosition);
    DDX_Text(pDX, IdAnzahl, anzahl);
}

void CListenSpaltenauswahlDlg::FelderFreigeben() {
    auto freigeben = [this](int id, bool an) {
        if (CWnd* feld = GetDlgItem(id))
            feld->EnableWindow(an ? TRUE : FALSE);
    };
    // 9 and 10 are positions in kIds, not bit numbers; they stand for bits 13 and 14.
    freigeben(IdInfoName1, m_checks[9] != 0);
    freigeben(IdInfoName2, m_checks[10] != 0);
    freigeben(IdAb, teilSortierung != 0);
    freigeben(IdAnzahl, teilSortierung != 0);
}

BOOL CListenSpaltenauswahlDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    FelderFreigeben();
    return TRUE;
}

BOOL CListenSpaltenauswahlDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    // IdTeil is no column and so not in kIds, but it enables the two number fields and needs the
    // same handling.
    bool spalte = id == IdTeil;
    for (int k : kIds)
        spalte = spalte || id == k;
    if (HIWORD(wParam) == BN_CLICKED && spalte) {
        // A number field left unreadable keeps the dialog's value.
        if (UpdateData(TRUE))
            FelderFreigeben();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CListenSpaltenauswahlDlg::OnOK() {
    // When the fields cannot be read, the dialog stays open and nothing is stored.
    if (!UpdateData(TRUE))
        return;
    // An extra column without a name is dropped. This has to follow UpdateData, which would
    // otherwise set the check again from the control.
    if (infoName1.IsEmpty())
        m_checks[9] = 0;
    if (infoName2.IsEmpty())
        m_checks[10] = 0;
    // The setting is written on OK only, so Cancel leaves the sea as it was.
    if (CResourceSea* meldungen = CSeaBase::MessagesSea())
        meldungen->LookupSetInt(L"ZeigeAlleInfosImBaum", m_verborgene);
    EndDialog(IDOK);
}
