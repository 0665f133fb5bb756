#include "speed-and-resampling/ui/SynthesizerDlgs.h"

#include "speed-and-resampling/VarnockStrings.h"
#include "speed-and-resampling/ui/VarnockUiLibrary.h"

#include "Dunmere/QtParamInstance.h"

#include "dialog-toolkit/ui/Edges.h"

#include "platform/core/Resources.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icons.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cwchar>

namespace {

using SynthM = CSynthesizerMainDlg;
using SynthC = CSynthesizerProcessChainDlg;
using SynthP = CSynthesizerStepDlg;
constexpr UINT kLabelSynth = 0xFFFF;
constexpr DWORD kButtonSynth = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kEditSynth = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kListSynth = LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | kButtonSynth;
constexpr DWORD kResizableSynth = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

const DialogTemplate kMainTemplate{
    kResizableSynth,
    0,
    0,
    0,
    260,
    180,
    MAKEINTRESOURCEW(43113),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, SynthM::IdActive, MAKEINTRESOURCEW(43063), BS_AUTOCHECKBOX | kButtonSynth, 7, 7, 36, 10},
        {WC_LISTVIEW, SynthM::IdList, L"", kListSynth, 7, 21, 246, 131},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(43011), kButtonSynth, 7, 159, 50, 14},
        {WC_BUTTON, SynthM::IdApply, MAKEINTRESOURCEW(43027), kButtonSynth, 147, 159, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(43010), BS_DEFPUSHBUTTON | kButtonSynth, 203, 159, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_mainTemplate(SynthM::kTemplateId, kMainTemplate);

const DialogTemplate kChainTemplate{
    kResizableSynth,
    0,
    0,
    0,
    260,
    180,
    MAKEINTRESOURCEW(43114),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_LISTVIEW, SynthC::IdList, L"", kListSynth, 7, 7, 246, 127},
        {WC_COMBOBOX, SynthC::IdNew, L"", CBS_DROPDOWNLIST | WS_VSCROLL | kButtonSynth, 7, 139, 90, 60},
        {WC_BUTTON, SynthC::IdDelete, MAKEINTRESOURCEW(43115), kButtonSynth, 103, 138, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(43011), kButtonSynth, 7, 159, 50, 14},
        {WC_BUTTON, SynthC::IdApply, MAKEINTRESOURCEW(43027), kButtonSynth, 147, 159, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(43010), BS_DEFPUSHBUTTON | kButtonSynth, 203, 159, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_chainTemplate(SynthC::kTemplateId, kChainTemplate);

const DialogTemplate kPulseTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    170,
    86,
    MAKEINTRESOURCEW(43116),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kLabelSynth, MAKEINTRESOURCEW(43117), WS_VISIBLE, 7, 9, 60, 10},
        {WC_EDIT, SynthP::IdAmplitude, L"", kEditSynth, 75, 7, 88, 12},
        {WC_STATIC, kLabelSynth, MAKEINTRESOURCEW(43118), WS_VISIBLE, 7, 27, 60, 10},
        {WC_EDIT, SynthP::IdWidth, L"", kEditSynth, 75, 25, 88, 12},
        {WC_STATIC, kLabelSynth, MAKEINTRESOURCEW(43119), WS_VISIBLE, 7, 45, 60, 10},
        {WC_EDIT, SynthP::IdPosition, L"", kEditSynth, 75, 43, 88, 12},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(43011), kButtonSynth, 7, 65, 45, 14},
        {WC_BUTTON, SynthP::IdApply, MAKEINTRESOURCEW(43027), kButtonSynth, 62, 65, 45, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(43010), BS_DEFPUSHBUTTON | kButtonSynth, 118, 65, 45, 14},
    }};
const platform::ui::DialogTemplateRegistration g_pulseTemplate(SynthP::kPulseTemplateId, kPulseTemplate);

const DialogTemplate kSteadyTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    170,
    50,
    MAKEINTRESOURCEW(43116),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kLabelSynth, MAKEINTRESOURCEW(43117), WS_VISIBLE, 7, 9, 60, 10},
        {WC_EDIT, SynthP::IdAmplitude, L"", kEditSynth, 75, 7, 88, 12},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(43011), kButtonSynth, 7, 29, 45, 14},
        {WC_BUTTON, SynthP::IdApply, MAKEINTRESOURCEW(43027), kButtonSynth, 62, 29, 45, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(43010), BS_DEFPUSHBUTTON | kButtonSynth, 118, 29, 45, 14},
    }};
