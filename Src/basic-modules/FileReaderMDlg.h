#pragma once
// CFileReaderMDlg feeds a recorded binary file into the module tree: on the operator's request
// it reads the file in blocks of the configured length and sends each block as one raw-data
// packet through its output wire "Output", so that the module behind the wire receives the byte
// stream of its live source. A file of n bytes at block length b gives n / b full blocks and one
// last block of n mod b bytes (0 bytes when b divides n: the end of the file). Settings:
// "<name>-File" and "<name>-Block". Its window comes from the window library (MirrorWindows.h).
//
// The file is opened exclusively (an advisory lock: other openings that ask for sharing are
// refused meanwhile). The block buffer is never larger than the file plus one byte, so a huge
// configured block length allocates nothing beyond what the file holds. Main thread only.

#include "basic-modules/MirrorWindows.h"

#include "module-framework/Module.h"

#include "platform/core/CString.h"

#include <functional>
#include <memory>

#include "basic-modules/StemwoodEngineExport.h"

class CModuleOutputWire;

namespace stemwood {

enum class ReadBlocksResult {
    Sent,
    NoFile,
    NoAccess,
    NoMemory
};

// Reads the file as the module sends it, calling `send` with each block (its bytes, the count
// read); the block length must be above 0.
STEMWOODENGINE_EXPORT ReadBlocksResult ReadBlocks(
    CString const& path, int blockLength, std::function<void(void const* data, unsigned long length)> const& send);

}  // namespace stemwood

class STEMWOODENGINE_EXPORT CFileReaderMDlg : public CModule {
    DECLARE_DYNCREATE(CFileReaderMDlg)
public:
    CFileReaderMDlg();
    ~CFileReaderMDlg() override;

    void PostCreate() override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int) override { OnPopupDialog(); }

    void LookupParams(int mode);
    // The window's Apply: the values become the module's and are stored.
    void Apply(CString const& file, int blockLength);
    // The window's "send data" button: the whole file, or one message box saying why not.
    void OnSendData();

    CString const& File() const { return m_file; }
    void SetFile(CString const& file) { m_file = file; }
    int BlockLength() const { return m_blockLength; }
    CModuleOutputWire* OutputWire() const { return m_outputWire; }
    stemwood::ModuleWindow* Window() const { return m_window.get(); }

private:
    CModuleOutputWire* m_outputWire = nullptr;
    int m_blockLength = 0;
    CString m_file;
    std::unique_ptr<stemwood::ModuleWindow> m_window;
};
