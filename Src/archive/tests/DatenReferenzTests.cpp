/*
 * Tests the boxes that group references to measurements by kind, key and text. The collection owns
 * the measurements and the box container, and the container hands out a box for a key, making it
 * on first request. Two indexes have to follow each change: the container's box lists per
 * instrument, and each box's own lookup from measurement to reference. The last test therefore
 * compares that lookup with a plain search after each of many random changes.
 */
#include "archive/MessungReferenz.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

class DatenReferenzTest : public ::testing::Test {
protected:
    // The id given by the collection goes into the first property, so measurements differ there
    // even with equal serials.
    CMessungReferenz* Measurement(wchar_t const* serial) {
        CMessungReferenz* m = m_collection.NeueMessung();
        m->EigenschaftenSetzen(1000 + m->MRefId(), serial, L"T", L"B", L"P", L"");
        return m;
    }
    CDatenReferenzBoxContainer& Boxes() { return m_collection.DRefBoxenContainer(); }

    CMessungReferenzSammlung m_collection;
};

TEST_F(DatenReferenzTest, ReferencesPerMeasurement) {
    CMessungReferenz* a = Measurement(L"A");
    CDatenReferenzBox* box = Boxes().LiefereBox(1, 3, CClavis(0, 5, 1, 2, 7, -1), L"RMS");
    CDatenReferenz* first = box->NeueReferenzEindeutig(a);
    EXPECT_EQ(box->NeueReferenzEindeutig(a), first);
    EXPECT_EQ(box->Anzahl(), 1u);
    // NeueReferenz adds without looking, unlike NeueReferenzEindeutig, so the box now holds two
    // references to the same measurement.
    box->NeueReferenz()->MessungSetzen(a);
    EXPECT_EQ(box->Anzahl(), 2u);
    // The cast picks the overload that takes a measurement instead of a reference. One call
    // removes both references, and the result tells whether there was one to remove: the same call
    // on the empty box gives false.
    EXPECT_TRUE(box->ReferenzEntfernen(static_cast<CMessungReferenz const*>(a)));
    EXPECT_TRUE(box->IsEmpty());
    EXPECT_FALSE(box->ReferenzEntfernen(static_cast<CMessungReferenz const*>(a)));
    // A removed reference can still be asked for its box.
    EXPECT_EQ(first->DieBox(), box);
}

TEST_F(DatenReferenzTest, BoxesFoundThroughTheirIndexes) {
    const CClavis key(0, 5, 1, 2, 7, -1);
    CDatenReferenzBox* rms = Boxes().LiefereBox(1, 3, key, L"RMS");
    EXPECT_EQ(Boxes().LiefereBox(1, 3, key, L"RMS"), rms);
    // The text is part of a box's identity: the same numbers with "Peak" give a second box, and
    // both stand in the index list of instrument 5.
    CDatenReferenzBox* peak = Boxes().LiefereBox(1, 3, key, L"Peak");
    EXPECT_NE(peak, rms);
    EXPECT_EQ(Boxes().BoxListenIndex().at(5)->size(), 2u);
    // Boxes of two instruments without parameter are kept apart.
    CDatenReferenzBox* six = Boxes().LiefereBox(1, 3, CClavis(0, 6, 1, 2, -1, -1), nullptr);
    CDatenReferenzBox* seven = Boxes().LiefereBox(1, 3, CClavis(0, 7, 1, 2, -1, -1), nullptr);
    EXPECT_EQ(Boxes().FindeBoxExakt(1, 3, CClavis(0, 6, 1, 2, -1, -1), nullptr), six);
    EXPECT_EQ(Boxes().FindeBoxExakt(1, 3, CClavis(0, 7, 1, 2, -1, -1), nullptr), seven);
    // Wildcards: any box.
    EXPECT_EQ(Boxes().FindePassendeBox(-1, -1, CClavis(), nullptr), rms);
    // A box without instrument is found only by a search without instrument.
    CDatenReferenzBox* any = Boxes().LiefereBox(2, 1, CClavis(0, -1, 1, 2, -1, -1), nullptr);
    EXPECT_EQ(Boxes().FindePassendeBox(2, -1, CClavis(-1, 5, -1, -1, -1, -1), nullptr), nullptr);
    CDatenReferenzBoxContainer::BoxList found;
    // Collecting is wider than finding here: with false as last argument the box without
    // instrument is taken for instrument 5 as well, though FindePassendeBox has just refused it.
    EXPECT_EQ(Boxes().SammleBoxen(found, 2, -1, CClavis(-1, 5, -1, -1, -1, -1), false), 1u);
    EXPECT_EQ(found[0], any);
    // Parts of -1 are left open. Instrument 5 with parameter 7 fits the RMS and the Peak box,
    // since no text is asked for.
    EXPECT_EQ(Boxes().PassendeBoxenZaehlen(1, 3, CClavis(-1, 5, -1, -1, 7, -1)), 2u);
}