const platform::ui::DialogTemplateRegistration g_steadyTemplate(SynthP::kSteadyTemplateId, kSteadyTemplate);

CString SynthNumber(float v) {
    CString text;
    text.Format(L"%g", static_cast<double>(v));
    return text;
}

// The whole text as a finite number a float holds.
bool SynthReadNumber(CWnd& window, int id, float& out) {
    CString text;
    window.GetDlgItemText(id, text);
    wchar_t* end = nullptr;
    double const v = std::wcstod(text.GetString(), &end);
    while (end != nullptr && std::iswspace(*end))
        ++end;
    if (end == text.GetString() || end == nullptr || *end != L'\0' || !(std::abs(v) <= FLT_MAX))
        return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

// ---- step ----

CSynthesizerStepDlg::CSynthesizerStepDlg(CSynthesizer& synthesizer, bool pulse)
    : CDialog3d(VarnockUiDLL, pulse ? kPulseTemplateId : kSteadyTemplateId), m_synthesizer(synthesizer),
      m_pulse(pulse) {}

CSynthesizerStepDlg::~CSynthesizerStepDlg() {
    if (IsWindow())
        DestroyWindow();
}

void CSynthesizerStepDlg::Show(std::shared_ptr<Synthesizer::CProcessChain> chain,
                               Synthesizer::CProcessChain::Step step) {
    if (IsWindow())
        DestroyWindow();
    m_chain = std::move(chain);
    m_step = std::move(step);
    DisplayDialog();
}

BOOL CSynthesizerStepDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_chain->Change([this] {
        if (auto* pulse = dynamic_cast<Synthesizer::COneShot*>(m_step.get())) {
            SetDlgItemText(IdAmplitude, SynthNumber(pulse->amplitude));
            SetDlgItemText(IdWidth, SynthNumber(pulse->width));
            SetDlgItemText(IdPosition, SynthNumber(pulse->position));
        } else if (auto* steady = dynamic_cast<Synthesizer::CSteadySignal*>(m_step.get())) {
            SetDlgItemText(IdAmplitude, SynthNumber(steady->amplitude));
        }
    });
    return TRUE;
}

