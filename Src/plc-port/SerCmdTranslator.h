#pragma once
// CSerCmdTranslator: between a PLC that sends and expects short binary commands (CmdLen bytes,
// the first a command code) and the protocol decoder's text lines. The dictionary sea
// "Dictionary" ("Dictionary.sea") maps codes to words and back ("SpsToDec", "DecToSps", with an
// argument rule of five characters per line) and holds CmdLen. Wires: "InputSps" and
// "OutputSps" towards the PLC port, "InputDec" and "OutputDec" towards the decoder. No thread of
// its own: everything runs on the thread that delivers wire data.

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/CString.h"

#include "plc-port/PlexoExport.h"

class CModuleOutputWire;
class CResourceSea;

class PLEXO_EXPORT CSerCmdTranslator : public CModule, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CSerCmdTranslator)
public:
    // The command buffer holds 200 bytes with the closing zero.
    static constexpr int kMaxCmdLen = 198;

    CSerCmdTranslator();
    ~CSerCmdTranslator() override;

    void PostCreate() override;
    void OnPopupDialog() override;
    void OnDialogNotify(CDialog* dialog, int code) override;

    virtual long OnInputSps(unsigned long length, void const* data, wchar_t const* text, void const* extra);
    virtual long OnInputDec(unsigned long length, void const* data, wchar_t const* text, void const* extra);

    // The translation of a text with a list of the dictionary; empty when the list has no line
    // for its first word (reported) or the rule is "$-". `missing` tells the first case.
    static CString Translate(CResourceSea* dictionary, wchar_t const* list, CString const& text,
                             CString const& moduleName, bool* missing = nullptr);
    // The first token and the rest, both trimmed; a text starting with a space is one token.
    static CString NextToken(CString& rest);
    static int NextByte(CString& rest);

    void ProcessSpsInput(CString const& text);
    void SendToDec(CString const& text);
    void SendToSps(CString const& text);
    void LookupParams(int mode);

    int CmdLen() const { return m_cmdLen; }
    // The dialog's values: trace flag and test text.
    int m_trace = 0;
    CString m_testText;

private:
    CModuleOutputWire* m_outputSps = nullptr;
    CModuleOutputWire* m_outputDec = nullptr;
    CSeaBase m_seaBase;
    CResourceSea* m_dictionary = nullptr;
    int m_cmdLen = 4;
};
