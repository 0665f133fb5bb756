// The file helper's windows on Qt's offscreen platform: the cue-point list in a report list of a
// dialog (its columns, filtered rows with their colours and cue points, the block column, the
// notice of a file without cue points), the cue points as text on the clipboard, and the file
// name question for opening and saving.

#include "audio/AudioChannelProps.h"
#include "audio/ui/AudioFileHelperUi.h"

#include "dialog-toolkit/ui/Clipboard.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "Bellcove/SeaBase.h"

#include "FacettaTestSupport.h"

#include "platform/core/CLocale.h"
#include "platform/core/MessageBox.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/UiTesting.h"

#include <clocale>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kListTemplate = 31870;
constexpr int kListId = 1001;

const DialogTemplate kCueListTemplate{
    WS_POPUP | WS_CAPTION | WS_VISIBLE,
    0,
    0,
    0,
    320,
    160,
    L"Cue points",
    nullptr,
    0,
    {{WC_LISTVIEW, kListId, L"", LVS_REPORT | WS_BORDER | WS_VISIBLE, 5, 5, 310, 150}}};
const platform::ui::DialogTemplateRegistration g_cueListTemplate(kListTemplate, kCueListTemplate);

std::wstring W(CString const& text) { return text.GetString(); }

class CueListTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(m_dialog.CreateIndirect(kCueListTemplate));
        ASSERT_TRUE(m_list.SubclassDlgItem(kListId, &m_dialog));
        platform::UserNumberSeparators(m_thousands, m_decimal);
    }
    void TearDown() override {
        m_list.UnsubclassWindow();
        m_dialog.DestroyWindow();
        platform::ui::PumpPending();
    }

    // Three seconds of one 16-bit channel at 8000 Hz with four cue points: measure on, mode 3
    // ("Leerlauf"), measure off and a cut mark half a second long.
    void MakeFile() {
        m_path = m_folder.File("cues.wav");
        CAudioFile file;
        file.SetWaveFormatInt(1, 8000, 2);
        file.AddCueModeName(3, L"Leerlauf");
        file.AddCuePoint({4000, 2, 1});
        file.AddCuePoint({8000, 1, 3});
        file.AddCuePoint({12000, 2, 0});
        file.AddCuePoint({16000, 5, 4000});
        std::vector<char> const samples(8000 * 3 * 2, 0);
        ASSERT_TRUE(file.OpenForRecord(m_path));
        ASSERT_TRUE(file.WriteFormatHeader());
        file.Write(samples.data(), unsigned(samples.size()));
        file.Close(false);
        ASSERT_TRUE(m_file.OpenGetInfos(m_path, 0));
        ASSERT_EQ(m_file.CuePointList().size(), 4u);
    }
    std::vector<std::wstring> Row(int row) {
        std::vector<std::wstring> texts;
        for (int column = 0; column < m_list.GetColumnCount(); ++column)
            texts.push_back(W(m_list.GetItemText(row, column)));
        return texts;
    }
    std::vector<std::wstring> Headings() {
        std::vector<std::wstring> texts;
        for (int column = 0; column < m_list.GetColumnCount(); ++column) {
            wchar_t buffer[64] = {};
            LVCOLUMN info{};
            info.mask = LVCF_TEXT;
            info.pszText = buffer;
            info.cchTextMax = 64;
            m_list.GetColumn(column, &info);
            texts.emplace_back(buffer);
        }
        return texts;
    }
    // The time of a position the way the export writes it, with the user's separators.
    std::wstring Position(int seconds, int hundredths, std::wstring const& sample) const {
        std::wstring text = std::to_wstring(seconds) + m_decimal + (hundredths < 10 ? L"0" : L"") +
                            std::to_wstring(hundredths) + L"\u2008s";
        return sample.empty() ? text : text + L" \t[" + sample + L"]";
    }

    platform::testing::TempFolder m_folder{"sondrel-cue-list"};
    CDialog m_dialog;
    CXListCtrl m_list;
    CString m_path;
    CAudioFile m_file;
    wchar_t m_thousands[4] = {};
    wchar_t m_decimal[4] = {};
};

}  // namespace

