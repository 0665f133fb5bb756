// The viewer's main frame offscreen: its title, reports from four threads shown on its own
// thread, the output window's show and close bits, closing during a rapport, and the program's
// command line as a process.
#include "presentation/ui/MainFrm.h"

#include "presentation/engine/RevoraraduzoCommands.h"
#include "presentation/engine/RevoraraduzoStrings.h"
#include "presentation/ui/Symbole.h"

#include "EngineTestSupport.h"
#include "FrameTestSupport.h"

#include "platform/core/UiLanguage.h"
#include "platform/core/DynamicLibrary.h"
#include "platform/core/Resources.h"
#include "platform/testing/PictureFolder.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/UiTesting.h"

#include <QImage>

#include <algorithm>
#include <atomic>
#include <thread>
#include <tuple>

namespace {

using namespace revoraraduzotest;
using Start = CRevoraraduzoEngine::Start;

// Wires the frame to the engine with hooks of its own, for the title and the window positions, and
// leaves out the hooks of the bars.
class FrameTest : public EngineTest {
protected:
    // The given lines go into the application settings of project "p", for example
    // "ApplicationWindowTitle: Getriebe", and so are in place when the engine starts on it.
    void Make(std::vector<std::string> const& application = {}) {
        m_engine = Engine();
        m_frame = new CMainFrame(*m_engine);
        ASSERT_TRUE(m_frame->Erstellen(L"Revoraraduzo", CRect(0, 0, 700, 400)));
        CRevoraraduzoEngine::FrameHooks hooks;
        // The hooks look up m_frame when they are called, not when they are made. They are set
        // before StartUp, so that the title found at the start reaches the window: the first test
        // reads it right after Make.
        hooks.titelGeaendert = [this] { m_frame->TitelZeigen(); };
        hooks.positionenSpeichern = [this] { m_frame->PositionSpeichern(); };
        hooks.allePositionenSpeichern = [this] { m_frame->AllePositionenSpeichern(); };
        hooks.positionenLesen = [this] { m_frame->PositionLesen(); };
        m_engine->SetFrameHooks(hooks);
        ASSERT_EQ(m_engine->StartUp({Project("p", application)}), Start::Running);
    }
    void TearDown() override {
        // As the frame refers to the engine, its window is destroyed first and the engine shut
        // down after it.
        if (m_frame != nullptr && ::IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();
        if (m_engine)
            m_engine->ShutDown();
    }
    CString WindowText() const {
        CString text;
        m_frame->GetWindowText(text);
        return text;
    }
    std::unique_ptr<CRevoraraduzoEngine> m_engine;
    CMainFrame* m_frame = nullptr;
};

TEST_F(FrameTest, ShowsTheEngineTitle) {
    Make({"ApplicationWindowTitle: Getriebe"});
    EXPECT_EQ(WindowText(), L"Getriebe");
    // Gives the project's base path the name "Linie 3" among the favourites and makes it the
    // current project. The refreshed title then consists of the application title followed by the
    // favourite's name in brackets.
    m_engine->Favoriten().Sammlung().Setzen(L"Linie 3", m_engine->BasePath());
    m_engine->Favoriten().AktuellesProjektSetzen(m_engine->BasePath());
    m_engine->FensterTitelAktualisieren();
    EXPECT_EQ(WindowText(), L"Getriebe [Linie 3]");
    m_frame->ShowWindow(SW_SHOW);
    platform::ui::PumpPending();
    std::filesystem::path const picture = platform::testing::PictureFolder("revoraraduzo") / "frame.png";
    ASSERT_TRUE(platform::ui::RenderToPng(*m_frame, CString(picture.c_str())));
    EXPECT_GT(std::filesystem::file_size(picture), 0u);
}

// Message boxes carry the title as their caption while the frame lives.
TEST_F(FrameTest, MessageBoxesCarryTheTitle) {
    // The caption belongs to the whole process and not to the frame, so its earlier value is kept
    // to check that the frame puts it back.
    CString const before = platform::GetMessageBoxCaption();
    Make({"ApplicationWindowTitle: Getriebe"});
    EXPECT_EQ(platform::GetMessageBoxCaption(), CString(L"Getriebe"));
    m_engine->Favoriten().Sammlung().Setzen(L"Linie 3", m_engine->BasePath());
    m_engine->Favoriten().AktuellesProjektSetzen(m_engine->BasePath());
    m_engine->FensterTitelAktualisieren();
    EXPECT_EQ(platform::GetMessageBoxCaption(), CString(L"Getriebe [Linie 3]"));
    // Destroyed here and not in TearDown because the return of the caption is part of the test.
    // The pointer is cleared next, since the frame has deleted itself and TearDown would otherwise
    // read through it.
    m_frame->DestroyWindow();
    m_frame = nullptr;
    EXPECT_EQ(platform::GetMessageBoxCaption(), before);
}

TEST_F(FrameTest, MenuToolbarAndStatusBar) {
    using namespace revoraraduzo;
    // Has to come before Make, because the frame loads its menu while it is created.
    SetThreadUILanguage(0x0407);  // the German menus
    Make();
    HMENU const menu = ::GetMenu(m_frame->m_hWnd);
    ASSERT_NE(menu, nullptr);
    std::vector<std::wstring> const texts = MenuTexts(menu);
    std::vector<std::wstring> const popups{L"&Datei:",   L"&Projekt:", L"Daten&bank:", L"&Werkzeuge:",
                                           L"&Ansicht:", L"&Fenster:", L"&?:"};
    EXPECT_EQ(PopupTitles(texts), popups);
    // Seven popup titles, then the lines of the seven popups in order, separators included: 53 in
    // all. A new menu item changes the number of its own popup here.
    EXPECT_EQ(texts.size(), 7u + 14u + 7u + 3u + 7u + 11u + 3u + 1u);
    // Index 0 is the title of the file popup, so its first item is at 1, indented by the two
    // blanks that MenuTexts puts before items.
    EXPECT_EQ(texts[1], L"  &Neubeginn\tStrg+N");
    EXPECT_EQ(texts.back(), L"  Inf&o über Präsentation...");
    // Toolbar 128: twenty places, three of them separators.
    CToolBar& bar = m_frame->Symbolleiste();
    // The expected order covers separators too, since the loop below compares position by
    // position. A command added to the toolbar has to be entered here at its place.
    UINT const ids[] = {kBedienDialog, kArchivOeffnen,     kArchivWechseln, kOrdnerLaden,    kDatenbankAssistent,
                        kNeubeginn,    ID_SEPARATOR,       kArchivstruktur, kModulbaum,      kFavoriten,
                        kDrucken,      kAlleSeitenDrucken, ID_SEPARATOR,    kSpeichern,      kAusschneiden,
                        kKopieren,     kEinfuegen,         ID_SEPARATOR,    kAusgabeFenster, kInfo};
    ASSERT_EQ(bar.GetButtonCount(), int(std::size(ids)));
    for (int i = 0; i < bar.GetButtonCount(); ++i)
        EXPECT_EQ(bar.GetItemID(i), ids[i]) << i;
    EXPECT_EQ(bar.GetDlgCtrlID(), 59392);
    // The status bar: message pane, the result-database pane (empty), caps, num, scroll lock.
    CStatusBar& status = m_frame->Statusleiste();
    ASSERT_EQ(status.GetPaneCount(), 5);
    EXPECT_EQ(status.GetItemID(1), UINT(kErgebnisdatenbank));
    EXPECT_TRUE(status.GetPaneText(1).IsEmpty());
    EXPECT_EQ(status.GetDlgCtrlID(), 59393);
    // Accelerators: Ctrl+K, F8, F2, F5 and Ctrl+D.
    HACCEL const table = m_frame->GetDefaultAccelerator();
    ASSERT_NE(table, nullptr);
    // Called without a buffer, CopyAcceleratorTable returns the number of entries; the second call
    // fills the vector sized by it.
    std::vector<ACCEL> keys(static_cast<size_t>(::CopyAcceleratorTable(table, nullptr, 0)));
    ::CopyAcceleratorTable(table, keys.data(), static_cast<int>(keys.size()));
    // Looks up a key with exactly the given modifiers. The mask drops the other flag bits of an
    // entry, such as the one for virtual keys, so they do not disturb the comparison. 0 means that
    // the key is not bound, as expected for F9.
    auto bound = [&](BYTE flags, WORD key) {
        for (ACCEL const& a : keys)
            if ((a.fVirt & (FCONTROL | FSHIFT | FALT)) == flags && a.key == key)
                return unsigned(a.cmd);
        return 0u;
    };
    EXPECT_EQ(bound(FCONTROL, 'K'), unsigned(kProjektWechseln));
    EXPECT_EQ(bound(0, VK_F8), unsigned(kFavoriten));
    EXPECT_EQ(bound(0, VK_F2), unsigned(kBedienDialog));
    EXPECT_EQ(bound(0, VK_F5), unsigned(kDatenbankAssistent));
    EXPECT_EQ(bound(FCONTROL, 'D'), unsigned(kDatenbankAssistent));
    EXPECT_EQ(bound(0, VK_F9), 0u);
    // Fixes the size of the whole table, so an accelerator added or lost is noticed even if it is
    // none of those looked up above.
    EXPECT_EQ(keys.size(), 20u);
    m_frame->ShowWindow(SW_SHOW);
    m_frame->RecalcLayout();
    // The bars get their final places through messages after the layout, so the loop runs before
    // any rectangle is measured.
    platform::ui::RunMessageLoop(50);
    CRect client;
    m_frame->GetClientRect(&client);
    CRect tool;
    bar.GetWindowRect(&tool);
    // GetWindowRect answers in screen coordinates. All three rectangles are brought into the
    // frame's client area, where 0 is the top edge and client.bottom the lower one.
    m_frame->ScreenToClient(&tool);
    CRect pane;
    status.GetWindowRect(&pane);
    m_frame->ScreenToClient(&pane);
    // The toolbar is a band of the rebar at the top.
    CRect rebar;
    m_frame->Rebar().GetWindowRect(&rebar);
    m_frame->ScreenToClient(&rebar);
    EXPECT_EQ(rebar.top, 0);
    EXPECT_EQ(bar.GetParent()->m_hWnd, m_frame->Rebar().m_hWnd);
    EXPECT_GE(tool.top, rebar.top);
    EXPECT_LE(tool.bottom, rebar.bottom);
    EXPECT_GT(tool.Height(), 0);
    // The status bar has to end exactly at the lower edge of the client area; the height check
    // after it rules out a bar that sits there collapsed.
    EXPECT_EQ(pane.bottom, client.bottom);
    EXPECT_GT(pane.Height(), 0);
    std::filesystem::path const picture = platform::testing::PictureFolder("revoraraduzo") / "frame-bars.png";
    ASSERT_TRUE(platform::ui::RenderToPng(*m_frame, CString(picture.c_str())));
}

// A bitmap's pixels (colour references) by row.
std::vector<std::vector<COLORREF>> BitmapPixels(HBITMAP handle) {
    BITMAP info{};
    ::GetObject(handle, sizeof(info), &info);
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    // The bitmap that was in the context before is selected again at the end. The caller deletes
    // the handle afterwards, and a bitmap cannot be deleted while it is selected into a context.
    HGDIOBJ const old = ::SelectObject(memory.m_hDC, handle);
    std::vector<std::vector<COLORREF>> rows(static_cast<size_t>(info.bmHeight));
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x)
            rows[static_cast<size_t>(y)].push_back(memory.GetPixel(x, y));
    ::SelectObject(memory.m_hDC, old);
    return rows;
}

TEST_F(FrameTest, EachToolbarButtonShowsItsPictureOfBitmap128) {
    Make();
    // The bitmap is a resource of the module that contains the function Symbol, which need not be
    // the test program. The function's address leads to that module.
    HBITMAP const strip = ::LoadBitmap(
        platform::ModuleFromAddress(reinterpret_cast<void const*>(&revoraraduzo::Symbol)), MAKEINTRESOURCE(128));
    ASSERT_NE(strip, nullptr);
    std::vector<std::vector<COLORREF>> const pixels = BitmapPixels(strip);
    ::DeleteObject(strip);
    // Seventeen pictures of 16 x 15 on magenta, the clear colour of toolbars: each drawn, each
    // its own.
    ASSERT_EQ(pixels.size(), 15u);
    ASSERT_EQ(pixels[0].size(), 17u * 16u);
    COLORREF const clear = RGB(255, 0, 255);
    // Cuts picture k out of the strip, row by row: columns k * 16 up to but not including (k + 1)
    // * 16. Picture 2, for example, takes columns 32 to 47.
    auto picture = [&](int k) {
        std::vector<COLORREF> own;
        for (auto const& row : pixels)
            own.insert(own.end(), row.begin() + k * 16, row.begin() + (k + 1) * 16);
        return own;
    };
    for (int k = 0; k < 17; ++k) {
        std::vector<COLORREF> const own = picture(k);
        // More than 20 of a picture's 240 pixels have to differ from the clear colour, which rules
        // out an empty place in the strip. The inner loop then compares it with the pictures
        // before it, so each pair is compared once.
        EXPECT_GT(std::count_if(own.begin(), own.end(), [&](COLORREF c) { return c != clear; }), 20) << k;
        for (int j = 0; j < k; ++j)
            EXPECT_NE(own, picture(j)) << j << " " << k;
    }
    // Every button enabled (the disabled ones are drawn grey), then each button shows its
    // picture, the clear colour nowhere.
    CToolBar& bar = m_frame->Symbolleiste();
    // Clears just the disabled bit and keeps the rest of the button's style. A greyed button would
    // not show the strip's exact colours, which are searched for below.
    for (int i = 0; i < bar.GetButtonCount(); ++i)
        bar.SetButtonStyle(i, bar.GetButtonStyle(i) & ~TBBS_DISABLED);
    m_frame->ShowWindow(SW_SHOW);
    m_frame->RecalcLayout();
    platform::ui::RunMessageLoop(50);
    std::filesystem::path const file = platform::testing::PictureFolder("revoraraduzo") / "toolbar.png";
    ASSERT_TRUE(platform::ui::RenderToPng(bar, CString(file.c_str())));
    // The written file is read back as plain 32-bit pixels, so that the alpha channel plays no
    // part in the comparison.
    QImage const shown = QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shown.isNull());
    // Turns an image pixel into a colour reference, the form in which the strip's pixels were
    // read. Only so can the two be compared directly.
    auto at = [&](int x, int y) {
        QRgb const p = shown.pixel(x, y);
        return RGB(qRed(p), qGreen(p), qBlue(p));
    };
    // Checked over the whole bar before the search, because the search skips clear pixels and so
    // would not notice magenta left standing in a button.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_NE(at(x, y), clear) << x << "," << y;
    // Counts pictures while i counts toolbar places. Separators have no picture, so k falls
    // behind: the button after the first separator is at place 7 and shows picture 6.
    int k = 0;
    for (int i = 0; i < bar.GetButtonCount(); ++i) {
        if (bar.GetItemID(i) == ID_SEPARATOR)
            continue;
        CRect button;
        bar.GetItemRect(i, &button);
        // The button has to lie inside the rendered picture, since the search reads pixels up to
        // its right and lower edges.
        ASSERT_LE(button.right, shown.width());
        ASSERT_LE(button.bottom, shown.height());
        // Somewhere in the button the picture's drawn pixels, exactly.
        bool found = false;
        // Tries every offset at which 16 x 15 pixels still fit into the button, so the test does
        // not depend on the margins around the picture. Both offset loops stop at the first match.
        for (int oy = button.top; !found && oy + 15 <= button.bottom; ++oy)
            for (int ox = button.left; !found && ox + 16 <= button.right; ++ox) {
                bool same = true;
                for (int y = 0; same && y < 15; ++y)
                    for (int x = 0; same && x < 16; ++x) {
                        COLORREF const want = pixels[static_cast<size_t>(y)][static_cast<size_t>(k * 16 + x)];
                        // Where the strip has the clear colour the button's background shows
                        // through, so those pixels match whatever is there. The other pixels have
                        // to agree exactly.
                        same = want == clear || at(ox + x, oy + y) == want;
                    }
                found = same;
            }
        EXPECT_TRUE(found) << "button " << i << " (" << bar.GetItemID(i) << ") lacks picture " << k;
        ++k;
    }
    // Each picture of the strip was claimed by one button, none left over and none missing.
    EXPECT_EQ(k, 17);
}

