// The small dialogs, the data-source choice, the extraction assistant, the mean and
// standard-deviation parameters, the groups page's hint and menu and the special query's
// template in German and in English: each shows the texts of the chosen language and none that
// the string tables give the other language instead. So do the presentation's page captions, the
// archive page's group menu, the data page's context menu, the list columns of the pages and
// dialogs and the parameter sets' dialog.

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/ui/GtrArPrDaten.h"
#include "archive-presentation/ui/GtrArchivPresentPSheet.h"
#include "archive-presentation/ui/KleineDialoge.h"
#include "archive-presentation/ui/MessungKurzinfoDialog.h"
#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/data-dialogs/AuswLinearkombiParameterDialog.h"
#include "archive-presentation/ui/data-dialogs/DBoxAuswahlDlg.h"
#include "archive-presentation/ui/data-dialogs/DatenExtrakionsAssistent.h"
#include "archive-presentation/ui/data-dialogs/DirectQueryDialog.h"
#include "archive-presentation/ui/measurement-list/GtrArPrGruppenSeite.h"
#include "archive-presentation/ui/wizards/ZusatzinfoEditDialog.h"
#include "archive-presentation/ui/database/tests/ListenUeberschriften.h"
#include "archive-presentation/ui/tests/BlattTestHilfen.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/CodePage.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every text of both libraries' tables in the language now set, by id; ids without a text of
// their own in it give the text the resource search falls back to.
std::map<unsigned, std::wstring> TabellenTexte() {
    // Both libraries share one map, so engine ids are shifted by 100000. The ids run from 1 to
    // 49999, which keeps the two key ranges apart: text 7 of the UI library has key 7, text 7 of
    // the engine has key 100007.
    std::map<unsigned, std::wstring> texte;
    for (unsigned id = 1; id < 50000; ++id) {
        if (wchar_t const* ui = platform::FindStringResource(PellionUiDLL.hResource, id))
            texte[id] = ui;
        // An empty string counts as no text for the id, so the engine gets no entry for it.
        // FremdeTexte later skips ids that are absent from the own table.
        CString const engine = PellionLoadString(id);
        if (!engine.IsEmpty())
            texte[100000 + id] = engine.GetString();
    }
    return texte;
}

constexpr LANGID kDeutsch = MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT);
constexpr LANGID kEnglisch = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// The tables' texts in German, then in English.
std::pair<std::map<unsigned, std::wstring>, std::map<unsigned, std::wstring>> BeideTabellen() {
    // German has to be read completely before the language is switched, since the lookups use the
    // language set at that moment. English is still set on return, so callers choose their
    // language again before they make windows.
    platform::SetResourceLanguage(kDeutsch);
    std::map<unsigned, std::wstring> deutsche = TabellenTexte();
    platform::SetResourceLanguage(kEnglisch);
    return {std::move(deutsche), TabellenTexte()};
}

// Appends the window's own text and then, depth first, those of its children. Visibility is not
// checked, so hidden controls count too, and a text that occurs twice is appended twice.
void FensterTexte(CWnd& fenster, std::vector<std::wstring>& texte) {
    CString text;
    fenster.GetWindowText(text);
    if (!text.IsEmpty())
        texte.emplace_back(text.GetString());
    for (CWnd* kind = fenster.GetWindow(GW_CHILD); kind != nullptr; kind = kind->GetWindow(GW_HWNDNEXT))
        FensterTexte(*kind, texte);
}

