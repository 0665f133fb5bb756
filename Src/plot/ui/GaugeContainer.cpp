/*
 * Manages a set of instrument panes that share one area, together with a view that hosts such a
 * set and a stand-alone instrument control. A data source registers, gets the id of an occupied
 * pane and sends its values under that id; signing off frees the pane but keeps it for the next
 * source. The pane list gives the order on screen and owns the panes, while m_index maps each id
 * to a list position, so both have to change together. After a change in occupancy or area,
 * LayoutBerechnen sets the grid and SpreadPanes then places the occupied panes in it.
 */
#include "plot/ui/GaugeContainer.h"

#include "plot/ui/InstrumentDialog.h"

#include "platform/ui/Dc.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

// Writes id and list position separated by a blank, as in "3 0"; the extraction operator below
// depends on that separator.
std::wostream& operator<<(std::wostream& out, PanePlace const& place) {
    return out << place.first << L' ' << place.second;
}

std::wistream& operator>>(std::wistream& in, PanePlace& place) { return in >> place.first >> place.second; }

namespace {

// Builds the settings key of one pane from name and id, for example "Gauge-3". The id is used
// rather than the position, so a pane keeps its key when it is moved.
CString PaneSchluessel(wchar_t const* name, int id) {
    std::wostringstream key;
    key << name << L'-' << id;
    return CString(key.str().c_str());
}

}  // namespace

CAnalogAnzeiger::CAnalogAnzeiger() = default;

CAnalogAnzeiger::~CAnalogAnzeiger() {
    for (auto& element : m_panes)
        delete element.first;
}

// Only remembers parent and area. Pane windows are created when panes are added, and only if the
// parent has a window by then.
void CAnalogAnzeiger::Create(CWnd* parent, CRect const& area) {
    m_parent = parent;
    m_area = area;
}

void CAnalogAnzeiger::OnSize(CRect const& area) {
    m_area = area;
    LayoutBerechnen();
    SpreadPanes();
}

// Destroys the windows only; the pane objects stay in the list until the destructor or
// ReadSettings deletes them.
void CAnalogAnzeiger::DestroyWindows() {
    for (auto& element : m_panes)
        if (element.first)
            element.first->DestroyWindow();
}

// Finds occupied panes only. The setters and queries below go through here, so for an id that has
// signed off they change nothing and return false or their default.
CAnalogAnzeigePane* CAnalogAnzeiger::Pane(int id) const {
    int const index = ValidPlane(id);
    return index < 0 ? nullptr : m_panes[static_cast<size_t>(index)].first;
}

void CAnalogAnzeiger::Belegen(CAnalogAnzeigePane& pane) {
    // Has to precede the layout, which counts and places only occupied panes.
    pane.Belegen(true);
    LayoutBerechnen();
    SpreadPanes();
    pane.AufDenSchirm(true);
}

// Takes the first free pane before adding one. A reused pane keeps its own type and text flags;
// the arguments apply only to a new pane.
int CAnalogAnzeiger::QuelleAnmelden(displaytype_e type, bool names, bool unit, bool number) {
    for (auto& element : m_panes)
        if (element.first && !element.first->Belegt()) {
            Belegen(*element.first);
            return element.second;
        }
    auto& added = AddPane(type, names, unit, number);
    Belegen(*added.first);
    return added.second;
}

// Adds a new pane even when a free one exists, because the caller chooses model and position.
int CAnalogAnzeiger::QuelleAnmelden(CAnalogAnzeigePane const& model, int before) {
    auto& added = AddPane(model, before);
    int const id = added.second;
    Belegen(*added.first);
    return id;
}

bool CAnalogAnzeiger::QuelleAnmelden(int id) {
    // Searches the map directly, since Pane would turn away the free panes that this overload is
    // meant to occupy again.
    auto const found = m_index.find(id);
    if (found == m_index.end() || found->second >= m_panes.size() || !m_panes[found->second].first)
        return false;
    Belegen(*m_panes[found->second].first);
    return true;
}

void CAnalogAnzeiger::QuelleAbmelden(int id) {
    CAnalogAnzeigePane* pane = Pane(id);
    if (!pane)
        return;
    // The pane keeps its id and its list position, so the same id can be registered again later;
    // the remaining panes share out the space.
    pane->Belegen(false);
    pane->AufDenSchirm(false);
    LayoutBerechnen();
    SpreadPanes();
}

bool CAnalogAnzeiger::NeueDaten(float value, int id) {
    CAnalogAnzeigePane* pane = Pane(id);
    if (pane)
        pane->NeuerWert(value);
    return pane != nullptr;
}

