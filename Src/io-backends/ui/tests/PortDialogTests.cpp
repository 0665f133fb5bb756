// The fieldbus text port's settings dialog on Qt's offscreen platform: opened the way the module
// opens it, driven by real clicks over a simulated card, checked control by control and pictured.

#include "IoRig.h"

#include "io-backends/common/FieldbusPortModule.h"
#include "io-backends/common/IoBackendsWindows.h"
#include "io-backends/ui/FieldbusPortDialog.h"

#include "FacettaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

using D = CFieldbusPortDialog;
using facettatest::ControlEnabled;
using facettatest::ControlText;
using simcard::Family;

// ASSERT_TRUE leaves only this helper, so after a failed click the test itself runs on and its
// later checks may fail too.
void ClickControl(CWnd& window, int id) { ASSERT_TRUE(facettatest::ClickControl(window, id)) << id; }

bool Ticked(CWnd& window, int id) { return window.IsDlgButtonChecked(id) == BST_CHECKED; }

// These controls are enabled in settings mode only; the test controls below are their exact
// opposite.
int const kSettingsControls[] = {D::IdInputLength,  D::IdOutputLength, D::IdApply,      D::IdCancel,
                                 D::IdBoard,        D::IdMonitor,      D::IdInputStart, D::IdOutputStart,
                                 D::IdInputCounter, D::IdOutputCounter};
int const kTestControls[] = {D::IdTestText, D::IdSend, D::IdReceive};

// The mode flag, the tick box and both groups of controls must agree, so a switch that forgets one
// control fails with that control's id.
void ExpectSettingsMode(D& dialog, bool on) {
    EXPECT_EQ(dialog.SettingsMode(), on);
    EXPECT_EQ(Ticked(dialog, D::IdChangeSettings), on);
    for (int id : kSettingsControls)
        EXPECT_EQ(ControlEnabled(dialog, id), on) << id;
    for (int id : kTestControls)
        EXPECT_EQ(ControlEnabled(dialog, id), !on) << id;
}

class PortDialog : public ::testing::Test {
protected:
    // Runs once per test suite, and the language suite inherits it, so it is called again within
    // one process.
    static void SetUpTestSuite() { platform::ui::StartForTests(); }
    PortDialog() {
        // The hook records the text and answers IDOK, so no message box waits for a user. It
        // captures this fixture and therefore has to be put back in the destructor.
        previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxes.emplace_back(text.GetString());
            return IDOK;
        });
    }
    ~PortDialog() override { platform::SetMessageBoxHook(previousBox); }

    // A started port of the class on board 0 of its card family, and its dialog opened.
    D* OpenPort(wchar_t const* className, Family family) {
        // The card is plugged in and the settings are written before Start, so the port comes up
        // with them: "4 40 1" is input start 4, length 40 and counter on, "8 20 0" is output start
        // 8, length 20 and counter off.
        card = &rig.Plug(family, 0, 512, 512);
        port = rig.AddPort(className);
        rig.Set(L"Port-InputPars", L"4 40 1");
        rig.Set(L"Port-OutputPars", L"8 20 0");
        rig.Set(L"Port-Monitor", L"1");
        rig.Start();
        // The tests assert on the returned pointer, so a port that was not made ends the test
        // there instead of being dereferenced.
        if (port == nullptr)
            return nullptr;
        // Goes through the module, so the window hook is tested along with the dialog. The lookup
        // then returns the object that the hook created.
        port->OnPopupDialog();
        return FieldbusPortDialog(*port);
    }

    std::vector<std::wstring> boxes;
    platform::MessageBoxHook previousBox;
    iotest::Rig rig;
    simcard::Card* card = nullptr;
    CFieldbusPortModule* port = nullptr;
};

// Nothing here registers the hook: it must have been filled by the library's static registration
// alone.
TEST_F(PortDialog, TheLibraryFillsTheHook) { EXPECT_NE(iobackends::GetIoBackendsWindows(), nullptr); }

