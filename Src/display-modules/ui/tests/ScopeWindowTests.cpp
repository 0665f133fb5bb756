// The scope window on the offscreen platform: the module's frame with the plot view in a
// multiple-document main frame, a curve of trains sent from another thread checked by pixels at
// the positions of a numpy model's samples, the frame's end by hand and at exit, and the
// data-sources dialog: its list, naming flags, pane and colour controls, reset, OK and Cancel,
// connections and the limit scope's sources menu.

#include "ScopeTestSupport.h"
#include "platform/testing/BuildPaths.h"

#include "display-modules/scope/LimitScopeModule.h"
#include "display-modules/ui/ScopeModuleDialog.h"
#include "display-modules/ui/PanoretUiLibrary.h"
#include "display-modules/ui/ScopeWindow.h"
#include "display-modules/ui/TrackScopeDialog.h"

#include "FacettaTestSupport.h"

#include "dialog-toolkit/ui/Farbtabellen.h"
#include "dialog-toolkit/ui/FensterManager.h"
#include "dialog-toolkit/ui/StandaloneFrame.h"
#include "plot/ui/ScopeView.h"
#include "plot/ui/ScopeWnd9.h"

#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvStoreServer.h"

#include "processing-modules/MultitrackWire.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/Resources.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Frame.h"
#include "platform/ui/UiTesting.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace panorettest;

// The window library's hook as it was filled when the library loaded.
panoret::ScopeWindows* const g_libraryHook = panoret::GetScopeWindows();

// Drives a scope module through its real windows and checks the module's curve table, the stored
// settings and rendered pixels. ScopeWindow builds the main frame and the module tree and puts the
// library's own window hook in place. SourcesDialog adds two curves and helpers that send the
// dialog the messages its controls would produce. Those helpers work on the dialog pointer that
// Show sets, so Show must come first. The samples for the pixel test come from a script run into a
// temporary folder; a failed run is recorded without stopping, so the caller checks the sample
// count before using them.
std::vector<float> ModelSamples(platform::testing::TempFolder const& folder) {
    std::string const file = (folder.Path() / "model.f32").string();
    std::string const command =
        "/usr/bin/python3 " + platform::testing::TreePath(PANORET_TESTDATA "/scope_curve.py") + " " + file;
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(file, std::ios::binary);
    std::string const bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// Fixture with a main frame around the module tree. The exiting flag is static in the main frame
// class and so outlives a test, which is why it is cleared both before and after each one.
class ScopeWindow : public ScopeTree {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        SetExiting(false);
        ASSERT_TRUE(m_main.Open());
        ScopeTree::SetUp();
        // In place of the fixture's stand-in.
        panoret::RegisterScopeWindows(g_libraryHook);
    }
    // Runs in reverse of SetUp: the tree with its modules and their windows goes while the main
    // frame still exists. Clearing the flag first makes this teardown count as ordinary closing
    // even after a test that simulated the program's exit.
    void TearDown() override {
        SetExiting(false);
        ScopeTree::TearDown();
        m_main.Close();
    }
    static void SetExiting(bool exiting) { facettatest::MainFrame::SetExiting(exiting); }
    // The default is false, so a preference that was not written reads the same as one stored as
    // closed.
    bool StoredOpen() const { return CSeaBase::PreferenceSea()->LookupGetBool(L"Scope-BeimStartOffen", 0, false); }

    facettatest::MainFrame m_main;
};

