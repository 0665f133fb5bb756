#pragma once
// The key controls' tests: the parameter data of derived.lake (or of a type that lacks tables),
// a host dialog on Qt's offscreen platform with the controls' windows to subclass, the messages
// posted to it, clicks on cells, and the folder where pictures for a look go.

#include "Dunmere/tests/DerivedLake.h"
#include "Dunmere/tests/DunmereTestSupport.h"
#include "SeaTestSupport.h"

#include "dialog-toolkit/ui/XListCtrl.h"

#include "Dunmere/ui/QuinterCtrl.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/SibrantStrings.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/UiTesting.h"

#include "platform/testing/Waiting.h"
#include "platform/testing/PictureFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace controltest {

using namespace std::chrono_literals;
using platform::testing::PumpFor;
using platform::testing::PumpUntil;

constexpr UINT kHostTemplate = 9100;
constexpr UINT kComboId = 100;
constexpr UINT kListId = 101;
constexpr UINT kSecondListId = 102;
constexpr UINT kTypeComboId = 104;
// The owner's own change message of a selector.
constexpr UINT kOwnChangeMessage = WM_APP + 7;

// The texts' language for what follows, 0 for the default: the data model's element names,
// read once on first use, are read again in it, so no later test meets the other language.
inline void UseTextLanguage(LANGID language) {
    platform::SetResourceLanguage(language);
    Clavis::ReloadElementNames();
    QuarnStrings::ReloadElementNames();
}

struct Posted {
    UINT message;
    long long wParam;
    long long lParam;
};

// The dialog that hosts the controls; records the messages they post to it.
class Host : public CDialog {
public:
    Host() : CDialog(kHostTemplate) {}
    std::vector<Posted> posted;
    std::vector<UINT> notices;  // codes of WM_NOTIFY

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_QUINTERCTRL_SELCHANGED || message == kOwnChangeMessage ||
            message == WM_XLISTCTRL_COMBO_SELECTION || message == WM_XLISTCTRL_CHECKBOX_CLICKED) {
            posted.push_back({message, static_cast<long long>(wParam), static_cast<long long>(lParam)});
            return 0;
        }
        if (message == WM_NOTIFY)
            notices.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
        return CDialog::WindowProc(message, wParam, lParam);
    }
    std::vector<Posted> Of(UINT message) const {
        std::vector<Posted> found;
        for (const Posted& p : posted)
            if (p.message == message)
                found.push_back(p);
        return found;
    }
};

inline const DialogTemplate& HostTemplate() {
    static const DialogTemplate dialog{
        WS_POPUP | WS_CAPTION | WS_VISIBLE,
        0,
        0,
        0,
        420,
        250,
        L"Key controls",
        nullptr,
        0,
        {
            {WC_COMBOBOX, kComboId, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 5, 5, 130, 120},
            {WC_COMBOBOX, kTypeComboId, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 5, 25, 130, 120},
            {WC_LISTVIEW, kListId, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 140, 5, 275, 115},
            {WC_LISTVIEW, kSecondListId, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 140, 125, 275, 115},
        }};
    return dialog;
}

inline std::wstring S(const CString& text) { return text.GetString(); }

// Pictures for a look.
inline CString PicturePath(const char* name) {
    return CString((platform::testing::PictureFolder("dunmere") / name).wstring().c_str());
}

// The title of a column; empty when there is none.
inline std::wstring HeaderText(const CListCtrl& list, int index) {
    LVCOLUMNW column{};
    wchar_t text[64] = {};
    column.mask = LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = 64;
    return list.GetColumn(index, &column) ? std::wstring(text) : std::wstring();
}

inline void ClickCell(CXListCtrl& list, int row, int column) {
    CRect rect;
    ASSERT_TRUE(list.GetSubItemRect(row, column, LVIR_BOUNDS, rect));
    const CPoint at = rect.CenterPoint();
    platform::ui::SendClick(list.m_hWnd, at.x, at.y);
    platform::ui::PumpPending();
}

// The parameter data of a lake fixture and a host dialog with its controls.
class ControlsTest : public ::testing::Test {
protected:
    explicit ControlsTest(const char* lake = "derived.lake") : m_lake(lake) {}

    void SetUp() override {
        platform::ui::StartForTests();
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(CString(dunmeretest::Fixture(m_lake).wstring().c_str())));
        m_instance.ReadTablesFromCandidateLake();
        ASSERT_TRUE(m_host.Create(kHostTemplate, nullptr));
    }
    void TearDown() override {
        CQtParamInstance::ShowIdsInDialogs(false);
        m_host.DestroyWindow();
        PumpFor(30ms);
        m_instance.PurgeTables();
        CParameterLake::Lake().clear();
    }
    template <class Control>
    void Subclass(Control& control, UINT id) {
        ASSERT_TRUE(control.SubclassDlgItem(id, &m_host));
    }

    const char* m_lake;
    seatest::ScopedSeas m_seas;
    CQtParamInstance m_instance;
    Host m_host;

private:
    static inline const platform::ui::DialogTemplateRegistration s_template{kHostTemplate, HostTemplate()};
};

}  // namespace controltest
