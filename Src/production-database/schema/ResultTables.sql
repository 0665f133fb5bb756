-- The result tables of the production result database, for SQLite and PostgreSQL.
-- Names in brackets are quoted by the server's dialect; the types in braces are the dialect's:
-- {KEY} an integer key that the server fills (SQLite's rowid, an identity column elsewhere),
-- {INTEGER}, {BIGINT} (8 bytes), {REAL} (4 bytes), {TIMESTAMP}, {BLOB} (bytes) and {TEXT n} (Unicode text of at most n characters).
-- One statement per ';'.

CREATE TABLE [MainData] (
  [PkIdent] {KEY},
  [Serial] {TEXT 50} NOT NULL,
  [Ordinal] {INTEGER} NOT NULL DEFAULT 1,
  [Type] {INTEGER} NOT NULL,
  [BaseType] {INTEGER} NOT NULL DEFAULT 0,
  [TypeClass] {INTEGER} NOT NULL DEFAULT 0,
  [TestBench] {INTEGER} NOT NULL,
  [Factory] {INTEGER} NOT NULL DEFAULT 0,
  [Time] {TIMESTAMP} NOT NULL,
  -- Minutes the local Time is ahead of UTC: two measurements in the hour repeated when summer
  -- time ends stay apart.
  [UtcOffset] {INTEGER} NOT NULL DEFAULT 0,
  [TestKind] {INTEGER} NOT NULL DEFAULT 0,
  [Result] {INTEGER} NOT NULL,
  [Property] {INTEGER} NOT NULL DEFAULT 0,
  [ThisLast] {INTEGER} NOT NULL DEFAULT 0,
  [TimeOfNextMeasurement] {TIMESTAMP});
CREATE INDEX [MainData_SerialType] ON [MainData] ([Serial], [Type], [Time]);
-- Searches select time windows.
CREATE INDEX [MainData_Time] ON [MainData] ([Time]);

CREATE TABLE [ErrorData] (
  [FkIdent] {INTEGER} NOT NULL,
  [Nr] {INTEGER} NOT NULL,
  [FkInternCode] {INTEGER} NOT NULL,
  [FkMode] {INTEGER},
  [FkChannel] {INTEGER},
  [FkLocation] {INTEGER},
  [FkInstrument] {INTEGER},
  [FkParameter] {INTEGER},
  [FehlerWert] {REAL},
  [FehlerGrenze] {REAL},
  [FehlerPosition] {REAL},
  [FkUnit] {INTEGER},
  PRIMARY KEY ([FkIdent], [Nr]));

CREATE TABLE [ErrorPriorityInfo] (
  [FkIdent] {INTEGER} NOT NULL,
  [Nr] {INTEGER} NOT NULL,
  [Priority] {INTEGER} NOT NULL,
  PRIMARY KEY ([FkIdent], [Nr]));

-- The error-code catalogue: codes with their texts, categories, and the category of each code.
CREATE TABLE [ErrorCodes] (
  [PkInternCode] {INTEGER} NOT NULL PRIMARY KEY,
  [ExternCode] {INTEGER} NOT NULL DEFAULT 0,
  [ErrorGroup] {INTEGER} NOT NULL DEFAULT 0,
  [Text] {TEXT 1000} NOT NULL);
CREATE TABLE [ErrorCategoryCodes] (
  [ID] {INTEGER} NOT NULL PRIMARY KEY,
  [Text] {TEXT 1000} NOT NULL);
CREATE TABLE [ErrorCategoryMapping] (
  [FkInternCode] {INTEGER} NOT NULL PRIMARY KEY,
  [FkCategoryCode] {INTEGER} NOT NULL);

CREATE TABLE [ArchiveData] (
  [FkIdent] {INTEGER} NOT NULL,
  [FkStoreModule] {INTEGER} NOT NULL,
  [FkQuinter] {INTEGER} NOT NULL,
  [FkFilename] {INTEGER} NOT NULL,
  -- Byte positions in archive files, which grow past 4 GiB.
  [Offset] {BIGINT} NOT NULL);
CREATE INDEX [ArchiveData_Ident] ON [ArchiveData] ([FkIdent]);

CREATE TABLE [Quinters] (
  [Id] {KEY},
  [Mode] {TEXT 255},
  [Channel] {TEXT 255},
  [Location] {TEXT 255},
  [Instrument] {TEXT 255},
  [Parameter] {TEXT 255});
-- A key is entered once, also by writers at the same time.
CREATE UNIQUE INDEX [Quinters_Key] ON [Quinters] ([Mode], [Channel], [Location], [Instrument], [Parameter]);

CREATE TABLE [Referenzgetriebe] (
  [Type] {INTEGER} NOT NULL,
  [TestKind] {INTEGER} NOT NULL);

CREATE TABLE [ModesPerMeasurement] (
  [FkIdent] {INTEGER} NOT NULL,
  [FkMode] {INTEGER} NOT NULL,
  PRIMARY KEY ([FkIdent], [FkMode]));

CREATE TABLE [AdditionalInfo] (
  [FkIdent] {INTEGER} NOT NULL,
  [KeyId] {INTEGER} NOT NULL,
  [ValueId] {INTEGER} NOT NULL,
  PRIMARY KEY ([FkIdent], [KeyId], [ValueId]));

CREATE TABLE [AdditionalKeys] ([ID] {KEY}, [Name] {TEXT 255} NOT NULL UNIQUE);
CREATE TABLE [AdditionalValues] ([ID] {KEY}, [Name] {TEXT 255} NOT NULL UNIQUE);
CREATE TABLE [Files] ([ID] {KEY}, [Name] {TEXT 255} NOT NULL UNIQUE);
CREATE TABLE [StoreModules] ([ID] {KEY}, [Name] {TEXT 255} NOT NULL UNIQUE);
-- A type without a base type has base type 1, the first row of BaseTypeId; class 1 is the
-- default type class.
CREATE TABLE [TypeId] (
  [ID] {KEY},
  [Name] {TEXT 50} NOT NULL UNIQUE,
  [LongName] {TEXT 255} NOT NULL DEFAULT '',
  [BaseType] {INTEGER} NOT NULL DEFAULT 1,
  [TypeClass] {INTEGER} NOT NULL DEFAULT 1);
CREATE TABLE [BenchId] ([ID] {KEY}, [Name] {TEXT 50} NOT NULL UNIQUE);
CREATE TABLE [StoreModuleId] ([ID] {KEY}, [Name] {TEXT 255} NOT NULL UNIQUE);
CREATE TABLE [BaseTypeId] ([ID] {KEY}, [Text] {TEXT 255} NOT NULL UNIQUE, [TypeClass] {INTEGER} NOT NULL DEFAULT 1);
INSERT INTO [BaseTypeId] ([Text]) VALUES ('');
CREATE TABLE [TypeClassId] ([ID] {KEY}, [Text] {TEXT 255} NOT NULL UNIQUE);
CREATE TABLE [FactoryID] ([ID] {KEY}, [Text] {TEXT 255} NOT NULL UNIQUE);
CREATE TABLE [TestKindID] ([ID] {KEY}, [Text] {TEXT 255} NOT NULL UNIQUE);
CREATE TABLE [ResultID] ([ID] {KEY}, [Text] {TEXT 255} NOT NULL UNIQUE);
CREATE TABLE [ModeId] ([ID] {KEY}, [Text] {TEXT 255} NOT NULL UNIQUE);
CREATE TABLE [InstanceId] ([ID] {KEY}, [Text] {TEXT 255} NOT NULL UNIQUE);
CREATE TABLE [LocationId] ([ID] {KEY}, [Text] {TEXT 255} NOT NULL UNIQUE);
CREATE TABLE [InstrumentId] ([ID] {KEY}, [Text] {TEXT 255} NOT NULL UNIQUE);
CREATE TABLE [InstrParamId] ([ID] {KEY}, [Text] {TEXT 255} NOT NULL UNIQUE);
CREATE TABLE [UnitId] ([ID] {KEY}, [Text] {TEXT 255} NOT NULL UNIQUE);
-- Row 1, the empty text, is the extra text of single values.
CREATE TABLE [ExtraPInfoId] ([ID] {KEY}, [Text] {TEXT 255} NOT NULL UNIQUE);
INSERT INTO [ExtraPInfoId] ([Text]) VALUES ('');

-- The protocol of a measurement: one row per quantity; LLimit holds the average.
CREATE TABLE [ProtocolData] (
  [FkIdent] {INTEGER} NOT NULL,
  [FkMode] {INTEGER} NOT NULL,
  [FkChannel] {INTEGER} NOT NULL,
  [FkLocation] {INTEGER} NOT NULL,
  [FkInstrument] {INTEGER} NOT NULL,
  [FkParameter] {INTEGER} NOT NULL,
  [Value] {REAL},
  [ULimit] {REAL},
  [LLimit] {REAL},
  [Position] {REAL},
  [FkUnit] {INTEGER} NOT NULL,
  [FkExtra] {INTEGER} NOT NULL);
CREATE INDEX [ProtocolData_Ident] ON [ProtocolData] ([FkIdent]);

-- Every key of a protocol value ever collected, numbered from 1, each key once.
CREATE TABLE [ProtocolCrossReference] (
  [PkIdent] {INTEGER} NOT NULL PRIMARY KEY,
  [FkMode] {INTEGER} NOT NULL,
  [FkInstance] {INTEGER} NOT NULL,
  [FkLocation] {INTEGER} NOT NULL,
  [FkInstrument] {INTEGER} NOT NULL,
  [FkParam] {INTEGER} NOT NULL);
-- Whole files kept beside their measurements (BlobType 77: an XML result file), and a row per
-- object for its backup.
CREATE TABLE [BlobData] (
  [FkIdent] {INTEGER} NOT NULL,
  [BlobType] {INTEGER} NOT NULL,
  [BlobLen] {INTEGER} NOT NULL DEFAULT 0,
  [BlobData] {BLOB});
CREATE INDEX [BlobData_Key] ON [BlobData] ([FkIdent], [BlobType]);
CREATE TABLE [BlobInfo] (
  [FkIdent] {INTEGER} NOT NULL,
  [BlobType] {INTEGER} NOT NULL,
  [BackupStatus] {INTEGER} NOT NULL DEFAULT 0,
  [BackupMedium] {INTEGER} NOT NULL DEFAULT 0);

CREATE UNIQUE INDEX [ProtocolCrossReference_Key] ON [ProtocolCrossReference] ([FkMode], [FkInstance], [FkLocation], [FkInstrument], [FkParam])
