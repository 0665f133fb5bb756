/*
 * Shows what a wave file says about itself, and lists its metadata entries by name and value in a
 * second dialog. The information dialog formats its texts from the CAudioFile into member strings,
 * and DoDataExchange passes them to the controls. The lower pane holds either cue points or
 * channels: m_view picks which, and BuildDetails rebuilds the text. MetadataText, CuePointText and
 * ChannelText work on the file alone, without touching a window. Both dialogs work on the caller's
 * file through a pointer, so it has to outlive them, and both accept a null file.
 */
#include "audio/ui/AudioFileInfoDlg.h"

#include "audio/ui/SondrelUiLibrary.h"

#include "audio/AudioFileHelper.h"
#include "audio/SondrelStrings.h"
#include "audio/WavPlayer.h"

#include "file-services/FileNames.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/ExtensionModule.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

using I = CAudioFileInfoDlg;
// The constructor reads the view under this key and OnCommand writes it, so renaming it loses the
// remembered choice.
constexpr wchar_t kViewKey[] = L"AudioFileInfoDlg-CueInfoWahl";
constexpr DWORD kInfoField = ES_READONLY | WS_BORDER | WS_VISIBLE;
constexpr DWORD kInfoText = ES_READONLY | ES_MULTILINE | WS_VSCROLL | WS_BORDER | WS_VISIBLE;

