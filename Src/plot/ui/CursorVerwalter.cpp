/*
 * Keeps two cursors and a list of cursor tasks for a scope, computes curve values for them and
 * stores both as settings. A task is parsed from text and evaluates one data item at a point or
 * over an interval. For the cursors, ComputeValues fills tables with one row per quantity and one
 * column per curve number, first the values at each cursor, then the differences built from them.
 * The caller's CursorData_t points straight into these tables, and the dialog is told after each
 * refresh. In the cursor rows, state 0 means not considered, 1 considered without a value, and 2 a
 * valid value.
 */
#include "plot/ui/CursorVerwalter.h"

#include "plot/ui/CursorVerwalterDialog.h"
#include "plot/ui/Scope.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"
#include "numeric/VectorStatistics.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {

// Index of a kind letter, -1 for any other character.
int KindOfLetter(wchar_t letter) {
    // The zero character is excluded first, because wcschr would find the end of the string and
    // return an index behind the last letter.
    const wchar_t* found = letter ? std::wcschr(CnCursorAufgabe::kLetters, letter) : nullptr;
    return found ? static_cast<int>(found - CnCursorAufgabe::kLetters) : -1;
}

// Arrays and grids are left out, as are hidden curves and curves without data.
bool IsUsableCurve(CnScopeCurve const* c) {
    return c && c->Sichtbar && c->Daten && !c->Daten->DtIsArray() && !c->Daten->DtIsGrid();
}

}  // namespace

// Reads the form name=letter[x1;x2], as ZeileSchreiben writes it. The members are assigned only
// after every check has passed, so a refused line leaves the task as it was.
bool CnCursorAufgabe::ZeileLesen(CString const& text) {
    const wchar_t* line = text.GetString();
    const wchar_t* equals = std::wcschr(line, L'=');
    // A name before the sign and more than five characters behind it.
    if (!equals || equals == line || std::wcslen(equals + 1) <= 5)
        return false;
    const int kind = KindOfLetter(equals[1]);
    if (kind < 0)
        return false;
    float x1 = 0, x2 = 0;
    // A position that is not finite is refused, as in a typed definition.
    if (std::swscanf(equals + 2, L"[%f;%f]", &x1, &x2) < 2 || !std::isfinite(x1) || !std::isfinite(x2))
        return false;
    Name = CString(line, static_cast<int>(equals - line));
    Art = kind;
    X1 = x1;
    // A point has one position, so both ends are kept equal whatever the second number says.
    X2 = Art == Punkt ? x1 : x2;
    return true;
}

void CnCursorAufgabe::ZeileSchreiben(CString& text) const {
    // A kind outside 0 to 4 is written as a question mark instead of reading past the letters.
    // Positions 1.5 and 2 are stored as [1.500000;2.000000].
    const wchar_t letter = Art >= 0 && Art < 5 ? kLetters[Art] : L'?';
    text.Format(L"%s=%c[%f;%f]", Name.GetString(), letter, static_cast<double>(X1), static_cast<double>(X2));
}

// Accepts a bare number such as "2.5" for a point, or a letter, a colon and two numbers separated
// by a semicolon. Name, colour and exclusion are not touched, and a refused text changes nothing.
bool CnCursorAufgabe::DefinitionLesen(CString const& text) {
    const wchar_t* s = text.GetString();
    if (!s || !*s)
        return false;
    const wchar_t* colon = std::wcschr(s, L':');
    float x1 = 0, x2 = 0;
    if (!colon) {
        if (std::swscanf(s, L"%f", &x1) != 1 || !std::isfinite(x1))
            return false;
        Art = Punkt;
        X1 = X2 = x1;
        return true;
    }
    // The colon must be the second character, so exactly one letter stands before it.
    if (colon != s + 1)
        return false;
    const int kind = KindOfLetter(s[0]);
    if (kind < 0)
        return false;
    // A short reading keeps the zeros; a number that is not finite is refused.
    std::swscanf(s + 2, L"%f;%f", &x1, &x2);
    if (!std::isfinite(x1) || !std::isfinite(x2))
        return false;
    Art = kind;
    X1 = x1;
    X2 = kind == Punkt ? x1 : x2;
    return true;
}

