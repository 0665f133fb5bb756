#include "databases/VyrDbIdNameTable.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kHostTemplate = 9300;
constexpr UINT kComboId = 100;

const DialogTemplate& HostTemplate() {
    static const DialogTemplate dialog{
        WS_POPUP | WS_CAPTION | WS_VISIBLE,
        0,
        0,
        0,
        200,
        80,
        L"Names",
        nullptr,
        0,
        {{WC_COMBOBOX, kComboId, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_VISIBLE, 5, 5, 130, 60}}};
    return dialog;
}

class Host : public CDialog {
public:
    Host() : CDialog(kHostTemplate) {}
};

class IdNameComboBox : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(m_host.Create(kHostTemplate, nullptr));
        ASSERT_TRUE(m_box.SubclassDlgItem(kComboId, &m_host));
        CVyrDbIdNameTable& modes = m_service.IdNameTable(0);
        modes.AddEntry(CString(L"Coast"), 7);
        modes.AddEntry(CString(L"Run-up"), 2);
    }
    void TearDown() override { m_host.DestroyWindow(); }

    static inline const platform::ui::DialogTemplateRegistration s_template{kHostTemplate, HostTemplate()};
    Host m_host;
    CComboBox m_box;
    CVyrDbIdNameService m_service;
};

}  // namespace

TEST_F(IdNameComboBox, HoldsTheNamesInIdOrderAndSelectsTheId) {
    m_service.FillComboBox(m_box, 0, 7);
    ASSERT_EQ(m_box.GetCount(), 2);
    CString text;
    m_box.GetLBText(0, text);
    EXPECT_EQ(text, L"Run-up");
    EXPECT_EQ(m_box.GetItemData(0), 2u);
    EXPECT_EQ(m_box.GetItemData(1), 7u);
    EXPECT_EQ(m_box.GetCurSel(), 1);
}

TEST_F(IdNameComboBox, AnIdThatIsNotInTheTableSelectsNothing) {
    m_service.FillComboBox(m_box, 0, 7);
    m_service.FillComboBox(m_box, 0, 99);
    EXPECT_EQ(m_box.GetCount(), 2);
    EXPECT_EQ(m_box.GetCurSel(), -1);
}
