/*
 * Runs gear shifts of a test through the sequencer on flow-control code 14. "SGW" resolves the two
 * gear texts to numbers, keeps them and sends the start command; "EGW" later sends the end command
 * from the same kept numbers. When the final receipt of the end arrives, the shift steps are
 * closed, the result shop is searched for errors at the two shift locations and the verdict goes
 * to the dialect. Gears are either mode ids or physical modes with a force parameter packed in,
 * depending on m_modeIds. OnInsertCompleted must have run first, since it sets the modes and the
 * parameter base the other steps use.
 */
#include "command-centre/plugins/SgwEgwPlugin.h"

#include "command-centre/PluvetWindows.h"
#include "command-centre/centre/CommandCenter.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "evaluation/CommandCenterServer.h"
#include "evaluation/QEvStoreServer.h"
#include "evaluation/ResultShop.h"

#include "Runcible/SystemControlState.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>

// The macros let MFC create both classes at run time, which needs a default constructor. The
// second names the first as its base, so IsKindOf reports the relationship.
IMPLEMENT_DYNCREATE(CCommandCenterPluginSgwEgw, CCommandCenterPlugin)
IMPLEMENT_DYNCREATE(CCommandCenterPluginSgwEgwModeIds, CCommandCenterPluginSgwEgw)

namespace {

constexpr unsigned int kPaneGearShift = 32776;
constexpr int kShiftLocationFlag = 4;
constexpr int kRecodeBit = 0x80;
constexpr int kShiftForceInstrument = 5000;
constexpr int kShiftForceInstrumentOld = 5002;

// The messages of the first insert of the process are warnings, later ones plain lines.
bool g_firstInsert = true;

CString MessagesText(wchar_t const* key) {
    CResourceSea* messages = CSeaBase::MessagesSea();
    return messages != nullptr ? messages->LookupGetString(key, 0, CString()) : CString();
}

// Without a messages sea the value is dropped silently.
void SetMessagesInt(wchar_t const* key, int value) {
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        messages->LookupSetInt(key, value, 0);
}

// Treats a null and an empty name alike, and returns a copy that does not depend on the caller's
// pointer.
CString NameOr(wchar_t const* name, wchar_t const* fallback) {
    return name != nullptr && *name != 0 ? CString(name) : CString(fallback);
}

}  // namespace

CCommandCenterPluginSgwEgw::CCommandCenterPluginSgwEgw() = default;

CCommandCenterPluginSgwEgw::~CCommandCenterPluginSgwEgw() {
    // The windows got this object by reference, so they must drop it before it is destroyed.
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->ForgetDialect(*this);
}

// The flag is one per process and shared by all instances, so this makes the next insert of
// whichever instance print warnings again.
void CCommandCenterPluginSgwEgw::ResetFirstInsert() { g_firstInsert = true; }

void CCommandCenterPluginSgwEgw::LookupParams(int mode) {
    // The key starts with the plug-in's own name, so plug-ins with different names keep separate
    // options.
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        application->LookupInt(mode, Name() + L"-Optionen", m_separateResults, 0);
}

void CCommandCenterPluginSgwEgw::Message(int category, int style, CString const& text) const {
    PrWin::Output(text.GetString(), static_cast<PrWin::Category>(category), static_cast<PrWin::Style>(style));
}

// Publishes the current mode in the messages sea. Call it after each change of m_currentMode, or
// readers there see the old id.
void CCommandCenterPluginSgwEgw::WriteShiftingMode() const { SetMessagesInt(L"CurrentShiftingModeId", m_currentMode); }

