// The calibration-source editor on Qt's offscreen platform, driven through its controls on the
// engine's calibrator fixture (four sources, four signals).

#include "CalibratorTestSupport.h"

#include "calibration/ui/CalibSourceEditorDlg.h"
#include "calibration/ui/MensorUiLibrary.h"

#include "FacettaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/testing/FileBytes.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace mensor_test;
using facettatest::ClickControl;
using facettatest::ControlEnabled;
using facettatest::ControlText;
using E = CCalibSourceEditorDlg;

// Fixture for the source editor. A value goes from a field through Apply into the editor's record
// and the calibrator's source, and through Write into the file. ControlText, Record, Source and
// SpecElement let a test look at each of these stages separately.
class SourceEditorWindow : public ::testing::Test {
public:
    static void SetUpTestSuite() { platform::ui::StartForTests(); }

protected:
    SourceEditorWindow() {
        // Returns the member answer as it is when the box comes up, so a test can choose Yes or No
        // just before the click that asks.
        m_previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxes.push_back(text.GetString());
            return answer;
        });
        rig.WriteCalibrationFile(0.05f, 0.025f, 0.1f);
        rig.Create();
    }
    // The calibrator ends while the hook is still set, and the previous hook is back before the
    // members that the lambda uses are destroyed.
    ~SourceEditorWindow() override {
        rig.calibrator.reset();
        platform::SetMessageBoxHook(m_previousBox);
    }

    // The editor on the source of the signal.
    E& Open(int signal) {
        // A signal of -1 opens the editor with no source chosen. An editor that is already open
        // switches to the new signal's source, so an earlier reference keeps working.
        rig.calibrator->ShowSourceOf(signal);
        E* editor = mensorui::SourceEditorOf(rig.calibrator.get());
        EXPECT_NE(editor, nullptr);
        EXPECT_TRUE(editor != nullptr && editor->IsOpen());
        return *editor;
    }
    // Sends no message for leaving the field, as the editor takes its values when Apply or OK is
    // clicked.
    static void Type(E& editor, int id, wchar_t const* text) {
        CWnd* field = editor.GetDlgItem(id);
        ASSERT_NE(field, nullptr);
        field->SetWindowText(text);
        platform::ui::PumpPending();
    }
    static void Choose(E& editor, wchar_t const* name) {
        auto* list = static_cast<CComboBox*>(editor.GetDlgItem(E::IdSources));
        // Searches the whole list for the complete text, so "Shaker" does not pick "Shaker 2".
        int const index = list->FindStringExact(-1, name);
        ASSERT_GE(index, 0) << "no entry";
        list->SetCurSel(index);
        // A selection made from code sends no notification, so the editor is told of it here and
        // loads the chosen source.
        editor.SendMessage(WM_COMMAND, MAKEWPARAM(E::IdSources, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list->m_hWnd));
    }
    // A name typed into the list's field, as the operator does (its edit notification follows).
    static void TypeName(E& editor, wchar_t const* name) {
        CWnd* list = editor.GetDlgItem(E::IdSources);
        list->SetWindowText(name);
        // Text set from code does not send the edit notification either; without it New would stay
        // disabled.
        editor.SendMessage(WM_COMMAND, MAKEWPARAM(E::IdSources, CBN_EDITCHANGE),
                           reinterpret_cast<LPARAM>(list->m_hWnd));
    }
    static bool Checked(E& editor, int id) {
        return static_cast<CButton*>(editor.GetDlgItem(id))->GetCheck() == BST_CHECKED;
    }
    // The list in its order, with the empty entry first, so it is one longer than the calibrator's
    // sources.
    static std::vector<std::wstring> Entries(E& editor) {
        auto* list = static_cast<CComboBox*>(editor.GetDlgItem(E::IdSources));
        std::vector<std::wstring> entries;
        for (int i = 0; i < list->GetCount(); ++i) {
            CString text;
            list->GetLBText(i, text);
            entries.emplace_back(text.GetString());
        }
        return entries;
    }
    // Asks the calibrator, not the editor, and so shows what was really applied. An unknown name
    // fails the test and gives a source with default values.
    SCalibrationSpec Source(wchar_t const* name) const {
        SCalibrationSpec source;
        EXPECT_TRUE(rig.calibrator->FindSource(name, source)) << "no source";
        return source;
    }
    // The calibration file as written by the calibrator.
    std::string WrittenFile() {
        // Written first, so the text that is read holds the changes applied so far.
        rig.calibrator->Write();
        return platform::testing::ReadBytes(rig.folder / "Calibration.xml");
    }
    // The text of the CalibrationSpec of that name in the file.
    std::string SpecElement(std::string const& file, std::string const& name) {
        // Takes the first Name element that matches. Signals' entries have Name elements too, so
        // the name must not belong to one that comes earlier in the file.
        size_t const at = file.find("<Name>" + name + "</Name>");
        // An empty result means that the file has no such source, and the tests use it that way.
        if (at == std::string::npos)
            return {};
        // The name stands inside its element, so the start is searched backwards from it and the
        // end forwards. The result includes the opening tag but not the closing one.
        size_t const start = file.rfind("<CalibrationSpec>", at);
        return file.substr(start, file.find("</CalibrationSpec>", at) - start);
    }

    CalibratorRig rig;
    std::vector<std::wstring> boxes;
    // The reply to each box until a test changes it.
    int answer = IDYES;

