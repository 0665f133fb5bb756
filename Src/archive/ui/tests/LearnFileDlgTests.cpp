// The learn-file dialog on Qt's offscreen platform, as a dialog module of a module tree over the
// default learn store: commands 1 and 2 load and write the learn file, the dialog lists the
// learned entries with their counts, the filter narrows the table, "Select all" widens it again,
// the switch suspends learning, and the window is pictured.

#include "CairnelTestSupport.h"
#include "CairnelUiTestSupport.h"

#include "archive/ui/LearnFileDlg.h"

#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvValueStore.h"

#include "module-framework/ui/DialogModule.h"
#include "module-framework/ModuleMaker.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"
#include "Fundrel/Formatting.h"
#include "plot/ui/ScopeContainer.h"

#include "FacettaTestSupport.h"

#include "platform/ui/Frame.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace cairnel_test;

namespace {

std::filesystem::path LearnLake(char const* name) {
    char const* data = std::getenv("SONVARA_TESTDATA");
    return std::filesystem::path(data ? data : "testdata") / ".." / ".." / "evaluation" / "testdata" / name;
}

class LearnFileDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        m_main.Open();
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(CString(LearnLake("learn.lake").c_str())));
        ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
        m_folder =
            TempPath(std::string("learn-dialog-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        CSeaBase::ApplicationSea()->LookupSetString(L"LearnArchivePath", CString((m_folder / "").c_str()), 0);
        m_values = std::make_unique<CQEvValueStore>();
        m_learn = std::make_unique<CQEvLearnStore>(*m_values, 2);
        m_root.ConnectCommandDispatcher(&m_dispatcher);
        CEvStoreServer<CQEvLearnStore>::Object().RegisterDefault(&m_root, m_learn.get());
        m_root.Create(L"Root", nullptr);
    }
    void TearDown() override {
        if (auto* dialog = m_module != nullptr ? dynamic_cast<CQLearnFileDlg*>(m_module->Dialog()) : nullptr) {
            if (dialog->Scope() != nullptr)
                dialog->Scope()->Close();
            dialog->CloseWindow();
        }
        platform::ui::PumpPending();
        CEvStoreServer<CQEvLearnStore>::Object().Release(&m_root);
        CSeaBase::ApplicationSea()->Delete(L"LearnArchivePath");
        m_learn.reset();
        m_values.reset();
        m_instance.PurgeTables();
        CParameterLake::Lake().clear();
        m_main.Close();
    }
    void Learn(QClavis const& key, float value, int mode) { LearnSingleValue(*m_values, *m_learn, key, value, mode); }
    CQLearnFileDlg& Make() {
        CModule* module = CModuleMaker::CreateModule(L"CDialogModule", L"CQLearnFileDlg=LearnFile", L"Learn File",
                                                     nullptr, 12, &m_root, nullptr);
        EXPECT_NE(module, nullptr);
        m_root.AddModule(module);
        m_module = dynamic_cast<CDialogModule*>(module);
        m_module->PostCreate();
        auto* dialog = dynamic_cast<CQLearnFileDlg*>(m_module->Dialog());
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    std::wstring Cell(CQLearnFileDlg& dialog, int row, int column) {
        return dialog.Table().GetItemText(row, column).GetString();
    }
    // A click on the filter's cell of that text, as the user's.
    void ClickFilter(CQLearnFileDlg& dialog, wchar_t const* text) {
        CQuinterRangeSelectCtrl& filter = dialog.Filter();
        CHeaderCtrl* header = filter.GetHeaderCtrl();
        for (int row = 0; row < filter.GetItemCount(); ++row)
            for (int column = 0; header != nullptr && column < header->GetItemCount(); ++column)
                if (filter.GetItemText(row, column) == text) {
                    CRect cell;
                    ASSERT_TRUE(filter.GetSubItemRect(row, column, LVIR_BOUNDS, cell));
                    platform::ui::SendClick(filter.m_hWnd, cell.CenterPoint().x, cell.CenterPoint().y);
                    platform::ui::PumpPending();
                    return;
                }
        FAIL() << "no filter cell " << CStringA(text).GetString();
    }

    CQtParamInstance m_instance;
    std::filesystem::path m_folder;
    std::unique_ptr<CQEvValueStore> m_values;
    std::unique_ptr<CQEvLearnStore> m_learn;
    CCommandDispatcher m_dispatcher;
    CModule m_root;
    CDialogModule* m_module = nullptr;
    MainWindowForTests m_main;
};

}  // namespace

TEST_F(LearnFileDlgTest, WithoutALearnStoreEveryCommandIsIgnored) {
    CEvStoreServer<CQEvLearnStore>::Object().Release(&m_root);
    CQLearnFileDlg& dialog = Make();
    EXPECT_EQ(dialog.File(), nullptr);
    dialog.OnUserIfCommand(1);
    EXPECT_FALSE(dialog.Loaded());
    EXPECT_TRUE(dialog.Rows().empty());
}

