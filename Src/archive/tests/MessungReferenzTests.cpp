/*
 * Checks a measurement collection by filling it and comparing ids, names, order and texts with
 * literal values. The collection makes the measurements and holds the names they show, so a test
 * often changes one side and reads the effect on the other. Sorting and removal are seen through
 * the list of serials in their current order. Within a test the statements depend on their order,
 * because ids given early decide which ids come later. The resource language lies outside the
 * collection, and the test that changes it puts it back.
 */
#include "archive/MessungReferenz.h"

#include "SeaTestSupport.h"

#include "Fundrel/DateTimeFormat.h"

#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// GoogleTest can compare and print std::wstring. The characters are copied, so a temporary CString
// may be passed.
std::wstring W(CString const& text) { return text.GetString(); }

// GoogleTest builds a new fixture object for each test, so ids begin at 0 again and no sort column
// or name is carried over from another test.
class MessungReferenzTest : public ::testing::Test {
protected:
    // Measurements of serials in the order given, at times 1000 + i.
    void Fill(std::vector<wchar_t const*> const& serials) {
        for (size_t i = 0; i < serials.size(); ++i) {
            CMessungReferenz* m = m_collection.NeueMessung();
            // The measurements share one type name, which is entered once: the pool test finds
            // L"Type" under id 0 after three measurements.
            m->EigenschaftenSetzen(1000 + int64_t(i), serials[i], L"Type", L"Base", L"Bench", L"");
        }
    }
    // Reads by position, so the result shows the order that a sort or a removal has left, not the
    // order of entry.
    std::vector<std::wstring> Serials() const {
        std::vector<std::wstring> out;
        for (unsigned i = 0; i < m_collection.Anzahl(); ++i)
            out.push_back(W(m_collection[i]->Seriennummer()));
        return out;
    }

    CMessungReferenzSammlung m_collection;
};

TEST_F(MessungReferenzTest, NamesKeepWantedIdsUnlessTaken) {
    EXPECT_EQ(m_collection.NameEintragenTyp(L"A", 5), 5);
    EXPECT_EQ(m_collection.NameEintragenTyp(L"B", 5), 0) << "5 is taken: the lowest free id";
    // A name that is already known keeps its id 5, and the wanted 9 is ignored.
    EXPECT_EQ(m_collection.NameEintragenTyp(L"A", 9), 5);
    EXPECT_EQ(m_collection.NameEintragenTyp(L"C", -1), 1);
    // Lowest free ids across a gap, at the end of a run from 0, and below a lone id.
    EXPECT_EQ(m_collection.NameEintragenTyp(L"D", -1), 2);
    // Ids 0, 1, 2 and 5 are in use here. E gets 4 as asked, which leaves a gap at 3, and F lands
    // there because its wanted 0 belongs to B.
    EXPECT_EQ(m_collection.NameEintragenTyp(L"E", 4), 4);
    EXPECT_EQ(m_collection.NameEintragenTyp(L"F", 0), 3);
    EXPECT_EQ(m_collection.NameEintragenTyp(L"G", -1), 6);
    EXPECT_EQ(m_collection.NameEintragenTyp(L"H", 10), 10);
    EXPECT_EQ(m_collection.NameEintragenTyp(L"I", -1), 7);
    EXPECT_EQ(m_collection.TypNameId(L"B"), 0);
    EXPECT_EQ(m_collection.TypNameId(L"Z"), -1);
    EXPECT_EQ(W(m_collection.TypName(77)), L"");
}

