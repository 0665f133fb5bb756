/*
 * Builds the ATFX description of a wave recording and saves it beside the recording. Both public
 * exports end in ExportSpan, which first asks Refusal whether every number fits the format, then
 * fills one local CAtfx writer from the top of the test tree downwards and saves it. The audio
 * columns hold no samples but say where each channel lies in the interleaved data and how raw
 * numbers become physical values. CAN frame blocks follow, each as a data set of its own whose
 * columns point into the separate frame file. The AddXxx methods narrow sizes and offsets to 32
 * bits without checking, so a direct caller must respect the limits Refusal tests.
 */
#include "audio/atfx/AudiofileAtfxExporter.h"

#include "audio/AudioFile.h"
#include "audio/atfx/Atfx.h"

#include "Bellcove/PrWin.h"

#include "file-services/FileNames.h"

#include <cmath>
#include <limits>
#include <map>
#include <utility>

using AsamAtf::CAtfx;
using AsamAtf::SAtfxComponentChannel;
using AsamAtf::SAtfxExplicitChannel;

namespace {

// The time column and all audio columns are added under this one name, the CAN columns under the
// next.
constexpr wchar_t kMuxStream[] = L"muxstream";
constexpr wchar_t kCanBlob[] = L"canblob";
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

// How one stored sample type is described: its type as a column value, its type as bytes in the
// file, and the factor that brings integers to the range -1 to 1. The members have no initial
// values, so they may be read only after FormatOf returned true.
struct SampleFormat {
    wchar_t const* rawDataType;
    wchar_t const* componentType;
    double factor;
};

// 16 bits: 2^-15. 32-bit integers: +2^-31, the sign of the audio side's own conversion (a
// negative factor would invert every such channel). Floats as stored.
bool FormatOf(CAudioFile const& file, SampleFormat& format) {
    if (file.IsInt16Format())
        format = {L"DT_SHORT", L"A_INT16", 0.000030517578125};
    else if (file.IsInt32Format())
        format = {L"DT_LONG", L"A_INT32", 0.0000000004656612873077392578125};
    else if (file.IsFloatFormat() && file.BitsPerSample() == 32)
        format = {L"DT_FLOAT", L"A_FLOAT32", 1.0};
    else
        return false;
    return true;
}

// 1 / (scale × calibration), the product in single precision; 1 where it has no inverse.
double Calibration(AudioFile::CAudioChannelProps const& props) {
    // A channel without a usable scale is exported uncalibrated instead of with an infinite
    // factor. Example: scale 2 and calibration 4 give 1 / 8 = 0.125.
    if (props.m_scaleFactor == 0.0f)
        return 1.0;
    float const product = props.m_scaleFactor * props.m_calibFactor;
    // Two non-zero factors can still underflow to zero or overflow in single precision, and a NaN
    // in either one also ends here.
    if (product == 0.0f || !std::isfinite(product))
        return 1.0;
    return 1.0 / double(product);
}

}  // namespace

CCanFrameBlockList::CCanFrameBlockList(CString blobFileName_) : blobFileName(std::move(blobFileName_)) {}

// testName is used for the test, the subtest and the streamed data set alike, and with a suffix
// for the CAN data sets.
CAudiofileAtfxExporter::CAudiofileAtfxExporter(CString const& testBench, CString const& subject)
    : projectName(testBench.IsEmpty() ? CString(L"Brenlo-Asam") : testBench),
      testName(subject.IsEmpty() ? CString(L"FullRun") : subject) {}

