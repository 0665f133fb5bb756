#include "FacettaTestSupport.h"

#include "dialog-toolkit/ui/FensterManager.h"
#include "dialog-toolkit/ui/XListCtrl.h"
#include "dialog-toolkit/ui/XListCtrlEditors.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/FileSystem.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Frame.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"
#include "platform/testing/PictureFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace facettatest {

bool MainFrame::Open(int width, int height) {
    Close();
    m_frame = new CMDIFrameWnd;
    if (!m_frame->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, width, height)))
        return false;
    AfxSetMainWnd(m_frame);
    m_hwnd = m_frame->m_hWnd;
    return true;
}

void MainFrame::Close() {
    if (m_frame == nullptr)
        return;
    AfxSetMainWnd(nullptr);
    if (::IsWindow(static_cast<HWND>(m_hwnd)))
        ::DestroyWindow(static_cast<HWND>(m_hwnd));
    m_frame = nullptr;
    m_hwnd = nullptr;
    platform::ui::PumpPending();
}

void MainFrame::SetExiting(bool exiting) {
    CFensterManager main(L"Main", CFensterManager::mainFrame);
    main.SetNowExit(exiting);
}

void StartWindowsAndSeas() {
    platform::ui::StartForTests();
    // The program's seas, in memory, unless a test has seas of its own or the program has them.
    if (CSeaBase().BaseSea() == nullptr)
        CSeaBase().InitMemoryOnly();
}

std::string PictureFolder() { return platform::testing::PictureFolder("facetta").string(); }

CString PicturePath(const char* name) {
    return platform::FromNativePath((std::filesystem::path(PictureFolder()) / name).string());
}

CString ControlText(CWnd& window, int id) {
    CString text;
    if (CWnd* control = window.GetDlgItem(id))
        control->GetWindowText(text);
    return text;
}

CString SelectedComboText(CWnd& window, int id) {
    CString text;
    auto* combo = static_cast<CComboBox*>(window.GetDlgItem(id));
    if (combo != nullptr && combo->GetCurSel() >= 0)
        combo->GetLBText(combo->GetCurSel(), text);
    return text;
}

bool ControlEnabled(CWnd& window, int id) {
    CWnd* control = window.GetDlgItem(id);
    return control != nullptr && control->IsWindowEnabled();
}

bool ClickControl(CWnd& window, int id) {
    CWnd* control = window.GetDlgItem(id);
    if (control == nullptr)
        return false;
    CRect rect;
    control->GetClientRect(&rect);
    platform::ui::SendClick(control->GetSafeHwnd(), rect.CenterPoint().x, rect.CenterPoint().y);
    platform::ui::PumpPending();
    return true;
}

std::vector<std::wstring> ListRowTexts(CWnd& window, int listId, int row, int columns) {
    auto* list = static_cast<CListCtrl*>(window.GetDlgItem(listId));
    std::vector<std::wstring> texts;
    if (list == nullptr || row >= list->GetItemCount())
        return texts;
    for (int column = 0; column < columns; ++column)
        texts.emplace_back(list->GetItemText(row, column).GetString());
    return texts;
}

std::vector<std::wstring> ListColumnTitles(CWnd& window, int listId) {
    auto* list = static_cast<CListCtrl*>(window.GetDlgItem(listId));
    CHeaderCtrl* header = list != nullptr ? list->GetHeaderCtrl() : nullptr;
    const int count = header != nullptr ? header->GetItemCount() : 0;
    std::vector<std::wstring> titles;
    for (int column = 0; column < count; ++column) {
        wchar_t text[128] = {};
        LVCOLUMN info{};
        info.mask = LVCF_TEXT;
        info.pszText = text;
        info.cchTextMax = 128;
        list->GetColumn(column, &info);
        titles.emplace_back(text);
    }
    return titles;
}

bool ClickListRow(CWnd& window, int listId, int row) {
    auto* list = static_cast<CListCtrl*>(window.GetDlgItem(listId));
    CRect rect;
    if (list == nullptr || !list->GetItemRect(row, &rect, LVIR_BOUNDS))
        return false;
    platform::ui::SendClick(list->GetSafeHwnd(), rect.left + 5, rect.CenterPoint().y);
    platform::ui::PumpPending();
    return true;
}

