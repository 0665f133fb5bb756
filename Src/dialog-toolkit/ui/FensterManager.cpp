/*
 * Carries window placements between live windows and the preference sea, with m_placement and
 * m_gestalt as the copy in between. CalcMyPosition fills that copy from the window and
 * SaveMyPosition writes it out; ReadMyPosition loads it, corrects it and hands it to
 * SetMyPosition. The preferred rectangle supplies the fallbacks, so it has to be set before
 * ReadMyPosition. The static functions look managers up by name in the shared set and act on the
 * window each one last saw.
 */
#include "dialog-toolkit/ui/FensterManager.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/StandaloneFrame.h"

#include "Bellcove/SeaBase.h"

#include "platform/ui/Frame.h"
#include "platform/ui/Menu.h"

#include <cwchar>
#include <cwctype>

IMPLEMENT_DYNAMIC(CFensterManager, CObject)

std::set<CFensterManager*> CFensterManager::m_managerListe;
CResourceSea* CFensterManager::m_preferenceSea = nullptr;
// Stays zero until a manager measures it; PullIntoWorkArea measures again if it still finds no
// size.
CSize CFensterManager::m_bildschirmGroesse(0, 0);
bool CFensterManager::m_nurEinMonitor = false;
bool CFensterManager::m_schluss = false;

namespace {

// Suffixes appended to KeyBase(name). Changing one orphans the values already stored under it.
constexpr const wchar_t* kOpen = L"-IstOffen";
constexpr const wchar_t* kShape = L"-Gestalt";
constexpr const wchar_t* kPosition = L"-Fensterpos";
constexpr const wchar_t* kMinMax = L"-FensterposMM";

// An integer value of the sea; the fallback when it is missing or is no integer (a hand-edited
// or damaged preference file must not place a window by accident).
int ReadInt(CResourceSea* sea, const CString& key, unsigned index, int fallback) {
    CResourceEntry* entry = sea->FindEntry(key);
    if (!entry || index >= entry->NValues())
        return fallback;
    const CString text = entry->GetString(index);
    const wchar_t* start = text.GetString();
    while (std::iswspace(static_cast<wint_t>(*start)))
        ++start;
    wchar_t* end = nullptr;
    const long value = std::wcstol(start, &end, 10);
    if (end == start)
        return fallback;
    // Only white space may follow the number: "12 " gives 12, while "12px" and "12.5" give the
    // fallback.
    while (std::iswspace(static_cast<wint_t>(*end)))
        ++end;
    if (*end != L'\0' || value < INT32_MIN || value > INT32_MAX)
        return fallback;
    return static_cast<int>(value);
}

// Values are stored by position in the list, so the order here must match the indices that
// ReadMyPosition uses.
void WriteInts(CResourceSea* sea, const CString& key, std::initializer_list<int> values) {
    CResourceEntry* entry = sea->CreateEntry(key, 0);
    if (!entry)
        return;
    unsigned index = 0;
    for (int value : values)
        entry->SetInt(value, index++);
}

CRect VirtualScreen() {
    return CRect(CPoint(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN)),
                 CSize(GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)));
}

// Dialog kinds are never recorded as minimised or maximised.
bool IsDialogKind(CFensterManager::window_t type) {
    return type == CFensterManager::dialog || type == CFensterManager::resizableDialog;
}

}  // namespace

// The name must follow through WhoAmI before a position is read or saved, because it forms the
// keys.
CFensterManager::CFensterManager(window_t type) : m_type(type) { Register(); }

CFensterManager::CFensterManager(const CString& name, window_t type) : m_name(name), m_type(type) { Register(); }

// The set holds plain pointers and owns nothing, so a manager must leave it before its memory
// goes.
CFensterManager::~CFensterManager() { m_managerListe.erase(this); }

void CFensterManager::Register() {
    m_placement = WINDOWPLACEMENT{};
    // Size of WINDOWPLACEMENT in bytes; Windows expects it in this field before the structure is
    // passed to it.
    m_placement.length = 44;
    if (m_managerListe.empty() || m_type == mainFrame)
        MeasureWorkArea();
    if (m_type == mainFrame)
        CheckPreferenceSea();
    m_managerListe.insert(this);
}

void CFensterManager::MeasureWorkArea() {
    RECT area{0, 0, 0, 0};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    m_bildschirmGroesse = CSize(area.right - area.left, area.bottom - area.top);
}

