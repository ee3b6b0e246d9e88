#pragma once
// The patients' document folders under the data root: CheminDonnees\Word\<patient number>\ with one
// folder per kind of document (Devis, Ordonnance, Relance, Facture, Courrier). A new patient folder
// receives a copy of Existe.txt from CheminImpression, which marks it for the document listing.
#include <QString>

namespace common {

// Makes sure the patient's folder and the folder of the kind ("DEVIS", "ORDONNANCE", "RELANCE",
// "FACTURE", "COURRIER", exactly) exist and returns the kind folder's path, ending with "\"; the
// empty text for another kind (the patient folder is made all the same). The patient number is
// used as given; one that is no plain folder name ("..", separators) is refused. Failures (the
// Word folder missing, a folder that cannot be made, no Existe.txt to copy) raise DbError.
QString CreeDossierDocument(const QString& typeDocument, const QString& numPatient);

}  // namespace common
