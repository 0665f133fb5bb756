#include "speed-and-resampling/ui/FueGroeContainerDialog.h"

#include "speed-and-resampling/FueGroeBasis.h"
#include "speed-and-resampling/VarnockStrings.h"
#include "speed-and-resampling/slow-sampling/SlowSink.h"
#include "speed-and-resampling/triggers/TriggerModule.h"
#include "speed-and-resampling/ui/VarnockUiLibrary.h"

#include "Dunmere/QtParamInstance.h"

#include "dialog-toolkit/ui/Edges.h"
#include "dialog-toolkit/ui/Farbtabellen.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>

namespace {

using ContainerD = CFueGroeContainerDialog;
constexpr UINT kLabelContainer = 0xFFFF;
constexpr DWORD kButtonContainer = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kCheckContainer = BS_AUTOCHECKBOX | kButtonContainer;
constexpr DWORD kEditContainer = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kReadOnlyContainer = kEditContainer | ES_READONLY;
constexpr wchar_t kNoneContainer[] = L"\u2014";

const DialogTemplate kContainerTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    330,
    330,
    MAKEINTRESOURCEW(43060),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, ContainerD::IdFactorLabel, MAKEINTRESOURCEW(43061), WS_VISIBLE, 7, 9, 60, 10},
        {WC_EDIT, ContainerD::IdFactor, L"", kReadOnlyContainer, 70, 7, 40, 12},
        {PROGRESS_CLASS, ContainerD::IdFactorBar, L"", WS_BORDER | WS_VISIBLE, 116, 8, 207, 10},
        {WC_LISTVIEW, ContainerD::IdList, L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | kButtonContainer, 7, 24,
         316, 110},
        {WC_BUTTON, ContainerD::IdRecordingGroup, MAKEINTRESOURCEW(43062), BS_GROUPBOX | WS_VISIBLE, 7, 139, 316, 66},
        {WC_BUTTON, ContainerD::IdActive, MAKEINTRESOURCEW(43063), kCheckContainer, 14, 152, 36, 10},
        {WC_BUTTON, ContainerD::IdRecording, MAKEINTRESOURCEW(43064), kCheckContainer | BS_PUSHLIKE, 80, 150, 60, 14},
        {WC_STATIC, ContainerD::IdDownsamplingLabel, MAKEINTRESOURCEW(43065), WS_VISIBLE, 200, 152, 70, 10},
        {WC_EDIT, ContainerD::IdDownsampling, L"", kEditContainer | ES_NUMBER, 275, 150, 40, 12},
        {WC_EDIT, ContainerD::IdFolder, L"", kEditContainer, 14, 168, 301, 12},
        {WC_STATIC, ContainerD::IdMaxTimeLabel, MAKEINTRESOURCEW(43066), WS_VISIBLE, 14, 186, 150, 10},
        {WC_EDIT, ContainerD::IdMaxTime, L"", kEditContainer | ES_NUMBER, 165, 184, 40, 12},
        {WC_STATIC, ContainerD::IdMaxSizeLabel, MAKEINTRESOURCEW(43067), WS_VISIBLE, 14, 196, 150, 8},
        {WC_EDIT, ContainerD::IdMaxSize, L"", kEditContainer | ES_NUMBER, 275, 184, 40, 12},
        {WC_BUTTON, ContainerD::IdNameGroup, MAKEINTRESOURCEW(43068), BS_GROUPBOX | WS_VISIBLE, 7, 209, 316, 96},
        {WC_STATIC, ContainerD::IdMaxFilesLabel, MAKEINTRESOURCEW(43069), WS_VISIBLE, 14, 222, 180, 10},
        {WC_COMBOBOX, ContainerD::IdMaxFiles, L"", CBS_DROPDOWN | WS_VSCROLL | kButtonContainer, 255, 220, 60, 80},
        {WC_BUTTON, ContainerD::IdBaseNamePart, MAKEINTRESOURCEW(43070), kCheckContainer, 14, 238, 50, 10},
        {WC_EDIT, ContainerD::IdBaseName, L"", kEditContainer, 90, 236, 225, 12},
        {WC_BUTTON, ContainerD::IdBenchPart, MAKEINTRESOURCEW(43071), kCheckContainer, 14, 252, 52, 10},
        {WC_EDIT, ContainerD::IdBench, L"", kReadOnlyContainer, 90, 250, 225, 12},
        {WC_BUTTON, ContainerD::IdTypePart, MAKEINTRESOURCEW(43072), kCheckContainer, 14, 266, 30, 10},
        {WC_EDIT, ContainerD::IdType, L"", kReadOnlyContainer, 90, 264, 80, 12},
        {WC_BUTTON, ContainerD::IdSerialPart, MAKEINTRESOURCEW(43073), kCheckContainer, 175, 266, 60, 10},
        {WC_EDIT, ContainerD::IdSerial, L"", kReadOnlyContainer, 235, 264, 80, 12},
        {WC_BUTTON, ContainerD::IdTimePart, MAKEINTRESOURCEW(43074), kCheckContainer, 14, 280, 52, 10},
        {WC_EDIT, ContainerD::IdTime, L"", kReadOnlyContainer, 90, 278, 80, 12},
        {WC_BUTTON, ContainerD::IdCounterPart, MAKEINTRESOURCEW(43075), kCheckContainer, 175, 280, 40, 10},
        {WC_EDIT, ContainerD::IdCounter, L"", kReadOnlyContainer, 230, 278, 40, 12},
        {WC_BUTTON, ContainerD::IdReset, MAKEINTRESOURCEW(43076), kButtonContainer, 275, 277, 40, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(43011), kButtonContainer, 7, 311, 50, 14},
        {WC_BUTTON, ContainerD::IdApply, MAKEINTRESOURCEW(43027), kButtonContainer, 217, 311, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(43010), BS_DEFPUSHBUTTON | kButtonContainer, 273, 311, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_containerTemplate(ContainerD::kTemplateId, kContainerTemplate);

constexpr int kPartIdsContainer[6] = {ContainerD::IdBaseNamePart, ContainerD::IdBenchPart, ContainerD::IdTypePart,
                                      ContainerD::IdSerialPart,   ContainerD::IdTimePart,  ContainerD::IdCounterPart};

// "—" for no scaling, else the reciprocal written by the standard wide stream.
CString ContainerScalingText(float scale) {
    if (scale == 0.0f)
        return kNoneContainer;
    std::wostringstream out;
    out << 1.0f / scale;
    return CString(out.str().c_str());
}

// The scale of a cell's number: 0 for 0 or text that is no number.
float ContainerScaleOf(CString const& text) {
    std::wistringstream in(text.GetString());
    float number = 0.0f;
    if (!(in >> number) || number == 0.0f)
        return 0.0f;
    return 1.0f / number;
}

}  // namespace

