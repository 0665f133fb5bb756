/*
 * Turns the values of an audio file into display text and copies data from one file to another.
 * The formatting methods read the file the helper holds, m_file, and take times in milliseconds
 * from it, while trimming and copying get their files as parameters. TransferWaveData is the
 * exception among the instance methods: it writes to m_file, converting the samples of a source
 * file to float and applying the channel edits and effects block by block. Gear changes are packed
 * into the single parameter of a cue point, and one method both packs and unpacks them for the
 * label texts.
 */
#include "audio/AudioFileHelper.h"

#include "audio/SondrelStrings.h"

#include "numeric/VectorOps.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CLocale.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

using AudioFile::CAudioEffectsInfo;
using AudioFile::CuePointInfo;

namespace AudioFile {

void CAudioEffectsInfo::Set(float gain, float offset, float peakClip, float centreClip, bool rectify) {
    m_gain = gain;
    m_offset = offset;
    m_peakClip = peakClip;
    m_centreClip = centreClip;
    m_rectify = rectify;
}

// Exact comparison is enough, since the neutral values are set and not computed. A clip limit of 0
// means "no clipping".
bool CAudioEffectsInfo::IsNop() const {
    return m_gain == 1.0f && m_offset == 0.0f && m_peakClip == 0.0f && m_centreClip == 0.0f && !m_rectify;
}

// The order matters: offset, gain, peak clip, centre clip, rectify. With offset 0.1, gain 2 and
// peak clip 1, a sample of 0.5 becomes (0.5 + 0.1) * 2 = 1.2 and is then clipped to 1. scale
// brings offset and limits to the unit of the data; the gain is a factor and needs none.
void CAudioEffectsInfo::ApplyEffects(float* data, unsigned count, unsigned stride, float scale) const {
    DVL::AddFloatIp(data, count, stride, m_offset * scale);
    DVL::MulFloatIp(data, count, stride, m_gain);
    float const peak = m_peakClip * scale;
    if (peak > 0.0f)
        DVL::ClipVectorIp(data, count, stride, -peak, peak);
    float const centre = m_centreClip * scale;
    if (centre > 0.0f)
        DVL::ClipCenterVectorIp(data, count, stride, centre);
    if (m_rectify)
        DVL::VectorAbsValIp(data, count, stride);
}

}  // namespace AudioFile

namespace {

constexpr unsigned kHelperChannelText = 18;
constexpr unsigned kHelperFilePattern = 19;

// The gear of a decoded field, or -1.
void HelperDecodeGear(unsigned field, bool absent, int& gear, int& ip) {
    // The lower 7 bits hold the gear and the upper 7 the ip less 5000. Field 131 is 128 + 3, so
    // gear 3 and ip 5001. An absent gear gives -1 for both.
    if (absent) {
        gear = -1;
        ip = -1;
        return;
    }
    gear = int(field & 0x7F);
    ip = 5000 + int(field >> 7);
}

unsigned HelperEncodeGear(int gear, int ip) {
    // Bit 14 lies just above the field. DecodeSgwEgwParameter shifts it to bit 15 or bit 30, where
    // decoding looks for the "absent" mark.
    if (gear < 0)
        return 0x4000;
    unsigned field = unsigned(gear) & 0x3FFF;
    if (ip >= 0)
        field |= (unsigned(ip - 5000) & 0xFF) << 7;
    // The field keeps its 14 bits: the bit above says "no gear".
    return field & 0x3FFF;
}

}  // namespace

void CAudioFileHelper::FormatAudioDauer(CString& out) const {
    unsigned const ms = m_file->AudioLength();
    unsigned const s = ms / 1000;
    // Below 100 seconds the text has two decimals, from there on whole seconds: 250000 ms gives "
    // 4 min 10 sec".
    if (s < 100)
        out.Format(L"%6.2f s", ms * 0.001);
    else if (s < 3600)
        out.Format(L" %d min %02d sec", int(s / 60), int(s % 60));
    else
        out.Format(L" %d h %d min %02d sec", int(s / 3600), int(s / 60 % 60), int(s % 60));
}