// Writes the form that DefinitionLesen reads back; the blanks after colon and semicolon are
// skipped there by %f. The question mark for an unknown kind is refused by it.
void CnCursorAufgabe::BereichText(CString& text) const {
    if (Art < 0 || Art >= 5)
        text = L"?";
    else if (Art == Punkt)
        text.Format(L"%g", static_cast<double>(X1));
    else
        text.Format(L"%c: %g; %g", kLetters[Art], static_cast<double>(X1), static_cast<double>(X2));
}

bool CnCursorAufgabe::IstAusgeschlossen(wchar_t const* curveName) const {
    // The exclusion matches anywhere in the name and respects case. An empty one has to be tested
    // first, since wcsstr finds an empty text in every name.
    return !Exclusion.IsEmpty() && curveName && std::wcsstr(curveName, Exclusion.GetString());
}

// Returns false when there is no value to show, so the caller must check it before using result.
bool CnCursorAufgabe::WertBerechnen(CVisDataItem const* item, float& result) const {
    if (!item)
        return false;
    if (item->DtIsVector()) {
        auto const* v = static_cast<CVisDataVector const*>(item);
        const int length = static_cast<int>(v->DLen());
        if (length == 0 || !v->FData())
            return false;
        if (Art == Punkt) {
            int i = 0;
            if (!v->GetIndexValidate(X1, i))
                return false;
            result = (*v)[static_cast<unsigned>(i)];
            return true;
        }
        const int last = length - 1;
        int i1 = v->GetIndexA(X1), i2 = v->GetIndexA(X2);
        // No value if the interval lies wholly beside the samples or runs backwards. Partial
        // overlap is allowed: with 10 samples, indices -3 and 4 are cut to 0 and 4, which gives 5
        // samples. The check comes before the clamping, which would otherwise turn an interval
        // outside into an edge sample.
        if (i2 < 0 || i1 > last || i2 < i1)
            return false;
        i1 = std::clamp(i1, 0, last);
        i2 = std::clamp(i2, 0, last);
        const unsigned n = static_cast<unsigned>(i2 - i1 + 1);
        const float* samples = v->FData() + i1;
        switch (Art) {
        case Sum: result = DVL::VectorSum(samples, n, 1); break;
        // The samples 3 and 4 give the root of 25 / 2, about 3.54.
        case Rms: result = std::sqrt(DVL::VectorSqrSum(samples, n, 1) / static_cast<float>(n)); break;
        case Average: result = DVL::VectorSum(samples, n, 1) / static_cast<float>(n); break;
        default: {
            float lo = 0;
            // The minimum goes to lo and is dropped; the maximum is written straight into result.
            DVL::VectorMinMax(samples, n, 1, lo, result);
        }
        }
        return true;
    }
    if (item->DtIsPolygon()) {
        auto const* p = static_cast<CVisDataPolygon const*>(item);
        const float xmin = item->XRange().first, xmax = item->XRange().second;
        if (Art == Punkt) {
            // Written as a negated test so that a position that is not a number is refused as
            // well.
            if (!(xmin <= X1 && X1 <= xmax))
                return false;
            result = item->GetValue(X1);
            return true;
        }
        // Among the interval kinds, a polygon supports only the maximum.
        if (Art != Maximum || xmin > X2 || X1 > xmax)
            return false;
        unsigned i = 0;
        const unsigned points = p->NPoints();
        // Relies on the points being sorted by x. With points at 0, 2, 5 and 9, the interval 1 to
        // 6 uses 2 and 5, while 3 to 4 contains none.
        while (i < points && p->Point(i) < X1)
            ++i;
        // Only points inside the interval count: none there gives no value.
        if (i == points || p->Point(i) > X2)
            return false;
        // Starting from the first point's value, not from 0, keeps the maximum right when all
        // values are negative.
        result = p->Value(i);
        for (; i < points && p->Point(i) <= X2; ++i)
            result = std::max(result, p->Value(i));
        return true;
    }
    return false;
}

