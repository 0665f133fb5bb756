/*
 * Lays a scope window over the module's rectangle on the page and feeds it the curves of data
 * sources. A source takes a slot, its signals become entries holding a visualisation item, and the
 * next drawing registers waiting entries with the scope. Entry.curve carries that state: -1 while
 * waiting, otherwise the scope's number. When the scope ends, the numbers are dropped but the
 * items stay, so a newly created scope receives the same curves again.
 */
#include "spectrogram-3d/ui/GnScope.h"

#include "plot/ui/Scope.h"

#include "Sibrant/SigCurve.h"
#include "Sibrant/SigPairs.h"
#include "Sibrant/VisDataHelper.h"
#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include "platform/ui/EnhMetaFile.h"
#include "platform/ui/Window.h"

IMPLEMENT_DYNCREATE(CGnScope, CGFrame)

CGnScope::CGnScope() {
    SetSize(8.0F, 5.0F);
    SetTransparent(1);
}

CGnScope::~CGnScope() {
    // The container's end ends the scope, which tells OnScopeDestruction.
    if (m_container != nullptr && m_container->GetSafeHwnd() != nullptr)
        m_container->DestroyWindow();
    m_container.reset();
    m_scope = nullptr;
    // The scope was given plain pointers to the items, so they go only after the window has ended.
    m_entries.clear();
}

void CGnScope::Create(CString const& name, CModule* parent) {
    CGFrame::Create(name, parent);
    Informieren(1);
}

void CGnScope::PostCreate() {
    CGraphMod::PostCreate();
    if (PageWindow() != nullptr)
        CreateScope();
}

void CGnScope::InitialUpdate() {
    CGraphMod::InitialUpdate();
    CreateScope();
}

void CGnScope::Save() {
    CGFrame::Save();
    Informieren(2);
}

void CGnScope::LoadSettings(CResourceSea* sea) {
    Informieren(1);
    CGFrame::LoadSettings(sea);
}

void CGnScope::RemoveParams() { CGFrame::RemoveParams(); }

// Replaces a container that already exists, as PostCreate and InitialUpdate can both come here.
// The entries stay, and the next DrawMe registers those whose number was reset with the new scope.
void CGnScope::CreateScope() {
    m_pageWindow = PageWindow();
    m_usable = GetUsableRect();
    if (m_pageWindow == nullptr)
        return;
    if (m_container != nullptr) {
        if (m_container->GetSafeHwnd() != nullptr)
            m_container->DestroyWindow();
        m_container.reset();
        m_scope = nullptr;
    }
    m_container = std::make_unique<CnScopeContainerWindow>();
    m_container->Create(m_pageWindow, m_usable, WS_CHILD | WS_VISIBLE, kWindowId);
    m_container->SetUser(this);
    m_scope = m_container->DasScope();
}

// Slot 0 is never handed out, so it can mean "no slot" for the caller.
int CGnScope::RegisterSource() {
    for (int slot = 1; slot < kSlots; ++slot)
        if (!m_slots[static_cast<size_t>(slot)]) {
            m_slots[static_cast<size_t>(slot)] = true;
            return slot;
        }
    return 0;
}

void CGnScope::CancelSource(int& slot) {
    if (slot < 0 || slot >= kSlots)
        return;
    m_slots[static_cast<size_t>(slot)] = false;
    ResetContent(slot);
    // Zeroed after ResetContent, which still needs the old number to find the entries.
    slot = 0;
    Invalidate(1);
}

void CGnScope::ResetContent(int slot) {
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        if (entry->slot != slot) {
            ++entry;
            continue;
        }
        // The scope must let go of the curve before the erase frees the item it points to.
        if (entry->curve >= 0 && m_scope != nullptr)
            m_scope->KurveAbmelden(entry->curve);
        entry = m_entries.erase(entry);
    }
}

void CGnScope::EnterCurve(CSignal* signal, int slot) {
    if (!SlotTaken(slot))
        return;
    EnterCurveDirect(signal, slot);
    Invalidate(1);
}

