#pragma once
// The scope's cursor manager: the two standard cursors, the value block that the scope hands
// out (CursorData_t: values and states at both cursors, their difference and the minimum and
// maximum between them, per curve number) and the cursor tasks, kept in the scope's settings
// under "-CursorAufgaben" and "-StandardCursor". Main thread only.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <array>
#include <memory>
#include <vector>
#include "plot/TraceonExport.h"

class CnScope;
class CResourceSea;
class CVisDataItem;
class CnCursorVerwalterDialog;

// A named evaluation at one x or over an x interval; stored as "name=K[x1;x2]" with the kind
// letter K one of "PXSRA" (point, maximum, sum, RMS, average).
class TRACEON_EXPORT CnCursorAufgabe {
public:
    static constexpr wchar_t kLetters[] = L"PXSRA";
    static constexpr COLORREF kDefaultColour = 0xFF00FF;
    enum Method {
        Punkt = 0,
        Maximum = 1,
        Sum = 2,
        Rms = 3,
        Average = 4
    };

    void Zuruecksetzen() { *this = CnCursorAufgabe(); }
    // The stored form "name=K[x1;x2]"; false (and the task unchanged) when it does not parse.
    bool ZeileLesen(CString const& text);
    void ZeileSchreiben(CString& text) const;
    // A definition as typed: "x" for a point, "K: x1; x2" for a range.
    bool DefinitionLesen(CString const& text);
    void BereichText(CString& text) const;
    bool IstAusgeschlossen(wchar_t const* curveName) const;
    // The task's value on one curve; false when it gives none.
    bool WertBerechnen(CVisDataItem const* item, float& result) const;

    CString Name;
    float X1 = 0, X2 = 0;
    int Art = 0;
    COLORREF Farbe = kDefaultColour;
    CString Exclusion;
};

// Task objects in slots; the objects beyond the count stay allocated and are reused.
class TRACEON_EXPORT CnCursorAufgabenListe {
public:
    static constexpr unsigned kStartCapacity = 16;

    CnCursorAufgabenListe() : m_slots(kStartCapacity) {}
    CnCursorAufgabenListe(CnCursorAufgabenListe const&) = delete;
    CnCursorAufgabenListe& operator=(CnCursorAufgabenListe const&) = delete;
    ~CnCursorAufgabenListe() = default;

    // Appends a slot; the object is not reset.
    CnCursorAufgabe* NeueAufgabe();
    // The last task takes the slot of the removed one.
    bool AufgabeEntfernen(CnCursorAufgabe const* task);
    void Clear() { m_count = 0; }
    void AlleLoeschen();
    unsigned Anzahl() const { return m_count; }
    unsigned Kapazitaet() const { return static_cast<unsigned>(m_slots.size()); }
    CnCursorAufgabe& operator[](unsigned n) const { return *m_slots[n]; }

private:
    std::vector<std::unique_ptr<CnCursorAufgabe>> m_slots;
    unsigned m_count = 0;
};

struct TRACEON_EXPORT CursorData_t {
    int Cursors = 2;
    int EntryCount = 120;
    int IsAnySet = 0;
    float** Values = nullptr;
    int** States = nullptr;
};

class TRACEON_EXPORT CnCursorVerwalter {
public:
    static constexpr int EntryCount = 120;
    // Rows of the value block: at cursor 1, at cursor 2, difference, minimum, maximum between.
    enum Zeile {
        AtCursor1 = 0,
        AtCursor2 = 1,
        Difference = 2,
        Minimum = 3,
        Maximum = 4
    };

    // Fills the scope's value block.
    CnCursorVerwalter(CnScope* scope, CursorData_t& data);
    CnCursorVerwalter(CnCursorVerwalter const&) = delete;
    CnCursorVerwalter& operator=(CnCursorVerwalter const&) = delete;
    ~CnCursorVerwalter();

    // index 0 or 1; others are ignored.
    void CursorSetzen(int index, float position, bool set);
    bool IsSet(int index) const { return index == 0 || index == 1 ? m_set[index] : false; }
    float Position(int index) const { return index == 0 || index == 1 ? m_position[index] : 0.f; }
    COLORREF Farbe(int index) const { return m_colour[index & 1]; }
    bool IsAnySet() const { return m_anySet; }
    // n <= 0: all curves; otherwise curve number n only.
    void CursorWerteAktualisieren(int n);
    float Wert(Zeile row, int curve) const { return m_values[row][curve]; }
    int State(Zeile row, int curve) const { return m_states[row][curve]; }

    // Reads tasks and standard cursors; the number of tasks plus 1 when a cursor is set.
    int EinstellungenLaden(CResourceSea* sea, wchar_t const* prefix);
    void EinstellungenSpeichern(CResourceSea* sea, wchar_t const* prefix) const;
    unsigned TaskCount() const { return m_tasks.Anzahl(); }
    CnCursorAufgabe const& Task(unsigned n) const { return m_tasks[n]; }
    CnCursorAufgabenListe& Tasks() { return m_tasks; }
    // Appends a reset task.
    CnCursorAufgabe* NeueAufgabe();
    bool AufgabeEntfernen(CnCursorAufgabe const* task) { return m_tasks.AufgabeEntfernen(task); }

    // Both cursors at once (the dialog's Apply); the values are not refreshed.
    void SetCursorState(bool set1, float position1, bool set2, float position2);

    // The cursor values dialog.
    void DialogZeigen();
    void DialogSchliessen();
    bool IsDialogVisible() const;
    CnCursorVerwalterDialog& Dialog() { return *m_dialog; }

private:
    void AnyRecompute();
    void UpdateCurve(int cursor, int number);
    void UpdateDifference(int number);
    void ComputeValues(int n);

    CnScope* m_scope;
    CursorData_t& m_data;
    std::array<bool, 2> m_set{};
    std::array<float, 2> m_position{};
    std::array<COLORREF, 2> m_colour{0x0064C8FF, 0x0064FFC8};
    bool m_anySet = false;
    std::array<std::array<float, EntryCount>, 5> m_values{};
    std::array<std::array<int, EntryCount>, 5> m_states{};
    std::array<float*, 5> m_valueRows{};
    std::array<int*, 5> m_stateRows{};
    CnCursorAufgabenListe m_tasks;
    std::unique_ptr<CnCursorVerwalterDialog> m_dialog;
};
