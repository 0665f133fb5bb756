// The wave recorder's sheet and its four pages.

#include "audio/ui/WaveRecSheetWindow.h"

#include "audio/ui/SondrelUiLibrary.h"

#include "audio/SondrelStrings.h"
#include "audio/ui/SoundCardInputWindow.h"

#include "Fundrel/DateTimeFormat.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ImageResources.h"

#include <cmath>

namespace {

// Icons 4017 and 4016 of the recording switch: off, and on.
const char kSwitchOffXpm[] = R"(/* XPM */
static const char* record_off[] = {
"16 16 2 1",
"  c None",
"o c #808080",
"                ",
"                ",
"     oooooo     ",
"    oooooooo    ",
"   oo      oo   ",
"  oo        oo  ",
"  oo        oo  ",
"  oo        oo  ",
"  oo        oo  ",
"  oo        oo  ",
"  oo        oo  ",
"   oo      oo   ",
"    oooooooo    ",
"     oooooo     ",
"                ",
"                "};)";
// The header "16 16 2 1" gives width, height, number of colours and characters per pixel, so an
// edited picture must keep 16 rows of 16 characters. "c None" makes the background transparent.
const char kSwitchOnXpm[] = R"(/* XPM */
static const char* record_on[] = {
"16 16 2 1",
"  c None",
"o c #D01818",
"                ",
"                ",
"      oooo      ",
"    oooooooo    ",
"   oooooooooo   ",
"   oooooooooo   ",
"  oooooooooooo  ",
"  oooooooooooo  ",
"  oooooooooooo  ",
"  oooooooooooo  ",
"   oooooooooo   ",
"   oooooooooo   ",
"    oooooooo    ",
"      oooo      ",
"                ",
"                "};)";
// The size leaves out the terminating zero of the string. The record page loads the icon again
// under the same id.
const platform::ui::ImageResourceRegistration g_switchOffIcon(platform::ui::ImageResourceKind::Icon,
                                                              CWaveRecPropsRecord::kSwitchOffIcon, kSwitchOffXpm,
                                                              sizeof(kSwitchOffXpm) - 1);
const platform::ui::ImageResourceRegistration g_switchOnIcon(platform::ui::ImageResourceKind::Icon,
                                                             CWaveRecPropsRecord::kSwitchOnIcon, kSwitchOnXpm,
                                                             sizeof(kSwitchOnXpm) - 1);

}  // namespace

