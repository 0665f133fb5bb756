/*
 * Lays out the key-filter dialog in memory, registers that layout before the program's main code
 * runs, and moves six text parts between the edits and a key pattern. Opening takes the target's
 * pattern into the dialog's own and splits it into the parts the edits show. Applying runs the
 * other way: edits to parts, parts to pattern, pattern to target. Reset changes the dialog's own
 * pattern and the edits alone, so the target follows with the next Apply or OK.
 */
#include "archive-presentation/ui/data-dialogs/EzakeweClavisFilter.h"

#include "archive-presentation/data-boxes/EzakeweAuswertung.h"
#include "archive-presentation/ui/PellionUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"

namespace {

wchar_t const* ClavisText(unsigned id) { return MAKEINTRESOURCEW(id); }

using Clavis = CEzakeweClavisFilter;
constexpr DWORD kClavisEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kClavisKnopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
// The edits from the top, with their labels' texts.
constexpr int kClavisEdits[6] = {Clavis::IdModus, Clavis::IdInstrument, Clavis::IdParameter,
                                 Clavis::IdOrt,   Clavis::IdKanal,      Clavis::IdSensor};

DialogTemplate ClavisVorlage() {
    DialogTemplate vorlage{
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 230, 140, ClavisText(14370), nullptr, 0, {}};
    // Rows are 16 units apart: for i = 2 the edit stands at y = 39, its label at 41 with id 1612
    // and text 14373.
    for (int i = 0; i < 6; ++i) {
        const auto y = static_cast<short>(7 + 16 * i);
        vorlage.items.push_back({WC_STATIC, static_cast<UINT>(1610 + i), ClavisText(14371 + static_cast<unsigned>(i)),
                                 WS_VISIBLE, 7, short(y + 2), 60, 10});
        vorlage.items.push_back({WC_EDIT, static_cast<UINT>(kClavisEdits[i]), L"", kClavisEdit, 70, y, 95, 13});
    }
    vorlage.items.push_back({WC_BUTTON, Clavis::IdUebernehmen, ClavisText(14377), kClavisKnopf, 173, 7, 50, 14});
    vorlage.items.push_back({WC_BUTTON, Clavis::IdRuecksetzen, ClavisText(14378), kClavisKnopf, 173, 25, 50, 14});
    vorlage.items.push_back(
        {WC_BUTTON, Clavis::IdPruefen, ClavisText(14379), kClavisKnopf | WS_DISABLED, 173, 43, 50, 14});
    vorlage.items.push_back(
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 113, 119, 50, 14});
    vorlage.items.push_back({WC_BUTTON, IDCANCEL, ClavisText(14273), kClavisKnopf, 173, 119, 50, 14});
    return vorlage;
}
// Must be defined before the registration: objects of one file are initialised in the order of
// their definition.
const DialogTemplate kClavisVorlage = ClavisVorlage();
const platform::ui::DialogTemplateRegistration g_clavisVorlage(Clavis::kTemplateId, kClavisVorlage);

}  // namespace

BEGIN_MESSAGE_MAP(CEzakeweClavisFilter, CDialog3d)
ON_BN_CLICKED(CEzakeweClavisFilter::IdUebernehmen, OnUebernehmen)
ON_BN_CLICKED(CEzakeweClavisFilter::IdRuecksetzen, OnRuecksetzen)
END_MESSAGE_MAP()

CEzakeweClavisFilter::CEzakeweClavisFilter(CWnd* parent) : CDialog3d(PellionUiDLL, kTemplateId, parent) {}

CEzakeweClavisFilter::~CEzakeweClavisFilter() {
    if (m_offen && IsWindow())
        DestroyWindow();
}

void CEzakeweClavisFilter::Zeigen() {
    // The flag falls in OnOK and OnCancel alone, so IsWindow also covers a window destroyed by
    // another way.
    if (m_offen && IsWindow()) {
        BringWindowToTop();
        return;
    }
    if (DisplayDialog()) {
        m_offen = true;
        ShowWindow(SW_SHOW);
    }
}

BOOL CEzakeweClavisFilter::OnInitDialog() {
    // Pattern and parts must be ready before the base call, which fills the edits through
    // DoDataExchange. Without a target the pattern of the last use is shown again.
    if (ziel != nullptr)
        m_muster = *ziel;
    m_teile = EzakeweFilterTeile(m_muster);
    CDialog3d::OnInitDialog();
    return TRUE;
}

void CEzakeweClavisFilter::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    // The parts pair with kClavisEdits by index, so both must keep one order.
    for (size_t i = 0; i < m_teile.size(); ++i)
        DDX_Text(pDX, kClavisEdits[i], m_teile[i]);
}

void CEzakeweClavisFilter::Anwenden() {
    UpdateData(TRUE);
    EzakeweFilterSetzen(m_muster, m_teile);
    // Splitting again shows the pattern as it was taken, an emptied edit as "*".
    m_teile = EzakeweFilterTeile(m_muster);
    UpdateData(FALSE);
    if (ziel != nullptr)
        *ziel = m_muster;
}

void CEzakeweClavisFilter::OnUebernehmen() { Anwenden(); }

void CEzakeweClavisFilter::OnRuecksetzen() {
    m_muster = CQuinterMFC::TheAsterisks();
    m_teile = EzakeweFilterTeile(m_muster);
    UpdateData(FALSE);
}

void CEzakeweClavisFilter::OnOK() {
    Anwenden();
    m_offen = false;
    DestroyWindow();
}

void CEzakeweClavisFilter::OnCancel() {
    m_offen = false;
    DestroyWindow();
}