CFueGroeContainerDialog::CFueGroeContainerDialog(CFueGroeContainer& container)
    : CDialog3d(VarnockUiDLL, kTemplateId), m_container(container) {
    SetDialogTitle(container.UserIfName());
}

CFueGroeContainerDialog::~CFueGroeContainerDialog() {
    if (IsWindow())
        DestroyWindow();
}

void CFueGroeContainerDialog::Show() {
    if (IsWindow()) {
        BringWindowToTop();
        return;
    }
    DisplayDialog();
}

BOOL CFueGroeContainerDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    D3dLayoutChild(IdFactorLabel, CEdges::TOP_LEFT());
    D3dLayoutChild(IdFactor, CEdges::TOP_LEFT());
    D3dLayoutChild(IdFactorBar, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (int id : std::initializer_list<int>{IdRecordingGroup, IdNameGroup, IdFolder})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT_RIGHT());
    for (int id : std::initializer_list<int>{IdActive, IdRecording, IdMaxTimeLabel, IdMaxSizeLabel, IdMaxFilesLabel,
                                             IdBaseNamePart, IdBenchPart, IdTypePart, IdSerialPart, IdTimePart,
                                             IdCounterPart, static_cast<int>(IDCANCEL)})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT());
    for (int id : std::initializer_list<int>{IdDownsamplingLabel, IdDownsampling, IdMaxTime, IdMaxSize, IdMaxFiles,
                                             IdBaseName, IdBench, IdType, IdSerial, IdTime, IdCounter, IdReset, IdApply,
                                             static_cast<int>(IDOK)})
        D3dLayoutChild(id, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    m_bar.SubclassDlgItem(IdFactorBar, this);
    m_bar.SetRange32(0, 100);
    m_folderEdit.SubclassDlgItem(IdFolder, this);
    m_folderEdit.EnableFolderBrowseButton();
    m_list.SubclassDlgItem(IdList, this);
    m_list.SetFullRowSelect();
    m_list.InsertColumn(ColumnName, VarnockLoadString(varnock_text::Name), LVCFMT_LEFT, 100);
    m_list.InsertColumn(ColumnSignal, VarnockLoadString(varnock_text::Signal), LVCFMT_LEFT, 90);
    m_list.InsertColumn(ColumnShow, VarnockLoadString(varnock_text::Show), LVCFMT_LEFT, 43);
    m_list.InsertColumn(ColumnRecord, VarnockLoadString(varnock_text::Record), LVCFMT_LEFT, 43);
    m_list.InsertColumn(ColumnExport, VarnockLoadString(varnock_text::Export), LVCFMT_LEFT, 90);
    m_list.InsertColumn(ColumnScaling, VarnockLoadString(varnock_text::Scaling), LVCFMT_RIGHT, 50);
    m_list.m_DblClickCallback = [this](int row, int) {
        if (auto const* module = static_cast<CModule const*>(m_list.GetItemDataPtr(row)))
            const_cast<CModule*>(module)->OnPopupDialog();
    };
    auto* files = static_cast<CComboBox*>(GetDlgItem(IdMaxFiles));
    for (wchar_t const* count : {L"19", L"99", L"999", L"9999"})
        files->AddString(count);
    Refill();
    EnableApply(!m_container.RecordingRunning());
    return TRUE;
}

