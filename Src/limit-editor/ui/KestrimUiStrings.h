/*
 * Names the numbers under which the limit editor's windows look up their texts, so that code
 * passes a constant such as kKinematicsRequiredNote to platform::LoadLibraryString and the
 * language is settled by the table. The constants hold numbers and no text, so a changed number
 * has to be changed in the table of every language too. The dialog template, the menus and the
 * ribbon write further ids of the 52000 range directly in their own code, so a free number has to
 * be looked for there as well.
 */
#pragma once
// Ids of the string table of the limit editor's windows (KestrimUi.str).

namespace kestrimui {

constexpr unsigned kRefresh = 104;
constexpr unsigned kRestartForLanguage = 106;
constexpr unsigned kNoDatabaseLoaded = 122;
constexpr unsigned kNavigationCaption = 155;
constexpr unsigned kMeasurementsCaption = 156;
constexpr unsigned kOutputCaption = 157;
// Shares number 159 with kPlaceholderTitle, so a new wording of that entry shows in both uses.
constexpr unsigned kLimitTableCaption = 159;
constexpr unsigned kClavisCaption = 158;
constexpr unsigned kPlaceholderTitle = 159;
constexpr unsigned kArchiveContentCaption = 160;
constexpr unsigned kShowColumn = 617;
constexpr unsigned kUpdateCaption = 641;
constexpr unsigned kNoEntries = 656;
// The same entry as kNaviNoEntries, 614: the archive list and the navigation show one text.
constexpr unsigned kNoArchiveEntries = 614;
constexpr unsigned kTimeStampTitle = 619;
constexpr unsigned kSerialTitle = 620;
constexpr unsigned kEntriesText = 642;
constexpr unsigned kBaseTypeTitle = 674;
constexpr unsigned kEntries = 657;
constexpr unsigned kPlaceholderCount = 658;
constexpr unsigned kPlaceholderLink = 659;
constexpr unsigned kFillCaption = 660;
constexpr unsigned kLimitTypeTitle = 661;
constexpr unsigned kOneEntry = 662;
// The three kinds have neighbouring numbers, 663 to 665, but each is named for itself.
constexpr unsigned kKindLearned = 663;
constexpr unsigned kKindFixed = 664;
constexpr unsigned kKindOff = 665;
constexpr unsigned kLimitWriteFailed = 720;
// The limit table's limit columns, the same in every language.
constexpr unsigned kLowerLimitTitle = 52220;
// The numbers around here lie just above those that the menus use, which end at 52210.
constexpr unsigned kUpperLimitTitle = 52221;
constexpr unsigned kKinematicsRequiredNote = 52222;
constexpr unsigned kSettingsUnnamedInstrument = 52223;
constexpr unsigned kSettingsDatabaseFilter = 52224;
constexpr unsigned kArchiveNotFound = 52225;
constexpr unsigned kNamedArchiveNotFound = 52231;
// The About box and the signals and channels dialog.
constexpr unsigned kAboutCaption = 52022;
constexpr unsigned kAboutProgram = 52023;
constexpr unsigned kAboutVersion = 52024;
constexpr unsigned kSignalsCaption = 52025;
constexpr unsigned kSignalsGroup = 52026;
constexpr unsigned kChannelsGroup = 52027;

constexpr unsigned kNaviPolygons = 600;
constexpr unsigned kNaviGeneralPolygons = 603;
constexpr unsigned kNaviIndividualPolygons = 604;
constexpr unsigned kNaviFor = 605;
constexpr unsigned kNaviDeleteQuestion = 610;
constexpr unsigned kNaviNoEntries = 614;
constexpr unsigned kNaviParameterPolygons = 630;
constexpr unsigned kNaviIn = 636;
constexpr unsigned kNaviGeneralCalcParams = 666;
constexpr unsigned kNaviNotSet = 672;
constexpr unsigned kNaviSpecificCalcParams = 677;
constexpr unsigned kNaviDoubleClickToLoad = 678;

constexpr unsigned kSubparamsNotUsed = 623;
constexpr unsigned kSubparamsFor = 639;
constexpr unsigned kSubparamsAdd = 668;
constexpr unsigned kSubparamsDelete = 669;
// The column titles are numbered apart from the other kSubparams texts, in a run from 59400 to
// 59402.
constexpr unsigned kSubparamsColumnName = 59400;
constexpr unsigned kSubparamsColumnValue = 59401;
constexpr unsigned kSubparamsColumnEdit = 59402;
constexpr unsigned kSubparamsChoose = 671;
constexpr unsigned kSubparamsNameRow = 673;
constexpr unsigned kSubparamsCancel = 808;
constexpr unsigned kSubparamsOk = 809;
constexpr unsigned kSubparamsCaption = 900;
// The project settings sheet.
constexpr unsigned kSettingsInstrumentColumn = 103;
constexpr unsigned kSettingsCaption = 615;
constexpr unsigned kSettingsTestSucceeded = 628;
constexpr unsigned kSettingsTestFailed = 629;
// From here to kSettingsAutoConnect the numbers run without a gap from 940 to 949.
constexpr unsigned kSettingsDatabasesCaption = 940;
constexpr unsigned kSettingsParamGroup = 941;
constexpr unsigned kSettingsPathLabel = 942;
constexpr unsigned kSettingsResultGroup = 943;
constexpr unsigned kSettingsServerLabel = 944;
constexpr unsigned kSettingsDatabaseLabel = 945;
constexpr unsigned kSettingsUserLabel = 946;
constexpr unsigned kSettingsPasswordLabel = 947;
constexpr unsigned kSettingsTestButton = 948;
constexpr unsigned kSettingsAutoConnect = 949;
}  // namespace kestrimui
