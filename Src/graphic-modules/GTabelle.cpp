/*
 * Draws a table whose cells are kept as a loose list of entries, each carrying its own row and
 * column, and stores the table in the settings. Entries are not erased but marked invalid, and a
 * later cell takes them over. Integer column weights become factors that share the width among the
 * columns, so they must be recomputed whenever the weights or the column count change. DrawMe
 * moves the origin to the table's corner and sets the row height and grid thickness in pixels,
 * which the content and grid drawing then rely on.
 */
#include "graphic-modules/GTabelle.h"

#include "graphic-modules/OrbelleWindows.h"
#include "graphic-modules/SettingsLookup.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include <algorithm>
#include <cwchar>

IMPLEMENT_DYNCREATE(CGTabelle, CGFrame)

namespace {

// Each key holds seven consecutive weights: key k covers the weights 7k to 7k + 6.
wchar_t const* const kWeightKeys[] = {L"_CGTabelle_Breiten1", L"_CGTabelle_Breiten2", L"_CGTabelle_Breiten3"};

// The height is a size in points that DrawContents converts for the device; the negative sign asks
// for character height rather than cell height.
LOGFONTW ArialFont(LONG weight) {
    LOGFONTW font{};
    font.lfHeight = -12;
    font.lfWeight = weight;
    font.lfPitchAndFamily = 5;
    std::wcscpy(font.lfFaceName, L"Arial");
    return font;
}

}  // namespace

// ---- Entry ----

void CGTabellenEintrag::Position(int row, int column) {
    // The flags are cleared, so alignment and other properties have to be set after the position,
    // not before. The text is left alone.
    m_row = row;
    m_column = column;
    m_valid = 1;
    m_flags = 0;
}

void CGTabellenEintrag::Eintragen(int row, int column, CString const& text) {
    Position(row, column);
    m_text = text;
}

// Changes the text only; row, column and flags stay. A format passed in must take exactly one int.
void CGTabellenEintrag::Eintragen(int value, wchar_t const* format) {
    m_text.Format(format != nullptr ? format : L"%d", value);
}

void CGTabellenEintrag::Eintragen(float value, wchar_t const* format) { Eintragen(static_cast<double>(value), format); }

void CGTabellenEintrag::Eintragen(double value, wchar_t const* format) {
    m_text.Format(format != nullptr ? format : L"%f", value);
}

// Replaces just the alignment bits; bits of the argument outside the mask are dropped, so they
// cannot disturb the other flags.
void CGTabellenEintrag::Ausrichtung(int alignment) {
    m_flags = (m_flags & ~static_cast<unsigned int>(kAlignment)) | (static_cast<unsigned int>(alignment) & kAlignment);
}

// DT_VCENTER works only together with DT_SINGLELINE, so multi-line cells get neither and start at
// the top. Alignment 1 centres, 2 sets right, and other values stay left.
UINT CGTabellenEintrag::Ausrichtung() const {
    UINT format = Mehrzeilig() != 0 ? 0 : (DT_SINGLELINE | DT_VCENTER);
    switch (m_flags & kAlignment) {
    case 1: format |= DT_CENTER; break;
    case 2: format |= DT_RIGHT; break;
    default: break;
    }
    return format;
}

// ---- Table ----

CGTabelle::CGTabelle() : m_normalFont(ArialFont(400)), m_headerFont(ArialFont(700)) {
    std::fill(std::begin(m_weights), std::end(m_weights), 10);
    std::fill(std::begin(m_factors), std::end(m_factors), 1.0F);
    PlaceWithoutUndo(XPos(), YPos(), 6.0F, 3.0F);
    SetColor(RGB(255, 255, 255));
    SetFrameColor(RGB(128, 128, 128));
    SetFrameWidth(0.05F);
    SetBorder(0.05F);
}

CGTabelle::~CGTabelle() = default;

void CGTabelle::Create(CString const& name, CModule* parent) {
    CGFrame::Create(name, parent);
    // LookupWeights starts from the present weights, so they are made equal before the settings
    // are read.
    std::fill(std::begin(m_weights), std::end(m_weights), 10);
    LookupParams(lookup::read);
}

void CGTabelle::Save() {
    CGFrame::Save();
    LookupParams(lookup::write);
}

void CGTabelle::LoadSettings(CResourceSea* sea) {
    LookupParams(lookup::read);
    CGFrame::LoadSettings(sea);
}

void CGTabelle::RemoveParams() {
    CGFrame::RemoveParams();
    LookupParams(-1);
}

