/*
 * Holds the rows of the I/O dialog in plain vectors and filters them by side, view and range.
 * Function values are pushed in through SetFunctionRow, while RefreshByteList pulls bytes from the
 * manager; neither changes a row unless the dialog is open. New function rows go to the end of
 * their list and are put in order later by SortFunctionLists. A click is stored by
 * ClickFunctionRow and handed back as the return value of a later SetFunctionRow call for that
 * row.
 */
#include "plc-port/BufferManagerDlg.h"

#include "plc-port/BufferManager.h"
#include "plc-port/PlexoWindows.h"

#include <algorithm>
#include <cmath>

CBufferManagerDlg::~CBufferManagerDlg() {
    if (plexo::PlexoWindows* windows = plexo::GetPlexoWindows())
        windows->CloseBufferManager(*this);
}

void CBufferManagerDlg::Open(CBufferManager* manager) {
    m_manager = manager;
    m_isOpen = true;
    if (plexo::PlexoWindows* windows = plexo::GetPlexoWindows())
        windows->OpenBufferManager(*this);
}

// The rows stay in their lists; SetFunctionRow and RefreshByteList stop updating them until the
// next Open.
void CBufferManagerDlg::OnCancel() {
    m_isOpen = false;
    if (plexo::PlexoWindows* windows = plexo::GetPlexoWindows())
        windows->CloseBufferManager(*this);
}

void CBufferManagerDlg::ClearLists(int side) {
    FunctionList(side > 0 ? 1 : -1).clear();
    ByteList(side > 0 ? 1 : -1).clear();
}

// The sign of the key picks the side: 2.5 is an input row, -2.5 an output row, and 0 goes to the
// outputs. A side that shows bytes takes no function rows. Returns 1 if the user had clicked this
// row, else 0.
int CBufferManagerDlg::SetFunctionRow(float key, wchar_t const* info, wchar_t const* value) {
    bool const input = key > 0;
    if ((input ? m_inView : m_outView) != 0 || !m_isOpen)
        return 0;
    // Written so that a NaN key lies in no range.
    if (input ? !(m_inFrom <= key && key <= m_inTo) : !(m_outFrom <= -key && -key <= m_outTo))
        return 0;
    // Converting a float that int cannot hold is undefined, so huge and infinite keys are refused
    // before the cast. The limit is the largest float below 2^31.
    float const magnitude = std::fabs(key);
    if (!(magnitude * 100.0f < 2147483520.0f))
        return 0;
    int const rowKey = static_cast<int>(magnitude * 100.0f);
    CString const infoText(info != nullptr ? info : L"");
    CString const valueText = value != nullptr && value[0] != 0 ? CString(value) : CString(L"''");
    std::vector<Row>& rows = FunctionList(input ? 1 : -1);
    // The info text is part of the identity, so two functions at the same address keep separate
    // rows.
    auto found = std::find_if(rows.begin(), rows.end(),
                              [&](Row const& row) { return row.key == rowKey && row.columns[1] == infoText; });
    bool const added = found == rows.end();
    if (added) {
        rows.emplace_back();
        found = rows.end() - 1;
        (input ? m_sortIn : m_sortOut) = true;
    }
    if (added || found->columns[2] != valueText) {
        found->key = rowKey;
        found->columns[0].Format(L"%.1f", static_cast<double>(magnitude));
        found->columns[1] = infoText;
        found->columns[2] = valueText;
    }
    // The click is used up by the first matching call, so it is reported once.
    if (m_clickedKey == rowKey && m_clickedInfo == infoText) {
        m_clickedKey = 0;
        m_clickedInfo.Empty();
        return 1;
    }
    return 0;
}

namespace {

// A range value as a byte number: no image has bytes beyond the largest length.
int ByteNumber(float value) {
    // Clamping comes before the cast and also bounds the loop in RefreshByteList: an upper value
    // of 1e9 becomes 8192.
    float const limit = static_cast<float>(CBufferManager::kMaxImageLength);
    return static_cast<int>(std::clamp(value, -limit, limit));
}

}  // namespace

