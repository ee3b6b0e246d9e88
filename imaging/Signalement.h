#pragma once
// How an imaging launch tells its failures: one box, "Le patient n'a pas été transmis à <program> :
// <reason>.", whatever the way the program takes the patient (a file, a start, keys, a link, the
// clipboard, an automation object), and the same text in the trace file; and the procedure under
// which the launch's trace lines are written (each branch its own).
#include "platform/ui/Services.h"

#include <QString>

namespace imaging {

// The reasons the box gives.
inline const QString RaisonSansReponse = QStringLiteral("le programme ne répond pas");
// A start that failed: "le programme « <programme> » est introuvable" (its folder or its file missing)
// or "le programme « <programme> » n'a pas pu être lancé" (any other failure); empty when it started.
QString RaisonEchecDemarrage(const QString& programme, platform::ui::StartResult resultat);
// A patient file that could not be written: "le fichier <nom> n'a pas pu être écrit".
QString RaisonFichierNonEcrit(const QString& nom);
// A folder the program's files go to that is not there: "le dossier « <dossier> » est introuvable".
QString RaisonDossierIntrouvable(const QString& dossier);

// "Le patient n'a pas été transmis à <entree> : <raison>."
QString TextePatientNonTransmis(const QString& entree, const QString& raison);
// Shows it (OK alone, the exclamation mark, the program's name as title) and traces it.
void SignalePatientNonTransmis(const QString& entree, const QString& raison);
// Any other failure of a launch told to the user: the same box and trace, with its own text.
void SignaleImagerie(const QString& texte);

// The procedure named in the trace file's lines while it lives (a launch, a branch); the previous one
// is named again afterwards.
class ProcedureTracee {
public:
    explicit ProcedureTracee(const QString& nom);
    ~ProcedureTracee();
    ProcedureTracee(const ProcedureTracee&) = delete;
    ProcedureTracee& operator=(const ProcedureTracee&) = delete;

private:
    QString avant_;
};

}  // namespace imaging
