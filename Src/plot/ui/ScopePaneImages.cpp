// The pictures a pane can show instead of curves: the running spectrogram (one colour line per
// new vector at the bottom, older lines moving up, a history of 200 vectors to rebuild it) and
// the colour map of a 3D data item. Colour index 32 is the empty colour; 0 ... 31 code the value
// range from its lower end up. Bitmap row 0 is the bottom of the picture.

#include "plot/ui/Scope.h"
#include "plot/ui/ScopePane.h"

#include "Sibrant/VisDataHelper.h"

#include "dialog-toolkit/ui/Farbtabellen.h"
#include "numeric/Resampling.h"
#include "numeric/SampleConversion.h"
#include "numeric/VectorOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Number of entries copied from a colour table, so each table has to supply at least this many.
constexpr unsigned kColours = 33;

// Guards the casts to CVisData3dObject below and accepts null.
bool Is3d(const CVisDataItem* item) { return item && (item->DtIsArray() || item->DtIsGrid()); }

}  // namespace

// The index is remembered even when there is no table for it; the picture then keeps its old
// colours and callers comparing with ColourTable do not ask again for each new item.
void CnScopeWndBase::FollowColourTable(int colourIndex) {
    ColourTable = colourIndex;
    const COLORREF* table = Farbtabellen::SpektrogrammFarbtabelleSopeFarbe(colourIndex);
    if (!table)
        return;
    unsigned long colours[kColours];
    std::copy(table, table + kColours, colours);
    Picture256.SetColorTable(colours, kColours);
}

// An attached map wins over the spectrogram. Only the change from off to on starts afresh;
// switching on again while running keeps the picture and history.
void CnScopeWndBase::SpektrogrammModusSetzen(bool on) {
    const bool was = Spectrogram;
    Spectrogram = on && !MapAttached;
    if (Spectrogram && !was) {
        SpektrogrammZuruecksetzen();
        HistoryRows = 0;
        // A restart shows an empty picture, also when the size did not change.
        Picture256.ColorFill(kEmptyColour);
        // A rectangle of one pixel stands in until PaintRow or Daten3dMalen knows which part is
        // really painted.
        Picture256.SetRelevantRect(1, 1, 2, 2);
    }
}

// The colour comes from the attached map, else from the first visible curve of the pane; with
// neither, the present table is set again.
void CnScopeWndBase::SpektrogrammZuruecksetzen() {
    BildGroesseAnpassen();
    int colour = -1;
    if (Map3d) {
        colour = static_cast<int>(Map3d->FarbIndex);
    } else if (m_curves) {
        CnScopeCurveList::Position pos = nullptr;
        if (const CnScopeCurve* first = m_curves->FirstVisibleCurve(static_cast<unsigned>(PaneNumber), pos))
            colour = static_cast<int>(first->FarbIndex);
    }
    FollowColourTable(colour >= 0 ? colour : ColourTable);
}

// Attaching a map ends the spectrogram, while null or an item that is not 3D only detaches. Map3d
// keeps the pointer for later repaints, prints and ZWertAnPunkt, so the curve must stay alive
// while attached. Nothing is painted here.
void CnScopeWndBase::Daten3dKurveSetzen(const CnScopeCurve* curve) {
    if (curve && Is3d(curve->Daten)) {
        Map3d = curve;
        MapAttached = true;
        Spectrogram = false;
        // Runs after Map3d is set, because it takes the colour index from there.
        SpektrogrammZuruecksetzen();
        return;
    }
    Map3d = nullptr;
    MapAttached = false;
}

void CnScopeWndBase::NeueDaten3d(const CnScopeCurve* curve) {
    if (!curve || !Is3d(curve->Daten))
        return;
    // With a map already attached only the pointer moves to the new curve, which spares the reset
    // of size and colours.
    if (Map3d)
        Map3d = curve;
    else
        Daten3dKurveSetzen(curve);
    if (static_cast<int>(curve->FarbIndex) != ColourTable)
        FollowColourTable(static_cast<int>(curve->FarbIndex));
    Daten3dMalen(static_cast<const CVisData3dObject*>(curve->Daten), Picture256);
}

// Pixels hold finished colours for one size and one set of axis ranges, so a change of these needs
// a repaint from the history or the 3D item.
void CnScopeWndBase::BilderAktualisieren() {
    if (!Spectrogram && !MapAttached)
        return;
    BildGroesseAnpassen();
    if (Spectrogram)
        SpektrogrammNeuAufbauen();
    else
        Daten3dNeuMalen();
}

