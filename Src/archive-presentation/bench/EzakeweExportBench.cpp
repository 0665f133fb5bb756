// The single-value protocol of one box over 10 000 measurements, and the group table of 500
// boxes over 2 000 measurements into a UTF-16 file, each against plain formatted writes of the
// same numbers (into a text, and into a file of the same kind). Target: at most 2 times the
// plain writes. The protocol's lines and the file's value cells are checked.

#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-boxes/DatenBoxEzakewe.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "Sibrant/SigPairs.h"
#include "file-services/UnicodeFile.h"

#include "platform/testing/TempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Builds the box tree both benchmarks run on: a root, one group below it and one box for each
// parameter, each box with a reference to every measurement. The constructor does all of this, so
// none of it falls into the timed loops. The boxes are reached through boxen and boxListe, but
// they are deleted through liste.
struct ExportBaum {
    ExportBaum(int boxen, int anzahl) {
        wurzel.Initialisieren(&sammlung, 1, 0);
        // The root is its own root and points to the list in this same struct. A copied or moved
        // tree would go on pointing into the old object, so it has to stay where it was built.
        wurzel.wurzel = &wurzel;
        wurzel.boxListe = &liste;
        gruppe.Initialisieren(&sammlung, 2, 19);
        wurzel.UnterboxEinfuegen(&gruppe, nullptr);
        for (int m = 0; m < anzahl; ++m) {
            CMessungReferenz* messung = sammlung.NeueMessung();
            CString serie;
            serie.Format(L"S%06d", m);
            // Each measurement gets its own serial number: m = 9999 becomes S009999, the text the
            // protocol benchmark looks for to see that the last measurement was written.
            messung->EigenschaftenSetzen(1700000000 + m, serie, L"T", L"", L"B", L"");
            messungen.push_back(messung);
        }
        for (int b = 0; b < boxen; ++b) {
            CString parameter;
            parameter.Format(L"P%03d", b);
            // The boxes differ in the parameter alone, P000 to P499 in the large tree; b = 7 gives
            // P007.
            CQuinterMFC const q(L"M", L"K", L"L", L"I", parameter.GetString(), L"S");
            auto* box = static_cast<CDatenBoxEzakewe*>(gruppe.EzakeweBoxHolen(q, 0));
            for (int m = 0; m < anzahl; ++m) {
                // The remainder runs from 0 to 1000, so the values lie between 10.00 and 20.00 in
                // steps of 0.01. For m = 3 and b = 2 it is 111 + 22 = 133, which gives 11.33. As
                // 37 and 1001 share no factor, a box repeats a value after 1001 measurements at
                // the earliest.
                float const wert = 10.0f + 0.01f * static_cast<float>((m * 37 + b * 11) % 1001);
                box->WerteSetzen(box->NeueReferenz(messungen[size_t(m)], 0), wert, 15.0f, float(m % 50), 0.0f, L"dB",
                                 nullptr);
            }
            box->Extrahieren(nullptr, 0);
            // The constructor's parameter boxen hides the member of the same name, hence this->.
            this->boxen.push_back(box);
            // The table export takes a CObList, so the same boxes are listed here a second time,
            // in the order of the vector. This list does not own them; deleting through it as well
            // would free each box twice.
            boxListe.AddTail(box);
        }
    }
    ~ExportBaum() {
        // Nothing above adds to liste directly: it is filled through wurzel.boxListe. GetNext
        // moves pos on before the box is deleted, and the list itself frees its nodes but not the
        // objects they point to.
        for (POSITION pos = liste.GetHeadPosition(); pos != nullptr;)
            delete static_cast<CDatenBox*>(liste.GetNext(pos));
    }
    // Declared first and so destroyed last: the root and the group were initialised with a pointer
    // to this collection.
    CMessungReferenzSammlung sammlung;
    CObList liste;
    CDatenBoxWurzel wurzel;
    CDatenBox gruppe;
    std::vector<CMessungReferenz*> messungen;
    std::vector<CDatenBoxEzakewe*> boxen;
    CObList boxListe;
};

