// Pane painting: screen and print drawing of curves, grid, cursors, marks, names and the mouse
// read-out, and the picture export of a pane.

#include "plot/PaneColours.h"
#include "plot/ui/Scope.h"
#include "plot/ui/ScopePane.h"

#include "dialog-toolkit/ui/Clipboard.h"
#include "dialog-toolkit/ui/Farbtabellen.h"

#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Dc.h"
#include "platform/ui/EnhMetaFile.h"
#include "platform/ui/WinApp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

namespace {

// DT_NOCLIP lets a text run over its rectangle, which matters for rows only 12 pixels high; on
// screen the clip region set in PaneMalen still bounds it. Callers add the alignment.
constexpr UINT TextArt = DT_SINGLELINE | DT_NOCLIP;
constexpr uint32_t Weiss = 0xFFFFFFFF;

COLORREF Palette(int index) { return Farbtabellen::ScopeFarbe(index); }

// Visible curves of a pane in list order.
template <class F>
void ForEachVisibleCurve(CnScopeCurveList const* list, int pane, F&& action) {
    if (!list)
        return;
    // The next curve is read after the action has run, so an action must not take its curve out of
    // the list. List order is also painting order: later curves lie on top.
    for (CnScopeCurve* c = list->Head(); c; c = CnScopeCurveList::Next(c))
        if (c->Sichtbar && static_cast<int>(c->Pane) == pane)
            action(*c);
}

LOGFONTW Font(wchar_t const* face, int height, int weight) {
    LOGFONTW log{};
    // A negative height asks GDI for the character height without internal leading. The structure
    // starts zeroed, so copying at most LF_FACESIZE - 1 characters leaves the face name
    // terminated.
    log.lfHeight = height;
    log.lfWeight = weight;
    std::wcsncpy(log.lfFaceName, face, LF_FACESIZE - 1);
    return log;
}

}  // namespace

// Curve points take the pane's offsets, half pixel included, and round.
int CnScopeWndBase::CurvePixelX(double x) const { return static_cast<int>(std::lround(x * XFac + XOff)); }

// Device rows grow downwards, hence the minus sign. With Hoehe 200, YOff 50 and YFac 10, the value
// 5 lands on row -50 + 150 = 100, and zero on row 150.
int CnScopeWndBase::CurvePixelY(double y) const { return static_cast<int>(std::lround(-y * YFac + (Hoehe - YOff))); }

// The pointers belong to the curve list and hold only as long as their curves stay in it.
std::vector<CnScopeCurve const*> CnScopeWndBase::VisibleCurvesWithData() const {
    std::vector<CnScopeCurve const*> curves;
    ForEachVisibleCurve(m_curves, PaneNumber, [&](CnScopeCurve& c) {
        if (c.Daten)
            curves.push_back(&c);
    });
    return curves;
}

// A name set on the curve goes before the name of its data. The result can be empty, and
// KurvenNamenMalen then skips the curve.
CString CnScopeWndBase::CurveName(CnScopeCurve const& curve) {
    if (!curve.Name.IsEmpty() || !curve.Daten)
        return curve.Name;
    return CString(curve.Daten->Name());
}

// One buffer serves all curve drawing and only ever grows. It may still hold points of an earlier
// curve, so a caller must draw exactly the number it wrote, and a larger request can move the
// memory.
POINT* CnScopeWndBase::PointBuffer(size_t count) {
    if (m_points.size() < count)
        m_points.assign(count, POINT{0, 0});
    return m_points.data();
}

void CnScopeWndBase::SelectFont() {
    // The two fonts are created on the first call and reused afterwards. m_lineHeight has to match
    // the chosen one, as MarkenTextMalen spaces its rows by it.
    if (!m_normalFont.GetSafeHandle()) {
        const LOGFONTW normal = Font(L"Tahoma", -10, 400);
        const LOGFONTW bold = Font(L"Tahoma", -12, 700);
        m_normalFont.CreateFontIndirect(&normal);
        m_boldFont.CreateFontIndirect(&bold);
    }
    const bool large = m_scope && m_scope->GrosseSchrift;
    m_currentFont = large ? &m_boldFont : &m_normalFont;
    m_lineHeight = large ? 13 : 12;
}

// ---- Screen painting ----