bool CFensterManager::CheckPreferenceSea() {
    // Looked up at every use: a new base sea replaces the preference sea and frees the old one.
    m_preferenceSea = CSeaBase().BaseSea() ? CSeaBase::PreferenceSea() : nullptr;
    return m_preferenceSea != nullptr;
}

// "Plot 1: Data" becomes "Plot_1-_Data". Names that differ only in the replaced characters share
// one stored state.
CString CFensterManager::KeyBase(const CString& name) {
    CString base = name;
    base.Replace(L' ', L'_');
    base.Replace(L':', L'-');
    return base;
}

// For an owned window the owner is measured and moved instead; without an owner the window itself
// is used.
CWnd* CFensterManager::PlacedWindow(CWnd* wnd) const {
    if (wnd && m_type == ownedWindow && wnd->GetOwner())
        return wnd->GetOwner();
    return wnd;
}

void CFensterManager::PreferedPosition(CWnd* wnd) {
    if (!wnd || !wnd->IsWindow())
        return;
    WINDOWPLACEMENT placement{};
    placement.length = 44;
    // The normal rectangle is the restored one, so a minimised or maximised window still yields
    // its ordinary size.
    if (wnd->GetWindowPlacement(&placement))
        m_preferedRect = CRect(placement.rcNormalPosition);
}

void CFensterManager::CalcMyPosition(CWnd* wnd) {
    // Remembered even when null, which makes a following SaveMyPosition write nothing.
    m_pWnd = wnd;
    if (!wnd || !wnd->IsWindow())
        return;
    CWnd* placed = PlacedWindow(wnd);
    placed->GetWindowPlacement(&m_placement);
    m_placement.length = 44;
    m_gestalt = placed->IsIconic() ? 2 : placed->IsZoomed() ? 1 : 0;
    if (IsDialogKind(m_type))
        m_gestalt = 0;
}

// Writes the values of the last CalcMyPosition or ReadMyPosition and does not measure the window
// itself.
void CFensterManager::SaveMyPosition() const {
    if (!m_pWnd || !m_pWnd->IsWindow() || !CheckPreferenceSea())
        return;
    const CString base = KeyBase(m_name);
    const RECT& normal = m_placement.rcNormalPosition;
    // The open mark is 1 only while the program is ending. A window saved earlier than that gets
    // 0, and OpenInitially then returns false for it.
    WriteInts(m_preferenceSea, base + kOpen, {m_schluss ? 1 : 0});
    WriteInts(m_preferenceSea, base + kShape, {m_gestalt});
    // Stored as top, left, bottom, right, which is not the member order of RECT.
    WriteInts(m_preferenceSea, base + kPosition, {normal.top, normal.left, normal.bottom, normal.right});
    WriteInts(m_preferenceSea, base + kMinMax,
              {m_placement.ptMinPosition.x, m_placement.ptMinPosition.y, m_placement.ptMaxPosition.x,
               m_placement.ptMaxPosition.y});
}

void CFensterManager::ReadMyPosition(CWnd* wnd) {
    if (!CheckPreferenceSea())
        return;
    m_pWnd = wnd;
    const CString base = KeyBase(m_name);
    const bool owned = m_type == ownedWindow;
    int shape = ReadInt(m_preferenceSea, base + kShape, 0, 0);
    const int top = ReadInt(m_preferenceSea, base + kPosition, 0, m_preferedRect.top);
    const int left = ReadInt(m_preferenceSea, base + kPosition, 1, m_preferedRect.left);
    const int bottom = ReadInt(m_preferenceSea, base + kPosition, 2, m_preferedRect.bottom);
    const int right = ReadInt(m_preferenceSea, base + kPosition, 3, m_preferedRect.right);
    m_placement.ptMinPosition.x = ReadInt(m_preferenceSea, base + kMinMax, 0, -1);
    m_placement.ptMinPosition.y = ReadInt(m_preferenceSea, base + kMinMax, 1, -1);
    m_placement.ptMaxPosition.x = ReadInt(m_preferenceSea, base + kMinMax, 2, owned ? -4 : 0);
    m_placement.ptMaxPosition.y = ReadInt(m_preferenceSea, base + kMinMax, 3, owned ? -23 : 0);

    RECT& normal = m_placement.rcNormalPosition;
    normal.top = top;
    normal.left = left;
    // A plain dialog takes its size from the preferred rectangle and ignores the stored right and
    // bottom. With a preferred size of 400 x 300 and a stored top 50 and left 80, it ends at right
    // 480 and bottom 350.
    if (m_type == dialog) {
        normal.right = left + m_preferedRect.Width();
        normal.bottom = top + m_preferedRect.Height();
        shape = 0;
    } else {
        normal.right = right;
        normal.bottom = bottom;
    }
    if (shape < 0 || shape > 2)
        shape = 0;
    m_gestalt = shape;

    // The check sees screen coordinates; the stored rectangle keeps its own.
    CPoint origin(normal.left, normal.top);
    // These kinds store coordinates relative to a client area, so the corner is converted before
    // it is compared with the screens.
    if ((m_type == standaloneFrame || owned) && wnd && wnd->IsWindow()) {
        CWnd* reference = wnd->GetOwner() ? wnd->GetOwner() : wnd;
        reference->ClientToScreen(&origin);
    }
    const CRect onScreen(origin, CSize(normal.right - normal.left, normal.bottom - normal.top));
    // A window stored off every screen (another monitor set-up, a damaged file) is pulled back as
    // with one monitor, so it can always be reached.
    CRect visible;
    // An empty rectangle intersects nothing and is therefore pulled in as well.
    if (m_nurEinMonitor || !visible.IntersectRect(&onScreen, VirtualScreen()))
        PullIntoWorkArea(onScreen.left, onScreen.top, onScreen.right);

    // Windows uses the stored minimised position only when this flag is set.
    m_placement.flags = shape == 2 ? WPF_SETMINPOSITION : 0;
    m_placement.showCmd = shape == 2 ? SW_SHOWMINIMIZED : shape == 1 ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    if (wnd && wnd->IsWindow())
        SetMyPosition(wnd);
}

