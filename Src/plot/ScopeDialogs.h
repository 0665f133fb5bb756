#pragma once
// The scope's options sheet as far as the scope drives it: the sheet is shown for an owner,
// switches pages, refreshes and closes; its pages and controls live with it. The curve
// information dialog has a header of its own. Main thread only.

#include "plot/KurvenInfoDialog.h"

#include "platform/core/CString.h"

class CWnd;
class CVisDataItem;

class CnScopePropertySheet {
public:
    enum Seite {
        SeiteKurven = 0,
        SeiteDarstellung = 1,
        SeiteSkalierung = 2,
        SeiteDrucken = 3,
        SeiteSpektrogramm = 4
    };

    explicit CnScopePropertySheet(CString const& title) : m_title(title) {}

    void Anzeigen(CWnd* owner, CString const& title);
    void Schliessen();
    bool IstSichtbar() const { return m_shown; }
    void SeiteWaehlen(Seite page) { m_page = page; }
    Seite AktiveSeite() const { return m_page; }
    // Takes the scope's options into the pages again.
    void SeitenAktualisieren() { ++m_refreshes; }
    unsigned Aktualisierungen() const { return m_refreshes; }
    CString const& Titel() const { return m_title; }
    CWnd* Besitzer() const { return m_owner; }

private:
    CString m_title;
    CWnd* m_owner = nullptr;
    bool m_shown = false;
    Seite m_page = SeiteKurven;
    unsigned m_refreshes = 0;
};
