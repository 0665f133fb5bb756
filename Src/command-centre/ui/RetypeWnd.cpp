#include "command-centre/ui/RetypeWnd.h"

#include "command-centre/dialects/RetypeDialect.h"
#include "command-centre/ui/DialogControls.h"
#include "command-centre/ui/PluvetUiLibrary.h"
#include "command-centre/ui/internal/DialectWindowHelpers.h"

#include "module-framework/TestRunState.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using namespace pluvetui::template_styles;

using RetW = CRetypeWnd;
const DialogTemplate kRetypeTemplate{
    kPwWindow,
    0,
    0,
    0,
    300,
    250,
    MAKEINTRESOURCEW(41620),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, 1255, MAKEINTRESOURCEW(41621), WS_VISIBLE, 7, 9, 80, 10},
        {WC_EDIT, RetW::IdBaseType, L"", kPwReadOnly, 90, 7, 120, 12},
        {WC_STATIC, 1256, MAKEINTRESOURCEW(41622), WS_VISIBLE, 7, 25, 80, 10},
        {WC_EDIT, RetW::IdType, L"", kPwReadOnly, 90, 23, 120, 12},
        {WC_STATIC, 1257, MAKEINTRESOURCEW(41623), WS_VISIBLE, 7, 41, 200, 10},
        {WC_LISTBOX, RetW::IdTable, L"", WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | WS_VISIBLE, 7, 53, 286, 50},
        {WC_STATIC, 1261, MAKEINTRESOURCEW(41624), WS_VISIBLE, 7, 111, 80, 10},
        {WC_EDIT, RetW::IdReply, L"", kPwReadOnly, 90, 109, 120, 12},
        {WC_BUTTON, 1229, MAKEINTRESOURCEW(41536), kPwGroup, 7, 127, 286, 96},
        {WC_BUTTON, RetW::IdDismiss, MAKEINTRESOURCEW(41625), kPwCheck, 13, 139, 200, 10},
        {WC_BUTTON, RetW::IdOldArchive, MAKEINTRESOURCEW(41626), kPwCheck, 13, 151, 200, 10},
        {WC_STATIC, 1259, MAKEINTRESOURCEW(41627), WS_VISIBLE, 13, 165, 70, 10},
        {WC_EDIT, RetW::IdResultText, L"", kPwEdit, 90, 163, 120, 12},
        {WC_STATIC, kPwLabel, MAKEINTRESOURCEW(41628), WS_VISIBLE, 13, 181, 70, 10},
        {WC_EDIT, RetW::IdInfoName, L"", kPwEdit, 90, 179, 120, 12},
        {WC_BUTTON, RetW::IdChangeSerial, MAKEINTRESOURCEW(41629), kPwCheck, 13, 197, 92, 10},
        {WC_STATIC, RetW::IdPositionLabel, MAKEINTRESOURCEW(41630), WS_VISIBLE, 107, 197, 70, 10},
        {WC_EDIT, RetW::IdPosition, L"", kPwEdit | ES_NUMBER, 179, 195, 20, 12},
        {WC_STATIC, RetW::IdCountsFrom, MAKEINTRESOURCEW(41631), WS_VISIBLE, 203, 197, 50, 10},
        {WC_STATIC, RetW::IdOverwrite, MAKEINTRESOURCEW(41632), WS_VISIBLE, 107, 209, 160, 10},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41514), BS_DEFPUSHBUTTON | kPwTab, 7, 229, 50, 14},
        {WC_BUTTON, RetW::IdApply, MAKEINTRESOURCEW(41545), kPwTab, 61, 229, 50, 14},
        {WC_BUTTON, RetW::IdRefresh, MAKEINTRESOURCEW(41633), kPwTab, 115, 229, 60, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41548), kPwTab, 243, 229, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_retypeTemplate(RetW::kTemplateId, kRetypeTemplate);

using pluvetui::Check;
using pluvetui::Checked;
using pluvetui::Enable;
using pluvetui::Number;
using pluvetui::PwClicked;
using pluvetui::Text;

}  // namespace