void CnScopeWndBase::PaneMalen(CDC* dc, CRect const& rect) {
    // Later steps cover earlier ones: background fill, picture, bands, background curves, grid,
    // names, cursor and mark lines, mouse read-out, then the remaining curves with the foreground
    // ones last. With a picture the grid is drawn beside it instead of after the background
    // curves.
    if (!dc || !m_scope)
        return;
    CnScope& s = *m_scope;
    dc->FillSolidRect(&rect, s.Hintergrundfarbe);
    // Paired with RestoreDC at the end, which takes back the clip region and the background mode.
    dc->SaveDC();
    dc->IntersectClipRect(&rect);
    SelectFont();
    CFont* oldFont = dc->SelectObject(m_currentFont);
    dc->SetBkMode(TRANSPARENT);
    // Counts the curves painted so far. KurveMalen uses it as the text row, so the cursor values
    // of different curves stand below each other.
    m_painted = 0;

    // The spectrogram or 3D-data picture, with the grid in front of it or behind it.
    const bool picture = Spectrogram || MapAttached;
    if (picture) {
        if (s.GitterVorSpektrogramm) {
            Picture256.CopyToDevice(dc);
            GitterMalen(dc, 0, 0);
        } else {
            GitterMalen(dc, 0, 0);
            Picture256.CopyToDevice(dc);
        }
    }
    UeberlagerungMalen(dc, rect, 2);
    // KurvenNamenMalen applies the same limit of 50, so a background curve that is not drawn is
    // not named either.
    if (s.HintergrundKurvenAlpha > 50)
        ForEachVisibleCurve(m_curves, PaneNumber, [&](CnScopeCurve& c) {
            if (c.Daten && c.Daten->HasDisplayMode(CVisDataItem::dmBackground))
                KurveMalen(dc, c.Daten, static_cast<int>(c.FarbIndex), m_painted++, 1);
        });
    if (!picture)
        GitterMalen(dc, 0, 0);
    if (s.LegendeInPane)
        KurvenNamenMalen(dc);
    UeberlagerungMalen(dc, rect, 1);
    if (MouseInside && (s.MausPositionZeigen || EditDragging))
        PaintMouseDisplay(dc);
    // A spectrogram leaves out these curves, whereas an attached map alone still gets them on top.
    if (!Spectrogram) {
        ForEachVisibleCurve(m_curves, PaneNumber, [&](CnScopeCurve& c) {
            if (c.Daten && !c.Daten->HasDisplayMode(CVisDataItem::dmForeground | CVisDataItem::dmBackground))
                KurveMalen(dc, c.Daten, static_cast<int>(c.FarbIndex), m_painted++, 1);
        });
        ForEachVisibleCurve(m_curves, PaneNumber, [&](CnScopeCurve& c) {
            if (c.Daten && c.Daten->HasDisplayMode(CVisDataItem::dmForeground))
                KurveMalen(dc, c.Daten, static_cast<int>(c.FarbIndex), m_painted++, 1);
        });
    }
    dc->SelectObject(oldFont);
    dc->RestoreDC(-1);
}

void CnScopeWndBase::PaintMouseDisplay(CDC* dc) {
    const COLORREF colour = Palette(20);
    CPen pen(PS_DOT, 1, colour);
    CPen* old = dc->SelectObject(&pen);
    // The cross is computed back from the values, not taken from the mouse pixel, so during an
    // edit drag it sits on the snapped position.
    const int x = PosZuPixelX(MouseValueX), y = PosZuPixelY(MouseValueY);
    dc->MoveTo(x, 0);
    dc->LineTo(x, Hoehe);
    dc->MoveTo(0, y);
    dc->LineTo(Width, y);
    dc->SelectObject(old);
    // Formatted by the x, y and z scale areas.
    CString xText, yText, zText, text;
    m_scope->WertFormatieren(MouseValueX, 1, xText, false);
    m_scope->WertFormatieren(MouseValueY, 2, yText, false);
    float z = 0;
    // The z value appears only with an attached map that has a value at this point; otherwise the
    // text is x and y alone.
    if (MapAttached && ZWertAnPunkt(MouseValueX, MouseValueY, z)) {
        m_scope->WertFormatieren(z, 4, zText, false);
        text.Format(L"%s / %s / %s", xText.GetString(), yText.GetString(), zText.GetString());
    } else
        text.Format(L"%s / %s", xText.GetString(), yText.GetString());
    CRect area(5, 1, Width - 5, 21);
    dc->SetTextColor(colour);
    dc->DrawText(text, &area, TextArt | DT_CENTER);
}

