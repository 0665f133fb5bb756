#pragma once
// The legend of one pane: a line per named curve of the pane, in the curve's colour, with a
// tooltip per line; a double click opens the curve information dialog. It also prints itself
// with a line sample per curve. The scope owns twelve, children of the y scale area. Main
// thread only.

#include "platform/core/Geometry.h"
#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/Window.h"

#include <functional>
#include <memory>
#include <vector>
#include "plot/TraceonExport.h"

class CnScope;
class CnScopeCurve;
class CVisDataItem;

class TRACEON_EXPORT CnLegende : public CWnd {
public:
    static constexpr UINT FirstId = 310;  // kept for callers
    static constexpr UINT Id = 333;
    static constexpr int Kapazitaet = 20;

    CnLegende();
    ~CnLegende() override;

    void SetNumber(int pane) { m_pane = pane; }
    int Nummer() const { return m_pane; }
    // Creates the (hidden, except pane 0's outside the reduced layout) window in parent.
    BOOL Create(CnScope* scope, CWnd* parent);
    bool Erzeugen(CWnd* parent, CnScope* scope) { return Create(scope, parent) != FALSE; }
    void Platzieren(CRect const& rect);
    void Zeigen(bool show);
    bool Sichtbar() const { return m_shown; }
    // Takes the entries from the named curves of its pane, in list order, at most 20.
    void Aktualisieren();
    int Hoehe() const { return m_count * m_lineHeight + 4; }
    // The item's name, then ", " and its extra name when there is one; at most 199 characters.
    static wchar_t* EintragText(CVisDataItem const* data, wchar_t* text);
    // Prints the shown curves right-aligned with a line sample each (colour or black patterns).
    void Drucken(CDC* dc, CRect const& rect, bool colour, int fontHeight);
    unsigned EntryCount() const { return static_cast<unsigned>(m_count); }
    CnScopeCurve const* Entry(int n) const { return n >= 0 && n < m_count ? m_entries[n] : nullptr; }
    int LineHeight() const { return m_lineHeight; }
    // The text of line n: the name, "{- name -}" for a hidden curve.
    CString LineText(int n) const;
    // Line n as painted in the legend's width: LineText, or its short form where it does not fit.
    CString ShownText(int n) const;
    // The width in pixels of the widest line's whole text (0 without lines or window).
    int WidestLine() const;
    // What line n of `lines` shows in `width` pixels, measured by `measure`: the whole text when
    // it fits; else the words it shares in front with another line give way to "…", so that lines
    // that differ read differently, and the rest is cut at its end with "…".
    static CString ShortForm(std::vector<CString> const& lines, size_t n, int width,
                             std::function<int(CString const&)> const& measure);
    void NeuMalen(bool erase);
    CToolTipCtrl& Tooltip() { return m_tooltip; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnPaint();
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CnScope* m_scope = nullptr;
    CWnd* m_parent = nullptr;
    bool m_shown = false;
    int m_pane = 0;
    CFont m_font;
    int m_lineHeight = 11;
    std::unique_ptr<CnScopeCurve const*[]> m_entries;
    int m_count = 0;
    int m_capacity = Kapazitaet;
    CToolTipCtrl m_tooltip;
};
