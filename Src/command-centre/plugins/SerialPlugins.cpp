/*
 * Builds or extends serial numbers when a test object is inserted or a serial arrives. The
 * automatic plug-in raises a daily counter at the insert and later reads it while composing the
 * text, so the count must be updated before the serial is built. The date suffix plug-in sends the
 * extended serial round again as a new command, and the last plug-in only copies it. Dates come
 * from one replaceable clock shared by the whole process.
 */
#include "command-centre/plugins/SerialPlugins.h"

#include "command-centre/PluvetWindows.h"
#include "command-centre/centre/CommandCenter.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Time.h"

IMPLEMENT_DYNCREATE(CCommandCenterPluginAutoSerial, CCommandCenterPlugin)
IMPLEMENT_DYNCREATE(CCommandCenterPluginAddDate2Serial, CCommandCenterPlugin)
IMPLEMENT_DYNCREATE(CCommandCenterPluginOstigaMot, CCommandCenterPlugin)

namespace {

// The static lives inside the function, so it is constructed at first use and does not depend on
// the initialisation order of other translation units.
std::function<std::time_t()>& ClockSource() {
    static std::function<std::time_t()> source;
    return source;
}

constexpr wchar_t const* kOptionsKey = L"AutoSerialGenerator-Options";
constexpr wchar_t const* kCounterKey = L"AutoSerialGenerator-Counter";
constexpr wchar_t const* kDayKey = L"AutoSerialGenerator-Day";

}  // namespace

namespace pluvet {

void SetPluginClock(std::function<std::time_t()> source) { ClockSource() = std::move(source); }

std::tm PluginLocalTime() {
    // An empty std::function tests false, which selects the system time.
    std::time_t const now = ClockSource() ? ClockSource()() : std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's structure instead of the shared buffer that localtime uses.
    localtime_r(&now, &local);
    return local;
}

}  // namespace pluvet

// ---- automatic serial numbers ----

CCommandCenterPluginAutoSerial::~CCommandCenterPluginAutoSerial() {
    // The windows receive this object by reference when they refresh or show its dialog, so they
    // are told before it is gone.
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->ForgetDialect(*this);
}

void CCommandCenterPluginAutoSerial::LookupParams(int mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    // The positions 0 to 5 within the options key are the storage layout; renumbering them would
    // misread settings already saved.
    application->LookupInt(mode, kOptionsKey, m_settings.generateAtInsert, 0);
    application->LookupInt(mode, kOptionsKey, m_settings.withPrefix, 1);
    application->LookupString(mode, kOptionsKey, m_settings.prefix, 2);
    application->LookupInt(mode, kOptionsKey, m_settings.format, 3);
    application->LookupInt(mode, kOptionsKey, m_settings.counterDigits, 4);
    application->LookupInt(mode, kOptionsKey, m_settings.extendReceived, 5);
    application->LookupInt(mode, kCounterKey, m_counter, 0);
}

// The day is the whole date: a run a month after the last one starts a new count. Value 1 of the
// day entry holds it (yyyymmdd); value 0 keeps the day of the month as before.
void CCommandCenterPluginAutoSerial::UpdateCounter() {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    int counter = 1;
    application->LookupInt(lookup::readonly, kCounterKey, counter, 0);
    ++counter;
    std::tm const today = pluvet::PluginLocalTime();
    int const date = (today.tm_year + 1900) * 10000 + (today.tm_mon + 1) * 100 + today.tm_mday;
    // Zero matches no calendar day, so if the lookups find nothing and leave these values alone,
    // the first count is 1 and not the raised start value 2.
    int day = 0;
    int storedDate = 0;
    application->LookupInt(lookup::readonly, kDayKey, day, 0);
    CResourceEntry const* stored = application->FindEntry(kDayKey);
    // An entry with a single value holds no full date; it can only be compared by day of the
    // month.
    bool const withDate = stored != nullptr && stored->NValues() > 1;
    if (withDate)
        application->LookupInt(lookup::readonly, kDayKey, storedDate, 1);
    // With a stored date of 20240205 and today 20240305 the day is 5 in both, but the dates differ
    // and the count restarts at 1. On an equal date a stored counter of 7 becomes 8.
    if (withDate ? storedDate != date : day != today.tm_mday) {
        counter = 1;
        application->LookupSetInt(kDayKey, today.tm_mday, 0);
        application->LookupSetInt(kDayKey, date, 1);
    }
    m_counter = counter;
    application->LookupSetInt(kCounterKey, counter, 0);
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->RefreshDialectWindow(*this);
}