void CFueGroeContainerDialog::Refill() {
    if (!IsWindow())
        return;
    FillList();
    FillSettings();
}

void CFueGroeContainerDialog::AddValueRow(CValueContainer const& record, CString const& name, wchar_t const* signal,
                                          void const* data, bool editable, int recordState) {
    int const row = m_list.InsertItem(m_list.GetItemCount(), name, data);
    SetSignalCell(row, signal);
    m_list.SetCheckbox(row, ColumnShow, record.show ? 1 : 0);
    m_list.SetCheckbox(row, ColumnRecord, recordState);
    m_list.SetItemText(row, ColumnScaling, ContainerScalingText(record.scale));
    if (editable) {
        m_list.SetComboBox(row, ColumnExport, &m_outputs, record.exportTarget, -1);
        m_list.SetEdit(row, ColumnScaling, true);
    }
}

void CFueGroeContainerDialog::SetSignalCell(int row, wchar_t const* signal) {
    bool const assigned = signal != nullptr && *signal != L'\0';
    m_list.SetItemText(row, ColumnSignal, assigned ? signal : kNoneContainer, ::GetSysColor(COLOR_WINDOWTEXT),
                       Farbtabellen::ScopePalette[assigned ? 21 : 20]);
}

void CFueGroeContainerDialog::FillList() {
    {
        auto guard = m_container.Table().Lock();
        m_records = m_container.Table().Records();
        // The output channels a value can be exported into.
        m_outputs.clear();
        m_outputs.emplace(-1, kNoneContainer);
        CQtParamInstance params(nullptr);
        for (auto const& [signal, channel] : m_container.Table().Channels()) {
            wchar_t const* name = params.Initialized() ? params.ApplicationSignalName(signal) : nullptr;
            CString text = name != nullptr ? CString(name) : CString();
            if (text.IsEmpty())
                text.Format(L"%d", signal);
            m_outputs.emplace(signal, text);
        }
    }
    m_list.DeleteAllItems();
    CQtParamInstance params(nullptr);
    auto const recordSignal = [&params](CValueContainer const& record) -> wchar_t const* {
        return record.signal != -1 && params.Initialized() ? params.ApplicationSignalName(record.signal) : nullptr;
    };
    std::vector<CFueGroeBasis*> const& children = m_container.Children();
    size_t i = 0;
    for (; i < m_records.size() && i < children.size(); ++i) {
        CFueGroeBasis* child = children[i];
        CValueContainer const& record = m_records[i];
        bool const usable = child->IsEnabled() || child->AppSignal() != -1;
        AddValueRow(record, child->UserIfName(), recordSignal(record), child, true,
                    usable ? (record.record ? 1 : 0) : 2);
    }
    CSlowSink* sink = m_container.SlowSink();
    for (int n = 0; sink != nullptr && i < m_records.size() && sink->signal_id(n) != -1; ++n, ++i) {
        wchar_t const* label = sink->signal_label(n);
        AddValueRow(m_records[i], label != nullptr ? label : L"", sink->signal_name(n), sink, true,
                    m_records[i].record ? 1 : 0);
    }
    for (; i < m_records.size(); ++i) {
        CValueContainer const& record = m_records[i];
        unsigned const text = record.kind == CValueContainer::Mean  ? varnock_text::MeanMagnitude
                              : record.kind == CValueContainer::Rms ? varnock_text::Rms
                                                                    : varnock_text::Peak;
        int const state = !record.record ? 0 : record.signal != -1 ? 1 : 2;
        AddValueRow(record, VarnockLoadString(text), recordSignal(record), nullptr, false, state);
    }
    if (sink != nullptr)
        SetSignalCell(m_list.InsertItem(m_list.GetItemCount(), sink->UserIfName(), static_cast<CModule*>(sink)),
                      nullptr);
    if (CTriggerModule* trigger = m_container.Trigger()) {
        // The trigger module's row names its first trigger as the parameter tables call it.
        int const id = trigger->PageTrigger(0).id;
        wchar_t const* name = id != -1 && params.Initialized() ? params.TriggerName(id) : nullptr;
        int const row = m_list.InsertItem(m_list.GetItemCount(), trigger->UserIfName(), static_cast<CModule*>(trigger));
        SetSignalCell(row, name);
    }
}