TEST_F(MessungReferenzTest, PropertiesResultsAndOrigin) {
    CMessungReferenz* m = m_collection.NeueMessung();
    EXPECT_EQ(m->MRefId(), 0);
    EXPECT_EQ(m->BewertungCode(), 2);
    m->EigenschaftenSetzen(1700000000, L"SN1", L"GBX", L"Base", L"P1", L"");
    EXPECT_EQ(m->LinienId(), -1);
    EXPECT_EQ(W(m->LinienName()), L"(not set)");
    EXPECT_EQ(W(m->TypName()), L"GBX");
    // The 3 in second place becomes the kind of measurement. The evaluation is still 2 afterwards,
    // shown as "n.eval.".
    m->ErgebnisSetzen(-1, 3, -1);
    EXPECT_EQ(m->BewertungCode(), 2);
    EXPECT_EQ(m->MessArtCode(), 3);
    EXPECT_EQ(W(m->MessArtText()), L"special measurement");
    EXPECT_EQ(W(m->BewertungText()), L"n.eval.");
    const int archive = m_collection.ArchivEintragen(L"a.mzq", -1);
    // An origin is a database id, or an archive id with a position; -1 marks the part that does
    // not apply. The archive is shown by the name entered above, database id 42 by its number.
    m->HerkunftSetzen(-1, archive, 4096);
    EXPECT_EQ(W(m->HerkunftText()), L"a.mzq");
    CMessungReferenz* other = m_collection.NeueMessung();
    other->HerkunftSetzen(42, -1, 0);
    EXPECT_EQ(W(other->HerkunftText()), L"\u2116 42");
    EXPECT_EQ(other->MRefId(), 1);
    // A copy: no id and no origin text.
    CMessungReferenz copy(*m);
    EXPECT_EQ(copy.MRefId(), -1);
    EXPECT_TRUE(copy.HerkunftText().IsEmpty());
    // Equality takes no account of the measurement id, which is 0 in the one and -1 in the other.
    EXPECT_TRUE(copy == *m);
    m->SetzeQmr73Messung(true);
    EXPECT_TRUE(m->IstQmr73Messung());
    EXPECT_EQ(m->TestPropsFlags(), 0x80000000u);
    m->Markieren(true);
    m->Verbergen(true);
    // Column 10 joins the signs for marked and hidden with a blank. An unknown column such as 99
    // gives a placeholder text.
    EXPECT_EQ(W(m->InfoWert(10)), L"\u00BB \u00D7");
    EXPECT_EQ(W(m->InfoWert(99)), L"\u2014?\u2014");
}

TEST_F(MessungReferenzTest, SortingBySerialAndOrigin) {
    Fill({L"B", L"C", L"A"});
    // Direction 0 sorts descending and 1 ascending. A -1 keeps the column or the direction of the
    // sort before, so the next call, (-1, 1), still sorts by serial.
    m_collection.Sortieren(1, 0);
    EXPECT_EQ(Serials(), (std::vector<std::wstring>{L"C", L"B", L"A"}));
    m_collection.Sortieren(-1, 1);
    EXPECT_EQ(Serials(), (std::vector<std::wstring>{L"A", L"B", L"C"}));
    // Origin: archive measurements before database ones; within an archive by position.
    m_collection[0]->HerkunftSetzen(7, -1, 0);
    m_collection[1]->HerkunftSetzen(-1, 0, 900);
    m_collection[2]->HerkunftSetzen(-1, 0, 100);
    // Within archive 0, C at 100 comes before B at 900; A has a database origin and comes last.
    m_collection.Sortieren(11, 1);
    EXPECT_EQ(Serials(), (std::vector<std::wstring>{L"C", L"B", L"A"}));
    // Unchanged column and direction: no new sort, even after a change of properties.
    m_collection[0]->HerkunftSetzen(99, -1, 0);
    m_collection.Sortieren(11, 1);
    EXPECT_EQ(Serials(), (std::vector<std::wstring>{L"C", L"B", L"A"}));
    m_collection.NeueMessung()->EigenschaftenSetzen(5, L"D", L"T", L"B", L"P", L"");
    // The order is C, B, A, D before this call. The column changes from 11 to 1, so a sort does
    // run, and -1 keeps it ascending.
    m_collection.Sortieren(1, -1);
    EXPECT_EQ(Serials(), (std::vector<std::wstring>{L"A", L"B", L"C", L"D"}));
}

TEST_F(MessungReferenzTest, Groups) {
    Fill({L"A", L"B", L"C"});
    // The pointer is read again after a second group is made and after the order changes, so group
    // objects must keep their address.
    CMessungGruppenInfo* first = m_collection.GruppeAnlegen();
    EXPECT_EQ(first->m_id, 0);
    EXPECT_EQ(first->m_position, 1);
    EXPECT_EQ(W(first->m_name), L"(Neu)");
    CMessungGruppenInfo* second = m_collection.GruppeAnlegen();
    EXPECT_EQ(second->m_id, 1);
    EXPECT_EQ(second->m_position, 2);
    EXPECT_FALSE(m_collection.GruppeIstAusgeblendet(1)) << "no measurement";
    // A group is hidden through its measurements, so hiding one that has none leaves no trace.
    m_collection.GruppeAusblenden(1, true);
    EXPECT_FALSE(m_collection.GruppeIstAusgeblendet(1));
    m_collection[0]->GruppeSetzen(0);
    // Group 7 does not exist. The id is accepted all the same, and the name is shown as a dash.
    m_collection[1]->GruppeSetzen(7);
    EXPECT_EQ(W(m_collection[1]->GruppenName()), L"\u2014");
    m_collection.GruppeAusblenden(0, true);
    EXPECT_TRUE(m_collection.GruppeIstAusgeblendet(0));
    EXPECT_TRUE(m_collection[0]->IstVerborgen());
    // The group of the smallest position moves up to 0 and reports false.
    EXPECT_FALSE(m_collection.GruppenOrdnungAendern(0, true));
    EXPECT_EQ(first->m_position, 0);
    // Here first stands at 0 and second at 2. Afterwards they are at 1 and 0: positions are
    // numbered without gaps, not just exchanged.
    EXPECT_TRUE(m_collection.GruppenOrdnungAendern(0, false));
    EXPECT_EQ(second->m_position, 0);
    EXPECT_EQ(first->m_position, 1);
    EXPECT_TRUE(m_collection.GruppeLoeschen(0));
    EXPECT_EQ(m_collection[0]->GruppenId(), -1);
    EXPECT_FALSE(m_collection.GruppeLoeschen(0));
    EXPECT_EQ(m_collection.GruppenAnzahl(), 1u);
}

