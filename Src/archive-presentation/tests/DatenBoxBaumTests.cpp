// The tree against the model of testdata/make_tree.py: sibling order by key, path names, the
// two searches, the group subtypes and the boxes the single-value and info getters make.

#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-boxes/DatenBoxEzakewe.h"

#include "archive/MessungReferenz.h"

#include "platform/core/CString.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits one tab-separated row into fields. Empty fields are kept because the column positions
// carry the meaning, and an empty line yields no fields.
std::vector<std::string> Felder(std::string const& zeile) {
    std::vector<std::string> felder;
    std::string feld;
    std::istringstream in(zeile);
    while (std::getline(in, feld, '\t'))
        felder.push_back(feld);
    // getline reports nothing after a final tab, so the last empty field is added by hand:
    // "a<tab>" gives "a" and "", two fields instead of one.
    if (!zeile.empty() && zeile.back() == '\t')
        felder.emplace_back();
    return felder;
}

CString Text(std::string const& utf8) { return platform::FromUtf8(utf8); }

struct Modell {
    std::vector<std::vector<std::string>> zeilen;

    Modell() {
        char const* ordner = std::getenv("SONVARA_TESTDATA");
        // Without the environment variable the path is relative to the working directory. A file
        // that cannot be opened leaves zeilen empty, which the tests catch by asserting that their
        // rows are not empty.
        std::ifstream in(std::string(ordner != nullptr ? ordner : "testdata") + "/tree.txt");
        std::string zeile;
        while (std::getline(in, zeile))
            zeilen.push_back(Felder(zeile));
    }

    // Returns copies of the rows whose first field is art, in file order. That order matters for
    // "box" rows, whose position serves as the box id.
    std::vector<std::vector<std::string>> Art(char const* art) const {
        std::vector<std::vector<std::string>> treffer;
        for (auto const& z : zeilen)
            if (!z.empty() && z[0] == art)
                treffer.push_back(z);
        return treffer;
    }
};

// The boxes of the model, each inserted at its key position as the getters do.
class BaumAusModell : public ::testing::Test {
protected:
    // Column 2 holds the parent's id, or "-" for a root, and columns 6 to 11 the six key texts. A
    // parent must come before its children in the file, since boxen.at throws for an id not yet
    // built.
    void SetUp() override {
        ASSERT_FALSE(modell.Art("box").empty()) << "testdata/tree.txt missing";
        for (auto const& z : modell.Art("box")) {
            ASSERT_EQ(z.size(), 12u);
            std::unique_ptr<CDatenBox> box =
                z[2] == "-" ? std::make_unique<CDatenBoxWurzel>() : std::make_unique<CDatenBox>();
            box->Initialisieren(&sammlung, std::stoi(z[3]), std::stoi(z[4]));
            box->name = Text(z[5]);
            box->texte = SQuinterTexte(Text(z[6]), Text(z[7]), Text(z[8]), Text(z[9]), Text(z[10]), Text(z[11]));
            // Name, texts and key are filled in before the insertion, because the position is
            // worked out from the box as it is then and nothing here sorts the siblings again.
            box->QuinterAusTexten();
            if (z[2] == "-") {
                // Only a root gets its wurzel pointer here. The sibling test expects the children
                // to have theirs after UnterboxEinfuegen.
                box->wurzel = static_cast<CDatenBoxWurzel*>(box.get());
            } else {
                CDatenBox* eltern = boxen.at(std::stoul(z[2])).get();
                eltern->UnterboxEinfuegen(box.get(), eltern->Einfuegeposition(box.get()));
            }
            // Moving the unique_ptr leaves the box at its address, so the pointers already stored
            // in the tree stay valid.
            boxen.push_back(std::move(box));
        }
    }

    CDatenBox* Box(std::string const& id) { return id == "-" ? nullptr : boxen.at(std::stoul(id)).get(); }

    Modell modell;
    CMessungReferenzSammlung sammlung;
    // Declared after sammlung so that the boxes are destroyed first, as each was given the address
    // of sammlung.
    std::vector<std::unique_ptr<CDatenBox>> boxen;
};

// "~" means no criterion. Otherwise the first character is a marker and is dropped, so a field
// with the marker alone is an empty text, distinct from no criterion. A wholly empty field would
// make substr throw.
std::optional<CString> Kriterium(std::string const& feld) {
    if (feld == "~")
        return std::nullopt;
    return Text(feld.substr(1));
}