namespace {

// A page is a child window inside the sheet, hence WS_CHILD and no caption or frame styles as a
// dialog of its own would have.
constexpr DWORD kWaveRecPage = WS_CHILD | DS_CONTROL;
constexpr DWORD kWaveRecCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kWaveRecLabel = WS_VISIBLE;
constexpr DWORD kWaveRecGroup = BS_GROUPBOX | WS_VISIBLE;
constexpr DWORD kWaveRecEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
// ES_NUMBER lets only digits be typed. The folder size is a float and needs a decimal separator,
// which is why its field uses kWaveRecEdit with ES_RIGHT instead.
constexpr DWORD kWaveRecNumber = ES_NUMBER | ES_RIGHT | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kWaveRecReadOnly = ES_READONLY | WS_BORDER | WS_VISIBLE;
// Shared by several labels and group boxes that the code does not address. A control that has to
// be enabled, shown or read needs an id of its own, as IdOkLabel has.
constexpr UINT kWaveRecStatic = 0xFFFF;

using WR = CWaveRecPropsRecord;
// BS_PUSHLIKE makes the switch look like a button, yet it remains a check box, so DDX_Check and
// the checked image work on it.
const DialogTemplate kWaveRecRecordTemplate{
    kWaveRecPage,
    0,
    0,
    0,
    250,
    150,
    MAKEINTRESOURCEW(44114),
    nullptr,
    0,
    {
        {WC_BUTTON, WR::IdRecordSwitch, MAKEINTRESOURCEW(44115),
         BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP | WS_VISIBLE, 7, 7, 236, 24},
        {WC_EDIT, WR::IdStatus, L"", kWaveRecReadOnly, 7, 38, 236, 12},
        {WC_BUTTON, WR::IdRecordNextN, MAKEINTRESOURCEW(44116), kWaveRecCheck, 7, 60, 130, 10},
        {WC_EDIT, WR::IdN, L"", kWaveRecNumber, 140, 58, 40, 12},
        {WC_EDIT, WR::IdRemaining, L"", kWaveRecReadOnly | ES_RIGHT, 186, 58, 40, 12},
    }};
const platform::ui::DialogTemplateRegistration g_waveRecRecordTemplate(WR::IDD, kWaveRecRecordTemplate);

using WO = CWaveRecPropsOptions;
const DialogTemplate kWaveRecOptionsTemplate{
    kWaveRecPage,
    0,
    0,
    0,
    250,
    190,
    MAKEINTRESOURCEW(44117),
    nullptr,
    0,
    {
        {WC_BUTTON, kWaveRecStatic, MAKEINTRESOURCEW(44118), kWaveRecGroup, 5, 4, 240, 86},
        {WC_BUTTON, WO::IdStartWithFirstStep, MAKEINTRESOURCEW(44119), kWaveRecCheck, 12, 16, 220, 10},
        {WC_BUTTON, WO::IdOnlyWhileMeasuring, MAKEINTRESOURCEW(44120), kWaveRecCheck, 12, 29, 220, 10},
        {WC_BUTTON, WO::IdSeparateSteps, MAKEINTRESOURCEW(44121), kWaveRecCheck, 12, 42, 220, 10},
        {WC_BUTTON, WO::IdSeparateGears, MAKEINTRESOURCEW(44122), kWaveRecCheck, 12, 55, 220, 10},
        {WC_BUTTON, WO::IdDelayedStart, MAKEINTRESOURCEW(44123), kWaveRecCheck, 12, 70, 180, 10},
        {WC_EDIT, WO::IdDelay, L"", kWaveRecEdit | ES_RIGHT, 196, 68, 40, 12},
        {WC_BUTTON, kWaveRecStatic, MAKEINTRESOURCEW(44124), kWaveRecGroup, 5, 94, 240, 90},
        {WC_BUTTON, WO::IdKeepNotOk, MAKEINTRESOURCEW(44125), kWaveRecCheck, 12, 106, 220, 10},
        {WC_BUTTON, WO::IdKeepEveryXth, MAKEINTRESOURCEW(44126), kWaveRecCheck, 12, 122, 140, 10},
        {WC_EDIT, WO::IdX, L"", kWaveRecNumber, 154, 120, 36, 12},
        {WC_EDIT, WO::IdRemainingRuns, L"", kWaveRecReadOnly | ES_RIGHT, 196, 120, 40, 12},
        {WC_BUTTON, WO::IdKeepTypes, MAKEINTRESOURCEW(44127), kWaveRecCheck, 12, 138, 220, 10},
        {WC_EDIT, WO::IdTypes, L"", kWaveRecEdit, 12, 152, 224, 12},
    }};
const platform::ui::DialogTemplateRegistration g_waveRecOptionsTemplate(WO::IDD, kWaveRecOptionsTemplate);

using WF = CWaveRecPropsFiles;
const DialogTemplate kWaveRecFilesTemplate{
    kWaveRecPage,
    0,
    0,
    0,
    250,
    230,
    MAKEINTRESOURCEW(44128),
    nullptr,
    0,
    {
        {WC_STATIC, kWaveRecStatic, MAKEINTRESOURCEW(44129), kWaveRecLabel, 7, 7, 100, 8},
        {WC_EDIT, WF::IdBaseDirectory, L"", kWaveRecEdit, 7, 17, 236, 12},
        {WC_BUTTON, WF::IdCreateSubfolders, MAKEINTRESOURCEW(44130), kWaveRecCheck, 7, 35, 170, 10},
        {WC_EDIT, WF::IdNotOkFolder, L"", kWaveRecEdit, 180, 33, 63, 12},
        {WC_STATIC, WF::IdOkLabel, MAKEINTRESOURCEW(44131), kWaveRecLabel, 95, 50, 82, 8},
        {WC_EDIT, WF::IdOkFolder, L"", kWaveRecEdit, 180, 48, 63, 12},
        {WC_BUTTON, kWaveRecStatic, MAKEINTRESOURCEW(44132), kWaveRecGroup, 5, 64, 240, 84},
        {WC_BUTTON, WF::IdUseBaseName, MAKEINTRESOURCEW(44133), kWaveRecCheck, 12, 77, 60, 10},
        {WC_EDIT, WF::IdBaseName, L"", kWaveRecEdit, 76, 75, 160, 12},
        {WC_BUTTON, WF::IdTimeStamp, MAKEINTRESOURCEW(44134), kWaveRecCheck, 12, 93, 100, 10},
        {WC_BUTTON, WF::IdSerial, MAKEINTRESOURCEW(44135), kWaveRecCheck, 12, 106, 100, 10},
        {WC_BUTTON, WF::IdType, MAKEINTRESOURCEW(44136), kWaveRecCheck, 12, 119, 100, 10},
        {WC_BUTTON, WF::IdBench, MAKEINTRESOURCEW(44137), kWaveRecCheck, 124, 93, 110, 10},
        {WC_BUTTON, WF::IdSteps, MAKEINTRESOURCEW(44138), kWaveRecCheck, 124, 106, 110, 10},
        {WC_BUTTON, WF::IdResult, MAKEINTRESOURCEW(44139), kWaveRecCheck, 124, 119, 110, 10},
        {WC_BUTTON, WF::IdAtfx, MAKEINTRESOURCEW(44140), kWaveRecCheck, 12, 133, 220, 10},
        {WC_STATIC, kWaveRecStatic, MAKEINTRESOURCEW(44141), kWaveRecLabel, 7, 158, 130, 8},
        {WC_EDIT, WF::IdMaxRecTime, L"", kWaveRecNumber, 140, 156, 50, 12},
        {WC_EDIT, WF::IdMaxRecTimeText, L"", kWaveRecReadOnly, 194, 156, 49, 12},
        {WC_STATIC, kWaveRecStatic, MAKEINTRESOURCEW(44142), kWaveRecLabel, 7, 176, 130, 8},
        {WC_EDIT, WF::IdMaxDirSize, L"", kWaveRecEdit | ES_RIGHT, 140, 174, 50, 12},
        {WC_EDIT, WF::IdMaxDirSizeText, L"", kWaveRecReadOnly, 194, 174, 49, 12},
    }};
const platform::ui::DialogTemplateRegistration g_waveRecFilesTemplate(WF::IDD, kWaveRecFilesTemplate);

using WC = CWaveRecPropsChannels;
// The database note has style 0, without WS_VISIBLE, and so starts hidden.
const DialogTemplate kWaveRecChannelsTemplate{
    kWaveRecPage,
    0,
    0,
    0,
    250,
    190,
    MAKEINTRESOURCEW(44143),
    nullptr,
    0,
    {
        {WC_STATIC, kWaveRecStatic, MAKEINTRESOURCEW(44144), kWaveRecLabel, 7, 7, 236, 8},
        {WC_LISTVIEW, WC::IdList, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 19, 236, 150},
        {WC_STATIC, WC::IdDatabaseNote, MAKEINTRESOURCEW(44145), 0, 7, 174, 236, 8},
    }};
const platform::ui::DialogTemplateRegistration g_waveRecChannelsTemplate(WC::IDD, kWaveRecChannelsTemplate);

// The recording time that fills a folder of that size, or empty without channels or rate.
CString WaveRecFillTime(float sizeGb, unsigned channels, unsigned rate) {
    // The product is formed in 64 bits, so large factors cannot wrap round to 0, and a zero in
    // either one returns before the division.
    if (static_cast<unsigned long long>(channels) * rate == 0)
        return CString();
    // Counts 1.07e9 bytes per GB and 4 bytes per channel and sample, rounded to the nearest
    // second. For 1 GB, 2 channels and a rate of 48000 this is 1.07e9 / 8 / 48000 = 2786.46, so
    // 2786 seconds or 46 minutes 26 seconds.
    double const seconds = std::floor(sizeGb * 1.07e9 / (channels * 4.0) / rate + 0.5);
    return DateTimeFormat::SecondsToHMS(static_cast<unsigned>(seconds));
}

}  // namespace

