// The groups page and the group dialog offscreen: rows with the group colours and counts, the
// order buttons at both ends, the re-sort when the timer fires, and the dialog's name checks.

#include "archive-presentation/ui/measurement-list/GtrArPrGruppenSeite.h"

#include "archive-presentation/ui/KnopfBilder.h"
#include "archive-presentation/ui/measurement-list/ListenBilder.h"

#include "archive-presentation/measurement-list/GtrArPrListe.h"
#include "archive-presentation/presentation/GtrArPrArchive.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "archive/MessungReferenz.h"
#include "module-framework/CommandDispatcher.h"

#include "BildPunkt.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlNotifications.h"
#include "platform/ui/Menu.h"
#include "platform/testing/Processes.h"
#include "platform/testing/Waiting.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <cstdlib>
#include <ios>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

using GS = CGtrArPrGruppenSeite;

// Each test starts with three measurements from a generated archive and three groups: Gelb with
// one member, Blau with two and Leer with none. The order of the members matters, since they are
// destroyed in reverse: the page goes before the module it refers to, and the module before the
// sea and the dispatcher it was attached to.
class GruppenSeite : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        // Message boxes are answered with their default and their texts collected in boxen, so no
        // test waits for a user and each can check what was said. The hook is set before the first
        // assertion that can end SetUp, so TearDown has a previous hook to put back in any case.
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT typ) {
            boxen.emplace_back(text.GetString());
            return platform::DefaultMessageBoxAnswer(typ);
        });
        char const* daten = std::getenv("SONVARA_TESTDATA");
        std::string ausgabe;
        // The script writes the archives into the temporary folder. An exit code other than 0 ends
        // the set-up, with the script's output as the message.
        ASSERT_EQ(platform::testing::RunCommand("/usr/bin/python3 " +
                                                    platform::testing::ShellQuoted(
                                                        std::string(daten ? daten : "testdata") + "/make_archives.py") +
                                                    " " + platform::testing::ShellQuoted(m_ordner.Path().string()),
                                                ausgabe),
                  0)
            << ausgabe;
        m_modul.ConnectCommandDispatcher(&m_dispatcher);
        m_modul.AttachApplicationSea(&m_sea, m_ordner.WidePath());
        m_modul.Create(L"ArchivPresent", nullptr);
        ASSERT_TRUE(
            m_modul.ArchivSeite()->ArchivEinlesen(CString((m_ordner.Path() / "three.mzq").c_str()), true, nullptr));
        CGtrArPrGruppen& g = *m_modul.GruppenSeite();
        gelb = g.GruppeDefinieren(L"Gelb", 5, 1, true);
        blau = g.GruppeDefinieren(L"Blau", 10, 2, true);
        leer = g.GruppeDefinieren(L"Leer", 0, 1, false);
        CMessungReferenzSammlung& c = *m_modul.Messungen();
        // The sort settles which measurement has index 0, 1 and 2 before the groups are dealt out.
        // They go out as Blau, Gelb, Blau, so that a later sort by group has to change the order.
        c.Sortieren(1, 1);
        c.Messung(0)->GruppeSetzen(blau->Id());
        c.Messung(1)->GruppeSetzen(gelb->Id());
        c.Messung(2)->GruppeSetzen(blau->Id());
        blatt.AddPage(&seite);
        blatt.DisplayDialog(nullptr);
        ASSERT_NE(seite.GetSafeHwnd(), nullptr);
    }
    void TearDown() override {
        // The window is destroyed while the page, the module and the sea still exist, as the
        // members are only destroyed after TearDown. TearDown also runs when SetUp stopped early,
        // and then there may be no window.
        if (blatt.GetSafeHwnd() != nullptr)
            blatt.DestroyWindow();
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
    }
    seatest::ScopedSeas m_seas;
    seatest::TempFolder m_ordner;
    CCommandDispatcher m_dispatcher;
    CResourceSea m_sea;
    CGtrArchivPresent m_modul;
    CPropertySheet3d blatt{L"Gruppen"};
    CGtrArPrGruppenSeite seite{m_modul};
    CMessungGruppe* gelb = nullptr;
    CMessungGruppe* blau = nullptr;
    CMessungGruppe* leer = nullptr;
    std::vector<std::wstring> boxen;
    platform::MessageBoxHook m_vorher;
};