bool CAnalogAnzeiger::KeineDaten(int id) {
    CAnalogAnzeigePane* pane = Pane(id);
    if (pane)
        pane->KeinWert();
    return pane != nullptr;
}

bool CAnalogAnzeiger::NameSetzen(CString const& name, int id) {
    CAnalogAnzeigePane* pane = Pane(id);
    if (pane)
        pane->NamenSetzen(name);
    return pane != nullptr;
}

bool CAnalogAnzeiger::EinheitSetzen(CMeasuringUnit const& unit, int id) {
    CAnalogAnzeigePane* pane = Pane(id);
    if (pane)
        pane->EinheitSetzen(unit);
    return pane != nullptr;
}

bool CAnalogAnzeiger::EinheitSetzen(wchar_t const* text, int id) {
    CAnalogAnzeigePane* pane = Pane(id);
    if (pane)
        pane->EinheitSetzen(CString(text));
    return pane != nullptr;
}

bool CAnalogAnzeiger::ZahlenformatSetzen(int digits, int decimals, int id) {
    CAnalogAnzeigePane* pane = Pane(id);
    if (pane)
        pane->WertFormatSetzen(static_cast<unsigned>(digits), static_cast<unsigned>(decimals));
    return pane != nullptr;
}

bool CAnalogAnzeiger::EinstellDialogZeigen(bool show, int id) {
    CAnalogAnzeigePane* pane = Pane(id);
    if (pane)
        pane->EinstellDialogZeigen(show);
    return pane != nullptr;
}

bool CAnalogAnzeiger::WertOK(int id) const {
    CAnalogAnzeigePane const* pane = Pane(id);
    return pane && pane->WertOK();
}

bool CAnalogAnzeiger::IsInstantDisplay(int id) const {
    CAnalogAnzeigePane const* pane = Pane(id);
    return pane && pane->IsInstantDisplay();
}

int CAnalogAnzeiger::DisplayType(int id) const {
    CAnalogAnzeigePane const* pane = Pane(id);
    return pane ? pane->AnzeigeTyp() : CAnalogAnzeigePane::kNoInstrument;
}

void CAnalogAnzeiger::SetDraggable(bool on, DragCallback callback) {
    m_draggable = on;
    m_dragCallback = std::move(callback);
    for (auto& element : m_panes)
        if (element.first)
            element.first->SetDraggable(on);
}

int CAnalogAnzeiger::get_id(CAnalogAnzeigePane const* pane) const {
    // Turned away before the search, as a null argument would otherwise match an empty list
    // element.
    if (!pane)
        return -1;
    for (auto const& element : m_panes)
        if (element.first == pane)
            return element.second;
    return -1;
}

// Returns the list position, not the id, and -1 for an id that is unknown, out of range, without a
// pane or not occupied.
int CAnalogAnzeiger::ValidPlane(int id) const {
    auto const found = m_index.find(id);
    if (found == m_index.end() || found->second >= m_panes.size())
        return -1;
    CAnalogAnzeigePane const* pane = m_panes[found->second].first;
    return pane && pane->Belegt() ? static_cast<int>(found->second) : -1;
}

void CAnalogAnzeiger::LayoutBerechnen() {
    unsigned const n = static_cast<unsigned>(
        std::count_if(m_panes.begin(), m_panes.end(), [](auto const& e) { return e.first && e.first->Belegt(); }));
    if (n == 0) {
        m_columns = m_rows = 0;
        m_paneRect.SetRectEmpty();
        return;
    }
    if (n == 1) {
        m_columns = m_rows = 1;
        m_paneRect = m_area;
        return;
    }
    int const w = m_area.Width();
    int const h = m_area.Height();
    // Without a usable area the previous grid is kept, which also avoids dividing by zero.
    if (w == 0 || h == 0)
        return;
    float const k = 1.0f / 1.5f;
    // The column count grows with the root of n and with the width to height ratio, damped by 4/9.
    // Four panes in 900 x 300 give 2 * 4/9 * 3 = 2.67, so 3 columns, then (4 + 2) / 3 = 2 rows and
    // panes of 300 x 150.
    unsigned const c = static_cast<unsigned>(std::ceil(std::sqrt(float(n)) * k * float(w) * k / float(h)));
    m_columns = std::max(1u, std::min(c, n));
    m_rows = (n + m_columns - 1) / m_columns;
    m_paneRect = CRect(0, 0, w / static_cast<int>(m_columns), h / static_cast<int>(m_rows));
}