TEST_F(PortDialog, OpensWithTheModulesValuesAndSettingsLocked) {
    D* dialog = OpenPort(L"CCifxPortModule", Family::Cifx);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsWindow());
    // The class name given to OpenPort decides the dialog type, which the cast makes visible.
    EXPECT_NE(dynamic_cast<CCifxPortDialog*>(dialog), nullptr);
    CString caption;
    dialog->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"PlcText")) << "the module's display name";
    std::pair<int, wchar_t const*> const texts[] = {{D::IdInputStart, L"4"},
                                                    {D::IdInputLength, L"40"},
                                                    {D::IdOutputStart, L"8"},
                                                    {D::IdOutputLength, L"20"},
                                                    {D::IdBoard, L"0"},
                                                    {D::IdTestText, L""},
                                                    {D::IdChangeSettings, L"Change settings"},
                                                    {D::IdOutputCounter, L"Usee Output-Counter"},
                                                    {D::IdMonitor, L"Monitor Communication to StdOut"},
                                                    {D::IdReceive, L"Receive"}};
    for (auto const& [id, text] : texts)
        EXPECT_EQ(ControlText(*dialog, id), CString(text)) << id;
    EXPECT_TRUE(Ticked(*dialog, D::IdInputCounter));
    EXPECT_FALSE(Ticked(*dialog, D::IdOutputCounter));
    EXPECT_TRUE(Ticked(*dialog, D::IdMonitor));
    ExpectSettingsMode(*dialog, false);
    CRect client;
    dialog->GetClientRect(&client);
    // Only the proportion is compared, because the pixels in a dialog unit depend on the font and
    // differ between width and height.
    EXPECT_GT(client.Width(), client.Height()) << "199 x 194 dialog units";
    EXPECT_GT(facettatest::RenderPicture(*dialog, "cifx-port-dialog.png"), 2000u);
}

TEST_F(PortDialog, CancelDropsTheEditsAndApplyReopensTheCardWithThem) {
    D* dialog = OpenPort(L"CCifxPortModule", Family::Cifx);
    ASSERT_NE(dialog, nullptr);
    ClickControl(*dialog, D::IdChangeSettings);
    ExpectSettingsMode(*dialog, true);
    // Two kinds of edit are made, a typed length and a tick box. After the cancel both controls
    // show the old values again, 40 and ticked, and the module never saw the 60.
    dialog->SetDlgItemText(D::IdInputLength, L"60");
    ClickControl(*dialog, D::IdMonitor);
    ClickControl(*dialog, D::IdCancel);
    ExpectSettingsMode(*dialog, false);
    EXPECT_EQ(ControlText(*dialog, D::IdInputLength), CString(L"40"));
    EXPECT_TRUE(Ticked(*dialog, D::IdMonitor));
    EXPECT_EQ(port->m_inputLength, 40);

    // Unticking the box is a cancel too.
    ClickControl(*dialog, D::IdChangeSettings);
    dialog->SetDlgItemText(D::IdBoard, L"2");
    ClickControl(*dialog, D::IdChangeSettings);
    ExpectSettingsMode(*dialog, false);
    EXPECT_EQ(ControlText(*dialog, D::IdBoard), CString(L"0"));

    ClickControl(*dialog, D::IdChangeSettings);
    // Apply has to merge edited and untouched fields: "4 40 1" becomes "4 60 1", and "8 20 0"
    // becomes "16 20 1" through the new start and the ticked counter. The monitor goes from 1 to
    // 0.
    dialog->SetDlgItemText(D::IdInputLength, L"60");
    dialog->SetDlgItemText(D::IdOutputStart, L"16");
    ClickControl(*dialog, D::IdOutputCounter);
    ClickControl(*dialog, D::IdMonitor);
    ClickControl(*dialog, D::IdApply);
    ExpectSettingsMode(*dialog, false);
    EXPECT_EQ(port->m_inputLength, 60);
    EXPECT_EQ(port->m_outputStart, 16);
    EXPECT_EQ(port->m_outputCounterMode, 1);
    EXPECT_EQ(port->m_monitor, 0);
    // Board 0 is still plugged in, so the port has buffers again after the reopening.
    EXPECT_TRUE(port->HasBuffers());
    EXPECT_EQ(rig.Setting(L"Port-InputPars"), L"4 60 1");
    EXPECT_EQ(rig.Setting(L"Port-OutputPars"), L"16 20 1");
    EXPECT_EQ(rig.Setting(L"Port-Monitor"), L"0");

    // A board that is not there: the module says so and stays without buffers.
    ClickControl(*dialog, D::IdChangeSettings);
    // Only board 0 was plugged in. The module still takes over the number 3, loses its buffers and
    // reports the failure exactly once.
    dialog->SetDlgItemText(D::IdBoard, L"3");
    ClickControl(*dialog, D::IdApply);
    EXPECT_EQ(port->m_board, 3);
    EXPECT_FALSE(port->HasBuffers());
    EXPECT_EQ(rig.Messages(L"PlcText: Could not establish connection with Board Nr 3\n").size(), 1u);
}