// Sends 64 samples spaced 0.5 apart through the tree and looks for the curve's colour where the
// plot's own conversion puts each sample. Position and drawing are thus tested together, without
// fixed pixel coordinates.
TEST_F(ScopeWindow, CurveOfTheTrainsIsDrawnAtTheModelsSamples) {
    ASSERT_NE(g_libraryHook, nullptr) << "the window library fills the hook when it loads";
    ASSERT_TRUE(scope->KabelAnschliessen(L"Tracks", false));
    scope->ViewZeigen();
    ASSERT_TRUE(scope->ViewReady());
    CnScopeView* view = panoretui::ScopeViewOf(*scope);
    ASSERT_NE(view, nullptr);
    CStandaloneFrameWnd* frame = panoretui::ScopeFrame(*scope);
    ASSERT_NE(frame, nullptr);
    // Comparing the masked style with the mask itself demands that all of its bits are set;
    // further style bits do not matter.
    EXPECT_EQ(frame->GetStyle() & 0x50CF0000u, 0x50CF0000u);
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, CString(L"Scope"));

    platform::testing::TempFolder folder;
    std::vector<float> const samples = ModelSamples(folder);
    // Stops here if the script failed or wrote another amount, since the scaling and the loop
    // below are laid out for 64 samples.
    ASSERT_EQ(samples.size(), 64u);
    CSignalieee32 signal = KeyedSignal(CClavis(1, 1001, 2, 1, 150, 7), samples, 0.5f);
    CTrain const train = tessiltest::MakeTrain({&signal, nullptr, nullptr});
    // The lambda holds train by reference, so the thread is joined before anything else happens.
    // The join also makes sure the send is complete when Deliver runs on the test's thread.
    std::thread sender([&] { tree.Source().Send(train); });
    sender.join();
    Deliver();
    ASSERT_EQ(scope->Kurven().size(), 1u);
    int const curve = scope->Kurven().begin()->second.curve;
    // A negative number would mean that the entry exists in the module but has no curve in the
    // plot; the number is cast to unsigned for the colour lookup below.
    ASSERT_GE(curve, 0);
    CnScope* plot = view->DasScope();
    // Fixed ranges replace whatever scaling was in force. The last sample lies at 63 * 0.5 = 31.5,
    // so 0 to 32 shows the whole train.
    plot->SkalierungSetzen(1, 0.0, 32.0);
    plot->SkalierungSetzen(2, 0.0, 10.0);
    plot->PaneNeuMalen(0, false);
    // Pending paint work is carried out before the pane is rendered, so that the picture shows the
    // new scaling.
    platform::ui::PumpPending();

    CWnd* pane = plot->PaneWindow(0);
    ASSERT_NE(pane, nullptr);
    std::string const picture = (folder.Path() / "scope.png").string();
    ASSERT_TRUE(platform::ui::RenderToPng(*pane, CString(picture.c_str())));
    QImage const image = QImage(QString::fromStdString(picture)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    unsigned long const colour = Farbtabellen::ScopeFarbe(plot->KurvenFarbe(static_cast<unsigned>(curve)));
    // True if one pixel of the 3 by 3 block around the point matches the curve's colour to within
    // 39 in each channel. The block absorbs rounding of the position and the tolerance absorbs
    // softened line edges. Pixels outside the picture are skipped, so a point off the pane gives
    // false.
    auto near = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!image.valid(x + dx, y + dy))
                    continue;
                QRgb const pixel = image.pixel(x + dx, y + dy);
                if (std::abs(qRed(pixel) - static_cast<int>(GetRValue(colour))) < 40 &&
                    std::abs(qGreen(pixel) - static_cast<int>(GetGValue(colour))) < 40 &&
                    std::abs(qBlue(pixel) - static_cast<int>(GetBValue(colour))) < 40)
                    return true;
            }
        return false;
    };
    int hits = 0;
    // Takes samples 2, 6, 10 and so on up to 58, which is 15 points; the margin of two keeps clear
    // of both ends of the curve.
    for (size_t i = 2; i + 2 < samples.size(); i += 4) {
        int const x = plot->Pos2PixelX(0.5f * static_cast<float>(i));
        int const y = plot->Pos2PixelY(samples[i], 0);
        EXPECT_TRUE(near(x, y)) << "sample " << i << " at (" << x << ", " << y << ")";
        hits += near(x, y) ? 1 : 0;
        // Far from the curve the pane shows no curve colour.
        int const away = plot->Pos2PixelY(samples[i] > 5.0f ? 1.0f : 9.0f, 0);
        // The counter-check keeps a pane filled with the curve's colour from passing. Its height
        // is 1 for samples above 5 and 9 for the others: a sample of 6 is checked at 1, one of 3
        // at 9, so the distance is at least 4 of the axis's 10 units.
        EXPECT_FALSE(near(x, away)) << "sample " << i;
    }
    // At least 11 of the 15 points must match, which also fails the test if the loop were ever to
    // run over too few samples.
    EXPECT_GT(hits, 10);
}

// Closes the frame twice, once as a user would and once while the program is exiting. Only the
// second leaves the preference true, so a window that was open at exit is remembered as open.
TEST_F(ScopeWindow, OpenStateByHandAndAtExit) {
    scope->ViewZeigen();
    ASSERT_NE(panoretui::ScopeFrame(*scope), nullptr);
    scope->OnUserIfCommand(0);
    platform::ui::PumpPending();
    EXPECT_EQ(panoretui::ScopeFrame(*scope), nullptr);
    EXPECT_FALSE(scope->FrameOpen());
    EXPECT_FALSE(StoredOpen()) << "closed by hand";
    scope->OnPopupDialog();
    ASSERT_TRUE(scope->FrameOpen());
    // The flag has to be set before the frame is destroyed, because the stored value depends on it
    // at that moment. TearDown clears it again.
    SetExiting(true);
    panoretui::ScopeFrame(*scope)->DestroyWindow();
    EXPECT_FALSE(scope->FrameOpen());
    EXPECT_TRUE(StoredOpen()) << "open at exit";
}

