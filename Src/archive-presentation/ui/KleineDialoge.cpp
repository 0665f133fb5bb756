#include "archive-presentation/ui/KleineDialoge.h"

#include "archive-presentation/PellionLibrary.h"
#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/ui/PellionUiLibrary.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/ExtensionModule.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Window.h"
#include "platform/core/FileSystem.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kKnopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kStandard = BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kFeld = ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE;

using N = CNamenFragenDialog;
const DialogTemplate kNamenVorlage{kPopup,
                                   0,
                                   0,
                                   0,
                                   250,
                                   84,
                                   MAKEINTRESOURCEW(42039),
                                   nullptr,
                                   0,
                                   {
                                       {WC_STATIC, 1000, MAKEINTRESOURCEW(42040), WS_VISIBLE, 7, 7, 180, 10},
                                       {WC_EDIT, N::IdDatei, L"", kEdit, 7, 19, 180, 13},
                                       {WC_BUTTON, N::IdAuswahl, MAKEINTRESOURCEW(42041), kKnopf, 192, 18, 50, 14},
                                       {WC_STATIC, 1001, MAKEINTRESOURCEW(42042), WS_VISIBLE, 7, 42, 60, 10},
                                       {WC_EDIT, N::IdTitel, L"", kEdit, 70, 40, 172, 13},
                                       {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), kStandard, 132, 63, 50, 14},
                                       {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(42011), kKnopf, 192, 63, 50, 14},
                                   }};
const platform::ui::DialogTemplateRegistration g_namenVorlage(N::kTemplateId, kNamenVorlage);

using Z = CNamenszusatzFragenDialog;
const DialogTemplate kZusatzVorlage{kPopup,
                                    0,
                                    0,
                                    0,
                                    250,
                                    100,
                                    MAKEINTRESOURCEW(42043),
                                    nullptr,
                                    0,
                                    {
                                        {WC_STATIC, 1000, MAKEINTRESOURCEW(42044), WS_VISIBLE, 7, 7, 236, 18},
                                        {WC_EDIT, Z::IdZusatz, L"", kEdit, 7, 28, 236, 13},
                                        {WC_STATIC, 1001, MAKEINTRESOURCEW(42210), WS_VISIBLE, 7, 46, 236, 28},
                                        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), kStandard, 132, 79, 50, 14},
                                        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(42011), kKnopf, 192, 79, 50, 14},
                                    }};
const platform::ui::DialogTemplateRegistration g_zusatzVorlage(Z::kTemplateId, kZusatzVorlage);

using O = OrdnerLadenFortschrittDialog;
const DialogTemplate kOrdnerVorlage{WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                    0,
                                    0,
                                    0,
                                    250,
                                    112,
                                    MAKEINTRESOURCEW(42045),
                                    nullptr,
                                    0,
                                    {
                                        {WC_STATIC, 1000, MAKEINTRESOURCEW(42046), WS_VISIBLE, 7, 7, 200, 10},
                                        {WC_EDIT, O::IdDatei, L"", kFeld, 7, 19, 236, 13},
                                        {WC_STATIC, 1001, MAKEINTRESOURCEW(42047), WS_VISIBLE, 7, 40, 120, 10},
                                        {WC_EDIT, O::IdGeladen, L"", kFeld | ES_RIGHT, 130, 38, 50, 13},
                                        {WC_STATIC, 1002, MAKEINTRESOURCEW(42048), WS_VISIBLE, 7, 56, 120, 10},
                                        {WC_EDIT, O::IdVerworfen, L"", kFeld | ES_RIGHT, 130, 54, 50, 13},
                                        {WC_STATIC, 1003, MAKEINTRESOURCEW(42049), WS_VISIBLE, 7, 72, 120, 10},
                                        {WC_EDIT, O::IdVerbleibend, L"", kFeld | ES_RIGHT, 130, 70, 50, 13},
                                        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), kStandard, 132, 92, 50, 14},
                                        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(42050), kKnopf, 192, 92, 50, 14},
                                    }};
const platform::ui::DialogTemplateRegistration g_ordnerVorlage(O::kTemplateId, kOrdnerVorlage);

CString& Letzter() {
    static CString letzter = L"-X";
    return letzter;
}

// The library's resources while it lives, the host's again after.
class EigeneResourcen {
public:
    EigeneResourcen() : m_vorher(AfxGetResourceHandle()) { AfxSetResourceHandle(PellionUiDLL.hResource); }
    ~EigeneResourcen() { AfxSetResourceHandle(m_vorher); }
    EigeneResourcen(EigeneResourcen const&) = delete;
    EigeneResourcen& operator=(EigeneResourcen const&) = delete;

private:
    HINSTANCE m_vorher;
};

}  // namespace

// ---- CNamenFragenDialog ----

CNamenFragenDialog::CNamenFragenDialog(CWnd* parent) : CDialog(kTemplateId, parent) {}

