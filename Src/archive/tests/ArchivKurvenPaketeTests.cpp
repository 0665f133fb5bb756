/*
 * Checks how curve packages are read from measurement archives, kept, recoloured and given back.
 * The fixture writes archives to temporary files and indexes them, which fills a collection with
 * boxes of references. A test then finds a box by its key, asks the container for the list tied to
 * that box, and synchronises the list so that each reference gets a package with its curve. Lists
 * and packages go back to the container for reuse, so several tests compare pointers as well as
 * values. File openings are counted to show when an archive is really read.
 */
#include "ArchivIndexTestSupport.h"
#include "CairnelTestSupport.h"
#include "SeaTestSupport.h"

#include "archive/ArchivInhaltsManager.h"
#include "archive/ArchivKurvenPakete.h"
#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

using namespace cairnel_test;

namespace {

// Counts the openings of one file since the last call. Closings are watched too, so that the
// kernel does not fold two openings in a row into one event.
class OpenCounter {
public:
    // Non-blocking, so that reading an empty queue returns at once and Opens() can end instead of
    // waiting for the next event.
    explicit OpenCounter(std::filesystem::path const& path) : m_fd(inotify_init1(IN_NONBLOCK)) {
        // The watch sits on the file itself, so the file must exist by now; openings made earlier
        // are not counted.
        inotify_add_watch(m_fd, path.c_str(), IN_OPEN | IN_CLOSE_NOWRITE | IN_CLOSE_WRITE);
    }
    ~OpenCounter() { close(m_fd); }
    OpenCounter(OpenCounter const&) = delete;
    OpenCounter& operator=(OpenCounter const&) = delete;

