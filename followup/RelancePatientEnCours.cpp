/*
 * Prints the open patient's next reminder letter through the main window's word processor, then
 * records it. RelancePatientEnCours works out the level, fills and saves the header document, and
 * hands the level letter to ImprimeLettreRelance. Only when that returns true does
 * EnregistreLettreRelance write the level, the optional comment and its history line in one unit.
 * Failures reach the catch of RelancePatientEnCours as DbError, except those of the print and of
 * the filed copy, which ImprimeLettreRelance tells itself.
 */
#include "followup/RelancePatientEnCours.h"
#include "common/donnees/ErreurBase.h"

#include "common/documents/ApplicationWord.h"
#include "common/documents/EnTeteRelance.h"
#include "common/documents/ModeleEnTete.h"
#include "common/documents/NomsDates.h"
#include "common/donnees/Bases.h"
#include "common/donnees/DossiersPatient.h"
#include "common/donnees/Erreurs.h"
#include "common/programme/Changements.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/PatientOuvert.h"
#include "common/textes/Dates.h"
#include "followup/Impayes.h"
#include "followup/LettresRelance.h"
#include "platform/db/Database.h"
#include "platform/db/UnitOfWork.h"
#include "platform/db/WriteCheck.h"
#include "platform/fs/Paths.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "platform/word/WordDocument.h"