// A refused size changes nothing. Entries outside a smaller size are kept, and the factors are
// recomputed because they depend on the column count.
bool CGTabelle::SetzeGroesse(int rows, int columns) {
    if (rows < 1 || columns < 1 || rows > kMaxCount || columns > kMaxCount)
        return false;
    m_rows = rows;
    m_columns = columns;
    BreitenNormalisieren();
    return true;
}

// A negative mode deletes the keys and leaves the members as they are; otherwise the mode is
// handed on to read or write each group. Without a settings store nothing happens. The factors
// come last, since both the column count and the weights may have been read anew.
void CGTabelle::LookupParams(int mode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    if (mode < 0) {
        RemoveFontParams(Key(L"_CGTabelle_NormalFont"));
        RemoveFontParams(Key(L"_CGTabelle_HeaderFont"));
        for (wchar_t const* suffix : {L"_CGTabelle_Form", L"_CGTabelle_Farben", L"_CGTabelle_Inhalt"})
            sea->Delete(Key(suffix));
        for (wchar_t const* suffix : kWeightKeys)
            sea->Delete(Key(suffix));
        return;
    }
    LookupFontParams(mode, m_normalFont, Key(L"_CGTabelle_NormalFont"));
    LookupFontParams(mode, m_headerFont, Key(L"_CGTabelle_HeaderFont"));
    LookupForm(sea, mode);
    LookupContent(sea, mode);
    LookupWeights(sea, mode);
    BreitenNormalisieren();
}

void CGTabelle::LookupForm(CResourceSea* sea, int mode) {
    CString const formKey = Key(L"_CGTabelle_Form");
    // Read into locals, so that refused counts never reach the members. The two counts stand or
    // fall together, while grid flags and width are taken either way: "0 5 3 0.02" keeps the old
    // counts but sets flags 3 and width 0.02.
    int rows = m_rows, columns = m_columns, flags = m_gridFlags;
    float width = m_gridWidth;
    orbelle::LookupSettings(sea, mode, formKey, L"%d %d %d %f", &rows, &columns, &flags, &width);
    if (mode != lookup::write) {
        if (rows < 1 || columns < 1 || rows > kMaxCount || columns > kMaxCount) {
            CString problem;
            problem.Format(L"%d rows and %d columns refused (1 to %d each); %d x %d kept", rows, columns, kMaxCount,
                           m_rows, m_columns);
            orbelle::ReportEntry(*sea, formKey, problem);
        } else {
            m_rows = rows;
            m_columns = columns;
        }
        m_gridFlags = flags;
        m_gridWidth = width;
    }
    uint32_t text = m_textColour, grid = m_gridColour, highlight = m_highlightColour;
    orbelle::LookupSettings(sea, mode, Key(L"_CGTabelle_Farben"), L"%x %x %x", &text, &grid, &highlight);
    // Only the 24 colour bits are kept, so 02FF8000 becomes FF8000.
    m_textColour = text & 0xFFFFFF;
    m_gridColour = grid & 0xFFFFFF;
    m_highlightColour = highlight & 0xFFFFFF;
}

// Each group of seven is accepted or refused as a whole: a -1 in the second key leaves weights 7
// to 13 unchanged, while the first and third keys still count. Zero is allowed.
void CGTabelle::LookupWeights(CResourceSea* sea, int mode) {
    for (int k = 0; k < 3; ++k) {
        int* w = m_weights + 7 * k;
        int read[7];
        std::copy(w, w + 7, read);
        CString const key = Key(kWeightKeys[k]);
        orbelle::LookupSettings(sea, mode, key, L"%d %d %d %d %d %d %d", &read[0], &read[1], &read[2], &read[3],
                                &read[4], &read[5], &read[6]);
        if (mode == lookup::write)
            continue;
        if (std::any_of(std::begin(read), std::end(read), [](int weight) { return weight < 0 || weight > 1000000; })) {
            orbelle::ReportEntry(*sea, key, L"column weights must lie between 0 and 1000000; the weights stay");
            continue;
        }
        std::copy(std::begin(read), std::end(read), w);
    }
}

