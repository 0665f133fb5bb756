#pragma once
// The scope's curve information dialog as far as the scope drives it: it receives what it shows
// about one curve. The options sheet has a header of its own. Main thread only.

#include "plot/ScopePropertySheet.h"

#include "platform/core/CString.h"

class CWnd;
class CVisDataItem;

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