// ---- Curves ----

void CnScopeWndBase::KurveMalen(CDC* dc, CVisDataItem const* item, int colourIndex, int row, int penWidth) {
    CnScope& s = *m_scope;
    COLORREF c = Palette(colourIndex);
    // c is the full curve colour and f the same colour mixed with the background. Printing for
    // white paper replaces both, since f must then be mixed with white.
    COLORREF f = FarbeMischen(c, s.Hintergrundfarbe, s.HintergrundKurvenAlpha);
    if (m_printing && s.FarbenFuerWeiss) {
        c = Farbtabellen::DruckFarbe(colourIndex);
        f = FarbeMischen(c, Weiss, s.HintergrundKurvenAlpha);
    }
    // The cursor tasks' values of this curve, one text row below the task names.
    CnCursorVerwalter const& cursors = s.Cursor();
    for (unsigned t = 0; t < cursors.TaskCount(); ++t) {
        CnCursorAufgabe const& task = cursors.Task(t);
        // Skips tasks lying wholly outside the visible X range and tasks that exclude this curve
        // by its name.
        if (task.X2 < XStart || task.X1 > XEnd || task.IstAusgeschlossen(item->Name()))
            continue;
        float value = 0;
        if (!task.WertBerechnen(item, value))
            continue;
        CString text;
        s.WertFormatieren(value, 2, text, false);
        // Row 0 belongs to the task names, so the first curve writes in row 1. The third one has
        // row 2 and writes in row 3, which is 37 pixels down at a line height of 12.
        MarkenTextMalen(dc, task.X2, text, f, row + 1);
    }
    const bool background = item->HasDisplayMode(CVisDataItem::dmBackground);
    const int width = item->HasDisplayMode(CVisDataItem::dmThick) ? 2 * penWidth : penWidth;
    CPen pen(PS_INSIDEFRAME, width, background ? f : c);
    CBrush brush(item->HasDisplayMode(CVisDataItem::dmSideBar) ? f : c);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    PaintData(dc, item);
    // Pen and brush are local, so they must be out of the device context before their destructors
    // delete them.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

void CnScopeWndBase::PaintData(CDC* dc, CVisDataItem const* item) {
    if (item->DtIsVector())
        VektorMalen(dc, static_cast<CVisDataVector const*>(item));
    else if (item->DtIsPolygon())
        PolygonMalen(dc, static_cast<CVisDataPolygon const*>(item));
}

// Most listed colour indices become black with a line style of their own, so curves stay apart
// without colour; 3 and 11 are plain solid black and 19 is grey. An unlisted index gives a solid
// line in the grey of its palette colour.
void CnScopeWndBase::KurveDruckMalen(CDC* dc, CVisDataItem const* item, int colourIndex) {
    int style = PS_SOLID;
    COLORREF colour = 0;
    switch (colourIndex) {
    case 2:
    case 10: style = PS_DASH; break;
    case 3:
    case 11: break;
    case 4:
    case 12: style = PS_DOT; break;
    case 5: style = PS_DASHDOT; break;
    case 6:
    case 7: style = PS_DASHDOTDOT; break;
    case 19:
        style = PS_DASHDOTDOT;
        colour = 0xB4B4B4;
        break;
    default: colour = GrauWert(Palette(colourIndex));
    }
    LOGPEN log{static_cast<UINT>(style), POINT{item->HasDisplayMode(CVisDataItem::dmThick) ? 2 : 1, 0}, colour};
    CPen pen;
    pen.CreatePenIndirect(&log);
    CPen* old = dc->SelectObject(&pen);
    PaintData(dc, item);
    dc->SelectObject(old);
}

// In a band, samples come in pairs with the even index first, so the range must start even and end
// odd. From 5 to 8 of 20 samples, the start becomes 4 and then 2, one pair further left, and the
// end 9. When rounding up the end passes the last sample, it drops a pair: of 9 samples, 8 becomes
// 9 and then 7.
std::pair<int, int> CnScopeWndBase::BandIndices(int i0, int i1, unsigned n) {
    i0 &= ~1;
    if (i0 > 2)
        i0 -= 2;
    i1 |= 1;
    if (i1 >= static_cast<int>(n))
        i1 -= 2;
    return {i0, i1};
}

void CnScopeWndBase::VektorMalen(CDC* dc, CVisDataVector const* vector) {
    const unsigned n = vector->DLen();
    if (n == 0)
        return;
    // With AbsoluteXAchse set, sample positions are multiplied by the scale factor, so the visible
    // range is divided by it to find the indices.
    const double factor = m_scope->AbsoluteXAchse ? vector->ScaleFactor() : 1.0;
    const double x0 = vector->XRange().first, dx = vector->XDelta();
    int i0 = static_cast<int>(vector->GetIndex(static_cast<float>(XStart / factor)));
    int i1 =
        std::min(static_cast<int>(vector->GetIndex(static_cast<float>(XEnd / factor))) + 1, static_cast<int>(n) - 1);
    const bool band = vector->HasDisplayMode(CVisDataItem::dmSideBar);
    const bool area = vector->HasDisplayMode(CVisDataItem::dmHistogram);
    // A line needs two samples; a range with one or none draws nothing.
    if (i0 >= i1)
        return;
    if (band)
        std::tie(i0, i1) = BandIndices(i0, i1, n);
    // The largest need is a filled staircase, two points per sample and two on the baseline: 2 * k
    // + 2, with k at most n.
    POINT* p = PointBuffer(2 * static_cast<size_t>(n) + 4);
    const int k = i1 - i0 + 1;
    // The order of the cases decides: a band always asks for stairs, a background curve never
    // does, the curve's own stairs mode comes next, and the scope's Treppen setting applies only
    // when none of these does.
    bool stairs = m_scope->Treppen != 0;
    if (band)
        stairs = true;
    else if (vector->HasDisplayMode(CVisDataItem::dmBackground))
        stairs = false;
    else if (vector->HasDisplayMode(CVisDataItem::dmStairs))
        stairs = true;
    const double e = dx * factor;
    const auto y = [&](int j) { return CurvePixelY((*vector)[static_cast<unsigned>(i0 + j)]); };
    const int zero = CurvePixelY(0);

    // Stairs make sense only while a sample is wider than one pixel; below that the code goes on
    // to the forms further down.
    if (stairs && dx * XFac > 1) {
        // Each step is centred on its sample, so the first edge lies half a step earlier: with x0
        // = 0 and dx = 1, sample 0 covers -0.5 to 0.5.
        const double s = (x0 + i0 * dx - dx / 2) * factor;
        if (band) {
            // Forward through the even samples, back through the odd ones, two points a pair; these
            // points are cut to whole pixels, not rounded.
            const auto cutX = [&](double v) { return Cut(v * XFac + XOff); };
            const auto cutY = [&](int j) {
                return Cut(-(*vector)[static_cast<unsigned>(i0 + j)] * YFac + (Hoehe - YOff));
            };
            // Each pair covers two sample steps. Four samples make two pairs and eight points,
            // four along the even samples and four back along the odd ones.
            const int m = k / 2;
            int w = 0;
            double x = s + e / 2;
            for (int j = 0; j < m; ++j, x += 2 * e) {
                p[w++] = POINT{cutX(x), cutY(2 * j)};
                p[w++] = POINT{cutX(x + 2 * e), cutY(2 * j)};
            }
            // x stands at the right end of the last pair when the way back begins, so it is
            // lowered first and then names the left end of the pair.
            for (int j = m - 1; j >= 0; --j) {
                x -= 2 * e;
                p[w++] = POINT{cutX(x + 2 * e), cutY(2 * j + 1)};
                p[w++] = POINT{cutX(x), cutY(2 * j + 1)};
            }
            dc->Polygon(p, w);
            return;
        }
        // A filled staircase keeps slot 0 free for its starting point on the baseline.
        POINT* q = area ? p + 1 : p;
        for (int j = 0; j < k; ++j) {
            q[2 * j] = POINT{CurvePixelX(s + j * e), y(j)};
            q[2 * j + 1] = POINT{CurvePixelX(s + (j + 1) * e), y(j)};
        }
        if (area) {
            // The outline is closed along the zero line: three samples give six step points and
            // one baseline point at each end, eight in all.
            p[0] = POINT{CurvePixelX(s), zero};
            p[2 * k + 1] = POINT{CurvePixelX((x0 + i1 * dx + dx / 2) * factor), zero};
            dc->Polygon(p, 2 * k + 2);
        } else {
            dc->Polyline(p, 2 * k);
        }
        return;
    }

    // From here on points sit on the sample itself, without the half step the stairs need.
    const double s = (x0 + i0 * dx) * factor;
    if (area) {
        p[0] = POINT{CurvePixelX(s), zero};
        for (int j = 0; j < k; ++j)
            p[j + 1] = POINT{CurvePixelX(s + j * e), y(j)};
        p[k + 1] = POINT{CurvePixelX((x0 + i1 * dx) * factor), zero};
        dc->Polygon(p, k + 2);
        return;
    }
    if (band && dx * XFac >= 1) {
        const int m = k / 2;
        int w = 0;
        for (int j = 0; j < m; ++j)
            p[w++] = POINT{CurvePixelX(s + e + 2 * j * e), y(2 * j)};
        for (int j = m - 1; j >= 0; --j)
            p[w++] = POINT{CurvePixelX(s + e + 2 * j * e), y(2 * j + 1)};
        dc->Polygon(p, w);
        return;
    }
    // Many samples per pixel column: first, highest, lowest and last of each column suffice,
    // found on the values before any of them becomes a point.
    if (k > 4 * std::max(Width, 1) && e * XFac > 0) {
        // The limit is four samples per pixel of width, so at Width 500 this starts at 2001
        // samples. The positive step is a precondition too, because PaintColumns divides by XFac
        // and e.
        const int w = PaintColumns(vector, i0, k, s, e, p);
        dc->Polyline(p, w);
        return;
    }
    for (int j = 0; j < k; ++j)
        p[j] = POINT{CurvePixelX(s + j * e), y(j)};
    dc->Polyline(p, k);
}

// Works through the samples column by column and returns the number of points written, at most
// four for each column and never more than k.
int CnScopeWndBase::PaintColumns(CVisDataVector const* vector, int i0, int k, double s, double e, POINT* p) const {
    const auto column = [&](int j) { return CurvePixelX(s + j * e); };
    int w = 0;
    for (int j = 0; j < k;) {
        const int c = column(j);
        // The last sample in column c, estimated and then checked.
        int end = static_cast<int>(((c + 0.5) / XFac + XStart - s) / e);
        // At least one sample is taken each time, so the loop advances even when the estimate is
        // too low.
        end = std::clamp(end, j + 1, k);
        // The two loops correct the estimate: the first adds samples that still fall in column c,
        // the second drops those beyond it. Afterwards end is the first sample of the next column.
        while (end < k && column(end) == c)
            ++end;
        while (end > j + 1 && column(end - 1) != c)
            --end;
        const unsigned a = static_cast<unsigned>(i0 + j), b = static_cast<unsigned>(i0 + end);
        // Four samples or fewer are drawn as they are, as reducing them would save nothing.
        if (b - a <= 4) {
            for (unsigned i = a; i < b; ++i)
                p[w++] = POINT{c, CurvePixelY((*vector)[i])};
        } else {
            float low = (*vector)[a], high = low;
            for (unsigned i = a + 1; i < b; ++i) {
                const float v = (*vector)[i];
                low = std::min(low, v);
                high = std::max(high, v);
            }
            // First and last keep the joins to the neighbouring columns right, high and low keep
            // the full vertical extent. The samples 5, 9, 1, 3, 6 become 5, 9, 1, 6, all at the
            // same x.
            p[w++] = POINT{c, CurvePixelY((*vector)[a])};
            p[w++] = POINT{c, CurvePixelY(high)};
            p[w++] = POINT{c, CurvePixelY(low)};
            p[w++] = POINT{c, CurvePixelY((*vector)[b - 1])};
        }
        j = end;
    }
    return w;
}

void CnScopeWndBase::PolygonMalen(CDC* dc, CVisDataPolygon const* polygon) {
    const unsigned n = polygon->NPoints();
    if (n < 2)
        return;
    POINT* p = PointBuffer(4 * static_cast<size_t>(n));
    // Vertex ticks appear with Treppen, in edit mode or with the curve's own stairs mode. A
    // histogram is exempt from the first, a background curve from the second.
    const bool plain = (m_scope->Treppen == 0 || polygon->HasDisplayMode(CVisDataItem::dmHistogram)) &&
                       (!m_scope->EditModus || polygon->HasDisplayMode(CVisDataItem::dmBackground)) &&
                       !polygon->HasDisplayMode(CVisDataItem::dmStairs);
    if (plain) {
        for (unsigned i = 0; i < n; ++i)
            p[i] = POINT{CurvePixelX(polygon->Point(i)), CurvePixelY(polygon->Value(i))};
        if (polygon->HasDisplayMode(CVisDataItem::dmHistogram))
            dc->Polygon(p, static_cast<int>(n));
        else
            dc->Polyline(p, static_cast<int>(n));
        return;
    }
    // A vertical tick of +-3 pixels marks every vertex.
    for (unsigned i = 0; i < n; ++i) {
        const POINT v{CurvePixelX(polygon->Point(i)), CurvePixelY(polygon->Value(i))};
        // The pen goes to the vertex, down, up and back before moving on, so ticks and curve form
        // one line: a vertex on row 50 gives 50, 53, 47, 50.
        p[4 * i] = v;
        p[4 * i + 1] = POINT{v.x, v.y + 3};
        p[4 * i + 2] = POINT{v.x, v.y - 3};
        p[4 * i + 3] = v;
    }
    dc->Polyline(p, static_cast<int>(4 * n));
}

// ---- Grid ----

void CnScopeWndBase::GitterMalen(CDC* dc, int x0, int y0) {
    CnScope& s = *m_scope;
    const auto lines = [&](COLORREF colour, double shift) {
        CPen pen(PS_INSIDEFRAME, 1, colour);
        CPen* old = dc->SelectObject(&pen);
        // Shifts an offset by whole steps until it lies between 0 and one step, so the grid moves
        // with the axis but starts at the pane's edge. With a step of 50, both -30 and 120 become
        // 20.
        const auto into = [](double p, double step) {
            while (p < 0)
                p += step;
            while (p > step)
                p -= step;
            return p;
        };
        if (s.XTeilung > 0 && Width > 0) {
            const double step = static_cast<double>(Width) / s.XTeilung;
            // At Width 500 and ten divisions the step is 50; an offset of 20 gives lines at 20, 70
            // and so on to 470, and a shift of 0.5 puts them at 45 to 495.
            for (double p = into(XOff, step) + shift * step; p < Width; p += step) {
                dc->MoveTo(x0 + static_cast<int>(p), y0);
                dc->LineTo(x0 + static_cast<int>(p), y0 + Hoehe);
            }
        }
        if (s.YTeilung > 0 && Hoehe > 0) {
            const double step = static_cast<double>(Hoehe) / s.YTeilung;
            for (double p = into(YOff, step) + shift * step; p < Hoehe; p += step) {
                // Offsets in Y count from the bottom edge, as YOff does, so they are subtracted
                // from the height.
                dc->MoveTo(x0, y0 + Hoehe - static_cast<int>(p));
                dc->LineTo(x0 + Width, y0 + Hoehe - static_cast<int>(p));
            }
        }
        dc->SelectObject(old);
    };
    const COLORREF colour = m_printing && s.FarbenFuerWeiss ? Palette(26) : s.Gitterfarbe;
    lines(colour, 0);
    // Printing adds a second set of lines halfway between the first ones.
    if (m_printing)
        lines(Palette(1), 0.5);
    if (s.NulllinieZeichnen) {
        const int h = Hoehe - static_cast<int>(YOff);
        if (h >= 0 && h < Hoehe) {
            CPen pen(PS_INSIDEFRAME, 1, colour);
            CPen* old = dc->SelectObject(&pen);
            // The zero line is drawn as two lines, one above and one below the zero row, and
            // leaves that row itself free.
            for (int row : {h - 1, h + 1}) {
                dc->MoveTo(x0, y0 + row);
                dc->LineTo(x0 + Width, y0 + row);
            }
            dc->SelectObject(old);
        }
    }
}

// ---- Overlays: cursors, cursor tasks and marks ----

void CnScopeWndBase::UeberlagerungMalen(CDC* dc, CRect const& rect, int pass) {
    CursorMalen(dc, rect, pass);
    ForEachVisibleCurve(m_curves, PaneNumber, [&](CnScopeCurve& c) { MarkenMalen(dc, c, pass); });
    MarkenMalen(dc, m_scope->MarksWithoutCurve(), pass);
}

void CnScopeWndBase::SenkrechteMalen(CDC* dc, float x, COLORREF colour, int style) {
    const int px = PosZuPixelX(x);
    if (px < 0 || px > Width)
        return;
    CPen pen(style, 1, colour);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(px, 0);
    dc->LineTo(px, Hoehe);
    dc->SelectObject(old);
}

void CnScopeWndBase::CursorMalen(CDC* dc, CRect const& rect, int pass) {
    CnScope& s = *m_scope;
    CnCursorVerwalter& cursors = s.Cursor();
    const auto inside = [&](float x) { return x > XStart && x < XEnd; };
    // The hatching needs both cursors set, the option switched on and at least one cursor inside
    // the visible range.
    if (pass == 2 && cursors.IsSet(0) && cursors.IsSet(1) && s.CursorBereichSchattieren &&
        (inside(cursors.Position(0)) || inside(cursors.Position(1)))) {
        CBrush hatch;
        hatch.CreateHatchBrush(HS_FDIAGONAL, m_printing ? Palette(1) : Palette(17));
        CBrush* oldBrush = dc->SelectObject(&hatch);
        CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
        const int a = PosZuPixelX(cursors.Position(0)), b = PosZuPixelX(cursors.Position(1));
        // Without an outline a rectangle fills one pixel less on the right and bottom.
        dc->Rectangle(std::min(a, b), rect.top, std::max(a, b) + 2, rect.bottom + 1);
        dc->SelectObject(oldBrush);
        dc->SelectObject(static_cast<CPen*>(oldPen));
    }
    if (pass == 1)
        for (int i = 0; i < 2; ++i)
            if (cursors.IsSet(i))
                SenkrechteMalen(dc, cursors.Position(i), cursors.Farbe(i), PS_DASH);

    int intervals = 0;
    for (unsigned t = 0; t < cursors.TaskCount(); ++t) {
        CnCursorAufgabe const& task = cursors.Task(t);
        // A task with Art 0 is a single line at X1; every other one is a band from X1 to X2.
        if (task.Art != 0 && pass != 1) {
            BandMalen(dc, task.X1, task.X2, task.Farbe);
            ++intervals;
            // Only pane 0 writes the task names, so they do not repeat in the other panes.
            if (PaneNumber == 0)
                MarkenTextMalen(dc, task.X2, task.Name, task.Farbe, 0);
        } else if (task.Art == 0 && pass != 2) {
            CPen pen(PS_INSIDEFRAME, 1, task.Farbe);
            CPen* old = dc->SelectObject(&pen);
            const int px = PosZuPixelX(task.X1);
            dc->MoveTo(px, 0);
            dc->LineTo(px, rect.Height());
            dc->SelectObject(old);
            if (PaneNumber == 0)
                MarkenTextMalen(dc, task.X1, task.Name, task.Farbe, 0);
        }
    }
    if (pass != 1 && intervals > 1) {
        CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
        CRect r(rect);
        r.DeflateRect(0, 4);
        r.OffsetRect(0, 1);
        // With several intervals, hollow frames are drawn over the bands, since a later fill hides
        // an earlier outline. Each top lies one pixel higher than the one before: three intervals
        // in a rectangle starting at 0 get 17, 16 and 15.
        r.top += 6 * (intervals - 1);
        for (unsigned t = 0; t < cursors.TaskCount(); ++t) {
            CnCursorAufgabe const& task = cursors.Task(t);
            if (task.Art == 0)
                continue;
            CPen pen(PS_SOLID, 1, task.Farbe);
            CPen* old = dc->SelectObject(&pen);
            dc->Rectangle(PosZuPixelX(task.X1), r.top, PosZuPixelX(task.X2) + 1, r.bottom);
            dc->SelectObject(old);
            r.top -= 1;
        }
        dc->SelectObject(static_cast<CBrush*>(oldBrush));
    }
}

void CnScopeWndBase::MarkenMalen(CDC* dc, CnScopeCurve const& curve, int pass) {
    CnScope& s = *m_scope;
    for (KurvenMarke const* mark : curve.Marken) {
        COLORREF m = mark->Farbe;
        COLORREF base = s.Hintergrundfarbe;
        // For white paper the mark is darkened, and the colour it is mixed with comes from mark
        // and white instead of the screen background.
        if (m_printing && s.FarbenFuerWeiss) {
            m = FarbeAbdunkeln(m, 50);
            base = FarbeMischen(m, Weiss, s.HintergrundKurvenAlpha);
        }
        const CString text(mark->Text);
        if (mark->Art == 1) {
            // Line marks belong to bit 1 of pass and vanish with their text at MarkenAlpha1 zero.
            // Bands belong to bit 2 and do not have that test.
            if (!(pass & 1) || s.MarkenAlpha1 == 0)
                continue;
            m = FarbeMischen(m, base, s.MarkenAlpha1);
            SenkrechteMalen(dc, mark->X1, m, PS_SOLID);
            MarkenTextMalen(dc, mark->X1, text, m, mark->TextZeile);
        } else if (pass & 2) {
            // The colour goes in unmixed, because BandMalen does its own mixing with separate
            // strengths for outline and fill.
            BandMalen(dc, mark->X1, mark->X2, m);
            MarkenTextMalen(dc, mark->X2, text, m, mark->TextZeile);
        }
    }
}

void CnScopeWndBase::BandMalen(CDC* dc, float x1, float x2, COLORREF colour) {
    CnScope& s = *m_scope;
    const COLORREF base = m_printing ? 0xFFFFFF : s.Hintergrundfarbe;
    CPen pen(PS_INSIDEFRAME, 1, FarbeMischen(colour, base, s.MarkenAlpha1));
    CBrush fill(FarbeMischen(colour, base, s.MarkenAlpha2));
    CPen* oldPen = dc->SelectObject(&pen);
    // Over a spectrogram or map only the outline is drawn, so the picture stays visible inside the
    // band.
    CBrush* oldBrush = Spectrogram || MapAttached ? static_cast<CBrush*>(dc->SelectStockObject(HOLLOW_BRUSH))
                                                  : dc->SelectObject(&fill);
    // Rectangle leaves out its right edge, so the added pixel brings the column of x2 into the
    // band.
    dc->Rectangle(PosZuPixelX(x1), 0, PosZuPixelX(x2) + 1, Hoehe);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

// ---- Texts ----

void CnScopeWndBase::MarkenTextMalen(CDC* dc, float x, CString const& text, COLORREF colour, int row) {
    const int px = PosZuPixelX(x);
    // A text starting up to ten pixels left of the pane is still drawn, as its remainder can be
    // visible.
    if (text.IsEmpty() || px < -10 || px > Width)
        return;
    // Rows from 0 count down from the top and negative ones up from the bottom. At height 200 and
    // line height 12, row 2 starts at 25 and row -1 at 188.
    const int top = row >= 0 ? row * m_lineHeight + 1 : Hoehe + row * m_lineHeight;
    // The maximum keeps the rectangle from turning inside out for a mark close to the right edge.
    CRect area(px + 1, top, std::max(px + 1, Width - 5), top + m_lineHeight);
    dc->SetTextColor(colour);
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(text, &area, TextArt | DT_LEFT);
}

void CnScopeWndBase::KurvenNameMalen(CDC* dc, int line, CString const& text, COLORREF colour, UINT alignment) {
    CRect area(5, 1 + 12 * line, Width - 5, 1 + 12 * line + 20);
    dc->SetTextColor(colour);
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(text, &area, TextArt | alignment);
}

void CnScopeWndBase::KurvenNamenMalen(CDC* dc) {
    int left = 0, right = 0;
    const bool all = m_scope->HintergrundKurvenAlpha > 50;
    ForEachVisibleCurve(m_curves, PaneNumber, [&](CnScopeCurve& c) {
        const CString name = CurveName(c);
        if (name.IsEmpty() || !c.Daten || (!all && c.Daten->HasDisplayMode(CVisDataItem::dmBackground)))
            return;
        const auto range = c.Daten->XRange();
        // Curves lying wholly at or below zero in X are listed on the left, others on the right,
        // each side with its own row count. A range of -100 to 0 goes left, -50 to 50 goes right.
        if (range.first < 0 && range.second <= 0)
            KurvenNameMalen(dc, left++, name, c.Farbe, DT_LEFT);
        else
            KurvenNameMalen(dc, right++, name, c.Farbe, DT_RIGHT);
    });
}