TEST_F(MessungReferenzTest, FocusAndVisibleWalk) {
    Fill({L"A", L"B", L"C"});
    m_collection.FokusMessungSetzen(nullptr);
    // Without a focus the first measurement is returned in its place, but it does not report
    // having the focus itself.
    EXPECT_EQ(m_collection.FokusMessung(), m_collection[0]);
    EXPECT_FALSE(m_collection[0]->HatFokus());
    m_collection.FokusMessungSetzen(m_collection[2]);
    EXPECT_TRUE(m_collection[2]->HatFokus());
    m_collection[1]->Verbergen(true);
    EXPECT_EQ(m_collection.AnzahlSichtbare(), 2u);
    std::vector<std::wstring> walked;
    // The call takes the index by reference and moves it to the next visible measurement, or below
    // 0 at the end; otherwise the loop would not stop. With measurement 1 hidden it runs 0, 2,
    // negative.
    for (int index = m_collection.ErsterSichtbarerIndex(); index >= 0;)
        walked.push_back(W(m_collection.NaechsteSichtbareMessung(index)->Seriennummer()));
    EXPECT_EQ(walked, (std::vector<std::wstring>{L"A", L"C"}));
}

TEST_F(MessungReferenzTest, PoolsReuseAndRemoveBySwap) {
    Fill({L"A", L"B", L"C"});
    CMessungReferenz* b = m_collection[1];
    m_collection.MessungEntfernen(b);
    EXPECT_EQ(Serials(), (std::vector<std::wstring>{L"A", L"C"}));
    EXPECT_EQ(m_collection.NeueMessung(), b) << "the removed object is reused";
    // With false the measurements go and ids restart at 0, while the name tables stay; true clears
    // the names as well.
    m_collection.Neustart(false);
    EXPECT_TRUE(m_collection.IsEmpty());
    EXPECT_EQ(m_collection.NeueMessung()->MRefId(), 0);
    EXPECT_EQ(m_collection.TypNameId(L"Type"), 0) << "names kept";
    m_collection.Neustart(true);
    EXPECT_EQ(m_collection.TypNameId(L"Type"), -1);
    for (int i = 0; i < 600; ++i)
        m_collection.NeueMessung();
    EXPECT_EQ(m_collection.Anzahl(), 600u);
    EXPECT_EQ(m_collection.FindeMessungId(599), m_collection[599]);
}

TEST_F(MessungReferenzTest, KeysAndTheirNames) {
    CClavis key;
    m_collection.ClavisBilden(key, L"Drive", L"Level", L"Mic", L"Gear", L"RMS", L"");
    // Each kind of name has its own table, so five different names all get id 0.
    EXPECT_EQ(key, CClavis(0, 0, 0, 0, 0, -1));
    CStringClavis names;
    // False reports that some part has no name, but the other parts are filled in nevertheless.
    EXPECT_FALSE(m_collection.ClavisNamenBilden(names, key));
    EXPECT_EQ(W(names[5]), L"(N\u0131\u2113)");
    EXPECT_EQ(W(names[3]), L"Gear");
    m_collection.NamenEintragenClavis(Clavis::qSensor, L"", 4);
    key.Sensor(4);
    EXPECT_FALSE(m_collection.ClavisNamenBilden(names, key));
    EXPECT_EQ(W(names[5]), L"\u2017");
}

TEST_F(MessungReferenzTest, DebugDumpLines) {
    seatest::ReportRecorder reports;
    Fill({L"A", L"B", L"C"});
    m_collection.DebugDump(L"Title", 0);
    const auto lines = reports.Reports();
    // An ASSERT, because the indexes below would run past the end of a shorter list.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, L"Title\n");
    EXPECT_EQ(lines[2].text, L"[...]\n");
    EXPECT_EQ(lines[3].text, L"----- 3 Eintr\u00E4ge -----\n");
    EXPECT_EQ(lines[0].category, PrWin::CatDebugging);
}

