#include "spectrogram-3d/ui/SpektroLinienPP.h"

#include "platform/core/LibraryStrings.h"

#include "spectrogram-3d/ui/GSpektrogramm.h"
#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "graphic-modules/GraphMod.h"
#include "graphic-modules/SettingsLookup.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include "platform/core/CLocale.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <cmath>
#include <cwchar>

namespace {

constexpr UINT kLinesLabel = 0xFFFF;
using LinesPage = CGSpektroLinienPP;

const DialogTemplate kLinesTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    250,
    200,
    MAKEINTRESOURCEW(45088),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, LinesPage::IdLinesOn, MAKEINTRESOURCEW(45089), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 7, 7, 200,
         10},
        {WC_BUTTON, kLinesLabel, MAKEINTRESOURCEW(45090), BS_GROUPBOX | WS_VISIBLE, 7, 22, 236, 28},
        {WC_BUTTON, LinesPage::IdFrequencies, MAKEINTRESOURCEW(45091),
         BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE | WS_GROUP, 14, 34, 80, 10},
        {WC_BUTTON, LinesPage::IdOrders, MAKEINTRESOURCEW(45092), BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE, 120, 34,
         80, 10},
        {WC_STATIC, kLinesLabel, MAKEINTRESOURCEW(45093), WS_VISIBLE, 7, 56, 236, 18},
        {WC_STATIC, kLinesLabel, MAKEINTRESOURCEW(45094), WS_VISIBLE, 7, 76, 236, 10},
        {WC_EDIT, LinesPage::IdText, L"",
         ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 88, 236,
         105},
    }};
const platform::ui::DialogTemplateRegistration g_linesTemplate(LinesPage::kTemplateId, kLinesTemplate);

bool Blank(wchar_t c) { return c == L' ' || c == L'\t'; }

enum class Row {
    Line,
    Invalid,
    NotFinite
};

// One row without its line feed: a line, a row that is none, or one whose number is not finite.
Row ParseRow(wchar_t const* row, CGSpektroLinienPP::Line& line) {
    wchar_t const* p = row;
    while (Blank(*p))
        ++p;
    if (*p == 0)
        return Row::Invalid;
    wchar_t* end = nullptr;
    float position = 0.0F;
    {
        platform::ThreadLocaleScope const neutral;
        position = std::wcstof(p, &end);
    }
    if (end == p)
        return Row::Invalid;
    if (!std::isfinite(position))
        return Row::NotFinite;
    if (!(position > 0.0F))
        return Row::Invalid;
    p = end;
    while (*p != 0 && !Blank(*p))
        ++p;
    line.position = position;
    line.colour = 0;
    if (*p == 0)
        return Row::Line;
    long long rgb[3] = {};
    for (long long& value : rgb) {
        wchar_t* after = nullptr;
        value = std::wcstoll(p, &after, 10);
        if (after == p)
            return Row::Line;
        p = after;
    }
    line.colour = static_cast<uint32_t>(rgb[0] & 0xFF) | (static_cast<uint32_t>(rgb[1] & 0xFF) << 8) |
                  (static_cast<uint32_t>(rgb[2] & 0xFF) << 16);
    return Row::Line;
}

unsigned Red(uint32_t colour) { return colour & 0xFFU; }
unsigned Green(uint32_t colour) { return (colour >> 8) & 0xFFU; }
unsigned Blue(uint32_t colour) { return (colour >> 16) & 0xFFU; }

}  // namespace

CGSpektroLinienPP::Lines CGSpektroLinienPP::ParseText(CString const& text, std::vector<CString>* refused) {
    Lines lines;
    int start = 0;
    int const length = text.GetLength();
    while (start < length) {
        int stop = text.Find(L'\n', start);
        if (stop < 0)
            stop = length;
        CString row = text.Mid(start, stop - start);
        // A carriage return before the line feed belongs to the text behind the number.
        Line line;
        Row const kind = ParseRow(row.GetString(), line);
        if (kind == Row::Line) {
            lines.push_back(line);
        } else if (kind == Row::NotFinite && refused != nullptr) {
            CString shown = row;
            shown.Trim();
            refused->push_back(shown);
        }
        start = stop + 1;
    }
    return lines;
}

CString CGSpektroLinienPP::WriteText(Lines const& lines) {
    CString text;
    platform::ThreadLocaleScope const neutral;
    for (Line const& line : lines) {
        if (line.colour != 0)
            text.AppendFormat(L"%g \t       %3d \t       %3d \t       %3d\r\n", static_cast<double>(line.position),
                              Red(line.colour), Green(line.colour), Blue(line.colour));
        else
            text.AppendFormat(L"%g\r\n", static_cast<double>(line.position));
    }
    return text;
}

CGSpektroLinienPP::CGSpektroLinienPP()
    : CPropertyPage3d(TrivoltDLL, kTemplateId, platform::LoadLibraryString(trivolt_text::LinesPageCaption)) {}

