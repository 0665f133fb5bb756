// The settings dialog as a window: where it opens, which controls it enables, what a change of
// style applies at once, and the process-wide drawing choice it shows.

#include "InstrumentTestSupport.h"

#include "plot/ui/GaugeContainer.h"
#include "plot/ui/InstrumentDialog.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "platform/core/DynamicLibrary.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <type_traits>

namespace {

using Pane = CAnalogAnzeigePane;
using D = CAnalogAnzeigerDialog;

// Containers own their panes: copying one would share them.
static_assert(!std::is_copy_constructible_v<CAnalogAnzeiger> && !std::is_copy_assignable_v<CAnalogAnzeiger>);

// Fixture with a visible host window and a digital pane as its child. The pane owns the settings
// dialog, so the tests open and close it through the pane and reach the dialog object by
// SettingsDialog().
class InstrumentDialog : public instrumenttest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(m_host.CreateEx(0, L"STATIC", L"Host", WS_POPUP | WS_VISIBLE, CRect(40, 30, 440, 330), nullptr, 0));
        ASSERT_TRUE(m_pane.Create(CRect(10, 10, 310, 210), &m_host));
        m_pane.AufDenSchirm(true);
    }
    void TearDown() override {
        // Taken down in the reverse of SetUp: the dialog first, then the pane, then the host that
        // is the pane's parent.
        m_pane.EinstellDialogZeigen(false);
        m_pane.DestroyWindow();
        m_host.DestroyWindow();
    }
    bool IsEnabled(int id) { return m_pane.SettingsDialog().GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    CWnd m_host;
    Pane m_pane{Pane::digital, true, false, false};
};

// A dialog of the same number in another module, registered later, does not stand in for the
// library's own.
TEST_F(InstrumentDialog, OpensTheLibrarysOwnTemplate) {
    // Static, so that the template has an address inside this test's own module; ModuleFromAddress
    // below needs that, and an address on the stack would belong to no module.
    static DialogTemplate const other{WS_POPUP, 0,
                                      0,        0,
                                      100,      50,
                                      nullptr,  L"MS Shell Dlg",
                                      8,        {{L"Static", 0xFFFF, L"Other", WS_VISIBLE, 0, 0, 50, 10}}};
    // Lives until the end of the test body, so the competing template stays registered in both
    // rounds.
    platform::ui::DialogTemplateRegistration const registration(D::IDD, other);
    // Two rounds: the first with the resource handle the program already has, the second with the
    // handle of the very module that holds the competing template.
    for (HINSTANCE current : {AfxGetResourceHandle(), platform::ModuleFromAddress(&other)}) {
        HINSTANCE const previous = AfxGetResourceHandle();
        AfxSetResourceHandle(current);
        m_pane.EinstellDialogZeigen(true);
        D& dialog = m_pane.SettingsDialog();
        ASSERT_NE(dialog.GetSafeHwnd(), nullptr);
        // The competing template holds one static text and neither of these controls, so finding
        // them shows which template was opened.
        EXPECT_NE(dialog.GetDlgItem(D::IdStyle), nullptr);
        EXPECT_NE(dialog.GetDlgItem(D::IdDirect3D), nullptr);
        // Opening the dialog must leave the caller's resource handle as it was, even if the lookup
        // goes to another module.
        EXPECT_EQ(AfxGetResourceHandle(), current);
        m_pane.EinstellDialogZeigen(false);
        AfxSetResourceHandle(previous);
    }
}

TEST_F(InstrumentDialog, OpensBelowThePaneWithTheRulesOfTheDigitalStyle) {
    m_pane.EinstellDialogZeigen(true);
    D& dialog = m_pane.SettingsDialog();
    ASSERT_TRUE(dialog.IsOpen());
    ASSERT_NE(dialog.GetSafeHwnd(), nullptr);
    CRect placed;
    dialog.GetWindowRect(&placed);
    CRect client;
    m_pane.GetClientRect(&client);
    // GetClientRect counts from 0,0 of the pane while GetWindowRect gives screen coordinates, so
    // the lower left corner has to be converted before the two compare.
    CPoint corner(client.left, client.bottom);
    m_pane.ClientToScreen(&corner);
    EXPECT_EQ(placed.TopLeft(), corner);
    // The digital style has no use for the range and the value box, but it does take the number
    // format.
    EXPECT_FALSE(IsEnabled(D::IdShowValue));
    EXPECT_FALSE(IsEnabled(D::IdRangeMin));
    EXPECT_TRUE(IsEnabled(D::IdDigits));
    EXPECT_TRUE(IsEnabled(D::IdMarkActive));
    // The tick box for the mark can be used here while the field for its value cannot.
    // ANewStyleAppliesAtOnceAndCancelKeepsIt finds the same field enabled for a bar with an active
    // mark.
    EXPECT_FALSE(IsEnabled(D::IdMark));
    EXPECT_FALSE(dialog.GetDlgItem(D::IdHzFromRpm)->IsWindowVisible());
    EXPECT_FALSE(dialog.GetDlgItem(D::IdCloseInstrument)->IsWindowVisible());
    auto* style = static_cast<CComboBox*>(dialog.GetDlgItem(D::IdStyle));
    ASSERT_EQ(style->GetCount(), 6);
    CString text;
    // Row and stored number differ: row 3, "Column", carries 5 as item data. A row index must not
    // be taken for the display type.
    style->GetLBText(3, text);
    EXPECT_EQ(text, CString(L"Column"));
    EXPECT_EQ(style->GetItemData(3), 5u);
}