void CAnalogAnzeiger::SpreadPanes() {
    if (m_columns == 0 || m_rows == 0)
        return;
    // Fractional steps keep rounding errors from adding up: 200 pixels in 3 columns start at 0, 66
    // and 133, where whole steps of 66 would put the last at 132.
    float const stepX = float(m_area.Width()) / float(m_columns);
    float const stepY = float(m_area.Height()) / float(m_rows);
    unsigned c = 0, r = 0;
    for (auto& element : m_panes) {
        CAnalogAnzeigePane* pane = element.first;
        // Free panes use up no cell, so the occupied ones fill the rows without gaps in list
        // order.
        if (!pane || !pane->Belegt())
            continue;
        CRect place = m_paneRect;
        place.OffsetRect(static_cast<int>(float(c) * stepX), static_cast<int>(float(r) * stepY));
        if (pane->GetSafeHwnd())
            pane->MoveWindow(&place, TRUE);
        pane->Resize(m_paneRect.Width(), m_paneRect.Height());
        if (++c == m_columns) {
            c = 0;
            ++r;
        }
    }
}

void CAnalogAnzeiger::CreatePaneWindow(CAnalogAnzeigePane& pane) {
    // The size is provisional, as Belegen lays out the panes afterwards. For the first pane the
    // cell is still empty and the whole area serves instead.
    if (m_parent && m_parent->GetSafeHwnd())
        pane.Create(m_paneRect.IsRectEmpty() ? m_area : m_paneRect, m_parent);
}

CAnalogAnzeigePane* CAnalogAnzeiger::NewPane(displaytype_e type, bool names, bool unit, bool number) {
    auto* pane = new CAnalogAnzeigePane(type, names, unit, number);
    pane->SetDraggable(m_draggable);
    CreatePaneWindow(*pane);
    return pane;
}

CAnalogAnzeigePane* CAnalogAnzeiger::NewPane(CAnalogAnzeigePane const& model) {
    auto* pane = new CAnalogAnzeigePane(model);
    CreatePaneWindow(*pane);
    return pane;
}

// The returned reference points into the vector and holds only until the list next changes.
std::pair<CAnalogAnzeigePane*, int>& CAnalogAnzeiger::AddPane(displaytype_e type, bool names, bool unit, bool number) {
    unsigned const index = static_cast<unsigned>(m_panes.size());
    int const id = new_id();
    m_panes.emplace_back(NewPane(type, names, unit, number), id);
    m_index[id] = index;
    return m_panes.back();
}

// Inserts in front of the pane with the id given in before; a negative or unknown id appends.
std::pair<CAnalogAnzeigePane*, int>& CAnalogAnzeiger::AddPane(CAnalogAnzeigePane const& model, int before) {
    size_t position = m_panes.size();
    if (before >= 0) {
        auto const found = m_index.find(before);
        if (found != m_index.end() && found->second < m_panes.size())
            position = found->second;
    }
    int const id = new_id();
    m_panes.insert(m_panes.begin() + static_cast<std::ptrdiff_t>(position), {NewPane(model), id});
    // Entries at or behind the gap move up before the new id is entered, or it would be shifted
    // too. With ids 0, 1, 2 in order and before = 1, ids 1 and 2 go to positions 2 and 3, and id 3
    // gets position 1.
    for (auto& entry : m_index)
        if (entry.second >= position)
            ++entry.second;
    m_index[id] = static_cast<unsigned>(position);
    return m_panes[position];
}

// Finds the lowest unused id from 0 up and relies on the map's ascending keys: with 0, 1 and 3 in
// use, the loop stops at 3 and returns 2.
int CAnalogAnzeiger::new_id() const {
    int candidate = 0;
    for (auto const& entry : m_index) {
        if (entry.first == candidate)
            ++candidate;
        else if (entry.first > candidate)
            break;
    }
    return candidate;
}

void CAnalogAnzeiger::index_set(std::set<unsigned>& indices) const {
    for (auto const& entry : m_index)
        indices.insert(entry.second);
}

// Counts every position named in the map, including those ReadSettings has yet to check, so a
// replacement never takes a position another entry claims.
unsigned CAnalogAnzeiger::next_free() const {
    std::set<unsigned> used;
    index_set(used);
    unsigned candidate = 0;
    while (used.count(candidate))
        ++candidate;
    return candidate;
}

void CAnalogAnzeiger::RebuildMap() {
    m_index.clear();
    for (size_t i = 0; i < m_panes.size(); ++i)
        m_index[m_panes[i].second] = static_cast<unsigned>(i);
}