TEST_F(GruppenSeite, GroupingTheMarkedMeasurementsSelectsTheirGroup) {
    // The replacement accepts the proposed values at once, so no group dialog opens.
    CGtrArPrGruppen::GruppenDialog const vorher =
        CGtrArPrGruppen::SetGruppenDialog([](CGtrArPrGruppen&, CGtrArPrGruppen::DialogWerte&) { return true; });
    m_modul.Messungen()->Messung(1)->Markieren(true);
    // Gelb is selected first, so the selection has to move to the new group rather than merely
    // appear.
    seite.GruppeSelektieren(gelb);
    m_modul.ListenSeite()->MarkierteGruppieren();
    // The dialog function is put back before the first assertion that could leave the test.
    CGtrArPrGruppen::SetGruppenDialog(vorher);
    CMessungGruppe* markierte = m_modul.GruppenSeite()->GruppeZuName(L"markierte Messungen");
    ASSERT_NE(markierte, nullptr);
    EXPECT_EQ(seite.liste.GetItemCount(), 4) << "the new group is listed";
    EXPECT_EQ(seite.Selektierte(), markierte);
    EXPECT_EQ(seite.liste.GetSelectedCount(), 1u);
    EXPECT_EQ(m_modul.GruppenSeite()->AuswahlNehmen(), nullptr) << "nothing left waiting";
}

TEST_F(GruppenSeite, RowsOrderButtonsAndTheDelayedResort) {
    ASSERT_EQ(seite.liste.GetItemCount(), 3);
    EXPECT_EQ(seite.liste.GetItemText(0, 0), CString(L"Gelb"));
    // Blau has two members and shows their number; Leer shows a dash in place of 0.
    EXPECT_EQ(seite.liste.GetItemText(1, 2), CString(L"[ 2 ]"));
    EXPECT_EQ(seite.liste.GetItemText(2, 2), CString(L"[\u2014]"));
    EXPECT_FALSE(seite.HinweisSichtbar());
    // "vor" on the first group: only the hint.
    seite.GruppeSelektieren(gelb);
    seite.Verschieben(true);
    EXPECT_TRUE(seite.HinweisSichtbar());
    EXPECT_FALSE(seite.TimerLaeuft());
    // State 0 under the mask LVIS_SELECTED takes the selection from row 0, so Gelb is no longer
    // selected when Leer is chosen.
    seite.liste.SetItemState(0, 0, LVIS_SELECTED);
    seite.GruppeSelektieren(leer);
    // Leer is the last group and cannot go further back, so no re-sort is waiting.
    seite.Verschieben(false);
    EXPECT_FALSE(seite.TimerLaeuft());
    // "vor" on the blue group: it moves first; the list is sorted by group once the timer fired.
    seite.liste.SetItemState(2, 0, LVIS_SELECTED);
    seite.GruppeSelektieren(blau);
    seite.Verschieben(true);
    // The group rows change at once, while the measurements wait for the timer: the sort is not
    // yet 9, which is what it becomes when the timer has fired.
    EXPECT_EQ(seite.liste.GetItemText(0, 0), CString(L"Blau"));
    EXPECT_TRUE(seite.TimerLaeuft());
    CMessungReferenzSammlung& c = *m_modul.Messungen();
    EXPECT_NE(c.SortierInfo(), 9);
    EXPECT_TRUE(platform::testing::PumpUntil([this] { return !seite.TimerLaeuft(); }));
    EXPECT_EQ(c.SortierInfo(), 9);
    // With Blau now the first group, the measurements go from Blau, Gelb, Blau to Blau, Blau,
    // Gelb.
    EXPECT_EQ(c.Messung(0)->GruppenId(), blau->Id());
    EXPECT_EQ(c.Messung(1)->GruppenId(), blau->Id());
    EXPECT_EQ(c.Messung(2)->GruppenId(), gelb->Id());
    EXPECT_GT(facettatest::RenderPicture(blatt, "pellion-groups-page.png"), 0u);
}