void CAudioFileHelper::FormatAudioKanaele(CString& out) const {
    unsigned const channels = m_file->NumChannels();
    CString channelText;
    if (channels == 1)
        channelText = L"Mono";
    else if (channels == 2)
        channelText = L"Stereo";
    else
        SondrelFormatString(channelText, kHelperChannelText, std::to_wstring(channels).c_str());
    out.Format(L"%s, %u Bit", channelText.GetString(), unsigned(m_file->BitsPerSample()));
    if (m_file->IsFloatFormat())
        out += L" IEEE Float";
    else if (m_file->IsInt16Format())
        out += L" short int";
    else if (m_file->IsInt32Format())
        out += L" 32 Bit int";
}

void CAudioFileHelper::FormatSampleTime(unsigned sample, CString& out, bool precise) const {
    unsigned const t = m_file->SampleTime(sample);
    unsigned const m = t / 60000;
    unsigned const s = t / 1000 % 60;
    unsigned const h2 = t % 1000 / 10;
    // Short times get decimals even without precise. Up to 119 seconds the text stays in seconds,
    // so 105 s reads "105 sec" and 125 s reads "2:05".
    if (t / 1000 < 100 && !precise)
        out.Format(L"%6.2f sec", t * 0.001);
    else if (m <= 1)
        precise ? out.Format(L"%d.%02d sec", int(m * 60 + s), int(h2)) : out.Format(L"%d sec", int(m * 60 + s));
    else if (m < 60)
        precise ? out.Format(L"%d:%02d.%02d", int(m), int(s), int(h2)) : out.Format(L"%d:%02d", int(m), int(s));
    else if (precise)
        out.Format(L"%d:%02d:%02d.%02d", int(m / 60), int(m % 60), int(s), int(h2));
    else
        out.Format(L"%d:%02d:%02d", int(m / 60), int(m % 60), int(s));
}

void CAudioFileHelper::FormatSampleTimePos(unsigned sample, CString& out, bool withSample) const {
    wchar_t thousands[4];
    wchar_t decimal[4];
    // The user's separators are looked up on each call. For many positions in a row, call the
    // other overload with separators fetched once.
    platform::UserNumberSeparators(thousands, decimal);
    FormatSampleTimePos(sample, out, withSample, thousands, decimal);
}

void CAudioFileHelper::FormatSampleTimePos(unsigned sample, CString& out, bool withSample, wchar_t const* thousands,
                                           wchar_t const* decimal) const {
    CString part;
    if (withSample) {
        unsigned const n = sample;
        // Groups after the first are filled to three digits, so 1234567 gives "1,234,567" with a
        // comma as separator. Without the zeros, 48000 would read "48,0".
        if (n >= 1000000)
            part.Format(L" \t[%d%s%03d%s%03d]", int(n / 1000000), thousands, int(n / 1000 % 1000), thousands,
                        int(n % 1000));
        else if (n / 1000 % 1000 != 0)
            part.Format(L" \t[%d%s%03d]", int(n / 1000 % 1000), thousands, int(n % 1000));
        else
            part.Format(L" \t[%d]", int(n % 1000));
    }
    unsigned const t = m_file->SampleTime(sample);
    unsigned const s = t / 1000;
    unsigned const h2 = t % 1000 / 10;
    // The length of the whole file picks the form, not the position, so all positions in one file
    // look alike. From 100 seconds on, even the start is shown with minutes.
    if (m_file->AudioLength() < 100000) {
        out.Format(L"%d%s%02d\u2008s%s", int(s), decimal, int(h2), part.GetString());
        return;
    }
    unsigned const m = s / 60;
    if (m < 60)
        out.Format(L"%d:%02d%s%02d%s", int(m), int(s % 60), decimal, int(h2), part.GetString());
    else
        out.Format(L"%d:%d:%02d%s%02d%s", int(m / 60), int(m % 60), int(s % 60), decimal, int(h2), part.GetString());
}