// Finds the location that stands for shifting out of or into a gear, or -1 if there is none. The
// lowest seven bits are the gear; the bits above may carry the parameter that ShiftStart packs in,
// so 259 is looked up as gear 3.
int CCommandCenterPluginSgwEgw::ShiftLocation(int value, bool in) const {
    int const low = value & 0x7F;
    CResourceSea* messages = CSeaBase::MessagesSea();
    // The location named by this entry is passed over even when it has the shift flag.
    int const skip = messages != nullptr ? messages->LookupGetInt(L"GassenLocId", 0, 0) : 0;
    int first = -1;
    int further = -1;
    for (auto const& [key, record] : m_instance.LocationProperty()) {
        int const id = key.part[0];
        if ((record.LocationFlags & kShiftLocationFlag) == 0 || id == skip)
            continue;
        // With mode ids, odd location ids mean out and even ones in, whatever the gear. Otherwise
        // the shift code holds gear and direction: gear 3 is 6 for out and 7 for in.
        bool const matches = m_modeIds ? ((id & 1) != 0) == !in : record.ShiftCode == low * 2 + (in ? 1 : 0);
        if (!matches)
            continue;
        if (first == -1)
            first = id;
        else
            further = id;
    }
    // With more than two matches the message names the first and the last one; the first is still
    // the result.
    if (further != -1)
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"%s: Multiple Shifting Locations (%d and %d) found for PhysMode %d %s! Using first one.\n",
                      UserIfName().GetString(), first, further, low, in ? L"in" : L"out");
    return first;
}

// Prepares the plug-in for the parameter data of the inserted object: shifting mode or recode
// option first, then the key instrument. Much of this is published in the messages sea, so the
// writes come after the values are settled.
void CCommandCenterPluginSgwEgw::OnInsertCompleted() {
    // Clears the section of the previous object, so that the first "SGW" does not pick up a
    // section nobody set for this run.
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        messages->LookupSetString(L"ShiftingSection", L"", 0);
    int const style = g_firstInsert ? PrWin::StyleWarning : PrWin::StyleLine;
    if (m_modeIds) {
        // With mode ids the gears themselves are the steps, so there is no single shifting mode to
        // publish.
        m_currentMode = -1;
        WriteShiftingMode();
        bool shifting = false;
        auto const& properties = m_instance.LocationProperty();
        for (auto const& [key, name] : m_instance.Location()) {
            auto const found = properties.find(QIdx1(key.part[0]));
            if (found != properties.end() && found->second.LocationFlags == kShiftLocationFlag) {
                shifting = true;
                break;
            }
        }
        if (!shifting)
            Message(PrWin::CatParameterDataBase, style,
                    L"CCommandCenterPluginSgwEgw: no 'shifting' location defined in parameter data base!\n");
        // Reset first, because the option depends on the data base of this object and must not
        // carry over from the last one.
        m_recode = false;
        for (auto const& [key, record] : m_instance.ModeProperty())
            if ((record.ModeTypeFlags & (0x1000u | 0x10000u)) != 0 && (record.ModeOptions & kRecodeBit) != 0) {
                m_recode = true;
                break;
            }
        if (m_recode)
            Message(PrWin::CatParameterDataBase, style, L"CCommandCenterPluginSgwEgw: Recode option active\n");
    } else {
        std::vector<int> shifting;
        for (auto const& [key, record] : m_instance.ModeProperty())
            if (m_instance.ModeIsOfType(record, QVModeProps::modeShifting))
                shifting.push_back(key.part[0]);
        // A single shifting mode is taken as it is. Among several, only id 100 with the name
        // "Shifting" is accepted as default; in the remaining cases both mode ids keep their
        // values and only a message is printed.
        if (shifting.size() == 1) {
            m_currentMode = m_defaultMode = shifting.front();
        } else if (shifting.empty()) {
            // This message is a warning at every insert, while the others drop to plain lines
            // after the first one.
            Message(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                    L"CCommandCenterPluginSgwEgw: no 'Shifting' mode (type 128) defined in parameter data base!\n");
        } else if (std::find(shifting.begin(), shifting.end(), 100) != shifting.end() &&
                   NameOr(m_instance.ModeName(100), L"") == L"Shifting") {
            m_currentMode = m_defaultMode = 100;
            Message(PrWin::CatParameterDataBase, style,
                    L"CCommandCenterPluginSgwEgw: more than one 'Shifting' mode (type 128) defined in parameter data "
                    L"base! Using default 100: \u00bbShifting\u00ab.\n");
        } else {
            Message(PrWin::CatParameterDataBase, style,
                    L"CCommandCenterPluginSgwEgw: more than one 'Shifting' mode (type 128) defined in parameter data "
                    L"base!\n");
        }
        WriteShiftingMode();
    }
    // Remembers the first parameter met for each of the two instruments. Instrument 5000 wins if
    // both exist; 5002 is used only without it.
    int lowest[2] = {-1, -1};
    for (auto const& [key, record] : m_instance.InstrumentParam()) {
        int const slot = record.InstrumentId == kShiftForceInstrument      ? 0
                         : record.InstrumentId == kShiftForceInstrumentOld ? 1
                                                                           : -1;
        if (slot >= 0 && lowest[slot] == -1)
            lowest[slot] = key.part[0];
    }
    if (lowest[0] != -1) {
        m_keyInstrument = kShiftForceInstrument;
        // The base lies one below the first parameter, so that parameter gets offset 1 and offset
        // 0 stays free for "no parameter". With first parameter 41 the base is 40 and parameter 42
        // has offset 2.
        m_keyParamBase = lowest[0] - 1;
    } else if (lowest[1] != -1) {
        m_keyInstrument = kShiftForceInstrumentOld;
        m_keyParamBase = lowest[1] - 1;
    } else {
        Message(PrWin::CatParameterDataBase, style,
                L"CCommandCenterPluginSgwEgw: No Shift Force key instrument found in parameter database.\n");
    }
    SetMessagesInt(L"SGW-EGW-TSO.KeyInstrument", m_keyInstrument);
    SetMessagesInt(L"SGW-EGW-TSO.KeyParamBase", m_keyParamBase);
    // Cleared last, so that all messages of this first insert share the warning style.
    g_firstInsert = false;
}

