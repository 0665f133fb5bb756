/*
 * Builds the dialog templates of the surface and view pages in code, registers them under their
 * ids and moves values between the controls and the module's own objects. Fill writes the current
 * values into the controls; OnApply reads them back, checks them and refuses the whole page before
 * anything is stored if a number is unusable. After a successful apply the values go on to the
 * surface or the module and the render window is repainted at once. The pages hold references
 * only, so the objects they edit must outlive them. A small registry lets other code find the view
 * page that belongs to a container.
 */
#include "spectrogram-3d/ui/OglPages.h"

#include "platform/core/LibraryStrings.h"

#include "spectrogram-3d/ui/GOglViewPP.h"
#include "spectrogram-3d/ui/OglContainer.h"
#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "graphic-modules/ui/ElementPages.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <cmath>
#include <map>

namespace {

// ES_AUTOHSCROLL lets a number be longer than the narrow field; without it typing stops at the
// right edge.
constexpr DWORD kOglEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
// Auto radio buttons clear each other within a group, and a group starts at a control with
// WS_GROUP. The first button of each set therefore needs that style added.
constexpr DWORD kOglRadio = BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE;
// Shared by the labels, which no code here looks up by id.
constexpr UINT kOglLabel = 0xFFFF;

// One layout serves two pages that differ just in their caption. Both use the control ids of
// COglSurface, so the same page class can run either of them.
#define SONVARA_SURFACE_TEMPLATE(caption)                                                                              \
    DialogTemplate {                                                                                                   \
        WS_CHILD | WS_CAPTION, 0, 0, 0, 220, 120, caption, L"Microsoft Sans Serif", 8, {                               \
            {WC_STATIC, kOglLabel, MAKEINTRESOURCEW(45112), WS_VISIBLE, 7, 8, 70, 10},                                 \
                {WC_EDIT, COglSurface::IdTransparency, L"", kOglEdit, 80, 6, 40, 12},                                  \
                {WC_BUTTON, COglSurface::IdAreas, MAKEINTRESOURCEW(45113), kOglRadio | WS_GROUP, 7, 26, 60, 10},       \
                {WC_BUTTON, COglSurface::IdLines, MAKEINTRESOURCEW(45114), kOglRadio, 7, 38, 60, 10},                  \
                {WC_BUTTON, COglSurface::IdPoints, MAKEINTRESOURCEW(45115), kOglRadio, 7, 50, 60, 10},                 \
                {WC_BUTTON,                                                                                            \
                 COglSurface::IdNormals,                                                                               \
                 MAKEINTRESOURCEW(45116),                                                                              \
                 BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE,                                                            \
                 80,                                                                                                   \
                 26,                                                                                                   \
                 90,                                                                                                   \
                 10},                                                                                                  \
                {WC_STATIC, kOglLabel, MAKEINTRESOURCEW(45117), WS_VISIBLE, 80, 42, 50, 10},                           \
                {WC_COMBOBOX, COglSurface::IdColourMap,                                                                \
                 L"",         CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE,                                 \
                 130,         40,                                                                                      \
                 80,          80},                                                                                     \
                {WC_STATIC, kOglLabel, MAKEINTRESOURCEW(45118), WS_VISIBLE, 7, 70, 50, 10},                            \
                {WC_EDIT, COglSurface::IdPrecision, L"", kOglEdit, 60, 68, 30, 12},                                    \
                {WC_STATIC, kOglLabel, MAKEINTRESOURCEW(45119), WS_VISIBLE, 95, 68, 110, 20},                          \
        }                                                                                                              \
    }

const DialogTemplate kSurfaceTemplate = SONVARA_SURFACE_TEMPLATE(MAKEINTRESOURCEW(45110));
const DialogTemplate kLimitsTemplate = SONVARA_SURFACE_TEMPLATE(MAKEINTRESOURCEW(45111));
#undef SONVARA_SURFACE_TEMPLATE
// Objects at namespace scope in one source file are initialised in the order they are defined, so
// each template has to stand above the registration that refers to it.
const platform::ui::DialogTemplateRegistration g_surfaceTemplate(COglSurface::kSurfaceTemplate, kSurfaceTemplate);
const platform::ui::DialogTemplateRegistration g_limitsTemplate(COglSurface::kLimitsTemplate, kLimitsTemplate);

// Assembled by a function because the rows for the three axes repeat with computed positions and
// ids. The number fields get consecutive ids, on which Fill and ControlsToMembers rely: for i = 2
// they are 1029, 1032 and 1035, at a top of 20 + 32 = 52.
DialogTemplate ViewTemplate() {
    DialogTemplate t{WS_CHILD | WS_CAPTION, 0, 0, 0, 260, 190, MAKEINTRESOURCEW(45120), L"Microsoft Sans Serif", 8, {}};
    auto add = [&t](DialogItemTemplate item) { t.items.push_back(item); };
    add({WC_STATIC, kOglLabel, MAKEINTRESOURCEW(45121), WS_VISIBLE, 7, 6, 60, 10});
    add({WC_STATIC, kOglLabel, MAKEINTRESOURCEW(45122), WS_VISIBLE, 90, 6, 60, 10});
    add({WC_STATIC, kOglLabel, MAKEINTRESOURCEW(45123), WS_VISIBLE, 173, 6, 60, 10});
    wchar_t const* const axes[3] = {MAKEINTRESOURCEW(45124), MAKEINTRESOURCEW(45125), MAKEINTRESOURCEW(45126)};
    for (int i = 0; i < 3; ++i) {
        short const top = static_cast<short>(20 + 16 * i);
        // The label sits two units lower than its fields so that its text lines up with the text
        // inside their borders.
        add({WC_STATIC, kOglLabel, axes[i], WS_VISIBLE, 7, static_cast<short>(top + 2), 35, 10});
        add({WC_EDIT, static_cast<UINT>(COglViewPage::IdPosition + i), L"", kOglEdit, 45, top, 40, 12});
        add({WC_EDIT, static_cast<UINT>(COglViewPage::IdRotation + i), L"", kOglEdit, 128, top, 40, 12});
        add({WC_EDIT, static_cast<UINT>(COglViewPage::IdDistortion + i), L"", kOglEdit, 211, top, 40, 12});
    }
    // The "+" and "-" buttons have no function and stay hidden.
    for (UINT id = 1055; id <= 1072; ++id)
        add({WC_BUTTON, id, (id % 2) != 0U ? MAKEINTRESOURCEW(45138) : MAKEINTRESOURCEW(45139), BS_PUSHBUTTON, 0, 0, 8,
             8});
    add({WC_STATIC, kOglLabel, MAKEINTRESOURCEW(45127), WS_VISIBLE, 7, 74, 60, 10});
    add({WC_BUTTON, COglViewPage::IdBottomUp, MAKEINTRESOURCEW(45128), kOglRadio | WS_GROUP, 7, 86, 60, 10});
    add({WC_BUTTON, COglViewPage::IdLeftRight, MAKEINTRESOURCEW(45129), kOglRadio, 70, 86, 60, 10});
    add({WC_STATIC, kOglLabel, MAKEINTRESOURCEW(45130), WS_VISIBLE, 7, 102, 150, 10});
    wchar_t const* const rows[3] = {MAKEINTRESOURCEW(45131), MAKEINTRESOURCEW(45132), MAKEINTRESOURCEW(45133)};
    for (int i = 0; i < 3; ++i) {
        short const top = static_cast<short>(114 + 12 * i);
        add({WC_STATIC, kOglLabel, rows[i], WS_VISIBLE, 7, top, 10, 10});
        // WS_GROUP on the first button gives each row a group of its own; otherwise a click in one
        // row would clear the choice in another.
        add({WC_BUTTON, static_cast<UINT>(COglViewPage::kLabelIds[i][0]), MAKEINTRESOURCEW(45134), kOglRadio | WS_GROUP,
             20, top, 80, 10});
        add({WC_BUTTON, static_cast<UINT>(COglViewPage::kLabelIds[i][1]), MAKEINTRESOURCEW(45135), kOglRadio, 105, top,
             80, 10});
    }
    add({WC_BUTTON, COglViewPage::IdReset, MAKEINTRESOURCEW(45136), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 154, 90,
         14});
    add({WC_STATIC, kOglLabel, MAKEINTRESOURCEW(45137), WS_VISIBLE, 7, 172, 240, 10});
    return t;
}

const DialogTemplate kViewTemplate = ViewTemplate();
const platform::ui::DialogTemplateRegistration g_viewTemplate(CGOglViewPP::kTemplateId, kViewTemplate);

CString Number(float value) { return PageNumberText(value); }

// The map is created on first use, so it does not depend on the initialisation order of other
// source files. It does not own the pages; they enter and remove themselves.
std::map<COglContainer const*, COglViewPage*>& ViewPages() {
    static std::map<COglContainer const*, COglViewPage*> pages;
    return pages;
}

}  // namespace