// Destroys the module tree while the frame is open and expects the native window to go with it.
TEST_F(ScopeWindow, ModuleThatGoesFirstTakesItsWindow) {
    scope->ViewZeigen();
    CStandaloneFrameWnd* frame = panoretui::ScopeFrame(*scope);
    ASSERT_NE(frame, nullptr);
    // The handle is copied beforehand because the frame pointer may no longer be used once the
    // tree is destroyed, while IsWindow accepts a handle that has become invalid.
    HWND const hwnd = frame->m_hWnd;
    tree.Destroy();
    scope = nullptr;
    platform::ui::PumpPending();
    EXPECT_FALSE(::IsWindow(hwnd));
}

// ---- The data-sources dialog ----

class SourcesDialog : public ScopeWindow {
protected:
    static constexpr int kCheck = 0;  // the location column holds the row's check box
    void SetUp() override {
        ScopeWindow::SetUp();
        for (CClavis const& key : {kFirst, kSecond}) {
            CScopeModule::KvEintrag_t entry;
            entry.colour = 5;
            entry.pane = 1;
            entry.changed = false;
            scope->SetzeKurve(key, entry);
        }
    }
    // Cancels a dialog that is still open before the base class destroys the module behind it. A
    // test that has already got rid of its dialog sets the pointer to null, so that Open is not
    // called on a dead object.
    void TearDown() override {
        if (dialog != nullptr && dialog->Open())
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        platform::ui::PumpPending();
        ScopeWindow::TearDown();
    }
    // Opens the dialog for the given module and makes it the one that the other helpers work on.
    // The pointer is fetched anew at each call, so a test may close the dialog and show it again,
    // or switch to another module.
    CScopeModuleDialog& Show(CScopeModule& module) {
        module.ZeigeDatenquellenDialog();
        platform::ui::PumpPending();
        dialog = panoretui::SourcesDialog(module);
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->Open());
        return *dialog;
    }
    // Clicks the button by message and then empties the message queue, so that work the click has
    // posted is also done when the caller checks the result.
    void Press(int id) {
        ::SendMessageW(dialog->GetDlgItem(id)->GetSafeHwnd(), BM_CLICK, 0, 0);
        platform::ui::PumpPending();
    }
    bool Checked(int id) const { return ::SendMessageW(dialog->GetDlgItem(id)->GetSafeHwnd(), BM_GETCHECK, 0, 0) != 0; }
    bool Enabled(int id) const { return dialog->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    // Selects and focuses the row first, then sends the activation that a double click or Enter
    // would cause. The structure may live on the stack because SendMessage returns only after it
    // has been handled.
    void Activate(int row) {
        dialog->Curves().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        NMITEMACTIVATE activate{};
        activate.hdr = {dialog->Curves().GetSafeHwnd(), CScopeModuleDialog::IdCurves, LVN_ITEMACTIVATE};
        activate.iItem = row;
        dialog->SendMessage(WM_NOTIFY, CScopeModuleDialog::IdCurves, reinterpret_cast<LPARAM>(&activate));
    }
    // Sends the notification of the up-down control directly, with the wanted step in iDelta. One
    // call can therefore ask for a jump such as -30, which tests the limits without thirty clicks.
    void Spin(int delta) {
        NMUPDOWN step{};
        step.hdr = {dialog->GetDlgItem(CScopeModuleDialog::IdPaneSpin)->GetSafeHwnd(), CScopeModuleDialog::IdPaneSpin,
                    UDN_DELTAPOS};
        step.iDelta = delta;
        dialog->SendMessage(WM_NOTIFY, CScopeModuleDialog::IdPaneSpin, reinterpret_cast<LPARAM>(&step));
    }
    // Empty text or text without a leading number gives 0, which is not a valid pane number on
    // display and so can stand for no pane.
    int PaneShown() const {
        CString text;
        dialog->GetDlgItem(CScopeModuleDialog::IdPane)->GetWindowText(text);
        return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
    }
    // The list copies the heading into the local buffer, which starts zeroed; returning it as a
    // CString makes a copy before the buffer goes out of scope. Headings of more than 63
    // characters would be cut off.
    CString Heading(int column) {
        wchar_t text[64] = {};
        LVCOLUMNW info{};
        info.mask = LVCF_TEXT;
        info.pszText = text;
        info.cchTextMax = 64;
        dialog->Curves().GetColumn(column, &info);
        return text;
    }
    // Renders into the fixture's folder, which lasts for the whole test. An unreadable file gives
    // a null image, so callers check isNull before they read pixels.
    QImage Picture(CWnd& window, char const* name) {
        std::string const file = (folder.Path() / name).string();
        EXPECT_TRUE(platform::ui::RenderToPng(window, CString(file.c_str())));
        return QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
    }

    static inline CClavis const kFirst{0, 1001, 2, 1, 150, 7};
    static inline CClavis const kSecond{0, 1001, 3, 1, 150, 7};
    platform::testing::TempFolder folder;
    CScopeModuleDialog* dialog = nullptr;
};