TEST_F(FrameTest, CommandsReachTheirHandlers) {
    using namespace revoraraduzo;
    Make();
    struct Case {
        unsigned id;
        std::vector<std::string> calls;
    } const cases[] = {
        {kNeubeginn, {"KomplettEntleeren"}}, {kArchivWechseln, {"DialogZeigen", "code 12 ", "ArchivLadenInteraktiv"}},
        {kAlleSeitenDrucken, {"code 44 "}},  {kDatenbankVerbindung, {"Kontext 4"}},
        {kBedienDialog, {"DialogZeigen"}},   {kModulbaum, {"Kontext 2"}},
    };
    // SendMessage returns after the command has been handled, so the calls can be read at once.
    // They are compared in order: changing the archive shows the dialog first and loads last.
    for (Case const& c : cases) {
        m_recording.calls.clear();
        m_frame->SendMessage(WM_COMMAND, c.id);
        EXPECT_EQ(m_recording.calls, c.calls) << c.id;
    }
    // The output window toggles, and its check mark follows it.
    CToolBar& bar = m_frame->Symbolleiste();
    // Reads a button's state by its command id, so the checks do not depend on its place in the
    // bar.
    auto style = [&](unsigned id) { return bar.GetButtonStyle(bar.CommandToIndex(id)); };
    EXPECT_FALSE(m_frame->AusgabeFensterOffen());
    m_frame->SendMessage(WM_COMMAND, kAusgabeFenster);
    EXPECT_TRUE(m_frame->AusgabeFensterOffen());
    // No idle loop runs here, so the bar's update is called by hand. Until then its buttons keep
    // their former check and enabled states.
    bar.OnUpdateCmdUI(m_frame, TRUE);
    EXPECT_NE(style(kAusgabeFenster) & TBBS_CHECKED, 0u);
    m_frame->SendMessage(WM_COMMAND, kAusgabeFenster);
    EXPECT_FALSE(m_frame->AusgabeFensterOffen());
    bar.OnUpdateCmdUI(m_frame, TRUE);
    EXPECT_EQ(style(kAusgabeFenster) & TBBS_CHECKED, 0u);
    // Favourites wait while a rapport runs; cut, copy and paste have no handler.
    EXPECT_EQ(style(kFavoriten) & TBBS_DISABLED, 0u);
    // Reports a start as the presentation would, without a real rapport. After the next update the
    // favourites button has to be disabled, and after the report of the end enabled again.
    m_engine->Presentation()->rapportGestartet();
    bar.OnUpdateCmdUI(m_frame, TRUE);
    EXPECT_NE(style(kFavoriten) & TBBS_DISABLED, 0u);
    // The TRUE given to OnUpdateCmdUI disables buttons whose commands nobody handles, which is
    // what keeps these three grey.
    for (unsigned id : {unsigned(kAusschneiden), unsigned(kKopieren), unsigned(kEinfuegen)})
        EXPECT_NE(style(id) & TBBS_DISABLED, 0u) << id;
    m_engine->Presentation()->rapportBeendet();
    bar.OnUpdateCmdUI(m_frame, TRUE);
    EXPECT_EQ(style(kFavoriten) & TBBS_DISABLED, 0u);
}

