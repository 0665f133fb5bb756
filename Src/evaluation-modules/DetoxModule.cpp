/*
 * Judges signal blocks by their RMS and their ratio of peak to mean magnitude, and holds back
 * those over the limits, up to a set number per key. OnTrainData does this and raises m_counters;
 * end_of_mode takes the counters away and turns them into a report. Both work on m_settings and
 * m_counters under m_lock. The dialog class edits its own copy of the settings, which Apply sends
 * through SetSettings and then OnDialogNotify to storage. Create has to run before a test step
 * ends, because it registers the handler that leads to end_of_mode.
 */
#include "evaluation-modules/DetoxModule.h"

#include "evaluation-modules/OstrelWindows.h"
#include "evaluation-modules/ShiftSupport.h"

#include "processing-modules/SignalWagons.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/ResultShop.h"

#include "module-framework/CommandNames.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include <cmath>

IMPLEMENT_DYNCREATE(CDetoxModule, CProcModuleBase)

namespace Detox {

// Samples 1, -1, 4 give squares 18 and magnitude 6, so rms is sqrt(18) / sqrt(3) = 2.45 and crest
// is 3 * 4 / 6 = 2. A null pointer or a count of 0 returns both figures as 0 and keeps count out
// of the divisions.
SFigures Figures(float const* samples, unsigned count) {
    SFigures f;
    if (samples == nullptr || count == 0)
        return f;
    // The sums run in double so that small samples are not lost against a large running total.
    double squares = 0.0, magnitude = 0.0;
    float peak = 0.0f;
    for (unsigned i = 0; i < count; ++i) {
        float const a = std::fabs(samples[i]);
        squares += static_cast<double>(a) * a;
        magnitude += a;
        peak = std::max(peak, a);
    }
    f.rms = static_cast<float>(std::sqrt(squares)) / std::sqrt(static_cast<float>(count));
    // A NaN sample makes magnitude NaN, so the comparison fails and crest is 0; rms becomes NaN
    // too, and Rejected recognises the block by that.
    f.crest = magnitude > 0.0 ? static_cast<float>(count) * peak / static_cast<float>(magnitude) : 0.0f;
    return f;
}

bool Rejected(SFigures const& f, SSettings const& s) {
    // A block that is not finite is never judged within a limit.
    bool const finite = std::isfinite(f.rms) && std::isfinite(f.crest);
    // minimumRms gates the crest test alone: with maximumCrest 4 and minimumRms 0.5, a block of
    // crest 6 passes at rms 0.2 and is rejected at rms 0.8. The limits are strict, so a crest of
    // exactly 4 passes. With both maximum limits 0, even a block that is not finite is accepted.
    bool const crest = s.maximumCrest != 0.0f && (!finite || (f.crest > s.maximumCrest && f.rms > s.minimumRms));
    bool const rms = s.maximumRms != 0.0f && (!finite || f.rms > s.maximumRms);
    return crest || rms;
}

}  // namespace Detox

namespace {

CString const kDash = CString(L"\u2014");

}  // namespace

void CDetoxModuleDlg::Fill() {
    m_settings = m_module->Settings();
    m_choices.clear();
    CString first;
    first.Format(L"%d: %s", -1, kDash.GetString());
    m_choices.emplace_back(first, -1);
    // Entry 0 stands for -1. Any other message starts without a selection and gets its index once
    // the loop meets its id, so an id absent from the table leaves -1.
    m_selection = m_settings.message == -1 ? 0 : -1;
    for (auto const& [id, record] : m_module->Params().ErrorCode()) {
        CString text;
        text.Format(L"%d: %s", record.ExternCode, record.ErrorText);
        // The text shows ExternCode, but the value kept beside it is the table id, the number that
        // settings.message is compared with.
        m_choices.emplace_back(text, id.part[0]);
        if (id.part[0] == m_settings.message && m_settings.message != -1)
            m_selection = static_cast<int>(m_choices.size()) - 1;
    }
}

void CDetoxModuleDlg::Apply() {
    // Select stores its argument unchecked, so the range is tested here before it is used as an
    // index.
    m_settings.message = m_selection >= 0 && m_selection < static_cast<int>(m_choices.size())
                             ? m_choices[static_cast<size_t>(m_selection)].second
                             : -1;
    // SetSettings has to come first: flag 0 makes WriteSettings read the settings back from the
    // module, and the other order would store the old ones.
    m_module->SetSettings(m_settings);
    m_module->OnDialogNotify(nullptr, 0);
}

// Open hands the window layer a reference to this object, so the layer is told when the object
// goes away.
CDetoxModuleDlg::~CDetoxModuleDlg() {
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ForgetDialog(this);
}

void CDetoxModuleDlg::Open() {
    // A dialog that is already open is not refilled, as that would overwrite edits not yet
    // applied.
    if (!m_open) {
        Fill();
        m_open = true;
    }
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ShowDetoxDialog(*this);
}

CDetoxModule::CDetoxModule() : CProcModuleBase(input_required | output_required), m_dialog(this) { own_dialog = true; }

// Undoes the AddClient of Create, so the dispatcher keeps no handler bound to a destroyed object.
CDetoxModule::~CDetoxModule() {
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(mcEndNormalMode, this);
}