void CAudioFileHelper::FormatParameterText(CuePointInfo const* cue, wchar_t* buffer, unsigned size,
                                           bool verbose) const {
    CString text;
    switch (cue->m_kind) {
    case 1: {
        CString const& name = m_file->CueModeName(cue->m_param);
        if (name.IsEmpty())
            text.Format(L"%d", cue->m_param);
        else if (verbose)
            text.Format(L"%s  (#%d)", name.GetString(), cue->m_param);
        else
            text = name;
        break;
    }
    case 2:
        if (cue->m_param == 0)
            text = L"Off (0)";
        else if (cue->m_param == 1)
            text = L"On (1)";
        else if (cue->m_param == 2)
            text = L"Cancel (2)";
        else
            text.Format(L"%d", cue->m_param);
        break;
    case 4: {
        // The decoder takes its parameter by reference, and the cue point is const, so it works on
        // a local copy.
        int param = cue->m_param, action = 0, startGear = 0, startIp = 0, endGear = 0, endIp = 0;
        DecodeSgwEgwParameter(param, action, startGear, startIp, endGear, endIp, true);
        auto gearText = [](int gear, int ip) {
            CString g;
            if (gear < 0)
                g = L"(-N-)";
            else if (ip < 1)
                g.Format(L"%d", gear);
            else
                g.Format(L"%d <%d>", gear, ip);
            return g;
        };
        text.Format(L"%s %s -> %s", action == 0 ? L"SGW" : L"EGW", gearText(startGear, startIp).GetString(),
                    gearText(endGear, endIp).GetString());
        break;
    }
    // The parameter is a number of samples: 24000 at 48000 samples per second gives 0.50 s.
    case 5: text.Format(L"%5.2fs (%d)", double(cue->m_param) / m_file->Abtastrate(), cue->m_param); break;
    default: text.Format(L"%d", cue->m_param); break;
    }
    // A size of 0 leaves the buffer untouched, as size - 1 would wrap. Otherwise the text is cut
    // to fit and always closed with a zero.
    if (size == 0)
        return;
    std::wcsncpy(buffer, text.GetString(), size - 1);
    buffer[size - 1] = L'\0';
}

void CAudioFileHelper::FormatCuePointLabel(CuePointInfo const& cue, CString& out, bool brief) const {
    FormatCuePointLabel(*m_file, cue, out, brief);
}

void CAudioFileHelper::FormatCuePointLabel(CAudioFile const& file, CuePointInfo const& cue, CString& out, bool brief) {
    wchar_t const* const source = AudioFile::CueSourceText(cue.m_kind);
    switch (cue.m_kind) {
    case 1: {
        CString const& name = file.CueModeName(cue.m_param);
        if (name.IsEmpty())
            out.Format(L"%s: %d", source, cue.m_param);
        else if (brief)
            out = name;
        else
            out.Format(L"%s: %s", source, name.GetString());
        return;
    }
    case 2:
        if (cue.m_param < 0 || cue.m_param > 2) {
            out.Format(L"%s: %d", source, cue.m_param);
            return;
        }
        // The state is appended below, so out has to be emptied or overwritten first, or the
        // caller's old text would stay in front.
        if (brief)
            out.Empty();
        else
            out.Format(L"%s ", source);
        out += cue.m_param == 0 ? L"Off" : cue.m_param == 1 ? L"On" : L"Cancel";
        return;
    case 4: {
        int param = cue.m_param, action = 0, startGear = 0, startIp = 0, endGear = 0, endIp = 0;
        DecodeSgwEgwParameter(param, action, startGear, startIp, endGear, endIp, true);
        auto gearText = [](int gear, int ip) {
            CString g;
            if (gear < 0)
                g = L"(Nil)";
            else
                g.Format(L"%d <%d>", gear, ip);
            return g;
        };
        out.Format(L"%s %s -> %s", action == 0 ? L"SGW" : L"EGW", gearText(startGear, startIp).GetString(),
                   gearText(endGear, endIp).GetString());
        return;
    }
    case 5: {
        double const seconds = double(cue.m_param) / file.Abtastrate();
        if (brief)
            out.Format(L"\u00B6 %5.2fs", seconds);
        else
            out.Format(L"%s (%5.2fs)", source, seconds);
        return;
    }
    default: out.Format(L"%s: %d", source, cue.m_param); return;
    }
}