// The single-monitor item switches the window managers' mode at once and keeps it for the next
// start; its check mark follows.
TEST_F(FrameTest, TheMainMonitorItemSwitchesTheWindowManagersAtOnce) {
    Make();
    // The mode is static and may have been left either way by an earlier test. Starting from true,
    // the first command has to give false and the second true, the order of the loop.
    CFensterManager::SetNurEinMonitor(true);
    for (bool const on : {false, true}) {
        m_frame->SendMessage(WM_COMMAND, revoraraduzo::kHauptmonitor);
        EXPECT_EQ(CFensterManager::NurEinMonitor(), on);
        // The default 7 is neither of the two stored values, so a missing entry fails the
        // comparison instead of passing as off or on.
        EXPECT_EQ(CRevoraraduzoEngine::ProfileInt(L"ApplicationSettings", L"UseOnlyMainMontior", 7), on ? 1u : 0u);
        EXPECT_EQ(m_engine->Zustand(revoraraduzo::kHauptmonitor).checked, on);
    }
}

// At namespace scope because the handler that writes it captures nothing. -1 means that no end was
// asked for, since the emergency exit passes 0.
int g_exitCode = -1;

TEST_F(FrameTest, EmergencyExitEndsOnlyAfterOk) {
    Make();
    g_exitCode = -1;
    // Puts a recorder in the place of the real exit, which would otherwise take the test process
    // with it.
    m_frame->SetSofortBeenden([](int code) { g_exitCode = code; });
    // Answers are queued before the command, because the box is answered from the queue while
    // SendMessage is still running.
    m_answers.push_back(IDCANCEL);
    m_frame->SendMessage(WM_COMMAND, revoraraduzo::kNotausgang);
    EXPECT_EQ(g_exitCode, -1);
    m_answers.push_back(IDOK);
    m_frame->SendMessage(WM_COMMAND, revoraraduzo::kNotausgang);
    EXPECT_EQ(g_exitCode, 0);
    // One box per command, both with the same text: the cancelled attempt asked as well.
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>(2, RevoraraduzoString(revoraraduzo_text::Notausgang).GetString()));
}