// The arguments are screen coordinates, but only the resulting shift is applied to the stored
// rectangle. With a work area 1920 wide, a left edge at 2500 gives dx = 1920 - 2540 = -620, so the
// window moves to 1880 and 40 pixels stay in reach. A right edge at -100 gives dx = 160.
void CFensterManager::PullIntoWorkArea(int left, int top, int right) {
    if (m_bildschirmGroesse.cx <= 0 || m_bildschirmGroesse.cy <= 0)
        MeasureWorkArea();
    int dx = 0;
    int dy = 0;
    if (right < 60)
        dx = 60 - right;
    else if (left + 40 > m_bildschirmGroesse.cx)
        dx = m_bildschirmGroesse.cx - (left + 40);
    if (top < 0)
        dy = -top;
    else if (top + 60 > m_bildschirmGroesse.cy)
        dy = m_bildschirmGroesse.cy - (top + 60);
    ::OffsetRect(&m_placement.rcNormalPosition, dx, dy);
}

void CFensterManager::SetMyPosition(CWnd* wnd) {
    m_pWnd = wnd;
    CWnd* placed = PlacedWindow(wnd);
    if (!placed || !placed->IsWindow())
        return;
    WINDOWPLACEMENT placement = m_placement;
    placement.length = 44;
    // A main window quit maximised comes back maximised over its normal place; every other
    // window comes back normal.
    placement.showCmd = m_type == mainFrame && m_gestalt == 1 ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    // Reset after the copy was taken, so WhatsMyStyle reports normal from here on. m_gestalt is
    // kept, and a repeated call still maximises a main frame.
    m_placement.showCmd = SW_SHOWNORMAL;
    placed->SetWindowPlacement(&placement);
}

// Replaces only the normal rectangle; a main frame with shape 1 still comes up maximised.
void CFensterManager::SetMyPosition(CWnd* wnd, const CRect& normal) {
    m_placement.rcNormalPosition = normal;
    SetMyPosition(wnd);
}

// Covers every registered manager, whichever one is called. SetNowExit(true) has to come first if
// the windows are to be stored as open.
void CFensterManager::SaveAllPositions() const {
    for (CFensterManager* manager : m_managerListe) {
        manager->CalcMyPosition(manager->m_pWnd);
        manager->SaveMyPosition();
    }
}

void CFensterManager::CloseAllViews() {
    // Destroying a frame may end its manager: work on a copy of the set.
    const std::set<CFensterManager*> managers = m_managerListe;
    for (CFensterManager* manager : managers) {
        // Membership is tested first, because a manager destroyed earlier in this loop must not be
        // dereferenced.
        if (!m_managerListe.count(manager) || manager->m_type != standaloneFrame)
            continue;
        if (manager->m_pWnd && manager->m_pWnd->IsWindow()) {
            // A multiple-document child is destroyed through its MDI client, which keeps its own
            // record of the children.
            if (auto* child = DYNAMIC_DOWNCAST(CMDIChildWnd, manager->m_pWnd))
                child->MDIDestroy();
            else
                manager->m_pWnd->DestroyWindow();
        }
    }
}

