// The layout and rapport bar in the viewer's frame: a band of the rebar, its lists filled by the
// presentation, its buttons reaching the presentation, the limits and rapport icons, the lists'
// tool tips.
#include "presentation/ui/MainFrm.h"

#include "FrameTestSupport.h"

#include "platform/core/Resources.h"
#include "platform/testing/PictureFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/Icons.h"
#include "platform/ui/UiTesting.h"

#include <string>
#include <vector>

namespace {

using namespace revoraraduzotest;
using Start = CRevoraraduzoEngine::Start;
using Bar = CPresentationDialogBar;

// An absent icon gives an empty vector, so two absent icons compare equal. A test that needs a
// real picture has to check the handle for null as well.
std::vector<COLORREF> Pixels(HICON icon) { return IconPixels(icon); }

// A test fills m_recording's lists before Make, because the start already reads them into the bar.
// Afterwards it acts on the bar and reads m_recording.calls to see what reached the presentation.
class BarTest : public EngineTest {
protected:
    // The bar's texts in German whatever language an earlier test left.
    BarTest() { platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT)); }
    // Builds engine, frame and hooks in that order, then starts the engine on project "p". With
    // start false the engine stays without a presentation, while the frame and its bar exist all
    // the same. The ASSERT macros need a function returning void, so the results are left in
    // members.
    void Make(bool start = true) {
        m_engine = Engine();
        m_frame = new CMainFrame(*m_engine);
        ASSERT_TRUE(m_frame->Erstellen(L"Revoraraduzo", CRect(0, 0, 900, 400)));
        // The frame fills in the hooks for its bars, and they are handed over before StartUp, so
        // that what the start reports to the frame already finds the bar.
        CRevoraraduzoEngine::FrameHooks hooks;
        m_frame->LeistenHooks(hooks);
        m_engine->SetFrameHooks(hooks);
        if (start) {
            ASSERT_EQ(m_engine->StartUp({Project("p")}), Start::Running);
        }
        // The start itself calls the presentation. Those calls are dropped here, so that a test
        // sees what its own actions cause.
        m_recording.calls.clear();
    }
    // The frame goes before the engine it was made on. IsWindow skips the destruction when no
    // window is left.
    void TearDown() override {
        if (m_frame != nullptr && ::IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();
        if (m_engine)
            m_engine->ShutDown();
        // Takes back the German set by the constructor, so that it does not reach later tests in
        // the same process.
        platform::SetResourceLanguage(0);
    }
    Bar& TheBar() { return m_frame->Leiste(); }
    // The id must be that of one of the bar's two lists. For any other control the cast gives
    // null, and the dereference would fail. The same holds for Button below with the push buttons.
    CComboBox& List(UINT id) { return *dynamic_cast<CComboBox*>(TheBar().GetDlgItem(static_cast<int>(id))); }
    CButton& Button(UINT id) { return *dynamic_cast<CButton*>(TheBar().GetDlgItem(static_cast<int>(id))); }
    // Sends a mouse click to the middle of the button rather than a bare WM_COMMAND, so that the
    // button's own handling takes part. The pump afterwards lets posted messages finish before the
    // test looks at the recorded calls.
    void Click(UINT id) {
        CButton& button = Button(id);
        CRect rect;
        button.GetClientRect(&rect);
        platform::ui::SendClick(button.m_hWnd, rect.CenterPoint().x, rect.CenterPoint().y);
        platform::ui::PumpPending();
    }
    // A list's notification as the list sends it.
    void Notify(UINT id, UINT code) {
        // The low word carries the control's id, the high word the notification code and lParam
        // the list's handle. Tests need this because SetCurSel changes the selection without
        // sending CBN_SELCHANGE.
        TheBar().SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(List(id).m_hWnd));
    }
    std::vector<std::wstring> Entries(UINT id) {
        std::vector<std::wstring> entries;
        for (int i = 0; i < List(id).GetCount(); ++i) {
            CString text;
            List(id).GetLBText(i, text);
            entries.emplace_back(text.GetString());
        }
        return entries;
    }
    // Asks for a tip the way the tool tip control does and returns what the bar wrote into szText.
    // TTF_IDISHWND says that idFrom holds the control's window handle and not its id. An empty
    // result means that the bar wrote nothing.
    std::wstring Tip(UINT id) {
        TOOLTIPTEXTW info{};
        info.hdr.code = TTN_NEEDTEXTW;
        info.hdr.hwndFrom = TheBar().ToolTips().m_hWnd;
        info.hdr.idFrom = reinterpret_cast<UINT_PTR>(TheBar().GetDlgItem(static_cast<int>(id))->m_hWnd);
        info.uFlags = TTF_IDISHWND;
        TheBar().SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
        return info.szText;
    }
    std::unique_ptr<CRevoraraduzoEngine> m_engine;
    // Not owned by the fixture: a frame window object deletes itself when its window is destroyed,
    // so it is ended with DestroyWindow and not with delete.
    CMainFrame* m_frame = nullptr;
};