void CAnalogAnzeiger::PaneDrag(CAnalogAnzeigePane* pane, CWnd* target, CPoint const& drop) {
    if (static_cast<CWnd*>(pane) == target)
        return;
    auto const byPane = [](CWnd const* wnd) {
        return [wnd](auto const& element) { return static_cast<CWnd const*>(element.first) == wnd; };
    };
    auto const from = std::find_if(m_panes.begin(), m_panes.end(), byPane(pane));
    auto const to = std::find_if(m_panes.begin(), m_panes.end(), byPane(target));
    if (from != m_panes.end() && to != m_panes.end()) {
        // Positions are taken before the erase, which invalidates the iterators.
        size_t const fromIndex = static_cast<size_t>(from - m_panes.begin());
        size_t const toIndex = static_cast<size_t>(to - m_panes.begin());
        auto const moved = *from;
        m_panes.erase(m_panes.begin() + static_cast<std::ptrdiff_t>(fromIndex));
        // The pane ends up at the target's old position: in A B C D, dragging A onto C gives B C A
        // D, and dragging D onto B gives A D B C.
        m_panes.insert(m_panes.begin() + static_cast<std::ptrdiff_t>(toIndex), moved);
        SpreadPanes();
        // The ids moved along with their panes, so the positions in the map have to be derived
        // again.
        RebuildMap();
        return;
    }
    // Reached when either window is not a pane of this container; the owner's callback then
    // decides what the drop means.
    if (m_dragCallback)
        m_dragCallback(pane, target, drop);
}

bool CAnalogAnzeiger::ReadSettings(CResourceSea* sea, wchar_t const* name) {
    m_listSource.m_key = name;
    std::vector<PanePlace> places;
    m_listSource.Read(places);
    m_index.clear();
    for (PanePlace const& place : places)
        m_index.emplace(place.first, place.second);
    // Surplus panes are deleted before the resize, which would merely drop their pointers.
    for (size_t i = m_index.size(); i < m_panes.size(); ++i)
        delete m_panes[i].first;
    m_panes.resize(m_index.size(), {nullptr, 0});

    std::set<unsigned> taken;
    for (auto& entry : m_index) {
        // Repairs positions that are used twice or lie outside the list. Stored positions 0, 0 and
        // 5 for three ids become 0, 1 and 2. Such an entry leaves at least one position in range
        // unclaimed, so next_free stays within the list.
        if (taken.count(entry.second) || entry.second >= m_panes.size()) {
            TRACE(L"CAnalogAnzeiger::ReadSettings(): Fehlerhafte Indizes im See!\n");
            entry.second = next_free();
        }
        taken.insert(entry.second);
        auto& element = m_panes[entry.second];
        if (!element.first)
            element.first = NewPane(CAnalogAnzeigePane::digital, true, true, true);
        element.second = entry.first;
        element.first->EinstellungenLaden(sea, PaneSchluessel(name, entry.first));
    }
    return true;
}

bool CAnalogAnzeiger::WriteSettings(CResourceSea* sea, wchar_t const* name) const {
    // Free panes are left out of the stored list, but only in this copy; the running container
    // keeps them.
    std::map<int, unsigned> copy = m_index;
    for (auto const& element : m_panes) {
        if (element.first && element.first->Belegt()) {
            element.first->EinstellungenSpeichern(sea, PaneSchluessel(name, element.second));
            continue;
        }
        auto const removed = copy.find(element.second);
        if (removed == copy.end())
            continue;
        unsigned const index = removed->second;
        copy.erase(removed);
        // Closes the gap so that the stored positions stay consecutive: if id 1 of 0, 1, 2 is
        // free, id 0 is stored at 0 and id 2 at 1.
        for (auto& entry : copy)
            if (entry.second > index)
                --entry.second;
    }
    m_listSource.m_key = name;
    std::vector<PanePlace> places;
    m_listSource.Read(places);
    places.clear();
    for (auto const& entry : copy)
        places.push_back({entry.first, entry.second});
    m_listSource.Write(places);
    return true;
}

// ---- The gauge view ----

IMPLEMENT_DYNCREATE(CAnalogAnzeigeView, CView)