// Walks the menu depth first, so a popup's caption stands before its entries. Items are read by
// position because popups and separators have no command id to rely on. Items without text, such
// as separators, are left out.
void MenueTexte(HMENU menue, std::vector<std::wstring>& texte) {
    for (int i = 0; i < ::GetMenuItemCount(menue); ++i) {
        wchar_t text[256] = {};
        ::GetMenuString(menue, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        if (text[0] != 0)
            texte.emplace_back(text);
        if (HMENU const sub = ::GetSubMenu(menue, i))
            MenueTexte(sub, texte);
    }
}

// The result goes into a parameter because ASSERT_TRUE needs a function returning void. A failed
// creation ends only this helper: the caller goes on with a list to which nothing was added. The
// resource language has to be set before the call.
template <class Dialog>
void DialogTexte(Dialog& dialog, std::vector<std::wstring>& texte) {
    ASSERT_TRUE(dialog.Create(Dialog::kTemplateId, nullptr));
    FensterTexte(dialog, texte);
    dialog.DestroyWindow();
}

// The texts that the tables give the other language for an id where the own language has a
// different one that it nowhere gives itself: none of them may show.
std::set<std::wstring> FremdeTexte(std::map<unsigned, std::wstring> const& eigene,
                                   std::map<unsigned, std::wstring> const& andere) {
    // Own texts are gathered regardless of id, because a text may be foreign under one id and
    // proper under another. With own {1: "Daten", 2: "Info"} and other {1: "Data", 2: "Daten"},
    // only "Data" is foreign: "Daten" differs at id 2 but is the own text of id 1.
    std::set<std::wstring> eigeneTexte;
    for (auto const& [id, text] : eigene)
        eigeneTexte.insert(text);
    std::set<std::wstring> fremde;
    for (auto const& [id, text] : andere) {
        // An id that the own table lacks proves nothing and is skipped, as is one where both
        // languages give the same text, for instance through the fallback of the resource search.
        auto const gleich = eigene.find(id);
        if (gleich != eigene.end() && gleich->second != text && eigeneTexte.count(text) == 0)
            fremde.insert(text);
    }
    return fremde;
}

// The titles of a dialog's list columns, the dialog made from its template and closed again.
template <class Dialog>
std::vector<std::wstring> DialogSpalten(Dialog& dialog) {
    // EXPECT_TRUE is used since a function with a return value cannot contain an ASSERT. If the
    // list control is not found, the titles stay empty and the caller's comparison with the
    // expected columns fails.
    std::vector<std::wstring> spalten;
    EXPECT_TRUE(dialog.Create(Dialog::kTemplateId, nullptr));
    if (auto* liste = static_cast<CListCtrl*>(dialog.GetDlgItem(Dialog::IdListe)))
        spalten = listentest::Spalten(*liste);
    dialog.DestroyWindow();
    return spalten;
}

// The entries of the popup menu that opens while `oeffnen` runs; the menu is closed unchosen.
std::vector<std::wstring> PopupTexte(std::function<void()> const& oeffnen) {
    // The callback is registered before the menu is opened and writes into this local list by
    // reference. If no QMenu is the active popup when it runs, the list stays empty, which the
    // caller's comparison reports.
    std::vector<std::wstring> texte;
    platform::ui::WhenPopupMenuOpens([&texte] {
        auto* menue = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menue == nullptr)
            return;
        for (QAction* eintrag : menue->actions())
            if (!eintrag->isSeparator())
                texte.push_back(eintrag->text().toStdWString());
        menue->close();
    });
    oeffnen();
    platform::ui::PumpPending();
    return texte;
}

// The resource language is set without reference to an object, so it outlasts a test. TearDown
// therefore resets it to 0, which GoogleTest also does after a failed ASSERT in the test body.
class Anzeigesprache : public ::testing::Test {
protected:
    void SetUp() override { facettatest::StartWindowsAndSeas(); }
    void TearDown() override { platform::SetResourceLanguage(0); }