TEST_F(BarTest, TheBarIsTheSecondBandOfTheRebarWithItsControlsAndIcons) {
    m_recording.layouts = {L"Getriebe", L"Motor"};
    m_recording.rapports = {L"Tagesrapport"};
    Make();
    CReBar& rebar = m_frame->Rebar();
    EXPECT_EQ(rebar.GetDlgCtrlID(), 59396);
    CReBarCtrl bands = rebar.GetReBarCtrl();
    ASSERT_EQ(bands.GetBandCount(), 2u);
    REBARBANDINFO info;
    info.fMask = RBBIM_STYLE | RBBIM_CHILD;
    ASSERT_TRUE(bands.GetBandInfo(0, &info));
    EXPECT_EQ(info.fStyle, 160u);
    EXPECT_EQ(info.hwndChild, m_frame->Symbolleiste().m_hWnd);
    ASSERT_TRUE(bands.GetBandInfo(1, &info));
    EXPECT_EQ(info.fStyle, 160u);
    EXPECT_EQ(info.hwndChild, TheBar().m_hWnd);
    EXPECT_EQ(TheBar().GetDlgCtrlID(), 59397);
    // The mask leaves other style bits out of the comparison. CBRS_FLYBY belongs with the tool
    // tips: it makes the status bar show a control's prompt while the pointer is over it.
    EXPECT_EQ(TheBar().GetBarStyle() & (CBRS_ALIGN_ANY | CBRS_TOOLTIPS | CBRS_FLYBY),
              CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_FLYBY);

    // The controls in template order with their captions.
    std::vector<std::pair<int, std::wstring>> controls;
    // The bar's children are walked in window order, which for controls made from a dialog
    // template is the template's order. A list's window text depends on its selection, so "(list)"
    // takes its place. Both labels have the id 0xFFFF, which is why pairs in order are compared
    // and not a map by id.
    for (CWnd* child = TheBar().GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        CString text;
        child->GetWindowText(text);
        bool const list = dynamic_cast<CComboBox*>(child) != nullptr;
        controls.emplace_back(child->GetDlgCtrlID(), list ? std::wstring(L"(list)") : std::wstring(text.GetString()));
    }
    std::vector<std::pair<int, std::wstring>> const expected{
        {0xFFFF, L"Layouts:"},     {1000, L"(list)"},        {1001, L"öffnen"},        {0xFFFF, L"Rapports:"},
        {1002, L"(list)"},         {1003, L"starten"},       {1004, L"wischen"},       {1005, L"alle wischen"},
        {1006, L"alle schließen"}, {1007, L"Einstellungen"}, {1008, L"Grenzen zeigen"}};
    EXPECT_EQ(controls, expected);

    // The frame's icons, and the bar's for the limits and the rapport.
    std::vector<std::pair<UINT, UINT>> const icons{
        {Bar::kOeffnen, Bar::kSymbolOeffnen},         {Bar::kWischen, Bar::kSymbolWischen},
        {Bar::kAlleWischen, Bar::kSymbolAlleWischen}, {Bar::kAlleSchliessen, Bar::kSymbolAlleSchliessen},
        {Bar::kStarten, Bar::kSymbolRapport},         {Bar::kEinstellungen, Bar::kSymbolEinstellungen}};
    for (auto const& [control, icon] : icons) {
        // The null check has to stand beside the comparison of pixels, which two missing icons
        // would pass as two empty vectors.
        EXPECT_NE(Button(control).GetIcon(), nullptr) << control;
        EXPECT_EQ(Pixels(Button(control).GetIcon()), Pixels(Bar::Symbol(icon))) << control;
    }
    EXPECT_EQ(Pixels(TheBar().RapportSymbol(false)), Pixels(Bar::Symbol(Bar::kSymbolRapport)));
    EXPECT_EQ(Pixels(TheBar().RapportSymbol(true)), Pixels(Bar::Symbol(Bar::kSymbolRapportLaeuft)));
    EXPECT_EQ(Pixels(TheBar().GrenzenSymbol(0)), Pixels(Bar::Symbol(Bar::kSymbolGrenzen0)));
    EXPECT_EQ(Pixels(TheBar().GrenzenSymbol(1)), Pixels(Bar::Symbol(Bar::kSymbolGrenzen1)));
    EXPECT_EQ(Pixels(TheBar().GrenzenSymbol(2)), Pixels(Bar::Symbol(Bar::kSymbolGrenzen2)));
    // Compared as handles and not as pixels: the button is to hold the bar's own icon, not a
    // second load of the same picture.
    EXPECT_EQ(Button(Bar::kGrenzen).GetIcon(), TheBar().GrenzenSymbol(0)) << "the mode at the start";
    // The five icons differ.
    std::vector<HICON> const five{TheBar().GrenzenSymbol(0), TheBar().GrenzenSymbol(1), TheBar().GrenzenSymbol(2),
                                  TheBar().RapportSymbol(false), TheBar().RapportSymbol(true)};
    // Starting j at i + 1 compares each pair once, ten pairs for the five icons.
    for (size_t i = 0; i < five.size(); ++i)
        for (size_t j = i + 1; j < five.size(); ++j)
            EXPECT_NE(Pixels(five[i]), Pixels(five[j]));

    // The bar's buttons are the frame's commands: the idle update keeps them enabled.
    m_frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    // The ids run without a gap from the first button to the last, but the rapport list lies
    // between them. It is left out because Button would find no CButton there. The idle update
    // disables a button whose command has no handler, so an enabled button shows that its command
    // is handled.
    for (UINT id = Bar::kOeffnen; id <= Bar::kGrenzen; ++id) {
        if (id != Bar::kRapports) {
            EXPECT_TRUE(Button(id).IsWindowEnabled()) << id;
        }
    }
    // The frame has to be shown, laid out and given time to paint before it is drawn into the
    // picture.
    m_frame->ShowWindow(SW_SHOW);
    m_frame->RecalcLayout();
    platform::ui::RunMessageLoop(30);
    std::filesystem::path const picture = platform::testing::PictureFolder("revoraraduzo") / "frame-rebar.png";
    ASSERT_TRUE(platform::ui::RenderToPng(*m_frame, CString(picture.c_str())));
}