private:
    platform::MessageBoxHook m_previousBox;
};

TEST_F(SourceEditorWindow, ShowsTheSourceOfTheSignal) {
    E& editor = Open(kMic94);
    EXPECT_EQ(Entries(editor),
              (std::vector<std::wstring>{L"", L"Pistonphone 94", L"Pistonphone 114", L"Shaker", L"DC 2.5"}));
    EXPECT_EQ(facettatest::SelectedComboText(editor, E::IdSources), L"Pistonphone 94");
    // Stored as effective value 1.0024, shown as peak value.
    EXPECT_EQ(ControlText(editor, E::IdAmplitude), L"1.41761");
    EXPECT_TRUE(Checked(editor, E::IdPeak));
    EXPECT_TRUE(Checked(editor, E::IdFrequency));
    EXPECT_EQ(ControlText(editor, E::IdCalibratorFrequency), L"1000");
    // Stands for half the width of the analysis window, as the field's tooltip says.
    EXPECT_EQ(ControlText(editor, E::IdLowFrequency), L"-1");
    EXPECT_EQ(ControlText(editor, E::IdDeviationUnit), L"dB");
    EXPECT_EQ(facettatest::SelectedComboText(editor, E::IdUnit), L"Pa");
    EXPECT_FALSE(ControlEnabled(editor, E::IdApply)) << "disabled at every opening";
    EXPECT_FALSE(ControlEnabled(editor, E::IdNew));
    for (int id : {E::IdDelete, E::IdAmplitude, E::IdTime, E::IdCalibratorFrequency, E::IdMinimumSnr})
        EXPECT_TRUE(ControlEnabled(editor, id)) << id;
    EXPECT_GT(facettatest::RenderPicture(editor, "mensor-source-editor.png"), 1000u);

    // The same editor moves on to the DC source, so the checks below go on with the first
    // reference.
    Open(kDc);
    EXPECT_EQ(ControlText(editor, E::IdDeviationUnit), L"%");
    EXPECT_EQ(ControlText(editor, E::IdAmplitude), L"2.5") << "a DC level as stored";
    EXPECT_TRUE(Checked(editor, E::IdDcSource));
    for (int id : {E::IdTime, E::IdPeak, E::IdCalibratorFrequency, E::IdMaximumDistortion})
        EXPECT_FALSE(ControlEnabled(editor, id)) << id;
    // A DC level can still drift, so its stability stays editable while the time, peak and
    // spectral fields are closed.
    EXPECT_TRUE(ControlEnabled(editor, E::IdAmplitudeStability));
}