void CDetoxModule::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    m_dialog.SetTitle(UserIfName());
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(mcEndNormalMode, this, AsCommandHandler(&CDetoxModule::OnEndNormalMode), UserIfName(),
                              nullptr);
}

void CDetoxModule::OnPopupDialog() { m_dialog.Open(); }

void CDetoxModule::Lookup(lookup::mode mode) {
    CProcModuleBase::Lookup(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    CString const key = Name() + L"-Params";
    if (mode == lookup::read || mode == lookup::readonly) {
        Detox::SSettings s;
        // The indexes 0 to 4 are the storage layout and must match those in WriteSettings, or one
        // setting would be read as another. maximumRms sits at 4, behind message.
        s.minimumRms = sea->LookupGetFloat(key, 0, s.minimumRms);
        s.maximumCrest = sea->LookupGetFloat(key, 1, s.maximumCrest);
        s.maximumRejects = sea->LookupGetInt(key, 2, s.maximumRejects);
        s.message = sea->LookupGetInt(key, 3, s.message);
        s.maximumRms = sea->LookupGetFloat(key, 4, s.maximumRms);
        SetSettings(s);
    } else if (mode == lookup::write)
        WriteSettings();
}

void CDetoxModule::OnDialogNotify(CDialog*, int flag) {
    if (flag == 0)
        WriteSettings();
}

void CDetoxModule::WriteSettings() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    // One copy taken under the lock keeps the five stored values consistent, and the lock is free
    // again while they are written.
    Detox::SSettings const s = Settings();
    CString const key = Name() + L"-Params";
    sea->LookupSetFloat(key, s.minimumRms, 0);
    sea->LookupSetFloat(key, s.maximumCrest, 1);
    sea->LookupSetInt(key, s.maximumRejects, 2);
    sea->LookupSetInt(key, s.message, 3);
    sea->LookupSetFloat(key, s.maximumRms, 4);
}

Detox::SSettings CDetoxModule::Settings() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_settings;
}

void CDetoxModule::SetSettings(Detox::SSettings const& settings) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_settings = settings;
}

std::map<CClavis, unsigned> CDetoxModule::Counters() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_counters;
}

void CDetoxModule::OnTrainData(CTrain const& train) {
    std::unique_ptr<CSignalieee32> scratch;
    CSignalieee32 const* signal = FindWagonObject(train, scratch);
    if (signal == nullptr || !measuring) {
        SendOutputData(train);
        return;
    }
    CClavis key(signal->clavis());
    key.Mode(-1);
    // The scan over the samples happens before the lock is taken, so a long block does not hold up
    // the main thread.
    Detox::SFigures const figures = Detox::Figures(signal->begin(), signal->elements());
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The [] creates an entry of 0 even for a block that passes, which is why end_of_mode
        // skips zero counts.
        unsigned& counter = m_counters[key];
        // With maximumRejects 3, three rejected blocks take the counter from 0 to 3, and later
        // blocks of that key pass whatever their figures until end_of_mode clears the counters. A
        // value of 0 rejects nothing; -1 turns into 4294967295, in practice no cap.
        if (counter >= static_cast<unsigned>(m_settings.maximumRejects) || !Detox::Rejected(figures, m_settings)) {
            SendOutputData(train);
            return;
        }
        ++counter;
    }
    // The revolution stays behind; its state key goes on alone, so the modules behind miss no
    // state change.
    CTrain const keys = ostrel::KeyWagons(train);
    if (!keys.empty())
        SendOutputData(keys);
}

long CDetoxModule::OnEndNormalMode(unsigned long number, void const*, wchar_t const*, void const*) {
    end_of_mode(static_cast<int>(number));
    return 0;
}

void CDetoxModule::end_of_mode(int mode) {
    std::map<CClavis, unsigned> counters;
    Detox::SSettings settings;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The swap takes the counts and empties the member in one locked step, so a block arriving
        // during the report counts towards the next one.
        counters.swap(m_counters);
        settings = m_settings;
    }
    CClavis most;
    unsigned mostCount = 0;
    for (auto const& [key, count] : counters) {
        if (count == 0)
            continue;
        CClavis shown = key;
        // Counting ran under mode -1; the mode of the ended step is put in for the report.
        shown.Mode(mode);
        if (settings.message == -1) {
            CString const text = param_instance.FormatClavisText(shown, std::bitset<6>().set());
            PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                          L"CDetoxModule::end_of_mode(): %u revolutions where discarded due to high crest/rms: %s\n",
                          count, text.GetString());
        } else if (count > mostCount) {
            // The comparison is strict, so the first key in map order wins a tie: counts 2, 5, 5
            // report the second key.
            most = shown;
            mostCount = count;
        }
    }
    if (settings.message == -1 || mostCount == 0)
        return;
    if (CResultShop* shop = CEvStoreServer<CResultShop>::Object().Store(-1))
        shop->AddErrorEntry(QClavis(most.Field()), settings.message, static_cast<float>(mostCount),
                            static_cast<float>(settings.maximumRejects), 0.0f, 0.0f);
}