    // Drains the queue, so each call starts the count anew. A call whose result is ignored
    // therefore serves as a reset.
    int Opens() {
        int opens = 0;
        // The events are read in place through a cast pointer, hence the alignment of the event
        // type.
        alignas(inotify_event) char buffer[4096];
        // One read can deliver several events. With the queue empty, read gives -1 and the loop
        // ends.
        for (ssize_t n; (n = read(m_fd, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + n;) {
                auto* event = reinterpret_cast<inotify_event*>(at);
                opens += (event->mask & IN_OPEN) != 0 ? 1 : 0;
                // Events vary in length: len bytes of name follow the fixed header and must be
                // stepped over too.
                at += sizeof(inotify_event) + event->len;
            }
        return opens;
    }

private:
    int m_fd;
};

// Shift force at the even location "Gear 1" (on its own channel: one track per channel and location).
const KeyNames kEvenForce = {L"Drive", L"Shift force", L"Ch2", L"Gear 1", L"Force", L"Mic"};

// Builds one test whose values depend on base, so that a curve read back tells which test it came
// from. Base 10 gives the spectrum 10, 11, 265. No limit is given for it here; the tests expect
// one 10 above the measured value.
IndexedTest PackageTest(float base) {
    IndexedTest test;
    test.spectra.push_back({SpectrumNames(), {base, base + 1, base + 255}, true});
    test.tracks.push_back({TrackNames(), {{1000, base}, {2000, base + 1}}, {{1000, 50}, {2000, 60}}});
    // Shift force at the odd location "Gear 2": mirrored, and its limit ending below 0 too.
    test.tracks.push_back({TrackNames(L"Gear 2", L"Shift force", L"Force"), {{10, 5}, {20, 6}}, {{10, -1}, {20, -2}}});
    // The same measured values as at "Gear 2", but with positive limits: this track must come back
    // unchanged where the other has its signs turned.
    test.tracks.push_back({kEvenForce, {{10, 5}, {20, 6}}, {{10, 1}, {20, 2}}});
    // Two curves of four values each. Seen as a grid this is 2 wide and 4 high, row 2 holding 2
    // and 6.
    test.spectrograms.push_back({SpectrogramNames(), {{0, base, 2, 255}, {0, 5, 6, 255}}});
    return test;
}

class ArchivKurvenPaketeTest : public ::testing::Test {
protected:
    // The names get their ids before the archive is indexed. Only the first archive is indexed
    // here, so a box starts with three references; the second waits for the test that needs a late
    // arrival.
    void SetUp() override {
        m_first = TempPath("packages-first.mzq");
        m_second = TempPath("packages-second.mzq");
        WriteIndexedArchive(m_first, {PackageTest(0), PackageTest(10), PackageTest(20)});
        WriteIndexedArchive(m_second, {PackageTest(30)});
        // The ids of the database, as an archive's base tables bring them.
        m_collection.NamenEintragenClavis(Clavis::qInstrument, L"Shift force", 5000);
        // Even and odd refer to these ids, not to the digit in the name: "Gear 1" has id 2 and is
        // even, "Gear 2" has id 3 and is odd and thus mirrored.
        m_collection.NamenEintragenClavis(Clavis::qLocation, L"Gear 1", 2);
        m_collection.NamenEintragenClavis(Clavis::qLocation, L"Gear 2", 3);
        // A fatal failure in SetUp keeps the test body from running on an empty collection.
        ASSERT_TRUE(m_manager.ArchivIndizieren(CString(m_first.c_str())));
    }

    // Finds the box for a data type and six names, in the order of KeyNames. The result is null
    // when no box fits, so callers check it before they rely on it.
    CDatenReferenzBox* Box(int dataType, KeyNames const& names) {
        CClavis key;
        m_collection.ClavisBilden(key, names[0].c_str(), names[1].c_str(), names[2].c_str(), names[3].c_str(),
                                  names[4].c_str(), names[5].c_str());
        return m_collection.DRefBoxenContainer().FindePassendeBox(CArchivInhaltsManager::BoxKurve, dataType, key,
                                                                  nullptr);
    }
    CDatenReferenzBox* Spectra() { return Box(CArchivInhaltsManager::DatenVektor, SpectrumNames()); }

    // Copies the pointers in list order, so that two snapshots are equal only if the same packages
    // stand in the same order.
    std::vector<CArchivKurvenPaket*> Packages(CArchivKurvenListe const& list) {
        std::vector<CArchivKurvenPaket*> packages;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            packages.push_back(list.GetNext(pos));
        return packages;
    }

    std::filesystem::path m_first, m_second;
    // The order of these members matters: the manager is built with a reference to the collection,
    // and the container, declared last, is destroyed before the collection whose boxes its lists
    // refer to.
    CMessungReferenzSammlung m_collection;
    CArchivInhaltsManager m_manager{m_collection, false};
    CArchivKurvenContainer m_container;
};

}  // namespace

TEST_F(ArchivKurvenPaketeTest, PackagesReadOnceAndKeptInStepWithTheirBox) {
    CDatenReferenzBox* box = Spectra();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->Anzahl(), 3u);
    // FindeListeZu only looks and gives null for a box without a list; LiefereListeZu creates the
    // list at the first call and returns the same one afterwards.
    EXPECT_EQ(m_container.FindeListeZu(box), nullptr);
    CArchivKurvenListe* list = m_container.LiefereListeZu(box);
    EXPECT_EQ(m_container.NListen(), 1u);
    EXPECT_EQ(m_container.LiefereListeZu(box), list);
    EXPECT_EQ(m_container.FindeListeZu(box), list);
    EXPECT_EQ(list->DieDRefBox(), box);

