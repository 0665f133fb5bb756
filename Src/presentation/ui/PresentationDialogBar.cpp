/*
 * Builds the bar in stages and then keeps its icons, tips and list widths up to date. While static
 * objects are set up, the dialog template and the drawn icons are registered under their ids.
 * Create then makes the window with its controls, hooks the two lists to the tool tip and fetches
 * the icon handles that the methods for the limits and start buttons need. From there on messages
 * drive it: PreTranslateMessage feeds the tool tip, OnNotify supplies the tip for a list's current
 * entry, and opening a list first fits its width.
 */
#include "presentation/ui/PresentationDialogBar.h"

#include "presentation/engine/RevoraraduzoEngine.h"
#include "presentation/ui/Symbole.h"

#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Static.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr UINT kBarOhneId = 0xFFFF;
constexpr DWORD kListe = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr DWORD kSymbolKnopf = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_ICON;

// Positions and sizes are dialog units, not pixels. The last button starts at 388 and is 16 wide,
// which ends exactly at the bar's width of 404, so a further control on the right needs a wider
// bar. The height of 120 on the two lists covers the opened drop-down as well.
const DialogTemplate kBarTemplate{
    WS_CHILD | DS_CONTROL | DS_SHELLFONT,
    0,
    0,
    0,
    404,
    18,
    nullptr,
    L"MS Shell Dlg",
    8,
    {
        {WC_STATIC, kBarOhneId, MAKEINTRESOURCEW(48004), WS_VISIBLE | SS_RIGHT, 2, 5, 30, 8},
        {WC_COMBOBOX, CPresentationDialogBar::kLayouts, nullptr, kListe, 34, 3, 100, 120},
        {WC_BUTTON, CPresentationDialogBar::kOeffnen, MAKEINTRESOURCEW(48005), kSymbolKnopf, 136, 2, 18, 14},
        {WC_STATIC, kBarOhneId, MAKEINTRESOURCEW(48006), WS_VISIBLE | SS_RIGHT, 158, 5, 32, 8},
        {WC_COMBOBOX, CPresentationDialogBar::kRapports, nullptr, kListe, 192, 3, 100, 120},
        {WC_BUTTON, CPresentationDialogBar::kStarten, MAKEINTRESOURCEW(48007), kSymbolKnopf, 294, 2, 18, 14},
        {WC_BUTTON, CPresentationDialogBar::kWischen, MAKEINTRESOURCEW(48008), kSymbolKnopf, 316, 2, 18, 14},
        {WC_BUTTON, CPresentationDialogBar::kAlleWischen, MAKEINTRESOURCEW(48009), kSymbolKnopf, 334, 2, 18, 14},
        {WC_BUTTON, CPresentationDialogBar::kAlleSchliessen, MAKEINTRESOURCEW(48010), kSymbolKnopf, 352, 2, 18, 14},
        {WC_BUTTON, CPresentationDialogBar::kEinstellungen, MAKEINTRESOURCEW(48011), kSymbolKnopf, 370, 2, 18, 14},
        {WC_BUTTON, CPresentationDialogBar::kGrenzen, MAKEINTRESOURCEW(48012), kSymbolKnopf, 388, 2, 16, 14},
    }};
const platform::ui::DialogTemplateRegistration g_barTemplate(CPresentationDialogBar::kTemplateId, kBarTemplate);

// The bar's 16 x 16 icons: a glyph in one colour on a clear field.
enum class Glyph {
    Blatt,       // a page: open all
    Dreieck,     // start
    Quadrat,     // a rapport runs
    Besen,       // wipe one
    Doppel,      // wipe all
    Kreuz,       // close all
    Zahnrad,     // settings
    Linie,       // limits shown
    Leer,        // limits hidden
    LetzteLinie  // the last limit only
};