CString CAudiofileAtfxExporter::QuantityNameForUnit(CString const& unit) {
    // Built once, on the first call. The match is on the whole text, so each spelling needs its
    // own entry, as the three for acceleration in metres show, and a prefixed unit such as "kPa"
    // gives "unknown".
    static std::map<CString, CString> const kTable = {
        {L"-", L"no quantity"},
        {L"s", L"time"},
        {L"Pa", L"pressure"},
        {L"Nm", L"torque"},
        {L"V", L"voltage"},
        {L"m/s", L"velocity"},
        {L"m/s^2", L"acceleration"},
        {L"m/(s^2)", L"acceleration"},
        {L"m/s\u00B2", L"acceleration"},
        {L"g", L"acceleration.g"},
        {L"Hz", L"frequency"},
        {L"rpm", L"RPM"},
        {L"Upm", L"RPM"},
        {L"C", L"charge"},
        {L"\u00B0C", L"temperature"},
        {L"N", L"force"},
        {L"\u00B0", L"angle.deg"},
        {L"rad", L"angle"},
        {L"Rad", L"angle"},
        {L"m", L"length"},
        {L"rad/s", L"angular velocity"},
        {L"rad/s^2", L"angular acceleration"},
        {L"rad/s\u00B2", L"angular acceleration"},
    };
    auto const found = kTable.find(unit);
    return found != kTable.end() ? found->second : CString(L"unknown");
}

// The tests run in order and the first that fails gives the reason. The CAN blocks are looked at
// only when the audio file itself passed.
CString CAudiofileAtfxExporter::Refusal(CAudioFile const& file, CCanFrameBlockList const* canFrames) {
    CString reason;
    SampleFormat format;
    // Multiplied in 64 bits so that the size of a frame cannot wrap before it is compared with the
    // 32-bit limit.
    uint64_t const frameBytes = uint64_t(file.NumChannels()) * file.BytesPerSample();
    // The second test compares the name with the path ExportSpan will write to; if they are equal,
    // saving would replace the recording itself. Both places must derive that path in the same
    // way.
    if (file.Filename().IsEmpty())
        reason = L"the file has no name";
    else if (FileIO::stripFileExt(file.Filename()) + L".atfx" == file.Filename())
        reason = L"the file's own name ends in .atfx";
    else if (file.NumChannels() == 0)
        reason = L"the file has no channels";
    else if (file.Abtastrate() == 0)
        reason = L"the file has no sample rate";
    else if (!FormatOf(file, format))
        reason.Format(L"%u-bit samples are not described (16-bit and 32-bit integers, 32-bit floats only)",
                      unsigned(file.BitsPerSample()));
    else if (file.NumSamplesPerChannel() > static_cast<unsigned long>(kInt32Max) || file.DataStartPos() > kInt32Max ||
             file.DataStartPos() < 0 || frameBytes > uint64_t(kInt32Max))
        reason = L"the sample data is too large for the description";
    else if (canFrames != nullptr)
        for (SCanFrameBlock const& block : canFrames->blocks)
            for (uint32_t value : {block.frameCount, block.timeOffset, block.idOffset, block.lengthOffset,
                                   block.payloadSize, block.payloadOffset, block.busIndex})
                if (value > uint32_t(kInt32Max))
                    reason = L"a CAN frame block is too large for the description";
    return reason;
}

bool CAudiofileAtfxExporter::Export(CAudioFile const& file, CCanFrameBlockList const* canFrames) {
    CTime const begin = file.TimestampTime(false);
    // Fractions of a second are dropped: a length of 12900 ms ends 12 seconds after the beginning.
    CTime const end = begin + CTimeSpan(time_t(file.AudioLength() / 1000));
    return ExportSpan(file, begin, end, canFrames);
}

