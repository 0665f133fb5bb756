/*
 * Keeps a table of curve values at two cursors, plus a row of second-minus-first differences, and
 * publishes it through pointers in m_data. Entry 0 of a cursor row is the cursor's own position,
 * entry n the value of curve n. State 2 marks a valid value, 1 a usable curve without one at that
 * place, 0 nothing. CursorSetzen refreshes the table, while loading settings changes positions and
 * flags and leaves the curve values to CursorWerteAktualisieren.
 */
#include "plot/CursorVerwalter.h"

#include "plot/Scope.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceSea.h"

#include <cwchar>

bool CnCursorAufgabe::ZeileLesen(CString const& text) {
    const wchar_t* line = text.GetString();
    const wchar_t* equals = std::wcschr(line, L'=');
    // A name before the sign and more than five characters behind it.
    if (!equals || equals == line || std::wcslen(equals + 1) <= 5)
        return false;
    // The letter's place in Buchstaben becomes Art, so reordering that string changes the meaning
    // of stored lines.
    const wchar_t* letter = std::wcschr(Buchstaben, equals[1]);
    if (!letter || *letter == 0)
        return false;
    float x1 = 0, x2 = 0;
    if (std::swscanf(equals + 2, L"[%f;%f]", &x1, &x2) < 2)
        return false;
    // Fields are written only after the checks have passed, so a rejected line leaves the object
    // as it was.
    Name = CString(line, static_cast<int>(equals - line));
    Art = static_cast<int>(letter - Buchstaben);
    X1 = x1;
    // Art 0 has a single position, though the text must still carry two numbers: [3;7] gives X1 =
    // X2 = 3.
    X2 = Art == 0 ? x1 : x2;
    return true;
}

CnCursorVerwalter::CnCursorVerwalter(CnScope* scope, CursorData_t& data) : m_scope(scope), m_data(data) {
    for (int row = 0; row < 5; ++row) {
        // These pointers lead into rows owned by this object, so m_data must not be read through
        // them once it is gone.
        m_valueRows[row] = m_values[row].data();
        m_stateRows[row] = m_states[row].data();
    }
    m_data.Cursors = 2;
    m_data.Eintraege = Eintraege;
    m_data.IrgendeinerGesetzt = 0;
    m_data.Werte = m_valueRows.data();
    m_data.Zustaende = m_stateRows.data();
}

void CnCursorVerwalter::AnyRecompute() {
    m_anySet = m_set[0] || m_set[1];
    m_data.IrgendeinerGesetzt = m_anySet ? 1 : 0;
}

void CnCursorVerwalter::CursorSetzen(int index, float position, bool set) {
    if (index != 0 && index != 1)
        return;
    m_position[index] = position;
    m_set[index] = set;
    m_states[index][0] = set ? 2 : 0;
    // Needed before the refresh, which returns at once while m_anySet is false.
    AnyRecompute();
    CursorWerteAktualisieren(-1);
}

void CnCursorVerwalter::KurveAktualisieren(int cursor, int number) {
    if (number <= 0 || number >= Eintraege)
        return;
    // Cleared before the checks, so a curve that was hidden or removed loses its old state.
    m_states[cursor][number] = 0;
    const CnScopeCurve* c = m_scope ? m_scope->FindeKurve(number) : nullptr;
    if (!c || !c->Sichtbar || !c->Daten || c->Daten->DtIsArray() || c->Daten->DtIsGrid())
        return;
    m_states[cursor][number] = 1;
    const float x = m_position[cursor];
    if (c->Daten->PosInXRange(x)) {
        m_values[cursor][number] = c->Daten->GetValue(x);
        m_states[cursor][number] = 2;
    }
}

void CnCursorVerwalter::DifferenzAktualisieren(int number) {
    if (number <= 0 || number >= Eintraege)
        return;
    m_states[Differenz][number] = 1;
    if (m_states[AmCursor1][number] == 2 && m_states[AmCursor2][number] == 2) {
        // A curve at 3 under the first cursor and 5 under the second gives 2.
        m_values[Differenz][number] = m_values[AmCursor2][number] - m_values[AmCursor1][number];
        m_states[Differenz][number] = 2;
    }
}

void CnCursorVerwalter::CursorWerteAktualisieren(int n) {
    if (!m_anySet || !m_scope)
        return;
    for (int cursor = 0; cursor < 2; ++cursor) {
        if (n <= 0) {
            // Cleared before m_set is tested, so a cursor that is off leaves no curve marked in
            // its row.
            m_states[cursor].fill(0);
            if (!m_set[cursor])
                continue;
            m_values[cursor][0] = m_position[cursor];
            m_states[cursor][0] = 2;
            for (CnScopeCurve* c = m_scope->DieKurvenListe().Kopf(); c; c = CnScopeCurveList::Naechste(c))
                KurveAktualisieren(cursor, c->Id);
        } else if (m_set[cursor]) {
            KurveAktualisieren(cursor, n);
        }
    }
    // Differences need both cursors at different places.
    if (!m_set[0] || !m_set[1] || m_position[0] == m_position[1])
        return;
    if (n > 0) {
        DifferenzAktualisieren(n);
        return;
    }
    for (CnScopeCurve* c = m_scope->DieKurvenListe().Kopf(); c; c = CnScopeCurveList::Naechste(c))
        if (c->Sichtbar && c->Daten && !c->Daten->DtIsArray() && !c->Daten->DtIsGrid())
            DifferenzAktualisieren(c->Id);
}

// m_taskCount tells how many entries of m_tasks are in use. After a load resets it, existing
// objects are handed out again with their old fields, so the caller must overwrite them
// completely.
CnCursorAufgabe* CnCursorVerwalter::NeueAufgabe() {
    if (m_taskCount == m_tasks.size())
        m_tasks.push_back(std::make_unique<CnCursorAufgabe>());
    return m_tasks[m_taskCount++].get();
}

int CnCursorVerwalter::EinstellungenLaden(CResourceSea* sea, wchar_t const* prefix) {
    m_taskCount = 0;
    if (!sea)
        return 0;
    const CString base(prefix ? prefix : L"");
    CResourceList list(sea, (base + L"-CursorAufgaben").GetString());
    for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        CnCursorAufgabe task;
        if (!line || !task.ZeileLesen(line->GetStringFb(0, L"")))
            continue;
        task.Farbe = static_cast<COLORREF>(line->GetHexFb(1, CnCursorAufgabe::StandardFarbe));
        task.Ausschluss = line->GetStringFb(2, L"");
        *NeueAufgabe() = task;
    }
    if (CResourceEntry* e = sea->FindEntry((base + L"-StandardCursor").GetString())) {
        m_set[0] = e->GetBoolFb(0, false);
        m_position[0] = e->GetFloatFb(1, 0);
        m_set[1] = e->GetBoolFb(2, false);
        m_position[1] = e->GetFloatFb(3, 0);
        m_colour[0] = static_cast<COLORREF>(e->GetHexFb(4, m_colour[0]));
        m_colour[1] = static_cast<COLORREF>(e->GetHexFb(5, m_colour[1]));
        m_states[AmCursor1][0] = m_set[0] ? 2 : 0;
        m_states[AmCursor2][0] = m_set[1] ? 2 : 0;
    }
    AnyRecompute();
    // Three tasks and one set cursor give 4; a second set cursor adds nothing.
    return static_cast<int>(m_taskCount) + (m_anySet ? 1 : 0);
}