double ExSekunden(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Even rounds run a first and odd rounds b first, so that warm caches or a drifting clock speed do
// not favour the same side each time. The caller counts the rounds up.
template <class A, class B>
void Abwechselnd(int durchgang, A const& a, B const& b) {
    if (durchgang % 2 == 0) {
        a();
        b();
    } else {
        b();
        a();
    }
}

// Both sides are timed with their own clock readings and summed apart. The time the benchmark
// library reports covers both together and the check, so the ratio has to be read from the
// counters.
void BM_EzakeweProtokollGegenFormat(benchmark::State& state) {
    constexpr int kMessungen = 10000;
    ExportBaum baum(1, kMessungen);
    CDatenBoxEzakewe* box = baum.boxen[0];
    double protokoll = 0, format = 0;
    int durchgang = 0;
    CString schlicht;
    for (auto _ : state) {
        Abwechselnd(
            durchgang++,
            [&] {
                auto const start = std::chrono::steady_clock::now();
                box->ProtokollErstellen(0);
                protokoll += ExSekunden(std::chrono::steady_clock::now() - start);
            },
            [&] {
                auto const start = std::chrono::steady_clock::now();
                schlicht.Empty();
                CDatenReferenzBox const& refs = *box->datenReferenzBox;
                CString zeile;
                for (unsigned i = 0; i < refs.Anzahl(); ++i) {
                    CDatenReferenz const* r = refs.DReferenz(i);
                    // The protocol's four numbers: value, limit, position and learned average.
                    zeile.Format(L"%5.2f  %5.2f  %5.2f  %5.2f\r\n", double(r->FWert()), double(r->FGrenze()),
                                 double(r->FPosition()), double(r->FLernMW()));
                    schlicht += zeile;
                }
                format += ExSekunden(std::chrono::steady_clock::now() - start);
            });
        // Makes the finished text count as used, so that the compiler cannot drop the formatting
        // that is being timed.
        benchmark::DoNotOptimize(schlicht.GetString());
        // One line per measurement besides the head and the two statistics lines.
        if (box->zeilen.size() != kMessungen + 3 || box->allePunkte == nullptr ||
            box->allePunkte->NPaare() != kMessungen || box->protokollText.Find(L"S009999") < 0) {
            state.SkipWithError("the protocol does not hold every measurement");
            // SkipWithError marks the run as failed but does not leave a range-based loop, so the
            // break is needed.
            break;
        }
    }
    state.counters["protokoll_s"] = protokoll / double(state.iterations());
    state.counters["format_s"] = format / double(state.iterations());
    // Both sums cover the same rounds, so the ratio needs no division by their number. The target
    // below is reported beside it and not enforced: a slower run still passes.
    state.counters["verhaeltnis"] = format > 0 ? protokoll / format : 0.0;
    state.counters["ziel"] = 2.0;
}

// The value cells (x:num attributes) of a UTF-16 file.
size_t ZahlZellen(std::filesystem::path const& pfad) {
    // Binary mode keeps the bytes as they stand in the file, which the search by byte offsets
    // below relies on.
    std::ifstream datei(pfad, std::ios::binary);
    std::string const bytes((std::istreambuf_iterator<char>(datei)), std::istreambuf_iterator<char>());
    std::string muster;
    // In little-endian UTF-16 an ASCII character is its own byte followed by a zero byte, so the
    // six characters become a pattern of twelve bytes. The std::string carries the zeros along as
    // ordinary characters.
    for (char c : std::string("x:num=")) {
        muster += c;
        muster += '\0';
    }
    size_t n = 0;
    // A UTF-16 unit starts at an even offset, and a byte order mark of two bytes does not change
    // that. A match at an odd offset would straddle two units and is not counted.
    for (size_t i = bytes.find(muster); i != std::string::npos; i = bytes.find(muster, i + muster.size()))
        if (i % 2 == 0)
            ++n;
    return n;
}

// Each side writes 500 x 2000 = 1 000 000 values in a round.
void BM_EzakeweTabelleGegenFormat(benchmark::State& state) {
    constexpr int kBoxen = 500;
    constexpr int kMessungen = 2000;
    ExportBaum baum(kBoxen, kMessungen);
    platform::testing::TempFolder ordner;
    std::filesystem::path const tabelle = ordner.Path() / "tabelle.htm", schlicht = ordner.Path() / "schlicht.txt";
    double tabellen = 0, format = 0;
    int durchgang = 0;
    for (auto _ : state) {
        int zeilen = 0;
        Abwechselnd(
            durchgang++,
            [&] {
                auto const start = std::chrono::steady_clock::now();
                CUnicodeFile datei(CUnicodeFile::CodingUtf16);
                datei.CreateForWrite(CString(tabelle.c_str()), false);
                zeilen = EzakeweTabelleMessungenInZeilen(&datei, baum.boxListe, 2);
                // Closing belongs to the timed work on both sides, so that buffered output is
                // counted. It also completes the file before ZahlZellen reads it.
                datei.Close();
                tabellen += ExSekunden(std::chrono::steady_clock::now() - start);
            },
            [&] {
                auto const start = std::chrono::steady_clock::now();
                CUnicodeFile datei(CUnicodeFile::CodingUtf16);
                datei.CreateForWrite(CString(schlicht.c_str()), false);
                CString zelle;
                // Measurements outside and boxes inside give the plain file the order of a table
                // with one row for each measurement.
                for (CMessungReferenz const* m : baum.messungen)
                    for (CDatenBoxEzakewe const* box : baum.boxen) {
                        // The reference is used without a null check, which holds because
                        // ExportBaum gave every box a reference to every measurement.
                        float const wert = box->DRefZurMessung(m)->FWert();
                        zelle.Format(L"%1.2f\n", double(wert));
                        datei.WriteText(zelle.GetString());
                    }
                datei.Close();
                format += ExSekunden(std::chrono::steady_clock::now() - start);
            });
        // Reading back the whole table is kept out of the library's time. The two sums are already
        // closed at this point.
        state.PauseTiming();
        bool const ganz = zeilen == kMessungen && ZahlZellen(tabelle) == size_t(kBoxen) * kMessungen;
        state.ResumeTiming();
        if (!ganz) {
            state.SkipWithError("the table does not hold every value");
            break;
        }
    }
    state.counters["tabelle_s"] = tabellen / double(state.iterations());
    state.counters["format_s"] = format / double(state.iterations());
    state.counters["verhaeltnis"] = format > 0 ? tabellen / format : 0.0;
    state.counters["ziel"] = 2.0;
}

}  // namespace

// An even number of rounds lets each side go first equally often: ten times here, twice for the
// table.
BENCHMARK(BM_EzakeweProtokollGegenFormat)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_EzakeweTabelleGegenFormat)->Unit(benchmark::kMillisecond)->Iterations(4);