// With the peak box checked the amplitude is divided by the square root of 2 on the way in: 2 is
// stored as 1.4142135. The test follows it through the record, the calibrator, the file and back
// into the field.
TEST_F(SourceEditorWindow, PeakValueIsStoredAsEffectiveValue) {
    E& editor = Open(kMic94);
    Type(editor, E::IdAmplitude, L"2");
    EXPECT_TRUE(ControlEnabled(editor, E::IdApply)) << "a change enables Apply";
    ASSERT_TRUE(ClickControl(editor, E::IdApply));
    EXPECT_FALSE(ControlEnabled(editor, E::IdApply));
    EXPECT_FLOAT_EQ(editor.Record().Amplitude, 1.4142135f);
    EXPECT_FLOAT_EQ(Source(L"Pistonphone 94").Amplitude, 1.4142135f);
    // Apply does not fill the field again, so the rounding of the stored value is not visible yet.
    EXPECT_EQ(ControlText(editor, E::IdAmplitude), L"2") << "shown as entered while held";
    std::string const file = WrittenFile();
    EXPECT_NE(SpecElement(file, "Pistonphone 94").find("<Amplitude>1.41421</Amplitude>"), std::string::npos) << file;
    // Going to another source and back makes the editor fill its fields anew.
    Choose(editor, L"Shaker");
    Choose(editor, L"Pistonphone 94");
    // The file's text keeps six digits, and 1.41421 * 1.4142136 = 1.999995, which shows as 1.99999
    // in six digits.
    EXPECT_EQ(ControlText(editor, E::IdAmplitude), L"1.99999") << "read back from the document";
    EXPECT_FALSE(ControlEnabled(editor, E::IdApply));

    // A DC level is stored as entered.
    Choose(editor, L"DC 2.5");
    Type(editor, E::IdAmplitude, L"2");
    ASSERT_TRUE(ClickControl(editor, E::IdApply));
    // No square root of 2 here: a DC level has no peak and effective forms.
    EXPECT_FLOAT_EQ(Source(L"DC 2.5").Amplitude, 2.0f);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SourceEditorWindow, DcSourceDropsTheFrequencyFields) {
    E& editor = Open(kMic94);
    ASSERT_TRUE(ClickControl(editor, E::IdDcSource));
    for (int id : {E::IdTime, E::IdFrequency, E::IdEffective, E::IdPeak, E::IdCalibratorFrequency,
                   E::IdFrequencyStability, E::IdMinimumSnr, E::IdLowFrequency, E::IdMaximumDistortion})
        EXPECT_FALSE(ControlEnabled(editor, id)) << id;
    EXPECT_TRUE(ControlEnabled(editor, E::IdApply));
    // A disabled field still takes text from code, so this shows that Apply ignores what stands in
    // it: the source has 5 below, not 7.
    Type(editor, E::IdFrequencyStability, L"7");
    ASSERT_TRUE(ClickControl(editor, E::IdApply));
    SCalibrationSpec const source = Source(L"Pistonphone 94");
    EXPECT_TRUE(source.IsDCSource);
    EXPECT_FALSE(source.DoSpectralCalibration);
    // Was 1000 before the source became DC.
    EXPECT_EQ(source.CalibratorFrequency, 0.0f);
    EXPECT_EQ(source.LowFrequency, -1);
    EXPECT_EQ(source.FrequencyStability, 5.0f);
    // The choice of peak value is kept although its control is disabled.
    EXPECT_TRUE(source.IsPeakAmplitude);
    std::string const spec = SpecElement(WrittenFile(), "Pistonphone 94");
    // Needed before the loop, as searching an empty text would find none of the elements and pass
    // without testing anything.
    ASSERT_FALSE(spec.empty());
    // These elements are left out of the file for a DC source altogether, not written with zero.
    for (char const* element :
         {"<DoSpectralCalibration>", "<CalibratorFrequency>", "<LowFrequency>", "<FrequencyStability>"})
        EXPECT_EQ(spec.find(element), std::string::npos) << element;
    EXPECT_NE(spec.find("<IsDCSource>1</IsDCSource>"), std::string::npos);
}