// ---- Surface ----

COglSurfacePage::COglSurfacePage(COglManager& owner, COglSurface& surface)
    : CPropertyPage3d(TrivoltDLL, surface.TemplateId(), 0U), m_owner(owner), m_surface(surface) {}

// May be called before the page has been shown, when there are no controls to fill, and again
// later to refresh them.
void COglSurfacePage::Fill() {
    if (GetSafeHwnd() == nullptr)
        return;
    SetDlgItemText(COglSurface::IdTransparency, Number(m_surface.Transparency()));
    // The button is found by adding the mode to IdAreas, so the ids for areas, lines and points
    // must stay consecutive and in the order of modes 0, 1 and 2.
    CheckRadioButton(COglSurface::IdAreas, COglSurface::IdPoints, COglSurface::IdAreas + m_surface.DisplayMode());
    CheckDlgButton(COglSurface::IdNormals, m_surface.ShowNormals() ? BST_CHECKED : BST_UNCHECKED);
    auto* maps = static_cast<CComboBox*>(GetDlgItem(COglSurface::IdColourMap));
    if (maps != nullptr) {
        // The names are added on the first call only, or a second Fill would list each map twice.
        // Their position in the list is the map number that OnApply reads back.
        if (maps->GetCount() == 0)
            for (int map = 0; map < COglSurface::kMaps; ++map)
                maps->AddString(COglSurface::MapName(map));
        // A map number past the end of the list shows the first entry.
        maps->SetCurSel(m_surface.ColourMap() < maps->GetCount() ? m_surface.ColourMap() : 0);
    }
    CString precision;
    precision.Format(L"%d", m_surface.Precision());
    SetDlgItemText(COglSurface::IdPrecision, precision);
}