// Neither checks the slot nor asks for a redraw, unlike EnterCurve; the entry waits with curve -1
// until the module is next drawn.
void CGnScope::EnterCurveDirect(CSignal* signal, int slot) {
    if (signal == nullptr)
        return;
    std::unique_ptr<CVisDataItem> item;
    // The class and the signal's own kind test must agree; a signal that fits neither pair leaves
    // no entry.
    if (auto* curve = dynamic_cast<CSigCurve*>(signal); curve != nullptr && signal->IsSigCurveAny()) {
        auto vector = std::make_unique<CVisDataVector>();
        CVisDataHelper::BuildFromSigCurve(*curve, vector.get(), true);
        item = std::move(vector);
    } else if (auto* pairs = dynamic_cast<CSigPairs*>(signal); pairs != nullptr && signal->IsSigPairs()) {
        auto polygon = std::make_unique<CVisDataPolygon>();
        CVisDataHelper::BuildFromSigPairs(*pairs, polygon.get(), true);
        item = std::move(polygon);
    }
    if (item == nullptr)
        return;
    Entry entry;
    entry.slot = slot;
    entry.item = std::move(item);
    m_entries.push_back(std::move(entry));
}

long CGnScope::ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) {
    if (command != nullptr && command->Is(L"TafelWischen")) {
        m_entries.clear();
        // All slots become free too, so EnterCurve ignores a number handed out earlier until that
        // slot is taken again.
        m_slots.reset();
        if (m_scope != nullptr)
            m_scope->AlleKurvenAbmelden();
    }
    return CGFrame::ProcessGMCommand(command, text);
}

void CGnScope::DrawMe(CDC* dc) {
    if (dc == nullptr || RedrawNeeded(dc) == 0)
        return;
    CGFrame::DrawMe(dc);
    int const saved = dc->SaveDC();
    m_usable = GetUsableRect();
    CRect module = m_usable;
    module.OffsetRect(P(XPos()), P(YPos()));
    // Puts logical (0, 0) on the module's corner: with left = 30 the origin is -30, and x = 0
    // lands on 30. The clip rectangle and the cross below count from there.
    dc->SetWindowOrg(-module.left, -module.top);
    dc->IntersectClipRect(0, 0, P(Width()), P(Height()));
    if (m_container == nullptr || m_container->GetSafeHwnd() == nullptr) {
        // Without the window a cross stands in; the module is not invalidated again from
        // here (that repainted it for ever while there was no page window).
        CRect const cross(0, 0, P(Width()), P(Height()));
        dc->MoveTo(cross.left, cross.top);
        dc->LineTo(cross.right, cross.bottom);
        dc->MoveTo(cross.right, cross.top);
        dc->LineTo(cross.left, cross.bottom);
        dc->RestoreDC(saved);
        return;
    }
    // Only entries with a negative number are registered, so repeated drawing adds no curve twice.
    if (m_scope != nullptr)
        for (Entry& entry : m_entries)
            if (entry.item != nullptr && entry.curve < 0)
                entry.curve = m_scope->NeueKurveAnmelden(entry.item.get(), false, static_cast<unsigned>(entry.colour),
                                                         static_cast<unsigned>(entry.pane), -1);
    // A child window does not appear on a printer or in a metafile, so there the scope draws
    // itself into the context.
    if (dc->IsPrinting() != FALSE || dynamic_cast<CMetaFileDC*>(dc) != nullptr) {
        if (m_scope != nullptr)
            m_scope->DruckExport(dc, CRect(0, 0, m_usable.Width(), m_usable.Height()), true);
    } else {
        CRect device = module;
        // The rectangle already contains the module's offset; with the shifted origin still set, a
        // left of 30 would be counted twice and give 60.
        dc->SetWindowOrg(0, 0);
        dc->LPtoDP(&device);
        device.NormalizeRect();
        m_container->SetWindowPos(nullptr, device.left, device.top, device.Width(), device.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE);
        m_container->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    dc->RestoreDC(saved);
}

// Reads colour and pane back while the scope still answers, so that DrawMe can hand them over when
// it registers the curves again.
void CGnScope::OnScopeDestruction() {
    if (m_scope != nullptr)
        for (Entry& entry : m_entries)
            if (entry.item != nullptr && entry.curve >= 0) {
                entry.colour = m_scope->KurvenFarbe(static_cast<unsigned>(entry.curve));
                entry.pane = m_scope->KurvenPane(static_cast<unsigned>(entry.curve));
                entry.curve = -1;
            }
    m_scope = nullptr;
}

void CGnScope::OnDblClick(unsigned, CPoint) { OnPopupDialog(); }

void CGnScope::OnRButtonDownCtrl(CPoint point) {
    if (m_pageWindow == nullptr)
        return;
    // The point arrives in screen coordinates, while WM_RBUTTONDOWN carries client coordinates of
    // the page window.
    m_pageWindow->ScreenToClient(&point);
    m_pageWindow->SendMessage(WM_RBUTTONDOWN, MK_CONTROL, MAKELPARAM(point.x, point.y));
}