// ---- every page ----

CWaveRecPage::CWaveRecPage(CVyrWavRecorder& recorder, UINT templateId, CString const& caption)
    : CPropertyPage3d(SondrelUiDLL, templateId, caption), m_recorder(recorder) {}

// False only when both hold: the sheet is locked and the recorder's state is above 0. A locked
// sheet in state 0 can still be edited. The answer is a snapshot, since the guard ends with the
// call.
bool CWaveRecPage::BaseEnabled() const {
    auto const guard = m_recorder.LockSheet();
    return !(m_recorder.Sheet().locked && m_recorder.State() > 0);
}

// An id without a control on the page is skipped.
void CWaveRecPage::Enable(int id, bool enable) {
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(enable ? TRUE : FALSE);
}

// The way to move data between page and sheet. DoDataExchange() of the pages binds controls
// directly to fields of Sheet(), so the lock must cover the whole of UpdateData(). Some handlers
// call this while holding a guard themselves, which means LockSheet() has to allow nested locking
// by one thread.
void CWaveRecPage::Exchange(BOOL save) {
    auto const guard = m_recorder.LockSheet();
    // Texts written into the controls notify changes that are not the user's.
    bool const outer = !m_exchanging;
    // Raised before the controls are written, because EN_CHANGE arrives during UpdateData() and
    // the OnCommand() handlers test this flag. Only the outermost call lowers it again; a nested
    // one would otherwise expose the rest of the outer exchange.
    m_exchanging = true;
    UpdateData(save);
    if (outer)
        m_exchanging = false;
}