TEST_F(BarTest, ListsAreFilledAtTheStartAndWhenThePresentationReportsAChange) {
    m_recording.layouts = {L"Getriebe", L"Motor"};
    m_recording.rapports = {L"Tagesrapport", L"Schichtrapport"};
    Make();
    EXPECT_EQ(Entries(Bar::kLayouts), (std::vector<std::wstring>{L"Getriebe", L"Motor"}));
    EXPECT_EQ(Entries(Bar::kRapports), (std::vector<std::wstring>{L"Tagesrapport", L"Schichtrapport"}));
    EXPECT_EQ(List(Bar::kLayouts).GetCurSel(), 0);
    EXPECT_EQ(List(Bar::kRapports).GetCurSel(), 0);
    // The item data is the address of the presentation's own entry and no copy. A start hands this
    // pointer back, so the vector's elements must stay where they are while the bar shows them.
    EXPECT_EQ(List(Bar::kRapports).GetItemDataPtr(1), &m_recording.rapports[1]);

    m_recording.layouts = {L"Achse"};
    m_recording.rapports.clear();
    m_engine->Presentation()->listenGeaendert();
    // The report carries no lists with it; these two calls are what it sets off to fetch the new
    // contents.
    EXPECT_EQ(m_recording.calls, (std::vector<std::string>{"code 49 ", "code 59 "}));
    EXPECT_EQ(Entries(Bar::kLayouts), (std::vector<std::wstring>{L"Achse"}));
    EXPECT_TRUE(Entries(Bar::kRapports).empty());
    // An emptied list has no selection left. The earlier index 0 must not survive, since a start
    // reads the selection.
    EXPECT_EQ(List(Bar::kRapports).GetCurSel(), CB_ERR);
}

