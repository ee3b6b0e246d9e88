/*
 * Brings the stored state of a practitioner's claims in line with the reply of the claims service,
 * and posts the automatic payments that follow from it. MajEtat_FSE queries the service, reads the
 * reply into EtatLu records, looks each one up among the practitioner's rows and writes it as one
 * step of a single unit of work over five databases. DoitPoster decides whether a claim also gets
 * a payment, and the two Calcule functions settle and bound its amount. The outcome is published
 * in the shared EtatDesFeuillesSoins, where DernierBilanEtats reads it.
 */
#include "claims/historique/EtatsFSE.h"

#include "claims/Etat.h"
#include "claims/transmission/TeletransPraticien.h"
#include "common/Bases.h"
#include "common/Encaissements.h"
#include "common/FenetrePrincipale.h"
#include "common/Historique.h"
#include "common/passerelles/LectureCartes.h"
#include "common/textes/Montants.h"
#include "common/textes/Texte.h"
#include "platform/claims/ClaimsRequest.h"
#include "platform/db/DbError.h"
#include "platform/db/UnitOfWork.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Services.h"
#include "platform/xml/XmlDocument.h"
#include "common/EtatCommun.h"

#include <QHash>
#include <QRegularExpression>
#include <optional>
#include <vector>

namespace claims {

using common::FenetrePrincipale;

namespace Bases = common::Bases;
using common::FormateSolde;
using common::LitMontant;

namespace {

using platform::Currency;
using platform::Variant;
using platform::db::Database;
using platform::ui::services;
using platform::xml::XmlNode;

const QString kMajEtat = QStringLiteral("MajEtat_FSE");
const QString kProbleme = QStringLiteral("Problème dans la MAJ des FSE !");

// One claim of the reply.
struct EtatLu {
    QString numero, etat, numLot, dateLot, codeRejet, libelleRejet;
    QString rembourse;  // cents, as given
};

// The text of the first element of that name inside the claim's element; nothing when it has none.
std::optional<QString> valeur(const XmlNode& fse, const char* nom) {
    // The leading dot keeps the search below this claim. A bare "//" would start from the
    // document's root and give every claim the first one's value.
    const XmlNode n = fse.selectSingleNode(QStringLiteral(".//") + QLatin1String(nom));
    if (n.isNull()) return std::nullopt;
    return n.text();
}

}  // namespace

// Turns the reply's cents into an amount, or returns nothing and fills raison, which must not be
// null. On success raison is left untouched. Without a plafond only the fixed limit applies.
std::optional<Currency> CalculeMontantRembourse(const QString& centimes, std::optional<Currency> plafond,
                                                QString* raison) {
    const QString t = centimes.trimmed();
    static const QRegularExpression chiffres(QStringLiteral("^[+-]?[0-9]+$"));
    // Only an optional sign and plain digits pass. An empty text is refused here too, which is
    // what a claim without a MontantRembourse element arrives with.
    if (!chiffres.match(t).hasMatch()) {
        *raison = QStringLiteral("montant remboursé non numérique (%1)").arg(t);
        return std::nullopt;
    }
    bool tient = false;
    const long long c = t.toLongLong(&tient);  // fails beyond what the number type holds
    // A number too long for the type leaves tient false, so even a hugely negative one is reported
    // below as out of limits, not as negative.
    if (tient && c < 0) {
        *raison = QStringLiteral("montant remboursé négatif (%1)").arg(t);
        return std::nullopt;
    }
    // Cents that an amount holds, and no more than one claim could ever be paid.
    constexpr long long kMaxCentimes = 100000000000LL;  // one billion euros
    if (!tient || c > kMaxCentimes) {
        *raison = QStringLiteral("montant remboursé hors limites (%1)").arg(t);
        return std::nullopt;
    }
    // The raw unit is a hundredth of a cent: 2350 cents become raw 235000, that is 23.50. The
    // limit above keeps this product far inside 64 bits.
    const Currency montant = Currency::fromRaw(c * 100);
    if (plafond && montant > *plafond) {
        *raison = QStringLiteral("montant remboursé (%1 €) supérieur au montant remboursable de la FSE (%2 €)")
                      .arg(FormateSolde(montant), FormateSolde(*plafond));
        return std::nullopt;
    }
    return montant;
}

// Gives the most the insurers can owe on a claim, according to its third-party payment code. With
// an invoice of 100, 30 left to the patient and 60 in remboursable, code 1 gives 0, code 2 gives
// 60, code 3 gives 70 and code 4 gives 10.
std::optional<Currency> CalculeMontantRemboursableFSE(const QString& tiersPayant, const QString& facture,
                                                      const QString& restant, const QString& remboursable) {
    const auto f = LitMontant(facture.trimmed()), reste = LitMontant(restant.trimmed()),
               amo = LitMontant(remboursable.trimmed());
    // Both insurers' parts: the invoice less what is left for the patient.
    const std::optional<Currency> deuxParts = f && reste ? std::optional<Currency>(*f - *reste) : std::nullopt;
    std::optional<Currency> du;
    if (tiersPayant == QLatin1String("1"))
        du = Currency();
    else if (tiersPayant == QLatin1String("2"))
        du = amo;
    else if (tiersPayant == QLatin1String("3"))
        du = deuxParts;
    else if (tiersPayant == QLatin1String("4") && deuxParts && amo)
        du = *deuxParts - *amo;
    // What cannot be read is bounded by the invoice, when it can.
    if (!du) return f;
    return du;
}

// A claim is posted only when paid ("PAY"), with a usable account, and not yet marked by
// ReglementCMU, the mark that stops a second posting.
bool DoitPoster(const FsePourReglement& f) {
    if (f.etatService != QLatin1String("PAY") || !f.compteUtilisable || f.reglementCMU == QLatin1String("oui"))
        return false;
    // With cmu "oui" only code 3 is posted, with "non" codes 2 and 3. Any other text in cmu, an
    // empty one included, posts nothing.
    if (f.cmu == QLatin1String("oui")) return f.tiersPayant == QLatin1String("3");
    if (f.cmu == QLatin1String("non"))
        return f.tiersPayant == QLatin1String("2") || f.tiersPayant == QLatin1String("3");
    return false;
}

// Returns a reference to the shared summary, which the next call of MajEtat_FSE empties at its
// start; a caller that needs it longer must copy it.
const BilanEtats& DernierBilanEtats() { return EtatDesFeuillesSoins.DernierBilan; }

// Returns true only when the reply was stored and no claim was passed over. False therefore does
// not mean that nothing was written: the other claims may be committed, and DernierBilanEtats
// tells which were left out. codeRetour receives the library's result, whatever follows.
bool MajEtat_FSE(const QString& debut, const QString& fin, const QString& nossordre, const QString& codeWebFSE,
                 long long& codeRetour) {
    // Emptied first, so that a call that fails early does not leave the previous call's summary on
    // view.
    EtatDesFeuillesSoins.DernierBilan = {};
    TraceTeletrans(kMajEtat, QStringLiteral("debut"));
    const platform::claims::ClaimsReply r =
        platform::claims::executeTemplate(QStringLiteral("consulter_FSE.xml"),
                                          {{QStringLiteral("//IdNat"), nossordre},
                                           {QStringLiteral("//DateDebut"), debut},
                                           {QStringLiteral("//DateFin"), fin},
                                           {QStringLiteral("//MdpHisto"), codeWebFSE}},
                                          1000000);
    codeRetour = r.result;
    // A library that answers with a non-zero result may still have written a reply: it is read.
    if (r.result == 1 || (r.result != 0 && !r.replyReadable)) {
        services().msgBox(r.error.isEmpty() ? kProbleme : kProbleme + QLatin1Char('\n') + r.error);
        return false;
    }
    if (!r.replyReadable || r.document.selectSingleNode(QStringLiteral("//Code")).isNull()) {
        services().msgBox(kProbleme + QStringLiteral("\nRéponse illisible du service de télétransmission : l'état des "
                                                     "FSE n'a pas été mis à jour."));
        return false;
    }
    common::EtatDuCommun.CodeRetourServiceFSE = r.code();
    common::EtatDuCommun.LibelleRetourServiceFSE = r.label();
    bool numerique = false;
    const long long code = r.code().trimmed().toLongLong(&numerique);
    // The service's own code must be a number equal to zero. An empty or non-numeric code counts
    // as a refusal.
    if (!numerique || code != 0) {
        services().msgBox(kProbleme + QLatin1Char('\n') + r.label());
        return false;
    }

    // The reply's claims; an incomplete one is passed over.
    std::vector<EtatLu> lus;
    QStringList ignorees, raisons;  // the claims passed over, and "n° <claim> : <why>" for each
    auto ignore = [&](const QString& numero, const QString& raison) {
        ignorees << numero;
        raisons << QStringLiteral("n° %1 : %2").arg(numero, raison);
    };
    for (const XmlNode& fse : r.document.selectNodes(QStringLiteral("//Fse"))) {
        const auto numero = valeur(fse, "NumFacture");
        const auto etat = valeur(fse, "EtatFSE");
        const auto lot = valeur(fse, "NumLot");
        const auto date = valeur(fse, "DateLot");
        // The four elements must be present, but only the claim number must also have text: a
        // state, lot or lot date that is present and empty is accepted and stored as it is. The
        // rejection fields and the amount are optional.
        if (!numero || numero->isEmpty() || !etat || !lot || !date) {
            ignore(numero && !numero->isEmpty() ? *numero : QStringLiteral("(sans numéro)"),
                   QStringLiteral("réponse incomplète"));
            continue;
        }
        lus.push_back({*numero, *etat, *lot, *date, valeur(fse, "CodeRejet").value_or(QString()),
                       valeur(fse, "LibelleRejet").value_or(QString()),
                       valeur(fse, "MontantRembourse").value_or(QString())});
    }

    // The practitioner whose claims these are, and his direct-payment account.
    const QString prat = PraticienEnCours();
    const long long numPrat = Variant(prat.trimmed()).tryLong().value_or(-1);
    const TeletransPraticien t = LitTeletransPraticien(prat);
    const QString compte = common::TexteValeur(t.NumCompteCMU);
    // Without a usable account the states are still updated, but DoitPoster refuses every payment.
    const bool compteUtilisable = t.trouve && !t.NumCompteCMU.isNull() && compte != QLatin1String("00");

    const QDateTime maintenant = services().now();
    const QString aujourdhui = maintenant.toString(QStringLiteral("yyyyMMdd"));
    const QString heure = maintenant.toString(QStringLiteral("HHmmss"));
    const long long patientEnCours = common::session().patient.numero().value_or(-1);
    bool patientEnCoursPaye = false;
    // Filled locally and published only after the commit, so a unit that is rolled back leaves the
    // shared summary empty.
    BilanEtats bilan;

    try {
        // All five databases belong to the unit from the start, because one posted claim touches
        // its own row, the receipts, the payments and the patient's balance, and these must be
        // kept or dropped together.
        platform::db::UnitOfWork u(
            {Bases::FSE(), Bases::Recette(), Bases::Reglements(), Bases::Patient(), Bases::RelancesKorsa()});
        Database& fseDb = u.base(Bases::FSE());
        // The practitioner's claims, read once: the reply's numbers are looked up among them.
        struct LigneFse {
            long long rowid;
            QString numPatient, nom, prenom, cmu, tiers, reglementCMU;
            std::optional<Currency> remboursable;
        };
        QHash<QString, LigneFse> siennes;
        fseDb.forEachRow(
            QStringLiteral("select NumFSE, NumPatient, NomPatient, PrenomPatient, cmu, TiersPayant, "
                           "ReglementCMU, MontantFacture, MontantRestant, MontantRemboursable from "
                           "histo where clng(CodePrat) = ?"),
            {Variant(numPrat)}, [&](const platform::db::Row& l) {
                const QString numero = l.text(0);
                // If a claim number occurs on several rows, the first one read is kept and is the
                // only one updated, through its rowid.
                if (!siennes.contains(numero))
                    siennes.insert(numero, {l.rowId(), l.text(1), l.text(2), l.text(3), l.text(4), l.text(5), l.text(6),
                                            CalculeMontantRemboursableFSE(l.text(5), l.text(7), l.text(8), l.text(9))});
            });
        long long prochaineRecette = 0;
        for (const EtatLu& e : lus) {
            const auto trouvee = siennes.find(e.numero);
            // Such a claim is left out silently: it does not enter ignorees, so it does not turn
            // the result to false.
            if (trouvee == siennes.end()) continue;  // not one of the practitioner's claims
            // A reference, not a copy: the mark set on it after a posting must be seen if the same
            // number comes again.
            LigneFse& ligne = *trouvee;
            const QString nom = ligne.nom, prenom = ligne.prenom;
            const bool poste = DoitPoster({e.etat, compteUtilisable, ligne.reglementCMU, ligne.cmu, ligne.tiers});
            std::optional<Currency> montant;
            const auto numPatient = common::LitNumeroPatient(ligne.numPatient);
            // Checked before any write, so a claim that should be paid but has no valid amount or
            // patient number keeps its old state too, and can be taken up by a later update. A
            // claim that is not to be posted needs neither.
            if (poste) {
                QString raison;
                montant = CalculeMontantRembourse(e.rembourse, ligne.remboursable, &raison);
                // An unreadable patient number replaces whatever reason the amount gave.
                if (!numPatient) raison = QStringLiteral("N° de patient illisible (%1)").arg(ligne.numPatient);
                if (!montant || !numPatient) {
                    ignore(e.numero, raison);
                    continue;
                }
            }
            // Each claim is one step: a claim whose rows cannot be stored is passed over alone.
            long long rnordre = 0;
            std::optional<Currency> solde;
            try {
                u.step([&] {
                    QString sql = QStringLiteral("update histo set Etat = ?, NumLot = ?, DateLot = ?");
                    platform::db::Params valeurs{e.etat, e.numLot, e.dateLot};
                    // An empty rejection code or label is not written, so what the row already
                    // holds stays.
                    if (!e.codeRejet.isEmpty()) {
                        sql += QStringLiteral(", CodeRejet = ?");
                        valeurs.push_back(e.codeRejet);
                    }
                    if (!e.libelleRejet.isEmpty()) {
                        sql += QStringLiteral(", LibelleRejet = ?");
                        valeurs.push_back(e.libelleRejet);
                    }
                    // Set in the same step as the payment: if one fails the other is undone, and a
                    // later reply cannot post a recorded payment again.
                    if (poste) sql += QStringLiteral(", ReglementCMU = 'oui'");
                    valeurs.push_back(ligne.rowid);
                    fseDb.execute(sql + QStringLiteral(" where rowid = ?"), valeurs);
                    // Leaves the step only: a claim without payment is complete once its row is
                    // updated.
                    if (!poste) return;

                    const QString euros = FormateSolde(*montant);
                    const QString francs = FormateSolde(common::FrancsDe(*montant));
                    common::LigneRecette recette;
                    recette.date = aujourdhui;
                    recette.numPatient = *numPatient;
                    recette.montantFrancs = francs;
                    recette.montantEuros = euros;
                    // The patient stands as his own payer. Names are cut to 20 characters and
                    // first names to 15.
                    recette.nomPatient = recette.nomPayeur = nom.left(20);
                    recette.prenomPatient = recette.prenomPayeur = prenom.left(15);
                    recette.libelle = QStringLiteral("automatique");
                    // Stored as a number when the account reads as one, otherwise as its text.
                    recette.compte = Variant(compte).tryLong() ? Variant(*Variant(compte).tryLong()) : Variant(compte);
                    recette.praticien = prat;
                    recette.codeLieu = QStringLiteral("1");
                    recette.mode = QStringLiteral("3");
                    // The unit holds the receipts' write lock: the numbers that follow the first are free.
                    Database& recetteDb = u.base(Bases::Recette());
                    // Asked for once, at the first posting; later receipts count on from it in
                    // memory.
                    if (prochaineRecette == 0)
                        prochaineRecette = recetteDb.nextNumber(QStringLiteral("TabRecet"), QStringLiteral("RNordre"));
                    // The receipt comes before the payment because the payment row carries its
                    // number.
                    rnordre = common::EcritRecette(recetteDb, recette, prochaineRecette);

                    common::LigneReglement reglement;
                    reglement.date = aujourdhui;
                    reglement.libelle = QStringLiteral("automatique");
                    reglement.montantFrancs = francs;
                    reglement.montantEuros = euros;
                    reglement.numPatient = *numPatient;
                    reglement.praticien = prat;
                    reglement.compte = compte;
                    reglement.codeLieu = 1;
                    reglement.mode = 3;
                    reglement.recette = rnordre;
                    reglement.heure = heure;
                    common::EcritReglement(u.base(Bases::Reglements()), reglement);

                    solde = common::AjouteAuSolde(u.base(Bases::Patient()), u.base(Bases::RelancesKorsa()), *numPatient,
                                                  *montant);
                });
            } catch (const platform::db::DbError& erreur) {
                // A unit still active has lost only this step, so the loop goes on to the next
                // claim. Otherwise the error goes to the outer handler, which reports that nothing
                // was kept.
                if (!u.active()) throw;  // the whole unit is lost: told below
                TraceTeletrans(kMajEtat,
                               QStringLiteral("FSE %1 non enregistree : %2").arg(e.numero, erreur.description()));
                ignore(e.numero, QStringLiteral("non enregistrée (%1)").arg(erreur.description()));
                continue;
            }
            ++bilan.misesAJour;
            if (!poste) continue;
            // Advanced only after the step has succeeded. If receipt 501 could not be stored, the
            // next posted claim tries 501 again and no number is skipped.
            ++prochaineRecette;
            ligne.reglementCMU = QStringLiteral("oui");  // a claim the reply lists twice is posted once
            // An empty solde does not cancel the payment; it only means this claim does not ask
            // for the window to be refreshed.
            if (solde && *numPatient == patientEnCours) patientEnCoursPaye = true;
            ++bilan.reglements;
            bilan.total += *montant;
            TraceTeletrans(kMajEtat, QStringLiteral("reglement automatique FSE %1 : recette %2, %3 EUR")
                                         .arg(e.numero, QString::number(rnordre), FormateSolde(*montant)));
        }
        // Nothing above is final before this line. The summary and the refresh come after it, so
        // they never show payments that were rolled back.
        u.commit();
    } catch (const platform::db::DbError& e) {
        // The unit is rolled back: no claim nor payment of this reply was kept.
        TraceTeletrans(kMajEtat, QStringLiteral("echec : ") + e.description());
        services().msgBox(QStringLiteral("L'état des FSE n'a pas pu être enregistré et aucun règlement automatique "
                                         "n'a été passé : %1")
                              .arg(e.description()));
        return false;
    }
    bilan.ignorees = ignorees;
    EtatDesFeuillesSoins.DernierBilan = bilan;

    // The current patient's history, totals and balance, as a fresh opening shows them.
    if (patientEnCoursPaye && FenetrePrincipale) {
        // Has its own handler because the payments are already committed: a display error must not
        // be reported as a failed update.
        try {
            FenetrePrincipale->RafraichitHisto();
        } catch (const platform::db::DbError& e) {
            // The payments are recorded; the history shows them at its next display.
            TraceTeletrans(kMajEtat, QStringLiteral("historique non rafraichi : ") + e.description());
        }
    }
    // Shows one line per claim passed over, whether its reply was incomplete, its payment data was
    // refused or its rows could not be stored.
    if (!raisons.isEmpty())
        services().msgBox(QStringLiteral("Ces FSE n'ont pas été mises à jour, rien n'a été passé pour elles :\n%1")
                              .arg(raisons.join(QLatin1Char('\n'))));
    TraceTeletrans(kMajEtat, QStringLiteral("fin"));
    return EtatDesFeuillesSoins.DernierBilan.ignorees.isEmpty();
}

}  // namespace claims
