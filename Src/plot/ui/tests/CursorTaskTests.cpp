// Cursor tasks: stored and typed forms, values on vectors and polygons against numpy, the task
// list's slots, and the cursor manager's states, differences and extremes for a set of curves;
// tasks and standard cursors written to a sea and read back.

#include "plot/tests/PythonRunner.h"
#include "plot/tests/ScopeTestItem.h"
#include "plot/ui/Scope.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Sibrant/VisDataPolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The curves of testdata/cursor_tasks.py. The vector's buffer holds two more floats behind
// its 50 samples, far outside the data: reading past the last sample shows in the results.
void FillVector(CVisDataVector& v) {
    // The first copy makes the buffer 52 floats long and the second lowers the count to 50. The
    // writes to indices 50 and 51 below rely on the buffer not shrinking with the count.
    std::vector<float> samples(52);
    ASSERT_TRUE(v.CopyCurve(samples.data(), 52, 2.0f, 0.5f));
    // Gives a jagged curve with a slow rise: -11, 3.25, -5.5 and so on. Sample i lies at x = 2 +
    // 0.5 * i, so the last one is at 26.5. All values are multiples of 0.25 and exact as floats.
    for (int i = 0; i < 50; ++i)
        samples[i] = static_cast<float>(((i * 37) % 23) - 11) + 0.25f * static_cast<float>(i);
    ASSERT_TRUE(v.CopyCurve(samples.data(), 50, 2.0f, 0.5f));
    v.FDataA()[50] = 1000.f;
    v.FDataA()[51] = -1000.f;
}

void FillPolygon(CVisDataPolygon& p) {
    // The x gaps are uneven and y turns at each inner point, so a method that assumes a constant
    // step or looks only at the interval's ends gives wrong results.
    const float xs[] = {1.0f, 2.5f, 4.0f, 4.5f, 7.0f, 9.0f, 12.0f};
    const float ys[] = {3.0f, -1.0f, 6.5f, 2.0f, 8.0f, -4.0f, 5.0f};
    p.StartPolygon(7);
    for (int i = 0; i < 7; ++i)
        p.AddPoint(xs[i], ys[i]);
    p.PolygonCompleted(1);
}

struct Reference {
    // Task values: curve letter, kind, x1, x2 -> value (NaN for none).
    std::vector<std::tuple<char, int, float, float, double>> tasks;
    // Extremes between cursors: curve letter, lo, hi -> min, max.
    std::vector<std::tuple<char, float, float, double, double>> extremes;
};

// Reads blank-separated records whose first token selects the form: "M V 4 6 -2 9" is an extremes
// record, while "V 1 4 6 9" is a task of kind 1 on curve V. The task value is read as text because
// "none" cannot be extracted as a number. No output gives an empty result, which the callers check
// for.
Reference ReadReference() {
    Reference r;
    std::istringstream in(RunPython("cursor_tasks.py"));
    std::string tag;
    while (in >> tag) {
        if (tag == "M") {
            char curve = 0;
            float lo = 0, hi = 0;
            double mn = 0, mx = 0;
            in >> curve >> lo >> hi >> mn >> mx;
            r.extremes.emplace_back(curve, lo, hi, mn, mx);
            continue;
        }
        int kind = 0;
        float x1 = 0, x2 = 0;
        std::string value;
        in >> kind >> x1 >> x2 >> value;
        r.tasks.emplace_back(tag[0], kind, x1, x2, value == "none" ? std::nan("") : std::stod(value));
    }
    return r;
}

}  // namespace