INT_PTR CNamenFragenDialog::DoModal() {
    EigeneResourcen const eigene;
    return CDialog::DoModal();
}

CString CNamenFragenDialog::MitEndung(CString const& name) { return name.Right(4) == L".sea" ? name : name + L".sea"; }

void CNamenFragenDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IdDatei, m_dateiName);
    DDX_Text(pDX, IdTitel, m_seitenTitel);
}

BOOL CNamenFragenDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IdAuswahl && HIWORD(wParam) == BN_CLICKED) {
        OnAuswahl();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CNamenFragenDialog::OnOK() {
    UpdateData(TRUE);
    if (m_dateiName.IsEmpty() || m_seitenTitel.IsEmpty()) {
        MessageBeep(MB_ICONHAND);
        return;
    }
    m_dateiName = MitEndung(m_dateiName);
    UpdateData(FALSE);
    EndDialog(IDOK);
}

void CNamenFragenDialog::OnAuswahl() {
    UpdateData(TRUE);
    platform::SaveFileRequest request;
    request.fileName = L"Layout-";
    request.filter = PellionLoadString(88);
    request.title = PellionLoadString(103);
    request.initialFolder = CSeaBase::DefaultPath();
    request.defaultExtension = L"sea";
    request.flags = OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN;
    CString pfad;
    bool const gewaehlt = platform::AskSaveFileName(request, pfad);
    if (!gewaehlt)
        return;
    m_dateiName = MitEndung(pfad);
    std::error_code fehler;
    if (!m_titelBehalten &&
        std::filesystem::is_regular_file(std::filesystem::path(platform::NativePath(m_dateiName)), fehler)) {
        // The title is the layout's "LayoutName" entry (the file writes it "LayoutName: ...").
        CResourceSea sea(4001);
        if (sea.OpenFileBase(m_dateiName)) {
            CString titel;
            if (sea.LookupString(3, L"LayoutName", titel) > 0)
                m_seitenTitel = titel.Left(99);
        }
    }
    UpdateData(FALSE);
}

// ---- CNamenszusatzFragenDialog ----

CNamenszusatzFragenDialog::CNamenszusatzFragenDialog(CWnd* parent)
    : CDialog3d(PellionUiDLL, kTemplateId, parent), m_zusatz(Letzter()) {}

CString const& CNamenszusatzFragenDialog::LetzterZusatz() { return Letzter(); }

bool CNamenszusatzFragenDialog::Geeignet(CString const& suffix) {
    return !suffix.IsEmpty() && suffix.FindOneOf(L" :[]{}") < 0;
}

void CNamenszusatzFragenDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdZusatz, m_zusatz);
}

void CNamenszusatzFragenDialog::OnOK() {
    UpdateData(TRUE);
    if (!Geeignet(m_zusatz)) {
        AfxMessageBox(PellionLoadString(264), MB_OK | MB_ICONERROR);
        return;
    }
    Letzter() = m_zusatz;
    EndDialog(IDOK);
}

// ---- OrdnerLadenFortschrittDialog ----

OrdnerLadenFortschrittDialog::OrdnerLadenFortschrittDialog(CWnd* parent)
    : CDialog3d(PellionUiDLL, kTemplateId, parent), m_eltern(parent) {}

OrdnerLadenFortschrittDialog::~OrdnerLadenFortschrittDialog() {
    if (m_gezeigt && IsWindow())
        DestroyWindow();
}

void OrdnerLadenFortschrittDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdDatei, m_datei);
    DDX_Text(pDX, IdGeladen, m_geladen);
    DDX_Text(pDX, IdVerworfen, m_verworfen);
    DDX_Text(pDX, IdVerbleibend, m_verbleibend);
}

void OrdnerLadenFortschrittDialog::Zeigen() {
    if (!m_gezeigt) {
        m_verbleibend = m_gesamt - m_geladen - m_verworfen;
        EigeneResourcen const eigene;
        if (Create(kTemplateId, m_eltern)) {
            m_gezeigt = true;
            UpdateData(FALSE);
            ShowWindow(SW_SHOW);
        }
    } else {
        BringWindowToTop();
    }
}

void OrdnerLadenFortschrittDialog::Melden(CString const& datei, int geladen, int verworfen) {
    m_datei = datei;
    m_geladen = geladen;
    m_verworfen = verworfen;
    m_verbleibend = m_gesamt - geladen - verworfen;
    if (m_gezeigt) {
        UpdateData(FALSE);
        PumpPaintMessages(true);
    }
}

void OrdnerLadenFortschrittDialog::Schliessen() {
    if (m_gezeigt)
        OnOK();
}

void OrdnerLadenFortschrittDialog::OnOK() {
    m_gezeigt = false;
    DestroyWindow();
}

void OrdnerLadenFortschrittDialog::OnCancel() {
    m_stopGewuenscht = true;
    m_gezeigt = false;
    DestroyWindow();
}
