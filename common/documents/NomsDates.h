#pragma once
// Dated file names for the documents a command files: the prefix, the date "ddmmyyyy", the time
// "hhmmss" (24-hour clock) and the extension, from one reading of the services' clock. A name never
// serves twice: the file is created here, exclusively, and a name already taken (a document filed in
// the same second, on this workstation or another) gets "_2", "_3"... before the extension.
#include <QString>

namespace platform::word {
class WordDocument;
}

namespace common {

// A ".doc" extension gives the ".docx" file, as the document layer saves it.
// Creates the empty file in `dossier` (Windows path) and returns its Windows path, for the caller to
// save over. Raises a DbError when the folder cannot take it.
QString CreeFichierDate(const QString& dossier, const QString& prefixe, const QString& extension);

// Saves `doc` as a new dated document of `dossier` (the name as CreeFichierDate gives it) and returns
// its path; on failure nothing is left in the folder and the empty text is returned, with *erreur.
QString EnregistreDocumentDate(platform::word::WordDocument& doc, const QString& dossier, const QString& prefixe,
                               QString* erreur);

}  // namespace common
