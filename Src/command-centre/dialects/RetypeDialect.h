#pragma once
// CVyrDecoderPluginRetype takes the PLC's "Retype": from the retype table of the current type and
// the current severity it chooses the target type (the one with the lowest severity limit at or
// above the severity, among the types the arguments allow), has the command centre re-type with
// flow-control code 27 and, when configured, writes the new type name into the serial number.
// Replies "0" for every refusal but the one outside a test run, which gets no reply; the new type
// name on success. Main thread.

#include "command-centre/decoders/VyrDecoderPlugin.h"

class PLUVETENGINE_EXPORT CVyrDecoderPluginRetype : public CVyrDecoderPlugin {
    DECLARE_DYNCREATE(CVyrDecoderPluginRetype)
public:
    // The settings the plug-in shares with the command centre's retype plug-in.
    struct Settings {
        CString longResultName;
        CString infoName;
        bool writeOldArchive = false;
        bool dismissErrors = false;
        bool changeSerial = false;
        int serialPosition = 0;
    };

    CVyrDecoderPluginRetype();
    ~CVyrDecoderPluginRetype() override;
    void OnPopupDialog() override;
    int DecodeCommand(CString const& command, CString const& arguments) override;

    // Read from the application sea; empty texts become "re-typed".
    static Settings ReadSettings();
    static void WriteSettings(Settings const& settings);
    // The serial with the type name written over it from the position on (counted from 0).
    static CString PatchSerial(CString const& serial, int position, CString const& type);
    // What the window shows after a command: the new type name, "---" or "xxx".
    CString const& LastReply() const { return m_lastReply; }
    void ClearLastReply() { m_lastReply.Empty(); }
    // The serial-number option as the window holds it; until the window has shown it, the stored
    // setting (a bench restarted without opening the window keeps patching serials).
    void HoldSerialOption(bool change, int position) {
        m_serialHeld = true;
        m_changeSerial = change;
        m_serialPosition = position;
    }
    bool ChangeSerial() const { return m_serialHeld ? m_changeSerial : ReadSettings().changeSerial; }
    int SerialPosition() const { return m_serialHeld ? m_serialPosition : ReadSettings().serialPosition; }
    CQtParamInstance& Instance() { return ParamInstance(); }

private:
    long FlowControl(unsigned long code, void const* data, wchar_t const* text);
    void Refused(wchar_t const* reply);

    void ShowReply(CString const& reply);

    CString m_lastReply;
    bool m_serialHeld = false;
    bool m_changeSerial = false;
    int m_serialPosition = 0;
};