// The base initialisation runs its own data exchange without going through Exchange(), so the lock
// and the flag are set by hand. The pages call this first, since that exchange also attaches the
// folder field and the channel list.
BOOL CWaveRecPage::OnInitDialog() {
    auto const guard = m_recorder.LockSheet();
    m_exchanging = true;
    BOOL const result = CPropertyPage3d::OnInitDialog();
    m_exchanging = false;
    return result;
}

BOOL CWaveRecPage::OnApply() {
    Exchange(TRUE);
    // Exchange() has released its guard by now, so the recorder is told without this page holding
    // the lock. Refresh() then shows what the sheet contains after the recorder has dealt with it.
    m_recorder.SettingsApplied();
    Refresh();
    return CPropertyPage3d::OnApply();
}

// The recorder's state may have changed while another page was in front, so the enabled states are
// worked out again on each activation.
BOOL CWaveRecPage::OnSetActive() {
    if (GetSafeHwnd() != nullptr)
        RefreshEnabled();
    return CPropertyPage3d::OnSetActive();
}

// ---- record page ----

CWaveRecPropsRecord::CWaveRecPropsRecord(CVyrWavRecorder& recorder) : CWaveRecPage(recorder, IDD, L"Recording") {}

BOOL CWaveRecPropsRecord::OnInitDialog() {
    CWaveRecPage::OnInitDialog();
    // If the control cannot be subclassed, just the pictures are missing; the switch still works
    // as a check box. The first image belongs to the unchecked state, the second to the checked
    // one.
    if (m_switch.SubclassDlgItem(IdRecordSwitch, this)) {
        m_switch.SetImage(::LoadIconW(SondrelUiDLL.hModule, MAKEINTRESOURCEW(kSwitchOffIcon)));
        m_switch.SetCheckedImage(::LoadIconW(SondrelUiDLL.hModule, MAKEINTRESOURCEW(kSwitchOnIcon)));
    }
    Refresh();
    return TRUE;
}

void CWaveRecPropsRecord::DoDataExchange(CDataExchange* pDX) {
    CWaveRecPage::DoDataExchange(pDX);
    // A reference into the shared sheet, not a copy: a direct UpdateData() would touch it without
    // the lock, so use Exchange().
    CWaveRecPropSheet::Record& record = m_recorder.Sheet().record;
    DDX_Check(pDX, IdRecordSwitch, record.recordingOn);
    DDX_Text(pDX, IdStatus, record.status);
    DDX_Check(pDX, IdRecordNextN, record.recordNextN);
    DDX_Text(pDX, IdN, record.n);
    DDX_Text(pDX, IdRemaining, record.remaining);
}

// A property page gets its window when it is first shown, so the sheet may call this on a page
// that has none yet. OnInitDialog() does the filling later.
void CWaveRecPropsRecord::Refresh() {
    if (GetSafeHwnd() == nullptr)
        return;
    Exchange(FALSE);
    ShowSwitchCaption();
    RefreshEnabled();
}

// N is closed while the next-N recording is on; the box must be cleared before another number can
// be entered. The record switch is not handled here and stays usable even when BaseEnabled() is
// false.
void CWaveRecPropsRecord::RefreshEnabled() {
    bool const base = BaseEnabled();
    bool nextN = false;
    {
        auto const guard = m_recorder.LockSheet();
        nextN = m_recorder.Sheet().record.recordNextN != 0;
    }
    Enable(IdRecordNextN, base);
    Enable(IdN, base && !nextN);
}

// Reads the sheet, not the button, so an exchange has to precede it after a click.
void CWaveRecPropsRecord::ShowSwitchCaption() {
    bool on = false;
    {
        auto const guard = m_recorder.LockSheet();
        on = m_recorder.Sheet().record.recordingOn != 0;
    }
    SetDlgItemText(IdRecordSwitch, SondrelLoadString(on ? sondrel_text::RecordAllActive : sondrel_text::RecordAllOff));
}