// The result names in English and German, as a language change loads them.
TEST_F(MessungReferenzTest, ResultNamesInEachLanguage) {
    struct Case {
        LANGID language;
        std::vector<std::wstring> names;
    };
    const Case cases[] = {
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), {L"n.OK", L"OK", L"n.eval.", L"Sys.Err."}},
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), {L"n.i.O.", L"i.O.", L"o.Bew.", L"Sys.F."}},
    };
    const LANGID before = platform::GetResourceLanguage();
    for (Case const& c : cases) {
        // The language has to be set first: BeiSprachenwechsel loads the names in the language
        // then in force.
        platform::SetResourceLanguage(c.language);
        m_collection.BeiSprachenwechsel();
        std::vector<std::wstring> names;
        for (int code = 0; code < 4; ++code)
            names.push_back(W(m_collection.BewertungName(code)));
        EXPECT_EQ(names, c.names) << c.language;
    }
    // This setting outlives the fixture. The checks above are EXPECT, which do not leave the test,
    // so it is restored after a failed comparison too.
    platform::SetResourceLanguage(before);
    m_collection.BeiSprachenwechsel();
}

TEST_F(MessungReferenzTest, LanguageChangeDropsExtraLabelTitles) {
    // Label 1 is shown as column 13, and number 3 is refused with -1.
    EXPECT_EQ(m_collection.ExtraLabelTitelSetzen(1, L"Extra"), 1);
    EXPECT_EQ(m_collection.ExtraLabelTitelSetzen(3, L"No"), -1);
    EXPECT_EQ(W(m_collection.InfoTitel(13)), L"Extra");
    m_collection.BeiSprachenwechsel();
    EXPECT_EQ(W(m_collection.InfoTitel(13)), L"");
    EXPECT_EQ(W(m_collection.InfoTitel(4)), L"Test bench");
}

}  // namespace

TEST_F(MessungReferenzTest, TheTimeTextFollowsTimeZoneCorrectionAndFormat) {
    // Builds the expected text in local time, so the test does not depend on the time zone it runs
    // in. The format yields only ASCII, so the bytes can be widened one by one.
    auto sortierbar = [](int64_t zeit) {
        time_t const t = time_t(zeit);
        char text[32] = {};
        std::strftime(text, sizeof text, "%Y-%m-%d.%H:%M:%S", std::localtime(&t));
        return std::wstring(text, text + std::strlen(text));
    };
    m_collection.ZeitFormatSetzen(CMessungReferenzSammlung::ZeitFormatSortierbar);
    CMessungReferenz* m = m_collection.NeueMessung();
    EXPECT_EQ(W(m->ZeitText()), L"") << "no time given yet";
    m->EigenschaftenSetzen(1700000000, L"SN1", L"GBX", L"Base", L"P1", L"");
    // A copy made before the text was ever asked for.
    CMessungReferenz const kopie(*m);
    EXPECT_EQ(W(m->ZeitText()), sortierbar(1700000000));
    EXPECT_EQ(W(kopie.ZeitText()), sortierbar(1700000000));
    EXPECT_EQ(W(m->InfoWert(0)), sortierbar(1700000000));
    // The correction is in minutes: 90 adds 5400 seconds. The text was already asked for above, so
    // it has to be built anew.
    m->ZeitzonenKorrekturSetzen(90);
    EXPECT_EQ(W(m->ZeitText()), sortierbar(1700000000 + 90 * 60));
    // 2200000000 is above 2147483647, the largest signed 32-bit value, so the time must be carried
    // in 64 bits. The correction stays in force when the properties are set again.
    m->EigenschaftenSetzen(2200000000, L"SN1", L"GBX", L"Base", L"P1", L"");
    EXPECT_EQ(W(m->ZeitText()), sortierbar(2200000000 + 90 * 60));
    // The format is set on the collection, yet it must also change the text of a measurement that
    // has already been read.
    m_collection.ZeitFormatSetzen(CMessungReferenzSammlung::ZeitFormatKurz);
    EXPECT_NE(W(m->ZeitText()), sortierbar(2200000000 + 90 * 60));
    EXPECT_EQ(m->ZeitText(), DateTimeFormat_Imp::UserDefaultFormat(CTime(2200000000 + 90 * 60),
                                                                   DateTimeFormat_Imp::dtf_date_time_sec));
    m_collection.ZeitFormatSetzen(CMessungReferenzSammlung::ZeitFormatSortierbar);
    EXPECT_EQ(W(m->ZeitText()), sortierbar(2200000000 + 90 * 60));
}
