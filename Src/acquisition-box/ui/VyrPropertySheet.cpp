// The box's settings sheet.

#include "acquisition-box/ui/VyrPropertySheet.h"

#include "acquisition-box/FenwickStrings.h"
#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrContainer.h"

namespace {

// Builds the settings sheet from six member pages over one container and gives each grid page a
// pointer to one of the box's collections. ListOf picks the collection through a member-function
// pointer and returns null when the container has no box, so no accessor is called on a missing
// one. The pointers are taken once, during construction; RefreshPages later only asks the four
// grids to refresh.
CVyrBox::Collections* ListOf(CVyrContainer& container, CVyrBox::Collections& (CVyrBox::*list)()) {
    CVyrBox* box = container.Box();
    return box != nullptr ? &(box->*list)() : nullptr;
}

}  // namespace

CVyrPropertySheet::CVyrPropertySheet(CString const& title, CVyrContainer& container, CWnd* parent, UINT initialPage)
    : CPropertySheet3d(title.GetString(), parent, initialPage),
      m_analog(&container, CGridSettingsPrp::kTemplate, fenwick_text::AdChannelSettings,
               ListOf(container, &CVyrBox::AnalogChannels)),
      m_digitalAudio(&container, CGridSettingsPrp::kTemplate, fenwick_text::SpdifChannelSettings,
                     ListOf(container, &CVyrBox::DigitalAudioChannels)),
      m_speed(&container, CGridSettingsPrp::kTemplate, fenwick_text::RpmProperties,
              ListOf(container, &CVyrBox::SpeedChannels)),
      m_clock(&container, CGridSettingsPrp::kTemplate, fenwick_text::BaseClockSettings,
              ListOf(container, &CVyrBox::ClockSettings)),
      m_commands(&container),
      m_firmware(&container.FirmwareTable(), [&container](int row) { container.FlashItem(static_cast<size_t>(row)); }) {
    AddPage(&m_analog);
    AddPage(&m_digitalAudio);
    AddPage(&m_speed);
    AddPage(&m_clock);
    AddPage(&m_commands);
    AddPage(&m_firmware);
    SetResizable(true);
}

// The window goes first, while the pages it shows still exist; the page members are destroyed only
// after this body has run.
CVyrPropertySheet::~CVyrPropertySheet() {
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

void CVyrPropertySheet::RefreshPages() {
    m_analog.RefreshIfOpen();
    m_digitalAudio.RefreshIfOpen();
    m_speed.RefreshIfOpen();
    m_clock.RefreshIfOpen();
}
