#pragma once
// CVyrDecoderPluginTervan translates the Tervan keyword protocol of an outside test-stand control
// (upper-case German keywords, replies "<R1>:" and the keyword) into flow-control commands of the
// command centre and answers in that syntax; a line that began with "#" is answered with "#" in
// front. Other lines go on to the dialects after it and the decoder's table, a leading "#"
// removed. Four options, kept in "VyrDecoderPluginTervan-Einstellungen", adapt the translation.
// Main thread.

#include "command-centre/decoders/VyrDecoderPlugin.h"

#include <array>

class PLUVETENGINE_EXPORT CVyrDecoderPluginTervan : public CVyrDecoderPlugin {
    DECLARE_DYNCREATE(CVyrDecoderPluginTervan)
public:
    // Option positions.
    enum Option {
        GmvStartMeasures = 0,
        AbortIsReset = 1,
        EndWithInfoEntry = 2,
        TypeWithoutSeries = 3
    };
    static constexpr int kOptions = 4;
    // A reply line holds at most this many characters; a longer one is cut.
    static constexpr int kReplyLimit = 499;
    // The window message that starts the main program's end-of-test entry with acknowledgement.
    static constexpr unsigned kEndOfTestEntryMessage = 0x8066;

    CVyrDecoderPluginTervan();
    ~CVyrDecoderPluginTervan() override;
    void Create(CString const& name, CModule* parent) override;
    void SetDecoder(CVyrDecoder* decoder) override;
    void OnPopupDialog() override;
    int DecodeCommand(CString const& command, CString const& arguments) override;
    // Takes the "#" off the command for those after it.
    int DecodeCommandInPlace(CString& command, CString& arguments) override;

    bool GetOption(Option option) const { return m_options[option] != 0; }
    void SetOption(Option option, bool on) { m_options[option] = on ? 1 : 0; }
    // The window's OK: the four options into the settings.
    void WriteOptions();
    CString const& LastCommand() const { return m_lastCommand; }
    CString const& LastReply() const { return m_lastReply; }

    // "d.m.y h:m:s" as the test object's insert time; false (with a line on the output window)
    // when it cannot be read or lies outside the calendar.
    static bool SetTimestamp(CString const& text);

private:
    int Keyword(CString const& command, CString const& arguments, CString& reply);
    int Information(CString const& command, CString const& arguments, CString& reply);
    int SetInformation(CString const& name, CString const& value);
    long Flow(unsigned long code, CString const& text, wchar_t const* data = nullptr);
    void Reply(CString const& line);

    std::array<int, kOptions> m_options{1, 0, 0, 0};
    bool m_hash = false;
    CString m_lastCommand;
    CString m_lastReply;
};
