/*
 * Moves the project settings between an options object and the application sea, and supplies the
 * time-zone list to choose from. Oeffnen fills the fields from the sea and Ok writes them back
 * under the same four names and value positions, so the two must change together. Zeitzonen and
 * ZeitzonenIndex walk one table in the same order, which lets an index from one select an entry of
 * the other.
 */
#include "presentation/engine/ProjektOptionen.h"

#include "presentation/engine/RevoraraduzoStrings.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"

namespace {

namespace text = revoraraduzo_text;

constexpr wchar_t const* kExport = L"StandardExportFormat";
constexpr wchar_t const* kCodepage = L"UseAnsiCodepage";
constexpr wchar_t const* kZeitzonenSchluessel = L"ZeitzonenOrtszeitKorrektur";
constexpr wchar_t const* kMax = L"KurvenParameterMaxImmerZeigen";

struct ZeitzonenZeile {
    wchar_t const* text;  // "%s": west or east; none: the entry of the strings table
    int minuten;
};

// Positive minutes lie west of Greenwich, so the sign is the opposite of the one in the text: "UTC
// -5h" holds 300. The value -1 marks the entry for no zone and is no offset.
constexpr ZeitzonenZeile kZeitzonen[] = {
    {nullptr, -1},
    {L"UTC -11h (%s)", 660},
    {L"UTC -10h (%s)", 600},
    {L"UTC -9h (%s)", 540},
    {L"UTC -8h (%s): PST", 480},
    {L"UTC -7h (%s): MST", 420},
    {L"UTC -6h (%s): CST", 360},
    {L"UTC -5h (%s): EST", 300},
    {L"UTC -4:30h (%s)", 270},
    {L"UTC -4h (%s)", 240},
    {L"UTC -3h (%s)", 180},
    {L"UTC -3:30h (%s)", 210},
    {L"UTC -2h (%s)", 120},
    {L"UTC -1h (%s)", 60},
    {L"UTC +0 (Greenwich)", 0},
    {L"UTC +1h (%s): MEZ", -60},
    {L"UTC +2h (%s): MESZ", -120},
    {L"UTC +3h (%s)", -180},
    {L"UTC +3:30h (%s)", -210},
    {L"UTC +4h (%s)", -240},
    {L"UTC +4:30h (%s)", -270},
    {L"UTC +5h (%s)", -300},
    {L"UTC +5:30h (%s)", -330},
    {L"UTC +6h (%s)", -360},
    {L"UTC +6:30h (%s)", -390},
    {L"UTC +7h (%s)", -420},
    {L"UTC +8h (%s): China", -480},
    {L"UTC +9h (%s): Korea, Japan", -540},
    {L"UTC +9:30h (%s)", -570},
    {L"UTC +10h (%s)", -600},
    {L"UTC +11h (%s)", -660},
    {L"UTC +12h (%s)", -720},
};

}  // namespace

void CProjektOptionen::Oeffnen(CResourceSea* application) {
    // Read ahead of the null test, so this flag is set even when there is no application sea.
    unicodeAenderbar = CSeaBase::GlobalWriteProtectionStatus() < 2;
    if (application == nullptr)
        return;
    application->LookupSetString(kExport, L"htm", 0);
    exportLayout = ExportLayoutAus(application->LookupGetString(kExport, 1, L"cols"));
    // The field's present value is passed as the default, so a fresh object starts from 0 here, 2
    // decimals and code page 0.
    rundenAn = application->LookupGetInt(kExport, 2, rundenAn);
    nachkommastellen = application->LookupGetInt(kExport, 3, nachkommastellen);
    codepage = application->LookupGetInt(kCodepage, 0, codepage);
    zeitanzeige = application->LookupGetInt(kZeitzonenSchluessel, 0, 1);
    zeitzone = application->LookupGetInt(kZeitzonenSchluessel, 1, -1);
    // The sea stores whether Max is shown and the field whether it is hidden, so the value is
    // turned round here and again in Ok.
    maxVerbergen = application->LookupGetBool(kMax, 0, false) ? 0 : 1;
}

unsigned CProjektOptionen::Ok(CResourceSea* application) const {
    // Stands before the null test, so an unusable page is reported even without a sea.
    if (!CodepageBekannt(codepage))
        return text::CodepageUngueltig;
    if (application == nullptr)
        return 0;
    application->LookupSetString(kExport, L"htm", 0);
    application->LookupSetString(kExport, exportLayout == 1 ? L"rows" : L"cols", 1);
    application->LookupSetInt(kExport, rundenAn, 2);
    application->LookupSetInt(kExport, nachkommastellen, 3);
    application->LookupSetInt(kCodepage, codepage, 0);
    application->LookupSetInt(kZeitzonenSchluessel, zeitanzeige, 0);
    application->LookupSetInt(kZeitzonenSchluessel, zeitzone, 1);
    application->LookupSetBool(kMax, maxVerbergen == 0, 0);
    return 0;
}

int CProjektOptionen::ExportLayoutAus(CString const& value) {
    return !value.IsEmpty() && (value[0] == L'r' || value[0] == L'R') ? 1 : 0;
}

// Old archives' texts are converted with this page: one the platform cannot convert would
// leave them unreadable.
bool CProjektOptionen::CodepageBekannt(int codePage) {
    // Negative numbers are sorted out before the cast, which would turn -1 into a huge unsigned
    // number; 0 is accepted without asking the platform.
    return codePage == 0 || (codePage > 0 && ::IsValidCodePage(static_cast<UINT>(codePage)));
}

std::vector<CProjektOptionen::Zeitzone> CProjektOptionen::Zeitzonen() {
    CString const west = RevoraraduzoString(text::Westen);
    CString const east = RevoraraduzoString(text::Osten);
    std::vector<Zeitzone> zones;
    for (ZeitzonenZeile const& row : kZeitzonen) {
        CString entry;
        // Rows come in three forms: no text, a text with a placeholder and a plain one. The row
        // with 60 is formatted with the western word, the one with -60 with the eastern, and the
        // Greenwich row is copied as it stands.
        if (row.text == nullptr)
            entry = RevoraraduzoString(text::ZeitzoneNichtGesetzt);
        else if (CString(row.text).Find(L"%s") >= 0)
            entry.Format(row.text, (row.minuten > 0 ? west : east).GetString());
        else
            entry = row.text;
        zones.push_back({entry, row.minuten});
    }
    return zones;
}

// Counts rows until the minutes match: -60 gives 15. Minutes -1 give index 0, the entry for no
// zone, while a result of -1 means no match.
int CProjektOptionen::ZeitzonenIndex(int minutes) {
    int index = 0;
    for (ZeitzonenZeile const& row : kZeitzonen) {
        if (row.minuten == minutes)
            return index;
        ++index;
    }
    return -1;
}