// The pointer borrows the buffer of the CString in k, so k must outlive the call that uses it.
wchar_t const* Zeiger(std::optional<CString> const& k) { return k ? k->GetString() : nullptr; }

}  // namespace

TEST_F(BaumAusModell, SiblingsStayOrderedByKey) {
    auto const reihen = modell.Art("order");
    ASSERT_FALSE(reihen.empty());
    for (auto const& z : reihen) {
        CDatenBox* eltern = Box(z[1]);
        std::vector<CDatenBox*> erwartet;
        // The ids from column 2 on are the expected children in order; a row that ends after the
        // parent expects none.
        for (size_t i = 2; i < z.size(); ++i)
            erwartet.push_back(Box(z[i]));
        std::vector<CDatenBox*> ist;
        for (POSITION pos = eltern->unterboxen.GetHeadPosition(); pos != nullptr;)
            ist.push_back(static_cast<CDatenBox*>(eltern->unterboxen.GetNext(pos)));
        // Compares addresses, so a box with equal content in the wrong place still fails.
        EXPECT_EQ(ist, erwartet) << "children of box " << z[1];
        for (CDatenBox* kind : ist) {
            EXPECT_EQ(kind->eltern, eltern);
            EXPECT_EQ(kind->wurzel, boxen[0].get());
        }
    }
}

TEST_F(BaumAusModell, PathNamesLeaveOutTheRootAndStopAtTheStopBox) {
    auto const pfade = modell.Art("path");
    ASSERT_FALSE(pfade.empty());
    for (auto const& z : pfade) {
        CDatenBox* box = Box(z[1]);
        EXPECT_EQ(box->PfadName(Box(z[2])), Text(z[3])) << "box " << z[1] << " stop " << z[2];
        // The user name is compared only in rows without a stop box, and only where there is a
        // parent to ask for its path.
        if (z[2] == "-" && box->eltern != nullptr) {
            EXPECT_EQ(box->UserName(), box->eltern->PfadName()) << "user name of box " << z[1];
        }
    }
}

TEST_F(BaumAusModell, SearchesFindTheFirstMatchDepthFirst) {
    auto const faelle = modell.Art("find");
    ASSERT_FALSE(faelle.empty());
    for (auto const& z : faelle) {
        ASSERT_EQ(z.size(), 13u);
        std::vector<std::optional<CString>> k;
        // Columns 5 to 11 become k[0] to k[6]: the name from column 5 lands in k[0] but is passed
        // seventh to both searches.
        for (size_t i = 5; i < 12; ++i)
            k.push_back(Kriterium(z[i]));
        CDatenBox* start = Box(z[2]);
        int const typ = std::stoi(z[3]);
        int const untertyp = std::stoi(z[4]);
        // The model's criteria are name first, then the six key texts.
        CDatenBox* treffer = z[1] == "1"
                                 ? start->BoxSuchenGenau(Zeiger(k[1]), Zeiger(k[2]), Zeiger(k[3]), Zeiger(k[4]),
                                                         Zeiger(k[5]), Zeiger(k[6]), Zeiger(k[0]), typ, untertyp)
                                 : start->BoxSuchen(Zeiger(k[1]), Zeiger(k[2]), Zeiger(k[3]), Zeiger(k[4]),
                                                    Zeiger(k[5]), Zeiger(k[6]), Zeiger(k[0]), typ, untertyp);
        std::string zeile;
        for (auto const& f : z)
            zeile += f + "|";
        // An expected id of "-" turns into a null pointer, meaning that the search must find
        // nothing.
        EXPECT_EQ(treffer, Box(z[12])) << zeile;
    }
}

TEST(DatenBoxGruppen, GroupSubtypeOfEveryTypeAndSubtype) {
    Modell const modell;
    auto const faelle = modell.Art("group");
    ASSERT_FALSE(faelle.empty());
    for (auto const& z : faelle)
        EXPECT_EQ(CDatenBox::GruppenUntertypFuer(std::stoi(z[1]), std::stoi(z[2])), std::stoi(z[3]))
            << z[1] << " " << z[2];
}