BOOL COglSurfacePage::OnInitDialog() {
    CPropertyPage3d::OnInitDialog();
    // Follows the base call, by which time the dialog's controls exist.
    Fill();
    return TRUE;
}

BOOL COglSurfacePage::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT const code = HIWORD(wParam);
    // Goes by the notification code and not by the control, so a further edit field or button on
    // the page enables Apply without a change here.
    if (code == EN_CHANGE || code == BN_CLICKED || code == CBN_SELCHANGE)
        SetModified(TRUE);
    return CPropertyPage3d::OnCommand(wParam, lParam);
}

// Both numbers are checked before the first setter runs, so a refused page leaves the surface as
// it was. A page without a window skips the reading, but still saves the surface's present
// settings.
BOOL COglSurfacePage::OnApply() {
    if (GetSafeHwnd() != nullptr) {
        CString text;
        GetDlgItemText(COglSurface::IdTransparency, text);
        float transparency = 0.0F;
        if (!ParsePageNumber(text, transparency) || transparency < 0.0F || transparency > 100.0F) {
            AfxMessageBox(platform::LoadLibraryString(trivolt_text::TransparencyRange), MB_ICONEXCLAMATION);
            return FALSE;
        }
        GetDlgItemText(COglSurface::IdPrecision, text);
        float precision = 0.0F;
        // Precision is a stride in whole points, so 2.5 is refused because it differs from its
        // truncated value 2.
        if (!ParsePageNumber(text, precision) || precision != std::trunc(precision) || precision < 1.0F ||
            precision > 15.0F) {
            AfxMessageBox(platform::LoadLibraryString(trivolt_text::PrecisionRange), MB_ICONEXCLAMATION);
            return FALSE;
        }
        // Mode 0, areas, holds if no button is checked.
        int mode = 0;
        for (int i = 0; i < 3; ++i)
            if (IsDlgButtonChecked(COglSurface::IdAreas + i) == BST_CHECKED)
                mode = i;
        bool const normals = IsDlgButtonChecked(COglSurface::IdNormals) == BST_CHECKED;
        auto* maps = static_cast<CComboBox*>(GetDlgItem(COglSurface::IdColourMap));
        // GetCurSel gives a negative value when nothing is selected; map 0 is taken then.
        int const map = maps != nullptr && maps->GetCurSel() >= 0 ? maps->GetCurSel() : 0;
        // The comparison has to come before the setters, which overwrite the old values.
        bool const changed = mode != m_surface.DisplayMode() || normals != m_surface.ShowNormals() ||
                             static_cast<int>(precision) != m_surface.Precision() || map != m_surface.ColourMap();
        // Transparency is compared as the alpha byte, since that is what the vertices carry. Going
        // from 50 to 50.1 percent leaves the byte at 127, so the new value is stored but the
        // surface needs no rebuild.
        unsigned char const alpha = m_surface.Alpha();
        m_surface.SetTransparency(transparency);
        m_surface.SetDisplayMode(mode);
        m_surface.SetShowNormals(normals);
        m_surface.SetPrecision(static_cast<int>(precision));
        m_surface.SetColourMap(map);
        if (changed || alpha != m_surface.Alpha())
            m_surface.MarkDirty();
    }
    // Runs after the setters, so that the saved settings are the new ones.
    m_surface.LookupSettings(lookup::write);
    m_owner.Invalidate(0);
    // Renders now, and thereby rebuilds the vertices if the surface was marked dirty above.
    m_owner.PaintWindow();
    return CPropertyPage3d::OnApply();
}

// ---- View ----