// Windows keeps red in the lowest byte of a colour value and Qt in the third, so the channels are
// taken apart and passed on one by one.
QColor Colour(unsigned long rgb) { return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)); }

// Begins with two curves of one instrument, then adds one of another to see the list grow a
// column. Columns after the new one move up by one, so the display column is 3 at first and 4
// afterwards.
TEST_F(SourcesDialog, ListsFourColumnsWhileInstrumentAndSensorAgreeAndShowsEachCurvesPane) {
    CScopeModuleDialog& window = Show(*scope);
    CString title;
    window.GetWindowText(title);
    EXPECT_EQ(title, CString(L"Scope Data Sources"));
    EXPECT_FALSE(window.SourcesButton().IsWindowVisible()) << "a plain scope has no sources menu";
    EXPECT_NE(window.ConnectButton().GetIcon(), nullptr);
    EXPECT_NE(window.DisconnectButton().GetIcon(), nullptr);
    EXPECT_NE(window.ConnectButton().GetIcon(), window.DisconnectButton().GetIcon());
    CXListCtrl& list = window.Curves();
    ASSERT_EQ(list.GetColumnCount(), 4);
    EXPECT_EQ(Heading(0), Clavis::LocationName());
    EXPECT_EQ(Heading(2), Clavis::ParameterName());
    EXPECT_EQ(Heading(3), CString(L"Display"));
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(window.RowKey(1), kSecond);
    EXPECT_EQ(list.GetCheckbox(0, kCheck), 1);
    // The entry holds pane 1, counted from zero, so the cell shows 2.
    EXPECT_EQ(list.GetItemText(0, 3), CString(L"2"));

    // The display cell on the curve's colour, in the picture.
    CRect cell;
    ASSERT_TRUE(list.GetSubItemRect(0, 3, LVIR_BOUNDS, cell));
    QImage const image = Picture(list, "sources.png");
    ASSERT_FALSE(image.isNull());
    // The cell's rectangle is below the header on the picture.
    CRect header;
    list.GetHeaderCtrl()->GetWindowRect(&header);
    CRect shown;
    list.GetWindowRect(&shown);
    // Turns screen coordinates into a height within the picture. With the list's top at 100, the
    // header's bottom at 120 and a row 16 high, this gives 120 - 100 + 8 = 28, the middle of the
    // first row.
    int const y = header.bottom - shown.top + cell.Height() / 2;
    // Three pixels to either side of the cell's left edge are compared, so the pair also proves
    // where the colour begins.
    EXPECT_EQ(image.pixelColor(cell.left + 3, y), Colour(Farbtabellen::ScopeFarbe(5)));
    EXPECT_EQ(image.pixelColor(cell.left - 3, y), QColor(Qt::white)) << "the parameter cell is white";

    // An entry of another instrument adds its column at the next refresh; a hidden one shows "---".
    CScopeModule::KvEintrag_t other;
    other.hidden = true;
    scope->SetzeKurve(CClavis(0, 1002, 2, 1, 150, 7), other);
    // The new entry went straight to the module; pressing refresh makes the dialog read the table
    // again and work out its columns.
    Press(CScopeModuleDialog::IdRefresh);
    ASSERT_EQ(list.GetColumnCount(), 5);
    EXPECT_EQ(Heading(2), Clavis::InstrumentName());
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(2, 4), CString(L"---"));
    EXPECT_EQ(list.GetCheckbox(2, kCheck), 0);
}

