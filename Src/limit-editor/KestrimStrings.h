/*
 * Gives names to the numbers under which the limit editor's texts stand in its string table, so
 * that code asks for a text by name. Nothing here ties a name to its text: a number changed on one
 * side must be changed on the other, and the compiler will not notice a mismatch. The constants
 * are compiled into the files that include this header, so those need a rebuild after a change.
 */
#pragma once
// Ids of the limit editor's string table (Kestrim.str).

namespace kestrim {

constexpr unsigned kOpenFailed = 101;
constexpr unsigned kWriteFailed = 102;
constexpr unsigned kNoParamDb = 105;
constexpr unsigned kTablesFailed = 110;
constexpr unsigned kNoResultDb = 123;
constexpr unsigned kSaveProjectTitle = 136;
constexpr unsigned kExplorerMenuName = 305;
constexpr unsigned kEditMenuName = 306;
constexpr unsigned kProjectSettings = 615;
// The numbers do not follow the order of the lines: 608 stands here after 615. Search the whole
// list before taking a number, since two names with the same value compile without a message.
constexpr unsigned kStorePolygonChanges = 608;
constexpr unsigned kNameInUse = 613;
constexpr unsigned kNoPointList = 621;
constexpr unsigned kDatabaseProblem = 624;
constexpr unsigned kVersionProposal = 625;
constexpr unsigned kDropOneFile = 626;
constexpr unsigned kDropNotSupported = 627;
constexpr unsigned kUsageParameterPolygon = 631;
constexpr unsigned kUsageStandardPolygon = 632;
constexpr unsigned kUsageLimitCurvePolygon = 633;
constexpr unsigned kLoadCaption = 640;
constexpr unsigned kReloadCaption = 641;
constexpr unsigned kDiscardReverts = 653;
constexpr unsigned kDiscardReturns = 654;
constexpr unsigned kDoNotCommit = 655;
constexpr unsigned kNotSet = 672;
constexpr unsigned kNoMatchingReferences = 681;
constexpr unsigned kDetailsInOutputWindow = 682;
constexpr unsigned kNeedsWindowLibrary = 700;
constexpr unsigned kBackupFailed = 701;
constexpr unsigned kBackupMoveFailed = 702;
constexpr unsigned kVersionUnreadable = 703;
constexpr unsigned kVersionNotRaised = 704;
constexpr unsigned kActiveCopyFailed = 705;
constexpr unsigned kRestoreFailed = 706;
constexpr unsigned kFileCannotBeOpened = 707;
constexpr unsigned kAccessFileNotRead = 722;
constexpr unsigned kOpenFilter = 723;
constexpr unsigned kSaveAsFilter = 724;
constexpr unsigned kExtraNamesNotRead = 725;
// The sequence steps back here from 725 to 708, so the last line of a block is not its highest
// number.
constexpr unsigned kCommentTooLong = 708;
constexpr unsigned kSaveAsFailed = 709;
constexpr unsigned kProjectNotWritten = 710;
constexpr unsigned kPolygonNameTooLong = 711;
constexpr unsigned kPolygonNoInstrument = 712;
constexpr unsigned kPolygonPointsRefused = 713;
constexpr unsigned kPolygonPointNotFinite = 714;
constexpr unsigned kNoCalcParamDefinition = 715;
// Numbers of the low hundreds come again here, apart from 101 to 136 at the top.
constexpr unsigned kLoadingContents = 108;
constexpr unsigned kResultDbAccessFailed = 109;
constexpr unsigned kNoneText = 611;
constexpr unsigned kEnterAName = 612;
constexpr unsigned kCurrentlyNotUsed = 623;
constexpr unsigned kDefinedAs = 637;
constexpr unsigned kUsedAs = 638;
constexpr unsigned kUsedFor = 639;
constexpr unsigned kChooseAnInstrument = 645;
constexpr unsigned kNoValidSelection = 646;
constexpr unsigned kOnlyFixedSelected = 647;
constexpr unsigned kCreateHeader = 648;
constexpr unsigned kNothingChosen = 649;
constexpr unsigned kCreatingPolygons = 650;
constexpr unsigned kRemovingPolygons = 651;
constexpr unsigned kRemoveHeader = 652;
constexpr unsigned kListCancelled = 675;
constexpr unsigned kNoReferencesLoaded = 676;
constexpr unsigned kLimitTableNotWritten = 716;
constexpr unsigned kWizardCancelled = 718;
constexpr unsigned kDbLocked = 719;
constexpr unsigned kDbLockedBy = 720;
constexpr unsigned kChangesSaved = 721;
// The highest number in this list. A new id also needs its entry in the string table.
constexpr unsigned kSaveChangesPrompt = 726;

}  // namespace kestrim
