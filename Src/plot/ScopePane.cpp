#include "plot/ScopePane.h"

#include "plot/Scope.h"

#include <cmath>

bool CnScopeWndBase::PaneErzeugen(CnScope* scope, CWnd* parent) {
    m_scope = scope;
    m_kurven = scope ? &scope->DieKurvenListe() : nullptr;
    if (!parent || GetSafeHwnd())
        return false;
    CRect client;
    parent->GetClientRect(&client);
    return CreateEx(WS_EX_STATICEDGE, L"STATIC", L"ScopePane", WS_CHILD, client, parent, PaneId) != FALSE;
}

void CnScopeWndBase::RechteckSetzen(CRect const& rect) {
    if (GetSafeHwnd())
        MoveWindow(&rect, FALSE);
    if (rect.Width() >= 2 && rect.Height() >= 2) {
        Breite = rect.Width() - 2;
        Hoehe = rect.Height() - 2;
        SkalenUebernehmen();
        return;
    }
    Neuzeichnen();
}

void CnScopeWndBase::BereicheLesen() {
    if (!m_scope)
        return;
    XStart = m_scope->XSkalaMin;
    XEnde = m_scope->XSkalaMax;
    const unsigned pane = static_cast<unsigned>(PaneNummer) < CnScope::MaxPanes ? PaneNummer : 0;
    YStart = m_scope->PaneYSkalaMin[pane];
    YEnde = m_scope->PaneYSkalaMax[pane];
}

void CnScopeWndBase::SkalenUebernehmen() {
    BereicheLesen();
    // An empty range keeps one pixel per unit.
    XFak = XEnde != XStart ? Breite / (XEnde - XStart) : 1.0;
    YFak = YEnde != YStart ? Hoehe / (YEnde - YStart) : 1.0;
    SkalenAngepasst();
}

void CnScopeWndBase::SkalenAngepasst() {
    BereicheLesen();
    Neuzeichnen();
}

void CnScopeWndBase::Neuzeichnen() {
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CnScopeWndBase::Aktivieren(bool active) {
    Aktiv = active;
    if (GetSafeHwnd())
        ShowWindow(active ? SW_SHOW : SW_HIDE);
    AktivierungGeaendert(active);
}

void CnScopeWndBase::KarteAnhaengen(bool attached) {
    Karte = attached;
    if (attached)
        Spektrogramm = false;
}

bool CnScopeWndBase::LaufendesSpektrogrammSetzen(bool on) {
    if (on && Karte)
        return false;
    Spektrogramm = on;
    if (on)
        PaneWischen();
    return true;
}

std::pair<float, float> CnScopeWndBase::PixelAufloesung() const {
    return {static_cast<float>(1.0 / XFak), static_cast<float>(1.0 / YFak)};
}

int CnScopeWndBase::PosZuPixelX(double x) const { return static_cast<int>(std::lround((x - XStart) * XFak)); }

int CnScopeWndBase::PosZuPixelY(double y) const { return Hoehe - static_cast<int>(std::lround((y - YStart) * YFak)); }