void CGTabelle::LookupContent(CResourceSea* sea, int mode) {
    CString const key = Key(L"_CGTabelle_Inhalt");
    CResourceList list(sea, key);
    if (mode == lookup::write) {
        // The stored list is rebuilt from scratch, so cells that have since been cleared vanish
        // from the settings too.
        list.RemoveAll();
        for (auto const& entry : m_entries) {
            if (entry->Gueltig() == 0 || entry->Speichern() == 0)
                continue;
            CResourceEntry* line = list.AddLineTail();
            line->SetInt(entry->Zeile(), 0);
            line->SetInt(entry->Spalte(), 1);
            line->SetInt(entry->Breite(), 2);
            line->SetInt(static_cast<int>(entry->Eingenschaften()), 3);
            line->SetText(entry->Text(), 4);
        }
        return;
    }
    // Reading replaces the content: the old entries are invalidated first and then reused for the
    // lines read.
    InhaltLeeren();
    int skipped = 0;
    for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        int const row = line->GetIntFb(0, -1);
        int const column = line->GetIntFb(1, -1);
        // The fallback -1 makes a line without a usable row or column fail this test. The limit is
        // kMaxCount, not the present size, so cells outside the current table survive loading.
        if (line->NValues() < 5 || row < 0 || column < 0 || row >= kMaxCount || column >= kMaxCount) {
            ++skipped;
            continue;
        }
        // A second line for the same cell finds the existing entry and overwrites its text and
        // properties. The properties must follow this call, because positioning a new entry clears
        // its flags.
        CGTabellenEintrag* entry = TabellenEintrag(row, column, 1);
        entry->TextIst(line->GetString(4));
        entry->SetzeEigenschaften(static_cast<unsigned int>(line->GetIntFb(3, 0)));
    }
    if (skipped > 0) {
        CString problem;
        problem.Format(L"%d lines without a cell of rows and columns 0 to %d and a text are left out", skipped,
                       kMaxCount - 1);
        orbelle::ReportEntry(*sea, key, problem);
    }
}

// Linear search that passes over invalid entries, whose old row and column may still match. The
// table keeps ownership of the result.
CGTabellenEintrag* CGTabelle::FindeEintrag(int row, int column) {
    for (auto const& entry : m_entries)
        if (entry->Gueltig() != 0 && entry->Zeile() == row && entry->Spalte() == column)
            return entry.get();
    return nullptr;
}

// The entry returned may still be invalid and must be positioned at once, or the next call could
// hand out the same one. Entries are held by pointer, so their addresses stay valid when the list
// grows.
CGTabellenEintrag* CGTabelle::NeuerEintrag() {
    for (auto const& entry : m_entries)
        if (entry->Gueltig() == 0)
            return entry.get();
    m_entries.push_back(std::make_unique<CGTabellenEintrag>());
    return m_entries.back().get();
}

// With create 0 an absent cell gives null.
CGTabellenEintrag* CGTabelle::TabellenEintrag(int row, int column, int create) {
    CGTabellenEintrag* entry = FindeEintrag(row, column);
    if (entry == nullptr && create != 0) {
        entry = NeuerEintrag();
        entry->Position(row, column);
    }
    return entry;
}

// The objects live on, so a pointer obtained earlier does not dangle, but it may later stand for a
// different cell.
void CGTabelle::InhaltLeeren() {
    for (auto const& entry : m_entries)
        entry->WirdGueltig(0);
}

// Clears from the given column rightwards; column 0 empties the whole row.
void CGTabelle::ZeileLeeren(int row, int fromColumn) {
    for (auto const& entry : m_entries)
        if (entry->Zeile() == row && entry->Spalte() >= fromColumn)
            entry->WirdGueltig(0);
}

void CGTabelle::SpalteLeeren(int column, int fromRow) {
    for (auto const& entry : m_entries)
        if (entry->Spalte() == column && entry->Zeile() >= fromRow)
            entry->WirdGueltig(0);
}

// Scales the weights so that the factors of all columns add up to the column count. Weights 10, 20
// and 30 in three columns sum to 60 and give 0.5, 1.0 and 1.5. If the sum is 0, every factor is 1
// and the columns are equally wide.
void CGTabelle::BreitenNormalisieren() {
    int const n = m_columns;
    int const first = std::min(n, kWeights);
    double sum = 0;
    for (int c = 0; c < first; ++c)
        sum += m_weights[c];
    // Columns beyond the last weight each count with that last weight.
    if (n > kWeights)
        sum += static_cast<double>(n - kWeights) * m_weights[kWeights - 1];
    for (int c = 0; c < kWeights; ++c)
        m_factors[c] = sum > 0 && c < first ? static_cast<float>(m_weights[c] * static_cast<double>(n) / sum) : 1.0F;
}

// The left edge is the sum of the factors before the column times the average column width. With
// factors 0.5, 1.0 and 1.5 and a width of 6, column 2 starts at 1.5 * 2 = 3. The lower bound of 1
// prevents a division by zero.
float CGTabelle::SpaltenLinks(int column) const {
    double sum = 0;
    for (int c = 0; c < column; ++c)
        sum += Factor(c);
    return static_cast<float>(sum * (Width() / static_cast<float>(std::max(m_columns, 1))));
}