CnCursorAufgabe* CnCursorAufgabenListe::NeueAufgabe() {
    // The array at least doubles when full. Tasks live on the heap, so pointers handed out earlier
    // stay valid while it grows.
    if (m_count == m_slots.size())
        m_slots.resize(std::max<size_t>(kStartCapacity, m_slots.size() * 2));
    auto& slot = m_slots[m_count];
    // A slot behind the count may still hold a removed task, which is handed out again with its
    // old contents. The caller has to reset or overwrite it.
    if (!slot)
        slot = std::make_unique<CnCursorAufgabe>();
    ++m_count;
    return slot.get();
}

bool CnCursorAufgabenListe::AufgabeEntfernen(CnCursorAufgabe const* task) {
    for (unsigned n = 0; n < m_count; ++n) {
        if (m_slots[n].get() != task)
            continue;
        // The last task takes the free place, so the order changes: removing B from A B C D leaves
        // A D C. The removed object stays in its slot for reuse.
        std::swap(m_slots[n], m_slots[m_count - 1]);
        --m_count;
        return true;
    }
    return false;
}

void CnCursorAufgabenListe::AlleLoeschen() {
    // Unlike removal, this destroys the tasks, so all pointers to them become invalid. The slot
    // array keeps its size.
    for (auto& slot : m_slots)
        slot.reset();
    m_count = 0;
}

CnCursorVerwalter::CnCursorVerwalter(CnScope* scope, CursorData_t& data) : m_scope(scope), m_data(data) {
    for (int row = 0; row < 5; ++row) {
        // The caller's structure receives pointers to these rows, not copies. New values are
        // visible there at once, but only as long as this object lives.
        m_valueRows[row] = m_values[row].data();
        m_stateRows[row] = m_states[row].data();
    }
    m_data.Cursors = 2;
    m_data.EntryCount = EntryCount;
    m_data.IsAnySet = 0;
    m_data.Values = m_valueRows.data();
    m_data.States = m_stateRows.data();
    m_dialog = std::make_unique<CnCursorVerwalterDialog>(scope, this);
}

CnCursorVerwalter::~CnCursorVerwalter() = default;

void CnCursorVerwalter::DialogZeigen() { m_dialog->Zeigen(); }

void CnCursorVerwalter::DialogSchliessen() { m_dialog->Schliessen(); }

bool CnCursorVerwalter::IsDialogVisible() const { return m_dialog->IsOpen(); }

// Changes only the cursors and their own column 0. The curve columns keep their old contents until
// CursorWerteAktualisieren runs.
void CnCursorVerwalter::SetCursorState(bool set1, float position1, bool set2, float position2) {
    m_set = {set1, set2};
    m_position = {position1, position2};
    m_states[AtCursor1][0] = set1 ? 2 : 0;
    m_states[AtCursor2][0] = set2 ? 2 : 0;
    AnyRecompute();
}

// Has to follow every change to m_set, so that the member and the flag in the shared structure
// agree.
void CnCursorVerwalter::AnyRecompute() {
    m_anySet = m_set[0] || m_set[1];
    m_data.IsAnySet = m_anySet ? 1 : 0;
}

void CnCursorVerwalter::CursorSetzen(int index, float position, bool set) {
    if (index != 0 && index != 1)
        return;
    m_position[index] = position;
    m_set[index] = set;
    m_states[index][0] = set ? 2 : 0;
    // This must come before the refresh, which returns at once if no cursor is set. When the last
    // cursor is cleared, the dialog therefore learns of it only through the two calls at the end.
    AnyRecompute();
    CursorWerteAktualisieren(-1);
    m_dialog->AnzeigeUebernehmen();
    m_dialog->ListenAktualisieren(-1);
}