TEST_F(BarTest, EachControlReachesThePresentation) {
    m_recording.layouts = {L"Getriebe", L"Motor"};
    m_recording.rapports = {L"Tagesrapport", L"Schichtrapport"};
    Make();
    struct Case {
        UINT control;
        std::vector<std::string> calls;
    };
    std::vector<Case> const cases{
        {Bar::kOeffnen, {"AlleLayoutsOeffnen"}},
        {Bar::kAlleWischen, {"AlleSeitenWischen"}},
        {Bar::kAlleSchliessen, {"AlleLayoutsSchliessen"}},
        {Bar::kWischen, {"LayoutSeiteWischen Getriebe"}},
        {Bar::kEinstellungen, {"code 31 Get", "DialogZeigen", "ZeigeRapportSeite"}},
        {Bar::kStarten, {"code 31 Get", "code 51 Tagesrapport"}},
        {Bar::kGrenzen, {"code 31 Get", "code 31 Set", "code 31 Get"}},
    };
    // Clearing before the click makes each case independent of the one before it. The limits case
    // shows a read, a write and a second read: the icon follows what the presentation then
    // reports, not what was asked for.
    for (Case const& c : cases) {
        m_recording.calls.clear();
        Click(c.control);
        EXPECT_EQ(m_recording.calls, c.calls) << c.control;
    }
    EXPECT_EQ(m_recording.rapportItem, &m_recording.rapports[0]);

    // The second rapport and the second page when chosen.
    List(Bar::kRapports).SetCurSel(1);
    m_recording.calls.clear();
    Click(Bar::kStarten);
    EXPECT_EQ(m_recording.calls, (std::vector<std::string>{"code 31 Get", "code 51 Schichtrapport"}));
    EXPECT_EQ(m_recording.rapportItem, &m_recording.rapports[1]);
    // Changing the selection from code tells the bar nothing, so the notification is sent by hand
    // below. The start and wipe buttons need no such message, because they read the selection at
    // the moment of the click.
    List(Bar::kLayouts).SetCurSel(1);
    m_recording.calls.clear();
    Notify(Bar::kLayouts, CBN_SELCHANGE);
    EXPECT_EQ(m_recording.calls, (std::vector<std::string>{"LayoutSeiteZeigen Motor", "code 31 Get"}));
    m_recording.calls.clear();
    Click(Bar::kWischen);
    EXPECT_EQ(m_recording.calls, (std::vector<std::string>{"LayoutSeiteWischen Motor"}));
    // The accepted selection is the bar's and does nothing.
    m_recording.calls.clear();
    Notify(Bar::kLayouts, CBN_SELENDOK);
    EXPECT_TRUE(m_recording.calls.empty());
}