BOOL CWaveRecPropsRecord::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Changes caused by the page's own writing go to the base class. Handled here, a mere refresh
    // would mark the page as modified.
    if (m_exchanging)
        return CWaveRecPage::OnCommand(wParam, lParam);
    int const id = LOWORD(wParam);
    int const code = HIWORD(wParam);
    // The switch takes effect at once and does not wait for Apply, hence SettingsApplied() and no
    // SetModified().
    if (code == BN_CLICKED && id == IdRecordSwitch) {
        Exchange(TRUE);
        ShowSwitchCaption();
        m_recorder.SettingsApplied();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IdRecordNextN) {
        // Copied under the lock and called after it is released, so the callback does not run
        // while this handler holds the sheet.
        std::function<void()> apply;
        {
            auto const guard = m_recorder.LockSheet();
            Exchange(TRUE);
            CWaveRecPropSheet::Record& record = m_recorder.Sheet().record;
            // Ticking the box starts the countdown: N = 5 gives 5 remaining, and N = 0 is raised
            // to 1 first, so at least one recording is due. Clearing the box sets the remaining
            // count to 0.
            if (record.recordNextN) {
                if (record.n == 0)
                    record.n = 1;
                record.remaining = record.n;
            } else if (record.remaining != 0) {
                record.remaining = 0;
            }
            apply = record.applyCallback;
        }
        if (apply)
            apply();
        // Brings a corrected N and the new remaining count onto the page, together with whatever
        // the callback has changed in the record.
        Exchange(FALSE);
        RefreshEnabled();
        SetModified();
        return TRUE;
    }
    // The number is not read here; the next saving exchange of the page picks it up.
    if (code == EN_CHANGE && id == IdN) {
        SetModified();
        return TRUE;
    }
    return CWaveRecPage::OnCommand(wParam, lParam);
}

// ---- options page ----

CWaveRecPropsOptions::CWaveRecPropsOptions(CVyrWavRecorder& recorder) : CWaveRecPage(recorder, IDD, L"Options") {}

BOOL CWaveRecPropsOptions::OnInitDialog() {
    CWaveRecPage::OnInitDialog();
    Refresh();
    return TRUE;
}

void CWaveRecPropsOptions::DoDataExchange(CDataExchange* pDX) {
    CWaveRecPage::DoDataExchange(pDX);
    CWaveRecPropSheet::Options& options = m_recorder.Sheet().options;
    DDX_Check(pDX, IdStartWithFirstStep, options.startWithFirstStep);
    DDX_Check(pDX, IdOnlyWhileMeasuring, options.onlyWhileMeasuring);
    DDX_Check(pDX, IdSeparateSteps, options.separateSteps);
    DDX_Check(pDX, IdSeparateGears, options.separateGears);
    DDX_Check(pDX, IdDelayedStart, options.delayedStart);
    DDX_Text(pDX, IdDelay, options.delaySeconds);
    DDX_Check(pDX, IdKeepNotOk, options.keepNotOk);
    DDX_Check(pDX, IdKeepEveryXth, options.keepEveryXth);
    DDX_Text(pDX, IdX, options.x);
    DDX_Text(pDX, IdRemainingRuns, options.remainingRuns);
    DDX_Check(pDX, IdKeepTypes, options.keepTypes);
    DDX_Text(pDX, IdTypes, options.typeText);
}

// The exchange must come first, because RefreshEnabled() looks at the boxes on the page and not at
// the sheet.
void CWaveRecPropsOptions::Refresh() {
    if (GetSafeHwnd() == nullptr)
        return;
    Exchange(FALSE);
    RefreshEnabled();
}

void CWaveRecPropsOptions::RefreshEnabled() {
    bool const base = BaseEnabled();
    CWaveRecPropSheet::Options options;
    {
        auto const guard = m_recorder.LockSheet();
        options = m_recorder.Sheet().options;
    }
    // The boxes as they stand on the page, which may not be read yet.
    auto checked = [this](int id) { return IsDlgButtonChecked(id) != 0; };
    // Each field follows its own box. Ticking the delayed start opens the delay field immediately,
    // although options.delayedStart keeps its old value until the page is read.
    Enable(IdDelay, base && checked(IdDelayedStart));
    Enable(IdX, base && checked(IdKeepEveryXth));
    Enable(IdTypes, base && checked(IdKeepTypes));
    for (int id : {IdStartWithFirstStep, IdOnlyWhileMeasuring, IdDelayedStart, IdKeepNotOk, IdKeepEveryXth, IdKeepTypes,
                   IdSeparateSteps, IdSeparateGears})
        Enable(id, base);
}