// Calls on managers of other types have no effect.
void CFensterManager::SetNowExit(bool exit) {
    if (m_type == mainFrame)
        m_schluss = exit;
}

bool CFensterManager::OpenInitially(const CString& name) {
    if (!CheckPreferenceSea())
        return false;
    return ReadInt(m_preferenceSea, KeyBase(name) + kOpen, 0, 0) != 0;
}

// With duplicate names the first in set order wins, and that order follows the pointers, not the
// time of creation.
CFensterManager* CFensterManager::Find(const CString& name) {
    for (CFensterManager* manager : m_managerListe)
        if (manager->m_name == name)
            return manager;
    return nullptr;
}

bool CFensterManager::AlreadyOpen(const CString& name) { return Find(name) != nullptr; }

void CFensterManager::KillThatWindow(const CString& name) {
    CFensterManager* manager = Find(name);
    if (!manager)
        return;
    // Deregistered before the window is destroyed, so AlreadyOpen is already false for this
    // manager during destruction. The erase in the destructor then finds nothing, which is
    // harmless.
    m_managerListe.erase(manager);
    CWnd* wnd = manager->m_pWnd;
    if (!wnd || !wnd->IsWindow())
        return;
    auto* child = manager->m_type == standaloneFrame ? DYNAMIC_DOWNCAST(CMDIChildWnd, wnd) : nullptr;
    if (child)
        child->MDIDestroy();
    else
        wnd->DestroyWindow();
}

void CFensterManager::MinimizeThatWindow(const CString& name) {
    if (CFensterManager* manager = Find(name); manager && manager->m_pWnd && manager->m_pWnd->IsWindow())
        manager->m_pWnd->ShowWindow(SW_MINIMIZE);
}

void CFensterManager::RestoreThatWindow(const CString& name) {
    if (CFensterManager* manager = Find(name); manager && manager->m_pWnd && manager->m_pWnd->IsWindow())
        manager->m_pWnd->ShowWindow(SW_SHOWNORMAL);
}

// Has an effect only for stand-alone frames that are multiple-document children.
void CFensterManager::ActivateThatWindow(const CString& name) {
    CFensterManager* manager = Find(name);
    if (!manager || manager->m_type != standaloneFrame || !manager->m_pWnd || !manager->m_pWnd->IsWindow())
        return;
    if (auto* child = DYNAMIC_DOWNCAST(CMDIChildWnd, manager->m_pWnd))
        child->MDIActivate();
}

BOOL CFensterManager::IsIconic(const CString& name) {
    CFensterManager* manager = Find(name);
    return manager && manager->m_pWnd && manager->m_pWnd->IsWindow() ? manager->m_pWnd->IsIconic() : FALSE;
}

BOOL CFensterManager::IsMaximized(const CString& name) {
    CFensterManager* manager = Find(name);
    return manager && manager->m_pWnd && manager->m_pWnd->IsWindow() ? manager->m_pWnd->IsZoomed() : FALSE;
}

void CFensterManager::ActivateTouchFreeze(bool freeze) {
    CDialog3d::SetTouchFreeze(freeze);
    CStandaloneFrameWnd::SetTouchFreeze(freeze);
    const UINT state = MF_BYCOMMAND | (freeze ? (MF_GRAYED | MF_DISABLED) : MF_ENABLED);
    for (CFensterManager* manager : m_managerListe) {
        CWnd* wnd = manager->m_pWnd;
        // Windows without a system menu are skipped entirely, including the style change below.
        if (!wnd || !wnd->IsWindow() || !(wnd->GetStyle() & WS_SYSMENU))
            continue;
        if (CMenu* menu = wnd->GetSystemMenu(FALSE))
            for (UINT command : {SC_SIZE, SC_MOVE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE, SC_RESTORE})
                menu->EnableMenuItem(command, state);
        if (manager->m_type == standaloneFrame) {
            if (freeze)
                wnd->ModifyStyle(WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0);
            else
                wnd->ModifyStyle(0, WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
            // A style change alone does not repaint the title bar, so the frame is redrawn to show
            // or hide its buttons.
            wnd->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
        }
    }
}

void CFensterManager::Dump(CDumpContext&) const { TRACE(L"FensterManager für %s\n", m_name.GetString()); }