// A list with the block column: a row per cue point of the source asked for, the index counting
// the skipped ones, the source's colour, the cue point as the row's data, the verbose parameter
// and the block of the position.
TEST_F(CueListTest, BlockListShowsTheFilteredCuePoints) {
    MakeFile();
    CAudioFileHelperUi::SetupCuePointListCtrl(m_list, 256);
    EXPECT_EQ(Headings(), (std::vector<std::wstring>{L"Idx", L"Position", L"Type", L"Parameter", L"Block"}));
    EXPECT_NE(m_list.GetExtendedStyle() & LVS_EX_FULLROWSELECT, 0u);
    CAudioFileHelperUi const helper(&m_file);
    helper.FillCuePointListCtrl(m_list, 256, 0);
    ASSERT_EQ(m_list.GetItemCount(), 4);
    EXPECT_EQ(Row(0), (std::vector<std::wstring>{L"1", L"0.50 sec", L"Measure", L"On (1)", L"15"}));
    EXPECT_EQ(Row(1), (std::vector<std::wstring>{L"2", L"1.00 sec", L"Mode", L"Leerlauf  (#3)", L"31"}));
    EXPECT_EQ(Row(3), (std::vector<std::wstring>{L"4", L"2.00 sec", L"Cut mark", L" 0.50s (4000)", L"62"}));

    helper.FillCuePointListCtrl(m_list, 256, 2);
    ASSERT_EQ(m_list.GetItemCount(), 2) << "the old rows went";
    EXPECT_EQ(Row(0), (std::vector<std::wstring>{L"1", L"0.50 sec", L"Measure", L"On (1)", L"15"}));
    EXPECT_EQ(Row(1), (std::vector<std::wstring>{L"3", L"1.50 sec", L"Measure", L"Off (0)", L"46"}));
    auto const cue = std::next(m_file.CuePointList().begin(), 2);
    EXPECT_EQ(m_list.GetItemDataPtr(1), *cue);
    for (int column = 0; column < 5; ++column) {
        COLORREF text = 1, back = 0;
        ASSERT_TRUE(m_list.GetItemColors(1, column, text, back));
        EXPECT_EQ(text, RGB(0, 0, 0)) << column;
        EXPECT_EQ(back, COLORREF(AudioFile::CueSourceColor(2))) << column;
    }
    EXPECT_NE(AudioFile::CueSourceColor(2), AudioFile::CueSourceColor(5)) << "the rows tell the sources apart";
    EXPECT_GT(facettatest::RenderPicture(m_dialog, "sondrel-cue-list.png"), 0u);
}

// Without a block column the block length is not used: brief parameters, four columns; a sample
// list names its column "Sample".
TEST_F(CueListTest, ListWithoutBlockColumnShowsBriefParameters) {
    MakeFile();
    CAudioFileHelperUi::SetupCuePointListCtrl(m_list, 0);
    EXPECT_EQ(Headings(), (std::vector<std::wstring>{L"Idx", L"Position", L"Type", L"Parameter"}));
    CAudioFileHelperUi(&m_file).FillCuePointListCtrl(m_list, 256, 1);
    ASSERT_EQ(m_list.GetItemCount(), 1);
    EXPECT_EQ(Row(0), (std::vector<std::wstring>{L"2", L"1.00 sec", L"Mode", L"Leerlauf"}));

    CAudioFileHelperUi::SetupCuePointListCtrl(m_list, 1);
    EXPECT_EQ(Headings(), (std::vector<std::wstring>{L"Idx", L"Position", L"Type", L"Parameter", L"Sample"}));
    CAudioFileHelperUi(&m_file).FillCuePointListCtrl(m_list, 1, 5);
    ASSERT_EQ(m_list.GetItemCount(), 1);
    EXPECT_EQ(Row(0), (std::vector<std::wstring>{L"4", L"2.00 sec", L"Cut mark", L" 0.50s (4000)", L"16000"}));
}

// A file without cue points, or none at all, fills one row with the notice's words.
TEST_F(CueListTest, NoCuePointsFillsTheNotice) {
    CAudioFileHelperUi::SetupCuePointListCtrl(m_list, 2);
    CAudioFile empty;
    empty.SetWaveFormatInt(1, 8000, 2);
    for (CAudioFile const* file : {static_cast<CAudioFile const*>(&empty), static_cast<CAudioFile const*>(nullptr)}) {
        CAudioFileHelperUi(file).FillCuePointListCtrl(m_list, 2, 0);
        ASSERT_EQ(m_list.GetItemCount(), 1);
        EXPECT_EQ(Row(0), (std::vector<std::wstring>{L"No", L"cue", L"points", L"found", L""}));
    }
    MakeFile();
    CAudioFileHelperUi(&m_file).FillCuePointListCtrl(m_list, 2, 3);
    EXPECT_EQ(m_list.GetItemCount(), 0) << "cue points, none of that source";
}

// The export: the file's name, then a line per cue point of the source asked for, with the
// sample number when asked; without cue points the notice.
TEST_F(CueListTest, ExportPutsTheCuePointsOnTheClipboard) {
    MakeFile();
    CAudioFileHelperUi const helper(&m_file);
    std::wstring const th = m_thousands;
    std::wstring const all = W(m_path) + L"\r\n" + L"01\t" + Position(0, 50, L"4" + th + L"000") +
                             L"\tMeasure\tOn (1)\r\n" + L"02\t" + Position(1, 0, L"8" + th + L"000") +
                             L"\tMode\tLeerlauf  (#3)\r\n" + L"03\t" + Position(1, 50, L"12" + th + L"000") +
                             L"\tMeasure\tOff (0)\r\n" + L"04\t" + Position(2, 0, L"16" + th + L"000") +
                             L"\tCut mark\t 0.50s (4000)\r\n";
    ASSERT_TRUE(helper.ExportCuepointsToClipboard(true, 0));
    CString pasted;
    ASSERT_TRUE(Clipboard::StringFromClipboard(pasted));
    EXPECT_EQ(W(pasted), all);
    ASSERT_TRUE(helper.ExportCuepointsToClipboard(false, 1));
    ASSERT_TRUE(Clipboard::StringFromClipboard(pasted));
    EXPECT_EQ(W(pasted), W(m_path) + L"\r\n02\t" + Position(1, 0, L"") + L"\tMode\tLeerlauf\r\n");

    CAudioFile empty;
    ASSERT_TRUE(CAudioFileHelperUi(&empty).ExportCuepointsToClipboard(true, 0));
    ASSERT_TRUE(Clipboard::StringFromClipboard(pasted));
    EXPECT_EQ(W(pasted), L"\r\nNo cue points found\r\n");
}

