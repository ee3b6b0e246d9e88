/*
 * Turns a chosen letter body into one saved and printed or shown letter per addressee.
 * EcritLettresChoisies picks the route, asks for the body, refuses the program's own documents and
 * hands the addressees to EditeLettresEnTete. There the body is opened first, the letterhead
 * master is filled, saved and closed, and its copy is placed in the body, which is then saved
 * under its own name. Failures do not stop the run: they gather in IssueLettres, where an empty
 * description means the user has already been told why.
 */
#include "common/documents/LettresEnTete.h"

#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/Session.h"
#include "common/documents/TexteExterieur.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "common/documents/ApplicationWord.h"
#include "common/documents/NomsDates.h"
#include "platform/db/DbError.h"
#include "platform/fs/Paths.h"

namespace common {


bool LettreRefusee(const QString& chemin) {
    // The first name is also that of the model copy EditeLettresEnTete writes again for each
    // addressee.
    static const char* const kRefusees[] = {
        "ModèleWord1.doc",   "ModèleOrdonnance1.doc", "ModèleRelance1.doc", "ModeleLettreRelance.doc",
        "OrdonnanceType.doc", "Relance1.doc",         "Relance2.doc",       "Relance3.doc",
        "Relance4.doc"};
    QStringList fichiers;
    for (const char* nom : kRefusees)
        fichiers << EtatChemins.CheminDocuments + QLatin1Char('\\') + QString::fromUtf8(nom);
    return FichierParmi(chemin, fichiers);
}

QStringList SignetsLettresEnTete() { return {QStringLiteral("Entete")}; }

QString IssueLettres::TexteEchecs() const {
    QStringList l;
    for (const EchecLettre& e : echecs)
        l << (e.description.isEmpty() ? e.nom : e.nom + QStringLiteral(" : ") + e.description);
    return l.join(QLatin1Char('\n'));
}

IssueLettres EditeLettresEnTete(const std::vector<DestinataireLettre>& destinataires, const QString& lettre,
                                bool imprime, const QString& codePraticien) {
    IssueLettres issue;
    const QString modele = EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ModèleWord.doc");
    const QString copie = EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\ModèleWord1.doc");
    for (auto d = destinataires.begin(); d != destinataires.end(); ++d) {
        // Built anew for each addressee, so the body is opened afresh instead of being reused with
        // the previous header in it.
        ApplicationWord word;
        try {
            word.OuvreModele(lettre, SignetsLettresEnTete());
        } catch (const platform::db::DbError& e) {
            // One body for every addressee: none of the letters can be made.
            for (; d != destinataires.end(); ++d) issue.echecs.push_back({d->nom, e.description()});
            // The inner loop has left d at the end: without this break the outer ++d would step
            // past it. If the third of five fails here, letters one and two stay in the result and
            // three to five are listed as failed.
            break;
        }
        QString enregistree;
        try {
            // The invalid QDate stands for today, and d->adresse, when given, replaces the reading
            // of the patient. Arrete makes a failed read raise, so the letter is dropped rather
            // than written with cells passed over.
            const CellulesEnTete cellules =
                LitCellulesEnTete(codePraticien, d->patient, 25, EchecEnTete::Arrete, QDate(), d->adresse);
            // The date is the last cell written: a move past it would add a row under it.
            RemplitModeleEntete(word, modele, cellules, EchecEnTete::Arrete, false);
            // Saves the filled master and closes it, leaving the body as the document the next
            // steps work on; it must come before PlaceEnTete, which needs the saved copy.
            EnregistreModeleEntete(word, copie, true, EchecEnTete::Arrete);
            word.PlaceEnTete();
            enregistree = CreeFichierDate(EtatChemins.CheminProgramme + QStringLiteral("\\Word"), QStringLiteral("Imp"),
                                          QStringLiteral(".doc"));
            word.EnregistreSous(enregistree);
        } catch (const platform::db::DbError& e) {
            // Only this addressee is lost. The word processor is quit here because continue skips
            // the call at the end of the loop.
            issue.echecs.push_back({d->nom, e.description()});
            word.Quitte();
            continue;
        }
        // The argument asks for showing, hence the negation. After a failure the copy stays on
        // disk but is not listed in faites.
        if (word.ImprimeOuMontre(!imprime))
            issue.faites << enregistree;
        else
            issue.echecs.push_back({d->nom, QString()});  // the print or show told its own reason
        word.Quitte();
    }
    return issue;
}

void EcritLettresChoisies(const std::vector<DestinataireLettre>& destinataires, bool imprime, bool compteRendu) {
    using platform::ui::services;
    const auto fin = [&] {
        if (compteRendu)
            services().msgBox(QStringLiteral("Opération terminée"), platform::ui::vbOKOnly,
                              QStringLiteral("Message Molvex"));
    };
    if (!EtatPraticien.PratWord) {
        // A text program that did not start has been told; nothing is reported as done.
        if (LanceTexteExterieur(QStringLiteral("0"))) fin();
        return;
    }
    const QString lettre = services().chooseOpenFile(QString(), EtatChemins.CheminDocuments,
                                                     QStringLiteral("Fichiers Word | *.doc;*.docx"));
    if (lettre.isEmpty()) return;  // cancelled
    if (LettreRefusee(lettre)) {
        services().msgBox(QStringLiteral("Vous ne pouvez pas modifier ce fichier Word !"),
                          platform::ui::vbOKOnly | platform::ui::vbCritical, QStringLiteral("Action Impossible"));
        return;
    }
    IssueLettres issue;
    {
        // The block ends the hourglass before any of the message boxes below opens.
        platform::ui::HourglassGuard sablier;
        issue = EditeLettresEnTete(destinataires, lettre, imprime, session().codePraticien);
    }
    if (issue.echecs.empty()) {
        fin();
    } else if (compteRendu) {
        services().msgBox(QStringLiteral("Ces lettres n'ont pas été faites :\n") + issue.TexteEchecs(),
                          platform::ui::vbOKOnly | platform::ui::vbExclamation, QStringLiteral("Message Molvex"));
    } else if (!issue.echecs.front().description.isEmpty()) {
        // Reached only without the closing account; an empty description skips it, so the user
        // does not get a second box for the same failure.
        SignaleErreurDocument(issue.echecs.front().description);
    }
}

}  // namespace common
