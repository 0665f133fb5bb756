#include "file-services/FileErrors.h"

#include "TestFolder.h"

#include "platform/core/Errors.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

using namespace FileIO;

TEST(FileErrors, EveryValueHasItsTextInThreeLanguages) {
    struct Case {
        CFileErrorText::FileErrorId id;
        const wchar_t* english;
        const wchar_t* german;
        const wchar_t* french;
    } cases[] = {
        {CFileErrorText::OpenError, L"Error when opening file", L"Fehler beim Öffnen der Datei",
         L"Erreur lors de l'ouverture du fichier"},
        {CFileErrorText::ReadError, L"Error when reading from file", L"Fehler beim Lesen der Datei",
         L"Erreur lors de la lecture du fichier"},
        {CFileErrorText::WriteError, L"Error when writing to file", L"Fehler beim Schreiben der Datei",
         L"Erreur lors de l'écriture du fichier"},
        {CFileErrorText::CreateError, L"Error trying to create file", L"Fehler beim Erstellen der Datei",
         L"Erreur lors de la création du fichier"},
        {CFileErrorText::DeleteError, L"Error trying to delete file", L"Fehler beim Löschen der Datei",
         L"Erreur lors de la suppresson du fichier"},
        {CFileErrorText::RenameError, L"Error trying to rename file", L"Fehler beim Umbenennen der Datei",
         L"Erreur lors du changement de nom du fichier"},
        {CFileErrorText::MoveError, L"Error trying to move file", L"Fehler beim Verschieben der Datei",
         L"Erreur lors du déplacement du fichier"},
        {CFileErrorText::CopyError, L"Error trying to copy file", L"Fehler beim Kopieren der Datei",
         L"Erreur lors de la copie du fichier"},
        {CFileErrorText::CreateDirError, L"Error trying to create directory",
         L"Fehler beim Erstellen des Verzeichnisses", L"Erreur lors de la création du répertoire"},
        {CFileErrorText::RemoveDirError, L"Error trying to remove directory", L"Fehler beim Löschen des Verzeichnisses",
         L"Erreur lors de la suppression du répertoire"},
        {CFileErrorText::NotExistError, L"Error: file does not exist", L"Fehler: Datei existiert nicht",
         L"Erreur : le fichier n'existe pas"},
        {CFileErrorText::ZeroLengthError, L"Error: file has zero length", L"Diese Datei hat die Länge 0",
         L"Erreur: file has zero length"},
        {CFileErrorText::FormatError, L"Format error in file", L"Format-Fehler in der Datei", L"Format error in file"},
    };
    for (const Case& c : cases) {
        {
            ResourceLanguage language(LANG_ENGLISH);
            EXPECT_EQ(CFileErrorText::GetText(c.id), CString(c.english));
        }
        {
            ResourceLanguage language(LANG_GERMAN);
            EXPECT_EQ(CFileErrorText::GetText(c.id), CString(c.german));
        }
        {
            ResourceLanguage language(LANG_FRENCH);
            EXPECT_EQ(CFileErrorText::GetText(c.id), CString(c.french));
        }
    }
}

TEST(FileErrors, OneFileMessageNamesTheFileAndTheSystemCause) {
    ResourceLanguage language(LANG_ENGLISH);
    SetLastError(0);
    EXPECT_EQ(FormatFileErrorMessage(CFileErrorText::OpenError, L"a.sea", false),
              CString(L"Error when opening file 'a.sea'"));
    EXPECT_EQ(FormatFileErrorMessage(CFileErrorText::OpenError, L"", true), CString(L"Error when opening file"));
    EXPECT_EQ(FormatFileErrorMessage(CFileErrorText::OpenError, nullptr, true), CString(L"Error when opening file"));

    const CString systemText = GetLastErrorMessage(ERROR_FILE_NOT_FOUND);
    ASSERT_FALSE(systemText.IsEmpty());
    EXPECT_EQ(systemText.Find(L'\n'), -1);
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FormatFileErrorMessage(CFileErrorText::ReadError, L"b.txt", true),
              CString(L"Error when reading from file 'b.txt': ") + systemText);
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FormatFileErrorMessage(CFileErrorText::ReadError, L"b.txt", false),
              CString(L"Error when reading from file 'b.txt'"));
}

TEST(FileErrors, TwoFileMessageEndsWithFullStopOrSystemText) {
    ResourceLanguage language(LANG_ENGLISH);
    SetLastError(0);
    EXPECT_EQ(FormatFileErrorMessage(CFileErrorText::CopyError, L"a.txt", L"b.txt", true),
              CString(L"Error trying to copy file\r\n'a.txt' to 'b.txt'."));
    EXPECT_EQ(FormatFileErrorMessage(CFileErrorText::MoveError, nullptr, L"b", false),
              CString(L"Error trying to move file\r\n'' to 'b'."));

    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(FormatFileErrorMessage(CFileErrorText::RenameError, L"x", L"y", true),
              CString(L"Error trying to rename file\r\n'x' to 'y'\r\n") + GetLastErrorMessage(ERROR_ACCESS_DENIED));

    ResourceLanguage german(LANG_GERMAN);
    SetLastError(0);
    EXPECT_EQ(FormatFileErrorMessage(CFileErrorText::CopyError, L"a", L"b", false),
              CString(L"Fehler beim Kopieren der Datei\r\n'a' nach 'b'."));
}
