// The measurements of a selection as the shared lists show them, on SQLite and PostgreSQL:
// identifiers, benches, types and times against what the server's own client answers for the
// same idents, in the order of time, then identifier (the fixture has measurements sharing a
// second); idents without a measurement and an empty selection give no rows; an unreachable
// database throws the accessor's exception.

#include "archive-presentation/database/MessungenLesen.h"

#include "production-database/DatabaseAccessor.h"
#include "production-database/TemporaryTable.h"

#include "platform/core/CodePage.h"

#include "MessungenAuswahl.h"
#include "SearchTestSupport.h"

#include <gtest/gtest.h>

#include <ctime>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using holletest::Backend;

class MessungenLesenTest : public holletest::SearchTest {
protected:
    std::unique_ptr<CTemporaryTable> Auswahl(std::set<long> const& idents) {
        return auswahltest::Auswahl(m_settings, idents);
    }
    std::vector<std::wstring> Erwartet(std::set<long> const& idents) {
        return Rows(auswahltest::ZeilenAbfrage(idents, true));
    }
    static std::vector<std::wstring> Gelesen(std::vector<SMessungZeile> const& zeilen) {
        std::vector<std::wstring> texte;
        for (SMessungZeile const& z : zeilen) {
            const std::time_t t = z.zeit.GetTime();
            std::tm local{};
            localtime_r(&t, &local);
            char zeit[32];
            std::strftime(zeit, sizeof zeit, "%Y-%m-%d %H:%M:%S", &local);
            texte.push_back(std::to_wstring(z.ident) + L"|" + z.pruefstand.GetString() + L"|" + z.typ.GetString() +
                            L"|" + platform::Utf8ToWide(zeit));
        }
        return texte;
    }
    holletest::ScopedZone m_zone{"UTC"};
};

TEST_P(MessungenLesenTest, RowsFollowTimeThenIdentAsTheServerAnswers) {
    // Runs of neighbours (shared seconds among them) and scattered idents, with idents that have
    // no measurement.
    std::mt19937 zufall(127);
    std::set<long> idents{5000, 5001, -3};
    for (long start : {1L, 400L, 1990L})
        for (long i = start; i < start + 11; ++i)
            idents.insert(i);
    std::uniform_int_distribution<long> verteilung(1, kMeasurements);
    while (idents.size() < 300)
        idents.insert(verteilung(zufall));
    auto table = Auswahl(idents);
    const std::vector<SMessungZeile> zeilen = MessungenLesen(*table);
    const std::vector<std::wstring> erwartet = Erwartet(idents);
    ASSERT_EQ(erwartet.size(), idents.size() - 3);
    EXPECT_EQ(Gelesen(zeilen), erwartet);
    // Every row has its time as text too.
    for (SMessungZeile const& z : zeilen)
        EXPECT_NE(z.zeitText.Find(L"2026"), -1) << z.zeitText.GetString();
    // The fixture's shared seconds are among them, so the identifier order was needed.
    bool gleicheSekunde = false;
    for (size_t i = 1; i < zeilen.size(); ++i)
        gleicheSekunde |= zeilen[i].zeit == zeilen[i - 1].zeit;
    EXPECT_TRUE(gleicheSekunde);
}

TEST_P(MessungenLesenTest, EmptyOrUnknownSelectionsGiveNoRows) {
    for (std::set<long> const& idents : {std::set<long>{}, std::set<long>{0, 9999, 100000}}) {
        auto table = Auswahl(idents);
        EXPECT_TRUE(MessungenLesen(*table).empty());
    }
}

TEST_P(MessungenLesenTest, AGoneTableThrowsTheAccessorsException) {
    auto table = Auswahl({1, 2});
    Rows(L"DROP TABLE \"" + std::wstring(table->TableName().GetString()) + L"\"");
    EXPECT_THROW(MessungenLesen(*table), CDatabaseAccessorException);
}

INSTANTIATE_TEST_SUITE_P(Backends, MessungenLesenTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
