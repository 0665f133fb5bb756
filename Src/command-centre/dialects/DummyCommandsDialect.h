#pragma once
// CVyrDecoderPluginDummyCommands acknowledges configured commands with fixed replies, renames
// test steps in "Mode" lines and can give every "Insert" one fixed type. Main thread.

#include "command-centre/decoders/VyrDecoderPlugin.h"

#include <map>

class PLUVETENGINE_EXPORT CVyrDecoderPluginDummyCommands : public CVyrDecoderPlugin {
    DECLARE_DYNCREATE(CVyrDecoderPluginDummyCommands)
public:
    using TextMap = std::map<CString, CString>;

    CVyrDecoderPluginDummyCommands();
    ~CVyrDecoderPluginDummyCommands() override;
    void Create(CString const& name, CModule* parent) override;
    // The window, or brought forward.
    void OnPopupDialog() override;
    int DecodeCommand(CString const& command, CString const& arguments) override;

    // Command -> reply and test step -> replacement, ordered by name, the first line of a name
    // counting.
    TextMap const& DummyReplies() const { return m_replies; }
    TextMap const& StepReplacements() const { return m_steps; }
    bool ReplaceType() const { return m_replaceType; }
    CString const& FixedType() const { return m_fixedType; }
    // The window's OK: takes both and writes "VyrDecoderDummyInsert".
    void SetTypeReplacement(bool replace, CString const& type);

private:
    static CString const* Find(TextMap const& map, CString const& key);

    TextMap m_replies;
    TextMap m_steps;
    bool m_replaceType = false;
    CString m_fixedType;
};