void CnCursorVerwalter::UpdateCurve(int cursor, int number) {
    // Column 0 belongs to the cursor position itself, so curve numbers start at 1 and must stay
    // below EntryCount.
    if (number <= 0 || number >= EntryCount)
        return;
    m_states[cursor][number] = 0;
    const CnScopeCurve* c = m_scope ? m_scope->FindeKurve(number) : nullptr;
    if (!IsUsableCurve(c))
        return;
    m_states[cursor][number] = 1;
    const float x = m_position[cursor];
    if (c->Daten->PosInXRange(x)) {
        m_values[cursor][number] = c->Daten->GetValue(x);
        m_states[cursor][number] = 2;
    }
}

// Needs both cursor rows to be up to date, so UpdateCurve has to run for both cursors first.
// Without two valid values the state stays 1.
void CnCursorVerwalter::UpdateDifference(int number) {
    if (number <= 0 || number >= EntryCount)
        return;
    m_states[Difference][number] = 1;
    if (m_states[AtCursor1][number] != 2 || m_states[AtCursor2][number] != 2)
        return;
    // The second cursor minus the first: 5 at the first and 3 at the second give -2.
    m_values[Difference][number] = m_values[AtCursor2][number] - m_values[AtCursor1][number];
    m_states[Difference][number] = 2;

    const CnScopeCurve* c = m_scope->FindeKurve(number);
    if (!c || !c->Daten)
        return;
    // The first cursor may stand to the right of the second, so the ends are sorted for the
    // minimum and maximum.
    const float lo = std::min(m_position[0], m_position[1]);
    const float hi = std::max(m_position[0], m_position[1]);
    float& minimum = m_values[Minimum][number];
    float& maximum = m_values[Maximum][number];
    if (c->Daten->DtIsVector()) {
        auto const* v = static_cast<CVisDataVector const*>(c->Daten);
        const int last = static_cast<int>(v->DLen()) - 1;
        if (last < 0 || !v->FData())
            return;
        // The indices are kept inside the samples: a cursor may stand on the range's end.
        const int i1 = std::clamp(v->GetIndexA(lo), 0, last);
        const int i2 = std::clamp(v->GetIndexA(hi), i1, last);
        DVL::VectorMinMax(v->FData() + i1, static_cast<unsigned>(i2 - i1 + 1), 1, minimum, maximum);
    } else if (c->Daten->DtIsPolygon()) {
        auto const* p = static_cast<CVisDataPolygon const*>(c->Daten);
        unsigned i1 = 0, i2 = 0;
        if (p->GetIndexInterval(lo, hi, i1, i2)) {
            // Points are stored as x, y pairs, hence the offset of 1 and the step of 2. From point
            // 3 on, the first y value is at index 7.
            DVL::VectorMinMax(p->FData() + 2 * i1 + 1, i2 - i1 + 1, 2, minimum, maximum);
        } else {
            // Without an interval of points, the extremes come from the values at the two cursors.
            minimum = p->GetValue(lo);
            maximum = p->GetValue(hi);
            if (maximum < minimum)
                std::swap(minimum, maximum);
        }
    }
}

// A positive n refreshes the curve with that number; 0 or a negative n refreshes all curves.
void CnCursorVerwalter::CursorWerteAktualisieren(int n) {
    if (!m_anySet || !m_scope)
        return;
    ComputeValues(n);
    m_dialog->ListenAktualisieren(-1);
}

void CnCursorVerwalter::ComputeValues(int n) {
    for (int cursor = 0; cursor < 2; ++cursor) {
        if (n <= 0) {
            // A full refresh clears the row first, so curves that have been removed leave no old
            // state. A cursor that is not set keeps the empty row.
            m_states[cursor].fill(0);
            if (!m_set[cursor])
                continue;
            m_values[cursor][0] = m_position[cursor];
            m_states[cursor][0] = 2;
            for (CnScopeCurve* c = m_scope->DieKurvenListe().Head(); c; c = CnScopeCurveList::Next(c))
                UpdateCurve(cursor, c->Id);
        } else if (m_set[cursor]) {
            UpdateCurve(cursor, n);
        }
    }
    // Differences need both cursors at different places; without them none are shown.
    if (!m_set[0] || !m_set[1] || m_position[0] == m_position[1]) {
        if (n <= 0)
            m_states[Difference].fill(0);
        return;
    }
    if (n > 0) {
        // A curve that is not considered has no difference either.
        if (IsUsableCurve(m_scope->FindeKurve(n)))
            UpdateDifference(n);
        else if (n < EntryCount)
            m_states[Difference][n] = 0;
        return;
    }
    // A curve no longer shown keeps no difference from an earlier refresh.
    m_states[Difference].fill(0);
    for (CnScopeCurve* c = m_scope->DieKurvenListe().Head(); c; c = CnScopeCurveList::Next(c))
        if (IsUsableCurve(c))
            UpdateDifference(c->Id);
}