// Dispatches on the command text. Outside a test run the command is still claimed, with result 0;
// an unknown text inside a run returns false and leaves the result untouched.
bool CCommandCenterPluginSgwEgw::OnCommand(int code, void const* data, wchar_t const* text, long* result) {
    if (code != 14)
        return false;
    CCommandCenter* centre = CommandCenter();
    CString const command = text != nullptr ? text : L"";
    if (centre == nullptr || !centre->Inserted()) {
        *result = 0;
        if (centre != nullptr && centre->VerboseSetting(0) == 1)
            PrWin::Output(PrWin::CatCommunication, L"MCC+ SgwEgw: %s -- ignored (not inside test run)\n",
                          command.GetString());
        return true;
    }
    // The data is a ShiftTexts for "SGW" and "RGW", but the shift code itself for the replay. The
    // pointer must therefore not be read before the text has been matched.
    auto const* texts = static_cast<ShiftTexts const*>(data);
    bool matched = true;
    if (command == CSgwEgwMachine::SgwText) {
        if (texts == nullptr) {
            // Nothing to shift between: refused like an "SGW" without its gears.
            *result = 0;
        } else {
            if (!m_modeIds) {
                // A section set since the insert selects the shifting mode of this shift. An
                // unknown section name falls back to the default mode, and an empty one keeps the
                // current mode.
                CString const section = MessagesText(L"ShiftingSection");
                if (!section.IsEmpty()) {
                    int const mode = m_instance.ModeId(section.GetString());
                    m_currentMode = mode != -1 ? mode : m_defaultMode;
                    WriteShiftingMode();
                }
            }
            ShiftStart(*texts);
            *result = 1;
            StatusBarInfo::PostStatusBarInfo(kPaneGearShift, CSgwEgwMachine::SgwText, 0);
        }
    } else if (command == CSgwEgwMachine::EgwText) {
        // Uses the numbers kept by the last "SGW". The verdict is not known yet; it follows from
        // OnFinalReceipt, so the result here is 0.
        centre->SendSequencerCommand(
            CControlSequencerCommand(CSgwEgwMachine::EgwText, CSgwEgwMachine::CodeForEGW(m_outValue, m_inValue), -1),
            &CCommandCenter::OnPluginFinalReceipt, nullptr);
        *result = 0;
        StatusBarInfo::PostStatusBarInfo(kPaneGearShift, CSgwEgwMachine::EgwText, 0);
    } else if (command == L"Replay SGW/EGW") {
        // The integer travels in the pointer value itself, so nothing is dereferenced.
        int shift = static_cast<int>(reinterpret_cast<intptr_t>(data));
        if (m_recode)
            shift = Recode(shift);
        bool const sgw = CSgwEgwMachine::IsSGW(shift);
        wchar_t const* name = sgw ? CSgwEgwMachine::SgwText : CSgwEgwMachine::EgwText;
        // Only a replayed start asks for the first receipt, as in the live commands. The kept gear
        // numbers are not changed by a replay.
        centre->SendSequencerCommand(CControlSequencerCommand(name, shift, -1), &CCommandCenter::OnPluginFinalReceipt,
                                     sgw ? &CCommandCenter::OnPluginFirstReceipt : nullptr);
        StatusBarInfo::PostStatusBarInfo(kPaneGearShift, name, 0);
    } else if (command == L"RGW") {
        *result = texts != nullptr ? ShiftResult(texts->out) : 0;
    } else {
        matched = false;
    }
    if (matched && centre->VerboseSetting(0) == 1)
        PrWin::Output(PrWin::CatCommunication, L"MCC+ SgwEgw: %s\n", command.GetString());
    return matched;
}