// A dropped path too long to hand on is refused with a box in the display language; a short one
// gives none.
TEST_F(FrameTest, ATooLongDroppedPathIsRefusedInTheDisplayLanguage) {
    Make();
    // The slash comes on top of kLongestDroppedPath letters, so the path is exactly one character
    // over the limit.
    CString const longPath = L"/" + CString(std::wstring(CMainFrame::kLongestDroppedPath, L'a').c_str());
    struct Case {
        LANGID language;
        wchar_t const* refusal;
    } const cases[] = {
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), L":\nPfad l\u00e4nger als 260 Zeichen."},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L":\npath longer than 260 characters."},
    };
    LANGID const before = platform::GetResourceLanguage();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.language);
        platform::SetResourceLanguage(c.language);
        // Each language is judged by its own box, so the one from the turn before is removed
        // first.
        m_boxes.clear();
        platform::ui::DropFilesOn(m_frame->m_hWnd, {longPath});
        platform::ui::PumpPending();
        // The refusal begins with the full path as dropped, followed by the reason in the language
        // set for this turn.
        EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{std::wstring(longPath.GetString()) + c.refusal});
    }
    platform::SetResourceLanguage(before);
}

TEST_F(FrameTest, TextsFromFourThreadsWhileTheFrameShowsThem) {
    Make();
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    // Counts the threads still writing. It is atomic because each thread lowers it while this
    // thread reads it in its loop condition.
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &running] {
            for (int i = 0; i < kEach; ++i)
                PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"Faden %d Zeile %d\n", t, i);
            --running;
        });
    // The queue's message and the frame's own calls both take texts, on this thread only.
    while (running > 0) {
        // Texts are taken while they are still being written, which is the case under test. Taking
        // them just once at the end would not bring writing and showing together.
        platform::ui::PumpPending();
        m_frame->AusgabenAbholen();
    }
    for (std::thread& thread : threads)
        thread.join();
    // Texts may have come in after the loop's last pass and before the counter reached 0. With all
    // threads joined nothing new can arrive, so this last round takes the rest.
    platform::ui::PumpPending();
    m_frame->AusgabenAbholen();
    size_t lines = 0;
    // Lines are recognised by their text, so other output in the window does not count. Find gives
    // -1 when nothing is found, and the comparison adds 0 or 1.
    for (CString const& line : m_frame->AusgabeFenster().Lines())
        lines += line.Find(L"Faden ") >= 0;
    // 4 threads with 200 lines make 800: no line may be lost, doubled or run together with
    // another.
    EXPECT_EQ(lines, size_t(kThreads * kEach));
}

