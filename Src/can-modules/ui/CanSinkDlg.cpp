#include "can-modules/ui/CanSinkDlg.h"

#include "can-modules/engine/CanSink.h"
#include "can-modules/engine/CanSource.h"
#include "can-modules/ui/KorvidUiLibrary.h"

#include "acquisition-box/GridParameter.h"

#include "Bellcove/PrWin.h"

#include "dialog-toolkit/ui/Edges.h"

#include "platform/core/CodePage.h"
#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <climits>
#include <map>

namespace {

constexpr DWORD kSinkChild = WS_TABSTOP | WS_VISIBLE;
constexpr int kNoDecoder = -1;

const DialogTemplate kSinkTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    200,
    150,
    MAKEINTRESOURCEW(52311),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_LISTVIEW, CCanSinkDlg::IdList, L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | kSinkChild, 7, 7, 186, 88},
        {WC_STATIC, CCanSinkDlg::IdTimeoutLabel, MAKEINTRESOURCEW(52312), WS_VISIBLE, 7, 101, 120, 8},
        {WC_EDIT, CCanSinkDlg::IdTimeout, L"", ES_AUTOHSCROLL | WS_BORDER | kSinkChild, 7, 111, 40, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(52308), kSinkChild, 7, 131, 50, 14},
        {WC_BUTTON, CCanSinkDlg::IdApply, MAKEINTRESOURCEW(52309), kSinkChild, 89, 131, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(52310), BS_DEFPUSHBUTTON | kSinkChild, 143, 131, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_sinkTemplate(CCanSinkDlg::kTemplateId, kSinkTemplate);

CString ClassName(CRuntimeClass const* decoderClass) {
    return CString(platform::Utf8ToWide(decoderClass->m_lpszClassName).c_str());
}

// The registry's class at a position of its order; null past its end.
CRuntimeClass* ClassAt(int position) {
    int index = 0;
    for (CRuntimeClass* decoderClass : korvid::decoder_classes())
        if (index++ == position)
            return decoderClass;
    return nullptr;
}

}  // namespace

CCanSinkDlg::CCanSinkDlg(CCanSink& sink) : CDialog3d(KorvidUiDLL, kTemplateId), m_sink(sink) {}

CCanSinkDlg::~CCanSinkDlg() {
    if (IsWindow())
        DestroyWindow();
}

void CCanSinkDlg::open() {
    if (m_open && IsWindow()) {
        BringWindowToTop();
        return;
    }
    m_timeout = m_sink.dialog_timeout();
    DisplayDialog();
    m_open = IsWindow() != FALSE;
}

BOOL CCanSinkDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_list.SubclassDlgItem(IdList, this);
    m_list.GlobalComboStringsReset();
    m_list.GlobalComboStringsInsert(kNoDecoder, L"---");
    int id = 0;
    for (CRuntimeClass const* decoderClass : korvid::decoder_classes())
        m_list.GlobalComboStringsInsert(id++, ClassName(decoderClass));
    m_list.SetFullRowSelect();
    m_list.InsertColumn(ColumnName, platform::LoadLibraryOwnString(1002), LVCFMT_LEFT, 90);
    m_list.InsertColumn(ColumnDecoder, platform::LoadLibraryOwnString(1005), LVCFMT_LEFT, 130);
    m_list.InsertColumn(ColumnSettings, platform::LoadLibraryOwnString(1006), LVCFMT_LEFT, 55);
    refresh();
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IdList, CEdges::TOP_LEFT() | CEdges::RIGHT());
    D3dLayoutChild(IdTimeoutLabel, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdTimeout, CEdges::BOTTOM_LEFT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    CString timeout;
    timeout.Format(L"%d", m_timeout);
    SetDlgItemText(IdTimeout, timeout);
    return TRUE;
}

void CCanSinkDlg::refresh() {
    if (m_list.GetSafeHwnd() == nullptr)
        return;
    m_list.DeleteAllItems();
    m_list.SetBatchInsertMode(true);
    std::map<int, CString> names;
    for (SlowSampling::CAsyncSource* source : m_sink.sources())
        if (auto const* can = dynamic_cast<CCanSource const*>(source))
            names.emplace(can->channel(), can->name());
    for (auto const& [channel, decoder] : m_sink.decoders()) {
        auto const named = names.find(channel);
        if (named == names.end())
            continue;
        ASSERT(channel >= -1);
        int const row = m_list.InsertItem(m_list.GetItemCount(), named->second);
        m_list.SetItemData(row, channel);
        CString const text = decoder != nullptr ? decoder->class_name() : CString(L"---");
        m_list.SetItemText(row, ColumnDecoder, text);
        m_list.SetComboBoxGlobalStrings(row, ColumnDecoder, m_list.GlobalComboStringsGetId(text, -1), kNoDecoder);
        if (decoder != nullptr && decoder->has_settings()) {
            m_list.SetItemText(row, ColumnSettings, platform::LoadLibraryOwnString(1006));
            m_list.SetHyperlink(row, ColumnSettings, true, true);
        }
    }
    m_list.SetBatchInsertMode(false);
}

void CCanSinkDlg::link_clicked(int row) {
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    auto const entry = m_sink.decoders().find(m_list.GetItemData(row));
    ASSERT(entry != m_sink.decoders().end());
    if (entry != m_sink.decoders().end() && entry->second != nullptr)
        entry->second->open_settings();
}

bool CCanSinkDlg::apply() {
    CString text;
    GetDlgItemText(IdTimeout, text);
    long long seconds = 0;
    if (!fenwick::ParseWholeNumber(text, seconds) || seconds < 0 || seconds > INT_MAX / 1000) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CAN sink: the time-out is not a whole number of seconds from 0 to %d: '%s'; nothing was "
                      L"applied.\n",
                      INT_MAX / 1000, text.GetString());
        return false;
    }
    m_timeout = static_cast<int>(seconds);
    std::vector<std::pair<int, CRuntimeClass*>> chosen;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        int const selection = m_list.GetComboCurSel(row, ColumnDecoder);
        if (selection < 0)
            continue;
        if (CRuntimeClass* decoderClass = ClassAt(selection))
            chosen.emplace_back(m_list.GetItemData(row), decoderClass);
    }
    for (auto const& [channel, decoderClass] : chosen)
        m_sink.set_decoder(channel, decoderClass);
    refresh();
    m_sink.set_dialog_timeout(m_timeout);
    m_sink.on_settings_changed();
    return true;
}

BOOL CCanSinkDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IdApply) {
        apply();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

LRESULT CCanSinkDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_XLISTCTRL_LINK_CLICKED) {
        link_clicked(static_cast<int>(wParam));
        return 0;
    }
    return CDialog3d::WindowProc(message, wParam, lParam);
}

void CCanSinkDlg::OnOK() {
    // A refused Apply keeps the window with the user's entries.
    if (apply())
        OnCancel();
}

void CCanSinkDlg::OnCancel() {
    m_open = false;
    DestroyWindow();
}