    // Sets the language first, then makes the windows one after the other and gathers their texts
    // in one list. A dialog that cannot be created is recorded as a failure, but the remaining
    // ones are still read.
    std::vector<std::wstring> AlleTexte(LANGID sprache) {
        platform::SetResourceLanguage(sprache);
        std::vector<std::wstring> texte;
        CNamenszusatzFragenDialog zusatz;
        DialogTexte(zusatz, texte);
        CAuswerteParameterMwDialog mw;
        DialogTexte(mw, texte);
        CDatenExtrakionsAssistent assistent;
        DialogTexte(assistent, texte);
        CDBoxAuswahlDlg auswahl(nullptr, nullptr);
        DialogTexte(auswahl, texte);
        // The groups page's and the special query's templates as plain dialogs: their captions,
        // hints and buttons.
        for (UINT vorlage : {CGtrArPrGruppenSeite::kTemplateId, CDirectQueryDialog::kTemplateId}) {
            // A plain CDialog runs none of the page class's own code, so the texts read here come
            // from the template alone.
            CDialog seite;
            EXPECT_TRUE(seite.Create(vorlage, nullptr));
            FensterTexte(seite, texte);
            seite.DestroyWindow();
        }
        // A menu loaded this way belongs to no window, so it has to be destroyed here; its
        // submenus go with it.
        HMENU const menue = ::LoadMenuW(PellionUiDLL.hResource, MAKEINTRESOURCEW(CGtrArPrGruppenSeite::kMenueId));
        EXPECT_NE(menue, nullptr);
        MenueTexte(menue, texte);
        ::DestroyMenu(menue);
        return texte;
    }
    // As a member it is constructed before SetUp and destroyed after TearDown, so it spans the
    // whole test.
    seatest::ScopedSeas m_seas;
};

// Checks both directions for each language: the expected texts must appear and no foreign one may.
// The first check also keeps the second from passing merely because nothing was collected.
TEST_F(Anzeigesprache, TheWindowsShowNoTextOfTheOtherLanguage) {
    auto const [deutsche, englische] = BeideTabellen();
    std::wstring const hinweis = L"Damit die eingestellte Gruppen-Reihenfolge wirksam wird, m\u00fcssen Sie die "
                                 L"\"Liste\" nach der Spalte 'Gruppe' sortieren.";
    // Texts both languages show alike.
    std::vector<std::wstring> const gemeinsam{hinweis,
                                              L"Gruppe leeren",
                                              L"Vereinigen mit Gruppe",
                                              L"Listen-Export...",
                                              L"Extraktion erstellen",
                                              L"Ordnungsmarken einzeichnen",
                                              L"Zus\u00e4tzlicher Offset:",
                                              L"Faktor f\u00fcr Standardabw.:",
                                              L"Export-Dokument direkt mit Excel \u00f6ffnen"};
    // The tables are held by reference, so the two maps have to outlive the cases. The rows name
    // them in opposite order: what is own for "de" is foreign for "en".
    struct Fall {
        LANGID sprache;
        char const* name;
        std::map<unsigned, std::wstring> const& eigene;
        std::map<unsigned, std::wstring> const& andere;
        std::vector<std::wstring> erwartet;
    } const faelle[] = {
        {kDeutsch,
         "de",
         deutsche,
         englische,
         {L"Datenquellen w\u00e4hlen", L"Gruppen-Farbe \u00fcbersteuert individuelle Farbe", L"Spezialabfrage"}},
        {kEnglisch,
         "en",
         englische,
         deutsche,
         {L"Choose data sources", L"Group colour overrules individual colour", L"Special Query"}},
    };
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(fall.name);
        std::set<std::wstring> const fremde = FremdeTexte(fall.eigene, fall.andere);
        // If the language switch had no effect, both tables would be equal, the foreign set would
        // be empty and the last loop could not fail. The bound rules that out; missing it ends the
        // test, including the language still to come.
        ASSERT_GT(fremde.size(), 100u);
        std::vector<std::wstring> const texte = AlleTexte(fall.sprache);
        // As a set it yields a count of 0 or 1, so a text shown in several dialogs still meets the
        // expected 1.
        std::set<std::wstring> const gezeigt(texte.begin(), texte.end());
        for (std::vector<std::wstring> const* liste : {&gemeinsam, &fall.erwartet})
            for (std::wstring const& erwartet : *liste)
                EXPECT_EQ(gezeigt.count(erwartet), 1u) << platform::ToUtf8(erwartet.c_str());
        for (std::wstring const& text : texte)
            EXPECT_EQ(fremde.count(text), 0u) << platform::ToUtf8(text.c_str());
    }
}