// One bad field rejects the whole input: the valid length 70 is dropped along with "abc". One box
// is reported and settings mode stays on, so the entry can be corrected.
TEST_F(PortDialog, FieldThatIsNoNumberKeepsTheModuleUnchanged) {
    D* dialog = OpenPort(L"CCifxPortModule", Family::Cifx);
    ASSERT_NE(dialog, nullptr);
    ClickControl(*dialog, D::IdChangeSettings);
    dialog->SetDlgItemText(D::IdOutputLength, L"abc");
    dialog->SetDlgItemText(D::IdInputLength, L"70");
    ClickControl(*dialog, D::IdApply);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(dialog->SettingsMode());
    EXPECT_EQ(port->m_inputLength, 40);
    EXPECT_EQ(port->m_outputLength, 20);
    EXPECT_EQ(rig.Setting(L"Port-InputPars"), L"4 40 1");
}

TEST_F(PortDialog, SendWritesTheTestTextToTheCardAndReceiveHandsItOn) {
    D* dialog = OpenPort(L"CCifxPortModule", Family::Cifx);
    ASSERT_NE(dialog, nullptr);
    // The last character lies outside ASCII, which makes the conversion visible: U+00E9 must
    // become the single byte 0xE9.
    dialog->SetDlgItemText(D::IdTestText, L"OK\u00e9");
    ClickControl(*dialog, D::IdSend);
    port->RegularCall();
    // Output starts at 8, as set in OpenPort. The four bytes are three characters and the closing
    // zero, which has to be appended separately because a string built from a literal stops before
    // it.
    EXPECT_EQ(card->Output(8, 4), std::string("OK\xe9") + '\0') << "a reply, in code page 1252";
    // A sent text goes to the card only; it must not reach the decoder as a command until Receive
    // is clicked.
    EXPECT_TRUE(rig.tree.decoder->Lines().empty());
    ClickControl(*dialog, D::IdReceive);
    EXPECT_EQ(rig.tree.decoder->Lines(), (std::vector<std::wstring>{L"OK\u00e9"})) << "a command from the PLC";
    EXPECT_EQ(rig.Messages(L"[Port: O]\t'OK\u00e9'\n").size(), 1u);
    EXPECT_EQ(rig.Messages(L"[Port: I]\t'OK\u00e9'\n").size(), 1u);
}

TEST_F(PortDialog, OpeningAgainKeepsTheWindowAndClosingKeepsTheDialog) {
    D* dialog = OpenPort(L"CCifxPortModule", Family::Cifx);
    ASSERT_NE(dialog, nullptr);
    // The value changes behind the open window. The second opening only raises that window, so it
    // still shows 40; the new value 50 appears once the window has been closed and opened afresh.
    port->m_inputLength = 50;
    port->OnPopupDialog();
    EXPECT_EQ(FieldbusPortDialog(*port), dialog);
    EXPECT_EQ(ControlText(*dialog, D::IdInputLength), CString(L"40")) << "an open window is not refilled";
    // SendMessage returns after the message has been handled, so the window can be checked at
    // once.
    dialog->SendMessage(WM_CLOSE);
    EXPECT_FALSE(dialog->IsWindow());
    EXPECT_EQ(FieldbusPortDialog(*port), dialog) << "the object stays with the module";
    port->OnPopupDialog();
    ASSERT_TRUE(dialog->IsWindow());
    EXPECT_EQ(ControlText(*dialog, D::IdInputLength), CString(L"50"));
    ExpectSettingsMode(*dialog, false);
}