// The labels 1277, 1279 and 1280 have no names; OnInitDialog repeats the same numbers to anchor
// them. IdCueView has to stand directly before IdChannelView, and both WS_GROUP styles are needed:
// the first opens the radio group and the one on IdEditor closes it.
const DialogTemplate kInfoTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    240,
    260,
    MAKEINTRESOURCEW(44021),
    nullptr,
    0,
    {
        {WC_BUTTON, I::IdFrame, L"", BS_GROUPBOX | WS_VISIBLE, 7, 3, 226, 32},
        {WC_STATIC, I::IdName, L"", SS_CENTER | WS_VISIBLE, 12, 11, 216, 10},
        {WC_STATIC, I::IdFolder, L"", SS_CENTER | WS_VISIBLE, 12, 22, 216, 10},
        {WC_STATIC, 1277, MAKEINTRESOURCEW(44022), WS_VISIBLE, 7, 42, 55, 10},
        {WC_EDIT, I::IdDuration, L"", kInfoField, 65, 40, 168, 12},
        {WC_STATIC, 1279, MAKEINTRESOURCEW(44023), WS_VISIBLE, 7, 57, 55, 10},
        {WC_EDIT, I::IdRate, L"", kInfoField, 65, 55, 168, 12},
        {WC_STATIC, 1280, MAKEINTRESOURCEW(44024), WS_VISIBLE, 7, 72, 55, 10},
        {WC_EDIT, I::IdChannels, L"", kInfoField, 65, 70, 168, 12},
        {WC_EDIT, I::IdMetadata, L"", kInfoText, 7, 87, 226, 60},
        {WC_EDIT, I::IdDetails, L"", kInfoText | WS_HSCROLL, 7, 152, 226, 82},
        {WC_BUTTON, I::IdCueView, MAKEINTRESOURCEW(44025), BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 7,
         241, 50, 10},
        {WC_BUTTON, I::IdChannelView, MAKEINTRESOURCEW(44026), BS_AUTORADIOBUTTON | WS_VISIBLE, 60, 241, 55, 10},
        {WC_BUTTON, I::IdEditor, MAKEINTRESOURCEW(44027), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE | WS_GROUP, 118, 239,
         60, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(44017), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 183, 239, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_infoTemplate(I::kTemplateId, kInfoTemplate);

const DialogTemplate kMetadataTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    220,
    200,
    MAKEINTRESOURCEW(44028),
    nullptr,
    0,
    {
        {WC_LISTVIEW, CAudioMetadataEditDlg::IdList, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 7, 206,
         166},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(44017), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 106, 179, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(44029), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 163, 179, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_metadataTemplate(CAudioMetadataEditDlg::kTemplateId,
                                                                  kMetadataTemplate);

// Adds label and value, or nothing when the value is empty. The first entry is added regardless,
// because the later labels begin with a line break: an empty title with the artist X gives "Title:
// " and, on the next line, "Artist: X".
void AppendEntry(CString& text, wchar_t const* label, CString const& value, bool first = false) {
    if (first || !value.IsEmpty())
        text += CString(label) + value;
}

}  // namespace

CAudioFileInfoDlg::CAudioFileInfoDlg(CAudioFile const* file) : CDialog3d(SondrelUiDLL, kTemplateId), m_file(file) {
    SetDialogTitle(L"Audio File Information");
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        m_view = messages->LookupGetInt(kViewKey, 0, 0);
}

// Builds the text with one of two sets of labels. The same field can go by another label in each:
// Name() is shown as Serial or Title, Genre() as Test Procedure or Genre, Timestamp() as Time or
// Date.
CString CAudioFileInfoDlg::MetadataText(CAudioFile const& file) {
    CString text;
    if (file.BrenloMetadata()) {
        AppendEntry(text, L"Type: ", file.TypeName(), true);
        AppendEntry(text, L"\r\nSerial: ", file.Name());
        AppendEntry(text, L"\r\nBench: ", file.Testbench());
        AppendEntry(text, L"\r\nTime: ", file.Timestamp());
        AppendEntry(text, L"\r\nTest Procedure: ", file.Genre());
        AppendEntry(text, L"\r\nSoftware: ", file.Software());
        AppendEntry(text, L"\r\nComment: ", file.Comment());
        AppendEntry(text, L"\r\nModes measured: ", file.ModesMeasured());
        AppendEntry(text, L"\r\nCopyright: ", file.Copyright());
    } else {
        AppendEntry(text, L"Title: ", file.Name(), true);
        AppendEntry(text, L"\r\nArtist: ", file.Artist());
        AppendEntry(text, L"\r\nSource: ", file.Source());
        AppendEntry(text, L"\r\nDate: ", file.Timestamp());
        AppendEntry(text, L"\r\nGenre: ", file.Genre());
        AppendEntry(text, L"\r\nCopyright: ", file.Copyright());
        AppendEntry(text, L"\r\nSoftware: ", file.Software());
        AppendEntry(text, L"\r\nComment: ", file.Comment());
        AppendEntry(text, L"\r\nSubject: ", file.Subject());
    }
    // Only the label of an empty first entry: nothing to show.
    if (text == L"Type: " || text == L"Title: ")
        text.Empty();
    // The first label is added even without a value, so the text can be empty here only through
    // the reset above.
    if (text.IsEmpty())
        text = SondrelLoadString(sondrel_text::NoInformation);
    return text;
}

CString CAudioFileInfoDlg::CuePointText(CAudioFile const& file) {
    if (!file.HasCuePoints())
        return SondrelLoadString(sondrel_text::NoCuePoints);
    CString text = L"Cue Points:";
    for (AudioFile::CuePointInfo const* cue : file.CuePointList()) {
        unsigned const ms = file.SampleTime(cue->m_sample);
        // The time is split as milliseconds: 83450 gives 1 minute and 23.45 seconds, printed as
        // 01:23.45.
        unsigned const m = ms / 60000;
        double const s = double(ms % 60000) * 0.001;
        CString line;
        switch (cue->m_kind) {
        case 1:
            // A mode id stored with an empty name counts as a mode without a name.
            if (!file.CueModeName(cue->m_param).IsEmpty())
                line.Format(L"\r\n%02u:%05.2f  [%u]:  %s  %s [%d]", m, s, cue->m_sample, L"Mode",
                            file.CueModeName(cue->m_param).GetString(), cue->m_param);
            else
                line.Format(L"\r\n%02u:%05.2f  [%u]:  %s  %d", m, s, cue->m_sample, L"Mode", cue->m_param);
            break;
        case 2: {
            static wchar_t const* const kStates[] = {L"Off (0)", L"On (1)", L"Cancel (2)"};
            line.Format(L"\r\n%02u:%05.2f  [%d]:  %s ", m, s, int(cue->m_sample), L"Measure");
            // The range test guards the array index: a value of 3 or -1 prints a question mark.
            line += cue->m_param >= 0 && cue->m_param <= 2 ? kStates[cue->m_param] : L"?";
            break;
        }
        case 4: {
            // The two gear fields as they are stored: 14 bits each, -1 when absent.
            unsigned const bits = unsigned(cue->m_param);
            // The start gear sits in bits 1 to 14 with bit 15 as its absent mark, the end gear in
            // bits 16 to 29 with bit 30. A stored 0x00030004 gives 2 and 3; 0x00038004 has bit 15
            // set and gives -1 and 3. Both print as EGW, since bits 0 and 31 are clear; either one
            // makes it SGW.
            int const startGear = (bits & (1u << 15)) != 0 ? -1 : int((bits >> 1) & 0x3FFFu);
            int const endGear = (bits & (1u << 30)) != 0 ? -1 : int((bits >> 16) & 0x3FFFu);
            bool const sgw = (bits & 0x80000001u) != 0;
            line.Format(L"\r\n%02u:%05.2f  [%u]:  %s  %d %d", m, s, cue->m_sample, sgw ? L"SGW" : L"EGW", startGear,
                        endGear);
            break;
        }
        case 5:
            // The parameter is a count of samples, shown in seconds and as stored: 24000 at a rate
            // of 48000 prints 0.50s (24000). A rate of 0 prints 0.00s instead of dividing by it.
            line.Format(L"\r\n%02u:%05.2f  [%u]:  %s  %5.2fs (%d)", m, s, cue->m_sample, L"Cut mark",
                        file.Abtastrate() != 0 ? double(cue->m_param) / file.Abtastrate() : 0.0, cue->m_param);
            break;
        default:
            line.Format(L"\r\n%02u:%05.2f  [%u]:  %s  %d", m, s, cue->m_sample, AudioFile::CueSourceText(cue->m_kind),
                        cue->m_param);
            break;
        }
        text += line;
    }
    return text;
}

// Writes one entry per channel, numbered from 0, then the application signals. The tests run in
// order, so data types 2 and 3 are settled before IsCanbusChannel is asked, and a type that no
// test takes ends in the line with its bare number.
CString CAudioFileInfoDlg::ChannelText(CAudioFile const& file) {
    CString text = L"Channel Properties:";
    for (unsigned i = 0; i < file.NumChannels(); ++i) {
        AudioFile::CAudioChannelProps const& p = file.ChannelProps(i);
        CString line;
        if (p.m_dataType == 2) {
            line.Format(L"\r\n%u: %s [id %d] calib %6.4f, scaling %6.4f", i, p.m_name.GetString(), p.m_signalId,
                        double(p.m_calibFactor), double(p.m_scaleFactor));
            if (p.IsAnalogChannel())
                line += L" (analog value)";
        } else if (p.m_dataType == 3) {
            // Two channel numbers share m_signalId, one in each 16-bit half: 0x00050006 prints 5 /
            // 6. The unsigned cast keeps a set top bit from giving a negative first number.
            line.Format(L"\r\n%u: %s QRT24 channels %d / %d", i, p.m_name.GetString(),
                        int(unsigned(p.m_signalId) >> 16), int(unsigned(p.m_signalId) & 0xFFFF));
        } else if (p.IsCanbusChannel()) {
            line.Format(L"\r\n%u: %s [id %d] - can bus data stream", i, p.m_name.GetString(), p.m_signalId);
        } else if (p.m_dataType == 1 || p.m_dataType == 4 || p.m_dataType == 5 || p.m_dataType == 11) {
            line.Format(L"\r\n%u: %s [id %d] %scalib %6.4f, scaling %6.4f", i, p.m_name.GetString(), p.m_signalId,
                        p.m_dataType == 5 ? L"\r\n(short int)" : L"\r\n(int32 format)", double(p.m_calibFactor),
                        double(p.m_scaleFactor));
        } else {
            line.Format(L"\r\n%u: %s [id %d] signal coding %d", i, p.m_name.GetString(), p.m_signalId, p.m_dataType);
        }
        text += line;
    }
    text += L"\r\n\r\nApplication Signal Info:";
    if (file.AppSigInfoList().empty())
        text += L"\r\n(not contained)";
    for (AudioFile::CAppSigInfo const* info : file.AppSigInfoList()) {
        static wchar_t const* const kLetters[] = {L"A", L"Dz", L"T", L"Fg", L"R", L"D"};
        CString type;
        // Bits 0 to 5 of the first attribute each add their letters: 5 has bits 0 and 2 set and
        // gives AT. Higher bits are ignored, so 64 shows as a dash.
        for (int bit = 0; bit < 6; ++bit)
            if ((info->m_attr[0] >> bit) & 1)
                type += kLetters[bit];
        if (type.IsEmpty())
            type = L"-";
        CString line;
        line.Format(L"\r\n%d: '%s' (type %s, unit %d %d)", info->m_id, info->m_name.GetString(), type.GetString(),
                    info->m_attr[1], info->m_attr[2]);
        text += line;
    }
    return text;
}

BOOL CAudioFileInfoDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    for (int id :
         {int(IdFrame), int(IdName), int(IdFolder), int(IdDuration), int(IdRate), int(IdChannels), int(IdMetadata)})
        D3dLayoutChild(id, CEdges::TOP_LEFT_RIGHT());
    for (int id : {1277, 1279, 1280})
        D3dLayoutChild(id, CEdges::TOP_LEFT());
    // The one control here tied to all four sides: it takes up added height, while the fields
    // above stay put and the buttons below move with the lower edge.
    D3dLayoutChild(IdDetails, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (int id : {int(IdCueView), int(IdChannelView), int(IdEditor)})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    // With no file these strings are left as they are and the dialog still opens; BuildDetails
    // makes the same test.
    if (m_file != nullptr) {
        m_name = FileIO::getFileName(m_file->Filename());
        m_folder = FileIO::getFilePath(m_file->Filename());
        CAudioFileHelper const helper(m_file);
        helper.FormatAudioDauer(m_duration);
        m_rate.Format(L" %u Hz", m_file->Abtastrate());
        helper.FormatAudioKanaele(m_channels);
        m_metadata = MetadataText(*m_file);
    }
    BuildDetails();
    UpdateData(FALSE);
    return TRUE;
}

// Changes m_details only; the caller has to run UpdateData(FALSE) for the text to appear. m_view
// is the position in the radio group, so 0 is IdCueView and 1 IdChannelView.
void CAudioFileInfoDlg::BuildDetails() {
    if (m_file != nullptr)
        m_details = m_view == 0 ? CuePointText(*m_file) : ChannelText(*m_file);
}

void CAudioFileInfoDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdName, m_name);
    DDX_Text(pDX, IdFolder, m_folder);
    DDX_Text(pDX, IdDuration, m_duration);
    DDX_Text(pDX, IdRate, m_rate);
    DDX_Text(pDX, IdChannels, m_channels);
    DDX_Text(pDX, IdMetadata, m_metadata);
    DDX_Text(pDX, IdDetails, m_details);
    DDX_Radio(pDX, IdCueView, m_view);
}