// Splits a suffix off the gear text and returns the parameter it selects. "3.K" becomes "3", and
// the first parameter of the key instrument whose name contains ".K" is returned. Without a dot,
// or with one at the very start, the text stays whole and the fallback applies. A suffix that
// matches nothing gives -1, not the fallback, and the text is cut all the same.
int CCommandCenterPluginSgwEgw::SuffixParameter(CString& text, int fallback) const {
    int const dot = text.Find(L'.');
    if (dot <= 0)
        return fallback;
    CString const suffix = text.Mid(dot);
    text = text.Left(dot);
    for (auto const& [key, record] : m_instance.InstrumentParam())
        if (record.InstrumentId == m_keyInstrument && std::wcsstr(record.Name, suffix.GetString()) != nullptr)
            return key.part[0];
    return -1;
}

// Resolves both gears, shows them and sends the start command. The texts are taken by value
// because they are extended or cut here. The centre is not checked again, since OnCommand has
// already done so.
void CCommandCenterPluginSgwEgw::ShiftStart(ShiftTexts texts) {
    CCommandCenter* centre = CommandCenter();
    bool const debug = centre->VerboseSetting(1) == 1;
    if (m_modeIds) {
        CString const section = MessagesText(L"ShiftingSection");
        if (!section.IsEmpty()) {
            // The section becomes part of the mode name: gear "3" in section "Up" is looked up as
            // "3-Up".
            texts.out += L"-" + section;
            texts.in += L"-" + section;
        }
        m_outValue = m_instance.ModeId(texts.out.GetString());
        m_inValue = m_instance.ModeId(texts.in.GetString());
        m_last = {NameOr(m_instance.ModeName(m_outValue), L""), L"-", NameOr(m_instance.ModeName(m_inValue), L""),
                  L"-"};
        if (debug) {
            PrWin::Output(PrWin::CatDebugging, L"SGW command %s [%d]", texts.out.GetString(), m_outValue);
            PrWin::Output(PrWin::CatDebugging, L" -> %s [%d] received\n", texts.in.GetString(), m_inValue);
        }
    } else {
        // The first parameter of the key instrument serves gears that come without a suffix; it
        // stays -1 if the instrument has none.
        int parameter = -1;
        for (auto const& [key, record] : m_instance.InstrumentParam())
            if (record.InstrumentId == m_keyInstrument) {
                parameter = key.part[0];
                break;
            }
        // Kept for the debug line, because SuffixParameter cuts the text.
        CString const received = texts.out;
        int const outParameter = SuffixParameter(texts.out, parameter);
        int const inParameter = SuffixParameter(texts.in, parameter);
        m_outValue = m_instance.PhysModeId(texts.out.GetString());
        m_inValue = m_instance.PhysModeId(texts.in.GetString());
        auto parameterName = [&](int id) {
            return id == -1 ? CString(L"?") : NameOr(m_instance.InstrumentParamName(id), L"?");
        };
        auto physName = [&](int id) { return id == -1 ? CString(L"?") : NameOr(m_instance.PhysModeName(id), L"?"); };
        // The names must be taken before the parameter is packed in below, as the packed number is
        // no longer a plain physical mode id.
        m_last = {physName(m_outValue), parameterName(outParameter), physName(m_inValue), parameterName(inParameter)};
        if (debug) {
            if (outParameter != -1)
                PrWin::Output(PrWin::CatDebugging, L"SGW command %s [%d] <param [%d]>", received.GetString(),
                              m_outValue, outParameter);
            else
                PrWin::Output(PrWin::CatDebugging, L"SGW command %s [%d] <param ?>", received.GetString(), m_outValue);
            if (inParameter != -1)
                PrWin::Output(PrWin::CatDebugging, L" -> %s [%d] <param [%d]> received\n", texts.in.GetString(),
                              m_inValue, inParameter);
            else
                PrWin::Output(PrWin::CatDebugging, L" -> %s [%d] <param ?> received\n", texts.in.GetString(),
                              m_inValue);
        }
        // Puts the parameter offset above the seven gear bits: gear 3 with offset 2 becomes 3 + 2
        // * 128 = 259. The mask limits the offset to eight bits. An unknown gear of -1 has all
        // bits set already and stays -1.
        if (outParameter != -1)
            m_outValue |= ((outParameter - m_keyParamBase) & 0xFF) * 128;
        if (inParameter != -1)
            m_inValue |= ((inParameter - m_keyParamBase) & 0xFF) * 128;
    }
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->RefreshDialectWindow(*this);
    centre->SendSequencerCommand(
        CControlSequencerCommand(CSgwEgwMachine::SgwText, CSgwEgwMachine::CodeForSGW(m_outValue, m_inValue), -1),
        &CCommandCenter::OnPluginFinalReceipt, &CCommandCenter::OnPluginFirstReceipt);
}