TEST_F(SourceEditorWindow, TimeDomainDisablesTheSpectralControls) {
    E& editor = Open(kMic94);
    // The five controls that matter only for a calibration in the frequency domain.
    int const spectral[] = {E::IdCalibratorFrequency, E::IdFrequencyStability, E::IdMinimumSnr, E::IdLowFrequency,
                            E::IdMaximumDistortion};
    ASSERT_TRUE(ClickControl(editor, E::IdTime));
    for (int id : spectral)
        EXPECT_FALSE(ControlEnabled(editor, id)) << id;
    ASSERT_TRUE(ClickControl(editor, E::IdFrequency));
    for (int id : spectral)
        EXPECT_TRUE(ControlEnabled(editor, id)) << id;
    // Back to the time domain after both directions were tried, so that Apply stores this setting
    // and not the one the source had.
    ASSERT_TRUE(ClickControl(editor, E::IdTime));
    ASSERT_TRUE(ClickControl(editor, E::IdApply));
    EXPECT_FALSE(Source(L"Pistonphone 94").DoSpectralCalibration);
}

TEST_F(SourceEditorWindow, NewTakesTheHeldValuesAndAnExistingNameSelects) {
    E& editor = Open(kAcc);
    Type(editor, E::IdAveraging, L"33");  // typed, not applied
    // Typing a name loads nothing: the held record is still the one of Shaker, and New copies from
    // it.
    TypeName(editor, L"Shaker 2");
    EXPECT_TRUE(ControlEnabled(editor, E::IdNew)) << "typing a name enables New";
    ASSERT_TRUE(ClickControl(editor, E::IdNew));
    EXPECT_FALSE(ControlEnabled(editor, E::IdNew));
    // The new source is in the calibrator already, yet Apply is enabled as after a change.
    EXPECT_TRUE(ControlEnabled(editor, E::IdApply));
    SCalibrationSpec const made = Source(L"Shaker 2");
    SCalibrationSpec const shaker = Source(L"Shaker");
    EXPECT_EQ(made.Averaging, shaker.Averaging) << "typed values are not taken";
    EXPECT_FLOAT_EQ(made.Amplitude, shaker.Amplitude);
    EXPECT_FLOAT_EQ(made.CalibratorFrequency, 159.2f);
    // The typed 33 is gone: the fields are filled from the record, whose averaging is 10.
    EXPECT_EQ(ControlText(editor, E::IdAveraging), L"10") << "the held record is shown";
    // Four sources from the fixture's file and the new one, which stands last in the list.
    EXPECT_EQ(rig.calibrator->Sources().size(), 5u);
    EXPECT_EQ(Entries(editor).back(), L"Shaker 2");
    EXPECT_FALSE(SpecElement(WrittenFile(), "Shaker 2").empty());

    // With a name that exists, New acts like choosing it in the list: the record and the fields
    // become those of the DC source.
    TypeName(editor, L"DC 2.5");
    ASSERT_TRUE(ClickControl(editor, E::IdNew));
    EXPECT_EQ(rig.calibrator->Sources().size(), 5u) << "an existing name adds nothing";
    // Five sources and the empty entry.
    EXPECT_EQ(Entries(editor).size(), 6u);
    EXPECT_EQ(facettatest::SelectedComboText(editor, E::IdSources), L"DC 2.5");
    EXPECT_EQ(editor.Record().Name, L"DC 2.5");
    EXPECT_TRUE(editor.Record().IsDCSource);
    EXPECT_TRUE(Checked(editor, E::IdDcSource));
}