void CFueGroeContainerDialog::FillSettings() {
    m_settings = m_container.Recording();
    m_active = m_settings.active ? TRUE : FALSE;
    m_downsampling = m_settings.downsampling;
    m_folder = m_settings.folder;
    m_maxTime = m_settings.maxSeconds;
    m_maxSize = m_settings.maxFolderGigabytes;
    m_maxFiles = static_cast<int>(m_settings.maxFiles);
    m_baseName = m_settings.baseName;
    for (size_t bit = 0; bit < 6; ++bit)
        m_parts[bit] = m_settings.nameParts.test(bit) ? TRUE : FALSE;
    UpdateData(FALSE);
    CheckDlgButton(IdRecording, m_container.RecordingRunning() ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IdBench, m_settings.testBench);
    SetDlgItemText(IdType, m_settings.type);
    SetDlgItemText(IdSerial, m_settings.serial);
    SetDlgItemText(IdTime, m_settings.timeStamp);
    SetDlgItemInt(IdCounter, m_settings.counter, FALSE);
}

void CFueGroeContainerDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Check(pDX, IdActive, m_active);
    DDX_Text(pDX, IdDownsampling, m_downsampling);
    // 0 passes; the recorder refuses to record with it.
    DDV_MinMaxUInt(pDX, m_downsampling, 0, 1000);
    DDX_Text(pDX, IdFolder, m_folder);
    DDX_Text(pDX, IdMaxTime, m_maxTime);
    DDX_Text(pDX, IdMaxSize, m_maxSize);
    DDX_CBInt(pDX, IdMaxFiles, m_maxFiles);
    DDV_MinMaxInt(pDX, m_maxFiles, 0, 9999);
    DDX_Text(pDX, IdBaseName, m_baseName);
    for (size_t bit = 0; bit < 6; ++bit)
        DDX_Check(pDX, kPartIdsContainer[bit], m_parts[bit]);
}

