#pragma once
// CParIoModule: the base of every parallel I/O object. The objects live in the module tree of
// the process image (CBufferManager), read their settings from its configuration sea once the
// image introduces itself ("BufferManager"), and work in its cycle ("Refresh", "ThreadCall").
// They exchange values through four operations defined through each other, so a class that
// overrides one pair answers all four. Main thread only.

#include "parallel-plc/CallCmd.h"
#include "parallel-plc/ParIoDlg.h"
#include "parallel-plc/ParIoPlace.h"

#include "plc-port/BufferManager.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include "platform/core/CString.h"

#include <memory>

#include "parallel-plc/PluvarEngineExport.h"

class PLUVARENGINE_EXPORT CParIoModule : public CModule, public CCommandDispatcherClient {
    DECLARE_DYNAMIC(CParIoModule)
public:
    // Field widths of the settings, without terminator.
    static constexpr int kIdentifierChars = 19;
    static constexpr int kObjectNameChars = 79;

    CParIoModule();
    ~CParIoModule() override;

    void Create(CString const& name, CModule* parent) override;

    virtual long ExecuteCommand(int phase, CCallCmd* command);
    virtual CString GetValueString();
    virtual int GetValue();
    virtual void SetValueString(CString text);
    virtual void SetValue(int value);
    virtual void ReadParams() {}
    virtual void Refresh(void* /*image*/) {}
    virtual void ThreadCall(void* /*image*/) {}
    virtual void ApplyDialogValue();

    // The object of that instance name anywhere in the image's tree; null for an empty name.
    CParIoModule* FindParIoModule(wchar_t const* name) const;
    void ShowDetailDialog(int first, int second, int third, CString const& value);

    CBufferManager* Image() const { return m_image; }
    CParIoDlg* DetailDialog() const { return m_dialog.get(); }

protected:
    // A setting of the image's configuration, key = instance name + suffix; false when missing.
    // A text longer than `maxChars` is refused with one message and counts as missing.
    bool ReadText(wchar_t const* suffix, CString& value, int maxChars);
    bool ReadInt(wchar_t const* suffix, int& value, unsigned int index = 0);
    // The partner named by the key, else the object named instance name + default suffix.
    CParIoModule* FindPartner(wchar_t const* suffix, wchar_t const* defaultSuffix, int maxChars = kObjectNameChars);
    // The place of an identifier; unknown ones are reported and kept.
    CPoint LookupIdentifier(CString const& identifier);
    // An identifier: refused when longer than its field (reported, unknown place), else looked up.
    CPoint PlaceOf(CString const& identifier);
    // The raw text of a setting, empty when missing.
    CString SettingText(wchar_t const* suffix);
    CPoint ReadIdentifier(wchar_t const* suffix) { return PlaceOf(SettingText(suffix)); }
    // One line in the output window: the instance name and the text.
    template <class... Args>
    void Report(wchar_t const* format, Args&&... args) const {
        ReportCategory(1, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    void ReportCategory(int category, wchar_t const* format, Args&&... args) const {
        CString text;
        text.Format(format, std::forward<Args>(args)...);
        Say(category, Name() + text);
    }
    void Say(int category, CString const& line) const;
    // Registers a handler of a main-tree command through the image.
    template <class Client>
    void AddMain(wchar_t const* command,
                 long (Client::*handler)(unsigned long, void const*, wchar_t const*, void const*),
                 void* userData = nullptr) {
        if (m_image != nullptr)
            m_image->AddMainClient(command, static_cast<CCommandDispatcherClient*>(this), AsCommandHandler(handler),
                                   UserIfName(), userData);
    }
    template <class Client>
    void AddOwn(wchar_t const* command,
                long (Client::*handler)(unsigned long, void const*, wchar_t const*, void const*)) {
        CommandDispatcher()->AddClient(command, this, AsCommandHandler(handler), UserIfName(), nullptr);
    }
    // Flow-control command to the command centre; 0 without image.
    long FlowControl(unsigned long code, void* data, wchar_t const* text, bool busy = false);
    // A command into the image's own tree; 0 without dispatcher.
    long DoOwnCommand(CString const& command, unsigned long number, void const* data, wchar_t const* text);

private:
    long OnBufferManager(unsigned long, void const* data, wchar_t const*, void const*);
    long OnRefresh(unsigned long, void const* data, wchar_t const*, void const*);
    long OnThreadCall(unsigned long, void const* data, wchar_t const*, void const*);

    CBufferManager* m_image = nullptr;
    std::unique_ptr<CParIoDlg> m_dialog;
    bool m_guard = false;
};