COglViewPage::COglViewPage(COglContainer& owner)
    : CPropertyPage3d(TrivoltDLL, CGOglViewPP::kTemplateId, 0U), m_owner(owner) {
    // A newer page for the same container replaces the older entry.
    ViewPages()[&owner] = this;
}

COglViewPage::~COglViewPage() {
    auto const found = ViewPages().find(&m_owner);
    // Removes the entry only while it still names this page; an older page that dies late must not
    // unregister its successor.
    if (found != ViewPages().end() && found->second == this)
        ViewPages().erase(found);
}

COglViewPage* COglViewPage::Of(COglContainer const* owner) {
    // Uses find and not the index operator, which would add a null entry for each container asked
    // about.
    auto const found = ViewPages().find(owner);
    return found != ViewPages().end() ? found->second : nullptr;
}

void COglViewPage::Fill() {
    if (GetSafeHwnd() == nullptr)
        return;
    CGOglViewPP const& view = m_owner.ViewPage();
    for (int i = 0; i < 3; ++i) {
        auto const at = static_cast<size_t>(i);
        SetDlgItemText(IdPosition + i, Number(view.position[at]));
        CString rotation;
        rotation.Format(L"%d", view.rotation[at]);
        SetDlgItemText(IdRotation + i, rotation);
        SetDlgItemText(IdDistortion + i, Number(view.distortion[at]));
        CheckRadioButton(kLabelIds[i][0], kLabelIds[i][1], kLabelIds[i][view.labelPosition[at] != 0 ? 1 : 0]);
    }
    // Orientation 0 selects the first button, any other value the second; ControlsToMembers maps
    // them back to 0 and 1.
    CheckRadioButton(IdBottomUp, IdLeftRight, view.orientation == 0 ? IdBottomUp : IdLeftRight);
}

BOOL COglViewPage::OnInitDialog() {
    CPropertyPage3d::OnInitDialog();
    for (int id = 1055; id <= 1072; ++id)
        if (CWnd* button = GetDlgItem(id))
            button->ShowWindow(SW_HIDE);
    Fill();
    return TRUE;
}

BOOL COglViewPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    UINT const code = HIWORD(wParam);
    // Reset acts on the view object at once without waiting for Apply, and discards whatever was
    // typed, because Fill then overwrites the fields. The click is fully handled here and does not
    // reach the base class.
    if (id == IdReset && code == BN_CLICKED) {
        m_owner.ViewPage().Reset();
        Fill();
        return TRUE;
    }
    if (code == EN_CHANGE || code == BN_CLICKED)
        SetModified(TRUE);
    return CPropertyPage3d::OnCommand(wParam, lParam);
}

// Reads into a copy and writes to the view only after the last field has parsed, so a false return
// leaves the view unchanged even if the first rows were good.
bool COglViewPage::ControlsToMembers() {
    CGOglViewPP& view = m_owner.ViewPage();
    CGOglViewPP typed = view;
    for (int i = 0; i < 3; ++i) {
        auto const at = static_cast<size_t>(i);
        CString text;
        GetDlgItemText(IdPosition + i, text);
        if (!ParsePageNumber(text, typed.position[at]))
            return false;
        GetDlgItemText(IdDistortion + i, text);
        if (!ParsePageNumber(text, typed.distortion[at]))
            return false;
        GetDlgItemText(IdRotation + i, text);
        float rotation = 0.0F;
        // The limit of 1e9 lies below the largest int, about 2.147e9, so the cast below cannot
        // overflow.
        if (!ParsePageNumber(text, rotation) || std::fabs(rotation) > 1e9F)
            return false;
        // Rotations are whole degrees; the fraction is cut off, so 45.9 becomes 45.
        typed.rotation[at] = static_cast<int>(rotation);
        typed.labelPosition[at] = IsDlgButtonChecked(kLabelIds[i][1]) == BST_CHECKED ? 1 : 0;
    }
    typed.orientation = IsDlgButtonChecked(IdBottomUp) == BST_CHECKED ? 0 : 1;
    // Just the edited fields are copied back; anything else in the view object stays untouched.
    view.position = typed.position;
    view.distortion = typed.distortion;
    view.rotation = typed.rotation;
    view.labelPosition = typed.labelPosition;
    view.orientation = typed.orientation;
    return true;
}

BOOL COglViewPage::OnApply() {
    // A page that never got a window has nothing to read, and the view's present values are
    // applied as they are.
    if (GetSafeHwnd() != nullptr && !ControlsToMembers()) {
        AfxMessageBox(platform::LoadLibraryString(trivolt_text::EnterNumber), MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_owner.ViewPage().ApplyToModule();
    // Shows the values as they were stored, for example a rotation without its typed fraction.
    Fill();
    // Must follow ApplyToModule, or the window would be rendered with the old view.
    m_owner.PaintWindow();
    return CPropertyPage3d::OnApply();
}
