#pragma once
// The windows around a scope's panes: the scale areas of the x, y and z axes (the y area also
// holds the legend column), the scale button area and the per-pane legends. They take their
// rectangles from the scope's layout, recompute from the scope's scale fields and repaint.
// Main thread only.

#include "platform/core/Geometry.h"
#include "platform/core/Wnd.h"

class CnScope;
class CnLegende;

class CnScaleArea : public CWnd {
public:
    static constexpr UINT FirstId = 301;  // x, y, z: 301, 302, 303

    // Axis 0 x, 1 y, 2 z.
    explicit CnScaleArea(int axis) : m_axis(axis) {}

    bool Erzeugen(CWnd* parent, CnScope* scope);
    void RechteckSetzen(CRect const& rect);
    // Takes the scale from the scope again and repaints.
    void Neuberechnen();
    // Data range and scale range for the scroll bar.
    void BereichSetzen(double dataMin, double dataMax, double scaleMin, double scaleMax);
    // Places the legends of the panes in use beside their panes, in the legend column at the
    // left of this area (y area only).
    void LegendenAnordnen(CnLegende* legends, unsigned count);
    // The value as the labels show it (decimals of the step, x relative to the zero point);
    // with the unit after a blank. buffer holds 128 characters.
    wchar_t* WertText(double value, wchar_t* buffer, bool withUnit) const;

    int Achse() const { return m_axis; }
    // Decimals of the labels for the scope's current step of the axis.
    int Nachkommastellen() const;
    double SkalaStart() const { return m_start; }
    double SkalaEnde() const { return m_end; }
    double DatenMin() const { return m_dataMin; }
    double DatenMax() const { return m_dataMax; }

private:
    int m_axis;
    CnScope* m_scope = nullptr;
    double m_start = 0, m_end = 1;
    double m_dataMin = 0, m_dataMax = 1;
};

class CnScaleButtonArea : public CWnd {
public:
    static constexpr UINT Id = 304;

    bool Erzeugen(CWnd* parent, CnScope* scope);
    // Lays out again and shows the freeze state.
    void RechteckSetzen(CRect const& rect);
    // Sheet shown or not, owner menu item.
    void Aktualisieren();
    // After a scaling was remembered.
    void MerkenFreigeben() { m_recall = true; }
    bool MerkenFreigegeben() const { return m_recall; }
    bool ZeigtEingefroren() const { return m_frozen; }

private:
    CnScope* m_scope = nullptr;
    bool m_recall = false;
    bool m_frozen = false;
};

class CnLegende : public CWnd {
public:
    static constexpr UINT FirstId = 310;

    void NummerSetzen(int pane) { m_pane = pane; }
    int Nummer() const { return m_pane; }
    // Creates the (hidden) window in the y scale area.
    bool Erzeugen(CWnd* parent, CnScope* scope);
    void Zeigen(bool show);
    bool Sichtbar() const { return m_shown; }
    // Takes the entries from the curves of its pane.
    void Aktualisieren();
    unsigned Eintraege() const { return m_entries; }
    void NeuMalen(bool erase);

private:
    int m_pane = 0;
    CnScope* m_scope = nullptr;
    bool m_shown = false;
    unsigned m_entries = 0;
};