// An unchanged size returns early and keeps the pixels; NeueSpektrogrammZeile calls this for each
// vector and relies on the older lines surviving. The size is at least 1 x 1 even for a collapsed
// pane.
void CnScopeWndBase::BildGroesseAnpassen() {
    const unsigned width = static_cast<unsigned>(std::max(Width, 1));
    const unsigned height = static_cast<unsigned>(std::max(Hoehe, 1));
    if (Picture256.Width() == width && Picture256.Height() == height)
        return;
    Picture256.Resize(width, height);
    Picture256.ColorFill(kEmptyColour);
    Picture256.SetRelevantRect(1, 1, 2, 2);
    Work1.Prepare(width);
    Work2.Prepare(width);
}

void CnScopeWndBase::NeueSpektrogrammZeile(const CnScopeCurve* curve) {
    const CVisDataItem* item = curve ? curve->Daten : nullptr;
    if (!item || !item->DtIsVector())
        return;
    const auto& vector = static_cast<const CVisDataVector&>(*item);
    if (vector.DLen() == 0)
        return;
    // The history is a ring: the newest row takes the place of the oldest, nothing moves.
    if (vector.DLen() == History.XLen() && History.YLen() > 0) {
        // Steps back by one; adding YLen() - 1 avoids going below zero in unsigned arithmetic.
        // With 200 rows, start 0 becomes 199, and the former newest row is then found at (199 + 1)
        // % 200 = 0.
        HistoryStart = (HistoryStart + History.YLen() - 1) % History.YLen();
        HistoryRows = std::min(HistoryRows + 1, History.YLen());
    } else {
        // A vector of another length cannot share the ring, so the history begins again with this
        // one row.
        History.Prepare(vector, kMaxHistoryRows);
        HistoryStart = 0;
        HistoryRows = 1;
    }
    History.SetVector(HistoryStart, vector);
    History.SetScaleFactor(vector.ScaleFactor());
    if (static_cast<int>(curve->FarbIndex) != ColourTable)
        FollowColourTable(static_cast<int>(curve->FarbIndex));
    BildGroesseAnpassen();
    const unsigned rows = m_scope ? static_cast<unsigned>(std::max(m_scope->PixelProKurve, 1)) : 1u;
    // Shift, paint, duplicate must stay in this order: the shift frees the lowest rows, PaintRow
    // fills row 0 only, and the copy gives the line its full height.
    Picture256.ShiftImage(rows);
    PaintRow(vector.FData(), vector.DLen(), ShownXRange(vector), HistoryRows == 1);
    Picture256.DuplicateFirstRow(rows);
}

// Used for both kinds of picture so that they line up with the axis; ZWertAnPunkt does the
// reverse. A range of 0 to 100 with factor 0.5 becomes 0 to 50.
std::pair<float, float> CnScopeWndBase::ShownXRange(const CVisDataItem& item) const {
    // With scale factors of curves the x axis shows x times the item's factor, as the curves do.
    const float factor = m_scope && m_scope->AbsoluteXAchse ? item.ScaleFactor() : 1.0f;
    return {item.XRange().first * factor, item.XRange().second * factor};
}

// Resamples one vector onto the columns inside the visible x range and codes it into pixel row 0.
// Columns without data stay empty, and a vector wholly outside the axis leaves an empty line.
void CnScopeWndBase::PaintRow(const float* values, unsigned count, std::pair<float, float> xRange, bool first) {
    const unsigned width = Picture256.Width();
    if (width == 0 || count == 0)
        return;
    unsigned char* row = Picture256.PixelRow(0);
    std::memset(row, kEmptyColour, width);
    unsigned firstIndex = 0, lastIndex = 0, firstColumn = 0;
    const unsigned k =
        CVisDataHelper::ResampleBereichFinden(xRange, count, {static_cast<float>(XStart), static_cast<float>(XEnd)},
                                              width, firstIndex, lastIndex, firstColumn);
    if (k == 0 || firstColumn >= width)
        return;
    // Both limits keep the pixel write inside the row and the read inside the vector, whatever
    // rounding the range search did.
    const unsigned columns = std::min(k, width - firstColumn);
    lastIndex = std::min(lastIndex, count - 1);
    if (lastIndex < firstIndex)
        return;
    if (Work2.DLen() < columns)
        Work2.Prepare(columns);
    const bool stairs = m_scope && m_scope->Treppen == 1;
    DVL::Resamling(stairs ? 9 : 5, values + firstIndex, lastIndex - firstIndex + 1, 1, Work2.FDataA(), columns, 1.0f);
    // In a spectrogram the y axis range serves as the colour range, so changing the y scale
    // recolours the lines.
    DVL::Float2ByteVector(Work2.FData(), columns, static_cast<float>(YStart), static_cast<float>(YEnd),
                          row + firstColumn, 32, 1, 1);
    // The rectangle spans the full height at once, so the first line sets it for all that follow.
    if (first)
        Picture256.SetRelevantRect(static_cast<int>(firstColumn), 0, static_cast<int>(firstColumn + columns),
                                   static_cast<int>(Picture256.Height()));
}