void CFueGroeContainerDialog::ShowFactor(float factor) {
    if (!IsWindow())
        return;
    // Clamped before the conversion: a factor beyond an int fills the bar, one that is no number empties it.
    float const tenths = 10.0f * factor;
    m_bar.SetPos(std::isnan(tenths) ? 0 : static_cast<int>(std::clamp(tenths, 0.0f, 100.0f)));
    CString text;
    text.Format(L"%.1f", static_cast<double>(factor));
    SetDlgItemText(IdFactor, text);
}

void CFueGroeContainerDialog::EnableApply(bool enable) {
    if (!IsWindow())
        return;
    GetDlgItem(IDOK)->EnableWindow(enable ? TRUE : FALSE);
    GetDlgItem(IdApply)->EnableWindow(enable ? TRUE : FALSE);
}

void CFueGroeContainerDialog::SetRecordingCheck(bool running) {
    if (IsWindow())
        CheckDlgButton(IdRecording, running ? BST_CHECKED : BST_UNCHECKED);
}

void CFueGroeContainerDialog::Apply() {
    // A refused control (its range message shown) stops the exchange there: the controls before it
    // are taken, the ones after it keep their values, and the rest goes on.
    UpdateData(TRUE);
    for (size_t i = 0; i < m_records.size() && static_cast<int>(i) < m_list.GetItemCount(); ++i) {
        int const row = static_cast<int>(i);
        CValueContainer& record = m_records[i];
        record.show = m_list.GetCheckbox(row, ColumnShow) == 1;
        record.record = m_list.GetCheckbox(row, ColumnRecord) == 1;
        // The selected channel's signal; -1 on the rows without an export combo.
        record.exportTarget = m_list.GetComboCurSel(row, ColumnExport);
        record.scale = ContainerScaleOf(m_list.GetItemText(row, ColumnScaling));
    }
    // The controls' values, before the list's refill shows the container's settings again.
    SRecordSettings settings = m_settings;
    settings.folder = m_folder;
    settings.nameParts.reset();
    for (size_t bit = 0; bit < 6; ++bit)
        settings.nameParts.set(bit, m_parts[bit] != FALSE);
    settings.active = m_active != FALSE;
    // The refused number itself keeps the value the settings had.
    if (m_downsampling <= 1000)
        settings.downsampling = m_downsampling;
    settings.maxSeconds = m_maxTime;
    settings.maxFolderGigabytes = m_maxSize;
    if (m_maxFiles >= 0 && m_maxFiles <= 9999)
        settings.maxFiles = static_cast<unsigned>(m_maxFiles);
    settings.baseName = m_baseName;
    m_container.ApplyRecords(m_records);
    m_container.ApplyRecording(settings);
    FillSettings();
}

BOOL CFueGroeContainerDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdApply: Apply(); return TRUE;
        case IdReset:
            m_settings.counter = 0;
            SetDlgItemInt(IdCounter, 0, FALSE);
            return TRUE;
        case IdRecording: m_container.RecordingBox(IsDlgButtonChecked(IdRecording) == BST_CHECKED); return TRUE;
        default: break;
        }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CFueGroeContainerDialog::OnOK() {
    Apply();
    DestroyWindow();
}

void CFueGroeContainerDialog::OnCancel() { DestroyWindow(); }