// Learned values written by command 2 and read back by command 1 into a cleared store; the table
// lists them with their counts, the filter narrows it to one sensor, "Select all" widens it, and a
// link of a result-type-5 entry opens the pop-up scope.
TEST_F(LearnFileDlgTest, LoadsListsFiltersAndWritesTheLearnFile) {
    Learn(QClavis(3, 1001, 1, 5, 150, 1), 1.0f, 3);
    Learn(QClavis(3, 1001, 1, 5, 150, 1), 3.0f, 3);
    Learn(QClavis(3, 1001, 1, 5, 150, 2), 2.0f, 3);
    Learn(QClavis(3, 3500, 1, 5, 180, 1), 5.0f, 3);
    CQLearnFileDlg& dialog = Make();
    ASSERT_NE(dialog.File(), nullptr);
    dialog.OnUserIfCommand(1);
    EXPECT_TRUE(dialog.Loaded());
    ASSERT_EQ(dialog.Rows().size(), 3u);
    dialog.OnUserIfCommand(2);
    EXPECT_FALSE(dialog.Loaded());
    CString const path = dialog.File()->Path();
    ASSERT_FALSE(path.IsEmpty());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(path.GetString())));
    EXPECT_EQ(std::filesystem::path(path.GetString()).parent_path(), m_folder);

    // Into an emptied store: the file brings the three entries back.
    m_learn->PurgeStore();
    ASSERT_TRUE(m_learn->LearnedSingleValue().empty());
    dialog.OnUserIfCommand(1);
    ASSERT_EQ(m_learn->LearnedSingleValue().size(), 3u);
    // A mean of squares a rounding below the square of the mean: the deviation is 0.
    auto learned = m_learn->LearnedSingleValue().find(QClavis(3, 3500, 1, 5, 180, 1));
    ASSERT_NE(learned, m_learn->LearnedSingleValue().end());
    learned->second.MeanSquares = std::nextafter(25.0f, 0.0f);
    m_module->OnPopupDialog();
    platform::ui::PumpPending();
    ASSERT_TRUE(dialog.IsWindow());
    CString title;
    dialog.GetWindowText(title);
    EXPECT_EQ(title, path);
    ASSERT_EQ(dialog.Table().GetItemCount(), 3);
    // The first row: sensor 1, learned twice; a single value of result type 1 shows no mean.
    EXPECT_EQ(Cell(dialog, 0, 5), dialog.PartText(5, 1).GetString());
    EXPECT_EQ(Cell(dialog, 0, CQLearnFileDlg::ColumnCycles), L"2");
    EXPECT_EQ(Cell(dialog, 0, CQLearnFileDlg::ColumnMean), L"\u2014");
    // Result type 5 shows its mean.
    EXPECT_EQ(Cell(dialog, 2, 1), dialog.PartText(1, 3500).GetString());
    EXPECT_EQ(Cell(dialog, 2, CQLearnFileDlg::ColumnMean), Formatting::format(5.0, 3, 6).GetString());
    EXPECT_EQ(Cell(dialog, 2, CQLearnFileDlg::ColumnSigma), Formatting::format(0.0, 3, 6).GetString());
    EXPECT_TRUE(dialog.Filter().IsWindowVisible());
    EXPECT_GT(facettatest::RenderPicture(dialog, "cairnel-learn-file.png"), 0u);

    // Only sensor 2 in the filter: one entry remains.
    ClickFilter(dialog, dialog.PartText(5, 2));
    ASSERT_EQ(dialog.Table().GetItemCount(), 1);
    EXPECT_EQ(Cell(dialog, 0, 5), dialog.PartText(5, 2).GetString());
    ASSERT_TRUE(facettatest::ClickControl(dialog, CQLearnFileDlg::IdSelectAll));
    EXPECT_EQ(dialog.Table().GetItemCount(), 3);

    // The link of the result-type-5 entry opens the scope, titled with its key.
    EXPECT_EQ(dialog.Scope(), nullptr);
    dialog.OnLinkClick(2, CQLearnFileDlg::ColumnMean);
    ASSERT_NE(dialog.Scope(), nullptr);
    EXPECT_TRUE(dialog.Scope()->OnScreen());
    // A result-type-1 entry has no scope: the open one stays as it is.
    dialog.OnLinkClick(0, CQLearnFileDlg::ColumnMean);
    EXPECT_TRUE(dialog.Scope()->OnScreen());

    // Restarting all learning (command 4) refreshes the counts in place.
    dialog.OnUserIfCommand(4);
    EXPECT_EQ(Cell(dialog, 0, CQLearnFileDlg::ColumnCycles), L"0");
    EXPECT_EQ(dialog.Table().GetItemCount(), 3);
}

TEST_F(LearnFileDlgTest, TheSwitchSuspendsLearningAndAnEmptyStoreShowsNoData) {
    CQLearnFileDlg& dialog = Make();
    dialog.OnUserIfCommand(1);
    m_module->OnPopupDialog();
    platform::ui::PumpPending();
    ASSERT_TRUE(dialog.IsWindow());
    EXPECT_FALSE(dialog.Filter().IsWindowVisible());
    CWnd* noData = dialog.GetDlgItem(CQLearnFileDlg::IdNoData);
    ASSERT_NE(noData, nullptr);
    EXPECT_TRUE(noData->IsWindowVisible());
    EXPECT_EQ(std::wstring(facettatest::ControlText(dialog, CQLearnFileDlg::IdNoData).GetString()), L"No data");
    EXPECT_FALSE(facettatest::ControlEnabled(dialog, CQLearnFileDlg::IdSelectAll));
    EXPECT_TRUE(m_learn->IsEnabled());
    ASSERT_TRUE(facettatest::ClickControl(dialog, CQLearnFileDlg::IdSuspend));
    EXPECT_FALSE(m_learn->IsEnabled());
    ASSERT_TRUE(facettatest::ClickControl(dialog, CQLearnFileDlg::IdSuspend));
    EXPECT_TRUE(m_learn->IsEnabled());
}