// The class name "CCifPortModule" selects the other dialog type. Removing the module must also
// take its dialog out of the library's map, so the lookup then gives null.
TEST_F(PortDialog, CifPortGetsItsOwnDialogWhichGoesWithTheModule) {
    D* dialog = OpenPort(L"CCifPortModule", Family::Cif);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dynamic_cast<CCifPortDialog*>(dialog), nullptr);
    ASSERT_TRUE(dialog->IsWindow());
    EXPECT_GT(facettatest::RenderPicture(*dialog, "cif-port-dialog.png"), 2000u);
    CFieldbusPortModule* gone = port;
    rig.Remove(port);
    port = nullptr;
    EXPECT_EQ(FieldbusPortDialog(*gone), nullptr);
}

// The dialog follows the user-interface language: every text of its labels, boxes and buttons, in
// the dialog's order, in German or in English, and nothing of the other language.
struct LanguageCase {
    LANGID language;
    std::vector<std::wstring> texts;
};

class PortDialogLanguage : public PortDialog, public ::testing::WithParamInterface<LanguageCase> {
protected:
    // The base fixture is built first, but the dialog is opened only in the test body, so the
    // language is already set when its texts are loaded. The destructor resets it, so later tests
    // do not inherit it.
    PortDialogLanguage() { platform::SetResourceLanguage(GetParam().language); }
    ~PortDialogLanguage() override { platform::SetResourceLanguage(0); }
};

TEST_P(PortDialogLanguage, EveryTextIsInTheUserInterfaceLanguage) {
    D* dialog = OpenPort(L"CCifxPortModule", Family::Cifx);
    ASSERT_NE(dialog, nullptr);
    std::vector<std::wstring> texts;
    // Edit fields hold values rather than wording, so they are left out of the comparison.
    int const fields[] = {D::IdInputStart,   D::IdInputLength, D::IdOutputStart,
                          D::IdOutputLength, D::IdBoard,       D::IdTestText};
    // Walks the child windows in sibling order, which the expected lists follow. Controls without
    // text are skipped.
    for (CWnd* child = dialog->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        CString text;
        child->GetWindowText(text);
        if (!text.IsEmpty() &&
            std::find(std::begin(fields), std::end(fields), child->GetDlgCtrlID()) == std::end(fields))
            texts.emplace_back(text.GetString());
    }
    // Comparing whole lists also catches a missing, additional or misplaced text, not just a wrong
    // one.
    EXPECT_EQ(texts, GetParam().texts);
}

// Each language runs as a test of its own, with twelve texts in the same control order. "Cif-Board
// Nr:" is the same in both.
INSTANTIATE_TEST_SUITE_P(
    Languages, PortDialogLanguage,
    ::testing::Values(LanguageCase{MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT),
                                   {L"Einstellungen \u00e4ndern", L"Inputbereich Start/L\u00e4nge:",
                                    L"Benutze Input-Counter", L"Outputbereich Start/L\u00e4nge:",
                                    L"Benutze Output-Counter", L"Cif-Board Nr:", L"Kommandos auf StdOut ausgeben",
                                    L"Anwenden", L"Abbrechen", L"Testen:", L"Versenden", L"Empfangen"}},
                      LanguageCase{MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                   {L"Change settings", L"Input area Start/Length:", L"Use Input-Counter",
                                    L"Output area Start/Length:", L"Usee Output-Counter", L"Cif-Board Nr:",
                                    L"Monitor Communication to StdOut", L"Apply", L"Cancel", L"Test:", L"Send",
                                    L"Receive"}}));

}  // namespace