float CGTabelle::SpaltenBreite(int column) const {
    return Factor(column) * Width() / static_cast<float>(std::max(m_columns, 1));
}

// ---- Drawing ----

void CGTabelle::DrawMe(CDC* dc) {
    if (m_rows <= 0 || m_columns <= 0 || RedrawNeeded(dc) == 0)
        return;
    CGRectangle::DrawMe(dc);
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    // From here on (0, 0) is the table's upper left corner, and cells, grid and frame are all
    // given relative to it.
    windows->SetWindowOrg(dc, -P(XPos()), -P(YPos()));
    m_columnUnit = Width() / static_cast<float>(m_columns);
    m_rowHeight = P(Height() / static_cast<float>(m_rows));
    m_gridPixels = P(m_gridWidth);
    BreitenNormalisieren();
    DrawContents(dc);
    DrawGrid(dc);
    if (FrameWidth() > 0) {
        CRect frame(0, 0, P(Width()), P(Height()));
        int const border = P(Border());
        frame.InflateRect(border, border);
        windows->FrameRectangle(dc, frame, P(FrameWidth()), FrameColor());
    }
}

void CGTabelle::DrawContents(CDC* dc) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    // Scaled copies are used so that the members keep their point sizes; scaling them in place
    // would change the fonts with each drawing.
    LOGFONTW normal = m_normalFont;
    normal.lfHeight = Pt(static_cast<int>(m_normalFont.lfHeight));
    LOGFONTW header = m_headerFont;
    header.lfHeight = Pt(static_cast<int>(m_headerFont.lfHeight));
    for (auto const& entry : m_entries) {
        // Entries beyond the present counts are drawn at their places all the same; only cells
        // no table can have are left out.
        if (entry->Gueltig() == 0 || entry->Zeile() < 0 || entry->Spalte() < 0 || entry->Zeile() >= kMaxCount ||
            entry->Spalte() >= kMaxCount)
            continue;
        int const left = P(SpaltenLinks(entry->Spalte()));
        int const top = entry->Zeile() * m_rowHeight;
        CRect cell(left, top, left + P(SpaltenBreite(entry->Spalte())), top + m_rowHeight);
        if (entry->Hervorgehoben() != 0)
            windows->FillSolidRect(dc, cell, m_highlightColour);
        // Shrunk only after the highlight is filled, so the colour covers the whole cell while the
        // text keeps clear of the grid lines.
        cell.DeflateRect(m_gridPixels, m_gridPixels);
        void* selected = windows->SelectFont(dc, entry->Titel() != 0 ? header : normal);
        // Text too long for its cell ends in an ellipsis, and an ampersand is drawn as such
        // instead of underlining the next character.
        windows->DrawText(dc, entry->Text(), cell, entry->Ausrichtung() | DT_END_ELLIPSIS | DT_NOPREFIX, m_textColour);
        windows->DeselectFont(dc, selected);
    }
}

// Flag 1 draws the lines between all rows and columns, flag 2 the line below the first row and
// flag 4 the line right of the first column. The outer edge is left to the frame.
void CGTabelle::DrawGrid(CDC* dc) {
    if (m_gridPixels <= 0)
        return;
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    int const width = P(Width());
    int const height = m_rows * m_rowHeight;
    std::vector<orbelle::LineSegment> lines;
    if ((m_gridFlags & 1) != 0)
        for (int r = 1; r < m_rows; ++r)
            lines.push_back({CPoint(0, r * m_rowHeight), CPoint(width, r * m_rowHeight)});
    if ((m_gridFlags & 1) != 0)
        for (int c = 1; c < m_columns; ++c) {
            int const x = P(SpaltenLinks(c));
            lines.push_back({CPoint(x, 0), CPoint(x, height)});
        }
    if (!lines.empty())
        windows->Lines(dc, lines, m_gridPixels, m_gridColour);
    // Collected apart because these lines are twice as thick; drawn last, they cover the thin
    // lines at the same places, as with flags 7.
    std::vector<orbelle::LineSegment> setOff;
    if ((m_gridFlags & 2) != 0 && m_rows > 1)
        setOff.push_back({CPoint(0, m_rowHeight), CPoint(width, m_rowHeight)});
    if ((m_gridFlags & 4) != 0 && m_columns > 1) {
        int const x = P(SpaltenLinks(1));
        setOff.push_back({CPoint(x, 0), CPoint(x, height)});
    }
    if (!setOff.empty())
        windows->Lines(dc, setOff, 2 * m_gridPixels, m_gridColour);
}