CRetypeWnd::CRetypeWnd(CVyrDecoderPluginRetype& dialect) : CPluginWnd(PluvetUiDLL, kTemplateId), m_dialect(dialect) {}

BOOL CRetypeWnd::OnInitDialog() {
    CDialog3d::OnInitDialog();
    Refresh();
    return TRUE;
}

void CRetypeWnd::Refresh() {
    if (!IsWindow())
        return;
    auto* table = static_cast<CListBox*>(GetDlgItem(IdTable));
    CQtParamInstance& instance = m_dialect.Instance();
    if (table != nullptr) {
        table->ResetContent();
        auto const& retype = instance.RetypeDefinition();
        if (!instance.Initialized()) {
            table->AddString(platform::LoadLibraryOwnString(41764));
        } else if (retype.empty()) {
            for (UINT line : {41765, 41766, 41767, 41768})
                table->AddString(platform::LoadLibraryOwnString(line));
        } else {
            for (auto const& [key, entry] : retype) {
                wchar_t const* name = instance.TypeAliasName(key.part[0]);
                CString line;
                if (CQtParamInstance::ShowIdsInDialogs())
                    line.Format(platform::LoadLibraryOwnString(41769).GetString(), name != nullptr ? name : L"",
                                key.part[0], static_cast<int>(entry.Ref));
                else
                    line.Format(platform::LoadLibraryOwnString(41770).GetString(), name != nullptr ? name : L"",
                                static_cast<int>(entry.Ref));
                table->AddString(line);
            }
        }
    }
    SetDlgItemText(IdBaseType, McGetBaseType());
    SetDlgItemText(IdType, McGetType());
    m_dialect.ClearLastReply();
    SetDlgItemText(IdReply, L"");
    CVyrDecoderPluginRetype::Settings const settings = CVyrDecoderPluginRetype::ReadSettings();
    m_dialect.HoldSerialOption(settings.changeSerial, settings.serialPosition);
    Check(*this, IdDismiss, settings.dismissErrors);
    Check(*this, IdOldArchive, settings.writeOldArchive);
    SetDlgItemText(IdResultText, settings.longResultName);
    SetDlgItemText(IdInfoName, settings.infoName);
    Check(*this, IdChangeSerial, settings.changeSerial);
    SetDlgItemInt(IdPosition, static_cast<UINT>(settings.serialPosition), TRUE);
    EnablePosition();
}

void CRetypeWnd::ReplyChanged() {
    if (IsWindow())
        SetDlgItemText(IdReply, m_dialect.LastReply());
}

void CRetypeWnd::EnablePosition() {
    bool const on = Checked(*this, IdChangeSerial);
    for (int id : {IdPositionLabel, IdPosition, IdCountsFrom, IdOverwrite})
        Enable(*this, id, on);
}

void CRetypeWnd::TakeAndWrite() {
    CVyrDecoderPluginRetype::Settings settings;
    settings.dismissErrors = Checked(*this, IdDismiss);
    settings.writeOldArchive = Checked(*this, IdOldArchive);
    settings.longResultName = Text(*this, IdResultText);
    settings.infoName = Text(*this, IdInfoName);
    settings.changeSerial = Checked(*this, IdChangeSerial);
    settings.serialPosition = Number(*this, IdPosition);
    m_dialect.HoldSerialOption(settings.changeSerial, settings.serialPosition);
    CVyrDecoderPluginRetype::WriteSettings(settings);
}

BOOL CRetypeWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (PwClicked(wParam, IdChangeSerial)) {
        m_dialect.HoldSerialOption(Checked(*this, IdChangeSerial), Number(*this, IdPosition));
        EnablePosition();
        return TRUE;
    }
    if (PwClicked(wParam, IdApply)) {
        TakeAndWrite();
        return TRUE;
    }
    if (PwClicked(wParam, IdRefresh)) {
        Refresh();
        return TRUE;
    }
    return CPluginWnd::OnCommand(wParam, lParam);
}

void CRetypeWnd::OnOK() {
    TakeAndWrite();
    Close();
}
