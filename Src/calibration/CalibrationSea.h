#pragma once
// The calibration file as an XML document: root "Calibration" with the sections Version,
// FileDate, Sources (one CalibrationSpec per source), Signals (one Input per calibrated signal)
// and AdditionalInfos (TestStand); the lookups of sources and signal entries; the style-sheet
// instruction; the built-in report style sheet; backup and restore of the file.

#include "Fundrel/DescriptionTree.h"

#include "platform/core/CString.h"

#include "calibration/MensorEngineExport.h"

class MENSORENGINE_EXPORT CCalibrationSea : public xmldoc {
public:
    enum section : int {
        secVersion = 0,
        secFileDate = 1,
        secSources = 2,
        secSignals = 3,
        secAdditionalInfos = 4
    };
    enum info : int {
        infoTestStand = 0
    };

    CCalibrationSea() = default;
    explicit CCalibrationSea(xmldoc const& other) : xmldoc(other) {}

    // Loads the file; true when it loaded, its root is Calibration and its Version is 1. The
    // loaded content stays in the document whatever the answer.
    bool read(wchar_t const* path) override;
    // Stamps Version 1 and FileDate (local time), then saves.
    bool write(wchar_t const* path) const override;
    const _bstr_t& rootname() const override;

    static _bstr_t SectionTag(int index);
    static _bstr_t InfoTag(int index);

    // The section under the root, created on first write; the const form is missing when absent.
    xmlnode Section(int index);
    const xmlnode Section(int index) const;
    xmlnode Info(int index);
    void RemoveSignals();

    // The xml-stylesheet instruction for the style sheet's file name, after the declaration,
    // unless the same one is there.
    void InsertStyleSheet(CString const& styleSheetPath);
    void SetTestStand(CString const& name);
};

// The first child of the section whose Name is the name; the writing form gives a pending
// child that is created when something is written into it.
MENSORENGINE_EXPORT const xmlnode FindNamedChild(CCalibrationSea const& document, int section, CString const& name);
MENSORENGINE_EXPORT xmlnode FindNamedChild(CCalibrationSea& document, int section, CString const& name);
// The first Input whose Id attribute is the id or whose Name is the name, in document order;
// the name enters the selection only as a string value.
MENSORENGINE_EXPORT const xmlnode FindInputByIdOrName(CCalibrationSea const& document, CString const& name, int id);
MENSORENGINE_EXPORT xmlnode FindInputByIdOrName(CCalibrationSea& document, CString const& name, int id);

// Values as the file holds them: "%g" floats (a point, six digits), decimal integers; a text
// that is no number reads as 0.
MENSORENGINE_EXPORT int ReadInt(xmlnode const& node);
MENSORENGINE_EXPORT bool ReadBool(xmlnode const& node);
MENSORENGINE_EXPORT CString ReadText(xmlnode const& node);

// The built-in XSLT report of protocol copies.
MENSORENGINE_EXPORT char const* CalibrationReportStyleSheet();
// Writes the style sheet (and its folder) when the file is missing; false when that fails.
MENSORENGINE_EXPORT bool EnsureReportStyleSheet(CString const& path);

// Copies the calibration file into the backup folder (flag 4) or back (flag 8, the present file
// first moved to its name with ".bak"), keeping its place relative to the default folder. 0
// when every step succeeded or there was nothing to do, 1 when a folder, copy or move failed.
MENSORENGINE_EXPORT int BackupCalibrationFile(int flags, CString const& calibrationFile, CString const& defaultFolder,
                                              CString const& coveredFolder, CString const& backupFolder);