// Works both ways: decode fills the five values from param, otherwise param is built from them.
// Bit 0 is set for action 0, bits 1 to 14 hold the start gear, bit 15 marks it absent, bits 16 to
// 29 hold the end gear, and bit 30 marks that absent.
void CAudioFileHelper::DecodeSgwEgwParameter(int& param, int& action, int& startGear, int& startIp, int& endGear,
                                             int& endIp, bool decode) {
    if (decode) {
        auto const bits = unsigned(param);
        action = (bits & 1u) == 0 && (bits & 0x80000000u) == 0 ? 1 : 0;
        HelperDecodeGear((bits >> 1) & 0x3FFF, (bits & 0x8000u) != 0, startGear, startIp);
        HelperDecodeGear((bits >> 16) & 0x3FFF, (bits & 0x40000000u) != 0, endGear, endIp);
        return;
    }
    // Action 0 from gear 3 to gear 4, both with ip 5001, has the fields 131 and 132. That makes 1
    // + (131 << 1) + (132 << 16) = 0x840107.
    unsigned bits = action == 0 ? 1u : 0u;
    bits |= HelperEncodeGear(startGear, startIp) << 1;
    bits |= HelperEncodeGear(endGear, endIp) << 16;
    param = int(bits);
}

// Keeps the points from first to last, both included; the limits may come in either order. With
// points at 100, 200 and 300, the range 150 to 250 leaves 200.
void CAudioFileHelper::TrimCuePoints(CAudioFile& file, unsigned long first, unsigned long last) {
    if (!file.HasCuePoints())
        return;
    if (last < first)
        std::swap(first, last);
    file.SortCuePointList();
    // Copies and not pointers, because removing a point gives its record back to the pool.
    std::vector<CuePointInfo> outside;
    for (CuePointInfo const* cue : file.CuePointList())
        if (cue->m_sample < first || cue->m_sample > last)
            outside.push_back(*cue);
    // With nothing left to keep, the whole list is cleared, which also drops the mode names.
    if (outside.size() == file.CuePointList().size()) {
        file.ClearCuePointList();
        return;
    }
    // Every cue point at an outside position is outside: any of them may go first.
    for (CuePointInfo const& cue : outside)
        file.RemoveCuePoint({cue.m_sample, 0, 0});
}