bool EditListCell(CXListCtrl& list, int row, int column, const wchar_t* text, unsigned key) {
    CRect rect;
    if (!list.GetSubItemRect(row, column, LVIR_BOUNDS, rect))
        return false;
    platform::ui::SendClick(list.m_hWnd, rect.CenterPoint().x, rect.CenterPoint().y);
    platform::ui::PumpPending();
    XListCtrl::CXEdit* edit = list.InPlaceEdit();
    if (edit == nullptr)
        return false;
    edit->SetWindowText(text);
    MSG message{edit->m_hWnd, WM_KEYDOWN, key, 0, 0, POINT{0, 0}};
    edit->PreTranslateMessage(&message);
    platform::ui::PumpPending();
    return list.InPlaceEdit() == nullptr;
}

namespace {

std::vector<std::function<void()>> g_modalSteps;
size_t g_modalStep = 0;
bool g_inModalStep = false;
int g_modalTicks = 0;
UINT_PTR g_modalTimer = 0;
// The window that was active when the modal call began: the first step waits until another is.
HWND g_modalCaller = nullptr;

// Ticks of 20 ms: a step waits up to 2 s for the modal window to become active (activation
// comes after the showing), and a modal window still open 5 s after the last step is a failure
// and is cancelled, so a failed step does not leave the test waiting for ever.
constexpr int kActivationTicks = 100;
constexpr int kAfterLastStepTicks = 250;

void CALLBACK NextModalStep(HWND, UINT, UINT_PTR, DWORD) {
    if (g_inModalStep)
        return;
    ++g_modalTicks;
    if (g_modalStep >= g_modalSteps.size()) {
        if (g_modalTicks == kAfterLastStepTicks) {
            ADD_FAILURE() << "the modal window stayed open after the last of " << g_modalSteps.size() << " steps";
            if (HWND active = ::GetActiveWindow())
                ::SendMessageW(active, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
        return;
    }
    const HWND active = ::GetActiveWindow();
    const bool waiting = active == nullptr || (g_modalStep == 0 && active == g_modalCaller);
    if (waiting && g_modalTicks < kActivationTicks)
        return;
    g_inModalStep = true;
    g_modalSteps[g_modalStep++]();
    g_modalTicks = 0;
    g_inModalStep = false;
}

}  // namespace

size_t DuringModal(const std::function<void()>& modal, std::vector<std::function<void()>> steps) {
    // Called from a step of an outer run (a dialog opened by a dialog): the outer steps wait,
    // their buffer kept alive while the running step's own function lies in it, and their timer
    // stops, so that only one timer ticks the inner steps.
    std::vector<std::function<void()>> outerSteps = std::move(g_modalSteps);
    const size_t outerStep = g_modalStep;
    const bool outerInStep = g_inModalStep;
    const bool outerTimer = g_modalTimer != 0;
    const HWND outerCaller = g_modalCaller;
    g_modalCaller = ::GetActiveWindow();
    if (outerTimer)
        ::KillTimer(nullptr, g_modalTimer);
    g_inModalStep = false;
    g_modalStep = 0;
    g_modalTicks = 0;
    g_modalSteps = std::move(steps);
    g_modalTimer = ::SetTimer(nullptr, 0, 20, NextModalStep);
    modal();
    ::KillTimer(nullptr, g_modalTimer);
    const size_t done = g_modalStep;
    g_modalSteps = std::move(outerSteps);
    g_modalStep = outerStep;
    g_modalTicks = 0;
    g_inModalStep = outerInStep;
    g_modalCaller = outerCaller;
    g_modalTimer = outerTimer ? ::SetTimer(nullptr, 0, 20, NextModalStep) : 0;
    return done;
}

std::uintmax_t RenderPicture(CWnd& window, const char* name) {
    // Written beside its place and renamed: another program of the suite may write the same
    // picture at the same time, and the size must be of a whole file.
    const std::filesystem::path final(platform::ToUtf8(PicturePath(name)));
    std::filesystem::path written = final;
    written += "." + std::to_string(::getpid()) + ".tmp";
    if (!platform::ui::RenderToPng(window, platform::FromNativePath(written.string())))
        return 0;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(written, error);
    if (error)
        return 0;
    std::filesystem::rename(written, final, error);
    return error ? 0 : size;
}

std::vector<unsigned char> PaintedPixels(int width, int height, const std::function<void(CDC& dc)>& paint) {
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, width, height);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    paint(dc);
    dc.SelectObject(old);
    std::vector<unsigned char> bits(static_cast<size_t>(width) * height * 4);
    bitmap.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
    return bits;
}

}  // namespace facettatest