bool CAudiofileAtfxExporter::ExportSpan(CAudioFile const& file, CTime begin, CTime end,
                                        CCanFrameBlockList const* canFrames) {
    CString const refusal = Refusal(file, canFrames);
    if (!refusal.IsEmpty()) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"ATFX export of %s: not written, %s.\n",
                      file.Filename().GetString(), refusal.GetString());
        return false;
    }
    CAtfx writer;
    writer.CreateProject(projectName);
    writer.CreateTest(testName);
    writer.CreateSubTest(testName);
    writer.CreateStreamedDataSet(testName, begin, end);
    writer.CreateNvhParameterSet();
    // The audio columns are added before the loop below creates further data sets, so that they
    // belong to the streamed one.
    AddAudioChannels(writer, file);
    if (canFrames != nullptr)
        for (SCanFrameBlock const& block : canFrames->blocks) {
            // Bus numbers start at 1 in the output: busIndex 0 with the test name "FullRun" gives
            // the data set "FullRun-CAN1" and the parameter value 1.
            CString bus;
            bus.Format(L"%u", block.busIndex + 1);
            writer.CreateCanBusDataSet(testName + L"-CAN" + bus, begin, end);
            writer.CreateBusParameterSet();
            writer.AddParameter(L"bus channel", bus, L"DT_SHORT");
            AddCanFrameChannels(writer, block, canFrames->blobFileName);
        }
    CString const path = FileIO::stripFileExt(file.Filename()) + L".atfx";
    if (writer.SaveAs(path))
        return true;
    CString reason = writer.ErrorText();
    // The message below adds its own line end, so trailing line breaks of the error text are
    // removed to keep it on one line.
    reason.TrimRight();
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"ATFX export of %s: %s could not be written: %s\n",
                  file.Filename().GetString(), path.GetString(), reason.GetString());
    return false;
}

void CAudiofileAtfxExporter::AddAudioChannels(CAtfx& writer, CAudioFile const& file) const {
    AddTimeChannel(writer, file);
    // A channel without a column keeps its place in the sample frame: columns address their
    // samples by channel index.
    for (unsigned i = 0; i < file.NumChannels() && i < file.NumChannelProps(); ++i)
        if (file.ChannelProps(i).IsNormalChannel())
            AddAudioChannel(writer, file, i);
}

void CAudiofileAtfxExporter::AddTimeChannel(CAtfx& writer, CAudioFile const& file) const {
    // Needs a sample rate other than zero, which Refusal ensures for an export.
    double const step = 1.0 / double(file.Abtastrate());
    SAtfxExplicitChannel channel;
    channel.name = L"time";
    channel.dataType = L"DT_DOUBLE";
    channel.description = L"time";
    channel.sequenceRepresentation = L"implicit_linear";
    channel.rawDataType = L"DT_DOUBLE";
    channel.axisType = L"Xaxis";
    channel.numberOfRows = int32_t(file.NumSamplesPerChannel());
    channel.independent = 1;
    // Start and step stand in for the stored times: row n lies at n * step, so at 48000 Hz row
    // 48000 is at 1 second. The row count equals the length of each audio column.
    channel.values = {0.0, step};
    channel.generationParameters = {0.0, step};
    writer.AddExplicitChannel(kMuxStream, L"s", L"time", std::move(channel));
}

void CAudiofileAtfxExporter::AddAudioChannel(CAtfx& writer, CAudioFile const& file, unsigned i) const {
    SampleFormat format;
    if (!FormatOf(file, format))
        return;
    AudioFile::CAudioChannelProps const& props = file.ChannelProps(i);
    SAtfxComponentChannel channel;
    channel.name = file.ChannelName(i);
    // The type of the value after scaling; rawDataType below is the type as stored.
    channel.dataType = L"DT_FLOAT";
    channel.description = file.ChannelName(i);
    if (props.IsAnalogChannel())
        channel.mimeType = L"application/x-asam.aomeasurement.streamed.nondynamic";
    channel.sequenceRepresentation = L"raw_linear_calibrated";
    channel.rawDataType = format.rawDataType;
    channel.axisType = L"Yaxis";
    channel.independent = 0;
    // The ATFX file is written to the recording's folder, so the file name is enough to find the
    // samples.
    channel.fileName = FileIO::getFileName(file.Filename());
    channel.componentType = format.componentType;
    channel.length = int32_t(file.NumSamplesPerChannel());
    channel.startOffset = int32_t(file.DataStartPos());
    // One block is one frame across all channels, including those that get no column. Sample n of
    // channel i starts at startOffset + n * blockSize + valueOffset: with 4 channels of 2 bytes
    // and data from byte 44, sample 10 of channel 2 is at 44 + 80 + 4 = 128.
    channel.blockSize = int32_t(file.NumChannels()) * file.BytesPerSample();
    channel.valuesPerBlock = 1;
    channel.valueOffset = int32_t(i) * file.BytesPerSample();
    // The physical value is (p1 + p2 * raw) * p3. A 16-bit raw value of 16384 becomes 0.5, and
    // with a calibration of 0.125 it becomes 0.0625.
    channel.p1 = 0.0;
    channel.p2 = format.factor;
    channel.p3 = Calibration(props);
    // The unit is passed with its prefix but the quantity is looked up by the base unit, because
    // the table knows no prefixes.
    writer.AddComponentChannel(kMuxStream, CString(), props.m_unit.prefixunit(false),
                               QuantityNameForUnit(props.m_unit.baseunit()), std::move(channel));
}