// The switches act on the module's curves at once, without OK. The channel box starts ticked, so
// the first press clears it and takes the mix box with it.
TEST_F(SourcesDialog, ChannelEnablesMixAtOnceAndAllOnOffSwitchEveryCurve) {
    Show(*scope);
    EXPECT_TRUE(Enabled(CScopeModuleDialog::IdMix));
    Press(CScopeModuleDialog::IdChannel);
    EXPECT_FALSE(Checked(CScopeModuleDialog::IdChannel));
    EXPECT_FALSE(Enabled(CScopeModuleDialog::IdMix));
    Press(CScopeModuleDialog::IdChannel);
    EXPECT_TRUE(Enabled(CScopeModuleDialog::IdMix));

    Press(CScopeModuleDialog::IdAllOff);
    for (auto const& [key, entry] : scope->Kurven())
        EXPECT_TRUE(entry.hidden);
    EXPECT_EQ(dialog->Curves().GetCheckbox(1, kCheck), 0);
    COLORREF text = 0, back = 0;
    ASSERT_TRUE(dialog->Curves().GetItemColors(1, 1, text, back));
    // The row of a hidden curve is written in grey, in addition to its cleared check box.
    EXPECT_EQ(text, RGB(0x80, 0x80, 0x80));
    Press(CScopeModuleDialog::IdAllOn);
    for (auto const& [key, entry] : scope->Kurven())
        EXPECT_FALSE(entry.hidden);
    EXPECT_EQ(dialog->Curves().GetCheckbox(1, kCheck), 1);
}

// Covers the way from the chosen row to the pane and colour controls and back into the module's
// entry. Pane numbers are checked twice, as shown from 1 to 12 and as stored from 0 to 11.
TEST_F(SourcesDialog, PaneSpinStaysWithinOneToTwelveAndTheColourComboDrawsTheChosenColour) {
    Show(*scope);
    EXPECT_FALSE(Enabled(CScopeModuleDialog::IdColour)) << "no curve chosen yet";
    Spin(1);
    EXPECT_EQ(scope->Kurven().at(kFirst).pane, 1) << "no current row: nothing changes";
    Activate(0);
    EXPECT_TRUE(Enabled(CScopeModuleDialog::IdColour));
    EXPECT_EQ(PaneShown(), 2);
    EXPECT_EQ(dialog->Colours().GetCurSel(), 5);
    // Fifteen steps from 2 would lead to 17; the value stops at 12, which is stored as 11.
    for (int i = 0; i < 15; ++i)
        Spin(1);
    EXPECT_EQ(PaneShown(), 12);
    EXPECT_EQ(scope->Kurven().at(kFirst).pane, 11);
    EXPECT_EQ(dialog->Curves().GetItemText(0, 3), CString(L"12"));
    // From 12 a step of -30 would lead to -18; it ends at 1, stored as 0. The large step shows
    // that the result is limited, not merely refused when it leaves the range.
    Spin(-30);
    EXPECT_EQ(PaneShown(), 1);
    EXPECT_EQ(scope->Kurven().at(kFirst).pane, 0);

    CComboBox& colours = dialog->Colours();
    ASSERT_EQ(colours.GetCount(), 29);
    EXPECT_EQ(colours.GetItemHeight(0), 14);
    colours.SetCurSel(7);
    // Setting the selection from code does not send a change notification under Windows, so the
    // test sends the one a user's choice would cause.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CScopeModuleDialog::IdColour, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(colours.GetSafeHwnd()));
    EXPECT_EQ(scope->Kurven().at(kFirst).colour, 7);
    // The colour change must leave the pane set just before untouched, since both values sit in
    // the same entry.
    EXPECT_EQ(scope->Kurven().at(kFirst).pane, 0);
    COLORREF text = 0, back = 0;
    ASSERT_TRUE(dialog->Curves().GetItemColors(0, 3, text, back));
    EXPECT_EQ(back, static_cast<COLORREF>(CnScope::RgbFarbe(7)));
    QImage const image = Picture(colours, "colours.png");
    ASSERT_FALSE(image.isNull());
    CRect box;
    colours.GetClientRect(&box);
    // The field's colour lies within the frame, left of the arrow.
    EXPECT_EQ(image.pixelColor(box.left + 8, box.CenterPoint().y), Colour(CnScope::RgbFarbe(7)));

    // A hidden curve: its controls are disabled and a step changes nothing.
    ::SendMessageW(dialog->GetDlgItem(CScopeModuleDialog::IdAllOff)->GetSafeHwnd(), BM_CLICK, 0, 0);
    // The row is activated again because the controls take their state from the chosen curve,
    // which is now hidden.
    Activate(0);
    EXPECT_FALSE(Enabled(CScopeModuleDialog::IdColour));
    EXPECT_EQ(PaneShown(), 0);
}