BOOL CWaveRecPropsOptions::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (m_exchanging)
        return CWaveRecPage::OnCommand(wParam, lParam);
    int const id = LOWORD(wParam);
    int const code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case IdStartWithFirstStep:
        case IdOnlyWhileMeasuring:
        case IdDelayedStart:
        case IdKeepNotOk:
        case IdKeepEveryXth:
        case IdKeepTypes:
            // These boxes are not read into the sheet on the click. That happens with Apply, or
            // earlier if another handler of the page runs a saving exchange.
            SetModified();
            RefreshEnabled();
            return TRUE;
        case IdSeparateSteps:
        case IdSeparateGears: {
            // One guard spans reading, correcting and writing back, so nobody else who takes the
            // lock sees both options set. With both boxes ticked, gears goes back to 0, whichever
            // of the two was clicked.
            auto const guard = m_recorder.LockSheet();
            Exchange(TRUE);
            SetModified();
            // Separate files for test steps excludes separate files for gears.
            if (m_recorder.Sheet().options.separateSteps)
                m_recorder.Sheet().options.separateGears = 0;
            Exchange(FALSE);
            return TRUE;
        }
        default: break;
        }
    }
    if (code == EN_CHANGE && (id == IdDelay || id == IdX || id == IdTypes)) {
        SetModified();
        return TRUE;
    }
    // The list is tidied when the field loses the focus and not on every keystroke, because
    // writing it back replaces the text being typed. With the types box off, the text stays as
    // entered.
    if (code == EN_KILLFOCUS && id == IdTypes) {
        auto const guard = m_recorder.LockSheet();
        Exchange(TRUE);
        SetModified();
        if (m_recorder.Sheet().options.keepTypes)
            m_recorder.Sheet().NormaliseTypeList();
        Exchange(FALSE);
        return TRUE;
    }
    return CWaveRecPage::OnCommand(wParam, lParam);
}

// ---- files page ----

CWaveRecPropsFiles::CWaveRecPropsFiles(CVyrWavRecorder& recorder) : CWaveRecPage(recorder, IDD, L"Files") {}

BOOL CWaveRecPropsFiles::OnInitDialog() {
    CWaveRecPage::OnInitDialog();
    m_folder.EnableFolderBrowseButton();
    Refresh();
    return TRUE;
}

void CWaveRecPropsFiles::DoDataExchange(CDataExchange* pDX) {
    CWaveRecPage::DoDataExchange(pDX);
    CWaveRecPropSheet::Files& files = m_recorder.Sheet().files;
    // Attached once, in the first exchange, which the base OnInitDialog() triggers; that is why
    // the browse button can be enabled right after it.
    if (m_folder.GetSafeHwnd() == nullptr)
        DDX_Control(pDX, IdBaseDirectory, m_folder);
    DDX_Text(pDX, IdBaseDirectory, files.baseDirectory);
    DDX_Check(pDX, IdCreateSubfolders, files.createSubfolders);
    DDX_Text(pDX, IdNotOkFolder, files.notOkFolder);
    DDX_Text(pDX, IdOkFolder, files.okFolder);
    DDX_Text(pDX, IdBaseName, files.baseName);
    // The name boxes pass through m_boxes, since the sheet keeps them as bits of one number. The
    // index is the bit number, so reordering kNameBoxes would change the meaning of stored
    // nameFlags. OnApply() turns the boxes back into bits.
    for (int bit = 0; bit < 7; ++bit)
        DDX_Check(pDX, kNameBoxes[bit], m_boxes[bit]);
    DDX_Check(pDX, IdAtfx, files.atfx);
    DDX_Text(pDX, IdMaxRecTime, files.maxRecTime);
    DDX_Text(pDX, IdMaxDirSize, files.maxDirSizeGb);
}

// Fills m_boxes only; a following Exchange(FALSE) puts them on the page. Flags of 5, binary 101,
// tick boxes 0 and 2 and clear the other five.
void CWaveRecPropsFiles::BoxesFromFlags() {
    auto const guard = m_recorder.LockSheet();
    unsigned const flags = m_recorder.Sheet().files.nameFlags;
    for (int bit = 0; bit < 7; ++bit)
        m_boxes[bit] = (flags & (1u << bit)) != 0 ? 1 : 0;
}

// Works from the sheet's values, so what was typed has to be exchanged before. The second text
// stays empty while there are no channels or no sample rate.
void CWaveRecPropsFiles::ShowTimes() {
    unsigned seconds = 0;
    float size = 0.0f;
    {
        auto const guard = m_recorder.LockSheet();
        seconds = m_recorder.Sheet().files.maxRecTime;
        size = m_recorder.Sheet().files.maxDirSizeGb;
    }
    SetDlgItemText(IdMaxRecTimeText, DateTimeFormat::SecondsToHMS(seconds));
    SetDlgItemText(IdMaxDirSizeText, WaveRecFillTime(size, m_recorder.RecordedChannelCount(), m_recorder.SampleRate()));
}

void CWaveRecPropsFiles::Refresh() {
    if (GetSafeHwnd() == nullptr)
        return;
    // Must precede the exchange, which would otherwise show the previous m_boxes. Ticks in the
    // name boxes that have not been applied are replaced by the stored flags.
    BoxesFromFlags();
    Exchange(FALSE);
    ShowTimes();
    RefreshEnabled();
}