BOOL CAudioFileInfoDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == IdCueView || id == IdChannelView)) {
        // The first UpdateData brings the clicked button into m_view, which BuildDetails needs;
        // the second sends the new text out. Without the first, the pane would be rebuilt for the
        // old view.
        UpdateData(TRUE);
        BuildDetails();
        UpdateData(FALSE);
        if (CResourceSea* messages = CSeaBase::MessagesSea())
            messages->LookupSetInt(kViewKey, m_view, 0);
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && id == IdEditor) {
        // Without a file the button does nothing, yet the click counts as handled.
        if (m_file != nullptr)
            sondrel::StartWaveEditor(m_file->Filename());
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

// ---- the metadata list ----

BEGIN_MESSAGE_MAP(CAudioMetadataEditDlg, CDialog3d)
ON_WM_SIZE()
END_MESSAGE_MAP()

CAudioMetadataEditDlg::CAudioMetadataEditDlg(CAudioFile* file, CWnd* parent)
    : CDialog3d(SondrelUiDLL, kTemplateId, parent), m_file(file) {
    SetDialogTitle(L"Metadaten bearbeiten");
    // The values are copied here, keyed by entry number, and OnInitDialog fills the value column
    // from that map, not from the file. A null file ends the loop at once.
    for (int i = 0; file != nullptr && i < kEntries; ++i)
        m_values[i] = file->Metadata(i);
}

BOOL CAudioMetadataEditDlg::OnInitDialog() {
    // Goes first: DoDataExchange has to bind m_list to its control before columns and rows can be
    // added.
    CDialog3d::OnInitDialog();
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    m_list.InsertColumn(0, SondrelLoadString(sondrel_text::MetadataName), LVCFMT_LEFT, 50);
    m_list.InsertColumn(1, SondrelLoadString(sondrel_text::MetadataValue), LVCFMT_LEFT, 100);
    for (int i = 0; m_file != nullptr && i < kEntries; ++i) {
        m_list.InsertItem(i, m_file->MetadataName(i));
        m_list.SetItemData(i, DWORD_PTR(i));
        auto const found = m_values.find(i);
        if (found != m_values.end())
            m_list.SetItemText(i, 1, found->second);
    }
    FitColumns();
    return TRUE;
}

void CAudioMetadataEditDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdList, m_list);
}

void CAudioMetadataEditDlg::FitColumns() {
    // WM_SIZE can arrive while the dialog is still being created, before m_list has its window;
    // the call from OnSize then has nothing to fit.
    if (!m_list.IsWindow())
        return;
    // With this setting the last column takes the width left over, so the fit has to be repeated
    // after each resize.
    for (int column = 0; column < 2; ++column)
        m_list.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
}

void CAudioMetadataEditDlg::OnSize(UINT type, int cx, int cy) {
    // The base goes first, so that the fit works with the state after the resize.
    CDialog3d::OnSize(type, cx, cy);
    FitColumns();
}
