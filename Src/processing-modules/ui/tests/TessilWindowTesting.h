#pragma once
// What the window tests of the processing modules share: control texts and items, real clicks,
// pictures, the application sea's lines and a fixture with the lake's parameter tables.

#include "TessilTestSupport.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/SeaBase.h"

#include "FacettaTestSupport.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessilwindowtest {

inline std::wstring W(CString const& text) { return text.GetString(); }

inline std::wstring ControlText(CWnd& window, int id) {
    CString text;
    if (CWnd* control = window.GetDlgItem(id))
        control->GetWindowText(text);
    return W(text);
}

inline std::vector<std::wstring> ComboItems(CWnd& window, int id) {
    std::vector<std::wstring> items;
    auto* combo = static_cast<CComboBox*>(window.GetDlgItem(id));
    for (int i = 0; combo != nullptr && i < combo->GetCount(); ++i) {
        CString text;
        combo->GetLBText(i, text);
        items.push_back(W(text));
    }
    return items;
}

inline std::vector<std::wstring> ListBoxLines(CWnd& window, int id) {
    std::vector<std::wstring> lines;
    auto* list = static_cast<CListBox*>(window.GetDlgItem(id));
    for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
        CString text;
        list->GetText(i, text);
        lines.push_back(W(text));
    }
    return lines;
}

inline bool Enabled(CWnd& window, int id) {
    CWnd* control = window.GetDlgItem(id);
    return control != nullptr && control->IsWindowEnabled();
}

// A real click in the middle of a button.
inline void Click(CWnd& window, int id) {
    CWnd* button = window.GetDlgItem(id);
    ASSERT_NE(button, nullptr) << id;
    CRect rect;
    button->GetClientRect(&rect);
    platform::ui::SendClick(button->m_hWnd, rect.Width() / 2, rect.Height() / 2);
    platform::ui::PumpPending();
}

inline void Picture(CWnd& window, char const* name) {
    platform::ui::PumpPending();
    EXPECT_TRUE(platform::ui::RenderToPng(window, facettatest::PicturePath(name)));
}

inline CString SeaLine(wchar_t const* key) {
    CString line;
    CSeaBase::ApplicationSea()->GetLine(key, line);
    return line;
}

// Windows on modules of a tree built by the test, with the parameter tables of the complete lake.
class LakeWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        CParameterLake::Lake().clear();
        std::string const lake = tessiltest::TestData() + "/../../Dunmere/testdata/complete.lake";
        ASSERT_TRUE(CParameterLake::Lake().read(CString(lake.c_str())));
        ASSERT_TRUE(params.ReadTablesFromCandidateLake());
    }
    void TearDown() override {
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
        params.PurgeTables();
        CParameterLake::Lake().clear();
        platform::ui::PumpPending();
    }

    template <class T>
    T& Module(wchar_t const* name) {
        return *dynamic_cast<T*>(tree.Find(name));
    }

    seatest::ReportRecorder reports;
    CQtParamInstance params{nullptr};
    tessiltest::Tree tree;
};

}  // namespace tessilwindowtest