    // Created after SetUp has indexed the archive, so only the openings of the synchronisation
    // count.
    OpenCounter first(m_first);
    list->DRefPaketAbgleich(false);
    // One archive opened once for all three packages, each holding its reference's curve.
    EXPECT_EQ(first.Opens(), 1);
    const auto packages = Packages(*list);
    ASSERT_EQ(packages.size(), 3u);
    for (unsigned i = 0; i < 3; ++i) {
        CArchivKurvenPaket* package = list->FindePaketZu(box->DReferenz(i));
        ASSERT_EQ(package, packages[i]);
        EXPECT_TRUE(package->IstGeladen());
        // The tests were written with the values 0, 10 and 20.
        const float base = 10.0f * float(box->DReferenz(i)->Messung()->MRefId());
        ASSERT_EQ(package->VektorMessung().DLen(), 3u);
        EXPECT_EQ(package->VektorMessung()[0], base);
        EXPECT_EQ(package->VektorMessung()[2], base + 255);
        // For measurement 1 the base is 10: the measured value at index 1 is 11 and its limit 21.
        EXPECT_EQ(package->VektorGrenze()[1], base + 11);
        // A package fills only the items of its own data type; for a spectrum the polygons stay
        // empty.
        EXPECT_EQ(package->PolygonMessung().NPoints(), 0u);
    }
    // Again, unforced, made unsynchronised, forced: loaded packages are never read again.
    list->DRefPaketAbgleich(false);
    m_container.SetzeAufNichtAbgeglichen();
    EXPECT_FALSE(list->IstAbgeglichen());
    list->DRefPaketAbgleich(false);
    EXPECT_TRUE(list->IstAbgeglichen());
    list->DRefPaketAbgleich(true);
    EXPECT_EQ(first.Opens(), 0);
    EXPECT_EQ(Packages(*list), packages);

    // A reference from another archive: only its package is read.
    OpenCounter second(m_second);
    // Indexing adds a fourth reference to the same box and opens the archive itself, so both
    // counters are emptied before the synchronisation is measured.
    ASSERT_TRUE(m_manager.ArchivIndizieren(CString(m_second.c_str())));
    second.Opens();
    first.Opens();
    ASSERT_EQ(box->Anzahl(), 4u);
    list->DRefPaketAbgleich(false);
    // The list still counts as synchronised, so an unforced call does not notice the new
    // reference. It is picked up only after the state has been reset.
    EXPECT_EQ(list->PaketListe().GetCount(), 3);
    m_container.SetzeAufNichtAbgeglichen();
    list->DRefPaketAbgleich(false);
    EXPECT_EQ(first.Opens(), 0);
    EXPECT_EQ(second.Opens(), 1);
    ASSERT_EQ(list->PaketListe().GetCount(), 4);
    EXPECT_EQ(list->PaketListe().GetTail()->VektorMessung()[0], 30.0f);
}

TEST_F(ArchivKurvenPaketeTest, PackagesOfReferencesGoneReturnToThePoolEmpty) {
    CDatenReferenzBox* box = Spectra();
    CArchivKurvenListe* list = m_container.LiefereListeZu(box);
    list->DRefPaketAbgleich(false);
    CDatenReferenz* gone = box->DReferenz(0);
    CArchivKurvenPaket* released = list->FindePaketZu(gone);
    ASSERT_NE(released, nullptr);
    // After this, gone serves only as a pointer to search for; the list keeps its package until
    // the next synchronisation.
    ASSERT_TRUE(box->ReferenzEntfernen(gone));
    // Forced, because the list was already synchronised and removing a reference from the box does
    // not go through the list.
    list->DRefPaketAbgleich(true);
    EXPECT_EQ(list->PaketListe().GetCount(), 2);
    EXPECT_EQ(list->FindePaketZu(gone), nullptr);
    EXPECT_EQ(released->DieDRef(), nullptr);
    EXPECT_FALSE(released->IstGeladen());
    EXPECT_EQ(released->VektorMessung().DLen(), 0u);
    EXPECT_EQ(released->VektorGrenze().DLen(), 0u);
    // The next package needed is the one given back.
    CArchivKurvenPaket* next = m_container.NeuesPaket(box->DReferenz(0));
    EXPECT_EQ(next, released);

    // A pooled reference reused for another measurement before the next synchronisation is read
    // anew, not shown with the curve of the measurement it stood for before.
    CDatenReferenz* kept = box->DReferenz(0);
    CArchivKurvenPaket* package = list->FindePaketZu(kept);
    ASSERT_NE(package, nullptr);
    const float before = package->VektorMessung()[0];
    CDatenReferenz* other = box->DReferenz(1);
    // Measurement and file position together say which curve a reference stands for. Both are
    // taken from the other reference, so the reused one must end with the same curve.
    CMessungReferenz* otherMeasurement = other->Messung();
    const uint64_t otherPosition = other->StartImFile();
    ASSERT_TRUE(box->ReferenzEntfernen(kept));
    CDatenReferenz* reused = box->NeueReferenz();
    // The address is the same as before, so a comparison of reference pointers alone could not
    // reveal that the package is out of date.
    ASSERT_EQ(reused, kept);
    reused->MessungSetzen(otherMeasurement);
    reused->StartImFile(otherPosition);
    list->DRefPaketAbgleich(true);
    CArchivKurvenPaket* again = list->FindePaketZu(reused);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->VektorMessung()[0], before);
    EXPECT_EQ(again->VektorMessung()[0], list->FindePaketZu(other)->VektorMessung()[0]);
}