TEST_F(BarTest, EmptyListsStartAndWipeNothing) {
    Make();
    ASSERT_EQ(List(Bar::kLayouts).GetCount(), 0);
    Click(Bar::kStarten);
    Click(Bar::kWischen);
    Notify(Bar::kLayouts, CBN_SELCHANGE);
    // One call comes from the start button, which makes it before it looks for a rapport, and one
    // from the changed selection. The wipe button makes none. Compared with filled lists, the
    // calls naming a rapport or a page are missing.
    EXPECT_EQ(m_recording.calls, (std::vector<std::string>{"code 31 Get", "code 31 Get"}));
}

TEST_F(BarTest, WithoutAPresentationTheButtonsDoNothing) {
    Make(false);
    for (UINT id : {Bar::kOeffnen, Bar::kStarten, Bar::kWischen, Bar::kAlleWischen, Bar::kAlleSchliessen,
                    Bar::kEinstellungen, Bar::kGrenzen})
        Click(id);
    Notify(Bar::kLayouts, CBN_SELCHANGE);
    EXPECT_TRUE(m_recording.calls.empty());
    m_frame->GrenzenKnopfAktualisieren();
    // Without a presentation there is no mode to show, so even the explicit refresh leaves the
    // button without an icon.
    EXPECT_EQ(Button(Bar::kGrenzen).GetIcon(), nullptr);
}

TEST_F(BarTest, ThreePressesOfTheLimitsButtonReturnToTheFirstModeShowingWhatThePresentationReports) {
    Make();
    std::vector<int> shown;
    for (int press = 0; press < 3; ++press) {
        Click(Bar::kGrenzen);
        shown.push_back(m_recording.limitsMode);
        EXPECT_EQ(Button(Bar::kGrenzen).GetIcon(), TheBar().GrenzenSymbol(m_recording.limitsMode));
    }
    // From mode 0 the presses lead to 1, then 2, then back to 0. Inside the loop the icon is
    // compared with the mode stored in the recording after the press.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0}));
    // Other modes leave the icon.
    TheBar().GrenzenSymbolSetzen(3);
    // The modes run from 0 to 2; 3 and -1 lie just outside at either end. The last press left mode
    // 0, so its icon is the one that has to remain.
    TheBar().GrenzenSymbolSetzen(-1);
    EXPECT_EQ(Button(Bar::kGrenzen).GetIcon(), TheBar().GrenzenSymbol(0));
}

TEST_F(BarTest, WhileARapportRunsTheListIsDisabledAndTheButtonStartsNothing) {
    m_recording.rapports = {L"Tagesrapport"};
    Make();
    m_engine->Presentation()->rapportGestartet();
    EXPECT_FALSE(List(Bar::kRapports).IsWindowEnabled());
    EXPECT_EQ(Button(Bar::kStarten).GetIcon(), TheBar().RapportSymbol(true));
    m_recording.abortAnswer = 6;
    m_recording.calls.clear();
    Click(Bar::kStarten);
    // Empty means that not even the "code 31 Get" which goes before a start was made.
    EXPECT_TRUE(m_recording.calls.empty());
    m_recording.abortAnswer = 7;
    m_engine->Presentation()->rapportBeendet();
    EXPECT_TRUE(List(Bar::kRapports).IsWindowEnabled());
    EXPECT_EQ(Button(Bar::kStarten).GetIcon(), TheBar().RapportSymbol(false));
    Click(Bar::kStarten);
    EXPECT_EQ(m_recording.calls, (std::vector<std::string>{"code 31 Get", "code 51 Tagesrapport"}));
}

