/*
 * Turns the database definition of one job in one test step into label and value texts, reading it
 * all through a single CQtParamInstance. Whether the job is speed-synchronous or fixed-frequency
 * steers nearly all later rows: the first kind is shown in rpm, revolutions and orders, the second
 * in kHz and Hz. Both paths push equally many rows, so the row count does not depend on the type.
 * Nothing is kept between calls; the one message it prints itself is a warning for a zero rotor
 * ratio.
 */
#include "speed-and-resampling/resampling/ResampJobRows.h"

#include "speed-and-resampling/ResampJobParams.h"
#include "speed-and-resampling/VarnockStrings.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"

#include <cmath>

std::vector<ResampJobRow> ResampJobRows(int job, int mode, float fs, float maxRatio, bool showIds, int& icon) {
    std::vector<ResampJobRow> rows;
    // Set before the lookup, so that a missing definition hands back 0 with the empty list and not
    // the caller's earlier value.
    icon = 0;
    CQtParamInstance params(nullptr);
    auto const& table = params.ResamplingParams();
    auto const found = table.find(QIdx2(job, mode));
    if (found == table.end())
        return rows;
    QVResampling const& d = found->second;
    // With showIds, the name Gen and id 7 give "Gen [7]"; otherwise the id is ignored.
    auto named = [showIds](CString name, int id) {
        if (showIds) {
            CString text;
            text.Format(L"%s [%d]", name.GetString(), id);
            return text;
        }
        return name;
    };
    bool const sync = resampdef::IsSpeedSynchronous(d);
    bool const angular = resampdef::IsAngular(d);
    // The angular flag counts only together with sync. The icon also picks the type text below:
    // icon 3 reads kinds[2], so the two orders must stay in step.
    icon = sync ? (angular ? 3 : 2) : 1;
    unsigned const kinds[] = {varnock_text::FixedFrequency, varnock_text::RotationalSynchronous,
                              varnock_text::AngularSynchronous};
    rows.push_back({VarnockLoadString(varnock_text::ResamplingType), VarnockLoadString(kinds[icon - 1])});
    rows.push_back({L"Rotor", sync ? CString(params.LocationName(d.RotorId)) : CString(L"-")});
    CString text;
    if (sync) {
        // The sign of the ratio is dropped, so a rotor with a negative ratio gets the same speed
        // limits as one with a positive ratio.
        float const ratio = std::abs(params.RotorFrequencyRelativeToSpeedSourceRotor(mode, d.RotorId));
        // The ratio is a divisor in the speed limits below, so zero gets three placeholder rows
        // instead of numbers.
        if (ratio == 0.0f) {
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                          L"CResampMultiGroupDialog: zero ratio for %s in %s\n", params.LocationName(d.RotorId),
                          params.ModeName(mode));
            rows.push_back({VarnockLoadString(varnock_text::RelRotorFrequency), L"invalid "});
            rows.push_back({VarnockLoadString(varnock_text::MinSpeedRpm), L"invalid "});
            rows.push_back({VarnockLoadString(varnock_text::MaxSpeedRpm), L"invalid "});
        } else {
            text.Format(L"%6.3f", static_cast<double>(ratio));
            if (resampdef::IsZeroDegreeSync(d))
                text += L" (0\u00b0 Sync)";
            rows.push_back({VarnockLoadString(varnock_text::RelRotorFrequency), text});
            // The speed at which the job needs exactly the base rate. With fs 51200, 1024 samples
            // per revolution and ratio 2: 51200 / 1024 / 2 * 60 = 1500 rpm.
            float const n = fs / resampdef::SamplesPerRevolution(d) / ratio * 60.0f;
            // Slower speeds need more downsampling, which ends at maxRatio. Adding 1 before the
            // cut to int keeps the shown limit above the computed one: 1500 / 64 = 23.4 shows 24,
            // and an exact 15 shows 16.
            text.Format(L"%d", static_cast<int>(n / maxRatio + 1.0f));
            rows.push_back({VarnockLoadString(varnock_text::MinSpeedRpm), text});
            text.Format(L"%d", static_cast<int>(n));
            rows.push_back({VarnockLoadString(varnock_text::MaxSpeedRpm), text});
        }
    } else {
        // FixFs has two meanings: zero or more is a rate in kHz, a negative value is a divisor of
        // the base rate. With fs 51200, -2 gives k = 2 and 25.60 kHz, while -1 means the base rate
        // itself.
        if (d.FixFs >= 0.0f) {
            text.Format(L"%5.2f kHz", static_cast<double>(d.FixFs));
        } else {
            int const k = static_cast<int>(-d.FixFs);
            if (k == 1)
                text.Format(L"direct (%5.2f kHz)", static_cast<double>(fs / 1000.0f));
            else
                text.Format(L"1/%d %s (%5.2f kHz)", k, VarnockLoadString(varnock_text::BaseFs).GetString(),
                            static_cast<double>(fs / static_cast<float>(k) / 1000.0f));
        }
        rows.push_back({VarnockLoadString(varnock_text::SamplingRateKhz), text});
        text.Format(L"%g", static_cast<double>(fs / maxRatio / 1000.0f));
        rows.push_back({VarnockLoadString(varnock_text::MinFsKhz), text});
        text.Format(L"%g", static_cast<double>(fs / 1000.0f));
        rows.push_back({VarnockLoadString(varnock_text::MaxFsKhz), text});
    }
    // -1 also stands for a rotor whose speed source is not found, so the row tells "-" (not
    // needed) from "?" (needed but unknown).
    int const source = sync ? params.RotorSpeedSourceAppId(mode, d.RotorId) : -1;
    rows.push_back({VarnockLoadString(varnock_text::SpeedSource),
                    !sync          ? CString(L"-")
                    : source == -1 ? CString(L"?")
                                   : named(params.ApplicationSignalName(source), source)});
    CString sensors = named(params.SensorGroupName(d.SensorGroupId), d.SensorGroupId) + L" (";
    bool any = false;
    // The sensor group is the first part of the list's key; each match appends its name and ", ".
    for (auto const& entry : params.SensorGroupList())
        if (entry.first.part[0] == d.SensorGroupId) {
            sensors += named(params.ApplicationSignalName(entry.second.SensorId), entry.second.SensorId) + L", ";
            any = true;
        }
    // The last ", " is two characters long and is cut off before the bracket closes.
    if (any)
        sensors = sensors.Left(sensors.GetLength() - 2) + L")";
    else
        sensors += L" --- )";
    rows.push_back({VarnockLoadString(varnock_text::Sensors), sensors});
    text.Format(L"%u", d.BlockLength);
    rows.push_back({VarnockLoadString(varnock_text::BlockLength), text});
    // Cut to a whole number for display; an angular job with 8 revolutions shows "8 = 2880°".
    int const revs = static_cast<int>(d.RevsPerBlock);
    if (!sync)
        text = L"-";
    else if (angular)
        text.Format(L"%d = %d\u00b0", revs, 360 * revs);
    else
        text.Format(L"%d", revs);
    rows.push_back({VarnockLoadString(varnock_text::RevPerBlock), text});
    if (sync) {
        // The order resolution is the inverse of the revolutions in a block: 8 revolutions give
        // 0.125.
        text.Format(L"%1.3f %s", static_cast<double>(1.0f / d.RevsPerBlock),
                    VarnockLoadString(varnock_text::Orders).GetString());
    } else if (d.FixFs >= 0.0f) {
        // FixFs is in kHz, hence the factor 1000: 2.56 kHz over 1024 samples gives 2.50 Hz.
        text.Format(L"%4.2f Hz", static_cast<double>(d.FixFs * 1000.0f / static_cast<float>(d.BlockLength)));
    } else {
        // The divisor form again: fs 51200, block length 1024 and k = 2 give 51200 / 2048 = 25 Hz.
        int const k = static_cast<int>(-d.FixFs);
        if (k == 1)
            text.Format(L"direct (%4.2f Hz)", static_cast<double>(fs / static_cast<float>(d.BlockLength)));
        else
            text.Format(L"%4.2f Hz",
                        static_cast<double>(fs / (static_cast<float>(d.BlockLength) * static_cast<float>(k))));
    }
    rows.push_back({VarnockLoadString(varnock_text::Resolution), text});
    // An Advance of 0 stands for a full block, so the revolutions per block are shown in its
    // place.
    if (sync)
        text.Format(L"%d %s", d.Advance != 0 ? d.Advance : revs,
                    VarnockLoadString(varnock_text::Rotations).GetString());
    else
        text.Format(L"%d %% (%u samples)", static_cast<int>(resampdef::AdvanceFraction(d) * 100.0f),
                    resampdef::AdvanceSamples(d));
    rows.push_back({VarnockLoadString(varnock_text::OutputAdvance), text});
    return rows;
}