TEST_F(ArchivKurvenPaketeTest, TracksAndSpectrogramsAsTheViewersDrawThem) {
    CArchivKurvenListe* tracks = m_container.LiefereListeZu(Box(CArchivInhaltsManager::DatenPolygon, TrackNames()));
    CArchivKurvenListe* force = m_container.LiefereListeZu(
        Box(CArchivInhaltsManager::DatenPolygon, TrackNames(L"Gear 2", L"Shift force", L"Force")));
    CArchivKurvenListe* evenForce = m_container.LiefereListeZu(Box(CArchivInhaltsManager::DatenPolygon, kEvenForce));
    CArchivKurvenListe* spectrograms =
        m_container.LiefereListeZu(Box(CArchivInhaltsManager::DatenFeld, SpectrogramNames()));
    // Four lists mean that the four keys led to four different boxes; a key that found the box of
    // another would have given its list again.
    ASSERT_EQ(m_container.NListen(), 4u);
    for (unsigned i = 0; i < m_container.NListen(); ++i) {
        // The results of Box() went in unchecked above, so a box that was not found shows up here,
        // before its list is used.
        ASSERT_NE(m_container.Liste(i)->DieDRefBox(), nullptr);
        m_container.Liste(i)->DRefPaketAbgleich(false);
        ASSERT_EQ(m_container.Liste(i)->PaketListe().GetCount(), 3);
    }
    CArchivKurvenPaket* track = tracks->PaketListe().GetHead();
    ASSERT_EQ(track->PolygonMessung().NPoints(), 2u);
    // Compared relative to the first value, so the check holds whichever of the three tests comes
    // first.
    EXPECT_EQ(track->PolygonMessung().Value(1), track->PolygonMessung().Value(0) + 1);
    EXPECT_EQ(track->PolygonGrenze().Value(1), 60.0f);
    EXPECT_EQ(track->VektorMessung().DLen(), 0u);
    CArchivKurvenPaket* shift = force->PaketListe().GetHead();
    // At the odd location the signs turn: 5 and 6 become -5 and -6, and the limit -2 becomes 2.
    EXPECT_EQ(shift->PolygonMessung().Value(0), -5.0f);
    EXPECT_EQ(shift->PolygonMessung().Value(1), -6.0f);
    EXPECT_EQ(shift->PolygonGrenze().Value(1), 2.0f);
    CArchivKurvenPaket* even = evenForce->PaketListe().GetHead();
    EXPECT_EQ(even->PolygonMessung().Value(0), 5.0f);
    EXPECT_EQ(even->PolygonGrenze().Value(1), 2.0f);
    // Array and grid of the spectrogram, the grid with one column per curve.
    for (POSITION pos = spectrograms->GetHeadPosition(); pos;) {
        CArchivKurvenPaket* package = spectrograms->GetNext(pos);
        CVisDataGrid const& grid = package->GridMessung();
        ASSERT_EQ(grid.XLen(), 2u);
        ASSERT_EQ(grid.YLen(), 4u);
        EXPECT_EQ(grid.Vector(2)[1], 6.0f);
        EXPECT_EQ(grid.Vector(3)[0], 255.0f);
        EXPECT_EQ(package->ArrayMessung().ALen(), 2u);
        // The test data carry no limit for a spectrogram, so its limit array stays empty.
        EXPECT_EQ(package->ArrayGrenze().ALen(), 0u);
    }
}