TEST_F(FrameTest, ShowAndCloseBitsAndBoxes) {
    Make();
    EXPECT_FALSE(m_frame->AusgabeFensterOffen());
    // The style value carries the bit that opens the output window; further down 0x80 closes it.
    // The change is seen after AusgabenAbholen, which takes the queued texts on the frame's
    // thread.
    PrWin::Output(L" ", PrWin::CatInternal, static_cast<PrWin::Style>(0x40));
    m_frame->AusgabenAbholen();
    EXPECT_TRUE(m_frame->AusgabeFensterOffen());
    PrWin::Output(L"Warnung", PrWin::CatInternal, PrWin::StyleWarning);
    PrWin::Output(L"Alarm", PrWin::CatInternal, PrWin::StyleAlarm);
    m_frame->AusgabenAbholen();
    // Two boxes for three texts so far: the blank one that opened the window shows none. The
    // warning comes with the information icon, the alarm with the error icon.
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0].type, unsigned(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(m_boxes[1].type, unsigned(MB_OK | MB_ICONERROR));
    PrWin::Output(L" ", PrWin::CatInternal, static_cast<PrWin::Style>(0x80));
    m_frame->AusgabenAbholen();
    EXPECT_FALSE(m_frame->AusgabeFensterOffen());
}

TEST_F(FrameTest, ClosingDuringARapportThatKeepsRunning) {
    Make();
    // Copied while the frame exists, because after a successful close the object can no longer be
    // asked for its handle.
    HWND const frame = m_frame->m_hWnd;
    // With 6 as the presentation's answer the frame has to refuse the close and keep its window;
    // with 7 the same message goes through.
    m_recording.abortAnswer = 6;
    m_frame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(frame));
    m_recording.abortAnswer = 7;
    // The closed frame deletes itself: only its handle is asked after.
    m_frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(frame));
    // Keeps TearDown from touching the deleted frame; it then just shuts the engine down.
    m_frame = nullptr;
}

