#pragma once
// CVyrDecoderPlugin: base of the dialects of the line decoder. A dialect is a module configured
// below a decoder (at any depth); the decoder gathers its dialects at "$PostCreate" in module-tree
// order and offers every received command (but "Ping") to them before its own table. The first
// dialect that answers 0 or more takes the command; a negative answer passes it on. A dialect
// replies itself, through the decoder, before it returns. Main thread.

#include "module-framework/Module.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/CString.h"

#include "command-centre/PluvetEngineExport.h"

class CVyrDecoder;

class PLUVETENGINE_EXPORT CVyrDecoderPlugin : public CModule {
    DECLARE_DYNAMIC(CVyrDecoderPlugin)
public:
    CVyrDecoderPlugin() = default;

    void Create(CString const& name, CModule* parent) override;
    // An information box with the commands the dialect handles; nothing without a description.
    void OnPopupDialog() override;
    // "debug verbose" (checked while on) in place of the menu's first item, when offered.
    int BuildContextMenu(CMenu* menu) override;
    // Entry 1 switches "debug verbose".
    void ProcessContextMenu(int entry) override;

    // Overrides store the decoder through the base before they do more.
    virtual void SetDecoder(CVyrDecoder* decoder) { m_decoder = decoder; }
    // 0 or more: taken (the result of the line); negative: passed on.
    virtual int DecodeCommand(CString const& command, CString const& arguments) = 0;
    // What the decoder calls: a dialect that rewrites the command or its arguments for the
    // dialects after it and the decoder's table overrides this one.
    virtual int DecodeCommandInPlace(CString& command, CString& arguments) { return DecodeCommand(command, arguments); }

    CVyrDecoder* Decoder() const { return m_decoder; }
    CString const& Description() const { return m_description; }
    bool DebugVerbose() const { return m_debugVerbose; }
    void SetDebugVerbose(bool on) { m_debugVerbose = on; }
    // The context-menu entry "debug verbose" is offered by the dialects that set this.
    bool OffersDebugVerbose() const { return m_offerDebugVerbose; }

protected:
    void ReplyNumber(int n);
    void ReplyText(CString const& text);
    void SetDescription(CString const& description) { m_description = description; }
    void OfferDebugVerbose(bool offer) { m_offerDebugVerbose = offer; }
    CQtParamInstance& ParamInstance() { return m_instance; }

private:
    CVyrDecoder* m_decoder = nullptr;
    CQtParamInstance m_instance;
    bool m_debugVerbose = false;
    bool m_offerDebugVerbose = false;
    CString m_description;
};