void CAudiofileAtfxExporter::AddCanFrameChannels(CAtfx& writer, SCanFrameBlock const& block,
                                                 CString const& frameFileName) const {
    // One row of the table below, holding what differs between the four CAN columns; the loop
    // fills in what they share.
    struct Column {
        wchar_t const* name;
        wchar_t const* dataType;
        wchar_t const* description;
        wchar_t const* mimeType;
        wchar_t const* axisType;
        int32_t independent;
        wchar_t const* componentType;
        // Counted in frames for time, identifier and data length, but in bytes for the payload.
        uint32_t length, startOffset;
        // The width of one element, since each column is stored in one piece and not interleaved
        // like the audio: frame 10 has its time at timeOffset + 80 and its identifier at idOffset
        // + 40.
        int32_t blockSize;
        wchar_t const* unit;
        wchar_t const* quantity;
    };
    Column const kColumns[] = {
        {L"CAN_DataFrame.Time", L"DT_DOUBLE", L"time stamp for frames",
         L"application/x-asam.aomeasurementquantity.bus.can_dataframe.time", L"Xaxis", 1, L"A_FLOAT64",
         block.frameCount, block.timeOffset, 8, L"s", L"time"},
        {L"CAN_DataFrame.ID", L"DT_LONG", L"CAN message id",
         L"application/x-asam.aomeasurementquantity.bus.can_dataframe.id", L"Yaxis", 0, L"A_INT32", block.frameCount,
         block.idOffset, 4, L"-", L"no quantity"},
        {L"CAN_DataFrame.DataLength", L"DT_LONG", L"Length of payload data in Bytes",
         L"application/x-asam.aomeasurementquantity.bus.can_dataframe.datalength", L"Yaxis", 0, L"A_INT32",
         block.frameCount, block.lengthOffset, 4, L"-", L"no quantity"},
        {L"CAN_DataFrame.DataBytes", L"DT_BYTESTR", L"Payload data bytes",
         L"application/x-asam.aomeasurementquantity.bus.can_dataframe.databytes", L"Yaxis", 0, L"A_BYTEFIELD",
         block.payloadSize, block.payloadOffset, 1, L"-", L"no quantity"},
    };
    for (Column const& c : kColumns) {
        SAtfxComponentChannel channel;
        channel.name = c.name;
        channel.dataType = c.dataType;
        channel.description = c.description;
        channel.mimeType = c.mimeType;
        channel.sequenceRepresentation = L"external_component";
        channel.rawDataType = c.dataType;
        channel.axisType = c.axisType;
        channel.independent = c.independent;
        channel.fileName = frameFileName;
        channel.componentType = c.componentType;
        // Refusal has held each of these block fields to the signed 32-bit range, so an export
        // loses nothing in the casts.
        channel.length = int32_t(c.length);
        channel.startOffset = int32_t(c.startOffset);
        channel.blockSize = c.blockSize;
        channel.valuesPerBlock = 1;
        channel.valueOffset = 0;
        // Neutral scaling: the frame file already holds final values, which is also why the raw
        // type equals the data type.
        channel.p1 = 0.0;
        channel.p2 = 1.0;
        channel.p3 = 1.0;
        writer.AddCanFrameChannel(kCanBlob, c.unit, c.quantity, std::move(channel));
    }
}