TEST_F(DatenReferenzTest, CleaningUpReleasesEmptyBoxes) {
    CMessungReferenz* a = Measurement(L"A");
    CDatenReferenzBox* full = Boxes().LiefereBox(1, 3, CClavis(0, 5, 1, 2, 7, -1), nullptr);
    full->NeueReferenzEindeutig(a);
    // The first empty box shares instrument 5 with the full one, the second is the only one of
    // instrument 8. So one index list must shrink and another lose its last box.
    Boxes().LiefereBox(1, 3, CClavis(0, 5, 1, 3, 7, -1), nullptr);
    Boxes().LiefereBox(1, 3, CClavis(0, 8, 1, 3, 7, -1), nullptr);
    EXPECT_EQ(Boxes().Aufraeumen(), 2u);
    ASSERT_EQ(Boxes().Anzahl(), 1u);
    EXPECT_EQ(Boxes().Box(0), full);
    // The index holds plain pointers, so a released box left in any list would dangle.
    for (auto const& [instrument, list] : Boxes().BoxListenIndex())
        for (CDatenReferenzBox* box : *list)
            EXPECT_EQ(box, full) << instrument;
    // Removing the measurement from the collection takes its references out of the boxes.
    m_collection.MessungEntfernen(a);
    EXPECT_TRUE(full->IsEmpty());
}

TEST_F(DatenReferenzTest, SortingByValuesAndByMeasurements) {
    CDatenReferenzBox* box = Boxes().LiefereBox(1, 3, CClavis(0, 5, 1, 2, 7, -1), nullptr);
    const float values[] = {2.0f, 5.0f, 1.0f};
    wchar_t const* serials[] = {L"B", L"C", L"A"};
    for (int i = 0; i < 3; ++i) {
        CDatenReferenz* reference = box->NeueReferenzEindeutig(Measurement(serials[i]));
        reference->FWerteSetzen(values[i], 0.0f, 0.0f, 0.0f);
        reference->TextWertSetzen(serials[i]);
    }
    // Order 0 puts the greatest value first: 5, 2, 1.
    box->Sortieren(CDatenReferenzBox::SpalteWert, 0);
    EXPECT_EQ(box->DReferenz(0)->FWert(), 5.0f);
    EXPECT_EQ(box->DReferenz(2)->FWert(), 1.0f);
    // Now by serial in rising order: A, B, C, with the values 1, 2, 5. The checks below rely on
    // these positions.
    box->Sortieren(1, 1);
    EXPECT_EQ(std::wstring(box->DReferenz(0)->Messung()->Seriennummer()), L"A");
    // The references' own comparison: greater values and smaller texts first.
    EXPECT_EQ(box->DReferenz(1)->SortierVergleich(box->DReferenz(0), CDatenReferenzBox::SpalteWert), -1);
    EXPECT_EQ(box->DReferenz(0)->SortierVergleich(box->DReferenz(1), CDatenReferenzBox::SpalteText), -1);
    box->MessungenExtralabelSetzen(1);
    EXPECT_EQ(std::wstring(box->DReferenz(2)->Messung()->ExtraLabel(1)), L"C");
    box->MessungenExtralabelLeeren(1);
    EXPECT_TRUE(box->DReferenz(2)->Messung()->ExtraLabel(1).IsEmpty());
}