// The colour entries' placeholder text exists in German only: either language shows it.
TEST_F(SourcesDialog, TheColourEntriesReadInGermanInEitherLanguage) {
    for (LANGID const language :
         {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        SCOPED_TRACE(language);
        // The language is set before the dialog is shown, so that its texts are loaded under that
        // language. The dialog is cancelled at the end of each round and built anew for the next.
        platform::SetResourceLanguage(language);
        Show(*scope);
        CComboBox& colours = dialog->Colours();
        ASSERT_EQ(colours.GetCount(), 29);
        // Indices 0 and 28 are the first and last of the 29 entries.
        for (int i : {0, 28}) {
            CString text;
            colours.GetLBText(i, text);
            EXPECT_EQ(text, CString(L"Eintrag")) << i;
        }
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        platform::ui::PumpPending();
    }
    // The language setting is shared by the whole process; going back to 0 keeps this test's
    // choice from reaching later ones.
    platform::SetResourceLanguage(0);
}

// The sources and averages menus exist in English only: either language shows them.
TEST(ScopeMenus, TheSourcesAndAveragesMenusReadInEnglishInEitherLanguage) {
    struct Case {
        UINT menuId;
        UINT command;
        wchar_t const* text;
    } const cases[] = {
        {CScopeModuleDialog::kSourcesMenuId, panoret::ScopeSources::kMeasuredCommand, L"Measured curves"},
        {CScopeModuleDialog::kSourcesMenuId, panoret::ScopeSources::kLimitsCommand, L"Limits"},
        {CScopeModuleDialog::kSourcesMenuId, panoret::ScopeSources::kMeanCommand, L"Limit learn mean"},
        {CTrackScopeDialog::kAveragesMenuId, CTrackScopeDialog::kMeanStoreCommand, L"Limit learn mean"},
    };
    for (LANGID const language :
         {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        platform::SetResourceLanguage(language);
        for (Case const& c : cases) {
            SCOPED_TRACE(c.text);
            CMenu menu;
            HINSTANCE const previous = AfxGetResourceHandle();
            // LoadMenu searches the module of the current resource handle, so the handle points to
            // the library just for the call. It is put back before the result is asserted, because
            // a failed assertion leaves the function at once.
            AfxSetResourceHandle(PanoretUiDLL.hResource);
            BOOL const loaded = menu.LoadMenu(c.menuId);
            AfxSetResourceHandle(previous);
            ASSERT_TRUE(loaded);
            CString text;
            // A loaded menu resource is a bar; the commands are in its first popup.
            menu.GetSubMenu(0)->GetMenuString(c.command, text, MF_BYCOMMAND);
            EXPECT_EQ(text, CString(c.text)) << language;
            menu.DestroyMenu();
        }
    }
    platform::SetResourceLanguage(0);
}

// After a reset the list does not follow the module immediately. A curve that arrives stays
// unlisted until the refill timer fires, and the test sends that timer message itself instead of
// waiting.
TEST_F(SourcesDialog, ResetEmptiesTheListAndTheTimerRefillsItWithTheCurvesThatArrived) {
    Show(*scope);
    Press(CScopeModuleDialog::IdReset);
    EXPECT_TRUE(scope->Kurven().empty());
    EXPECT_EQ(dialog->Curves().GetItemCount(), 0);
    scope->SetzeKurve(kSecond, CScopeModule::KvEintrag_t{});
    platform::ui::PumpPending();
    EXPECT_EQ(dialog->Curves().GetItemCount(), 0) << "not before the timer";
    dialog->SendMessage(WM_TIMER, CScopeModuleDialog::kRefillTimer, 0);
    ASSERT_EQ(dialog->Curves().GetItemCount(), 1);
    EXPECT_EQ(dialog->RowKey(0), kSecond);
}

// Separates what the dialog changes at once from what it writes on OK. Hiding curves survives
// Cancel, whereas the two settings reach the store with OK only.
TEST_F(SourcesDialog, OkWritesBothSettingsAndCancelKeepsTheListsChanges) {
    // The curves as the view holds them, drawn with their current names.
    auto settle = [&] {
        // Gives each curve a number in key order and clears its changed mark, so that a mark found
        // later must come from the OK that follows.
        int number = 0;
        for (auto const& [key, entry] : scope->Kurven()) {
            CScopeModule::KvEintrag_t same = entry;
            same.curve = number++;
            same.changed = false;
            scope->SetzeKurve(key, same);
        }
    };
    Show(*scope);
    Press(CScopeModuleDialog::IdAllOff);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    platform::ui::PumpPending();
    EXPECT_FALSE(dialog->Open());
    EXPECT_TRUE(scope->Kurven().at(kFirst).hidden) << "the list's changes stay";
    EXPECT_EQ(CSeaBase::ApplicationSea()->FindEntry(L"Scope-NeueKurvenImmerAn"), nullptr);

    settle();
    Show(*scope);
    Press(CScopeModuleDialog::IdLocation);
    Press(CScopeModuleDialog::IdNewCurvesOn);
    Press(IDOK);
    EXPECT_FALSE(dialog->Open());
    EXPECT_EQ(scope->NamingBits(), 34);
    // The default of -1 differs from both expected values, so a setting that was not written
    // cannot pass for one that was.
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"Scope-NamenBildenAus", 0, -1), 34);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"Scope-NeueKurvenImmerAn", 0, -1), 0);
    for (auto const& [key, entry] : scope->Kurven())
        EXPECT_TRUE(entry.changed) << "renamed at their next signal";
    Show(*scope);
    EXPECT_FALSE(Checked(CScopeModuleDialog::IdLocation)) << "the flags come back with the window";

    // OK with the flags unchanged renames nothing; the channel box, read at once, still renames.
    settle();
    // The flags are the same as when the dialog opened, so no curve is marked for a new name.
    Press(IDOK);
    EXPECT_FALSE(scope->Kurven().at(kFirst).changed);
    Show(*scope);
    Press(CScopeModuleDialog::IdChannel);
    // Unticking the channel box takes the bits from 34 to 32 while the dialog is still open. OK
    // must nevertheless mark the curves, although by then the module's bits already equal the
    // ticked boxes; comparing those two alone would miss the change.
    EXPECT_EQ(scope->NamingBits(), 32) << "the channel flag counts at once";
    Press(IDOK);
    EXPECT_TRUE(scope->Kurven().at(kFirst).changed);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"Scope-NamenBildenAus", 0, -1), 32);
}