TEST_F(SourceEditorWindow, DeleteAsksAndRemovesTheSignalsEntries) {
    E& editor = Open(kAcc);
    // Set before the click, as the hook replies while the click is being handled.
    answer = IDNO;
    ASSERT_TRUE(ClickControl(editor, E::IdDelete));
    ASSERT_EQ(boxes, (std::vector<std::wstring>{L"Remove source definition?"}));
    EXPECT_EQ(rig.calibrator->Sources().size(), 4u) << "No keeps the source";
    answer = IDYES;
    ASSERT_TRUE(ClickControl(editor, E::IdDelete));
    // The second click asks again, so there is one box for each click.
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(rig.calibrator->Sources().size(), 3u);
    EXPECT_TRUE(editor.Record().Name.IsEmpty());
    EXPECT_EQ(Entries(editor), (std::vector<std::wstring>{L"", L"Pistonphone 94", L"Pistonphone 114", L"DC 2.5"}));
    // With no record held there is nothing to edit or delete, so the controls close until a source
    // is chosen.
    for (int id : {E::IdDelete, E::IdAmplitude, E::IdDcSource, E::IdTime, E::IdCalibratorFrequency})
        EXPECT_FALSE(ControlEnabled(editor, id)) << id;
    SSignalInfo const acc = rig.calibrator->Records().at(kAcc);
    // The signal's record stays but points to no source, and its result says so.
    EXPECT_EQ(acc.sourceIndex, -1);
    EXPECT_EQ(acc.result, crNoSource);
    std::string const file = WrittenFile();
    EXPECT_EQ(file.find("<Name>Shaker</Name>"), std::string::npos);
    // Searches for the signal's own name: its entry in the file was tied to the removed source and
    // goes with it.
    EXPECT_EQ(file.find("<Name>Acc</Name>"), std::string::npos) << "the signal's entry goes";
    EXPECT_NE(file.find("<Name>Mic 94</Name>"), std::string::npos);
    // The other signals keep their sources, now at lower indices.
    EXPECT_EQ(rig.calibrator->Records().at(kDc).sourceName, L"DC 2.5");
}

TEST_F(SourceEditorWindow, RefusedFieldsApplyNothing) {
    E& editor = Open(kMic94);
    // The state each case must leave behind, read before the first entry.
    SCalibrationSpec const before = Source(L"Pistonphone 94");
    // Values out of range, texts that are no numbers, and nan and inf, which a number parser may
    // accept, so they need a refusal of their own.
    struct Case {
        int id;
        wchar_t const* text;
    } const cases[] = {{E::IdAmplitudeStability, L"150"}, {E::IdAmplitudeStability, L"-1"},
                       {E::IdAmplitude, L"abc"},          {E::IdAveraging, L"x"},
                       {E::IdAmplitude, L"nan"},          {E::IdAmplitude, L"-2"},
                       {E::IdMinimumSnr, L"inf"},         {E::IdAveraging, L"200000"}};
    for (Case const& c : cases) {
        boxes.clear();
        // A valid change beside the refused one. If Apply took the good fields and skipped the bad
        // one, the amplitude would become 3 / 1.41421 = 2.12132 and the check below would fail. In
        // the amplitude cases the next line overwrites it.
        Type(editor, E::IdAmplitude, L"3");
        Type(editor, c.id, c.text);
        ASSERT_TRUE(ClickControl(editor, E::IdApply));
        EXPECT_EQ(boxes.size(), 1u) << "one message for " << c.id;
        SCalibrationSpec const after = Source(L"Pistonphone 94");
        EXPECT_FLOAT_EQ(after.Amplitude, before.Amplitude) << c.id;
        EXPECT_FLOAT_EQ(after.AmplitudeStability, before.AmplitudeStability) << c.id;
        EXPECT_FLOAT_EQ(editor.Record().AmplitudeStability, 5.0f);
        EXPECT_TRUE(ControlEnabled(editor, E::IdApply)) << "still to apply";
        // Puts valid texts back in the other fields, so that the next case has a single bad one
        // and raises a single message. The amplitude is set again at the top of the loop.
        Type(editor, E::IdAmplitudeStability, L"5");
        Type(editor, E::IdAveraging, L"10");
        Type(editor, E::IdMinimumSnr, L"30");
    }
    // A refused stability shows the previous value again.
    Type(editor, E::IdAmplitudeStability, L"101");
    ASSERT_TRUE(ClickControl(editor, E::IdApply));
    EXPECT_EQ(ControlText(editor, E::IdAmplitudeStability), L"5");
    // OK with a refused field keeps the window open.
    Type(editor, E::IdAmplitudeStability, L"101");
    // OK applies like the Apply button and closes the window only when that succeeds, so the
    // operator can correct the field.
    editor.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(editor.IsOpen());
    Type(editor, E::IdAmplitudeStability, L"12");
    editor.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_FALSE(editor.IsOpen());
    EXPECT_FLOAT_EQ(Source(L"Pistonphone 94").AmplitudeStability, 12.0f) << "OK applies first";
}