TEST_F(Anzeigesprache, PagesMenusAndListColumnsShowTheTextsOfTheChosenLanguage) {
    // Declared before the presentation, so the folder is destroyed after it. The archives must be
    // written before one of them is loaded.
    seatest::TempFolder ordner;
    ASSERT_TRUE(pelliontest::ArchiveSchreiben(ordner.Path()));
    pelliontest::PraesentationMitSee praesentation(ordner);
    CGtrArchivPresent& modul = praesentation.modul;
    // The archive is loaded once and the same module serves both languages; only the sheet and the
    // dialogs are made anew for each.
    ASSERT_TRUE(modul.ArchivLaden(CString((ordner.Path() / "two.mzq").c_str()), true));

    auto const [deutsche, englische] = BeideTabellen();
    using Texte = std::vector<std::wstring>;
    // The parameter sets' dialog: its name box, buttons, factor box and value labels.
    Texte const saetzeTexte{L"Name",           L"Neu",        L"\u00c4ndern", L"L\u00f6schen", L"OK",
                            L"Abbruch",        L"Faktoren",   L"Konstante:",  L"Mittelwert:",  L"Std.-Abw.:",
                            L"Minimum:",       L"Maximum:",   L"Regression:", L"Regr. fest:",  L"Steigung:",
                            L"Gl\u00e4ttung:", L"Aufweitung:"};
    // Only the caption of one page and the title of the parameter sets' dialog differ between the
    // cases. The other expected texts below are the same for both languages.
    struct Fall {
        LANGID sprache;
        char const* name;
        std::map<unsigned, std::wstring> const& eigene;
        std::map<unsigned, std::wstring> const& andere;
        std::wstring rapportSeite;
        std::wstring saetzeTitel;
    } const faelle[] = {
        {kDeutsch, "de", deutsche, englische, L"Rapport", L"Auswertungs-Parameters\u00e4tze"},
        {kEnglisch, "en", englische, deutsche, L"Macro", L"Evaluation Parameter Sets"},
    };
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Has to come before the sheet is built, because BeideTabellen has left English set.
        platform::SetResourceLanguage(fall.sprache);
        // Made anew for each language, so that German texts from the first pass cannot reach the
        // check of the second.
        Texte gezeigt;
        // Compares the whole list, including order and number, and then keeps the actual texts,
        // not the expected ones, for the search for foreign texts at the end. A mismatch does not
        // stop the test.
        auto pruefen = [&gezeigt](Texte const& ist, Texte const& soll, char const* wo) {
            EXPECT_EQ(ist, soll) << wo;
            gezeigt.insert(gezeigt.end(), ist.begin(), ist.end());
        };
        {
            // The inner block ends the sheet's life before the separate menu and dialogs are
            // examined and before the language changes again.
            CGtrArchivPresentPSheet blatt(modul);
            blatt.Zeigen();
            pruefen(pelliontest::Reiter(blatt),
                    {L"Liste", L"Gruppen", L"Daten", L"Archive", L"Grafik", fall.rapportSeite}, "page captions");
            blatt.SeiteWaehlen(L'G');
            pruefen(listentest::Spalten(blatt.gruppenSeite.liste), {L"Gruppe", L"Grenze", L"Anzahl"}, "groups");
            blatt.SeiteWaehlen(L'A');
            auto* archive = static_cast<CListBox*>(blatt.archivSeite.GetDlgItem(CGtrArPrArchivSeite::IdListe));
            ASSERT_NE(archive, nullptr);
            archive->SetCurSel(0);
            // Sends what a click on the group button would send: the control id in the low word
            // and BN_CLICKED in the high word. SendMessage returns only after the handler has run,
            // and PopupTexte reads the menu meanwhile.
            pruefen(PopupTexte([&blatt] {
                        blatt.archivSeite.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrArchivSeite::IdGruppe, BN_CLICKED),
                                                      0);
                    }),
                    {L"Neu..."}, "the archive page's group menu");
            blatt.SeiteWaehlen(L'D');
            Texte tips;
            for (int knopf : {CGtrArPrDaten::IdDarstellenIn, CGtrArPrDaten::IdAnzeigen, CGtrArPrDaten::IdWegwischen}) {
                // A fresh string for each button keeps an earlier button's tip from being taken
                // for this one's. The tips are gathered in the order of the loop, which the
                // expected list follows.
                CString tip;
                blatt.datenSeite.Tips().GetText(tip, blatt.datenSeite.GetDlgItem(knopf));
                tips.emplace_back(tip.GetString());
            }
            pruefen(tips, {L"'Inhalt' darstellen in...", L"'Inhalt' anzeigen", L"'Inhalt' wegwischen"},
                    "the data page's tool tips");
            blatt.SeiteWaehlen(L'Y');
            Texte layouts;
            FensterTexte(blatt.layoutSeite, layouts);
            // Counted in the list rather than in a set, so a second "Drucker" on the page would
            // fail as well. The page's other texts are not compared one by one but still join the
            // search for foreign texts.
            EXPECT_EQ(std::count(layouts.begin(), layouts.end(), L"Drucker"), 1);
            gezeigt.insert(gezeigt.end(), layouts.begin(), layouts.end());
        }
        HMENU const menue = ::LoadMenuW(PellionUiDLL.hResource, MAKEINTRESOURCEW(CGtrArPrDaten::kMenueId));
        ASSERT_NE(menue, nullptr);
        Texte datenMenue;
        MenueTexte(menue, datenMenue);
        ::DestroyMenu(menue);
        pruefen(datenMenue, {L"Daten", L"Anzeigen", L"Wegwischen", L"Darstellen in...", L"Daten-Info"},
                "the data page's menu");
        CMessungKurzinfoDialog kurzinfo(nullptr);
        pruefen(DialogSpalten(kurzinfo), {L"Info-Name", L"Info-Wert"}, "short information");
        CDBoxAuswahlDlg auswahl(nullptr, nullptr);
        pruefen(DialogSpalten(auswahl), {L"Name"}, "data-source choice");
        CZusatzinfoEditDialog zusatz(nullptr);
        pruefen(DialogSpalten(zusatz), {L"Name", L"Wert"}, "additional information");
        // Both parameter dialogs receive its address, so it is declared before them and outlives
        // them.
        CResourceSea saetzeSea;
        CAuswLinearkombiParameterDialog saetzeSpalten(&saetzeSea);
        pruefen(
            DialogSpalten(saetzeSpalten),
            {L"Name", L"const", L"mean", L"stddev", L"min", L"max", L"regr", L"regr.fix", L"smth", L"widen", L"param"},
            "parameter sets");
        // A second dialog object is used for the window texts, since DialogSpalten has already
        // destroyed the window of the first.
        CAuswLinearkombiParameterDialog saetze(&saetzeSea);
        Texte saetzeFenster;
        DialogTexte(saetze, saetzeFenster);
        std::set<std::wstring> const saetzeGezeigt(saetzeFenster.begin(), saetzeFenster.end());
        // Tests presence only, not order or number. If the dialog could not be created, the list
        // is empty and each of these texts is reported. The title is checked separately because it
        // depends on the language.
        for (std::wstring const& text : saetzeTexte)
            EXPECT_EQ(saetzeGezeigt.count(text), 1u) << platform::ToUtf8(text.c_str());
        EXPECT_EQ(saetzeGezeigt.count(fall.saetzeTitel), 1u);
        gezeigt.insert(gezeigt.end(), saetzeFenster.begin(), saetzeFenster.end());

        // Covers what was gathered from the sheet, the menus and the dialogs in this pass, so a
        // foreign text is also found where only some of a window's texts are compared above.
        std::set<std::wstring> const fremde = FremdeTexte(fall.eigene, fall.andere);
        ASSERT_GT(fremde.size(), 100u);
        for (std::wstring const& text : gezeigt)
            EXPECT_EQ(fremde.count(text), 0u) << platform::ToUtf8(text.c_str());
    }
}

}  // namespace
