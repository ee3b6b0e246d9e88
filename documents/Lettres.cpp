#include "documents/Lettres.h"
#include "common/programme/PatientOuvert.h"

#include "common/donnees/DossiersPatient.h"
#include "common/programme/Globals.h"
#include "common/programme/Session.h"
#include "common/documents/ApplicationWord.h"
#include "common/documents/ModeleEnTete.h"
#include "common/documents/NomsDates.h"
#include "common/documents/TexteExterieur.h"
#include "documents/EnTeteLettre.h"
#include "platform/db/DbError.h"
#include "platform/fs/Paths.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "platform/word/WordDocument.h"
#include "common/programme/FenetrePrincipale.h"

namespace documents {

using common::ApplicationWord;
using platform::db::DbError;
using platform::ui::services;

namespace {

// The file a path names, as one text to compare: links and ".." resolved for a file that exists, case
// and Unicode form left out, ".doc" read as the ".docx" the documents are kept in.

// The dialog of the letter commands, on the program's Documents folder: the chosen file's path, empty
// when the user cancelled or picked one of the program's models (told).
QString ChoisitDocument() {
    const QString chemin =
        services().chooseOpenFile(QStringLiteral("Ouvrir un document"), common::EtatChemins.CheminDocuments,
                                  QStringLiteral("Fichiers Word | *.docx"));
    if (chemin.isEmpty()) return {};
    if (EstModeleRefuse(chemin)) {
        services().msgBox(QStringLiteral("Vous ne pouvez pas modifier ce fichier Word !"),
                          platform::ui::vbOKOnly | platform::ui::vbCritical, QStringLiteral("Action Impossible"));
        return {};
    }
    return chemin;
}

// What becomes of the document opened.
enum class Usage {
    Lettre,    // the practice's letter model: a letter on the letterhead, filed
    Document,  // a document the user picked: filed as it is, the letterhead at its "Entete" if it has one
    Montre,    // shown where it lies
};

// Opens `chemin` in the main window's new word processor (the letter header filled first), files a
// dated copy in the patient's Courrier folder when asked, and shows it.
void OuvreLettre(const QString& chemin, Usage usage) {
    QString refus;
    ApplicationWord& word = RafraichitEnTeteLettre(&refus);
    if (usage != Usage::Montre && !refus.isEmpty()) {
        // A letter on a letterhead that could not be made would go out without it.
        common::SignaleErreurDocument(refus);
        return;
    }
    platform::ui::HourglassGuard sablier;
    QString fichier;
    try {
        if (usage != Usage::Montre) {
            // A letter made from a document shows the filled header at its bookmark "Entete": the letter
            // model without it would be filed with no letterhead nor addressee.
            if (usage == Usage::Lettre)
                word.OuvreModele(chemin, SignetsLettre());
            else
                word.Ouvre(chemin);
            word.PlaceEnTete();
            const auto numero = common::session().patient.numero();
            const QString dossier =
                common::CreeDossierDocument(QStringLiteral("COURRIER"), numero ? numero->texte() : QString());
            fichier = common::CreeFichierDate(dossier, QString(), QStringLiteral(".doc"));
            word.EnregistreSous(fichier);
        } else {
            word.Ouvre(chemin);
        }
    } catch (const DbError& e) {
        // The name taken for a letter that could not be saved is given back.
        if (!fichier.isEmpty()) platform::fs::removeFile(fichier);
        common::SignaleErreurDocument(e.description());
        return;
    }
    try {
        word.Montre();
    } catch (const DbError&) {
        // Told by the word processor itself.
    }
}

}  // namespace

QStringList SignetsLettre() { return {QStringLiteral("Entete")}; }

QStringList ModelesRefuses() {
    QStringList m;
    for (const char* nom : {"ModèleWord1.doc", "ModèleOrdonnance1.doc", "ModèleRelance1.doc", "ModeleLettreRelance.doc",
                            "OrdonnanceType.doc", "Relance1.doc", "Relance2.doc", "Relance3.doc", "Relance4.doc",
                            "DevisType.doc", "ModèleDevis1.doc", "QuestMed.doc"})
        m << common::EtatChemins.CheminDocuments + QLatin1Char('\\') + QString::fromUtf8(nom);
    // The reminder level letters, kept for every workstation in the data root's Relances folder.
    for (int n = 1; n <= 4; ++n)
        m << common::EtatChemins.CheminDonnees + QStringLiteral("\\Relances\\Relance%1.doc").arg(n);
    return m;
}

bool EstModeleRefuse(const QString& chemin) { return common::FichierParmi(chemin, ModelesRefuses()); }

void LettreDocument() {
    if (!common::EtatPraticien.PratWord) {
        common::LanceTexteExterieur(QStringLiteral("0"));
        return;
    }
    const QString chemin = ChoisitDocument();
    // The letter is made for the current patient as stored once the document is chosen.
    if (!chemin.isEmpty() && common::PatientOuvertLuOuMessage()) OuvreLettre(chemin, Usage::Document);
}

void LettreEnTete() {
    if (!common::EtatPraticien.PratWord) {
        common::LanceTexteExterieur(QStringLiteral("0"));
        return;
    }
    OuvreLettre(common::EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\ModeleDocument.doc"), Usage::Lettre);
}

void GestionDocuments() {
    if (!common::EtatPraticien.PratWord) {
        common::LanceTexteExterieur(QStringLiteral("0"));
        return;
    }
    const QString chemin = ChoisitDocument();
    if (!chemin.isEmpty()) OuvreLettre(chemin, Usage::Montre);
}

}  // namespace documents