// target and source must be different objects, because the lists of the target are emptied before
// those of the source are read. The flag copyMetadata switches the whole first part; the single
// text flags have no effect without it.
void CAudioFileHelper::CopyMetadata(CAudioFile* target, CAudioFile const* source, unsigned flags) {
    if ((flags & copyMetadata) != 0) {
        auto copyText = [&](unsigned flag, CString const& text, void (CAudioFile::*set)(CString const&)) {
            // Empty source texts don't overwrite, so the target keeps what it already has.
            if ((flags & flag) != 0 && !text.IsEmpty())
                (target->*set)(text);
        };
        copyText(copyType, source->TypeName(), &CAudioFile::SetMetaType);
        copyText(copyBench, source->Testbench(), &CAudioFile::SetMetaBench);
        copyText(copySerial, source->SerialNr(), &CAudioFile::SetMetaSerial);
        copyText(copyProcedure, source->Genre(), &CAudioFile::SetMetaTestProc);
        if (!source->Software().IsEmpty())
            target->SetMetaSoftware(source->Software());
        if (!source->Comment().IsEmpty())
            target->SetMetaComment(source->Comment());
        copyText(copyModes, source->Subject(), &CAudioFile::SetMetaMModes);
        if ((flags & copyProjectName) != 0 && !source->Metadata(14).IsEmpty())
            target->SetMetadata(14, source->Metadata(14));
        if (source->BrenloMetadata())
            target->SetMetaBrenloCopyright();
        if ((flags & copyTimestamp) != 0) {
            if (!source->Timestamp().IsEmpty())
                target->SetMetaTimestamp(source->Timestamp());
            // 1 means that the source doesn't know its time zone, and the target's own value
            // stays.
            if (source->TimezoneInfo() != 1)
                target->SetMetaTimezone(source->TimezoneInfo());
        }
    }
    if ((flags & copyChannelProps) != 0) {
        // Stops at the smallest of three counts, so neither property array is read or written past
        // its end.
        unsigned const n = std::min<unsigned>(target->NumChannelProps(), source->NumChannels());
        for (unsigned i = 0; i < n && i < source->NumChannelProps(); ++i)
            target->ChannelProps(i) = source->ChannelProps(i);
        target->AppSigInfoListeLeeren();
        for (AudioFile::CAppSigInfo const* info : source->AppSigInfoList())
            target->AppSigInfoHinzufuegen(*info);
    }
    if ((flags & copyCuePoints) != 0) {
        target->ClearCuePointList();
        for (CuePointInfo const* cue : source->CuePointList())
            target->AddCuePoint(*cue);
        // Has to follow ClearCuePointList, which resets the names of the target.
        target->CueModeNames() = source->CueModeNames();
    }
    if ((flags & copyCanDecoders) != 0) {
        target->ResetCanDecoderInfos();
        for (unsigned i = 0; i < source->NumCanDecoderInfos(); ++i)
            target->AddCanDecoderInfo(source->CanDecoderInfo(i));
    }
}

void CAudioFileHelper::FillResultNameMap(std::map<int, CString>& names) const {
    names.clear();
    names[-1] = L"---";
    // The order is that of the codes 0 to 3, which index this array below.
    unsigned const ids[] = {sondrel_text::ResultNotOk, sondrel_text::ResultOk, sondrel_text::ResultNotEvaluated,
                            sondrel_text::ResultSystemError};
    for (int code = 0; code <= 3; ++code) {
        CString text;
        // For the code the file itself carries, its stored wording is used, which may differ from
        // the standard text.
        if (m_file->OrigNumResult() == code)
            text = m_file->Metadata(5);
        else
            text.Format(L"%s (%d)", SondrelLoadString(ids[code]).GetString(), code);
        names[code] = text.Left(198);
    }
}

CString const& CAudioFileHelper::WaveFileFilePattern() {
    // The reference stays valid, but the next call on the same thread sets the text anew.
    static thread_local CString pattern;
    pattern = SondrelLoadString(kHelperFilePattern);
    return pattern;
}