namespace followup {

using common::ApplicationWord;
using platform::Variant;
using platform::db::Database;
using platform::db::DbError;
using platform::db::Row;
using platform::ui::services;

bool EnregistreLettreRelance(common::NumeroPatient numPatient, long n, long long praticien,
                             const QString& codePraticien, const QDateTime& quand) {
    bool note = false;
    {
        Database p(common::Bases::PreferencesKORSA());
        // One true row is enough, whatever the others hold; a practitioner without a row gets no
        // comment. The inner block ends this Database object before the unit below is opened.
        p.forEachRow(QStringLiteral("select ValeurBoolean from ImpressionLigneCommentaire2 where CodePraticien = ?"),
                     {codePraticien}, [&](const Row& r) { note = note || r.value(0).toBool(); });
    }
    const QString jour = common::DateVersInversee(quand.date().toString(QStringLiteral("dd/MM/yyyy")));
    // Six digits on the 24-hour clock: 14:05:09 gives "140509". The comment and its history line
    // share this one value.
    const QString heure = quand.time().toString(QStringLiteral("hhmmss"));
    const Variant patient(numPatient.valeur());
    common::UnitePatient u(
        {common::Bases::RelancesKorsa(), common::Bases::Commentaires(), common::BasesPoste::ActesEffectues()},
        numPatient);
    // Has to come before the writes: a patient who is gone raises here, while the unit has changed
    // nothing.
    u.exigePresent();
    // The reminder counter, read and increased in the one transaction.
    const platform::db::WriteWithoutComparison sansComparaisonCompteurRelance(
        platform::db::NoComparisonNeeded::ReadInTheWrite, {QStringLiteral("Relances")});
    Database& rel = u.base(common::Bases::RelancesKorsa());
    bool vu = false;
    Variant rowid;
    long stocke = 0;
    // The patient is compared as a number, not as text. Should he have several rows, the lowest
    // rowid is kept and the update below touches that row alone.
    rel.forEachRow(QStringLiteral("select rowid, NumRelance from Relances where clng(NumPatient) = ? order by rowid"),
                   {patient}, [&](const Row& r) {
                       if (vu) return;
                       vu = true;
                       rowid = r.value(0);
                       // A level that does not read as a number counts as 0, so a positive n
                       // replaces it.
                       stocke = long(r.value(1).tryDouble().value_or(0));
                   });
    // A stored 1 with n = 2 becomes 2, a stored 3 with n = 2 stays 3; DateRelance takes the new
    // day in both cases.
    if (!vu)
        rel.execute(QStringLiteral("insert into Relances (NumPatient, NumRelance, DateRelance) values (?, ?, ?)"),
                    {patient, Variant(static_cast<long long>(n)), jour});
    else
        // Another workstation may have sent a later letter meanwhile: its level stays.
        rel.execute(QStringLiteral("update Relances set NumRelance = ?, DateRelance = ? where rowid = ?"),
                    {Variant(static_cast<long long>(std::max(stocke, n))), jour, rowid});
    if (note) {
        const QString texte = QStringLiteral("Création Relance n°") + QString::number(n);
        Database& com = u.base(common::Bases::Commentaires());
        com.execute(QStringLiteral("insert into Commentaires (DateCommentaire, Libellé, NumPatient, NumPraticien, "
                                   "NumDent, Heure) values (?, ?, ?, ?, '', ?)"),
                    {jour, texte, patient, Variant(praticien), heure});
        // Read straight after the insert, before another one on this base can change it. The
        // history line stores this key as text in NumLigneHisto, which ties it to its comment.
        const long long cle = com.lastInsertRowId();
        u.base(common::BasesPoste::ActesEffectues())
            .execute(QStringLiteral("insert into AffichageHisto (NumLigneHisto, DateActe, Libellé, typeligne, "
                                    "NumPraticien, CodeSoin, NumerosDent, Heure) values (?, ?, ?, '2', ?, '', '', ?)"),
                     {QString::number(cle), jour, texte, QString::number(praticien), heure});
    }
    // The level, the comment and the history line stand or fall together. The announcement waits
    // for the commit, so that whoever reads the history again finds the line there.
    u.commit();
    if (note) common::AnnonceChangement(numPatient, common::Changement::LignesHisto);
    return note;
}

namespace {

// Fills, prints and files the letter n; false when the print failed (told by the word processor, then
// that nothing was filed nor recorded). Other failures raise.
bool ImprimeLettreRelance(ApplicationWord& word, long long numPatient, long n, const QString& lettre,
                   const QStringList& valeurs) {
    platform::ui::HourglassGuard sablier;
    // The header at the letter's "Entete"; a level letter made before carries the header's own table.
    if (word.OuvreModele(lettre, FormesLettreRelance()) == 1) {
        // Result 1 is the letter with its own header table: the values go straight into it, and a
        // refusal raises before anything is printed. Otherwise the header saved beforehand by
        // RelancePatientEnCours is placed.
        if (QString erreur; !RemplitEnTeteRelance(word.DocumentActif(), valeurs, &erreur))
            throw common::Erreurs::AppelProcedureIncorrect(erreur);
    } else {
        word.PlaceEnTete();
    }
    // Done before the print: if this raises, no letter has gone out without its record.
    const QString dossier = common::CreeDossierDocument(QStringLiteral("RELANCE"), QString::number(numPatient));
    // Printed first, filed once printed: a letter that was not sent leaves no copy behind, and the user
    // is never sent to one.
    try {
        word.Imprime();
    } catch (const DbError&) {
        // The hourglass guard is still alive here, so the pointer is put back by hand before the
        // box is shown.
        platform::ui::setScreenMousePointer(platform::ui::vbDefault);
        services().msgBox(QStringLiteral("La lettre de relance n'a pas été imprimée ; rien n'a été enregistré (ni "
                                         "copie, ni relance)."),
                          platform::ui::vbOKOnly | platform::ui::vbExclamation);
        return false;
    }
    try {
        word.EnregistreSous(common::CreeFichierDate(
            dossier, QStringLiteral("Num") + QString::number(n) + QLatin1Char('_'), QStringLiteral(".doc")));
    } catch (const DbError& e) {
        // The letter is out: its reminder is recorded all the same, the missing copy told.
        platform::ui::setScreenMousePointer(platform::ui::vbDefault);
        services().msgBox(QStringLiteral("La lettre de relance est imprimée mais sa copie n'a pas pu être enregistrée "
                                         "dans le dossier du patient :\n") +
                              e.description(),
                          platform::ui::vbOKOnly | platform::ui::vbExclamation);
    }
    // Whether or not the copy was filed, the filled text must not be saved over the level letter
    // it was opened from.
    word.FermeSansEnregistrer();
    return true;
}

}  // namespace

void RelancePatientEnCours() {
    common::FenetrePrincipaleInterface& fenetre = *common::FenetrePrincipale;
    // Without this option nothing is printed or recorded: control drops straight to
    // QuitteApplicationWord.
    if (common::EtatPraticien.PratWord) {
        const common::Session& s = common::session();
        const auto numero = s.patient.numero();
        if (!numero) {
            services().msgBox(QStringLiteral("Il n'y a de patient sélectionné !"), platform::ui::vbExclamation);
            return;
        }
        // The test is on the name that docxName derives, while the message shows the .doc name. It
        // comes before the word processor is asked for.
        if (!platform::fs::fileExists(platform::word::docxName(CheminModeleEnTeteRelance()))) {
            services().msgBox(QStringLiteral("Le modèle des lettres de relance « ModèleRelance.doc » n'existe pas !\n"
                                             "Veuillez le réinstaller avant d'effectuer les relances !!!"),
                              platform::ui::vbOKOnly | platform::ui::vbCritical);
            return;
        }
        ApplicationWord& word = fenetre.NouvelleApplicationWord();
        try {
            // A stored level of 2 makes this letter 3. The level is read outside the recording
            // unit, which is why EnregistreLettreRelance reads it again and keeps the higher one.
            const long n = LitRelance(long(numero->valeur())).numRelance + 1;
            // When no number is found for the code, 0 is used, alike in the header and in the
            // record.
            const auto praticien = common::LitCodePraticien(s.codePraticien);
            const common::EnTeteRelance entete =
                common::LitEnTeteRelance(praticien ? praticien->valeur() : 0, *numero, services().now().date(),
                                         std::nullopt, QString::number(n));
            common::CellulesEnTete cellules(entete.cellules.begin(), entete.cellules.end());
            common::RemplitModeleEntete(word, CheminModeleEnTeteRelance(), cellules, common::EchecEnTete::Arrete, false);
            // The filled header has to be saved before the level letter is opened, because the
            // letter takes it from there.
            common::EnregistreModeleEntete(word, CheminEnTeteRelance(), true);
            const QString lettre = CheminNiveauRelance(n);
            // An empty path means there is no letter for level n. At this point only the header
            // document has been rewritten; nothing is printed or recorded.
            if (lettre.isEmpty()) {
                services().msgBox(QStringLiteral("La lettre de Relance n°") + QString::number(n) +
                                      QStringLiteral(" n'existe pas !\nVeuillez la créer par ") +
                                      MenuNiveauxRelance() + QStringLiteral(" avant d'effectuer les relances !!!"),
                                  platform::ui::vbOKOnly | platform::ui::vbCritical);
                return;
            }
            // The user has already been told of a false result. Leaving here skips the record, so
            // the next run computes the same n.
            if (!ImprimeLettreRelance(word, numero->valeur(), n, lettre, entete.cellules)) return;
            EnregistreLettreRelance(*numero, n, praticien ? praticien->valeur() : 0, s.codePraticien, services().now());
        } catch (const DbError& e) {
            // A patient who has disappeared gets his own message; the general document error is
            // kept for the other failures, so the user sees one or the other.
            if (common::SignaleSiPatientDisparu(e)) return;
            common::SignaleErreurDocument(e.description());
            return;
        }
    }
    fenetre.QuitteApplicationWord();
}

}  // namespace followup
