/*
 * Moves a value between the object and its data modules, one portion per command pulse.
 * ExecuteCommand calls the derived TransferStep, and only when that returns true does it count the
 * step and raise the strobe; phase 1 drops the strobe and, once finished, issues the finish
 * command a single time. The step counter is the shared state: it selects the digits or characters
 * to move and, through UnderWay, blocks new values during a transfer. The derived ReadParams run
 * the base one first because their checks and steps use its settings.
 */
#include "parallel-plc/MuxData.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include <algorithm>
#include <climits>
#include <cstdint>

IMPLEMENT_DYNAMIC(CMuxData, CParIoModule)
IMPLEMENT_DYNCREATE(CMuxDataInteger, CParIoModule)
IMPLEMENT_DYNCREATE(CMuxDataString, CParIoModule)

// ---- CMuxData ----

void CMuxData::ReadParams() {
    CResourceSea* sea = Image()->ConfigurationSea();
    CString const strobe = sea->LookupGetString(Name() + L"_StrobeParams", 0, CString());
    m_strobe = PlaceOf(strobe);
    sea->LookupInt(lookup::readonly, Name() + L"_StrobeParams", m_strobeLevel, 1);

    int steps = 0;
    int finished = 0;
    sea->LookupInt(lookup::readonly, Name() + L"_TransferParams", steps, 0);
    sea->LookupInt(lookup::readonly, Name() + L"_TransferParams", finished, 1);
    if (steps < 0) {
        m_stopAtEmpty = false;
        // A count of -4 becomes 4 steps. INT_MIN has no positive counterpart in an int, so the
        // largest int takes its place.
        steps = steps == INT_MIN ? INT_MAX : -steps;
    }
    m_stepsTotal = steps;
    // A nonzero flag counts as finished from the start: the first release already issues the
    // finish command, and SetValue stays open until a reset clears the flag.
    m_finished = finished != 0;
    ReadInt(L"_DoInput", m_input);

    CString reset;
    if (ReadText(L"_CmdReset", reset, kObjectNameChars) && !reset.IsEmpty())
        AddOwn(L"Process." + reset, &CMuxData::OnReset);
    ReadText(L"_CmdFinished", m_finishCommand, kObjectNameChars);
}

void CMuxData::ReadModules(wchar_t const* missing) {
    CResourceList lines(Image()->ConfigurationSea(), Name() + L"_Params");
    for (bool more = lines.GotoHead(); more && static_cast<int>(m_modules.size()) < kMaxModules;
         more = lines.GotoNext()) {
        CString const name = lines.GetCurrentLine()->GetString(0);
        CParIoModule* module = name.GetLength() <= kObjectNameChars ? FindParIoModule(name) : nullptr;
        if (module == nullptr)
            Report(missing, name);
        // A missing module is kept as a null entry so that the modules after it keep their digit
        // or text position; the transfer steps skip it.
        m_modules.push_back(module);
    }
    if (m_modules.empty())
        Report(L": No DataModule found\n");
}

void CMuxData::Strobe(bool active) {
    // Any nonzero level counts as 1, and the idle strobe is the opposite. With level 0 an active
    // strobe writes 0 and an idle one 1.
    int const level = m_strobeLevel != 0 ? 1 : 0;
    Image()->SetBit(pluvar::ByteOf(m_strobe), pluvar::BitOf(m_strobe), active ? level : 1 - level);
}

long CMuxData::ExecuteCommand(int phase, CCallCmd* command) {
    if (phase != 1) {
        // Once all steps are done, further pulses move nothing and raise no strobe until OnReset
        // sets the counter back.
        if (m_stepsDone < m_stepsTotal && TransferStep()) {
            ++m_stepsDone;
            Strobe(true);
            if (m_stepsDone == m_stepsTotal)
                m_finished = true;
        }
        return 1;
    }
    Strobe(false);
    if (m_finished && !m_finishIssued && !m_finishCommand.IsEmpty()) {
        // Set before the call, so a nested phase 1 cannot issue the finish command again.
        m_finishIssued = true;
        DoOwnCommand(L"CallCmd", 0, command, m_finishCommand);
    }
    return 1;
}

long CMuxData::OnReset(unsigned long, void const*, wchar_t const*, void const*) {
    m_stepsDone = 0;
    m_finished = false;
    m_finishIssued = false;
    if (Image() != nullptr)
        Strobe(false);
    return 1;
}

// ---- CMuxDataInteger ----

long long CMuxDataInteger::Power(int base, int exponent) {
    // Base 1 returns at once, which spares a loop over a possibly huge step count.
    if (base == 1 || exponent <= 0)
        return 1;
    long long result = 1;
    for (int k = 0; k < exponent; ++k) {
        result *= base;
        // Testing after each product keeps the next one within 64 bits. 0 can mark the overflow
        // because a power of a base of at least 1 is never 0.
        if (result > INT_MAX)
            return 0;
    }
    return result;
}