bool CSynthesizerStepDlg::Apply() {
    float amplitude = 0.0f;
    float width = 0.0f;
    float position = 0.0f;
    if (!SynthReadNumber(*this, IdAmplitude, amplitude) ||
        (m_pulse && (!SynthReadNumber(*this, IdWidth, width) || !SynthReadNumber(*this, IdPosition, position)))) {
        MessageBox(VarnockLoadString(varnock_text::EnterANumber), nullptr, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_chain->Change([&] {
        if (auto* pulse = dynamic_cast<Synthesizer::COneShot*>(m_step.get())) {
            pulse->amplitude = amplitude;
            pulse->width = width;
            pulse->position = position;
        } else if (auto* steady = dynamic_cast<Synthesizer::CSteadySignal*>(m_step.get())) {
            steady->amplitude = amplitude;
        }
        m_step->Changed();
    });
    m_synthesizer.SetModified();
    return true;
}

BOOL CSynthesizerStepDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IdApply) {
        Apply();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CSynthesizerStepDlg::OnOK() {
    if (Apply())
        DestroyWindow();
}

void CSynthesizerStepDlg::OnCancel() { DestroyWindow(); }

// ---- step list ----

BEGIN_MESSAGE_MAP(CSynthesizerStepList, CXListCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CSynthesizerStepList::Highlight(int row) {
    if (row == m_target)
        return;
    if (m_target >= 0)
        SetItemState(m_target, 0, LVIS_DROPHILITED);
    m_target = row;
    if (m_target >= 0)
        SetItemState(m_target, LVIS_DROPHILITED, LVIS_DROPHILITED);
}

void CSynthesizerStepList::BeginDragImage(CPoint point) {
    CRect row;
    if (!GetItemRect(m_dragged, &row, LVIR_BOUNDS) || row.IsRectEmpty())
        return;
    CClientDC screen(this);
    CDC dc;
    CBitmap picture;
    if (!dc.CreateCompatibleDC(&screen) || !picture.CreateCompatibleBitmap(&screen, row.Width(), row.Height()))
        return;
    CBitmap* oldBitmap = dc.SelectObject(&picture);
    CFont* oldFont = GetFont() != nullptr ? dc.SelectObject(GetFont()) : nullptr;
    dc.FillSolidRect(CRect(0, 0, row.Width(), row.Height()), ::GetSysColor(COLOR_HIGHLIGHT));
    dc.SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    dc.SetBkMode(TRANSPARENT);
    for (int column = 0; column < GetColumnCount(); ++column) {
        CRect cell;
        if (GetSubItemRect(m_dragged, column, LVIR_LABEL, cell))
            dc.TextOut(cell.left - row.left + 2, cell.top - row.top + 1, GetItemText(m_dragged, column));
    }
    if (oldFont != nullptr)
        dc.SelectObject(oldFont);
    dc.SelectObject(oldBitmap);
    m_dragImage.DeleteImageList();
    if (!m_dragImage.Create(row.Width(), row.Height(), ILC_COLOR32, 1, 0) ||
        m_dragImage.Add(&picture, static_cast<CBitmap*>(nullptr)) != 0)
        return;
    if (::OpenClipboard(m_hWnd)) {
        ::EmptyClipboard();
        if (::SetClipboardData(CF_BITMAP, static_cast<HBITMAP>(picture)) != nullptr)
            picture.Detach();
        ::CloseClipboard();
    }
    CPoint at = point;
    ClientToScreen(&at);
    m_imageShown = m_dragImage.BeginDrag(0, point - row.TopLeft()) && CImageList::DragEnter(this, at);
}

void CSynthesizerStepList::EndDragImage() {
    if (m_imageShown) {
        CImageList::DragLeave(this);
        CImageList::EndDrag();
    }
    m_imageShown = false;
    m_dragImage.DeleteImageList();
}

void CSynthesizerStepList::OnLButtonDown(UINT flags, CPoint point) {
    int column = -1;
    m_dragged = GetPointItem(point, column);
    CXListCtrl::OnLButtonDown(flags, point);
}

void CSynthesizerStepList::OnMouseMove(UINT flags, CPoint point) {
    if ((flags & MK_LBUTTON) == 0 || m_dragged < 0) {
        Default();
        return;
    }
    if (m_dragImage.GetSafeHandle() == nullptr)
        BeginDragImage(point);
    CPoint at = point;
    ClientToScreen(&at);
    if (m_imageShown)
        CImageList::DragMove(at);
    int column = -1;
    int const row = GetPointItem(point, column);
    Highlight(row);
    ::SetCursor(::LoadCursor(nullptr, row >= 0 ? IDC_ARROW : IDC_NO));
}

void CSynthesizerStepList::OnLButtonUp(UINT, CPoint point) {
    int column = -1;
    int const row = GetPointItem(point, column);
    int const from = m_dragged;
    bool const dragged = m_target >= 0;
    Highlight(-1);
    EndDragImage();
    m_dragged = -1;
    if (dragged && from >= 0 && row >= 0 && row != from && m_dropCallback)
        m_dropCallback(from, row);
    Default();
}

// ---- chain ----

CSynthesizerProcessChainDlg::CSynthesizerProcessChainDlg(CSynthesizer& synthesizer)
    : CDialog3d(VarnockUiDLL, kTemplateId), m_synthesizer(synthesizer), m_pulse(synthesizer, true),
      m_steady(synthesizer, false) {}

CSynthesizerProcessChainDlg::~CSynthesizerProcessChainDlg() {
    if (IsWindow())
        DestroyWindow();
}

void CSynthesizerProcessChainDlg::Show(std::shared_ptr<Synthesizer::CProcessChain> chain) {
    m_chain = std::move(chain);
    if (IsWindow()) {
        Fill();
        BringWindowToTop();
        return;
    }
    DisplayDialog();
}

BOOL CSynthesizerProcessChainDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdNew, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdDelete, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    m_list.SubclassDlgItem(IdList, this);
    m_list.SetFullRowSelect();
    m_list.InsertColumn(ColumnAction, VarnockLoadString(varnock_text::Action), LVCFMT_LEFT, 180);
    m_list.InsertColumn(ColumnSettings, VarnockLoadString(varnock_text::Settings), LVCFMT_LEFT, 65);
    m_list.SetHeaderAutoCheckbox(true);
    m_list.m_ClickCallback = [this](int row, int column) {
        if (column == ColumnSettings)
            EditRow(row);
    };
    m_list.m_dropCallback = [this](int from, int to) { SwapRows(from, to); };
    m_new.SubclassDlgItem(IdNew, this);
    m_new.SetCueBanner(VarnockLoadString(varnock_text::NewStepHint));
    m_new.AddString(L"Pulse");
    m_new.AddString(L"Steady");
    Fill();
    return TRUE;
}

void CSynthesizerProcessChainDlg::Fill() {
    m_rows = m_chain ? m_chain->Steps() : std::vector<Synthesizer::CProcessChain::Step>{};
    if (m_list.GetSafeHwnd() == nullptr)
        return;
    m_list.DeleteAllItems();
    for (auto const& step : m_rows) {
        int const row = m_list.InsertItem(m_list.GetItemCount(), step->TypeName(), step.get());
        m_list.SetItemText(row, ColumnSettings, VarnockLoadString(varnock_text::Settings));
        m_list.SetHyperlink(row, ColumnSettings, true, true);
    }
}

void CSynthesizerProcessChainDlg::SwapRows(int a, int b) {
    int const n = static_cast<int>(m_rows.size());
    if (a == b || a < 0 || b < 0 || a >= n || b >= n)
        return;
    std::swap(m_rows[static_cast<size_t>(a)], m_rows[static_cast<size_t>(b)]);
    // Every column's text (up to 255 characters), the check state and the item data.
    for (int column = 0; column < m_list.GetColumnCount(); ++column) {
        CString const first = m_list.GetItemText(a, column).Left(255);
        CString const second = m_list.GetItemText(b, column).Left(255);
        m_list.SetItemText(a, column, second);
        m_list.SetItemText(b, column, first);
    }
    int const checkA = m_list.GetCheckbox(a, ColumnSettings);
    m_list.SetCheckbox(a, ColumnSettings, m_list.GetCheckbox(b, ColumnSettings));
    m_list.SetCheckbox(b, ColumnSettings, checkA);
    m_list.SetItemDataPtr(a, m_rows[static_cast<size_t>(a)].get());
    m_list.SetItemDataPtr(b, m_rows[static_cast<size_t>(b)].get());
}

void CSynthesizerProcessChainDlg::EditRow(int row) {
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size() || !m_chain)
        return;
    auto const& step = m_rows[static_cast<size_t>(row)];
    if (dynamic_cast<Synthesizer::COneShot*>(step.get()) != nullptr)
        m_pulse.Show(m_chain, step);
    else if (dynamic_cast<Synthesizer::CSteadySignal*>(step.get()) != nullptr)
        m_steady.Show(m_chain, step);
}

void CSynthesizerProcessChainDlg::Apply() {
    if (!m_chain)
        return;
    m_chain->SetSteps(m_rows);
    m_synthesizer.SetModified();
}

BOOL CSynthesizerProcessChainDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    int const code = HIWORD(wParam);
    if (id == IdNew && code == CBN_CLOSEUP && m_chain) {
        CString chosen;
        if (m_new.GetCurSel() >= 0)
            m_new.GetLBText(m_new.GetCurSel(), chosen);
        if (chosen == L"Pulse")
            m_chain->Append(std::make_unique<Synthesizer::COneShot>());
        else if (chosen == L"Steady")
            m_chain->Append(std::make_unique<Synthesizer::CSteadySignal>());
        m_new.SetCurSel(-1);
        if (!chosen.IsEmpty())
            Fill();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IdDelete && m_chain) {
        std::vector<Synthesizer::CProcessChain::Step> kept;
        std::vector<Synthesizer::CProcessingStep const*> gone;
        for (size_t row = 0; row < m_rows.size(); ++row)
            if (m_list.GetItemState(static_cast<int>(row), LVIS_SELECTED) != 0)
                gone.push_back(m_rows[row].get());
            else
                kept.push_back(m_rows[row]);
        auto steps = m_chain->Steps();
        std::erase_if(steps, [&](auto const& step) { return std::count(gone.begin(), gone.end(), step.get()) > 0; });
        m_chain->SetSteps(std::move(steps));
        m_rows = std::move(kept);
        for (int row = m_list.GetItemCount() - 1; row >= 0; --row)
            if (m_list.GetItemState(row, LVIS_SELECTED) != 0)
                m_list.DeleteItem(row);
        return TRUE;
    }
    if (code == BN_CLICKED && id == IdApply) {
        Apply();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CSynthesizerProcessChainDlg::OnOK() {
    Apply();
    DestroyWindow();
}

void CSynthesizerProcessChainDlg::OnCancel() { DestroyWindow(); }

// ---- main ----

CSynthesizerMainDlg::CSynthesizerMainDlg(CSynthesizer& synthesizer)
    : CDialog3d(VarnockUiDLL, kTemplateId), m_synthesizer(synthesizer), m_chainWindow(synthesizer) {}

CSynthesizerMainDlg::~CSynthesizerMainDlg() {
    if (IsWindow())
        DestroyWindow();
}

void CSynthesizerMainDlg::Show() {
    if (IsWindow()) {
        Fill();
        BringWindowToTop();
        return;
    }
    DisplayDialog();
}

BOOL CSynthesizerMainDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    D3dLayoutChild(IdActive, CEdges::TOP_LEFT());
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    m_list.SubclassDlgItem(IdList, this);
    m_list.SetFullRowSelect();
    m_list.InsertColumn(ColumnSignal, VarnockLoadString(varnock_text::Signal), LVCFMT_LEFT, 180);
    m_list.InsertColumn(ColumnActive, VarnockLoadString(varnock_text::Active), LVCFMT_LEFT, 80);
    m_list.InsertColumn(ColumnAction, VarnockLoadString(varnock_text::Action), LVCFMT_LEFT, 65);
    m_list.SetHeaderAutoCheckbox(true);
    m_list.m_ClickCallback = [this](int row, int column) {
        if (column == ColumnAction)
            EditChain(row);
    };
    Fill();
    return TRUE;
}

void CSynthesizerMainDlg::Fill() {
    m_rows.clear();
    for (int id : m_synthesizer.ChainIds())
        if (auto chain = m_synthesizer.ChainOf(id))
            m_rows.emplace_back(id, std::move(chain));
    if (m_list.GetSafeHwnd() == nullptr)
        return;
    CheckDlgButton(IdActive, m_synthesizer.Active() ? BST_CHECKED : BST_UNCHECKED);
    m_list.DeleteAllItems();
    CQtParamInstance params(nullptr);
    for (auto const& [id, chain] : m_rows) {
        wchar_t const* name = params.Initialized() ? params.ApplicationSignalName(id) : nullptr;
        CString text = name != nullptr && *name != L'\0' ? CString(name) : CString();
        if (text.IsEmpty())
            text.Format(L"%d", id);
        int const row = m_list.InsertItem(m_list.GetItemCount(), text, chain.get());
        m_list.SetCheckbox(row, ColumnActive, chain->active.load() ? 1 : 0);
        m_list.SetItemText(row, ColumnAction, VarnockLoadString(varnock_text::Settings));
        m_list.SetHyperlink(row, ColumnAction, true, true);
    }
    m_list.AutosizeColumnWidth();
}

int CSynthesizerMainDlg::RowSignal(int row) const {
    return row >= 0 && static_cast<size_t>(row) < m_rows.size() ? m_rows[static_cast<size_t>(row)].first : -1;
}

void CSynthesizerMainDlg::EditChain(int row) {
    if (row >= 0 && static_cast<size_t>(row) < m_rows.size())
        m_chainWindow.Show(m_rows[static_cast<size_t>(row)].second);
}

void CSynthesizerMainDlg::Apply() {
    m_synthesizer.SetActive(IsDlgButtonChecked(IdActive) == BST_CHECKED);
    for (size_t row = 0; row < m_rows.size(); ++row)
        m_rows[row].second->active.store(m_list.GetCheckbox(static_cast<int>(row), ColumnActive) == 1);
    m_synthesizer.SetModified();
}

BOOL CSynthesizerMainDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IdApply) {
        Apply();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

LRESULT CSynthesizerMainDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT const result = CDialog3d::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE && m_list.GetSafeHwnd() != nullptr)
        m_list.AutosizeColumnWidth();
    return result;
}

void CSynthesizerMainDlg::OnOK() {
    Apply();
    DestroyWindow();
}

void CSynthesizerMainDlg::OnCancel() { DestroyWindow(); }
