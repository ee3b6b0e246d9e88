#pragma once
// CDR for Windows (imaging choice 16): CDRDicom.exe is started, then NomH pokes a 235-character
// record into "ReadExam" of "SchickCDR|Xrays", tried again while CDR comes up (within the link bound,
// imaging/AttentesProgrammes.h); a record that does not go through is told.
#include "imaging/Lancement.h"
#include <QDate>
#include <QString>

namespace imaging {

inline const QString ProgrammeCdrWindows =
    QStringLiteral("C:\\Program Files\\Schick Technologies\\CDR DICOM for Windows\\CDRDicom.exe");
inline const QString SujetCdrWindows = QStringLiteral("SchickCDR|Xrays");
inline const QString ArticleCdrWindows = QStringLiteral("ReadExam");

// Name (30), 10 blanks, first name (30), 10 blanks, the number as shown (20), "ddmmyy", 129 blanks.
QString EnregistrementCdrWindows(const QString& nom, const QString& prenom, const QString& numero, const QDate& jour);

// The branch of choice 16.
void BrancheCdrWindows(const ContexteLancement& c);

}  // namespace imaging