// Returns 1 when the side is in byte view, even if no row changed, and 0 when there is nothing to
// refresh. An upper value below the lower one runs the loop zero times.
int CBufferManagerDlg::RefreshByteList(int side) {
    if (!m_isOpen || m_manager == nullptr || (side > 0 ? m_inView : m_outView) != 1)
        return 0;
    float const to = side > 0 ? m_inTo : m_outTo;
    float const from = side > 0 ? m_inFrom : m_outFrom;
    // A range that is no number shows nothing.
    if (std::isnan(to) || std::isnan(from))
        return 1;
    int const upper = ByteNumber(to);
    int const lower = ByteNumber(from);
    std::vector<Row>& rows = ByteList(side);
    for (int n = upper; n >= lower; --n) {
        CString number;
        number.Format(L"%d", n);
        // The number is shown signed and the character unsigned: byte 0xC8 gives -56 next to
        // character 200.
        int const c = static_cast<signed char>(m_manager->ReadByte(side * n));
        CString text;
        if (c != 0)
            text.Format(L"%d '%c'", c, static_cast<wchar_t>(static_cast<unsigned char>(c)));
        else
            text.Format(L"%d ''", c);
        auto found = std::find_if(rows.begin(), rows.end(), [n](Row const& row) { return row.key == n; });
        if (found == rows.end()) {
            rows.emplace_back();
            found = rows.end() - 1;
            found->key = -1;
        }
        if (found->key != n || found->columns[2] != text) {
            found->key = n;
            found->columns[0] = number;
            found->columns[1] = m_manager->GetParDlgTitel(side * n);
            found->columns[2] = text;
        }
    }
    return 1;
}

void CBufferManagerDlg::SortFunctionLists() {
    if (!m_isOpen)
        return;
    // Keys hold the magnitude, so both sides sort upwards by address. The stable sort leaves rows
    // with equal keys in the order they arrived.
    auto const byKey = [](Row const& a, Row const& b) { return a.key < b.key; };
    if (m_sortIn)
        std::stable_sort(m_inFunctions.begin(), m_inFunctions.end(), byKey);
    if (m_sortOut)
        std::stable_sort(m_outFunctions.begin(), m_outFunctions.end(), byKey);
    m_sortIn = false;
    m_sortOut = false;
}

void CBufferManagerDlg::ClickFunctionRow(int side, int row) {
    std::vector<Row>& rows = FunctionList(side);
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return;
    // Key and info are stored instead of the index, because sorting or clearing the list moves the
    // rows.
    m_clickedKey = rows[static_cast<std::size_t>(row)].key;
    m_clickedInfo = rows[static_cast<std::size_t>(row)].columns[1];
}

void CBufferManagerDlg::SetSimulation(int side, int on) {
    if (side > 0) {
        m_inSimulation = on;
        return;
    }
    // The outputs are cleared while the real image is still selected.
    if (on != 0 && m_outResetSim != 0 && m_manager != nullptr)
        m_manager->OnDialogNotify(nullptr, 0);
    m_outSimulation = on;
}

void CBufferManagerDlg::SetView(int side, int view) {
    (side > 0 ? m_inView : m_outView) = view;
    ClearLists(1);
    ClearLists(-1);
}

void CBufferManagerDlg::RangesEdited(int side) {
    // Written so that a lower value that is no number is corrected too.
    if (side > 0) {
        if (!(m_inFrom >= 1.0f))
            m_inFrom = 1.0f;
        ClearLists(1);
    } else {
        // Outputs may start at 0 because SetFunctionRow files key 0 on the output side; inputs
        // start at 1.
        if (!(m_outFrom >= 0.0f))
            m_outFrom = 0.0f;
        ClearLists(-1);
    }
}
