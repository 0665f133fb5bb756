#include "command-centre/ui/TypeDecoderWnd.h"

#include "command-centre/ui/KelmarDecoderWnd.h"
#include "command-centre/ui/PluvetUiLibrary.h"
#include "command-centre/ui/WheelDecoderWnd.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icons.h"

namespace {

using TW = CTypeDecoderWnd;
constexpr UINT kTypeLabel = 0xFFFF;
constexpr DWORD kTypeControl = WS_TABSTOP | WS_VISIBLE;

DialogItemTemplate const kTypeGroup{WC_BUTTON, kTypeLabel, MAKEINTRESOURCEW(41559), BS_GROUPBOX | WS_VISIBLE, 7, 7,
                                    150,       32};
DialogItemTemplate const kTypeBox{WC_COMBOBOX, TW::IdType, L"", CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | kTypeControl,
                                  13,          19,         138, 100};

const DialogTemplate kTypeTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    220,
    46,
    MAKEINTRESOURCEW(41581),
    L"Microsoft Sans Serif",
    8,
    {kTypeGroup,
     kTypeBox,
     {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41514), BS_DEFPUSHBUTTON | kTypeControl, 163, 7, 50, 14},
     {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41524), kTypeControl, 163, 25, 50, 14}}};

// The identification windows: the type and identification, then `more`, the auto-start check
// box at `autoStartY`, OK and the cancel button.
DialogTemplate IdentificationTemplate(short height, std::vector<DialogItemTemplate> const& more, short autoStartY,
                                      wchar_t const* autoStart) {
    std::vector<DialogItemTemplate> items{
        kTypeGroup,
        kTypeBox,
        {WC_BUTTON, kTypeLabel, MAKEINTRESOURCEW(41710), BS_GROUPBOX | WS_VISIBLE, 7, 43, 150, 30},
        {WC_EDIT, TW::IdIdentification, L"", WS_BORDER | ES_AUTOHSCROLL | kTypeControl, 13, 55, 138, 12}};
    items.insert(items.end(), more.begin(), more.end());
    items.push_back({WC_BUTTON, TW::IdAutoStart, autoStart, BS_AUTOCHECKBOX | kTypeControl, 7, autoStartY, 120, 10});
    items.push_back({WC_BUTTON, IDOK, MAKEINTRESOURCEW(41514), BS_DEFPUSHBUTTON | kTypeControl, 163, 7, 50, 14});
    items.push_back({WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41548), kTypeControl, 163, 25, 50, 14});
    return {WS_POPUP | WS_CAPTION | WS_SYSMENU,
            0,
            0,
            0,
            220,
            height,
            MAKEINTRESOURCEW(41713),
            L"Microsoft Sans Serif",
            8,
            items};
}

const DialogTemplate kIdentificationTemplate = IdentificationTemplate(92, {}, 77, MAKEINTRESOURCEW(41714));
const DialogTemplate kCountingTemplate = IdentificationTemplate(
    110,
    {{WC_STATIC, kTypeLabel, MAKEINTRESOURCEW(41711), WS_VISIBLE, 7, 79, 20, 10},
     {WC_EDIT, TW::IdMaximum, L"", WS_BORDER | ES_AUTOHSCROLL | kTypeControl, 30, 77, 40, 12},
     {WC_STATIC, kTypeLabel, MAKEINTRESOURCEW(41712), WS_VISIBLE, 80, 79, 30, 10},
     {WC_EDIT, TW::IdCurrent, L"", WS_BORDER | ES_AUTOHSCROLL | WS_DISABLED | WS_VISIBLE, 112, 77, 40, 12}},
    95, MAKEINTRESOURCEW(41715));

const platform::ui::DialogTemplateRegistration g_typeTemplate(TW::kTypeTemplateId, kTypeTemplate);
const platform::ui::DialogTemplateRegistration g_identificationTemplate(TW::kIdentificationTemplateId,
                                                                        kIdentificationTemplate);
const platform::ui::DialogTemplateRegistration g_countingTemplate(TW::kCountingTemplateId, kCountingTemplate);

UINT TemplateOf(CTypeDecoderModule& decoder) {
    if (dynamic_cast<CTypeIdCntDecoderModule*>(&decoder) != nullptr)
        return TW::kCountingTemplateId;
    if (dynamic_cast<CTypeIdDecoderModule*>(&decoder) != nullptr)
        return TW::kIdentificationTemplateId;
    return TW::kTypeTemplateId;
}

}  // namespace

