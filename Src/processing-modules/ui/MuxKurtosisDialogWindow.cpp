#include "processing-modules/ui/MuxKurtosisDialogWindow.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

#include <cwchar>

namespace {

const DialogTemplate kKurtosisTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    280,
    111,
    MAKEINTRESOURCEW(56064),
    nullptr,
    0,
    {
        {WC_LISTVIEW, CMuxKurtosisDialogWindow::IdList, L"",
         LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 5, 5, 270, 80},
        {WC_BUTTON, CMuxKurtosisDialogWindow::IdRestart, MAKEINTRESOURCEW(56065), WS_TABSTOP | WS_VISIBLE, 5, 92, 50,
         14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(56004), WS_TABSTOP | WS_VISIBLE, 110, 92, 50, 14},
        {WC_BUTTON, CMuxKurtosisDialogWindow::IdApply, MAKEINTRESOURCEW(56005), WS_TABSTOP | WS_VISIBLE, 165, 92, 50,
         14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(56006), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 225, 92, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_kurtosisTemplate(CMuxKurtosisDialogWindow::kTemplateId,
                                                                  kKurtosisTemplate);

}  // namespace

CMuxKurtosisDialogWindow::CMuxKurtosisDialogWindow(CMuxKurtosisDialog& state) : StateDialogWindow(kTemplateId, state) {}

void CMuxKurtosisDialogWindow::FillRows() {
    m_list.DeleteAllItems();
    int row = 0;
    for (CMuxKurtosisDialog::Row const& entry : m_state.rows) {
        m_list.InsertItem(row, entry.channel);
        m_list.SetComboBox(row, 1, &entry.options, entry.order, -1);
        CString periods;
        periods.Format(L"%u", entry.window_periods);
        m_list.SetItemText(row, 2, periods);
        m_list.SetEdit(row, 2, true);
        ++row;
    }
}

BOOL CMuxKurtosisDialogWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, platform::LoadLibraryString(56032), LVCFMT_LEFT, 100);
    m_list.InsertColumn(1, platform::LoadLibraryString(56149), LVCFMT_LEFT, 100);
    m_list.InsertColumn(2, platform::LoadLibraryString(56146), LVCFMT_RIGHT, 80);
    FillRows();
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdRestart, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}

void CMuxKurtosisDialogWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdList, m_list);
}

void CMuxKurtosisDialogWindow::ReadControls() {
    CQtParamInstance params(nullptr);
    int row = 0;
    for (CMuxKurtosisDialog::Row& entry : m_state.rows) {
        entry.window_periods = static_cast<unsigned>(std::wcstoul(m_list.GetItemText(row, 2).GetString(), nullptr, 10));
        CString const chosen = m_list.GetComboText(row, 1);
        int value = -1;
        for (auto const& [id, text] : entry.options)
            if (text == chosen)
                value = id;
        if (entry.fixed_channel) {
            entry.order = value;
        } else {
            int const location = params.LocationId(chosen);
            if (location != -1)
                entry.order = location;
            else if (params.Location().empty())
                entry.order = -1;
        }
        ++row;
    }
}
