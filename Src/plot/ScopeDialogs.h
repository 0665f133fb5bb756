#pragma once
// The scope's options sheet and curve information dialog as far as the scope drives them: the
// sheet is shown for an owner, switches pages, refreshes and closes; the dialog receives what
// it shows about one curve. Their pages and controls live with them. Main thread only.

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

class CnKurvenInfoDialog {
public:
    void Zeigen(int number, CVisDataItem const* item, CString const& additionalName, float x, float value);
    bool IstSichtbar() const { return m_shown; }
    void Schliessen() { m_shown = false; }

    int Kurve() const { return m_number; }
    CVisDataItem const* Daten() const { return m_item; }
    CString const& ZusatzName() const { return m_name; }
    float X() const { return m_x; }
    float Wert() const { return m_value; }

private:
    bool m_shown = false;
    int m_number = 0;
    CVisDataItem const* m_item = nullptr;
    CString m_name;
    float m_x = 0, m_value = 0;
};
