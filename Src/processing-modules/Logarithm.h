#pragma once
// CLogarithmModule turns the signals of the chosen quantities into levels in dB against the
// logarithmic reference of their application signals: factor × log10(x) + offset, with the
// factor from the unit's power. Its live table and the table of CLogarithmDlg are kept equal by
// parameter dispatch, always under the module's lock, so the worker never reads a table that is
// being replaced.

#include "processing-modules/ParamDispatch.h"
#include "processing-modules/ProcModuleBase.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/Signalieee32.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>
#include "processing-modules/TessilExport.h"

namespace Logarithm {

struct TESSIL_EXPORT mapped_value {
    unsigned lastSignalId = 0;
    CSignalieee32 output;
    float reference = 1.0f;
    float offset = 0.0f;
    float factor = 10.0f;
    bool active = false;
    bool used = false;
};

using Table = std::map<CClavis, mapped_value>;

// The table as list lines of the application sea: the key, a space and the active flag. Written
// only after it has been read once.
class TESSIL_EXPORT CTableSource : public DataSource::CDataSourceBase<Table> {
public:
    void SetKey(CString const& key) { m_key = key; }
    bool Read(Table& table) override;
    void Write(Table const& table) override;

private:
    CString m_key;
};

}  // namespace Logarithm

class CLogarithmModule;

class TESSIL_EXPORT CLogarithmDlg {
public:
    struct Row {
        CClavis key;
        CString text;
        CString reference;
        int check = 0;  // 0 clear, 1 checked, 2 no conversion possible
    };

    explicit CLogarithmDlg(CLogarithmModule* module);
    ~CLogarithmDlg();
    CLogarithmDlg(CLogarithmDlg const&) = delete;
    CLogarithmDlg& operator=(CLogarithmDlg const&) = delete;

    void SetDialogTitle(CString const& title) { m_title = title; }
    CString const& DialogTitle() const { return m_title; }
    void Show();
    bool IsShown() const { return m_shown; }
    // The rows from the dialog's table.
    void FillRows();
    std::vector<Row>& Rows() { return m_rows; }
    void OnApply();
    void OnOK();
    void OnCancel() { m_shown = false; }

private:
    friend class CLogarithmModule;

    CLogarithmModule* m_module;
    CString m_title;
    bool m_shown = false;
    Logarithm::Table m_table;
    CParamDispatch::CParam<Logarithm::Table> m_param;
    std::vector<Row> m_rows;
};

class TESSIL_EXPORT CLogarithmModule : public CProcModuleBase, public CParamDispatch {
    DECLARE_DYNCREATE(CLogarithmModule)
public:
    CLogarithmModule();
    ~CLogarithmModule() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    long OnSpecialFileSave() override;
    long OnSpecialShutdown() override;

    CLogarithmDlg& Dialog() { return m_dialog; }
    Logarithm::Table Table() const;
    bool Dirty() const;
    // Main thread: the dialog's table becomes the live one (or the other way round).
    void Distribute(bool fromDialog);

protected:
    void OnTrainData(CTrain const& train) override;

private:
    friend class CLogarithmDlg;

    long OnRemoveCandidate(unsigned long, void const*, wchar_t const*, void const*);
    void ScheduleRefresh();
    void Derive(Logarithm::mapped_value& entry, CSignalieee32 const& signal, CClavis const& key);
    void WriteIfDirty();

    mutable std::mutex m_lock;
    Logarithm::Table m_table;
    bool m_refreshScheduled = false;
    bool m_dirty = false;
    Logarithm::CTableSource m_source;
    CParamDispatch::CParam<Logarithm::Table> m_param;
    CLogarithmDlg m_dialog;
    std::set<CClavis> m_refused;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
