#include "plc-port/SerCmdTranslator.h"

#include "plc-port/PlexoWindows.h"

#include "module-framework/RawDataWires.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include <cmath>
#include <cstdint>
#include <cwchar>
#include <vector>

IMPLEMENT_DYNCREATE(CSerCmdTranslator, CModule)

namespace {

long ToLong(CString const& text) { return std::wcstol(text.GetString(), nullptr, 10); }

// The quotient of v by 256^power, 0 when the power passes every value of v.
long long DivideByPower(long long v, int power) {
    double const divisor = std::pow(256.0, power);
    if (divisor >= 9.2e18)
        return 0;
    return v / static_cast<long long>(divisor);
}

CString IndexFromSps(CResourceSea* dictionary, int byte) {
    CResourceList lines(dictionary, L"IndexFromSps");
    for (bool more = lines.GotoHead(); more; more = lines.GotoNext())
        if (CResourceEntry* line = lines.GetCurrentLine(); line->GetInt(0) == byte)
            return line->GetString(1);
    return CString();
}

int IndexToSps(CResourceSea* dictionary, CString const& word) {
    CResourceList lines(dictionary, L"IndexToSps");
    for (bool more = lines.GotoHead(); more; more = lines.GotoNext())
        if (CResourceEntry* line = lines.GetCurrentLine(); line->GetString(1) == word)
            return line->GetInt(0);
    return -1;
}

}  // namespace

CSerCmdTranslator::CSerCmdTranslator() : CModule(L"", kDefaultBitmapId) {}

CSerCmdTranslator::~CSerCmdTranslator() {
    if (plexo::PlexoWindows* windows = plexo::GetPlexoWindows())
        windows->CloseModuleWindow(*this);
}

CString CSerCmdTranslator::NextToken(CString& rest) {
    int const space = rest.Find(L' ');
    CString token;
    if (space > 0) {
        token = rest.Left(space);
        rest = rest.Mid(space + 1);
        rest.Trim();
    } else {
        token = rest;
        rest.Empty();
    }
    token.Trim();
    return token;
}

int CSerCmdTranslator::NextByte(CString& rest) {
    long const value = ToLong(NextToken(rest));
    return value < 0 ? 0 : value > 255 ? 255 : static_cast<int>(value);
}

CString CSerCmdTranslator::Translate(CResourceSea* dictionary, wchar_t const* list, CString const& text,
                                     CString const& moduleName, bool* missing) {
    if (missing != nullptr)
        *missing = false;
    CString rest = text;
    CString const key = NextToken(rest);
    CString rule;
    CString target;
    bool found = false;
    if (dictionary != nullptr) {
        CResourceList lines(dictionary, list);
        for (bool more = lines.GotoHead(); more && !found; more = lines.GotoNext()) {
            CResourceEntry* line = lines.GetCurrentLine();
            if (line->GetString(0) == key) {
                rule = line->GetString(1);
                target = line->GetString(2);
                found = true;
            }
        }
    }
    if (!found || rule.IsEmpty()) {
        PrWin::Output(PrWin::CatInternal, L"%s: Fehlender Eintrag in dictionary.sea: %s\n", moduleName.GetString(),
                      key.GetString());
        if (missing != nullptr)
            *missing = true;
        return CString();
    }
    if (rule == L"$-")
        return CString();
    if (rule.GetLength() != 5) {
        PrWin::Output(PrWin::CatInternal, L"%s: Fehlerhafter Eintrag in dictionary.sea: %s %s\n",
                      moduleName.GetString(), target.GetString(), rule.GetString());
        return target;
    }
    int count = static_cast<int>(ToLong(rule.Mid(1, 3)));
    wchar_t const letter = rule[4];
    CString result = target;
    CString stringArgument;
    long long v = 0;
    // Many "z" items overflow any integer: the accumulator wraps modulo 2^64 instead.
    uint64_t accumulated = 0;
    if (letter == L'S') {
        stringArgument = NextToken(rest);
        count = stringArgument.GetLength();
    } else if (letter == L'Z') {
        v = ToLong(NextToken(rest));
    }
    for (int i = 1; i <= count; ++i) {
        CString item;
        switch (letter) {
        case L'i': item.Format(L" %s", IndexFromSps(dictionary, NextByte(rest)).GetString()); break;
        case L'I': item.Format(L" %d", IndexToSps(dictionary, NextToken(rest))); break;
        case L'c': item.Format(L" %c", static_cast<wchar_t>(NextByte(rest))); break;
        case L'C': {
            CString const token = NextToken(rest);
            item.Format(L" %d", token.IsEmpty() ? 0 : static_cast<int>(token[0]));
            break;
        }
        case L's':
            item = CString(static_cast<wchar_t>(NextByte(rest)));
            if (i == 1)
                item = L" " + item;
            break;
        case L'S': item.Format(L" %d", static_cast<int>(stringArgument[i - 1]) & 0xFF); break;
        case L'z': accumulated = accumulated * 256u + static_cast<uint64_t>(NextByte(rest)); break;
        case L'Z': {
            long long const quotient = DivideByPower(v, count - i);
            item.Format(L" %lld", quotient);
            if (quotient != 0)
                v -= quotient * static_cast<long long>(std::pow(256.0, count - i));
            break;
        }
        default: i = count; break;
        }
        result += item;
    }
    if (letter == L'z') {
        CString tail;
        tail.Format(L" %llu", static_cast<unsigned long long>(accumulated));
        result += tail;
    }
    return result;
}