void CnScopeWndBase::SpektrogrammNeuAufbauen() {
    Picture256.ColorFill(kEmptyColour);
    if (HistoryRows == 0)
        return;
    const unsigned rows = m_scope ? static_cast<unsigned>(std::max(m_scope->PixelProKurve, 1)) : 1u;
    const unsigned n = History.XLen();
    // Replays the history from oldest to newest, as if the vectors arrived again: with 3 rows r
    // runs 2, 1, 0. Counting down inside the condition keeps the unsigned index from wrapping.
    for (unsigned r = HistoryRows; r-- > 0;) {
        const bool oldest = r == HistoryRows - 1;
        if (!oldest)
            Picture256.ShiftImage(rows);
        // The row goes to Work1 because PaintRow resamples into Work2, and source and target must
        // not share a buffer. A range of 0 to 100 over 50 samples gives a step of 2.
        Work1.CopyCurve(HistoryRow(r), n, History.XRange().first,
                        (History.XRange().second - History.XRange().first) / static_cast<float>(n));
        PaintRow(Work1.FData(), n, ShownXRange(History), oldest);
        Picture256.DuplicateFirstRow(rows);
    }
}

// Row 0 is the newest and higher numbers are older. Anything beyond the filled rows gives null.
const float* CnScopeWndBase::HistoryRow(unsigned r) const {
    if (r >= HistoryRows || History.YLen() == 0)
        return nullptr;
    return History.Vector((HistoryStart + r) % History.YLen());
}

void CnScopeWndBase::Daten3dNeuMalen() {
    if (!MapAttached || !Map3d || !Is3d(Map3d->Daten))
        return;
    if (static_cast<int>(Map3d->FarbIndex) != ColourTable)
        FollowColourTable(static_cast<int>(Map3d->FarbIndex));
    Daten3dMalen(static_cast<const CVisData3dObject*>(Map3d->Daten), Picture256);
}