TEST(DatenBoxGetter, SingleValueBoxesAsTheModelNamesThem) {
    LANGID const vorher = platform::GetResourceLanguage();
    platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    Modell const modell;
    auto const faelle = modell.Art("single");
    ASSERT_FALSE(faelle.empty());
    for (auto const& z : faelle) {
        ASSERT_GE(z.size(), 10u);
        // Collection, list and root are new for each row, so boxes made for an earlier row can
        // neither be found again nor counted.
        CMessungReferenzSammlung sammlung;
        CObList liste;
        CDatenBoxWurzel wurzel;
        wurzel.Initialisieren(&sammlung, 1, 0);
        wurzel.wurzel = &wurzel;
        wurzel.boxListe = &liste;
        CQuinterMFC k;
        k.Mode(Text(z[2]));
        k.Channel(Text(z[3]));
        k.Location(Text(z[4]));
        k.Instrument(Text(z[5]));
        k.Parameter(Text(z[6]));
        k.Sensor(L"S");
        // The cast gives null both for a missing box and for one of another class, so the
        // assertion below covers both.
        auto* box = dynamic_cast<CDatenBoxEzakewe*>(wurzel.EzakeweBoxHolen(k, std::stoi(z[1])));
        ASSERT_NE(box, nullptr);
        std::string zeile;
        for (auto const& f : z)
            zeile += f + "|";
        EXPECT_EQ(box->name, Text(z[7])) << zeile;
        EXPECT_EQ(box->titel, Text(z[8])) << zeile;
        std::vector<std::string> spalten;
        for (POSITION pos = box->unterboxen.GetHeadPosition(); pos != nullptr;) {
            auto const* teil = static_cast<CDatenBox*>(box->unterboxen.GetNext(pos));
            // Each sub-box is written as subtype, colon and name, the form of the columns from 9
            // on, so one comparison checks number, order and content.
            spalten.push_back(std::to_string(teil->untertyp) + ":" + platform::ToUtf8(teil->name));
        }
        EXPECT_EQ(spalten, std::vector<std::string>(z.begin() + 9, z.end())) << zeile;
        // Nine columns precede the sub-boxes, and the list also holds the box itself: a row of 10
        // columns has one sub-box and expects 2 entries.
        EXPECT_EQ(liste.GetCount(), static_cast<int>(z.size()) - 8);
        // CObList does not delete what its pointers refer to, so the boxes are freed here, after
        // the last check that reads them. GetNext moves pos on before the delete.
        for (POSITION pos = liste.GetHeadPosition(); pos != nullptr;)
            delete static_cast<CDatenBox*>(liste.GetNext(pos));
    }
    platform::SetResourceLanguage(vorher);
}

TEST(DatenBoxGetter, InfoBoxesAsTheModelKeysThem) {
    Modell const modell;
    auto const faelle = modell.Art("info");
    ASSERT_FALSE(faelle.empty());
    for (auto const& z : faelle) {
        ASSERT_EQ(z.size(), 4u);
        int const untertyp = std::stoi(z[1]);
        CMessungReferenzSammlung sammlung;
        CDatenBoxWurzel wurzel;
        wurzel.Initialisieren(&sammlung, 1, 0);
        wurzel.wurzel = &wurzel;
        // Six different letters, so that a text ending up in the wrong key part shows.
        wurzel.texte = SQuinterTexte(L"M", L"C", L"L", L"I", L"P", L"S");
        wurzel.QuinterAusTexten();
        wurzel.datenQuinter = wurzel.quinter;
        // The unique_ptr takes over the returned box and, being declared after the root, frees it
        // before the root goes.
        std::unique_ptr<CDatenBox> box(wurzel.InfoBoxHolen(L"Rotor", untertyp));
        ASSERT_NE(box, nullptr);
        // With "1" in column 2 both keys must carry the requested "Rotor", otherwise the root's
        // "P". The display text texte.parameter stays "P" in either case.
        CString const parameter = z[2] == "1" ? CString(L"Rotor") : CString(L"P");
        EXPECT_EQ(box->quinter.Parameter(), parameter) << untertyp;
        EXPECT_EQ(box->datenQuinter.Parameter(), parameter) << untertyp;
        EXPECT_EQ(box->texte.parameter, CString(L"P")) << untertyp;
        EXPECT_EQ(box->datenquellenArten, std::stoul(z[3])) << untertyp;
        EXPECT_EQ(box->GruppenUntertyp(), 0) << untertyp;
        EXPECT_TRUE(box->IstTyp(3, untertyp));
    }
}