TEST_F(FrameTest, TheSwitchStoresTheMainWindowsPosition) {
    Make();
    // Read before the window is moved, so the move comes last and is the position that the switch
    // has to store.
    m_frame->PositionLesen();
    m_frame->MoveWindow(CRect(120, 130, 720, 530));
    // The switch has to save through the hooks while the old project is still in place. That is
    // why the file read next is that of "p", although the engine is already on "b".
    ASSERT_TRUE(m_engine->ProjektWechseln(Project("b")));
    auto const sea = ReadSea("p/Preferences.sea");
    size_t entries = 0;
    for (auto const& [name, values] : sea)
        entries += name.rfind("Mainframe", 0) == 0;
    EXPECT_GE(entries, 1u);
    // The new project's manager read its (empty) position: the window stays usable.
    ASSERT_NE(m_frame->FensterManager(), nullptr);
    EXPECT_TRUE(::IsWindow(m_frame->m_hWnd));
}

TEST_F(FrameTest, TheFileMenuListsTheRecentProjectsAfterARestartAndOpensTheChosenOne) {
    using namespace revoraraduzo;
    // The file popup as it opens: its items' texts, ids and greyed states.
    auto const opened = [this] {
        // The file menu is the first popup. The message that Windows sends before a popup appears
        // is sent by hand, since that is when the list of projects is put in; no menu is really
        // opened.
        HMENU const file = ::GetSubMenu(::GetMenu(m_frame->m_hWnd), 0);
        m_frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
        std::vector<std::tuple<std::wstring, UINT, bool>> items;
        for (int i = 0; i < ::GetMenuItemCount(file); ++i) {
            UINT const id = ::GetMenuItemID(file, i);
            // The list owns seven consecutive ids starting at kLetzteDatei. Other items of the
            // file menu are skipped, so the result depends on the recent projects alone.
            if (id < kLetzteDatei || id > kLetzteDatei + 6)
                continue;
            wchar_t text[128] = {};
            ::GetMenuString(file, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
            items.emplace_back(text, id, (::GetMenuState(file, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0);
        }
        return items;
    };
    using Items = std::vector<std::tuple<std::wstring, UINT, bool>>;
    Make();
    CString const b = Project("b");
    ASSERT_TRUE(m_engine->ProjektWechseln(b));
    // Ends frame and engine completely, in the same order as TearDown, before Make builds both
    // anew. Nothing held in memory can then supply the list.
    m_frame->DestroyWindow();
    m_engine->ShutDown();
    m_engine.reset();
    m_frame = nullptr;

    // A new start on project p: b is known only from the registry.
    Make();
    // The latest project stands first. The restart on p puts it ahead of b, although b was the
    // last one before the end.
    EXPECT_EQ(opened(), (Items{{L"&1 /.../p/Revoraraduzo.bse", kLetzteDatei, false},
                               {L"&2 /.../b/Revoraraduzo.bse", kLetzteDatei + 1, false}}));
    // Choosing the second entry switches to b, and b moves to the top: the two entries change
    // places and the list does not grow.
    m_frame->SendMessage(WM_COMMAND, kLetzteDatei + 1, 0);
    EXPECT_EQ(m_engine->BasePath(), b);
    EXPECT_EQ(opened(), (Items{{L"&1 /.../b/Revoraraduzo.bse", kLetzteDatei, false},
                               {L"&2 /.../p/Revoraraduzo.bse", kLetzteDatei + 1, false}}));
    // Each of the seven entries has the list's prompt in the status bar.
    for (auto const& [language, prompt] : {std::pair<LANGID, wchar_t const*>{0x0407, L"Öffnet dieses Dokument."},
                                           std::pair<LANGID, wchar_t const*>{0x0409, L"Opens this document."}}) {
        // The prompts are looked up in the thread's current language, so the switch takes effect
        // on the same frame without a restart.
        SetThreadUILanguage(language);
        for (UINT id = kLetzteDatei; id <= kLetzteDatei + 6; ++id) {
            m_frame->SetMessageText(id);
            EXPECT_EQ(m_frame->Statusleiste().GetPaneText(0), CString(prompt)) << id;
        }
    }
    // Ends the language choice made in the loop, so that later tests do not start in English.
    SetThreadUILanguage(1024);
}

TEST(RevoraraduzoProgram, HelpAndUnknownOptions) {
    std::string const program = platform::testing::ShellQuoted(platform::testing::BinPath(REVORARADUZO_PROGRAM));
    std::string const env = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen ";
    std::string help;
    // The help is compared as raw bytes, so the line ends and the UTF-8 dashes count as well.
    // '-HELP' shows that case does not matter. An option given together with '-help' must still
    // end with code 0, which proves it is known. '-rendern' begins like '-render' but has to be
    // refused with code 2, so options are matched by their whole name.
    std::string const script =
        "import subprocess, sys\n"
        "lines = ['Revoraraduzo command line arguments:',\n"
        " '[file name].mzq \\u2014 load this archive into last used project',\n"
        " '[file name].bse \\u2014 load project with this base file',\n"
        " '-writeProtected \\u2014 do not save any changes automatically',\n"
        " '-dontRememberProject \\u2014 do not remember the current project for the next start',\n"
        " '-blankStart \\u2014 start without using last used project',\n"
        " '-defaultProjectLocation [directory] \\u2014 use [directory] as starting location for project search',\n"
        " '-render [layout] [png] [pdf] \\u2014 load the archives, write the layout page as a picture and as a printed "
        "page, then end',\n"
        " '-h / -help / -? / --help \\u2014 show this info.']\n"
        "expected = ('\\r\\n'.join(lines) + '\\r\\n').encode('utf-8')\n"
        "for option in ['-h', '-help', '-?', '--help', '-HELP']:\n"
        "    r = subprocess.run(sys.argv[1:] + [option], capture_output=True, env={'QT_QPA_PLATFORM': 'offscreen'})\n"
        "    assert r.returncode == 0, (option, r.returncode)\n"
        "    assert r.stdout == expected, (option, r.stdout)\n"
        "# Every option the help names is taken by the program (with the help it ends at once).\n"
        "for option in ['-writeProtected', '-dontRememberProject', '-blankStart']:\n"
        "    r = subprocess.run(sys.argv[1:] + [option, '-help'], capture_output=True,\n"
        "                       env={'QT_QPA_PLATFORM': 'offscreen'})\n"
        "    assert r.returncode == 0 and r.stdout == expected, (option, r.returncode, r.stderr)\n"
        "r = subprocess.run(sys.argv[1:] + ['-rendern', 'x'], capture_output=True, env={'QT_QPA_PLATFORM': "
        "'offscreen'})\n"
        "assert r.returncode == 2, r.returncode\n"
        "assert b\"unknown option '-rendern'\" in r.stderr, r.stderr\n"
        "print('ok')\n";
    std::string output;
    // A failed Python assert ends the script with a code other than 0, and its output is then
    // shown with the test failure.
    ASSERT_EQ(platform::testing::RunPythonScript(script, {platform::testing::BinPath(REVORARADUZO_PROGRAM)}, output), 0)
        << output;
    // The script prints this as its last step, so the text shows that it ran to the end.
    EXPECT_EQ(output, "ok\n");
}

TEST(RevoraraduzoProgram, AnAbsoluteInvalidBaseEndsTheProgram) {
    platform::testing::TempFolder folder;
    // A base file in a folder that does not exist has to give exit code 1, and the folder must not
    // be created on the way. Home and registry lie in the temporary folder, so the run leaves the
    // user's own settings alone. The time limit turns a program that keeps running into a failure.
    std::string const script =
        "import subprocess, sys, os\n"
        "env = {'QT_QPA_PLATFORM': 'offscreen', 'SONVARA_REGISTRY_DIR': sys.argv[2], 'HOME': sys.argv[2]}\n"
        "r = subprocess.run([sys.argv[1], sys.argv[2] + '/none/Revoraraduzo.bse'], capture_output=True, env=env, "
        "timeout=60)\n"
        "assert r.returncode == 1, (r.returncode, r.stderr)\n"
        "assert not os.path.exists(sys.argv[2] + '/none'), 'made'\n"
        "print('ok')\n";
    std::string output;
    ASSERT_EQ(platform::testing::RunPythonScript(
                  script, {platform::testing::BinPath(REVORARADUZO_PROGRAM), folder.Path().string()}, output),
              0)
        << output;
    EXPECT_EQ(output, "ok\n");
}

}  // namespace

namespace {

// The program on a project with an archive of the archive library's tool: it starts headless
// with the archive presentation, SIGTERM ends it in order, and the end wrote the project's
// application sea; with -writeProtected it wrote nothing.
TEST(RevoraraduzoProgram, RunsAProjectAndEndsInOrder) {
    platform::testing::TempFolder folder;
    // Runs the program twice on projects built alike, the second time with -writeProtected. After
    // two seconds it must still be running. Python reports a process killed by a signal with a
    // negative code, so 0 after SIGTERM shows that the program handled the signal and ended by
    // itself. The bytes of Application.sea before and after then tell whether it was written:
    // changed for p, the same for q.
    std::string const script =
        "import os, signal, subprocess, sys, time\n"
        "program, folder, make, reader = sys.argv[1:5]\n"
        "def project(name):\n"
        "    p = os.path.join(folder, name)\n"
        "    os.makedirs(p)\n"
        "    def sea(file, lines):\n"
        "        open(os.path.join(p, file), 'wb').write(b'\\xef\\xbb\\xbf' + ''.join(l + '\\r\\n' for l in "
        "lines).encode())\n"
        "    sea('Revoraraduzo.bse', ['ApplicationFile: Application.sea', 'ConfigurationFile: Config.sea'])\n"
        "    sea('Application.sea', ['PreferenceFile: Preferences.sea'])\n"
        "    sea('Preferences.sea', ['X: 1'])\n"
        "    sea('Config.sea', ['C: 1'])\n"
        "    return os.path.join(p, 'Revoraraduzo.bse')\n"
        "subprocess.run([sys.executable, make, folder, 'a.mzq', 'Kunde=X'], check=True)\n"
        "env = {'QT_QPA_PLATFORM': 'offscreen', 'SONVARA_REGISTRY_DIR': folder, 'HOME': folder,\n"
        "       'PATH': os.environ.get('PATH', '')}\n"
        "# A sanitizer build's program keeps the run's sanitizer settings (its suppressions).\n"
        "env.update({k: v for k, v in os.environ.items() if k.endswith('SAN_OPTIONS')})\n"
        "for name, extra, written in [('p', [], True), ('q', ['-writeProtected'], False)]:\n"
        "    base = project(name)\n"
        "    before = open(os.path.join(folder, name, 'Application.sea'), 'rb').read()\n"
        "    r = subprocess.Popen([program, os.path.join(folder, 'a.mzq'), base] + extra, env=env,\n"
        "                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)\n"
        "    time.sleep(2)\n"
        "    assert r.poll() is None, r.communicate()\n"
        "    r.send_signal(signal.SIGTERM)\n"
        "    out, err = r.communicate(timeout=60)\n"
        "    assert r.returncode == 0, (r.returncode, err)\n"
        "    sea = subprocess.run([sys.executable, reader, os.path.join(folder, name, 'Application.sea')],\n"
        "                         capture_output=True, text=True).stdout\n"
        "    assert ('PresentationSoftwareVersion' in sea) == written, (name, sea)\n"
        "    after = open(os.path.join(folder, name, 'Application.sea'), 'rb').read()\n"
        "    assert (after != before) == written, name\n"
        "print('ok')\n";
    std::string output;
    // The arguments arrive in the order in which the script unpacks them: program, work folder,
    // the tool that makes the archive, the tool that reads a sea file.
    ASSERT_EQ(platform::testing::RunPythonScript(script,
                                                 {platform::testing::BinPath(REVORARADUZO_PROGRAM),
                                                  folder.Path().string(), platform::testing::TreePath(MAKE_ARCHIVES),
                                                  platform::testing::TreePath(READ_SEA)},
                                                 output),
              0)
        << output;
    EXPECT_EQ(output, "ok\n");
}

}  // namespace

namespace {

// The demo's project started and ended by one user, then by another (each with a home of its
// own): no box at either start, and the project's Application.sea holds neither user's home
// folder nor a sealed password. A file of an older version with another user's sealed
// passwords: still no box, and the passwords stay in it as they were.
TEST(RevoraraduzoProgram, TheDemoProjectServesEveryUserWithoutABox) {
    platform::testing::TempFolder folder;
    // Works on a copy, so the demo in the source tree stays as it is. Each user gets a home,
    // configuration, data and registry folder of their own, while the project folder is shared.
    // For the last run two password entries are appended, made from random bytes behind the
    // "sealed1:" prefix, so this user cannot open them. They must neither raise a box nor be
    // rewritten; the lines are compared without surrounding blanks.
    std::string const script =
        "import base64, os, shutil, signal, subprocess, sys, time\n"
        "program, folder, demo = sys.argv[1:4]\n"
        "project = os.path.join(folder, 'project')\n"
        "shutil.copytree(demo, project)\n"
        "sea = os.path.join(project, 'Application.sea')\n"
        "def run(user):\n"
        "    home = os.path.join(folder, user)\n"
        "    env = {'QT_QPA_PLATFORM': 'offscreen', 'HOME': home, 'PATH': os.environ.get('PATH', ''),\n"
        "           'XDG_CONFIG_HOME': home + '/.config', 'XDG_DATA_HOME': home + '/.local/share',\n"
        "           'SONVARA_REGISTRY_DIR': home + '/.config/sonvara'}\n"
        "    env.update({k: v for k, v in os.environ.items() if k.endswith('SAN_OPTIONS')})\n"
        "    r = subprocess.Popen([program, os.path.join(project, 'Revoraraduzo.bse')], env=env, cwd=project,\n"
        "                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)\n"
        "    time.sleep(3)\n"
        "    assert r.poll() is None, r.communicate()\n"
        "    r.send_signal(signal.SIGTERM)\n"
        "    out, err = r.communicate(timeout=60)\n"
        "    assert r.returncode == 0, (user, r.returncode, err)\n"
        "    # Without a display a box is a line on the error output.\n"
        "    assert b'[type 0x' not in err, (user, err)\n"
        "    return home\n"
        "def free(homes, name):\n"
        "    text = open(sea, encoding='utf-8-sig').read()\n"
        "    for home in homes:\n"
        "        assert home not in text, (name, home, text)\n"
        "    assert 'sealed1:' not in text, (name, text)\n"
        "first = run('first')\n"
        "free([first], 'first')\n"
        "second = run('second')\n"
        "free([first, second], 'second')\n"
        "older = ''.join('%s:\\t%s \\r\\n' % (k, 'sealed1:' + base64.b64encode(os.urandom(45)).decode())\n"
        "                for k in ['SQL-DbConnection_Password', 'SQL-DbConnectionList_0_Password'])\n"
        "open(sea, 'a', encoding='utf-8', newline='').write(older)\n"
        "run('second')\n"
        "lines = [l.strip() for l in open(sea, encoding='utf-8-sig').read().splitlines()]\n"
        "assert all(l.strip() in lines for l in older.splitlines()), lines\n"
        "print('ok')\n";
    std::string output;
    // Program, work folder and the demo to copy, in the order in which the script reads them.
    ASSERT_EQ(
        platform::testing::RunPythonScript(script,
                                           {platform::testing::BinPath(REVORARADUZO_PROGRAM), folder.Path().string(),
                                            platform::testing::TreePath("Src/presentation/demo")},
                                           output),
        0)
        << output;
    EXPECT_EQ(output, "ok\n");
}

}  // namespace
