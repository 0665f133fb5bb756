#include "processing-modules/ChannelModuleSupport.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"

namespace tessil {

bool SettingsNameFits(CString const& name, int longest, bool& reported) {
    if (name.GetLength() <= longest)
        return true;
    if (!reported)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"%s: the module name is longer than %d characters; its settings are neither read nor "
                      L"written\n",
                      name.GetString(), longest);
    reported = true;
    return false;
}

CString ReceivedSourceLine(unsigned count, CClavis const& key, bool instrument, wchar_t const* tail) {
    CQtParamInstance names(nullptr);
    auto text = [](wchar_t const* name) { return name != nullptr ? name : L""; };
    wchar_t const* location = text(names.LocationName(key.Location()));
    wchar_t const* channel = text(names.ChannelName(key.Channel()));
    wchar_t const* signal = text(names.ApplicationSignalName(key.Sensor()));
    CString line;
    if (CQtParamInstance::ShowIdsInDialogs())
        line.Format(L"%04u  %s [%d] / %s [%d] / %s [%d]", count, location, key.Location(), channel, key.Channel(),
                    signal, key.Sensor());
    else if (instrument)
        line.Format(L"%04u  %s / %s / %s / %s%s", count, text(names.InstrumentName(key.Instrument())), location,
                    channel, signal, tail);
    else
        line.Format(L"%04u  %s / %s / %s%s", count, location, channel, signal, tail);
    return line;
}

}  // namespace tessil