void CSerCmdTranslator::PostCreate() {
    CModule::PostCreate();
    m_dictionary = m_seaBase.CreateNewSea(L"Dictionary", L"Dictionary.sea", CSeaBase::DefaultPath(), true);
    LookupParams(lookup::read);
    CModuleInputWire::FindAndConnectInWire(this, AsCommandHandler(&CSerCmdTranslator::OnInputSps), L"InputSps", nullptr,
                                           false);
    CModuleInputWire::FindAndConnectInWire(this, AsCommandHandler(&CSerCmdTranslator::OnInputDec), L"InputDec", nullptr,
                                           false);
    m_outputSps = CModuleOutputWire::FindAndConnectOutWire(this, L"OutputSps", false);
    m_outputDec = CModuleOutputWire::FindAndConnectOutWire(this, L"OutputDec", false);
}

void CSerCmdTranslator::LookupParams(int mode) {
    CSeaBase::ApplicationSea()->LookupInt(mode, Name() + L"-Einstellungen", m_trace);
    if (m_dictionary == nullptr)
        return;
    m_dictionary->LookupInt(mode, L"CmdLen", m_cmdLen);
    if (m_cmdLen < 1 || m_cmdLen > kMaxCmdLen) {
        int const taken = m_cmdLen < 1 ? 1 : kMaxCmdLen;
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: CmdLen %d outside 1..%d, taken as %d\n",
                      Name().GetString(), m_cmdLen, kMaxCmdLen, taken);
        m_cmdLen = taken;
    }
}

long CSerCmdTranslator::OnInputSps(unsigned long length, void const* data, wchar_t const*, void const*) {
    if (data == nullptr)
        return 0;
    // A block shorter than one command would be read past its end: it is no command.
    if (length < static_cast<unsigned long>(m_cmdLen)) {
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, L"%s: PLC block of %lu bytes, CmdLen is %d\n",
                      Name().GetString(), length, m_cmdLen);
        return 0;
    }
    auto const* bytes = static_cast<unsigned char const*>(data);
    CString text;
    for (int i = 0; i < m_cmdLen; ++i)
        text.AppendFormat(L"%u ", static_cast<unsigned int>(bytes[i]));
    ProcessSpsInput(text);
    return 0;
}

void CSerCmdTranslator::ProcessSpsInput(CString const& text) {
    if (m_trace != 0)
        PrWin::Output(PrWin::CatCommunication, L"<SpsI> %s\n", text.GetString());
    CString const result = Translate(m_dictionary, L"SpsToDec", text, Name());
    if (!result.IsEmpty())
        SendToDec(result);
}

void CSerCmdTranslator::SendToDec(CString const& text) {
    if (m_trace != 0)
        PrWin::Output(PrWin::CatCommunication, L"<DecO> %s\n", text.GetString());
    // Decoders read the line from the text argument, as every port passes it.
    if (m_outputDec != nullptr)
        m_outputDec->SendData(text.GetString(), static_cast<unsigned long>(text.GetLength()), text.GetString());
}

long CSerCmdTranslator::OnInputDec(unsigned long, void const* data, wchar_t const*, void const*) {
    auto const* answer = static_cast<wchar_t const*>(data);
    if (answer == nullptr)
        return 0;
    if (m_trace != 0)
        PrWin::Output(PrWin::CatCommunication, L"<DecI> %s\n", answer);
    bool missing = false;
    CString const result = Translate(m_dictionary, L"DecToSps", CString(answer), Name(), &missing);
    // An answer the dictionary does not know must not reach the PLC as a command of zeros.
    if (!missing)
        SendToSps(result);
    return 0;
}

void CSerCmdTranslator::SendToSps(CString const& text) {
    if (m_trace != 0)
        PrWin::Output(PrWin::CatCommunication, L"<SpsO> %s\n", text.GetString());
    CString rest = text;
    // One character per byte, counted: a binary port sends the low byte of each, the zeros too.
    std::vector<wchar_t> command;
    for (int i = 0; i < m_cmdLen; ++i)
        command.push_back(static_cast<wchar_t>(NextByte(rest)));
    command.push_back(0);
    if (m_outputSps != nullptr)
        m_outputSps->SendData(command.data(), static_cast<unsigned long>(command.size()), nullptr);
}

void CSerCmdTranslator::OnPopupDialog() {
    if (plexo::PlexoWindows* windows = plexo::PlexoWindowsOrReport(L"SerCmdTranslator"))
        windows->OpenModuleWindow(*this);
}

void CSerCmdTranslator::OnDialogNotify(CDialog*, int code) {
    switch (code) {
    case 0: LookupParams(lookup::write); break;
    case 1: OnInputDec(0, m_testText.GetString(), nullptr, nullptr); break;
    case 2: SendToDec(m_testText); break;
    case 3: ProcessSpsInput(m_testText); break;
    case 4: SendToSps(m_testText); break;
    default: break;
    }
}
