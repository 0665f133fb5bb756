#pragma once
// Texts of the audio library's string table, in the user-interface language.

#include "platform/core/CString.h"
#include "audio/SondrelExport.h"

namespace sondrel_text {

constexpr unsigned LoopPlayback = 4;          // "Loop playback"
constexpr unsigned SignalId = 6;              // "Signal ID"
constexpr unsigned SignalType = 9;            // "Signal type"
constexpr unsigned PlaybackOptions = 10;      // "Playback Options..."
constexpr unsigned Unused = 11;               // "(unused)"
constexpr unsigned NoInformation = 12;        // "No additional information contained."
constexpr unsigned Unit = 13;                 // "Unit"
constexpr unsigned NotWaveFile = 14;          // "%1\nis not a WAVE format file."
constexpr unsigned WriteFormatError = 15;     // "Error in writing WAVE format data for file\n%1"
constexpr unsigned FormatError = 16;          // "Format error in audio file\n%1"
constexpr unsigned OpenWaveFile = 20;         // "Open Wave-File"
constexpr unsigned SingleStep = 35;           // "Single step"
constexpr unsigned Channel = 39;              // "Channel"
constexpr unsigned Left = 40;                 // "left"
constexpr unsigned Right = 41;                // "right"
constexpr unsigned Sensor = 46;               // "Sensor"
constexpr unsigned Speed = 47;                // "Speed"
constexpr unsigned CommandKindFirst = 48;     // "Test cycle (Insert / Remove)", then 49 to 53
constexpr unsigned StartStopPlayback = 58;    // "Start/Stop playback"
constexpr unsigned PauseResumePlayback = 60;  // "Pause/resume playback"
constexpr unsigned ColumnName = 64;           // "Name"
constexpr unsigned WindForward = 66;          // "Wind forward"
constexpr unsigned WindReverse = 67;          // "Wind reverse"
constexpr unsigned CompletedCycles = 69;      // "Count of completed cycles"
constexpr unsigned SignalLevel = 65;          // "Signal level"
constexpr unsigned ResultOk = 70;             // "OK"
constexpr unsigned ResultNotOk = 71;          // "nOK"
constexpr unsigned ResultNotEvaluated = 72;   // "nEv"
constexpr unsigned PlaylistCounter = 73;      // "Playlist counter"
constexpr unsigned NoCuePoints = 74;          // "No cue points."
constexpr unsigned RecordAllOff = 75;         // "Record all measurements (off)"
constexpr unsigned RecordAllActive = 76;      // "Record all measurements (active)"
constexpr unsigned Of = 77;                   // "of"
constexpr unsigned ControlValue = 78;         // "Control value"
constexpr unsigned CueAtPosition = 80;        // "There is already a cue point at this sample position..."
constexpr unsigned CueBeyondEnd = 81;         // "This sample position is beyond the audio lenght..."
constexpr unsigned RecordingBlocked = 83;     // "Recording blocked: wave playback"
constexpr unsigned CuePosition = 84;          // "Position"
constexpr unsigned CueType = 85;              // "Type"
constexpr unsigned CueParameter = 86;         // "Parameter"
constexpr unsigned NoCuePointsFound = 87;     // "No cue points found"
constexpr unsigned RawDataStream = 88;        // "Raw data stream, coded"
constexpr unsigned TimeSynchronisation = 89;  // "Time synchronisation"
constexpr unsigned MultiplexStream = 90;      // "Multiplex data stream"
constexpr unsigned CanChannelName = 91;       // "CAN-Bus data channel"
constexpr unsigned Artist = 92;
constexpr unsigned Album = 93;
constexpr unsigned Title = 94;
constexpr unsigned Serial = 95;
constexpr unsigned TestProcedure = 96;
constexpr unsigned Comment = 97;
constexpr unsigned TimeStamp = 98;
constexpr unsigned AudioMonitor = 100;         // "Audio Monitor"
constexpr unsigned ReplayLastRun = 102;        // "Re-play last test run"
constexpr unsigned NotAvailable = 103;         // "(not available)"
constexpr unsigned GoToEvent = 104;            // "Go to event"
constexpr unsigned CompressedWaveFiles = 105;  // "Compressed wave files..."
constexpr unsigned KeepAllRecordings = 106;    // "Keep ALL recordings"
constexpr unsigned SortingFolder = 112;
constexpr unsigned OriginalResult = 113;
constexpr unsigned TimeZone = 114;
constexpr unsigned ResultSystemError = 115;  // "Sys.Err."
constexpr unsigned OpenInEditor = 116;       // "Open in VyrWavEditor"
constexpr unsigned ProjectName = 117;
constexpr unsigned FromWaveFileTip = 118;  // "Leave empty to use the value from the wave file"
constexpr unsigned NoSerialTip = 119;      // "Leave empty to set no serial number"
constexpr unsigned Setting = 121;          // "Setting"
constexpr unsigned TestKind = 122;
constexpr unsigned Load = 128;             // "load"
constexpr unsigned RecordAlways = 123;     // "record always"
constexpr unsigned NeverRecord = 124;      // "never record"
constexpr unsigned OnlySpecialRuns = 125;  // "only in special runs"
constexpr unsigned TestPropertyFlags = 126;
constexpr unsigned ProjectId = 127;
constexpr unsigned VyrBoxSerial = 129;

}  // namespace sondrel_text

// The text of the library's string table; the caller's resource library is left as it was.
SONDREL_EXPORT CString SondrelLoadString(unsigned id);
// The text with "%1" replaced by the argument.
SONDREL_EXPORT void SondrelFormatString(CString& result, unsigned id, wchar_t const* argument);