bool BarGlyphPixel(Glyph glyph, int x, int y) {
    switch (glyph) {
    case Glyph::Blatt:
        return (x >= 3 && x <= 12 && y >= 1 && y <= 14) && (x == 3 || x == 12 || y == 1 || y == 14 || y % 3 == 0);
    // The half height shrinks from 6 at x = 4, which is (12 - 4) * 6 / 8, to 0 at x = 12, so the
    // triangle narrows to a tip at (12, 8).
    case Glyph::Dreieck: return x >= 4 && x <= 12 && std::abs(y - 8) <= (12 - x) * 6 / 8;
    case Glyph::Quadrat: return x >= 3 && x <= 12 && y >= 3 && y <= 12;
    case Glyph::Besen: return (x + y == 15 && x >= 2) || (y >= 10 && y <= 14 && x >= 1 && x <= 5);
    case Glyph::Doppel: return (x + y == 12 || x + y == 18) && x >= 1 && x <= 14;
    case Glyph::Kreuz: return (x == y || x + y == 15) && x >= 2 && x <= 13;
    case Glyph::Zahnrad: {
        const int dx = x - 8;
        const int dy = y - 8;
        const int r = dx * dx + dy * dy;
        // r is the squared distance from (8, 8), which saves a root: the ring lies between 3 and 5
        // pixels out, and teeth on the two axes reach 7. The point (8, 14) has r = 36 and is drawn
        // as a tooth, while (12, 13) has r = 41 and stays clear.
        return (r >= 9 && r <= 25) || ((dx == 0 || dy == 0) && r <= 49 && r > 25);
    }
    case Glyph::Linie: return y == 4 || y == 11 || (x == 1 && y >= 2 && y <= 13);
    case Glyph::Leer: return (x == 1 && y >= 2 && y <= 13) || (y == 13 && x >= 1);
    case Glyph::LetzteLinie: return y == 6 || (x == 1 && y >= 2 && y <= 13) || (y == 13 && x >= 1);
    }
    return false;
}

struct BarIcon {
    revoraraduzo::SymbolRegistrierung registration;
    // A pixel is 1 where the glyph is drawn and 0 where the icon is clear. The glyph is captured
    // by value, so the function stays valid after this constructor has returned.
    BarIcon(UINT id, Glyph glyph, char const* colour)
        : registration(
              id, 16, [glyph](int x, int y) { return BarGlyphPixel(glyph, x, y) ? 1 : 0; }, colour) {}
};

const BarIcon g_barIcons[] = {
    {CPresentationDialogBar::kSymbolAlleWischen, Glyph::Doppel, "#996600"},
    {CPresentationDialogBar::kSymbolRapport, Glyph::Dreieck, "#208020"},
    {CPresentationDialogBar::kSymbolAlleSchliessen, Glyph::Kreuz, "#C02020"},
    {CPresentationDialogBar::kSymbolOeffnen, Glyph::Blatt, "#204080"},
    {CPresentationDialogBar::kSymbolEinstellungen, Glyph::Zahnrad, "#505050"},
    {CPresentationDialogBar::kSymbolWischen, Glyph::Besen, "#996600"},
    {CPresentationDialogBar::kSymbolGrenzen1, Glyph::Linie, "#C02020"},
    {CPresentationDialogBar::kSymbolGrenzen0, Glyph::Leer, "#808080"},
    {CPresentationDialogBar::kSymbolGrenzen2, Glyph::LetzteLinie, "#C06020"},
    {CPresentationDialogBar::kSymbolRapportLaeuft, Glyph::Quadrat, "#C02020"},
};

}  // namespace

IMPLEMENT_DYNAMIC(CPresentationDialogBar, CDialogBar)

BEGIN_MESSAGE_MAP(CPresentationDialogBar, CDialogBar)
ON_CBN_DROPDOWN(CPresentationDialogBar::kLayouts, OnLayoutsAufklappen)
ON_CBN_DROPDOWN(CPresentationDialogBar::kRapports, OnRapportsAufklappen)
ON_CBN_SELENDOK(CPresentationDialogBar::kLayouts, OnLayoutUebernommen)
END_MESSAGE_MAP()

CPresentationDialogBar::CPresentationDialogBar() = default;
CPresentationDialogBar::~CPresentationDialogBar() = default;

HICON CPresentationDialogBar::Symbol(UINT id) { return revoraraduzo::Symbol(id); }

BOOL CPresentationDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
    // MAKEINTRESOURCE turns the number into a name pointer, which picks the overload below, so
    // tips and icons are set up whichever Create is called.
    return Create(pParentWnd, MAKEINTRESOURCE(nIDTemplate), nStyle, nID);
}

BOOL CPresentationDialogBar::Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID) {
    if (!CDialogBar::Create(pParentWnd, lpszTemplateName, nStyle, nID))
        return FALSE;
    // The lists exist only after the base Create, so the tips come second. A tool tip that can't
    // be made doesn't fail the bar, which then works without tips. LPSTR_TEXTCALLBACK stores no
    // text: the control asks through OnNotify, so the tip follows the selection.
    if (m_toolTip.Create(this)) {
        m_toolTip.Activate(TRUE);
        for (UINT id : {kLayouts, kRapports})
            if (CWnd* list = GetDlgItem(static_cast<int>(id)))
                m_toolTip.AddTool(list, LPSTR_TEXTCALLBACK);
    }
    m_grenzen1 = Symbol(kSymbolGrenzen1);
    m_grenzen0 = Symbol(kSymbolGrenzen0);
    m_grenzen2 = Symbol(kSymbolGrenzen2);
    m_rapportBereit = Symbol(kSymbolRapport);
    m_rapportLaeuft = Symbol(kSymbolRapportLaeuft);
    return TRUE;
}