TEST_F(BarTest, ListTipsNameTheEntryAndAreCutAt79) {
    std::wstring const longName(100, L'R');
    m_recording.layouts = {L"Getriebe"};
    m_recording.rapports = {longName};
    Make();
    EXPECT_EQ(Tip(Bar::kLayouts), L"Layout Getriebe öffnen");
    std::wstring const tip = Tip(Bar::kRapports);
    // szText has room for 80 characters including the closing zero. "Rapport " takes 8 of the 79,
    // so 71 of the 100 letters R are left.
    EXPECT_EQ(tip.size(), 79u);
    EXPECT_EQ(tip, (L"Rapport " + longName).substr(0, 79));
    // Tools that are no list are left to the frame: nothing is written.
    TOOLTIPTEXTW info{};
    info.hdr.code = TTN_NEEDTEXTW;
    info.hdr.idFrom = reinterpret_cast<UINT_PTR>(Button(Bar::kOeffnen).m_hWnd);
    info.uFlags = TTF_IDISHWND;
    TheBar().SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    // The structure was cleared at its definition, so an untouched text still begins with the
    // closing zero.
    EXPECT_EQ(info.szText[0], L'\0');
}

TEST_F(BarTest, ThePointerOverAControlShowsItsPromptInTheStatusBar) {
    Make();
    m_frame->ShowWindow(SW_SHOW);
    m_frame->RecalcLayout();
    platform::ui::RunMessageLoop(30);
    struct Case {
        UINT control;
        wchar_t const* status;
    };
    std::vector<Case> const cases{
        {Bar::kLayouts, L"Liste der vorhandenen Layout-Seiten."},
        {Bar::kOeffnen, L"Öffnet alle Layout-Seiten."},
        {Bar::kRapports, L"Liste der bekannten Rapports."},
        {Bar::kStarten, L"Startet das in der Liste ausgewählte Rapport."},
        {Bar::kGrenzen, L"Wechselt zwischen den Einstellungen Grenzen zeigen / nicht zeigen / nur Letzte"}};
    for (Case const& c : cases) {
        // The move goes to the control itself, at a point just inside its corner. The prompt
        // reaches the status bar's first pane through messages, hence the pump before it is read.
        platform::ui::SendMouseMove(TheBar().GetDlgItem(static_cast<int>(c.control))->m_hWnd, 4, 4);
        platform::ui::PumpPending();
        EXPECT_EQ(m_frame->Statusleiste().GetPaneText(0), CString(c.status)) << c.control;
    }
}

TEST_F(BarTest, ADroppedListIsWidenedToItsLongestEntry) {
    m_recording.layouts = {L"kurz", std::wstring(60, L'W')};
    Make();
    CComboBox& list = List(Bar::kLayouts);
    int const before = list.GetDroppedWidth();
    CClientDC dc(&TheBar());
    // The text has to be measured in the list's own font, since a new device context starts with
    // another one. The old font is put back before the context is released.
    CFont* old = dc.SelectObject(list.GetFont());
    int const widest = dc.GetTextExtent(CString(std::wstring(60, L'W').c_str())).cx;
    dc.SelectObject(old);
    // Guards the test's own premise: if the entry fitted already, the message below would have
    // nothing to widen.
    ASSERT_GT(widest, before) << "the entry is wider than the list";
    Notify(Bar::kLayouts, CBN_DROPDOWN);
    // The expected width is the text plus room for the vertical scroll bar and one edge.
    EXPECT_EQ(list.GetDroppedWidth(), widest + ::GetSystemMetrics(SM_CXVSCROLL) + ::GetSystemMetrics(SM_CXEDGE));
    // A wider list is not narrowed.
    list.SetDroppedWidth(static_cast<UINT>(widest * 2));
    // The list is now twice as wide as the text, more than the computed width, so a second drop
    // must leave it alone. The width only grows.
    Notify(Bar::kLayouts, CBN_DROPDOWN);
    EXPECT_EQ(list.GetDroppedWidth(), widest * 2);
}

}  // namespace