TEST_F(SourceEditorWindow, WithoutAChosenSourceNothingIsWritten) {
    // No signal, so there is no source to show and the editor starts with an empty record.
    E& editor = Open(-1);
    EXPECT_TRUE(editor.Record().Name.IsEmpty());
    EXPECT_EQ(facettatest::SelectedComboText(editor, E::IdSources), L"");
    for (int id : {E::IdNew, E::IdDelete, E::IdAmplitude, E::IdTime, E::IdMinimumSnr})
        EXPECT_FALSE(ControlEnabled(editor, id)) << id;
    // Writing clears the mark for a changed file, so the check below sees the effect of Apply
    // alone.
    rig.calibrator->Write();
    Type(editor, E::IdAmplitude, L"9");
    ASSERT_TRUE(ClickControl(editor, E::IdApply));
    EXPECT_FALSE(rig.calibrator->FileChanged()) << "nothing told to the calibrator";
    // Choosing the empty entry keeps the record and disables the controls.
    Choose(editor, L"Shaker");
    EXPECT_TRUE(ControlEnabled(editor, E::IdAmplitude));
    // The record still names Shaker after this, so the enabled state of the controls follows the
    // list and not the record.
    Choose(editor, L"");
    EXPECT_EQ(editor.Record().Name, L"Shaker");
    EXPECT_FALSE(ControlEnabled(editor, E::IdAmplitude));
}

TEST_F(SourceEditorWindow, ToolTipsOfTheLibrary) {
    E& editor = Open(kMic94);
    // Asks for a tooltip as the tooltip window does. With TTF_IDISHWND the idFrom field holds the
    // control's window handle and not its identifier.
    auto tip = [&editor](int id) {
        NMTTDISPINFOW request{};
        request.hdr.hwndFrom = platform::ui::ToolTipWindowForTests();
        request.hdr.idFrom = reinterpret_cast<UINT_PTR>(editor.GetDlgItem(id)->m_hWnd);
        request.hdr.code = TTN_NEEDTEXTW;
        request.uFlags = TTF_IDISHWND;
        // SendMessage returns after the message is handled, so the local request is filled when
        // its text is read.
        editor.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
        return std::wstring(request.lpszText != nullptr ? request.lpszText : L"");
    };
    EXPECT_EQ(tip(E::IdNew), L"To activate this button, enter a name for the new source.");
    EXPECT_EQ(tip(E::IdCalibratorFrequency),
              L"Enter \"0\" to identify the strongest spectral component with the calibration device.");
    EXPECT_EQ(tip(E::IdLowFrequency), L"Enter \"-1\" to set the border to half the width of the analysis window.");
    // A typed name enables New, and the hint that asks for one disappears.
    TypeName(editor, L"Another");
    EXPECT_EQ(tip(E::IdNew), L"") << "only while New is disabled";
}

TEST_F(SourceEditorWindow, ReadingTheFileAgainRefreshesAnOpenEditor) {
    E& editor = Open(kMic94);
    // Another file with one source of its own.
    CCalibrationSea other;
    SCalibrationSpec only;
    only.Name = L"Only";
    only.Write(other);
    // The file must be on disk before its path is given to the calibrator, which reads it at once.
    ASSERT_TRUE(other.write(rig.folder.File("Other.xml")));
    rig.calibrator->SetCalibrationFile(rig.folder.File("Other.xml"));
    // The open editor drops the four old sources without being opened again.
    EXPECT_EQ(Entries(editor), (std::vector<std::wstring>{L"", L"Only"}));
    editor.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_FALSE(editor.IsOpen());
    // Reading the sources again refreshes an editor that is open, but must not open one that was
    // cancelled.
    rig.calibrator->ReadSources();
    EXPECT_FALSE(editor.IsOpen()) << "a closed editor stays closed";
}

}  // namespace