TEST_F(ArchivKurvenPaketeTest, ColoursFollowFocusMarksAndGroups) {
    CDatenReferenzBox* box = Spectra();
    CArchivKurvenListe* list = m_container.LiefereListeZu(box);
    list->DRefPaketAbgleich(false);
    CArchivKurvenPaket* package = list->FindePaketZu(box->DReferenz(0));
    // An additional vector in the package, to show that it is coloured like the measured curve.
    auto* extra = new CVisDataVector;
    extra->AddDisplayMode(1);
    package->ExtraVektoren().AddTail(extra);
    CMessungReferenz* measurement = box->DReferenz(0)->Messung();
    CMessungGruppenInfo* group = m_collection.GruppeAnlegen();
    group->m_attributeA = 30;
    group->m_attributeB = 31;
    struct Case {
        char const* name;
        bool focus, marked, grouped;
        int measured, limit;
    };
    // The table fixes the precedence: a group's colours win over focus, and focus wins over a
    // mark. Display mode 16 follows the focus alone, so a grouped measurement in focus has colours
    // 30 and 31 and the mode as well.
    const Case cases[] = {
        {"normal", false, false, false, 0, 2}, {"marked", false, true, false, 3, 17},
        {"focus", true, false, false, 22, 15}, {"focus and marked", true, true, false, 22, 15},
        {"group", false, true, true, 30, 31},  {"group in focus", true, false, true, 30, 31},
    };
    for (Case const& c : cases) {
        measurement->FokusSetzen(c.focus);
        measurement->Markieren(c.marked);
        // -1 takes the measurement out of its group, so no case inherits the group of the one
        // before.
        measurement->GruppeSetzen(c.grouped ? group->m_id : -1);
        // Carries the states just set on the measurement over to the items of its packages.
        m_container.FokusMarkenAktualisieren();
        for (CVisDataItem const* item :
             {static_cast<CVisDataItem const*>(&package->VektorMessung()),
              static_cast<CVisDataItem const*>(&package->PolygonMessung()), static_cast<CVisDataItem const*>(extra)}) {
            EXPECT_EQ(item->ColourCode(), c.measured) << c.name;
            EXPECT_EQ(item->HasDisplayMode(16), c.focus) << c.name;
        }
        for (CVisDataItem const* item : {static_cast<CVisDataItem const*>(&package->VektorGrenze()),
                                         static_cast<CVisDataItem const*>(&package->PolygonGrenze())}) {
            EXPECT_EQ(item->ColourCode(), c.limit) << c.name;
            EXPECT_EQ(item->HasDisplayMode(16), c.focus) << c.name;
        }
        EXPECT_EQ(package->GridMessung().ColourCode(), c.measured) << c.name;
        EXPECT_EQ(package->ArrayGrenze().ColourCode(), c.limit) << c.name;
        // The grid takes the colour but not mode 16, even in focus.
        EXPECT_FALSE(package->GridMessung().HasDisplayMode(16)) << c.name;
        // The other flags of an item stay.
        EXPECT_TRUE(extra->HasDisplayMode(1)) << c.name;
    }
    // Other measurements keep the normal colours; new codes reach every list.
    EXPECT_EQ(list->FindePaketZu(box->DReferenz(1))->VektorMessung().ColourCode(), 0);
    // All six differ from the defaults. The checks below meet code 0 for a normal measured curve,
    // code 2 for a marked one and code 5 for the limit of a marked one.
    const int codes[6] = {40, 41, 42, 43, 44, 45};
    m_container.FarbwerteSetzen(codes);
    // The last case left the measurement grouped and in focus; either would hide the colour of the
    // mark.
    measurement->GruppeSetzen(-1);
    measurement->FokusSetzen(false);
    measurement->Markieren(true);
    m_container.FokusMarkenAktualisieren();
    EXPECT_EQ(package->VektorMessung().ColourCode(), 42);
    EXPECT_EQ(package->VektorGrenze().ColourCode(), 45);
    EXPECT_EQ(list->FindePaketZu(box->DReferenz(1))->VektorMessung().ColourCode(), 40);
}

