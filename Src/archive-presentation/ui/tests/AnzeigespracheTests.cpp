// The small dialogs, the data-source choice, the extraction assistant, the mean and
// standard-deviation parameters and the groups page's hint and menu in German and in English:
// each shows the texts of the chosen language and none that the string tables give the other
// language instead.

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/ui/KleineDialoge.h"
#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/data-dialogs/AuswLinearkombiParameterDialog.h"
#include "archive-presentation/ui/data-dialogs/DBoxAuswahlDlg.h"
#include "archive-presentation/ui/data-dialogs/DatenExtrakionsAssistent.h"
#include "archive-presentation/ui/measurement-list/GtrArPrGruppenSeite.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/CodePage.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Every text of both libraries' tables in the language now set, by id; ids without a text of
// their own in it give the text the resource search falls back to.
std::map<unsigned, std::wstring> TabellenTexte() {
    std::map<unsigned, std::wstring> texte;
    for (unsigned id = 1; id < 50000; ++id) {
        if (wchar_t const* ui = platform::FindStringResource(PellionUiDLL.hResource, id))
            texte[id] = ui;
        CString const engine = PellionLoadString(id);
        if (!engine.IsEmpty())
            texte[100000 + id] = engine.GetString();
    }
    return texte;
}

void FensterTexte(CWnd& fenster, std::vector<std::wstring>& texte) {
    CString text;
    fenster.GetWindowText(text);
    if (!text.IsEmpty())
        texte.emplace_back(text.GetString());
    for (CWnd* kind = fenster.GetWindow(GW_CHILD); kind != nullptr; kind = kind->GetWindow(GW_HWNDNEXT))
        FensterTexte(*kind, texte);
}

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

template <class Dialog>
void DialogTexte(Dialog& dialog, std::vector<std::wstring>& texte) {
    ASSERT_TRUE(dialog.Create(Dialog::kTemplateId, nullptr));
    FensterTexte(dialog, texte);
    dialog.DestroyWindow();
}

class Anzeigesprache : public ::testing::Test {
protected:
    void SetUp() override { facettatest::StartWindowsAndSeas(); }
    void TearDown() override { platform::SetResourceLanguage(0); }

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
        // The groups page's template as a plain dialog: its hint and buttons.
        CDialog seite;
        EXPECT_TRUE(seite.Create(CGtrArPrGruppenSeite::kTemplateId, nullptr));
        FensterTexte(seite, texte);
        seite.DestroyWindow();
        HMENU const menue = ::LoadMenuW(PellionUiDLL.hResource, MAKEINTRESOURCEW(CGtrArPrGruppenSeite::kMenueId));
        EXPECT_NE(menue, nullptr);
        MenueTexte(menue, texte);
        ::DestroyMenu(menue);
        return texte;
    }
    seatest::ScopedSeas m_seas;
};

TEST_F(Anzeigesprache, TheWindowsShowNoTextOfTheOtherLanguage) {
    LANGID const deutsch = MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT);
    LANGID const englisch = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    platform::SetResourceLanguage(deutsch);
    std::map<unsigned, std::wstring> const deutsche = TabellenTexte();
    platform::SetResourceLanguage(englisch);
    std::map<unsigned, std::wstring> const englische = TabellenTexte();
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
    struct Fall {
        LANGID sprache;
        char const* name;
        std::map<unsigned, std::wstring> const& eigene;
        std::map<unsigned, std::wstring> const& andere;
        std::vector<std::wstring> erwartet;
    } const faelle[] = {
        {deutsch, "de", deutsche, englische, {L"Datenquellen w\u00e4hlen"}},
        {englisch, "en", englische, deutsche, {L"Choose data sources"}},
    };
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(fall.name);
        std::set<std::wstring> eigeneTexte;
        for (auto const& [id, text] : fall.eigene)
            eigeneTexte.insert(text);
        std::set<std::wstring> fremde;
        for (auto const& [id, text] : fall.andere) {
            auto const gleich = fall.eigene.find(id);
            if (gleich != fall.eigene.end() && gleich->second != text && eigeneTexte.count(text) == 0)
                fremde.insert(text);
        }
        ASSERT_GT(fremde.size(), 100u);
        std::vector<std::wstring> const texte = AlleTexte(fall.sprache);
        std::set<std::wstring> const gezeigt(texte.begin(), texte.end());
        for (std::vector<std::wstring> const* liste : {&gemeinsam, &fall.erwartet})
            for (std::wstring const& erwartet : *liste)
                EXPECT_EQ(gezeigt.count(erwartet), 1u) << platform::ToUtf8(erwartet.c_str());
        for (std::wstring const& text : texte)
            EXPECT_EQ(fremde.count(text), 0u) << platform::ToUtf8(text.c_str());
    }
}

}  // namespace