void CGSpektroLinienPP::Attach(CGraphMod* module) {
    m_module = module;
    m_edited = m_applied;
}

void CGSpektroLinienPP::TakeState(CGSpektroLinienPP const& other) {
    m_applied = other.m_applied;
    m_edited = m_applied;
    m_linesOn = other.m_linesOn;
    m_quantity = other.m_quantity;
}

void CGSpektroLinienPP::SetQuantityShown(int quantity) { m_quantity = quantity == 0 || quantity == 1 ? quantity : -1; }

void CGSpektroLinienPP::LookupParams(CString const& moduleName, int mode, CResourceSea* sea) {
    if (sea == nullptr)
        return;
    CString const options = moduleName + L"_OrdnungslinienOptionen";
    CString const list = moduleName + L"_Ordnungslinien";
    if (mode == lookup::remove) {
        sea->Delete(options);
        sea->Delete(list);
        return;
    }
    if (mode == lookup::write) {
        sea->Lookup(lookup::write, options, L"%d %d", &m_linesOn, &m_quantity);
        CResourceList rows(sea, list);
        rows.RemoveAll();
        for (Line const& line : m_applied) {
            CResourceEntry* row = rows.AddLineTail();
            if (row == nullptr)
                continue;
            row->SetFloat(line.position, 0);
            row->SetInt(static_cast<int>(Red(line.colour)), 1);
            row->SetInt(static_cast<int>(Green(line.colour)), 2);
            row->SetInt(static_cast<int>(Blue(line.colour)), 3);
        }
    } else {
        int on = m_linesOn, quantity = m_quantity;
        orbelle::LookupSettings(sea, mode, options, L"%d %d", &on, &quantity);
        m_linesOn = on != 0 ? 1 : 0;
        SetQuantityShown(quantity);
        m_applied.clear();
        if (sea->IsListEntry(list)) {
            CResourceList rows(sea, list);
            for (bool more = rows.GotoHead(); more; more = rows.GotoNext()) {
                CResourceEntry* row = rows.GetCurrentLine();
                if (row == nullptr || row->NValues() == 0)
                    continue;
                float const position = row->GetFloat(0);
                if (!std::isfinite(position) || !(position > 0.0F))
                    continue;
                auto byte = [row](unsigned index) {
                    return row->NValues() > index ? static_cast<uint32_t>(row->GetInt(index)) & 0xFFU : 0U;
                };
                m_applied.push_back({position, byte(1) | (byte(2) << 8) | (byte(3) << 16)});
            }
        }
    }
    m_edited = m_applied;
}

void CGSpektroLinienPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Check(pDX, IdLinesOn, m_linesOn);
    DDX_Radio(pDX, IdFrequencies, m_quantity);
    DDX_Text(pDX, IdText, m_text);
}

BOOL CGSpektroLinienPP::OnSetActive() {
    m_text = WriteText(m_edited);
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
    return CPropertyPage3d::OnSetActive();
}

void CGSpektroLinienPP::Normalise() {
    if (GetSafeHwnd() != nullptr)
        UpdateData(TRUE);
    std::vector<CString> refused;
    m_edited = ParseText(m_text, &refused);
    m_text = WriteText(m_edited);
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
    if (!refused.empty()) {
        CString rows;
        for (CString const& row : refused)
            rows += (rows.IsEmpty() ? L"" : L"\n") + row;
        AfxMessageBox(TrivoltFormatString(trivolt_text::LineRowsRefused, rows), MB_OK | MB_ICONEXCLAMATION);
    }
}

BOOL CGSpektroLinienPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    int const code = HIWORD(wParam);
    if ((id == IdText && code == EN_CHANGE) || (id == IdLinesOn && code == BN_CLICKED))
        SetModified(TRUE);
    if (id == IdText && code == EN_KILLFOCUS)
        Normalise();
    return CPropertyPage3d::OnCommand(wParam, lParam);
}

BOOL CGSpektroLinienPP::OnApply() {
    // The text is read too, for an Apply that came before the edit lost the focus.
    Normalise();
    m_applied = m_edited;
    if (m_module != nullptr) {
        m_module->Invalidate(1);
        if (auto* spectrogram = dynamic_cast<CGSpektrogramm*>(m_module)) {
            // A sheet's page hands its lines to the module's own.
            if (&spectrogram->LinesPage() != this)
                spectrogram->LinesPage().TakeState(*this);
            spectrogram->Informieren(lookup::write);
        } else {
            LookupParams(m_module->Name(), lookup::write, m_module->TheSea());
        }
    }
    return CPropertyPage3d::OnApply();
}

void CGSpektroLinienPP::OnReset() {
    m_edited = m_applied;
    CPropertyPage3d::OnReset();
}