// Follows a wire through the dialog: an empty name, a name that does not exist, a good one, then
// selection and disconnection. The submodule DynInput exists only while a connection does, so its
// absence shows that nothing was left behind.
TEST_F(SourcesDialog, ConnectsByNameReportsAFailureAndDisconnectsTheSelectedWire) {
    Show(*scope);
    CListCtrl& connections = dialog->Connections();
    EXPECT_EQ(connections.GetItemCount(), 0);
    Press(CScopeModuleDialog::IdConnect);
    EXPECT_EQ(scope->SubModules().FindModuleByName(L"DynInput"), nullptr) << "an empty name connects nothing";
    {
        // The recorder lives in this block alone and so collects just the boxes of the failing
        // attempt.
        tessiltest::MessageBoxRecorder boxes;
        dialog->GetDlgItem(CScopeModuleDialog::IdWireName)->SetWindowText(L"Nowhere");
        Press(CScopeModuleDialog::IdConnect);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts().front(), L"Connecting 'Nowhere' failed!");
        EXPECT_TRUE(boxes.Types().front() & MB_ICONERROR);
    }
    dialog->GetDlgItem(CScopeModuleDialog::IdWireName)->SetWindowText(L"Tracks");
    Press(CScopeModuleDialog::IdConnect);
    ASSERT_EQ(connections.GetItemCount(), 1);
    EXPECT_EQ(connections.GetItemText(0, 0), CString(L"Tracks"));
    // A click on the list puts the selected input's name into the field.
    dialog->GetDlgItem(CScopeModuleDialog::IdWireName)->SetWindowText(L"");
    // The row is selected before the click is sent, because the notification carries no row number
    // and the name comes from the selected input.
    connections.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    NMHDR click{connections.GetSafeHwnd(), CScopeModuleDialog::IdConnections, NM_CLICK};
    dialog->SendMessage(WM_NOTIFY, CScopeModuleDialog::IdConnections, reinterpret_cast<LPARAM>(&click));
    CString field;
    dialog->GetDlgItem(CScopeModuleDialog::IdWireName)->GetWindowText(field);
    EXPECT_EQ(field, CString(L"Tracks"));
    Press(CScopeModuleDialog::IdDisconnect);
    dialog->GetDlgItem(CScopeModuleDialog::IdWireName)->GetWindowText(field);
    EXPECT_TRUE(field.IsEmpty()) << "the name is emptied after disconnecting";
    EXPECT_EQ(connections.GetItemCount(), 0);
    EXPECT_EQ(scope->SubModules().FindModuleByName(L"DynInput"), nullptr);
}

