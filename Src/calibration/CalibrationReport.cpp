// The report style sheet of protocol copies and its writing, and the backup and restore of the
// calibration file.

#include "calibration/CalibrationSea.h"

#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"

#include "platform/core/FileSystem.h"

#include <cstdio>
#include <cstring>

namespace {

// Makes an HTML table with one row per Input. The text of Export picks the layout: "Proof" and
// "Calibrated" add eight measurement columns, anything else leaves the four basic ones. Each row
// finds its CalibrationSpec by name for the unit and the permitted deviation. A Deviation above
// MaximumDeviation is red, anything else green, including a value that is no number, since such a
// comparison is false. The literal needs its own delimiter because the text contains a parenthesis
// followed by a quote, and it starts right at "<?xml", which must be the first characters of the
// file.
char const kStyleSheet[] = R"xsl(<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>
  <xsl:variable name="proof" select="//Export"/>
  <xsl:template match="/">
    <html>
      <head>
        <title>Calibration Report</title>
        <style type="text/css">
          table { border-collapse: collapse; }
          tbody tr:first-child td { border-top: 0.1em solid black; }
          tr { text-align: left; }
          td, th { padding-left: 0.5em; padding-right: 0.5em; }
          .left { text-align: left; }
          .right { text-align: right; }
          .farbig { background: #F0F0F0; }
          .sensor { background: #D0E0F0; }
          .trenner { border-left: 1px solid #B0B0B0; }
        </style>
      </head>
      <body>
        <xsl:apply-templates/>
      </body>
    </html>
  </xsl:template>
  <xsl:template match="Sources|Version|FileDate|AdditionalInfos"/>
  <xsl:template match="Signals">
    <xsl:variable name="wide" select="$proof = 'Proof' or $proof = 'Calibrated'"/>
    <h1>Calibration<xsl:if test="$proof = 'Proof'"> Proof</xsl:if><xsl:if test="$proof = 'Calibrated'"> Report</xsl:if></h1>
    <h2><xsl:value-of select="/Calibration/AdditionalInfos/TestStand"/><br/><xsl:value-of select="/Calibration/FileDate"/></h2>
    <table>
      <thead>
        <xsl:if test="$wide">
          <tr>
            <th/>
            <th class="trenner" colspan="3"><xsl:choose><xsl:when test="$proof = 'Proof'">Current</xsl:when><xsl:otherwise>Old Calibration</xsl:otherwise></xsl:choose></th>
            <th class="trenner" colspan="8"><xsl:choose><xsl:when test="$proof = 'Proof'">Proof</xsl:when><xsl:otherwise>New Calibration</xsl:otherwise></xsl:choose></th>
            <th/><th/><th/><th/><th/><th/><th/>
          </tr>
        </xsl:if>
        <tr class="farbig">
          <th>Sensor</th>
          <th class="trenner">Calibration Date</th>
          <th>Factor</th>
          <th>Offset [V]</th>
          <xsl:if test="$wide">
            <th class="trenner">Factor</th>
            <th>Offset [V]</th>
            <th>Signal <i>f</i> [Hz]</th>
            <th>Signal Ampl.</th>
            <th>Noise <i>f</i> [Hz]</th>
            <th>SNR [dB]</th>
            <th>Harmonics [%]</th>
            <th>Change [dB]</th>
          </xsl:if>
        </tr>
      </thead>
      <tbody>
        <xsl:for-each select="Input">
          <xsl:variable name="spec" select="/Calibration/Sources/CalibrationSpec[Name = current()/CalibrationSpec]"/>
          <xsl:variable name="unit" select="$spec/Unit"/>
          <tr>
            <td class="sensor"><xsl:value-of select="Name"/></td>
            <td class="trenner"><xsl:value-of select="Date"/></td>
            <td class="right"><xsl:value-of select="Calibration"/>&#x2009;V/<xsl:value-of select="$unit"/></td>
            <td class="right"><xsl:value-of select="DC"/></td>
            <xsl:if test="$wide">
              <td class="trenner right"><xsl:value-of select="ProofCalibration"/>&#x2009;V/<xsl:value-of select="$unit"/></td>
              <td class="right"><xsl:value-of select="ProofDC"/></td>
              <td class="right"><xsl:value-of select="SignalFrequency"/></td>
              <td class="right"><xsl:value-of select="Amplitude"/>&#x2009;<xsl:choose><xsl:when test="not(LogReference) or LogReference = 0"><xsl:value-of select="$unit"/></xsl:when><xsl:otherwise>dB</xsl:otherwise></xsl:choose></td>
              <td class="right"><xsl:value-of select="NoiseFrequency"/></td>
              <td class="right"><xsl:value-of select="SNR"/></td>
              <td class="right"><xsl:value-of select="Distortion"/></td>
              <td class="right">
                <xsl:choose>
                  <xsl:when test="number(Deviation) &gt; number($spec/MaximumDeviation)"><span style="color:red"><xsl:value-of select="Deviation"/></span></xsl:when>
                  <xsl:otherwise><span style="color:green"><xsl:value-of select="Deviation"/></span></xsl:otherwise>
                </xsl:choose>
              </td>
            </xsl:if>
          </tr>
        </xsl:for-each>
      </tbody>
    </table>
  </xsl:template>
</xsl:stylesheet>
)xsl";

}  // namespace

// Points to static storage that lasts as long as the program; the caller must not free it.
char const* CalibrationReportStyleSheet() { return kStyleSheet; }

// A file that is already there counts as success whatever it contains, so a style sheet adapted on
// site is kept.
bool EnsureReportStyleSheet(CString const& path) {
    if (FileIO::FileExists(path))
        return true;
    CString const folder = FileIO::getFilePath(path);
    // A bare file name has an empty folder part, and then there is nothing to create.
    if (!folder.IsEmpty() && !FileIO::FolderExists(folder) && !FileIO::CreateFolder(folder))
        return false;
    // Binary mode writes the bytes as they stand, without converting line ends.
    std::FILE* file = std::fopen(platform::NativePath(path).c_str(), "wb");
    if (file == nullptr)
        return false;
    size_t const size = std::strlen(kStyleSheet);
    bool const written = std::fwrite(kStyleSheet, 1, size, file) == size;
    // The file is closed first, even after a short write. Buffered bytes may reach the disk only
    // at fclose, so its result counts as much as that of fwrite.
    return std::fclose(file) == 0 && written;
}

int BackupCalibrationFile(int flags, CString const& calibrationFile, CString const& defaultFolder,
                          CString const& coveredFolder, CString const& backupFolder) {
    // Other bits are ignored. When both are set, as in 12, the backup is made and nothing is
    // restored, because the backup branch returns first.
    bool const backup = (flags & 4) != 0;
    bool const restore = (flags & 8) != 0;
    if (!backup && !restore)
        return 0;
    // A backup of a file that isn't in the covered folder is nothing to do, hence 0. A restore
    // doesn't ask for the covered folder.
    if (backup && !FileIO::isContent(coveredFolder, calibrationFile))
        return 0;
    CString relative = calibrationFile;
    // Without a place relative to the default folder there is no matching place in the backup
    // folder. A backup passes over such a file, while a restore reports 1 because the requested
    // content can't be found.
    if (!FileIO::makePathRelative(relative, FileIO::withSeparator(defaultFolder)))
        return backup ? 0 : 1;
    // With the default folder /cal and the backup folder /bak, /cal/line1/a.xml becomes
    // line1/a.xml and then /bak/line1/a.xml. Backup and restore work out the same path, which is
    // how a restore finds what a backup saved.
    CString saved = relative;
    if (!FileIO::makePathAbsolute(saved, FileIO::withSeparator(backupFolder)))
        return 1;
    if (backup) {
        // Subfolders of the default folder may not exist in the backup folder yet.
        CString const folder = FileIO::getFilePath(saved);
        if (!FileIO::FolderExists(folder) && !FileIO::CreateFolder(folder))
            return 1;
        // FALSE allows overwriting, so a new backup replaces the one saved before.
        return CopyFileW(calibrationFile, saved, FALSE) ? 0 : 1;
    }
    // The folder of the calibration file may be gone by the time of a restore, so it is created
    // again if needed.
    CString const folder = FileIO::getFilePath(calibrationFile);
    // Without a saved copy the present file stays where it is.
    if (!FileIO::FileExists(saved) || (!FileIO::FolderExists(folder) && !FileIO::CreateFolder(folder)))
        return 1;
    // The move comes after the check for a saved copy and before the copying. It replaces an older
    // ".bak", so one former state is kept, and if the copying then fails, the previous content is
    // found under that name.
    if (FileIO::FileExists(calibrationFile) &&
        !MoveFileExW(calibrationFile, calibrationFile + L".bak", MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
        return 1;
    return CopyFileW(saved, calibrationFile, FALSE) ? 0 : 1;
}