void CMuxDataInteger::ReadParams() {
    CMuxData::ReadParams();
    ReadModules(L": DataModule %s not found, reading 0\n");
    CResourceSea* sea = Image()->ConfigurationSea();
    sea->LookupInt(lookup::readonly, Name() + L"_Multiplyer", m_moduleBase, 0);
    sea->LookupInt(lookup::readonly, Name() + L"_Multiplyer", m_stepBase, 1);
    // Digits need bases of at least 1, and the weight of the last step and of the last module
    // must fit the value: otherwise a step would divide by zero or overflow.
    int const lastModule = static_cast<int>(m_modules.size()) - 1;
    if (m_moduleBase < 1 || m_stepBase < 1 || Power(m_stepBase, m_stepsTotal - 1) == 0 ||
        Power(m_moduleBase, lastModule) == 0) {
        Report(L": Invalid multiplier %d %d for %d steps of %d modules\n", m_moduleBase, m_stepBase, m_stepsTotal,
               lastModule + 1);
        m_valid = false;
    }
}

bool CMuxDataInteger::TransferStep() {
    if (m_modules.empty() || !m_valid)
        return false;
    // With module base 10, step base 100 and two modules, 1234 goes out as 4 and 3 in step 0
    // (weight 1) and as 2 and 1 in step 1 (weight 100). Input reverses this: 34 * 1 + 12 * 100 =
    // 1234.
    long long const stepWeight = Power(m_stepBase, m_stepsDone);
    if (m_input == 0) {
        long long q = m_value / stepWeight;
        for (CParIoModule* module : m_modules) {
            if (module != nullptr)
                module->SetValue(static_cast<int>(q % m_moduleBase));
            q /= m_moduleBase;
        }
        return true;
    }
    // Input adds up over the steps, so the first one must drop the previous value.
    if (m_stepsDone == 0)
        m_value = 0;
    // Sums beyond 32 bits wrap, as the PLC's own 32-bit arithmetic does.
    uint64_t portion = 0;
    uint64_t weight = 1;
    for (CParIoModule* module : m_modules) {
        if (module != nullptr)
            portion += static_cast<uint64_t>(static_cast<int64_t>(module->GetValue())) * weight;
        weight *= static_cast<uint64_t>(m_moduleBase);
    }
    uint64_t const sum =
        static_cast<uint64_t>(static_cast<int64_t>(m_value)) + portion * static_cast<uint64_t>(stepWeight);
    m_value = static_cast<int>(static_cast<uint32_t>(sum));
    return true;
}

void CMuxDataInteger::SetValue(int value) {
    // A value set in the middle of a transfer is dropped, so that all steps take their digits from
    // the same number.
    if (!UnderWay())
        m_value = value;
}

// ---- CMuxDataString ----

void CMuxDataString::ReadParams() {
    CMuxData::ReadParams();
    ReadModules(L": DataModule %s not found\n");
    // Read into a local so that an invalid number leaves the member at its default of 1.
    int chars = m_charsPerModule;
    if (ReadInt(L"_CharsPerModule", chars)) {
        if (chars < 1)
            Report(L": Invalid CharsPerModule %d, 1 used\n", chars);
        else
            m_charsPerModule = chars;
    }
}

bool CMuxDataString::TransferStep() {
    if (m_modules.empty())
        return false;
    long long const c = m_charsPerModule;
    if (m_input != 0) {
        if (m_stepsDone == 0)
            m_text.Empty();
        for (CParIoModule* module : m_modules)
            if (module != nullptr)
                m_text += module->GetValueString().Left(m_charsPerModule);
        return true;
    }
    long long const count = static_cast<long long>(m_modules.size());
    long long const length = m_text.GetLength();
    CString portion;
    for (long long i = 0; i < count; ++i) {
        // With two modules of 2 characters, "ABCDEFG" goes out as "AB" and "CD", then from start 4
        // as "EF" and "G". The product is formed in 64 bits, and only a start inside the text is
        // cast back to int.
        long long const start = (static_cast<long long>(m_stepsDone) * count + i) * c;
        portion = start < length ? m_text.Mid(static_cast<int>(start), static_cast<int>(std::min(c, length - start)))
                                 : CString();
        if (CParIoModule* module = m_modules[static_cast<std::size_t>(i)])
            module->SetValueString(portion);
    }
    return m_stopAtEmpty || !portion.IsEmpty();
}

void CMuxDataString::SetValueString(CString text) {
    if (!UnderWay())
        m_text = text;
}