// Draws into the pane's own picture or a print bitmap, taking the size from the target and the
// axis ranges from the pane. When it returns false the target is entirely empty, because each
// check comes before the first stored row.
bool CnScopeWndBase::Daten3dMalen(const CVisData3dObject* data, CDib256& target) {
    const unsigned colours = target.NumColors();
    const unsigned char empty = static_cast<unsigned char>(colours > 0 ? colours - 1 : 0);
    target.ColorFill(empty);
    target.SetRelevantRect(1, 1, 2, 2);
    if (!data || !data->IsValid() || target.Width() == 0 || target.Height() == 0)
        return false;
    const unsigned width = target.Width();
    const int height = static_cast<int>(target.Height());
    const unsigned xLength = data->XLen();
    unsigned j0 = 0, j1 = 0, c0 = 0;
    const unsigned k = CVisDataHelper::ResampleBereichFinden(
        ShownXRange(*data), xLength, {static_cast<float>(XStart), static_cast<float>(XEnd)}, width, j0, j1, c0);
    if (k == 0 || c0 >= width)
        return false;
    const unsigned columns = std::min(k, width - c0);
    j1 = std::min(j1, xLength - 1);
    if (j1 < j0)
        return false;
    // Cut down to the y range the data really covers; its lower end decides the first data row and
    // the first pixel row.
    CVisDataItem::Range_t range(static_cast<float>(YStart), static_cast<float>(YEnd));
    if (!data->IntersectRange(range, CVisDataItem::daY))
        return false;
    unsigned d0 = 0;
    if (!data->GetYIndex(range.first, d0))
        d0 = 0;
    // Written as a negation so that NaN limits fail too; m below divides by this difference.
    if (!(YEnd > YStart))
        return false;
    // m is pixel rows per y unit, v its inverse. Height 100 over y from 0 to 50 gives m = 2 and v
    // = 0.5, and data starting at y = 10 begins in pixel row 20.
    const double m = height / (YEnd - YStart);
    const double v = 1.0 / m;
    int r0 = YStart < range.first ? static_cast<int>((range.first - YStart) * m) : 0;
    const unsigned rowCount = data->YLen();
    const bool stairs = m_scope && m_scope->Treppen == 1;
    // Here y is a place, so colours follow the z scale, unlike the spectrogram; without a scope
    // the range is 0 to 1.
    const float zMin = m_scope ? static_cast<float>(m_scope->ZSkalaMin) : 0.f;
    const float zMax = m_scope ? static_cast<float>(m_scope->ZSkalaMax) : 1.f;
    const unsigned samples = j1 - j0 + 1;

    // A data row resampled onto the columns.
    std::vector<float> current(columns), previous(columns), blend(columns), mixed(columns), next(columns);
    auto resample = [&](unsigned d, std::vector<float>& out) {
        DVL::Resamling(stairs ? 9 : 5, data->Vector(d) + j0, samples, 1, out.data(), columns, 1.0f);
    };
    auto store = [&](int pixelRow, const std::vector<float>& values) {
        DVL::Float2ByteVector(values.data(), columns, zMin, zMax, target.PixelRow(static_cast<unsigned>(pixelRow)) + c0,
                              static_cast<uint8_t>(empty), 1, 1);
    };
    // Pixel row r shows data row d combined (maximum) with the following rows below its top edge.
    auto combine = [&](int r, unsigned& d, std::vector<float>& out) {
        resample(d, out);
        // With the numbers above, pixel row 20 ends at y = 10.5: data rows at 10, 10.2 and 10.4
        // merge into it, and one at 10.5 opens a later row. Taking the maximum keeps narrow peaks
        // visible.
        const double top = YStart + (r + 1) * v;
        while (d + 1 < rowCount && data->Position(d + 1) < top) {
            ++d;
            resample(d, next);
            DVL::MaximizeVectors(out.data(), next.data(), columns);
        }
        // Leaves d at the first data row not yet used, so d - 1 is the last one merged; the gap
        // filling below depends on this.
        ++d;
    };
    // Must precede the first combine and store, which index data and pixels without checks of
    // their own.
    if (d0 >= rowCount || r0 >= height)
        return false;
    unsigned d = d0;
    combine(r0, d, current);
    store(r0, current);
    int last = r0;
    while (d < rowCount && last + 1 < height) {
        const int M = static_cast<int>((data->Position(d) - YStart) * m);
        const int L = last + 1;
        if (M > L) {
            // The rows between blend data rows d - 1 and d (stairs: the lower half holds d - 1).
            resample(d - 1, previous);
            resample(d, blend);
            // Last row 20 and next data at y = 12 give M = 24, L = 21, count 3 and lower 2. Stairs
            // put d - 1 in rows 21 and 22 and d in row 23; otherwise the share of d is 0, 1/3 and
            // 2/3, with row 24 left to combine.
            const int count = M - L;
            const int lower = (count + 1) / 2;
            for (int i = 0; i < count && L + i < height; ++i) {
                if (stairs) {
                    store(L + i, i < lower ? previous : blend);
                } else {
                    const float f = static_cast<float>(i) / static_cast<float>(count);
                    DVL::VectorLinCombi(previous.data(), 1.0f - f, blend.data(), f, mixed.data(), columns, 1, 1, 1);
                    store(L + i, mixed);
                }
            }
        }
        // Even if rounding puts M below L, the row moves up by at least one, so no finished row is
        // overwritten and the loop ends.
        const int row = std::max(M, L);
        if (row >= height)
            break;
        combine(row, d, current);
        store(row, current);
        last = row;
    }
    target.SetRelevantRect(static_cast<int>(c0), r0, static_cast<int>(c0 + columns), last + 1);
    return true;
}

// Looks the value up in the data rather than in the picture, so it is not limited to the colour
// steps. The early returns leave z unchanged.
bool CnScopeWndBase::ZWertAnPunkt(float x, float y, float& z) const {
    if (!MapAttached || !Map3d || !Is3d(Map3d->Daten))
        return false;
    const auto* data = static_cast<const CVisData3dObject*>(Map3d->Daten);
    // x is a place on the axis, where the map stands scaled by its factor (ShownXRange).
    const float factor = m_scope && m_scope->AbsoluteXAchse ? data->ScaleFactor() : 1.0f;
    // Undoes the scaling of the axis: with factor 0.5 the axis place 25 is x = 50 in the data. A
    // factor of 0 cannot be undone and leaves x as it is.
    if (factor != 0.0f)
        x /= factor;
    if (!data->IsInside(x, y))
        return false;
    return data->GetValueAt(x, y, z);
}