TEST_F(GruppenSeite, TheGroupDialogChecksTheNameAndTakesColours) {
    CGtrArPrGruppen::DialogWerte werte{gelb, gelb->Name(), gelb->m_farbe, gelb->m_grenze, 1, true};
    CMessungGruppeDialog dialog(*m_modul.GruppenSeite(), werte);
    INT_PTR antwort = 0;
    // DoModal returns only when the dialog closes, so the three steps run one after another inside
    // it. The first two send an OK that is refused and leave the dialog open for the next step;
    // the third is accepted and ends it. A count of 3 shows that no step was skipped.
    size_t const gelaufen = facettatest::DuringModal(
        [&] { antwort = dialog.DoModal(); }, {[&] {
                                                  EXPECT_EQ(dialog.farben.GetCount(), 29);
                                                  // The colour list starts at the group's own colour,
                                                  // the 5 that Gelb was defined with.
                                                  EXPECT_EQ(dialog.farben.GetCurSel(), 5);
                                                  facettatest::RenderPicture(dialog, "pellion-group-dialog.png");
                                                  // Blau is the name of another group, so this OK must
                                                  // be refused.
                                                  dialog.SetDlgItemText(CMessungGruppeDialog::IdName, L"Blau");
                                                  dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                              },
                                              [&] {
                                                  EXPECT_TRUE(dialog.IsWindow());
                                                  dialog.SetDlgItemText(CMessungGruppeDialog::IdName, L"");
                                                  dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                              },
                                              [&] {
                                                  EXPECT_TRUE(dialog.IsWindow());
                                                  dialog.SetDlgItemText(CMessungGruppeDialog::IdName, L"Sonne");
                                                  dialog.farben.SetCurSel(7);
                                                  dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                              }});
    EXPECT_EQ(gelaufen, 3u);
    EXPECT_EQ(antwort, IDOK);
    // One box for each refused OK, in the order of the steps: first the name in use, then the
    // empty name.
    ASSERT_EQ(boxen.size(), 2u);
    EXPECT_EQ(boxen[0],
              L"Eine Gruppe dieses Namens ist bereits vorhanden;\nbitte w\u00e4hlen Sie einen anderen Namen.");
    EXPECT_EQ(boxen[1], L"Bitte geben Sie einen Namen ein.");
    // After the accepted OK the group itself has the new name and colour, not just the values
    // handed to the dialog.
    EXPECT_EQ(gelb->Name(), CString(L"Sonne"));
    EXPECT_EQ(gelb->m_farbe, 7);
}