// The instruments' texts come from the library's string table; it holds them in English only,
// so a German user sees the English ones.
TEST_F(InstrumentDialog, TextsComeFromTheLibraryInEnglishWhateverTheLanguage) {
    struct Case {
        int id;
        wchar_t const* text;
    } const cases[] = {
        {IDOK, L"OK"},
        {D::IdShowValue, L"Value"},
        {D::IdHzFromRpm, L"Hz from rpm"},
        {D::IdCloseInstrument, L"Close Instrument"},
        {D::IdPeakHold, L"Peak Hold"},
        {D::IdDirect3D, L"Use DirectX graphics (gloabl)"},
    };
    wchar_t const* const styles[] = {L"Digital", L"Hand", L"Bar", L"Column", L"Trend", L"Eye"};
    for (LANGID language : {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        // Set before the dialog opens. Each round closes the dialog again at its end, so the
        // second language meets a newly opened one.
        platform::SetResourceLanguage(language);
        m_pane.EinstellDialogZeigen(true);
        D& dialog = m_pane.SettingsDialog();
        for (Case const& c : cases) {
            CString text;
            dialog.GetDlgItem(c.id)->GetWindowText(text);
            EXPECT_EQ(text, CString(c.text)) << language;
        }
        auto* style = static_cast<CComboBox*>(dialog.GetDlgItem(D::IdStyle));
        ASSERT_EQ(style->GetCount(), 6);
        for (int i = 0; i < 6; ++i) {
            CString text;
            style->GetLBText(i, text);
            EXPECT_EQ(text, CString(styles[i])) << language;
        }
        m_pane.EinstellDialogZeigen(false);
    }
    // The language is not part of the fixture, so it is set back to 0 here before other tests run.
    platform::SetResourceLanguage(0);
}

TEST_F(InstrumentDialog, ANewStyleAppliesAtOnceAndCancelKeepsIt) {
    m_pane.MarkeSetzen(60, true, false);
    m_pane.EinstellDialogZeigen(true);
    D& dialog = m_pane.SettingsDialog();
    auto* style = static_cast<CComboBox*>(dialog.GetDlgItem(D::IdStyle));
    // SetCurSel sends no selection message to the dialog, so the test calls Apply itself.
    style->SetCurSel(2);  // "Bar"
    dialog.Apply();
    EXPECT_EQ(m_pane.AnzeigeTyp(), Pane::bar);
    // Apply also has to renew the enabled state: the value box, the range fields and the mark
    // field were disabled under the digital style.
    EXPECT_TRUE(IsEnabled(D::IdShowValue));
    EXPECT_TRUE(IsEnabled(D::IdRangeMax));
    EXPECT_TRUE(IsEnabled(D::IdMark));
    // The mark was set at the pane before the dialog opened, so 60 has to survive the way into the
    // dialog's fields and back.
    EXPECT_EQ(m_pane.UpperMarkValue(), 60.0f);
    // The same command a click on Cancel sends. It closes the dialog but does not undo what Apply
    // has already handed to the pane.
    dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(m_pane.AnzeigeTyp(), Pane::bar);
}

TEST_F(InstrumentDialog, TheDrawingBoxShowsTheStoredChoiceOfTheProcess) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    // Stored choice and pane disagree on purpose: the sea says false while the pane still answers
    // true. A box that simply copied the pane's state would be ticked.
    application->LookupSetBool(L"Instruments-UseDirectDraw", false, 0);
    ASSERT_TRUE(m_pane.Direct3DVerwenden());
    m_pane.EinstellDialogZeigen(true);
    D& dialog = m_pane.SettingsDialog();
    EXPECT_EQ(dialog.m_useDirect3D, 0);
    EXPECT_EQ(static_cast<CButton*>(dialog.GetDlgItem(D::IdDirect3D))->GetCheck(), 0);
    // Applying takes the box over and keeps it for the process.
    dialog.Apply();
    EXPECT_FALSE(m_pane.Direct3DVerwenden());
    // The default passed here is true, so false can come only from a stored entry.
    EXPECT_FALSE(application->LookupGetBool(L"Instruments-UseDirectDraw", 0, true));
    // The application sea outlives the test; a left-over entry would change the drawing choice in
    // others.
    application->Delete(L"Instruments-UseDirectDraw");
}

}  // namespace