TEST_F(DatenReferenzTest, KeyNamesFromTheCollection) {
    CDatenReferenzBox* box = Boxes().LiefereBox(1, 3, CClavis(), nullptr);
    box->Zuordnen(L"Drive", L"Level", L"Mic", L"Gear", L"RMS", L"");
    EXPECT_EQ(std::wstring(box->Location()), L"Gear");
    EXPECT_EQ(box->Clavis().Sensor(), -1);
    // The instrument id was given out by the collection, so it is read back from the box instead
    // of written as a number. PasstZu ignores the parts of -1; PasstExakt compares them too and so
    // fails.
    EXPECT_TRUE(box->PasstZu(CClavis(-1, box->Clavis().Instrument(), -1, -1, -1, -1)));
    EXPECT_FALSE(box->PasstExakt(CClavis(-1, box->Clavis().Instrument(), -1, -1, -1, -1)));
}

// The box's lookup (an index it keeps) agrees with a plain search of its used references in
// order, whatever mix of new references, measurement changes, removals, sorting and restarts
// came before: duplicates give the first in order, removed references are never found.
TEST_F(DatenReferenzTest, TheLookupFollowsEveryChangeOfTheReferences) {
    std::vector<CMessungReferenz*> measurements;
    for (int i = 0; i < 12; ++i)
        measurements.push_back(Measurement(std::to_wstring(i).c_str()));
    CDatenReferenzBox* box = Boxes().LiefereBox(1, 3, CClavis(0, 5, 1, 2, 7, -1), L"RMS");
    // The yardstick: the first used reference in order, found without the index.
    auto plain = [box](CMessungReferenz const* m) -> CDatenReferenz* {
        for (unsigned i = 0; i < box->Anzahl(); ++i)
            if (box->DReferenz(i)->Messung() == m)
                return box->DReferenz(i);
        return nullptr;
    };
    // The fixed seed makes each run take the same steps, so a reported step number can be reached
    // again.
    std::mt19937 random(7);
    auto any = [&](size_t n) { return static_cast<size_t>(random() % n); };
    for (int step = 0; step < 4000; ++step) {
        // About one pick in 13 is null, as a reference may also have no measurement and must then
        // be found under null.
        CMessungReferenz* m = any(13) == 12 ? nullptr : measurements[any(12)];
        switch (any(9)) {
        case 0:
        case 1: box->NeueReferenzEindeutig(m); break;
        case 2: box->NeueReferenz()->MessungSetzen(m); break;
        case 3:
            // An empty box has nothing to pick, and any(0) would divide by zero.
            if (box->Anzahl() > 0)
                box->DReferenz(unsigned(any(box->Anzahl())))->MessungSetzen(m);
            break;
        case 4:
            if (box->Anzahl() > 0)
                box->ReferenzEntfernen(box->DReferenz(unsigned(any(box->Anzahl()))));
            break;
        case 5: box->ReferenzEntfernen(static_cast<CMessungReferenz const*>(m)); break;
        case 6:
            // Only the values 0 to 4 occur, so equal values are frequent when sorting.
            if (box->Anzahl() > 0)
                box->DReferenz(unsigned(any(box->Anzahl())))->FWertSetzen(float(any(5)));
            box->Sortieren(CDatenReferenzBox::SpalteWert, int(any(2)));
            break;
        case 7:
            // A restart comes about once in 180 steps (1/9 * 1/20), some 22 times in 4000, which
            // leaves the box time to fill in between.
            if (any(20) == 0)
                box->Neustart(nullptr);
            break;
        default: break;
        }
        for (CMessungReferenz const* asked : measurements)
            ASSERT_EQ(box->DRefZurMessung(asked), plain(asked)) << "step " << step;
        ASSERT_EQ(box->DRefZurMessung(nullptr), plain(nullptr)) << "step " << step;
    }
}

}  // namespace
