/*
 * Turns a file on disk into a run of packets on a wire. ReadBlocks does the file work and knows
 * nothing of modules: it hands each block to a callback, and OnSendData supplies one that forwards
 * to the output wire and turns the result into a message box. The file name and block length come
 * from the settings at PostCreate or from Apply, and are checked only when sending starts.
 */
#include "basic-modules/FileReaderMDlg.h"

#include "module-framework/RawDataWires.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/File.h"
#include "platform/core/MessageBox.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

IMPLEMENT_DYNCREATE(CFileReaderMDlg, CModule)

namespace stemwood {

ReadBlocksResult ReadBlocks(CString const& path, int blockLength,
                            std::function<void(void const* data, unsigned long length)> const& send) {
    CFileStatus status;
    if (path.IsEmpty() || !CFile::GetStatus(path, status))
        return ReadBlocksResult::NoFile;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareExclusive | CFile::typeBinary))
        return ReadBlocksResult::NoAccess;
    // A block longer than the file would be read short at once: room for the file and the
    // byte that shows its end is enough.
    ULONGLONG const room = std::min<ULONGLONG>(static_cast<ULONGLONG>(blockLength), file.GetLength() + 1);
    std::vector<unsigned char> buffer;
    try {
        buffer.resize(static_cast<size_t>(room));
    } catch (std::bad_alloc const&) {
        return ReadBlocksResult::NoMemory;
    }
    UINT read = 0;
    // A 10-byte file at block length 4 gives blocks of 4, 4 and 2; an 8-byte file gives 4, 4 and
    // 0. At block length 100 the 10-byte file gets an 11-byte buffer, and the single read of 10
    // ends the loop.
    do {
        // Clears what the previous block left, so the bytes behind a short last block are zero.
        std::memset(buffer.data(), 0, buffer.size());
        read = file.Read(buffer.data(), static_cast<UINT>(buffer.size()));
        send(buffer.data(), read);
    } while (read == buffer.size() && read == static_cast<UINT>(blockLength));
    file.Close();
    return ReadBlocksResult::Sent;
}

}  // namespace stemwood

CFileReaderMDlg::CFileReaderMDlg() = default;

CFileReaderMDlg::~CFileReaderMDlg() = default;

void CFileReaderMDlg::PostCreate() {
    CModule::PostCreate();
    m_outputWire = CModuleOutputWire::FindAndConnectOutWire(this, L"Output", false);
    LookupParams(lookup::read);
}

void CFileReaderMDlg::LookupParams(int mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    sea->LookupString(mode, Name() + L"-File", m_file, 0);
    sea->LookupInt(mode, Name() + L"-Block", m_blockLength, 0);
}

void CFileReaderMDlg::Apply(CString const& file, int blockLength) {
    m_file = file;
    m_blockLength = blockLength;
    LookupParams(lookup::write);
}

void CFileReaderMDlg::OnPopupDialog() {
    // The window is made on first use and then reused. If no window library is available, m_window
    // stays empty and the next request tries again.
    if (!m_window)
        if (stemwood::MirrorWindows* windows = stemwood::MirrorWindowsOrReport(L"The file reader's window"))
            m_window = windows->MakeFileReaderWindow(*this);
    if (m_window)
        m_window->Open();
}

void CFileReaderMDlg::OnSendData() {
    // Must precede ReadBlocks: at length 0 each read of 0 bytes would equal both the buffer size
    // and the block length, and its loop would never end.
    if (m_blockLength <= 0) {
        AfxMessageBox(L"CFileReaderMDlg::OnStart(): Invalid Blocklength");
        return;
    }
    if (m_outputWire == nullptr) {
        AfxMessageBox(L"Error: No Wire");
        return;
    }
    CModuleOutputWire const* wire = m_outputWire;
    stemwood::ReadBlocksResult const result =
        stemwood::ReadBlocks(m_file, m_blockLength,
                             [wire](void const* data, unsigned long length) { wire->SendData(data, length, nullptr); });
    switch (result) {
    case stemwood::ReadBlocksResult::Sent: break;
    case stemwood::ReadBlocksResult::NoFile: AfxMessageBox(L"CFileReaderMDlg::OnStart(): File does not exist"); break;
    case stemwood::ReadBlocksResult::NoAccess: AfxMessageBox(L"CFileReaderMDlg::OnStart(): Cannot access file"); break;
    case stemwood::ReadBlocksResult::NoMemory:
        AfxMessageBox(L"CFileReaderMDlg::OnStart(): Not enough memory for the block length");
        break;
    }
}
