#include "plc-port/ParIoDlgBits.h"

#include "plc-port/BufferManager.h"
#include "plc-port/PlexoWindows.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

bool CParIoDlgBits::ShowValue(int value) {
    if (value == m_value)
        return false;
    int const old = m_value;
    m_value = value;
    if (!m_isOpen)
        return false;
    for (int b = 0; b <= 7; ++b) {
        int const bit = (value >> b) & 1;
        bool const changed = ((old >> b) & 1) != bit;
        if (changed && m_monitor != 0)
            PrWin::Output(PrWin::CatCommunication, L"%s: %d\n", m_bitNames[static_cast<std::size_t>(b)].GetString(),
                          bit);
    }
    if (m_monitor != 0) {
        if (value != 0)
            PrWin::Output(PrWin::CatCommunication, L"%s: %d '%c'\n", m_title.GetString(), value,
                          static_cast<wchar_t>(value & 0xFF));
        else
            PrWin::Output(PrWin::CatCommunication, L"%s: %d ''\n", m_title.GetString(), value);
        PrWin::Output(L"---------------\n", PrWin::CatCommunication, PrWin::StyleLine);
    }
    return true;
}

void CParIoDlgBits::SetLabelMode(int mode) { m_viewMode = mode; }

CString const& CParIoDlgBits::Label(int bit) const {
    auto const index = static_cast<std::size_t>(bit & 7);
    return m_viewMode == 0 ? m_bitFunctions[index] : m_bitNames[index];
}

void CParIoDlgBits::SetBitName(int bit, CString const& name) {
    if (bit >= 0 && bit <= 7)
        m_bitNames[static_cast<std::size_t>(bit)] = name;
}

void CParIoDlgBits::SetBitFunction(int bit, CString const& text) {
    if (bit >= 0 && bit <= 7)
        m_bitFunctions[static_cast<std::size_t>(bit)] = text;
}

int CParIoDlgBits::DisplayState(int mode) {
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    if (preferences == nullptr || m_manager == nullptr)
        return 0;
    CString key;
    key.Format(L"%s_%d.DisplayState", m_manager->Name().GetString(), m_address);
    if (mode == lookup::write) {
        int open = m_isOpen ? 1 : 0;
        preferences->LookupInt(lookup::write, key, open);
        return open;
    }
    int stored = 0;
    preferences->LookupInt(lookup::readonly, key, stored);
    return stored;
}

CParIoDlgBits::~CParIoDlgBits() {
    // An open window opens again with the next start.
    DisplayState(lookup::write);
    if (plexo::PlexoWindows* windows = plexo::GetPlexoWindows())
        windows->CloseParIoBits(*this);
}

void CParIoDlgBits::OpenDialog() {
    m_isOpen = true;
    m_viewMode = -1;
    m_value = -1;
    if (plexo::PlexoWindows* windows = plexo::GetPlexoWindows())
        windows->OpenParIoBits(*this);
}

void CParIoDlgBits::Close() {
    m_isOpen = false;
    if (plexo::PlexoWindows* windows = plexo::GetPlexoWindows())
        windows->CloseParIoBits(*this);
}

void CParIoDlgBits::Click(int value) {
    m_value = value & 0xFF;
    if (m_manager != nullptr)
        m_manager->WriteByte(m_address, static_cast<char>(m_value));
}