// Counterpart to the frame's test: the module is destroyed while its dialog is open, and
// afterwards neither the native window nor an entry for the module may remain.
TEST_F(SourcesDialog, ModuleThatGoesFirstTakesItsOpenDialog) {
    HWND const hwnd = Show(*scope).m_hWnd;
    CScopeModule const* const gone = scope;
    tree.Destroy();
    scope = nullptr;
    // The dialog went with its module; without this, TearDown would ask a destroyed object whether
    // it is open.
    dialog = nullptr;
    platform::ui::PumpPending();
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(panoretui::SourcesDialog(*gone), nullptr);
}

// Registers store 0 as the default and 1 to 99 by name, gives up number 3, and checks which of
// them the menu offers and how its ticks filter the list. The module holds the same curve under
// the modes 0, 1, 10 and 12.
TEST_F(SourcesDialog, LimitModesMenuOffersTheStoresAndChoosesWhatIsListed) {
    // Declared before the learn stores, which are built on it, and therefore destroyed after them.
    // The server receives plain pointers, so the vector has to keep the stores alive while they
    // are registered.
    CQEvValueStore values;
    std::vector<std::unique_ptr<CQEvLearnStore>> learns;
    auto& server = CEvStoreServer<CQEvLearnStore>::Object();
    for (int n = 0; n <= 99; ++n) {
        learns.push_back(std::make_unique<CQEvLearnStore>(values, -1));
        if (n == 0)
            server.RegisterDefault(nullptr, learns.back().get());
        else
            server.Register(nullptr, (L"Store " + std::to_wstring(n)).c_str(), learns.back().get());
    }
    server.Release(3);
    auto* limit = AddScopeOf<CLimitScopeModule>(L"Limits");
    CScopeModule::KvEintrag_t entry;
    limit->SetzeKurve(kFirst, entry);
    limit->SetzeKurve(CClavis(1, 1001, 2, 1, 150, 7), entry);
    limit->SetzeKurve(CClavis(10, 1001, 2, 1, 150, 7), entry);
    limit->SetzeKurve(CClavis(12, 1001, 2, 1, 150, 7), entry);
    CScopeModuleDialog& window = Show(*limit);
    ASSERT_TRUE(window.LimitMode());
    EXPECT_TRUE(window.SourcesButton().IsWindowVisible());
    CMenu* menu = CMenu::FromHandle(window.SourcesButton().m_hMenu);
    ASSERT_NE(menu, nullptr);
    // Three kinds, then stores 1 to 96 without the released one.
    ASSERT_EQ(menu->GetMenuItemCount(), 3 + 95);
    // The command of a store is 32784 plus its number: store 1 has 32785 and store 96 has 32880.
    // The missing store 3 shifts the positions after it but not the commands, so store 96 stands
    // at position 97.
    EXPECT_EQ(menu->GetMenuItemID(3), 32785u);
    EXPECT_EQ(menu->GetMenuItemID(3 + 94), 32880u);
    EXPECT_EQ(menu->GetMenuState(32782, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(window.Curves().GetItemCount(), 2) << "measured and limit, no means yet";

    auto choose = [&](UINT command) {
        // The reaction is arranged before the click, because an open popup menu runs its own
        // message loop and the click may not return until something has been chosen.
        platform::ui::WhenPopupMenuOpens([command] { EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(command)); });
        window.SourcesButton().Click();
        platform::ui::PumpPending();
    };
    // Clearing this tick removes the curve of mode 1 and leaves the one of mode 0.
    choose(32782);
    EXPECT_EQ(menu->GetMenuState(32782, MF_BYCOMMAND) & MF_CHECKED, 0u);
    ASSERT_EQ(window.Curves().GetItemCount(), 1);
    EXPECT_EQ(window.RowKey(0), kFirst);
    // Command 32786 belongs to store 2, whose curve has mode 10 + 2 = 12. It takes the second row,
    // and its parameter text is that of the measured curve with the store's name added.
    choose(32786);
    EXPECT_EQ(menu->GetMenuState(32786, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    ASSERT_EQ(window.Curves().GetItemCount(), 2);
    EXPECT_EQ(window.RowKey(1).Mode(), 12);
    EXPECT_EQ(window.Curves().GetItemText(1, 2), window.Curves().GetItemText(0, 2) + L" \u2022Store 2");
    window.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    dialog = nullptr;
    // Comes while the stores still exist, since the vector destroys them when the test ends and
    // the server outlives it.
    server.Release(-1);
}

}  // namespace