// Translates a recorded shift from physical modes to mode ids. If both gears lie within 0 to 127
// the code is returned unchanged; if only one is outside, both are translated.
int CCommandCenterPluginSgwEgw::Recode(int code) const {
    int values[2] = {CSgwEgwMachine::PhysMode1FromCode(code), CSgwEgwMachine::PhysMode2FromCode(code)};
    if (values[0] >= 0 && values[0] <= 127 && values[1] >= 0 && values[1] <= 127)
        return code;
    for (int& value : values) {
        // For example 130 is reduced to physical mode 2. Among several modes with the recode bit
        // and that physical mode the last one met wins, and without a match the gear becomes -1.
        int const physical = value & 0x7F;
        int recoded = -1;
        for (auto const& [key, record] : m_instance.ModeProperty())
            if ((record.ModeOptions & kRecodeBit) != 0 && record.PhysModeId == physical)
                recoded = key.part[0];
        value = recoded;
    }
    // Start and end codes are built differently, so the kind of the original code decides which
    // form is rebuilt.
    return CSgwEgwMachine::IsSGW(code) ? CSgwEgwMachine::CodeForSGW(values[0], values[1])
                                       : CSgwEgwMachine::CodeForEGW(values[0], values[1]);
}

// Answers "RGW" for one gear and direction: "-3" asks about shifting out of gear 3, "3" about
// shifting into it. The result is 2 when there is no shop to judge by.
int CCommandCenterPluginSgwEgw::ShiftResult(CString text) const {
    bool const in = !(text.GetLength() > 0 && text[0] == L'-');
    if (!in)
        text = text.Mid(1);
    CResultShop* shop = CEvStoreServer<CResultShop>::Object().Store(-1);
    if (shop == nullptr)
        return 2;
    // With mode ids a single stored error of this mode at the shift location gives 0; no such
    // error gives 1.
    if (m_modeIds) {
        int const mode = m_instance.ModeId(text.GetString());
        int const location = ShiftLocation(mode, in);
        for (auto const& [key, error] : shop->ErrorList())
            if (key.part[0] == mode && key.part[3] == location)
                return 0;
        return 1;
    }
    int const location = ShiftLocation(m_instance.PhysModeId(text.GetString()), in);
    // Without a shift location there is nothing to judge; the shop would take location -1 for
    // the whole object.
    if (location == -1)
        return 2;
    int severity = 1;
    return static_cast<int>(shop->GetResultForLocation(location, &severity));
}

// Ends one shift step: the evaluation server is told first, then the modules are told that the
// measurement is finished, and the report is refreshed last.
void CCommandCenterPluginSgwEgw::EndStep(int mode, int physOut, int physIn) const {
    CCommandCenter* centre = CommandCenter();
    LONG triple[3] = {mode, physOut, physIn};
    _variant_t payload;
    // The variant only borrows the local array, so a receiver that needs the three numbers after
    // the call must copy them.
    payload.vt = VT_BYREF | VT_I4;
    payload.plVal = triple;
    CCommandCenterServer::Server().Message(QEval::se_end_shiftlane, payload);
    // Emptied so that the variant's destructor finds nothing left to release.
    payload.vt = VT_EMPTY;
    if (CCommandDispatcher* dispatcher = centre->CommandDispatcher())
        dispatcher->ProcessCommand(mcMeasureFinished, static_cast<unsigned long>(mode), nullptr, nullptr);
    centre->RefreshReport(mode, 14);
}

