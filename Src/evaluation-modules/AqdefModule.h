#pragma once
// CAqdefModule writes the final values of the test object into one AQDEF file (AqdefWriter.h)
// when the object is removed from the bench, into its output folder under a name from the file
// machine (base name, bench, type, serial, time stamp, counter, ...). Its value description names
// the characteristics. No wires; settings in the application sea ("-Params", "-Output"). Main
// thread only.

#include "evaluation-modules/AqdefWriter.h"

#include "module-framework/LifeCycleClient.h"

#include <bitset>
#include <iosfwd>
#include <vector>
#include "evaluation-modules/OstrelExport.h"

class CAqdefModule;

// What the module needs to name its files; the first five fields are kept in the settings.
struct OSTREL_EXPORT SOutputSettings {
    CString folder;
    CString basename{L"AQDEF"};
    unsigned maxCount = 999;
    unsigned counter = 0;
    std::bitset<9> mask;
    CString bench;
    CString basetype;
    CString type;
    CString serial;
    CString timestamp;
    CString resultname;
    CString teststeps;
};
// Folder, base name, maximum count, counter and mask, each followed by one blank.
OSTREL_EXPORT std::wostream& operator<<(std::wostream& out, SOutputSettings const& settings);
OSTREL_EXPORT std::wistream& operator>>(std::wistream& in, SOutputSettings& settings);

struct OSTREL_EXPORT SDescriptionItem {
    CString name;
    CString mode;
    bool active = false;
};

// Dialog 180: the description, the active switch and the file-name settings.
class OSTREL_EXPORT CAqdefModuleDlg {
public:
    static constexpr unsigned kMaxCountLimit = 9999;

    explicit CAqdefModuleDlg(CAqdefModule* module) : m_module(module) {}
    ~CAqdefModuleDlg();
    CAqdefModuleDlg(CAqdefModuleDlg const&) = delete;
    CAqdefModuleDlg& operator=(CAqdefModuleDlg const&) = delete;

    // Filled from the module and shown, or brought forward.
    void Open();
    bool IsOpen() const { return m_open; }
    // The controls from the module.
    void Fill();
    // Fill, and an open window shows it.
    void Refill();
    // After an insertion: the test object's parts from the module, shown by an open window.
    void RefreshAfterInsert();
    // False, with a message, for a maximum count above 9999; nothing is taken then.
    bool Apply();
    void OnOK();
    void OnCancel() { m_open = false; }
    void OnReset();

    CString descriptionPath;
    bool active = false;
    SOutputSettings settings;
    bool parts[6] = {};  // mask bits 0 to 5
    bool reset = false;
    struct Row {
        SDescriptionItem item;
        bool nameKnown = true;
        bool modeKnown = true;
    };
    std::vector<Row> rows;

private:
    void Colour();

    CAqdefModule* m_module;
    bool m_open = false;
};

class OSTREL_EXPORT CAqdefModule : public CSpecialModeClient {
    DECLARE_DYNCREATE(CAqdefModule)
public:
    CAqdefModule();
    ~CAqdefModule() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    long OnSpecialCreate() override;
    long OnSpecialShutdown() override;
    void Lookup(lookup::mode mode) override;

    // Writes one file now; true when it was written.
    bool write();
    bool LoadDescription();
    // The dialog's apply.
    void OnDialogNotify(CAqdefModuleDlg& dialog);

    CString const& DescriptionPath() const { return m_descriptionPath; }
    void DescriptionPath(CString const& path) { m_descriptionPath = path; }
    CValueDescription const& Description() const { return m_description; }
    std::vector<SDescriptionItem> const& DescriptionList() const { return m_descriptionList; }
    bool DescriptionValid() const { return m_descriptionValid; }
    SOutputSettings const& Output() const { return m_output; }
    SOutputSettings& Output() { return m_output; }
    bool Active() const { return m_active; }
    void Active(bool active) { m_active = active; }
    CAqdefModuleDlg& Dialog() { return m_dialog; }

private:
    long OnCandidateInserted(unsigned long, void const*, wchar_t const*, void const*);
    long OnCandidateRemoved(unsigned long, void const*, wchar_t const*, void const*);

    CString m_descriptionPath;
    CValueDescription m_description;
    std::vector<SDescriptionItem> m_descriptionList;
    SOutputSettings m_output;
    bool m_outputRead = false;
    bool m_active = false;
    bool m_descriptionValid = false;
    CAqdefModuleDlg m_dialog;
};