BOOL CPresentationDialogBar::PreTranslateMessage(MSG* pMsg) {
    // Mouse messages go to the lists and not to the tool tip, so they are relayed to it before
    // normal handling. The handle is null as long as Create hasn't made the tip.
    if (m_toolTip.m_hWnd != nullptr)
        m_toolTip.RelayEvent(pMsg);
    return CDialogBar::PreTranslateMessage(pMsg);
}

HICON CPresentationDialogBar::GrenzenSymbol(int mode) const {
    switch (mode) {
    case 0: return m_grenzen0;
    case 1: return m_grenzen1;
    case 2: return m_grenzen2;
    default: return nullptr;
    }
}

void CPresentationDialogBar::GrenzenSymbolSetzen(int mode) {
    HICON const icon = GrenzenSymbol(mode);
    // Null stands for a mode other than 0, 1 or 2, or for an icon not fetched yet, as before
    // Create; the button then keeps the icon it has.
    if (icon == nullptr)
        return;
    if (auto* button = dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(kGrenzen))))
        button->SetIcon(icon);
}

void CPresentationDialogBar::RapportSymbolSetzen(bool running) {
    if (auto* button = dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(kStarten))))
        button->SetIcon(RapportSymbol(running));
    if (CWnd* list = GetDlgItem(static_cast<int>(kRapports)))
        list->EnableWindow(running ? FALSE : TRUE);
}

BOOL CPresentationDialogBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header == nullptr || header->code != TTN_NEEDTEXTW)
        return CDialogBar::OnNotify(wParam, lParam, pResult);
    auto* info = reinterpret_cast<TOOLTIPTEXTW*>(lParam);
    // idFrom holds a window handle only when TTF_IDISHWND is set; otherwise it is a plain id, and
    // the cast below would give a false handle.
    if (!(info->uFlags & TTF_IDISHWND))
        return CDialogBar::OnNotify(wParam, lParam, pResult);
    auto const tool = reinterpret_cast<HWND>(header->idFrom);
    UINT const id = static_cast<UINT>(::GetDlgCtrlID(tool));
    if (id != kLayouts && id != kRapports)
        return CDialogBar::OnNotify(wParam, lParam, pResult);
    CString text;
    if (CWnd* list = GetDlgItem(static_cast<int>(id)))
        list->GetWindowText(text);
    // The notification's buffer takes 79 characters and the end.
    CString const tip = CRevoraraduzoEngine::ListenTip(id, text);
    size_t const length = std::min<size_t>(static_cast<size_t>(tip.GetLength()), std::size(info->szText) - 1);
    std::copy_n(static_cast<LPCWSTR>(tip), length, info->szText);
    info->szText[length] = L'\0';
    // The text has to sit in the notification's own buffer, because tip is destroyed when this
    // method returns.
    info->lpszText = info->szText;
    if (pResult != nullptr)
        *pResult = 0;
    return TRUE;
}

void CPresentationDialogBar::OnLayoutsAufklappen() { ListeVerbreitern(kLayouts); }

void CPresentationDialogBar::OnRapportsAufklappen() { ListeVerbreitern(kRapports); }

void CPresentationDialogBar::OnLayoutUebernommen() {}

void CPresentationDialogBar::ListeVerbreitern(UINT id) {
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(id)));
    if (list == nullptr)
        return;
    // Text width depends on the font, so the list's own font is selected before measuring, and the
    // former one is put back before the device context goes away.
    CClientDC dc(this);
    CFont* old = dc.SelectObject(list->GetFont());
    int widest = 0;
    for (int i = 0; i < list->GetCount(); ++i) {
        CString text;
        list->GetLBText(i, text);
        widest = std::max<int>(widest, dc.GetTextExtent(text).cx);
    }
    dc.SelectObject(old);
    // With a longest entry of 240 pixels, a scroll bar of 17 and an edge of 2, the drop-down needs
    // 259. The width only grows: when long entries give way to short ones, the wider setting
    // stays.
    int const needed = widest + ::GetSystemMetrics(SM_CXVSCROLL) + ::GetSystemMetrics(SM_CXEDGE);
    if (list->GetDroppedWidth() < needed)
        list->SetDroppedWidth(static_cast<UINT>(needed));
}
