#include "result-views/ui/ShowUserInfo.h"

#include "result-views/ui/RavelinLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/ImageFiles.h"

namespace {

const DialogTemplate kUserInfoTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT,
    0,
    0,
    0,
    309,
    176,
    MAKEINTRESOURCEW(53507),
    L"MS Shell Dlg",
    8,
    {{L"Button", IDOK, MAKEINTRESOURCEW(53508), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 7, 7, 50, 14},
     {L"Button", IDCANCEL, MAKEINTRESOURCEW(53501), WS_VISIBLE | WS_TABSTOP, 54, 7, 50, 14},
     {L"Static", CShowUserInfo::kPictureId, L"", WS_VISIBLE | SS_BLACKFRAME, 7, 7, 295, 162}}};
const platform::ui::DialogTemplateRegistration g_userInfoTemplate(CShowUserInfo::kTemplateId, kUserInfoTemplate);

}  // namespace

CShowUserInfo::CShowUserInfo(CWnd* parent) : CDialog3d(RavelinDLL, kTemplateId, parent) { MakeResizingDialog(); }

CShowUserInfo::~CShowUserInfo() = default;

void CShowUserInfo::AufDenSchirm(CString pictureFile) {
    m_pictureFile = pictureFile;
    if (m_shown && GetSafeHwnd()) {
        // The operator must not keep seeing the previous picture.
        LoadPicture();
        BringWindowToTop();
        return;
    }
    m_shown = DisplayDialog() == 1;
}

void CShowUserInfo::FensterSchliessen() {
    m_shown = false;
    if (GetSafeHwnd())
        DestroyWindow();
}

void CShowUserInfo::LoadPicture() {
    if (!m_picture)
        return;
    // A picture that cannot be loaded leaves the control empty.
    HBITMAP picture = m_pictureFile.IsEmpty() ? nullptr : LoadBitmapFromFile(m_pictureFile);
    m_picture->ModifyStyle(0x0F, SS_BITMAP);
    const HBITMAP previous = reinterpret_cast<HBITMAP>(
        m_picture->SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture)));
    if (previous && previous != picture)
        ::DeleteObject(previous);
}

HBITMAP CShowUserInfo::Picture() const {
    return m_picture ? reinterpret_cast<HBITMAP>(m_picture->SendMessage(STM_GETIMAGE, IMAGE_BITMAP, 0)) : nullptr;
}

BOOL CShowUserInfo::OnInitDialog() {
    m_picture = GetDlgItem(kPictureId);
    LoadPicture();
    CDialog3d::OnInitDialog();
    return TRUE;
}