// A stored line is name=letter[x1;x2], with P, X, R and A giving kinds 0, 1, 3 and 4. P is a
// single place, so its second number is dropped: P[2;9] gives 2 and 2. The form is strict: an
// empty name, a lower-case or unknown letter, a missing number, nan, inf and 1e39, which overflows
// a float, are all refused.
TEST(CursorTask, StoredFormIsReadAndWritten) {
    struct Case {
        const wchar_t* line;
        bool ok;
        const wchar_t* name;
        int kind;
        float x1, x2;
    } const cases[] = {
        {L"Max=X[1.5;3]", true, L"Max", 1, 1.5f, 3.f},
        {L"P=P[2;9]", true, L"P", 0, 2.f, 2.f},
        {L"Level 1=R[-4.25;1e3]", true, L"Level 1", 3, -4.25f, 1000.f},
        {L"Avg=A[0;0.5]", true, L"Avg", 4, 0.f, 0.5f},
        {L"=X[1;2]", false, L"", 0, 0, 0},
        {L"A=Q[1;2]", false, L"", 0, 0, 0},
        {L"A=X[1;]", false, L"", 0, 0, 0},
        {L"A=X[1]", false, L"", 0, 0, 0},
        {L"A=x[1;2]", false, L"", 0, 0, 0},
        {L"A=X[nan;2]", false, L"", 0, 0, 0},
        {L"A=X[1;inf]", false, L"", 0, 0, 0},
        {L"A=P[1e39;0]", false, L"", 0, 0, 0},
        {L"no sign", false, L"", 0, 0, 0},
        {L"", false, L"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        CnCursorAufgabe task;
        // The preset name reveals a refused line that was partly taken over.
        task.Name = L"old";
        ASSERT_EQ(c.ok, task.ZeileLesen(c.line)) << c.line;
        if (!c.ok) {
            EXPECT_EQ(CString(L"old"), task.Name) << c.line;
            continue;
        }
        EXPECT_EQ(CString(c.name), task.Name) << c.line;
        EXPECT_EQ(c.kind, task.Art) << c.line;
        EXPECT_EQ(c.x1, task.X1) << c.line;
        EXPECT_EQ(c.x2, task.X2) << c.line;
        // The written form reads back to the same task.
        CString written;
        // Comparing floats exactly after the round trip works because six decimals are enough for
        // each value in the table.
        task.ZeileSchreiben(written);
        CnCursorAufgabe again;
        ASSERT_TRUE(again.ZeileLesen(written)) << written.GetString();
        EXPECT_EQ(task.Name, again.Name);
        EXPECT_EQ(task.Art, again.Art);
        EXPECT_EQ(task.X1, again.X1);
        EXPECT_EQ(task.X2, again.X2);
    }
    CnCursorAufgabe max;
    ASSERT_TRUE(max.ZeileLesen(L"Max=X[1.5;3]"));
    CString written;
    max.ZeileSchreiben(written);
    EXPECT_EQ(CString(L"Max=X[1.500000;3.000000]"), written);
}

// Typed text is read more leniently than a stored line. A bare number is kind 0, and reading stops
// at the first thing that does not fit, leaving the remaining numbers 0: "A: 1 ; 2" stops at the
// blank and gives 1 and 0, "X: ; 2" gives 0 and 0. An unknown letter, text without a leading
// number, nan and inf are refused.
TEST(CursorTask, TypedDefinitionsAndTheirTexts) {
    struct Case {
        const wchar_t* typed;
        bool ok;
        int kind;
        float x1, x2;
        const wchar_t* text;
    } const cases[] = {
        {L"12.5", true, 0, 12.5f, 12.5f, L"12.5"},
        {L" -3 ", true, 0, -3.f, -3.f, L"-3"},
        {L"R: 10; 20", true, 3, 10.f, 20.f, L"R: 10; 20"},
        {L"X:1;2.5", true, 1, 1.f, 2.5f, L"X: 1; 2.5"},
        {L"S: 4", true, 2, 4.f, 0.f, L"S: 4; 0"},
        {L"P: 7; 9", true, 0, 7.f, 7.f, L"7"},
        {L"", false, 0, 0, 0, L""},
        {L"RR: 1; 2", false, 0, 0, 0, L""},
        {L"Z: 1; 2", false, 0, 0, 0, L""},
        {L"abc", false, 0, 0, 0, L""},
        {L"12abc", true, 0, 12.f, 12.f, L"12"},
        {L"X: ; 2", true, 1, 0.f, 0.f, L"X: 0; 0"},
        {L"X: 1; 2 junk", true, 1, 1.f, 2.f, L"X: 1; 2"},
        {L"A: 1 ; 2", true, 4, 1.f, 0.f, L"A: 1; 0"},
        {L"R:", true, 3, 0.f, 0.f, L"R: 0; 0"},
        {L"nan", false, 0, 0, 0, L""},
        {L"X: 1; inf", false, 0, 0, 0, L""},
    };
    for (const Case& c : cases) {
        CnCursorAufgabe task;
        // Preset values that no refused text would produce, so a partial write shows.
        task.Art = 2;
        task.X1 = 5, task.X2 = 6;
        ASSERT_EQ(c.ok, task.DefinitionLesen(c.typed)) << c.typed;
        if (!c.ok) {
            // A refused definition leaves the task as it was.
            EXPECT_EQ(2, task.Art) << c.typed;
            EXPECT_EQ(5.f, task.X1) << c.typed;
            continue;
        }
        EXPECT_EQ(c.kind, task.Art) << c.typed;
        EXPECT_EQ(c.x1, task.X1) << c.typed;
        EXPECT_EQ(c.x2, task.X2) << c.typed;
        CString text;
        task.BereichText(text);
        // The text is a normal form, not an echo: "X:1;2.5" comes back as "X: 1; 2.5", and kind 0
        // as its single number.
        EXPECT_EQ(CString(c.text), text) << c.typed;
    }
    CnCursorAufgabe odd;
    // Kinds run from 0 to 4; a kind beyond them has no letter and is shown as a question mark.
    odd.Art = 5;
    CString text;
    odd.BereichText(text);
    EXPECT_EQ(CString(L"?"), text);
}

TEST(CursorTask, ResetCopyAndExclusion) {
    CnCursorAufgabe task;
    task.Name = L"Peak";
    task.Exclusion = L"ref";
    task.Art = 3;
    task.X1 = 1, task.X2 = 2;
    task.Farbe = 0x123456;
    // The exclusion text matches anywhere in the curve name. A null name counts as not excluded.
    EXPECT_TRUE(task.IstAusgeschlossen(L"Gear ref 2"));
    EXPECT_FALSE(task.IstAusgeschlossen(L"Gear 2"));
    EXPECT_FALSE(task.IstAusgeschlossen(nullptr));
    CnCursorAufgabe copy(task);
    CnCursorAufgabe& same = copy;
    copy = same;  // assignment to itself
    EXPECT_EQ(CString(L"Peak"), copy.Name);
    EXPECT_EQ(0x123456u, copy.Farbe);
    // Resetting restores the defaults a new task has, including kind 0 and the colour 0xFF00FF.
    task.Zuruecksetzen();
    EXPECT_TRUE(task.Name.IsEmpty());
    EXPECT_TRUE(task.Exclusion.IsEmpty());
    EXPECT_EQ(0, task.Art);
    EXPECT_EQ(0.f, task.X2);
    EXPECT_EQ(0xFF00FFu, task.Farbe);
    // Without an exclusion text no curve is excluded.
    EXPECT_FALSE(task.IstAusgeschlossen(L"anything"));
}

TEST(CursorTask, ValuesAgreeWithNumpy) {
    CVisDataVector vector;
    FillVector(vector);
    CVisDataPolygon polygon;
    FillPolygon(polygon);
    const Reference ref = ReadReference();
    // Without this check an empty reference would let the loop run zero times and the test pass.
    ASSERT_GT(ref.tasks.size(), 30u) << "the reference script did not run";
    for (auto const& [curve, kind, x1, x2, expected] : ref.tasks) {
        CnCursorAufgabe task;
        task.Art = kind;
        task.X1 = x1;
        task.X2 = x2;
        float value = -12345;
        // The two item types share only a base class, so one operand is cast to it to give the
        // conditional expression a common type.
        const bool ok = task.WertBerechnen(curve == 'V' ? static_cast<CVisDataItem const*>(&vector) : &polygon, value);
        const std::string what = std::string(1, curve) + " kind " + std::to_string(kind) + " [" + std::to_string(x1) +
                                 "; " + std::to_string(x2) + "]";
        ASSERT_EQ(!std::isnan(expected), ok) << what;
        if (ok) {
            // The tolerance is relative above 1 and absolute below: 0.002 for an expected 20,
            // 0.0001 for 0.5.
            EXPECT_NEAR(expected, value, 1e-4 * std::max(1.0, std::fabs(expected))) << what;
        }
    }
}

TEST(CursorTask, RmsOfThreeSamplesAndItemsWithoutValues) {
    CVisDataVector v;
    const float samples[] = {3, 4, 0};
    ASSERT_TRUE(v.CopyCurve(samples, 3, 0, 1));
    CnCursorAufgabe rms;
    rms.Art = 3;
    rms.X1 = 0, rms.X2 = 2;
    float value = 0;
    ASSERT_TRUE(rms.WertBerechnen(&v, value));
    // Both ends of the interval count: (9 + 16 + 0) / 3, then the root, about 2.887.
    EXPECT_NEAR(std::sqrt(25.0 / 3.0), value, 1e-6);

    CVisDataVector empty;
    CTestArray array(0, 10, 0, 1);
    // A vector without samples, an item that is no curve and a null pointer all give false instead
    // of a value.
    EXPECT_FALSE(rms.WertBerechnen(&empty, value));
    EXPECT_FALSE(rms.WertBerechnen(&array, value));
    EXPECT_FALSE(rms.WertBerechnen(nullptr, value));
}

TEST(CursorTask, ListReusesSlotsAndGrows) {
    CnCursorAufgabenListe list;
    EXPECT_EQ(16u, list.Kapazitaet());
    std::vector<CnCursorAufgabe*> made;
    // Seventeen tasks are one more than the initial 16 slots, so the last one forces the capacity
    // to double to 32.
    for (int n = 0; n < 17; ++n) {
        made.push_back(list.NeueAufgabe());
        made.back()->Art = n % 5;
        made.back()->Name.Format(L"T%d", n);
    }
    EXPECT_EQ(17u, list.Anzahl());
    EXPECT_EQ(32u, list.Kapazitaet());
    EXPECT_EQ(made[16], &list[16]);  // growing kept the objects

    // The last task moves into the slot of the removed one.
    ASSERT_TRUE(list.AufgabeEntfernen(made[3]));
    EXPECT_EQ(16u, list.Anzahl());
    EXPECT_EQ(CString(L"T16"), list[3].Name);
    EXPECT_FALSE(list.AufgabeEntfernen(made[3]));  // now behind the count
    CnCursorAufgabe stranger;
    EXPECT_FALSE(list.AufgabeEntfernen(&stranger));

    // The next task reuses the removed object without resetting it.
    CnCursorAufgabe* again = list.NeueAufgabe();
    EXPECT_EQ(made[3], again);
    // The old name is still there, so a caller who wants a blank task must reset it, as the cursor
    // manager's NeueAufgabe does.
    EXPECT_EQ(CString(L"T3"), again->Name);

    list.AlleLoeschen();
    EXPECT_EQ(0u, list.Anzahl());
    // After clearing, even a pointer the list once handed out is refused.
    EXPECT_FALSE(list.AufgabeEntfernen(made[0]));
    CnCursorAufgabenListe empty;
    EXPECT_FALSE(empty.AufgabeEntfernen(nullptr));
}

// States[0] and States[1] belong to the two cursors, States[2] to their difference. 0 means
// nothing to show (cursor off, curve hidden or no curve), 1 means outside the curve's range and 2
// means a valid value. Values has the same first three rows, followed by the minimum and maximum
// between the cursors.
TEST(CursorManager, StatesDifferencesAndExtremesForCurves) {
    CVisDataVector vector;
    FillVector(vector);
    CVisDataPolygon polygon;
    FillPolygon(polygon);
    // The far curve starts beyond all placements, so it must give state 1. The hidden one and the
    // array span 0 to 30, so their state 0 cannot come from the range.
    CTestItem far(30, 40, 0, 1), hidden(0, 30, 0, 1);
    CTestArray array(0, 30, 0, 1);
    CnScope scope;
    const int iv = scope.NeueKurveAnmelden(&vector, false, 1, 0, 0);
    const int ip = scope.NeueKurveAnmelden(&polygon, false, 2, 0, 0);
    const int ifar = scope.NeueKurveAnmelden(&far, false, 3, 0, 0);
    const int ih = scope.NeueKurveAnmelden(&hidden, false, 4, 0, 0);
    const int ia = scope.NeueKurveAnmelden(&array, false, 5, 1, 0);
    scope.KurveAusblenden(static_cast<unsigned>(ih), true);

    std::map<std::tuple<char, float, float>, std::pair<double, double>> extremes;
    // The map compares its float keys exactly, so the bounds printed by the script must read back
    // as the same floats as the placements below.
    for (auto const& [curve, lo, hi, mn, mx] : ReadReference().extremes)
        extremes[{curve, lo, hi}] = {mn, mx};
    ASSERT_FALSE(extremes.empty()) << "the reference script did not run";

    // A reference to the scope's live data, not a snapshot: each cursor move below changes what it
    // reads.
    const CursorData_t& data = *scope.GetCursorData();
    EXPECT_EQ(2, data.Cursors);
    EXPECT_EQ(120, data.EntryCount);

    // Only cursor 1: values, no differences.
    scope.SetCursorPos(0, 4.f, true);
    EXPECT_EQ(2, data.States[0][0]);
    EXPECT_EQ(0, data.States[1][0]);
    EXPECT_EQ(0, data.States[2][iv]);

    // The vector's range ends at 2 + 50 * 0.5 = 27, one step behind its last sample, so a cursor
    // at 27 is still inside. The polygon ends at 12, so 27 and 26.1 miss it and its difference
    // state is 1. The second placement also puts cursor 1 to the right of cursor 2.
    struct Placement {
        float c1, c2;
        int vState, pState;  // difference states
    } const placements[] = {{4.f, 6.f, 2, 2}, {27.f, 2.f, 2, 1}, {9.9f, 26.1f, 2, 1}};
    for (const Placement& pl : placements) {
        scope.SetCursorPos(0, pl.c1, true);
        scope.SetCursorPos(1, pl.c2, true);
        const std::string what = std::to_string(pl.c1) + " / " + std::to_string(pl.c2);
        struct Row {
            int number;
            CVisDataItem const* item;
            int state1, state2;
        } const rows[] = {
            {iv, &vector, 2, 2}, {ip, &polygon, polygon.PosInXRange(pl.c1) ? 2 : 1, polygon.PosInXRange(pl.c2) ? 2 : 1},
            {ifar, &far, 1, 1},  {ih, &hidden, 0, 0},
            {ia, &array, 0, 0},
        };
        for (const Row& r : rows) {
            EXPECT_EQ(r.state1, data.States[0][r.number]) << what << " curve " << r.number;
            EXPECT_EQ(r.state2, data.States[1][r.number]) << what << " curve " << r.number;
            if (r.state1 == 2) {
                // Exact equality is right here, since the manager is expected to store what
                // GetValue returns.
                EXPECT_EQ(r.item->GetValue(pl.c1), data.Values[0][r.number]);
            }
            if (r.state2 == 2) {
                EXPECT_EQ(r.item->GetValue(pl.c2), data.Values[1][r.number]);
            }
        }
        EXPECT_EQ(pl.vState, data.States[2][iv]) << what;
        // One cursor outside is enough: at 27 / 2 the polygon has a value at cursor 2, yet its
        // difference is state 1.
        EXPECT_EQ(pl.pState, data.States[2][ip]) << what;
        EXPECT_EQ(1, data.States[2][ifar]) << what;
        EXPECT_EQ(0, data.States[2][ih]) << what;
        EXPECT_EQ(0, data.States[2][ia]) << what;
        // The sign follows the cursor numbers, not their places: for 27 / 2 it is the value at 2
        // minus the value at 27.
        EXPECT_EQ(vector.GetValue(pl.c2) - vector.GetValue(pl.c1), data.Values[2][iv]) << what;
        // The extremes do not depend on the order of the cursors, so the bounds are sorted before
        // the lookup: 27 / 2 becomes 2 to 27.
        const float lo = std::min(pl.c1, pl.c2), hi = std::max(pl.c1, pl.c2);
        for (auto const& [letter, number, state] : {std::tuple{'V', iv, pl.vState}, std::tuple{'P', ip, pl.pState}}) {
            if (state != 2)
                continue;
            auto found = extremes.find({letter, lo, hi});
            // Must be fatal, as the iterator is dereferenced right after.
            ASSERT_NE(extremes.end(), found) << what << " " << letter;
            EXPECT_NEAR(found->second.first, data.Values[3][number], 1e-4) << what << " " << letter;
            EXPECT_NEAR(found->second.second, data.Values[4][number], 1e-4) << what << " " << letter;
        }
    }

    // Both at one place: no differences.
    scope.SetCursorPos(1, 9.9f, true);
    // Cursor 1 still stands at 9.9 from the last placement. Both cursors have values, but an
    // interval of no width gives state 0.
    EXPECT_EQ(0, data.States[2][iv]);
    // A refresh for one curve touches only that curve.
    scope.SetCursorPos(1, 6.f, true);
    // Hiding a curve does not update the cursor data by itself: the state stays 2 until a refresh
    // names this curve or all of them.
    scope.KurveAusblenden(static_cast<unsigned>(iv), true);
    scope.Cursor().CursorWerteAktualisieren(ip);
    EXPECT_EQ(2, data.States[0][iv]);
    scope.Cursor().CursorWerteAktualisieren(iv);
    EXPECT_EQ(0, data.States[0][iv]);
    EXPECT_EQ(0, data.States[1][iv]);
    EXPECT_EQ(0, data.States[2][iv]) << "a hidden curve has no difference either";
    // A full refresh leaves no difference for the hidden curve.
    scope.Cursor().CursorWerteAktualisieren(-1);
    EXPECT_EQ(0, data.States[2][iv]);
    // The polygon covers 6 and 9.9, so the full refresh keeps its difference.
    EXPECT_EQ(2, data.States[2][ip]);
    // Indices outside 0 and 1 are ignored.
    scope.Cursor().CursorSetzen(2, 1.f, true);
    scope.Cursor().CursorSetzen(-1, 1.f, false);
    EXPECT_TRUE(scope.Cursor().IsSet(0));
    // Cursor 1 keeps its place and stays on, although -1 was told to switch off.
    EXPECT_EQ(9.9f, scope.Cursor().Position(0));
}

TEST(CursorManager, TasksAndStandardCursorsAreWrittenAndReadBack) {
    CnScope scope;
    CnCursorVerwalter& cursors = scope.Cursor();
    CnCursorAufgabe* a = cursors.NeueAufgabe();
    ASSERT_TRUE(a->ZeileLesen(L"Peak 1=X[1.5;3]"));
    a->Farbe = 0x00FF00;
    a->Exclusion = L"ref curve";
    CnCursorAufgabe* b = cursors.NeueAufgabe();
    EXPECT_EQ(0xFF00FFu, b->Farbe);  // a new task is reset
    ASSERT_TRUE(b->DefinitionLesen(L"12.25"));
    b->Name = L"At";
    // Only index 1 is set, so the saved data must tell a set cursor from an unset one.
    scope.SetCursorPos(1, -2.75f, true);

    CResourceSea sea;
    ASSERT_TRUE(sea.Create());
    scope.EinstellungenSpeichern(&sea, L"Rig");
    CResourceEntry* standard = sea.FindEntry(L"Rig-StandardCursor");
    ASSERT_NE(nullptr, standard);
    // Fields 0 and 2 hold the on switches of the two cursors, and field 3 the position of the
    // second.
    EXPECT_FALSE(standard->GetBool(0));
    EXPECT_TRUE(standard->GetBool(2));
    EXPECT_EQ(-2.75f, standard->GetFloat(3));
    EXPECT_EQ(0x0064FFC8u, standard->GetHex(5));
    CResourceList list(&sea, L"Rig-CursorAufgaben");
    // The list has one element per task, under the same "Rig" prefix as the cursor entry.
    EXPECT_EQ(2u, list.NrElements());

    CnScope other;
    other.EinstellungenLaden(&sea, L"Rig");
    CnCursorVerwalter& read = other.Cursor();
    ASSERT_EQ(2u, read.TaskCount());
    EXPECT_EQ(CString(L"Peak 1"), read.Task(0).Name);
    EXPECT_EQ(1, read.Task(0).Art);
    EXPECT_EQ(3.f, read.Task(0).X2);
    EXPECT_EQ(0x00FF00u, read.Task(0).Farbe);
    EXPECT_EQ(CString(L"ref curve"), read.Task(0).Exclusion);
    EXPECT_EQ(CString(L"At"), read.Task(1).Name);
    EXPECT_EQ(12.25f, read.Task(1).X1);
    // A single place comes back with both ends equal, as when it was typed.
    EXPECT_EQ(12.25f, read.Task(1).X2);
    EXPECT_FALSE(read.IsSet(0));
    EXPECT_TRUE(read.IsSet(1));
    EXPECT_EQ(-2.75f, read.Position(1));

    // Removing a task and saving again leaves one line.
    ASSERT_TRUE(cursors.AufgabeEntfernen(a));
    scope.EinstellungenSpeichern(&sea, L"Rig");
    // This manager still holds two tasks from the first load; loading again replaces them instead
    // of adding to them.
    EXPECT_EQ(2, read.EinstellungenLaden(&sea, L"Rig"));  // one task plus a cursor set
    EXPECT_EQ(CString(L"At"), read.Task(0).Name);
}
