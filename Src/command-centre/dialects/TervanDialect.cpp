#include "command-centre/dialects/TervanDialect.h"

#include "command-centre/PluvetWindows.h"
#include "command-centre/decoders/VyrDecoder.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/ResultShop.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/Time.h"
#include "platform/core/Wnd.h"

#include <cwchar>

IMPLEMENT_DYNCREATE(CVyrDecoderPluginTervan, CVyrDecoderPlugin)

namespace {

wchar_t const kTervanSettings[] = L"VyrDecoderPluginTervan-Einstellungen";

wchar_t const* TervanStr(CString const& text) { return static_cast<wchar_t const*>(text); }

CString TervanKeyed(int result, CString const& keyword) {
    CString line;
    line.Format(L"<R%d>:%s", result, TervanStr(keyword));
    return line;
}

bool TervanLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool TervanInCalendar(int day, int month, int year, int hour, int minute, int second) {
    static int const days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    int const last = days[month - 1] + (month == 2 && TervanLeapYear(year) ? 1 : 0);
    return day <= last && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

}  // namespace

CVyrDecoderPluginTervan::CVyrDecoderPluginTervan() = default;

CVyrDecoderPluginTervan::~CVyrDecoderPluginTervan() {
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->ForgetDialect(*this);
}

void CVyrDecoderPluginTervan::Create(CString const& name, CModule* parent) {
    CVyrDecoderPlugin::Create(name, parent);
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        for (int i = 0; i < kOptions; ++i)
            application->LookupInt(lookup::readonly, kTervanSettings, m_options[static_cast<size_t>(i)],
                                   static_cast<unsigned>(i));
}

void CVyrDecoderPluginTervan::SetDecoder(CVyrDecoder* decoder) {
    CVyrDecoderPlugin::SetDecoder(decoder);
    if (decoder != nullptr)
        decoder->SetReadyText(L"Bereit.");
}

void CVyrDecoderPluginTervan::OnPopupDialog() {
    if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"Tervan window"))
        windows->ShowDialectWindow(*this);
}

void CVyrDecoderPluginTervan::WriteOptions() {
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        for (int i = 0; i < kOptions; ++i)
            application->LookupSetInt(kTervanSettings, m_options[static_cast<size_t>(i)], static_cast<unsigned>(i));
}

int CVyrDecoderPluginTervan::DecodeCommand(CString const& command, CString const& arguments) {
    CString name = command;
    CString rest = arguments;
    return DecodeCommandInPlace(name, rest);
}

int CVyrDecoderPluginTervan::DecodeCommandInPlace(CString& command, CString& arguments) {
    if (command.GetLength() < 2)
        return -1;
    m_hash = command[0] == L'#';
    if (m_hash)
        command = command.Mid(1);
    CString reply;
    int result = Keyword(command, arguments, reply);
    if (result < -1)
        result = Information(command, arguments, reply);
    if (result >= 0) {
        m_lastCommand = command + L" " + arguments;
        m_lastReply = reply;
        // An open window shows them, and its check boxes count from the next command on.
        if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
            windows->RefreshDialectWindow(*this);
    }
    return result < 0 ? -1 : result;
}

void CVyrDecoderPluginTervan::Reply(CString const& line) {
    CString text = (m_hash ? CString(L"#") : CString()) + line;
    ReplyText(text.Left(kReplyLimit));
}

long CVyrDecoderPluginTervan::Flow(unsigned long code, CString const& text, wchar_t const* data) {
    CCommandDispatcher* dispatcher = CommandDispatcher();
    return dispatcher != nullptr ? dispatcher->ProcessCommand(mcAblaufsteuerKommando, code, data, TervanStr(text)) : 0;
}