TEST_F(GruppenSeite, TheButtonsShowTheirIconsAndTheHideButtonTheClickedGroupsState) {
    auto knopf = [&](int id) { return static_cast<CButton*>(seite.GetDlgItem(id)); };
    for (auto [id, bild] :
         {std::pair{int(CGtrArPrGruppenSeite::IdVor), 181u}, std::pair{int(CGtrArPrGruppenSeite::IdZurueck), 182u},
          std::pair{int(CGtrArPrGruppenSeite::IdAusblenden), 244u}}) {
        ASSERT_NE(knopf(id), nullptr) << id;
        // Without this check a missing picture would pass, since a button without an icon and an
        // unknown picture would both give null.
        ASSERT_NE(PellionKnopfBild(bild), nullptr) << bild;
        EXPECT_EQ(knopf(id)->GetIcon(), PellionKnopfBild(bild)) << id;
    }
    // Were the two icons the same, the checks further down could not tell a visible group from a
    // hidden one.
    EXPECT_NE(PellionKnopfBild(159), PellionKnopfBild(244));
    for (auto [id, text] : {std::pair{int(CGtrArPrGruppenSeite::IdVor), L"Gruppe weiter in den Vordergrund"},
                            std::pair{int(CGtrArPrGruppenSeite::IdZurueck), L"Gruppe weiter in den Hintergrund"},
                            std::pair{int(CGtrArPrGruppenSeite::IdAusblenden), L"Ausblenden"}}) {
        CString tip;
        seite.Tips().GetText(tip, seite.GetDlgItem(id));
        EXPECT_EQ(tip, CString(text)) << id;
    }
    auto klick = [&](int row) {
        // The notification is made by hand and moves no selection in the control, so the row's
        // group is selected first, as a real click would do.
        seite.GruppeSelektieren(seite.liste.GetItemDataPtr(row));
        NMITEMACTIVATE klick{};
        klick.hdr.hwndFrom = seite.liste.GetSafeHwnd();
        klick.hdr.idFrom = CGtrArPrGruppenSeite::IdListe;
        klick.hdr.code = NM_CLICK;
        klick.iItem = row;
        seite.SendMessage(WM_NOTIFY, CGtrArPrGruppenSeite::IdListe, reinterpret_cast<LPARAM>(&klick));
    };
    CButton* ausblenden = knopf(CGtrArPrGruppenSeite::IdAusblenden);
    // A click on a visible group's row: the visible icon, not ticked.
    klick(0);
    EXPECT_EQ(ausblenden->GetIcon(), PellionKnopfBild(159));
    EXPECT_EQ(ausblenden->GetCheck(), BST_UNCHECKED);
    // Ticked, the group hides and the button shows it; its members leave the list.
    CMessungGruppe* g = seite.liste.GetItemDataPtr(0);
    // SetCheck changes the tick without sending BN_CLICKED, so the command that a user's click
    // would cause is sent separately.
    ausblenden->SetCheck(BST_CHECKED);
    seite.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrGruppenSeite::IdAusblenden, BN_CLICKED), 0);
    EXPECT_TRUE(g->m_verborgen);
    EXPECT_EQ(ausblenden->GetIcon(), PellionKnopfBild(244));
    // Another, visible group's row, then the hidden one's again.
    klick(1);
    EXPECT_EQ(ausblenden->GetIcon(), PellionKnopfBild(159));
    EXPECT_EQ(ausblenden->GetCheck(), BST_UNCHECKED);
    // Row 0 still holds the hidden group, so both icon and tick must come back from the group's
    // state and not from the last click.
    klick(0);
    EXPECT_EQ(ausblenden->GetIcon(), PellionKnopfBild(244));
    EXPECT_EQ(ausblenden->GetCheck(), BST_CHECKED);
    // Unticked, it shows again.
    ausblenden->SetCheck(BST_UNCHECKED);
    seite.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrGruppenSeite::IdAusblenden, BN_CLICKED), 0);
    EXPECT_FALSE(g->m_verborgen);
    EXPECT_EQ(ausblenden->GetIcon(), PellionKnopfBild(159));
    EXPECT_TRUE(boxen.empty());
}