void CWaveRecPropsFiles::RefreshEnabled() {
    bool const base = BaseEnabled();
    // Both folder names depend on the subfolder box and the base name on its own box, each read
    // from the page.
    Enable(IdNotOkFolder, base && IsDlgButtonChecked(IdCreateSubfolders));
    Enable(IdOkFolder, base && IsDlgButtonChecked(IdCreateSubfolders));
    Enable(IdBaseName, base && IsDlgButtonChecked(IdUseBaseName));
    for (int id : {IdCreateSubfolders, IdBaseDirectory, IdOkLabel, IdTimeStamp, IdSerial, IdType, IdBench, IdSteps,
                   IdResult, IdUseBaseName, IdMaxRecTime})
        Enable(id, base);
    // These two stay open even when a locked sheet closes the rest during recording.
    Enable(IdAtfx, true);
    Enable(IdMaxDirSize, true);
}

BOOL CWaveRecPropsFiles::OnApply() {
    {
        auto const guard = m_recorder.LockSheet();
        // Fetches the current ticks into m_boxes before the flags are built; one guard covers both
        // steps.
        Exchange(TRUE);
        unsigned flags = 0;
        for (int bit = 0; bit < 7; ++bit)
            flags |= m_boxes[bit] ? (1u << bit) : 0u;
        // The flags are never stored as 0: with no box ticked, 2 is kept, which is bit 1. The base
        // OnApply() then refreshes the page, and the box at index 1 appears ticked.
        m_recorder.Sheet().files.nameFlags = flags != 0 ? flags : 2u;
    }
    return CWaveRecPage::OnApply();
}

BOOL CWaveRecPropsFiles::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (m_exchanging)
        return CWaveRecPage::OnCommand(wParam, lParam);
    int const id = LOWORD(wParam);
    int const code = HIWORD(wParam);
    // The range test relies on the numeric order of the ids: every id from IdTimeStamp to IdBench
    // counts as a name box, so a new id must not land in between by accident.
    bool const clicked =
        code == BN_CLICKED && (id == IdCreateSubfolders || id == IdAtfx || id == IdUseBaseName ||
                               (id >= IdTimeStamp && id <= IdBench) || id == IdSteps || id == IdResult);
    bool const changed =
        code == EN_CHANGE && (id == IdBaseDirectory || id == IdNotOkFolder || id == IdOkFolder || id == IdBaseName);
    if (clicked || changed) {
        // Folders, base name and options reach the sheet with each change. The name boxes get only
        // as far as m_boxes and become flags in OnApply().
        Exchange(TRUE);
        SetModified();
        RefreshEnabled();
        return TRUE;
    }
    // Time and size are read on leaving the field, so a half-typed number is not taken.
    // ShowTimes() comes after the exchange because it computes from the stored values.
    if (code == EN_KILLFOCUS && (id == IdMaxRecTime || id == IdMaxDirSize)) {
        Exchange(TRUE);
        SetModified();
        ShowTimes();
        return TRUE;
    }
    return CWaveRecPage::OnCommand(wParam, lParam);
}

// ---- channels page ----

BEGIN_MESSAGE_MAP(CWaveRecPropsChannels, CWaveRecPage)
ON_REGISTERED_MESSAGE(WM_XLISTCTRL_COMBO_SELECTION, OnComboSelection)
END_MESSAGE_MAP()

CWaveRecPropsChannels::CWaveRecPropsChannels(CVyrWavRecorder& recorder) : CWaveRecPage(recorder, IDD, L"Channels") {
    // The numbers 0, 1 and 2 are also the index into kChoiceColours, and Fill() and
    // OnComboSelection() translate them to and from the channel's flags. A new choice needs
    // changes in all of these places.
    m_choices = {{0, SondrelLoadString(sondrel_text::RecordAlways)},
                 {1, SondrelLoadString(sondrel_text::NeverRecord)},
                 {2, SondrelLoadString(sondrel_text::OnlySpecialRuns)}};
}

BOOL CWaveRecPropsChannels::OnInitDialog() {
    CWaveRecPage::OnInitDialog();
    // The base call has attached the list by now, and the columns must exist before Fill() writes
    // to column 1.
    m_list.InsertColumn(0, SondrelLoadString(sondrel_text::Channel), LVCFMT_LEFT, 100);
    m_list.InsertColumn(1, SondrelLoadString(sondrel_text::Setting), LVCFMT_LEFT, 100);
    if (CWnd* note = GetDlgItem(IdDatabaseNote))
        note->ShowWindow(SW_HIDE);
    Fill();
    return TRUE;
}

void CWaveRecPropsChannels::DoDataExchange(CDataExchange* pDX) {
    CWaveRecPage::DoDataExchange(pDX);
    if (m_list.GetSafeHwnd() == nullptr)
        DDX_Control(pDX, IdList, m_list);
}