// Joins received text, prefix and date part in that order. With "AB", prefix "P" and format 1, 5
// March 2024 at 14:07:09 gives "ABP240305-140709".
CString CCommandCenterPluginAutoSerial::BuildSerial(wchar_t const* text, int format) const {
    if (format < 0)
        format = m_settings.format;
    CString serial = text != nullptr ? text : L"";
    if (m_settings.withPrefix != 0 && !m_settings.prefix.IsEmpty())
        serial += m_settings.prefix;
    wchar_t const* pattern = format == 0   ? L"%y%m%d-%H.%M"
                             : format == 1 ? L"%y%m%d-%H%M%S"
                             : format == 2 ? L"%y%m%d."
                                           : L"%y%m%d%H%M%S";
    serial += platform::FormatTm(pattern, pluvet::PluginLocalTime());
    if (format == 2) {
        CString counterFormat;
        // Builds the format in two passes: 4 digits give "%04d", so counter 7 ends the serial as
        // "240305.0007". The width is a minimum, so 12345 is printed in full.
        counterFormat.Format(L"%%0%dd", m_settings.counterDigits);
        CString counter;
        counter.Format(counterFormat.GetString(), m_counter);
        serial += counter;
    }
    // The cut is made at the right end, so an overlong received text costs the date and counter
    // first.
    return serial.Left(kSerialLimit);
}

bool CCommandCenterPluginAutoSerial::OnCommand(int code, void const*, wchar_t const* text, long*) {
    CCommandCenter* centre = CommandCenter();
    if (centre == nullptr)
        return false;
    // The count rises once per insert for either option. Code 8 only reads it, so several serials
    // within one run share one number.
    if (code == 1 && (m_settings.generateAtInsert != 0 || m_settings.extendReceived != 0))
        UpdateCounter();
    if (code == 1 && m_settings.generateAtInsert != 0) {
        centre->SetSerial(BuildSerial(nullptr, -1));
        return false;
    }
    if (code == 8 && m_settings.extendReceived != 0) {
        centre->SetSerial(BuildSerial(text, -1));
        return true;
    }
    return false;
}

void CCommandCenterPluginAutoSerial::OnPopupDialog() {
    if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"Automatic Serial Number"))
        windows->ShowDialectWindow(*this);
}

// ---- date suffix ----

bool CCommandCenterPluginAddDate2Serial::OnCommand(int code, void const*, wchar_t const* text, long*) {
    // The command sent below has code 8 again. While it runs, m_busy makes this method decline it,
    // which prevents an endless recursion and a second suffix.
    if (code != 8 || m_busy)
        return false;
    m_busy = true;
    std::tm const today = pluvet::PluginLocalTime();
    CString serial;
    // "AB" on 5 March 2024 becomes "AB-240305"; a null text gives "-240305".
    serial.Format(L"%s-%s%.2d%.2d", text != nullptr ? text : L"", platform::FormatTm(L"%y", today).GetString(),
                  today.tm_mon + 1, today.tm_mday);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->ProcessCommand(mcAblaufsteuerKommando, 8, nullptr, serial.GetString());
    m_busy = false;
    return true;
}

void CCommandCenterPluginAddDate2Serial::OnPopupDialog() {
    AfxMessageBox(L"This extesion adds the current date to the serial number.", MB_OK | MB_ICONINFORMATION);
}

// ---- engine number ----

bool CCommandCenterPluginOstigaMot::OnCommand(int code, void const*, wchar_t const* text, long*) {
    // A null text is stored as an empty engine number. The method returns false even after
    // copying, so it does not claim the command.
    if (code == 8 && CommandCenter() != nullptr)
        CommandCenter()->SetAdditionalInfo(L"Motornummer", text != nullptr ? text : L"");
    return false;
}

void CCommandCenterPluginOstigaMot::OnPopupDialog() {
    AfxMessageBox(L"Diese Erweiterung kopiert die Seriennummer\nin die Archiv-Zusatzinformation \"Motornummer\".",
                  MB_OK | MB_ICONINFORMATION);
}