// Handles the end of a shift only; the final receipt of a start returns false. The steps are
// closed before the shop is read, so errors entered while they close still count in the verdict.
bool CCommandCenterPluginSgwEgw::OnFinalReceipt(CControlSequencerCommand const& command) {
    CCommandCenter* centre = CommandCenter();
    if (command.Command() != CSgwEgwMachine::EgwText || centre == nullptr)
        return false;
    int const code = static_cast<int>(command.NumArg());
    int const m1 = CSgwEgwMachine::PhysMode1FromCode(code);
    int const m2 = CSgwEgwMachine::PhysMode2FromCode(code);
    // By default both gears belong to the one shifting mode, so a equals b and a single step is
    // ended. With mode ids each gear is its own step.
    int a = m_currentMode;
    int b = m_currentMode;
    int p1 = m1;
    int p2 = m2;
    if (m_modeIds) {
        a = m1;
        b = m2;
        // A mode without properties reports physical mode -1.
        auto physical = [&](int mode) {
            auto const& properties = m_instance.ModeProperty();
            auto const found = properties.find(QIdx1(mode));
            return found != properties.end() ? static_cast<int>(found->second.PhysModeId) : -1;
        };
        p1 = physical(a);
        p2 = physical(b);
    }
    // The step of the gear left ends before that of the gear entered. Equal ids are ended once, by
    // the second call, and -1 is skipped.
    if (a != -1 && a != b)
        EndStep(a, p1, p2);
    if (b != -1)
        EndStep(b, p1, p2);
    int const outLocation = ShiftLocation(m1, false);
    int const inLocation = ShiftLocation(m2, true);
    // Only the first error for each direction is kept; its presence decides the verdict and its
    // code is used for the debug line.
    QEvStoreError const* outError = nullptr;
    QEvStoreError const* inError = nullptr;
    if (CResultShop* shop = CEvStoreServer<CResultShop>::Object().Store(-1))
        for (auto const& [key, error] : shop->ErrorList()) {
            if (outError == nullptr && key.part[0] == a && key.part[3] == outLocation)
                outError = &error;
            if (inError == nullptr && key.part[0] == b && key.part[3] == inLocation)
                inError = &error;
        }
    int const outOk = outError == nullptr ? 1 : 0;
    int const inOk = inError == nullptr ? 1 : 0;
    // Holds the overall verdict, then out, then in: an error only when shifting out gives 0, 0, 1.
    int results[3] = {outOk & inOk, outOk, inOk};
    if (centre->VerboseSetting(1) == 1) {
        PrWin::Output(PrWin::CatDebugging, L"EGW-R\u00fcckruf erhalten, Ergebnis ist %d", results[0]);
        if (outError != nullptr)
            PrWin::Output(PrWin::CatDebugging, L" ('raus Fehlercode %d).", static_cast<int>(outError->Code));
        if (inError != nullptr)
            PrWin::Output(PrWin::CatDebugging, L" ('rein Fehlercode %d).", static_cast<int>(inError->Code));
        PrWin::Output(PrWin::CatDebugging, L".\n");
    }
    // The overall verdict always travels as the number. The array is passed only if separate
    // results are configured, and it lives on the stack, so a receiver must read it during the
    // call.
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->ProcessCommand(L"CC-SGW-EGW-R\u00fcckruf", static_cast<unsigned long>(results[0]),
                                   m_separateResults != 0 ? results : nullptr, CSgwEgwMachine::EgwText);
    StatusBarInfo::PostStatusBarInfo(kPaneGearShift, L"", 0);
    return true;
}

// Claims the first receipts of both commands without further work; the evaluation waits for the
// final receipt of the end.
bool CCommandCenterPluginSgwEgw::OnFirstReceipt(CControlSequencerCommand const& command) {
    return command.Command() == CSgwEgwMachine::SgwText || command.Command() == CSgwEgwMachine::EgwText;
}

void CCommandCenterPluginSgwEgw::OnPopupDialog() {
    if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"SGW/EGW Plugin Settings"))
        windows->ShowDialectWindow(*this);
}