bool CAudioFileHelper::TransferWaveData(CAudioFile const* source, char* outBuf, char* inBuf, unsigned bufSize,
                                        CAudioEffectsInfo const* effects, AudioFile::CTransferProgress* progress) {
    auto* target = const_cast<CAudioFile*>(m_file);
    unsigned channels = 0;
    // Called for the count alone: the number of channels left after deletion is that of the new
    // file.
    target->ChannelsChanged(&channels);
    // The new format resets the channel properties: keep the edited ones.
    std::vector<AudioFile::CAudioChannelProps> props(target->TheChannelProps(),
                                                     target->TheChannelProps() + target->NumChannelProps());
    target->SetWaveFormatFloat(uint16_t(channels), source->Abtastrate());
    unsigned out = 0;
    for (auto const& p : props) {
        if (p.ToDelete() || out >= target->NumChannelProps())
            continue;
        target->ChannelProps(out) = p;
        // The change goes to the target's properties. props keeps the original type, which the
        // conversion below needs to read the source samples.
        if (target->ChannelProps(out).IsIntChannel())
            target->ChannelProps(out).m_dataType = 2;
        ++out;
    }
    if (!target->WriteFormatHeader())
        return false;
    if (progress != nullptr)
        progress->Fortschritt(0);
    unsigned const fi = unsigned(source->NumChannels()) * source->BytesPerSample();
    unsigned const fo = 4 * channels;
    if (fi == 0 || fo == 0)
        return false;
    unsigned const step = std::max(fi, fo);
    // n is the number of frames per block, and both buffers hold bufSize bytes. With 65536 bytes,
    // 2 bytes per input frame and 8 per output frame, the first step gives 32768 and the loop
    // lowers it to 8192, so that the output fits too.
    unsigned n = (bufSize / step * step) / fi;
    while (n > 0 && fo * n > bufSize)
        --n;
    if (n == 0)
        return false;
    if (progress != nullptr)
        progress->BereichIst(int(source->DataSize() / (fi * n)));
    unsigned const bytesPerSample = source->BytesPerSample();
    int block = 0;
    for (;;) {
        int const got = source->Read(inBuf, fi * n);
        if (got <= 0)
            return true;
        // Whole frames only; bytes of an incomplete last frame are not converted.
        unsigned const k = unsigned(got) / fi;
        unsigned slot = 0;
        for (unsigned i = 0; i < props.size(); ++i) {
            AudioFile::CAudioChannelProps const& p = props[i];
            if (p.ToDelete())
                continue;
            // Added and copied channels read from the channel they were made from, others from
            // their own place. slot counts just the channels kept: if channel 1 of three is
            // deleted, channel 2 lands in slot 1.
            unsigned const column = (p.ToAdd() || p.ToCopy()) && p.m_sourceIdx >= 0 ? unsigned(p.m_sourceIdx) : i;
            auto* dst = reinterpret_cast<float*>(outBuf) + slot;
            for (unsigned f = 0; f < k; ++f) {
                uint8_t const* src = reinterpret_cast<uint8_t const*>(inBuf) + f * fi + column * bytesPerSample;
                float value = 0.0f;
                if (source->IsFloatFormat()) {
                    value = platform::le::GetF32(src);
                } else if (bytesPerSample == 4) {
                    uint32_t const word = platform::le::GetU32(src);
                    // A 32-bit word can be an integer or a float, and the channel's type decides.
                    // As an integer it is divided by 2^31, so 0x40000000 becomes 0.5; otherwise
                    // its bits are copied unchanged into a float.
                    if (p.m_dataType == 2 || p.IsIntChannel())
                        value = float(double(int32_t(word)) * (1.0 / 2147483648.0));
                    else
                        std::memcpy(&value, &word, 4);
                } else if (bytesPerSample == 2) {
                    value = float(int16_t(platform::le::GetU16(src))) * (1.0f / 32767.0f);
                }
                // Output frames are interleaved: dst starts at the channel's slot, and the next
                // sample of the same channel is one frame further on.
                dst[f * channels] = value;
            }
            if (effects != nullptr)
                effects[i].ApplyEffects(dst, k, channels, 1.0f);
            ++slot;
        }
        target->Write(outBuf, fo * k);
        if (progress != nullptr) {
            progress->Fortschritt(++block);
            // Checked after the block is written, so cancelling leaves the target with the blocks
            // done so far.
            if (progress->AbbruchGewuenscht())
                return false;
        }
    }
}

void CAudioFileHelper::SetArchiveInfo(wchar_t const* key, CString const& value) {
    CResourceSea* messages = CSeaBase::MessagesSea();
    if (messages == nullptr)
        return;
    // The list is created at the first entry. Each line has the key in column 0 and the value in
    // column 1.
    if (!messages->IsListEntry(L"AdditionalArchiveInfos"))
        messages->CreateEntry(L"AdditionalArchiveInfos", CResourceEntry::kListEntry);
    CResourceList list(messages, L"AdditionalArchiveInfos");
    CResourceEntry* line = list.GetLineByKey(key);
    // A key that exists keeps its line and gets the new value; a new one is added at the end.
    if (line == nullptr) {
        line = list.AddLineTail();
        line->SetText(key, 0);
    }
    line->SetText(value, 1);
}
