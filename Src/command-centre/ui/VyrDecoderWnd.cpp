#include "command-centre/ui/VyrDecoderWnd.h"

#include "command-centre/ui/PluvetUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ImageResources.h"

namespace {

constexpr UINT kVyrDecoderLabel = 0xFFFF;
constexpr DWORD kVyrDecoderButton = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kVyrDecoderShown = WS_BORDER | WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL;

using W = CVyrDecoderWnd;

const DialogTemplate kVyrDecoderTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    220,
    92,
    MAKEINTRESOURCEW(41582),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kVyrDecoderLabel, MAKEINTRESOURCEW(41583), WS_VISIBLE, 7, 9, 50, 10},
        {WC_EDIT, W::IdLastCommand, L"", kVyrDecoderShown, 60, 7, 153, 12},
        {WC_STATIC, kVyrDecoderLabel, MAKEINTRESOURCEW(41584), WS_VISIBLE, 7, 25, 50, 10},
        {WC_EDIT, W::IdAnswer, L"", kVyrDecoderShown, 60, 23, 153, 12},
        {WC_BUTTON, W::IdVerbose, MAKEINTRESOURCEW(41585), BS_AUTOCHECKBOX | kVyrDecoderButton, 7, 42, 100, 10},
        {WC_BUTTON, W::IdQuietStatus, MAKEINTRESOURCEW(41586), BS_AUTOCHECKBOX | kVyrDecoderButton, 17, 55, 110, 10},
        {WC_BUTTON, W::IdQuarnMode, MAKEINTRESOURCEW(41587), BS_AUTOCHECKBOX | kVyrDecoderButton, 7, 70, 100, 10},
        {WC_BUTTON, W::IdActive, MAKEINTRESOURCEW(41588), BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_BITMAP | kVyrDecoderButton,
         177, 44, 36, 36},
    }};
const platform::ui::DialogTemplateRegistration g_vyrDecoderTemplate(CVyrDecoderWnd::kTemplateId, kVyrDecoderTemplate);

}  // namespace

CVyrDecoderWnd::CVyrDecoderWnd(CVyrDecoder& decoder) : CDialog3d(PluvetUiDLL, kTemplateId), m_decoder(decoder) {}

CVyrDecoderWnd::~CVyrDecoderWnd() { Close(); }

bool CVyrDecoderWnd::Open() {
    // A window shown again shows the decoder's current values.
    if (IsWindow()) {
        BringWindowToTop();
        Fill();
        return true;
    }
    return DisplayDialog() != 0 && IsWindow();
}

void CVyrDecoderWnd::Close() {
    if (IsWindow())
        DestroyWindow();
}

BOOL CVyrDecoderWnd::OnInitDialog() {
    CDialog3d::OnInitDialog();
    if (m_inactiveImage.GetSafeHandle() == nullptr)
        m_inactiveImage.Attach(::LoadBitmapW(PluvetUiDLL.hResource, MAKEINTRESOURCEW(kInactiveBitmap)));
    if (m_activeImage.GetSafeHandle() == nullptr)
        m_activeImage.Attach(::LoadBitmapW(PluvetUiDLL.hResource, MAKEINTRESOURCEW(kActiveBitmap)));
    Fill();
    return TRUE;
}

void CVyrDecoderWnd::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Check(pDX, IdVerbose, m_verbose);
    DDX_Check(pDX, IdQuietStatus, m_quietStatus);
    DDX_Check(pDX, IdQuarnMode, m_quarn);
    DDX_Check(pDX, IdActive, m_active);
}

void CVyrDecoderWnd::Fill() {
    m_verbose = m_decoder.Verbose(0) != 0 ? 1 : 0;
    m_quietStatus = m_decoder.Verbose(1) != 0 ? 1 : 0;
    m_quarn = m_decoder.QuarnMode() ? 1 : 0;
    m_active = m_decoder.Active() ? 1 : 0;
    if (!IsWindow())
        return;
    UpdateData(FALSE);
    if (CWnd* quiet = GetDlgItem(IdQuietStatus))
        quiet->EnableWindow(m_verbose != 0);
    ShowActiveImage();
    ShowTexts();
}

void CVyrDecoderWnd::ShowTexts() {
    if (!IsWindow())
        return;
    SetDlgItemText(IdLastCommand, m_decoder.LastCommand());
    SetDlgItemText(IdAnswer, m_decoder.LastAnswer());
}

void CVyrDecoderWnd::TakeValues() {
    UpdateData(TRUE);
    m_decoder.SetVerbose(0, m_verbose);
    m_decoder.SetVerbose(1, m_quietStatus);
    m_decoder.SetQuarnMode(m_quarn != 0);
    m_decoder.SetActive(m_active != 0);
}

void CVyrDecoderWnd::ShowActiveImage() {
    CBitmap& image = m_active != 0 ? m_activeImage : m_inactiveImage;
    SendDlgItemMessage(IdActive, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image.GetSafeHandle()));
}

BOOL CVyrDecoderWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != BN_CLICKED)
        return CDialog3d::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IdVerbose:
    case IdQuarnMode:
        TakeValues();
        m_decoder.WriteLoggingSettings();
        if (CWnd* quiet = GetDlgItem(IdQuietStatus))
            quiet->EnableWindow(m_verbose != 0);
        return TRUE;
    case IdQuietStatus:
        TakeValues();
        m_decoder.WriteQuietSetting();
        return TRUE;
    case IdActive:
        TakeValues();
        ShowActiveImage();
        return TRUE;
    default: return CDialog3d::OnCommand(wParam, lParam);
    }
}
