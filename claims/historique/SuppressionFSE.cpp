/*
 * Deletes a claim first at the claims service, then on this side. Supprimer_FSE sends the request
 * and goes further only on a readable reply with code "0"; EnregistreSuppressionFSE then frees the
 * acts the claim had validated and removes its rows, all in one unit of work. Reversing the two
 * would lose the local record of a claim the service might still refuse to delete.
 * LitIdentifiantsFSE supplies a practitioner's two identifiers, or nothing when either is missing.
 */
#include "claims/historique/SuppressionFSE.h"

#include "claims/socle/TeletransPraticien.h"
#include "common/donnees/Bases.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/Changements.h"
#include "common/passerelles/LectureCartes.h"
#include "common/programme/EtatCommun.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/clsLogger.h"
#include "platform/claims/ClaimsRequest.h"
#include "platform/db/Database.h"
#include "platform/db/UnitOfWork.h"
#include "platform/db/WriteCheck.h"
#include "platform/ui/Services.h"

#include <QSet>

namespace claims {

namespace Bases = common::Bases;

using platform::Variant;
using platform::db::Database;
using platform::db::DbError;
using platform::db::Params;
using platform::db::Row;
using platform::db::UnitOfWork;
using platform::ui::services;

namespace {

void traceSuppression(const QString& message) {
    common::EtatDuCommun.JournalAppli->CurrentProcedure(QStringLiteral("Supprimer_FSE"));
    common::EtatDuCommun.JournalAppli->IUPrint(2, message);
}

}  // namespace

std::optional<IdentifiantsFSE> LitIdentifiantsFSE(const QString& codePrat) {
    const claims::TeletransPraticien t = claims::LitTeletransPraticien(codePrat);
    IdentifiantsFSE ids{t.NumFact.toText(), t.nossordre.toText()};
    // Identifiers made of spaces count as missing, but the ones returned keep their text as read,
    // untrimmed.
    if (!t.trouve || ids.numFact.trimmed().isEmpty() || ids.nossordre.trimmed().isEmpty()) return std::nullopt;
    return ids;
}

// All writes hang on u: a return or an exception before commit leaves the three databases as they
// were. DbError is not caught here, and Supprimer_FSE relies on this when it tells the user that
// nothing was changed locally.
SuppressionLocaleFSE EnregistreSuppressionFSE(const QString& numFSE, const QString& codePrat) {
    SuppressionLocaleFSE s;
    UnitOfWork u({Bases::FSE(), Bases::Actes(), common::BasesPoste::ActesEffectues()});
    Database& fse = u.base(Bases::FSE());
    Variant lettre;
    std::optional<common::NumeroPatient> patient;
    fse.forEachRow(QStringLiteral("select LettreValid, NumPatient from histo where NumFSE = ? and CodePrat = ?"),
                   {numFSE, codePrat}, [&](const Row& r) {
                       // Keeps the letter and patient of the first row if the number appears twice
                       // for this practitioner.
                       if (s.trouvee) return;
                       s.trouvee = true;
                       lettre = r.value(0);
                       patient = common::LitNumeroPatient(r, 1);
                   });
    if (!s.trouvee) return s;  // nothing written: the unit is rolled back

    // The claim's lines: its own, and those of an older file without practitioner when no other
    // practitioner's claim has that number.
    const bool seule =
        fse.scalar(QStringLiteral("select count(*) from histo where NumFSE = ? and CodePrat <> ?"), {numFSE, codePrat})
            .toLong() == 0;
    // Say claim 120 of practitioner 1 is deleted. If practitioner 2 also has a claim 120, lines
    // without a practitioner could belong to either, so only those marked 1 are taken; otherwise
    // the unmarked ones go too. Both forms have two placeholders, so the same parameters serve the
    // reading and the deletion below.
    const QString lignes = seule ? QStringLiteral("NumFSE = ? and (CodePrat = ? or CodePrat is null or CodePrat = '')")
                                 : QStringLiteral("NumFSE = ? and CodePrat = ?");

    const QString l = lettre.toText().trimmed();
    // Validation cleared where it still names the claim's letter: predicate updates of its acts.
    const platform::db::WriteWithoutComparison sansComparaisonValidationLiberee(
        platform::db::NoComparisonNeeded::Predicate, {QStringLiteral("Actes"), QStringLiteral("AffichageHisto")});
    Database& actes = u.base(Bases::Actes());
    Database& histo = u.base(common::BasesPoste::ActesEffectues());
    std::vector<long long> lies;
    fse.forEachRow(QStringLiteral("select NumActe from ActesFSE where NumFSE = ? and CodePrat = ?"), {numFSE, codePrat},
                   [&](const Row& r) {
                       // A link whose act number cannot be read as an integer is passed over.
                       if (const auto n = r.value(0).tryLong()) lies.push_back(*n);
                   });
    // Must be set before the branch below: one usable link is enough to work act by act, and none
    // falls back on the dates.
    s.parLien = !lies.empty();
    // Without a letter or a patient number no act is freed, but the claim is still deleted further
    // down.
    if (!l.isEmpty() && patient) {
        const Variant p(patient->valeur());
        if (s.parLien) {
            for (long long n : lies) {
                // The letter in the where clause protects an act that has since been validated
                // under another letter: it no longer matches and stays validated. Only rows of
                // Actes are counted in actesLiberes; the matching rows of AffichageHisto are
                // updated without being counted.
                s.actesLiberes += int(actes.execute(
                    QStringLiteral("update Actes set retienlettress = '', Validé = ? where NumActe = ? and "
                                   "clng(NumPatient) = ? and retienlettress = ?"),
                    {Variant(false), Variant(n), p, l}));
                // The act number is bound as text here, unlike in the update of Actes just above,
                // where it is bound as a number.
                histo.execute(QStringLiteral("update AffichageHisto set retienlettress = '', Validé = ? where "
                                             "NumLigneHisto = ? and typeligne = '1' and clng(NumPatient) = ? and "
                                             "retienlettress = ?"),
                              {Variant(false), QString::number(n), p, l});
            }
        } else {
            // Recorded before the link: the patient's acts of the claim's letter on its lines' dates.
            QSet<QString> dates;
            // Several lines on one day give a single date in the set, so each day is updated once.
            // The lines are read with the same condition that deletes them later, and blank dates
            // are dropped.
            fse.forEachRow(QStringLiteral("select DateExecution from detail where ") + lignes, {numFSE, codePrat},
                           [&](const Row& r) {
                               if (!r.text(0).trimmed().isEmpty()) dates.insert(r.text(0).trimmed());
                           });
            for (const QString& d : dates) {
                s.actesLiberes += int(actes.execute(
                    QStringLiteral("update Actes set retienlettress = '', Validé = ? where clng(NumPatient) = ? and "
                                   "retienlettress = ? and DateActe = ?"),
                    {Variant(false), p, l, d}));
                histo.execute(QStringLiteral("update AffichageHisto set retienlettress = '', Validé = ? where "
                                             "typeligne = '1' and clng(NumPatient) = ? and retienlettress = ? and "
                                             "DateActe = ?"),
                              {Variant(false), p, l, d});
            }
        }
    }
    // A claim the claims service has just deleted, by its number (counted by the service, never given twice),
    // with its lines and links.
    const platform::db::WriteWithoutComparison sansComparaisonFseSupprimee(
        platform::db::NoComparisonNeeded::CounterKey,
        {QStringLiteral("detail"), QStringLiteral("ActesFSE"), QStringLiteral("histo")});
    // The deletions come last because the steps above find the acts through detail and ActesFSE;
    // emptied earlier, these tables would leave the acts validated.
    s.lignesSupprimees = int(fse.execute(QStringLiteral("delete from detail where ") + lignes, {numFSE, codePrat}));
    fse.execute(QStringLiteral("delete from ActesFSE where NumFSE = ? and CodePrat = ?"), {numFSE, codePrat});
    fse.execute(QStringLiteral("delete from histo where NumFSE = ? and CodePrat = ?"), {numFSE, codePrat});
    u.commit();
    // Announced after the commit, when the change is really in place, and only if the claim had a
    // patient number.
    if (patient) common::AnnonceChangement(*patient, common::Changement::LignesHisto);
    return s;
}

bool Supprimer_FSE(const QString& numFSE, const QString& idNat, const QString& idFac, const QString& codePrat) {
    namespace pc = platform::claims;
    traceSuppression(QStringLiteral("debut"));
    // Four underscores are taken as a reader number that was never set; the request is not sent in
    // that case.
    if (common::LitNumeroLecteur(QString()) == QLatin1String("____")) {
        services().msgBox(
            QStringLiteral("Vous n'avez pas parametré votre N° de lecteur dans le paramétrage praticien standard!"),
            platform::ui::vbOKOnly, QStringLiteral("Message MOLVEX"));
        return false;
    }
    const pc::ClaimsReply r = pc::executeTemplate(
        QStringLiteral("supprimer_FSE.xml"),
        {{QStringLiteral("//IdNat"), idNat}, {QStringLiteral("//IdFac"), idFac}, {QStringLiteral("//NumFse"), numFSE}},
        10000);
    // Three checks follow one another: a non-zero result, a reply that cannot be used, then a code
    // other than "0". Each has its own message, and the local tables are reached only when all
    // three are passed.
    if (r.result != 0) {
        const QString message = QStringLiteral("Problème dans la suppression de la FSE !");
        services().msgBox(r.error.isEmpty() ? message : message + QLatin1Char('\n') + r.error);
        return false;
    }
    // Stored in the shared state before the reply is judged, so a refused or unreadable reply also
    // replaces the previous code and label.
    common::EtatDuCommun.CodeRetourServiceFSE = r.code();
    common::EtatDuCommun.LibelleRetourServiceFSE = r.label();
    // A reply without a Code element is told as unreadable, rather than compared with "0" and
    // shown through its label.
    if (!r.replyReadable || r.document.selectSingleNode(QStringLiteral("//Code")).isNull()) {
        services().msgBox(QStringLiteral("Réponse illisible du service de télétransmission."));
        return false;
    }
    if (common::EtatDuCommun.CodeRetourServiceFSE != QLatin1String("0")) {
        services().msgBox(common::EtatDuCommun.LibelleRetourServiceFSE);
        return false;
    }

    SuppressionLocaleFSE s;
    // The service has already deleted the claim and this is not reversed on a local failure, so
    // the message states both halves: gone there, unchanged here.
    try {
        s = EnregistreSuppressionFSE(numFSE, codePrat);
    } catch (const DbError& e) {
        services().msgBox(QStringLiteral("Le service a supprimé la FSE n° %1, mais ce poste n'a pas pu la retirer de "
                                         "l'historique ni libérer ses actes : rien n'a été modifié ici.\n")
                                  .arg(numFSE) +
                              common::TexteErreurBase(e),
                          platform::ui::vbOKOnly | platform::ui::vbExclamation);
        return false;
    }
    // A claim no longer found locally still counts as a success: the wording differs but the
    // result is true, since the service has accepted the deletion and no local row is left to
    // remove.
    if (!s.trouvee)
        services().msgBox(QStringLiteral("La FSE n° %1 avait déjà été supprimée depuis un autre poste : il n'en "
                                         "restait rien ici.")
                              .arg(numFSE));
    else
        services().msgBox(QStringLiteral("Suppression de la FSE effectuée avec succès !"));
    traceSuppression(QStringLiteral("fin"));
    return true;
}

}  // namespace claims