// Many cue points: the text stops at its limit.
TEST_F(CueListTest, ExportTextIsCutAtItsLimit) {
    CAudioFile file;
    file.SetWaveFormatInt(1, 8000, 2);
    for (unsigned k = 0; k < 400; ++k)
        file.AddCuePoint({k * 10, 2, 1});
    CString const text = CAudioFileHelperUi(&file).CuePointsText(false, 0);
    EXPECT_EQ(text.GetLength(), CAudioFileHelperUi::kMaxExportText);
    std::wstring const start = std::wstring(L"\r\n01\t0") + m_decimal + L"00\u2008s\tMeasure\tOn (1)\r\n02\t0";
    EXPECT_EQ(W(text.Left(int(start.size()))), start);
    file.ClearCuePointList();
    for (unsigned k = 0; k < 100; ++k)
        file.AddCuePoint({k * 10, 2, 1});
    EXPECT_LT(CAudioFileHelperUi(&file).CuePointsText(false, 0).GetLength(), CAudioFileHelperUi::kMaxExportText);
}

// The file name question: a save dialog in the given folder (or the default path), titled and
// filtered for wave files; cancelled, the path stays. An open dialog proposes "*.wav", no file.
TEST_F(CueListTest, AskForWaveFilenameAsksInTheFolder) {
    std::vector<platform::SaveFileRequest> asked;
    CString answer = m_folder.File("chosen.wav");
    auto const previous = platform::SetSaveFileHook([&](platform::SaveFileRequest const& request, CString& path) {
        asked.push_back(request);
        if (answer.IsEmpty())
            return false;
        path = answer;
        return true;
    });
    CString const folder(m_folder.Path().wstring().c_str());
    CString path = L"before.wav";
    EXPECT_TRUE(CAudioFileHelperUi::AskForWaveFilename(path, folder, true));
    EXPECT_EQ(W(path), W(answer));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(W(asked[0].title), L"Open Wave-File");
    EXPECT_EQ(W(asked[0].fileName), L"*.wav");
    EXPECT_EQ(W(asked[0].initialFolder), W(folder) + L"\\");
    EXPECT_EQ(W(asked[0].defaultExtension), L"wav");
    EXPECT_NE(asked[0].flags & OFN_OVERWRITEPROMPT, 0u);
    EXPECT_NE(asked[0].flags & OFN_NOCHANGEDIR, 0u);

    answer.Empty();
    path = L"before.wav";
    EXPECT_FALSE(CAudioFileHelperUi::AskForWaveFilename(path, nullptr, true));
    EXPECT_EQ(W(path), L"before.wav");
    ASSERT_EQ(asked.size(), 2u);
    CString defaultFolder = CSeaBase::DefaultPath();
    EXPECT_EQ(W(asked[1].initialFolder).substr(0, size_t(defaultFolder.GetLength())), W(defaultFolder));
    platform::SetSaveFileHook(previous);

    // Without a display the open dialog's "*.wav" names no file: cancelled.
    EXPECT_FALSE(CAudioFileHelperUi::AskForWaveFilename(path, folder, false));
    EXPECT_EQ(W(path), L"before.wav");
}

// Chosen or cancelled, the file name question leaves the numbers of the C library the C way.
TEST_F(CueListTest, AskForWaveFilenameLeavesTheNumberFormatC) {
    std::string const before = std::setlocale(LC_NUMERIC, nullptr);
    bool choose = true;
    auto const previous = platform::SetSaveFileHook([&](platform::SaveFileRequest const&, CString& path) {
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
            return false;
        path = L"chosen.wav";
        return choose;
    });
    std::vector<std::string> after;
    for (bool chosen : {true, false}) {
        choose = chosen;
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
            platform::SetSaveFileHook(previous);
            GTEST_SKIP() << "no locale de_DE.UTF-8";
        }
        CString path;
        EXPECT_EQ(CAudioFileHelperUi::AskForWaveFilename(path, nullptr, true), chosen);
        after.emplace_back(std::setlocale(LC_NUMERIC, nullptr));
    }
    std::setlocale(LC_NUMERIC, before.c_str());
    platform::SetSaveFileHook(previous);
    EXPECT_EQ(after, std::vector<std::string>(2, "C"));
}