// Rebuilds all rows from the sheet's channels, under the lock for as long as they are read. Batch
// mode is ended before the column widths are measured.
void CWaveRecPropsChannels::Fill() {
    m_list.DeleteAllItems();
    m_list.SetBatchInsertMode(true);
    {
        auto const guard = m_recorder.LockSheet();
        AudioFile::CAudioChannelPropsList const& channels = m_recorder.Sheet().channels;
        for (unsigned i = 0; i < channels.Count(); ++i) {
            AudioFile::CAudioChannelProps const& channel = *channels.At(i);
            int const row = m_list.InsertItem(static_cast<int>(i), channel.m_name);
            // The row remembers the channel's index, which OnComboSelection() uses to find the
            // channel again.
            m_list.SetItemData(row, i);
            // Bit 2 wins over bit 4: flags of 6 give choice 2, flags of 4 give choice 1, and with
            // neither bit set the choice is 0.
            int const choice = (channel.m_editorFlags & 2) != 0 ? 2 : (channel.m_editorFlags & 4) != 0 ? 1 : 0;
            m_list.SetComboBox(row, 1, &m_choices, choice, 0);
            m_list.SetItemColors(row, 1, ::GetSysColor(COLOR_WINDOWTEXT), kChoiceColours[choice]);
        }
    }
    m_list.SetBatchInsertMode(false);
    m_list.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
    m_list.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
    // The rows are new, so their setting cells need the enabled state again.
    RefreshEnabled();
}

void CWaveRecPropsChannels::Refresh() {
    if (GetSafeHwnd() != nullptr)
        Fill();
}

// Works on the cells of column 1 and not on the list as a whole, so the list itself is not
// disabled during a locked recording.
void CWaveRecPropsChannels::RefreshEnabled() {
    bool const base = BaseEnabled();
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        m_list.SetEnabled(row, 1, base);
}

LRESULT CWaveRecPropsChannels::OnComboSelection(WPARAM row, LPARAM column) {
    int const item = static_cast<int>(row);
    // Events for other columns or for rows outside the list are ignored.
    if (column != 1 || item < 0 || item >= m_list.GetItemCount())
        return 0;
    int const selection = m_list.GetComboCurSel(item, 1);
    {
        auto const guard = m_recorder.LockSheet();
        AudioFile::CAudioChannelPropsList& channels = m_recorder.Sheet().channels;
        auto const index = static_cast<unsigned>(m_list.GetItemData(item));
        // The sheet's channels may have become fewer since the rows were filled, so the remembered
        // index is checked under the lock before it is used.
        if (index >= channels.Count())
            return 0;
        AudioFile::CAudioChannelProps& channel = *channels.At(index);
        // The reverse of the mapping in Fill(): choice 2 stores 2, choice 1 stores 4, and anything
        // else stores 0. The value is assigned as a whole and not merged with the earlier flags.
        // The sheet has it at once; SettingsApplied() follows with Apply.
        channel.m_editorFlags = selection == 2 ? 2 : selection == 1 ? 4 : 0;
    }
    // Keeps the index inside the colour table; a selection of -1, for instance, is coloured like
    // choice 0, matching the flags stored above.
    int const choice = selection >= 0 && selection <= 2 ? selection : 0;
    m_list.SetItemColors(item, 1, ::GetSysColor(COLOR_WINDOWTEXT), kChoiceColours[choice]);
    SetModified();
    return 0;
}

// ---- the sheet ----

CWaveRecSheetWindow::CWaveRecSheetWindow(CVyrWavRecorder& recorder)
    : CPropertySheet3d(recorder.UserIfName(), nullptr, 0), m_record(recorder), m_options(recorder), m_files(recorder),
      m_channels(recorder), m_recorder(recorder) {
    // The order of the calls is the order of the pages. The sheet is given pointers to its own
    // members, so the pages live as long as the sheet object.
    AddPage(&m_record);
    AddPage(&m_options);
    AddPage(&m_files);
    AddPage(&m_channels);
    SetLook(PropSheetLook_List, 120);
}

// Destroys the window in the destructor body, before the page members are destroyed, as their
// windows belong to the sheet.
CWaveRecSheetWindow::~CWaveRecSheetWindow() {
    if (GetSafeHwnd())
        DestroyWindow();
}

void CWaveRecSheetWindow::Show() {
    // The name is fetched again on every call, so a change since construction shows in the title.
    SetDialogTitle(m_recorder.UserIfName());
    DisplayDialog(AfxGetMainWnd());
}

// Can be called at any time: without a window it does nothing, and pages not yet created return by
// themselves.
void CWaveRecSheetWindow::Refresh() {
    if (GetSafeHwnd() == nullptr)
        return;
    for (CWaveRecPage* page : std::initializer_list<CWaveRecPage*>{&m_record, &m_options, &m_files, &m_channels})
        page->Refresh();
}