BEGIN_MESSAGE_MAP(CAnalogAnzeigeView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CAnalogAnzeigeView::CAnalogAnzeigeView() = default;
CAnalogAnzeigeView::~CAnalogAnzeigeView() = default;

void CAnalogAnzeigeView::PaneDrag(CAnalogAnzeigePane* pane, CWnd* target, CPoint const& drop) {
    m_gauge.PaneDrag(pane, target, drop);
}

int CAnalogAnzeigeView::OnCreate(LPCREATESTRUCT create) {
    if (CView::OnCreate(create) == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    m_gauge.Create(this, client);
    return 0;
}

void CAnalogAnzeigeView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    // An empty client area, as when minimised, leaves the last layout in place.
    if (cx == 0 || cy == 0)
        return;
    CRect client;
    GetClientRect(&client);
    m_gauge.OnSize(client);
}

BOOL CAnalogAnzeigeView::OnEraseBkgnd(CDC* dc) {
    CRect clip;
    dc->GetClipBox(&clip);
    CBrush brush(RGB(0, 0, 100));
    CBrush* previous = dc->SelectObject(&brush);
    dc->PatBlt(clip.left, clip.top, clip.Width(), clip.Height(), PATCOPY);
    // The brush is a local object and must be out of the device context before it is destroyed.
    dc->SelectObject(previous);
    // Tells Windows that the background is done, so it does no erasing of its own.
    return TRUE;
}

// ---- The instrument control ----

IMPLEMENT_DYNAMIC(CAnalogAnzeigeCtrl, CAnalogAnzeigePane)

BEGIN_MESSAGE_MAP(CAnalogAnzeigeCtrl, CAnalogAnzeigePane)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CAnalogAnzeigeCtrl::CAnalogAnzeigeCtrl(displaytype_e type, bool names, bool unit, bool number)
    : CAnalogAnzeigePane(type, names, unit, number) {
    DarfContainerSchliessen(true);
}

CAnalogAnzeigeCtrl::CAnalogAnzeigeCtrl(CAnalogAnzeigeCtrl const& other)
    : CAnalogAnzeigePane(other), DoubleClickAction(other.DoubleClickAction) {}

CAnalogAnzeigeCtrl& CAnalogAnzeigeCtrl::operator=(CAnalogAnzeigeCtrl const& other) {
    CAnalogAnzeigePane::operator=(other);
    DoubleClickAction = other.DoubleClickAction;
    return *this;
}

CAnalogAnzeigeCtrl::~CAnalogAnzeigeCtrl() = default;

void CAnalogAnzeigeCtrl::OnSize(UINT, int cx, int cy) { Resize(cx, cy); }

void CAnalogAnzeigeCtrl::OnDestroy() {
    // Closes the settings dialog while this window still exists, ahead of the base class handling.
    EinstellDialogZeigen(false);
    CAnalogAnzeigePane::OnDestroy();
}

void CAnalogAnzeigeCtrl::OnLButtonDblClk(UINT flags, CPoint) {
    bool const shift = (flags & MK_SHIFT) != 0;
    bool const control = (flags & MK_CONTROL) != 0;
    // The action runs only on a plain double click. Shift closes the instrument, even together
    // with Control; Control alone, or a missing action, opens the settings.
    if (!DoubleClickAction || shift || control) {
        if (shift)
            Schliessen();
        else
            EinstellDialogZeigen(true);
        return;
    }
    DoubleClickAction();
}

// Posts the mouse message to the owner and returns without waiting for it to be handled. The
// result false means there is no owner window, and the callers then let the pane handle the mouse
// itself.
bool CAnalogAnzeigeCtrl::ToOwner(UINT message, UINT flags, CPoint point) {
    CWnd* owner = GetOwner();
    if (!owner || !owner->GetSafeHwnd())
        return false;
    owner->PostMessage(message, flags, MAKELPARAM(point.x, point.y));
    return true;
}

void CAnalogAnzeigeCtrl::OnLButtonDown(UINT flags, CPoint point) {
    if (!ToOwner(WM_LBUTTONDOWN, flags, point))
        CAnalogAnzeigePane::OnLButtonDown(flags, point);
}

void CAnalogAnzeigeCtrl::OnMouseMove(UINT flags, CPoint point) {
    if (!ToOwner(WM_MOUSEMOVE, flags, point))
        CAnalogAnzeigePane::OnMouseMove(flags, point);
}

void CAnalogAnzeigeCtrl::OnLButtonUp(UINT flags, CPoint point) {
    if (!ToOwner(WM_LBUTTONUP, flags, point))
        CAnalogAnzeigePane::OnLButtonUp(flags, point);
}

// Keeps an open settings dialog attached below the control, with its top left corner at the
// control's bottom left. The corner is converted because the dialog is positioned in screen
// coordinates.
void CAnalogAnzeigeCtrl::AfterWindowMove(int, int) {
    CAnalogAnzeigerDialog& dialog = SettingsDialog();
    if (!dialog.IsOpen() || !dialog.GetSafeHwnd() || !GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    CPoint corner(client.left, client.bottom);
    ClientToScreen(&corner);
    dialog.SetWindowPos(nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}