CTypeDecoderWnd::CTypeDecoderWnd(CTypeDecoderModule& decoder) : CTypeDecoderWnd(decoder, TemplateOf(decoder)) {}

CTypeDecoderWnd::CTypeDecoderWnd(CTypeDecoderModule& decoder, UINT templateId)
    : CPluvetModelessWnd(PluvetUiDLL, templateId), m_decoder(decoder),
      m_identified(dynamic_cast<CTypeIdDecoderModule*>(&decoder)),
      m_counting(dynamic_cast<CTypeIdCntDecoderModule*>(&decoder)) {}

BOOL CTypeDecoderWnd::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetWindowText(m_decoder.UserIfName());
    Fill();
    return TRUE;
}

void CTypeDecoderWnd::Fill() {
    if (!IsWindow())
        return;
    SetDlgItemText(IdType, m_decoder.SelectedType());
    if (m_identified != nullptr) {
        SetDlgItemText(IdIdentification, m_identified->Identification());
        CheckDlgButton(IdAutoStart, m_identified->AutoStart() ? BST_CHECKED : BST_UNCHECKED);
    }
    if (m_counting != nullptr) {
        SetDlgItemInt(IdMaximum, static_cast<UINT>(m_counting->MaximumCount()), TRUE);
        SetDlgItemInt(IdCurrent, static_cast<UINT>(m_counting->CurrentCount()), TRUE);
    }
}

// On every drop-down: the type names, the tables read again when no object is inserted.
void CTypeDecoderWnd::FillTypes(int id) {
    auto* box = static_cast<CComboBox*>(GetDlgItem(id));
    if (box == nullptr)
        return;
    CString typed;
    GetDlgItemText(id, typed);
    box->ResetContent();
    auto const waiting = [](std::function<void()> const& reload) {
        CWaitCursor const wait;
        reload();
    };
    for (CString const& name : m_decoder.TypeNames(waiting))
        box->AddString(name);
    SetDlgItemText(id, typed);
}

void CTypeDecoderWnd::SelectComboEntry(CComboBox& box, CString const& text) {
    for (int i = 0; i < box.GetCount(); ++i) {
        CString entry;
        box.GetLBText(i, entry);
        if (entry == text)
            box.SetCurSel(i);
    }
}

void CTypeDecoderWnd::TakeType() {
    CString type;
    GetDlgItemText(IdType, type);
    m_decoder.SetSelectedType(type);
}

BOOL CTypeDecoderWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IdType && HIWORD(wParam) == CBN_DROPDOWN) {
        FillTypes();
        return TRUE;
    }
    if (LOWORD(wParam) == IdType && HIWORD(wParam) == CBN_KILLFOCUS) {
        TakeType();
        m_decoder.OnTypeChanged();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CTypeDecoderWnd::OnOK() {
    TakeType();
    CString text;
    if (m_identified != nullptr) {
        GetDlgItemText(IdIdentification, text);
        m_identified->SetIdentification(text);
        m_identified->SetAutoStart(IsDlgButtonChecked(IdAutoStart) == BST_CHECKED);
    }
    if (m_counting != nullptr) {
        GetDlgItemText(IdMaximum, text);
        m_counting->SetMaximumCount(static_cast<int>(std::wcstol(text.GetString(), nullptr, 10)));
    }
    m_decoder.Ok();
    Close();
}

std::unique_ptr<CTypeDecoderWnd> MakeTypeDecoderWindow(CTypeDecoderModule& decoder) {
    if (auto* kelmar = dynamic_cast<CTypeIdDecoderKelmar*>(&decoder))
        return std::make_unique<CKelmarDecoderWnd>(*kelmar);
    if (auto* abroll = dynamic_cast<CTypeAbrollDecoderModule*>(&decoder))
        return std::make_unique<CTypeAbrollDecoderWnd>(*abroll);
    if (auto* shaft = dynamic_cast<CTypeShaftDecoderModule*>(&decoder))
        return std::make_unique<CTypeShaftDecoderWnd>(*shaft);
    return std::make_unique<CTypeDecoderWnd>(decoder);
}