// -2 when the command is none of the keywords.
int CVyrDecoderPluginTervan::Keyword(CString const& command, CString const& arguments, CString& reply) {
    CVyrDecoder* decoder = Decoder();
    bool const qmr73 = decoder != nullptr && decoder->QuarnMode();
    int result = -2;
    if (command == L"RESET" || (command == L"PRUEFLAUFABBRUCH" && GetOption(AbortIsReset))) {
        Flow(7, CString());
        if (decoder != nullptr)
            decoder->SetCacheValid(false);
        result = 1;
        reply = L"<R1>:RESET";
    } else if (command == L"STATUS") {
        long const status = Flow(6, L"Details");
        reply.Format(L"<R1>:STATUS:0%d%d0%d%d00", (status & 1) != 0, (status & 2) != 0, (status & 4) != 0,
                     (status & 8) != 0);
        result = static_cast<int>(status);
    } else if (command == L"PRUEFUNGSTART") {
        Flow(20, arguments, L"Pruefverfahren");
        result = 1;
        reply = L"<R1>:PRUEFUNGSTART";
    } else if (command == L"PRUEFTYP" || command == L"INSERT") {
        CString type = arguments;
        int const bar = type.Find(L'_');
        if (GetOption(TypeWithoutSeries) && bar >= 0)
            type = type.Mid(bar + 1);
        result = static_cast<int>(Flow(1, type));
        reply = TervanKeyed(result, command);
    } else if (command == L"M4UPDATE") {
        result = 1;
        reply = TervanKeyed(result, command);
    } else if (command == L"GMVSTART") {
        result = static_cast<int>(Flow(3, arguments));
        if (result != 0 && GetOption(GmvStartMeasures))
            result = static_cast<int>(Flow(4, CString()));
        reply = TervanKeyed(result, command);
    } else if (command == L"Measure" && qmr73) {
        int const length = arguments.GetLength();
        wchar_t const first = length > 0 ? arguments[0] : 0;
        wchar_t const second = length > 1 ? arguments[1] : 0;
        unsigned long const code = first == L'1' || second == L'n' ? 4 : first == L'x' || second == L'a' ? 16 : 5;
        result = static_cast<int>(Flow(code, CString()));
        reply = code == 4 ? L"Start" : code == 16 ? L"Messung abgebrochen" : L"Messung beendet";
    } else if (command == L"GMVENDE") {
        Flow(5, CString());
        result = static_cast<int>(Flow(3, L"$Nil"));
        reply = TervanKeyed(result, command);
    } else if (command == L"EndMode") {
        result = static_cast<int>(Flow(3, L"$Nil"));
        reply = qmr73 ? (result != 0 ? L"Bereit." : L"Fehler.") : TervanKeyed(result, command);
    } else if (command == L"PRUEFUNGENDE" || command == L"PRUEFLAUFABBRUCH") {
        if (GetOption(EndWithInfoEntry)) {
            if (CWnd* main = AfxGetMainWnd())
                main->SendMessage(kEndOfTestEntryMessage, 0, 0);
            result = 1;
        } else {
            result = static_cast<int>(Flow(2, CString()));
        }
        reply = TervanKeyed(result, command);
    } else if (command == L"TERVANENTSCHEID") {
        // Without a result shop nothing is known of the test: not passed.
        CResultShop* shop = CEvStoreServer<CResultShop>::Object().Store(-1);
        int const verdict = shop != nullptr ? static_cast<int>(shop->ResultRequest(-1)) : 0;
        reply = verdict == 1                   ? L"<R1>:TERVANENTSCHEID:1:IO"
                : verdict == 0 || verdict == 3 ? L"<R1>:TERVANENTSCHEID:0:NIO"
                                               : L"<R1>:TERVANENTSCHEID:2:OB";
        result = 1;
    } else if (command == L"MESSWERT") {
        reply.Format(L"<R0>:%s n.v.", TervanStr(arguments));
        result = 1;
    } else if (command == L"MESSWERTSATZ") {
        Reply(L"<R1>");
        Reply(L"</R1>");
        reply = L"---";
        return 0;
    } else if (command == L"BERICHT") {
        result = decoder != nullptr ? decoder->OnReport(arguments) : -1;
        return result < 0 ? -2 : result;
    } else if (command == L"INIT") {
        CResourceSea* application = CSeaBase::ApplicationSea();
        auto first = [application](wchar_t const* key) {
            return application != nullptr ? application->LookupGetString(key, 0, CString()) : CString();
        };
        CString const type =
            first(L"Achstyp") + L"_" + first(L"Baumuster") + L"_" + first(L"Tellerrad") + L"&" + first(L"Ritzel");
        result = static_cast<int>(Flow(1, type));
        Flow(8, first(L"Achsnummer"));
        reply = TervanKeyed(result, type) + (result != 0 ? L"inserted" : L"not found");
    } else {
        return -2;
    }
    Reply(reply);
    return result;
}

int CVyrDecoderPluginTervan::Information(CString const& command, CString const& arguments, CString& reply) {
    static struct {
        wchar_t const* keyword;
        wchar_t const* name;
    } const named[] = {{L"AGIDENT", L"Ident"},  {L"AGTYP", L"Getriebetyp"},   {L"AGBAUM", L"Baumuster"},
                       {L"AGVAR", L"Variante"}, {L"PRUEFER", L"Pr\u00fcfer"}, {L"PTYPFGEP", L"Pr\u00fcflauf"},
                       {L"AUFTRAG", L"Auftrag"}};
    int result = -1;
    if (command == L"PRUEFINFO") {
        int const blank = arguments.Find(L' ');
        result = blank >= 1 ? SetInformation(arguments.Left(blank), arguments.Mid(blank + 1)) : 0;
    } else if (command == L"PRUEFZEIT") {
        result = SetTimestamp(arguments) ? 1 : 0;
    } else if (command == L"KOMMENTAR") {
        if (CResourceSea* messages = CSeaBase::MessagesSea())
            messages->LookupSetString(L"ArchiveInfosComment", arguments, 0);
        result = 1;
    } else {
        for (auto const& entry : named)
            if (command == entry.keyword) {
                SetInformation(entry.name, arguments);
                result = 1;
            }
    }
    if (result < 0)
        return -1;
    reply = TervanKeyed(result, command);
    Reply(reply);
    return result;
}

int CVyrDecoderPluginTervan::SetInformation(CString const& name, CString const& value) {
    if (name.IsEmpty() || value.IsEmpty())
        return 0;
    if (name == L"Ident")
        Flow(8, value);
    if (name.CompareNoCase(L"Pruefzeit") == 0 || name.CompareNoCase(L"Pr\u00fcfzeit") == 0)
        return SetTimestamp(value) ? 1 : 0;
    return static_cast<int>(Flow(20, value, TervanStr(name)));
}

bool CVyrDecoderPluginTervan::SetTimestamp(CString const& text) {
    int field[6] = {0, 0, 0, 0, 0, 0};
    int const read = std::swscanf(TervanStr(text), L"%d.%d.%d %d:%d:%d", &field[0], &field[1], &field[2], &field[3],
                                  &field[4], &field[5]);
    int year = field[2];
    if (read == 6 && year < 100)
        year += 2000;
    // Fields outside the calendar are refused like an unreadable stamp.
    if (read != 6 || !TervanInCalendar(field[0], field[1], year, field[3], field[4], field[5])) {
        PrWin::Output(PrWin::CatCommunication, L"Fehler in Timestamp: '%s'. Gelesen: %d.%d.%d %d:%d:%d\n",
                      TervanStr(text), field[0], field[1], field[2], field[3], field[4], field[5]);
        return false;
    }
    McSetInsertCandidateTime(CTime(year, field[1], field[0], field[3], field[4], field[5]));
    return true;
}