TEST_F(ArchivKurvenPaketeTest, ListsRemovedAndResetGiveTheirPackagesBack) {
    CDatenReferenzBox* spectra = Spectra();
    CDatenReferenzBox* tracks = Box(CArchivInhaltsManager::DatenPolygon, TrackNames());
    CArchivKurvenListe* first = m_container.LiefereListeZu(spectra);
    m_container.LiefereListeZu(tracks)->DRefPaketAbgleich(false);
    first->DRefPaketAbgleich(false);
    CArchivKurvenPaket* package = first->PaketListe().GetHead();
    m_container.ListeEntfernenZu(spectra);
    EXPECT_EQ(m_container.NListen(), 1u);
    EXPECT_EQ(m_container.FindeListeZu(spectra), nullptr);
    EXPECT_NE(m_container.FindeListeZu(tracks), nullptr);
    // The list object outlives its removal, emptied and without its place in the container, so the
    // pointer may still be compared further down.
    EXPECT_TRUE(first->IsEmpty());
    EXPECT_EQ(package->DieDRef(), nullptr);
    // Removing the list of a box that has none changes nothing.
    m_container.ListeEntfernenZu(spectra);
    EXPECT_EQ(m_container.NListen(), 1u);
    // The list taken next is the one given back, attached to its new box.
    EXPECT_EQ(m_container.LiefereListeZu(spectra), first);
    // A reused list must not keep the synchronised state of its former use, or an unforced
    // synchronisation would leave it empty.
    EXPECT_FALSE(first->IstAbgeglichen());
    m_container.KomplettReset();
    EXPECT_EQ(m_container.NListen(), 0u);
    EXPECT_EQ(m_container.FindeListeZu(tracks), nullptr);
}

TEST_F(ArchivKurvenPaketeTest, UnreadablePackagesStayUnloadedAndAreRetried) {
    seatest::ReportRecorder reports;
    CDatenReferenzBox* box = Spectra();
    CArchivKurvenListe* list = m_container.LiefereListeZu(box);
    const auto away = TempPath("packages-away.mzq");
    // Renamed after indexing: the references exist, but the path they lead to does not.
    std::filesystem::rename(m_first, away);
    list->DRefPaketAbgleich(false);
    // A failed read still leaves one package per reference, each marked as not loaded.
    ASSERT_EQ(list->PaketListe().GetCount(), 3);
    for (POSITION pos = list->GetHeadPosition(); pos;)
        EXPECT_FALSE(list->GetNext(pos)->IstGeladen());
    EXPECT_FALSE(reports.Containing(L"packages-first.mzq").empty());
    std::filesystem::rename(away, m_first);
    // The file is back, but the failed attempt counts as a synchronisation, so an unforced call
    // does not try again; the forced one does.
    list->DRefPaketAbgleich(false);
    EXPECT_FALSE(list->PaketListe().GetHead()->IstGeladen());
    list->DRefPaketAbgleich(true);
    for (POSITION pos = list->GetHeadPosition(); pos;)
        EXPECT_TRUE(list->GetNext(pos)->IstGeladen());

    // A reference whose position holds no data chunk of its kind: not loaded, the others are.
    box->DReferenz(1)->StartImFile(box->DReferenz(1)->StartImFile() + 1);
    // The moved position makes the loaded package of this reference out of date. It is read anew
    // and fails, while its neighbour stays loaded.
    list->DRefPaketAbgleich(true);
    EXPECT_FALSE(list->FindePaketZu(box->DReferenz(1))->IstGeladen());
    EXPECT_TRUE(list->FindePaketZu(box->DReferenz(0))->IstGeladen());
}