CnCursorAufgabe* CnCursorVerwalter::NeueAufgabe() {
    CnCursorAufgabe* task = m_tasks.NeueAufgabe();
    // The list may return a used task, so it is reset before the caller sees it.
    task->Zuruecksetzen();
    return task;
}

// The old tasks are dropped even if there is no source. The result counts the tasks plus one if
// any cursor is set: three tasks with one or two cursors give 4.
int CnCursorVerwalter::EinstellungenLaden(CResourceSea* sea, wchar_t const* prefix) {
    m_tasks.Clear();
    if (!sea)
        return 0;
    const CString base(prefix ? prefix : L"");
    CResourceList list(sea, (base + L"-CursorAufgaben").GetString());
    for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        // Reading into a local task first means that an unreadable line takes no place in the
        // list.
        CnCursorAufgabe task;
        if (!line || !task.ZeileLesen(line->GetStringFb(0, L"")))
            continue;
        task.Farbe = static_cast<COLORREF>(line->GetHexFb(1, CnCursorAufgabe::kDefaultColour));
        task.Exclusion = line->GetStringFb(2, L"");
        *m_tasks.NeueAufgabe() = task;
    }
    // Without this entry the cursors stay as they were. The fields 0 to 5 must keep the order used
    // in EinstellungenSpeichern.
    if (CResourceEntry* e = sea->FindEntry((base + L"-StandardCursor").GetString())) {
        m_set[0] = e->GetBoolFb(0, false);
        m_position[0] = e->GetFloatFb(1, 0);
        m_set[1] = e->GetBoolFb(2, false);
        m_position[1] = e->GetFloatFb(3, 0);
        m_colour[0] = static_cast<COLORREF>(e->GetHexFb(4, m_colour[0]));
        m_colour[1] = static_cast<COLORREF>(e->GetHexFb(5, m_colour[1]));
        m_states[AtCursor1][0] = m_set[0] ? 2 : 0;
        m_states[AtCursor2][0] = m_set[1] ? 2 : 0;
    }
    AnyRecompute();
    return static_cast<int>(m_tasks.Anzahl()) + (m_anySet ? 1 : 0);
}

void CnCursorVerwalter::EinstellungenSpeichern(CResourceSea* sea, wchar_t const* prefix) const {
    if (!sea)
        return;
    const CString base(prefix ? prefix : L"");
    CResourceList list(sea, (base + L"-CursorAufgaben").GetString());
    // The stored list is emptied first, so tasks that no longer exist do not come back at the next
    // load.
    list.RemoveAll();
    for (unsigned n = 0; n < m_tasks.Anzahl(); ++n) {
        CResourceEntry* line = list.AddLineTail();
        // If no line can be added, the remaining tasks are skipped, but the cursor settings below
        // are still saved.
        if (!line)
            break;
        CString stored;
        m_tasks[n].ZeileSchreiben(stored);
        line->SetText(stored, 0);
        line->SetHex(m_tasks[n].Farbe, 1);
        line->SetText(m_tasks[n].Exclusion, 2);
    }
    const CString key = base + L"-StandardCursor";
    CResourceEntry* e = sea->FindEntry(key.GetString());
    if (!e)
        e = sea->CreateEntry(key.GetString(), 0);
    if (!e)
        return;
    e->SetBool(m_set[0], 0);
    e->SetFloat(m_position[0], 1);
    e->SetBool(m_set[1], 2);
    e->SetFloat(m_position[1], 3);
    e->SetHex(m_colour[0], 4);
    e->SetHex(m_colour[1], 5);
}