TEST_F(GruppenSeite, TheSmallImagesAreAGroupAHiddenGroupAndAnEmptyGroupMaskedByMagentaOnTheWindowColour) {
    CImageList& bilder = seite.Bilder();
    ASSERT_EQ(bilder.GetImageCount(), 3);
    int breite = 0, hoehe = 0;
    ASSERT_TRUE(ImageList_GetIconSize(bilder.GetSafeHandle(), &breite, &hoehe));
    EXPECT_EQ(breite, 15);
    EXPECT_EQ(hoehe, 15);
    COLORREF const fenster = ::GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(bilder.GetBkColor(), fenster);
    // This ground is none of the colours in the strip, so finding it again at a pixel proves that
    // nothing was drawn there.
    COLORREF const grund = RGB(0, 90, 90);
    // Magenta is the clear ground: transparent drawing leaves the ground, normal drawing the
    // window colour.
    for (int bild = 0; bild < 3; ++bild) {
        // Pixel (0, 0) is magenta in all three pictures, so one position serves for each of them.
        EXPECT_EQ(listetest::BildPunkt(bilder, bild, 0, 0, grund), grund) << bild;
        EXPECT_EQ(listetest::BildPunkt(bilder, bild, 0, 0, grund, ILD_NORMAL), fenster) << bild;
    }
    // True when the channel is more than 60 above both others. The red D03030 passes with 208
    // against 48 + 60 = 108. The margin leaves room for colours that shift a little in the image
    // list.
    auto vorherrschend = [](COLORREF c, int kanal) {
        int const k[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
        return k[kanal] > k[(kanal + 1) % 3] + 60 && k[kanal] > k[(kanal + 2) % 3] + 60;
    };
    // Grey means that red and green, and green and blue, are less than 16 apart.
    auto grau = [](COLORREF c) {
        return std::abs(GetRValue(c) - GetGValue(c)) < 16 && std::abs(GetGValue(c) - GetBValue(c)) < 16;
    };
    // A group: a red, a green and a blue square, each drawn over the one before.
    EXPECT_TRUE(vorherrschend(listetest::BildPunkt(bilder, 0, 2, 2, grund), 0));
    // (6, 6) lies where the red and the green square overlap, and green must win there.
    EXPECT_TRUE(vorherrschend(listetest::BildPunkt(bilder, 0, 6, 6, grund), 1));
    EXPECT_TRUE(vorherrschend(listetest::BildPunkt(bilder, 0, 11, 11, grund, ILD_NORMAL), 2));
    EXPECT_EQ(listetest::BildPunkt(bilder, 0, 12, 2, grund), grund);
    // A hidden group: the squares in light grey, struck through in dark grey.
    COLORREF const hell = listetest::BildPunkt(bilder, 1, 2, 2, grund);
    COLORREF const strich = listetest::BildPunkt(bilder, 1, 7, 7, grund);
    // The light grey is A8, or 168, and the stroke 40, or 64; the limits 140 and 100 lie between
    // them.
    EXPECT_TRUE(grau(hell) && GetRValue(hell) > 140) << std::hex << hell;
    EXPECT_TRUE(grau(strich) && GetRValue(strich) < 100) << std::hex << strich;
    // The stroke runs down to the lower left corner of the picture.
    EXPECT_EQ(listetest::BildPunkt(bilder, 1, 0, 14, grund), strich);
    // An empty group: a dotted frame around nothing.
    COLORREF const punkt = listetest::BildPunkt(bilder, 2, 2, 2, grund);
    EXPECT_TRUE(grau(punkt) && GetRValue(punkt) < 100) << std::hex << punkt;
    // The frame has a dot in every second pixel: (2, 2) is set and (3, 2) is clear. (12, 12) is
    // its opposite corner.
    EXPECT_EQ(listetest::BildPunkt(bilder, 2, 3, 2, grund), grund);
    EXPECT_EQ(listetest::BildPunkt(bilder, 2, 12, 12, grund), punkt);
    EXPECT_EQ(listetest::BildPunkt(bilder, 2, 7, 7, grund), grund);
    EXPECT_EQ(listetest::BildPunkt(bilder, 2, 7, 7, grund, ILD_NORMAL), fenster);
}

TEST_F(GruppenSeite, TheContextMenuMarksHidesMergesAndExportsTheSelectedGroup) {
    CGtrArPrGruppen& gruppen = *m_modul.GruppenSeite();
    // The merge items are numbered by position, so a group's command is MenueVereinigen plus its
    // index: 1 for Blau in the starting order.
    auto position = [&](CMessungGruppe const* g) {
        for (int i = 0; i < gruppen.Anzahl(); ++i)
            if (gruppen.Gruppe(i) == g)
                return i;
        return -1;
    };
    // Counts the group's members for which the given query is true; each match adds 1 to the sum.
    auto mitglieder = [&](CMessungGruppe const* g, bool (CMessungReferenz::*was)() const) {
        int n = 0;
        CMessungReferenzSammlung& c = *m_modul.Messungen();
        for (unsigned i = 0; i < c.Anzahl(); ++i)
            n += c.Messung(i)->GruppenId() == g->Id() && (c.Messung(i)->*was)();
        return n;
    };
    // Through the open menu: the selected group's own merge item is disabled; its members marked.
    seite.GruppeSelektieren(blau);
    bool eigenerGesperrt = false, markiert = false;
    platform::ui::WhenPopupMenuOpens([&] {
        // A disabled item cannot be chosen, so the call returns false and the menu stays open for
        // the second choice.
        eigenerGesperrt = !platform::ui::ChooseFromOpenPopupMenu(UINT(GS::MenueVereinigen + position(blau)));
        markiert = platform::ui::ChooseFromOpenPopupMenu(GS::MenueMarkieren);
    });
    seite.KontextMenue(CPoint(30, 30));
    platform::ui::PumpPending();
    EXPECT_TRUE(eigenerGesperrt);
    ASSERT_TRUE(markiert);
    EXPECT_EQ(mitglieder(blau, &CMessungReferenz::IstMarkiert), 2);
    EXPECT_EQ(mitglieder(gelb, &CMessungReferenz::IstMarkiert), 0);
    // Hiding through the menu shows the hidden icon; showing again the visible one.
    seite.MenueBefehl(GS::MenueAusblenden);
    // From here on the commands are run directly, without opening the menu. Hiding the group hides
    // both of its members.
    EXPECT_EQ(mitglieder(blau, &CMessungReferenz::IstVerborgen), 2);
    EXPECT_EQ(static_cast<CButton*>(seite.GetDlgItem(GS::IdAusblenden))->GetIcon(), PellionKnopfBild(244));
    seite.MenueBefehl(GS::MenueEinblenden);
    EXPECT_EQ(mitglieder(blau, &CMessungReferenz::IstVerborgen), 0);
    EXPECT_EQ(static_cast<CButton*>(seite.GetDlgItem(GS::IdAusblenden))->GetIcon(), PellionKnopfBild(159));
    seite.MenueBefehl(GS::MenueEntmarkieren);
    EXPECT_EQ(mitglieder(blau, &CMessungReferenz::IstMarkiert), 0);
    // The export asks for a file proposing the group's name and writes the list there.
    std::filesystem::path const ziel = m_ordner.Path() / "blau-liste.htm";
    std::vector<platform::SaveFileRequest> fragen;
    // Stands in for the file dialog: it keeps the request for the checks below and answers with
    // the path in the temporary folder.
    platform::SaveFileHook const vorher =
        platform::SetSaveFileHook([&](platform::SaveFileRequest const& r, CString& p) {
            fragen.push_back(r);
            p = CString(ziel.c_str());
            return true;
        });
    seite.MenueBefehl(GS::MenueExport);
    ASSERT_EQ(fragen.size(), 1u);
    EXPECT_EQ(fragen[0].fileName, CString(L"Blau.htm"));
    EXPECT_EQ(fragen[0].filter, CString(L"Html files (*.htm)|*.htm|All files (*.*)|*.*||"));
    EXPECT_NE(fragen[0].flags & OFN_OVERWRITEPROMPT, 0u);
    // Read as binary, so the comparison with the export text covers the line ends too.
    std::ifstream datei(ziel, std::ios::binary);
    std::string const text{std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, gruppen.ListenExportText(blau));
    EXPECT_NE(text.find("<h1>Blau</h1>"), std::string::npos);
    // Merging into Gelb moves Blau's members; an empty group's export asks nothing.
    seite.MenueBefehl(UINT(GS::MenueVereinigen + position(gelb)));
    // Blau's two members join Gelb's one. Blau remains as an empty group and can still be
    // selected.
    EXPECT_EQ(gruppen.MitgliederAnzahl(blau), 0);
    EXPECT_EQ(gruppen.MitgliederAnzahl(gelb), 3);
    seite.GruppeSelektieren(blau);
    seite.MenueBefehl(GS::MenueExport);
    platform::SetSaveFileHook(vorher);
    // Still the one request from the first export: for the empty group the message comes instead
    // of the file question.
    EXPECT_EQ(fragen.size(), 1u);
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_EQ(boxen[0], L"Die gew\u00e4hlte Gruppe ist leer (enth\u00e4lt keine Messungen).");
}

TEST_F(GruppenSeite, ARightClickOnARowSelectsItAndItsMenuEditsOrEmptiesThatGroup) {
    CGtrArPrGruppen& gruppen = *m_modul.GruppenSeite();
    // The click goes 10 pixels in from the row's left edge, at half its height. An assertion that
    // fails in here leaves only this lambda, not the test.
    auto rechtsKlick = [&](CMessungGruppe const* g) {
        int const row = seite.liste.FindDataItemPtr(g);
        ASSERT_GE(row, 0);
        CRect r;
        ASSERT_TRUE(seite.liste.GetItemRect(row, &r, LVIR_BOUNDS));
        platform::ui::SendRightClick(seite.liste.GetSafeHwnd(), r.left + 10, r.CenterPoint().y);
        platform::ui::PumpPending();
    };
    // Nothing selected: the click selects Blau's row, and "Eigenschaften..." edits Blau.
    ASSERT_EQ(seite.Selektierte(), nullptr);
    bool gewaehlt = false;
    CString titel;
    platform::ui::WhenPopupMenuOpens([&] { gewaehlt = platform::ui::ChooseFromOpenPopupMenu(GS::MenueEigenschaften); });
    // The group dialog, once it is the active window, gets a new name and OK.
    QTimer dialogWarten;
    int versuche = 0;
    // The right click returns only after the menu and the dialog it opens are done, so the dialog
    // has to be served from a timer that runs meanwhile. It is recognised by its title.
    QObject::connect(&dialogWarten, &QTimer::timeout, [&] {
        CWnd* dialog = CWnd::FromHandle(::GetActiveWindow());
        CString text;
        if (dialog != nullptr)
            dialog->GetWindowText(text);
        if (text == L"Gruppen-Eigenschaften") {
            titel = text;
            dialogWarten.stop();
            dialog->SetDlgItemText(CMessungGruppeDialog::IdName, L"Himmel");
            dialog->SendMessage(WM_COMMAND, IDOK, 0);
        } else if (++versuche == 250) {
            dialogWarten.stop();
            if (platform::ui::PopupMenuOpen())
                platform::ui::ChooseFromOpenPopupMenu(0);
            else if (dialog != nullptr)
                dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
        }
    });
    dialogWarten.start(20);
    rechtsKlick(blau);
    // Stops the timer in case the dialog never came, so it cannot act on a later window.
    dialogWarten.stop();
    EXPECT_TRUE(gewaehlt);
    EXPECT_EQ(titel, CString(L"Gruppen-Eigenschaften"));
    EXPECT_EQ(blau->Name(), CString(L"Himmel"));
    EXPECT_EQ(seite.Selektierte(), blau);
    // The row is looked up by its group, so the check does not depend on where the row stands
    // after the change.
    int const row = seite.liste.FindDataItemPtr(blau);
    EXPECT_EQ(seite.liste.GetItemText(row, 0), CString(L"Himmel"));
    EXPECT_EQ(seite.liste.GetItemText(row, 2), CString(L"[ 2 ]"));
    // Gelb right-clicked while Blau is selected: the click selects Gelb, so "Gruppe leeren" empties
    // Gelb only.
    bool geleert = false;
    platform::ui::WhenPopupMenuOpens([&] { geleert = platform::ui::ChooseFromOpenPopupMenu(GS::MenueLeeren); });
    rechtsKlick(gelb);
    EXPECT_TRUE(geleert);
    // Gelb loses its one member while Blau, selected until the click, keeps both: the command went
    // to the clicked row.
    EXPECT_EQ(gruppen.MitgliederAnzahl(gelb), 0);
    EXPECT_EQ(gruppen.MitgliederAnzahl(blau), 2);
    EXPECT_EQ(seite.liste.GetItemText(seite.liste.FindDataItemPtr(gelb), 2), CString(L"[\u2014]"));
    EXPECT_FALSE(platform::ui::PopupMenuOpen());
    EXPECT_TRUE(boxen.empty());
}

}  // namespace
