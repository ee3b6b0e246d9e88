/*
 * Applies the states returned for a practitioner's claims and posts the automatic payments they
 * bring. EnregistreEtatsFSE reads his claims once and looks each returned state up among them;
 * DoitPoster decides whether money is booked, and CalculeMontantRembourse checks the amount
 * against the ceiling that CalculeMontantRemboursableFSE worked out from the claim. Everything is
 * written in one unit of work, with one step per claim: a failed step loses that claim alone, a
 * lost unit loses them all. The patients' changes are announced only after the commit.
 */
#include "claims/socle/EtatsFSE.h"

#include "claims/socle/TeletransPraticien.h"
#include "common/donnees/Bases.h"
#include "common/passerelles/LectureCartes.h"
#include "common/programme/Changements.h"
#include "common/programme/Session.h"
#include "common/regles/Encaissements.h"
#include "common/regles/Historique.h"
#include "common/regles/SoldePatient.h"
#include "common/textes/Montants.h"
#include "common/textes/Texte.h"
#include "platform/db/DbError.h"
#include "platform/db/UnitOfWork.h"
#include "platform/db/WriteCheck.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <vector>

namespace claims {

namespace Bases = common::Bases;
using common::FormateSolde;
using common::LitMontant;

namespace {

using platform::Currency;
using platform::Variant;
using platform::db::Database;

const QString kMajEtat = QStringLiteral("MajEtat_FSE");

}  // namespace

// Turns the returned cents into an amount, or gives none and writes why in raison, which must not
// be null. The checks run from form to size to ceiling, so the reason is the first one met.
// Without a ceiling the last check is skipped.
std::optional<Currency> CalculeMontantRembourse(const QString& centimes, std::optional<Currency> plafond,
                                                QString* raison) {
    const QString t = centimes.trimmed();
    static const QRegularExpression chiffres(QStringLiteral("^[+-]?[0-9]+$"));
    // Once the text is known to be digits with an optional sign, a failed conversion can only mean
    // a number too large. An empty text or "12,50" stops here.
    if (!chiffres.match(t).hasMatch()) {
        *raison = QStringLiteral("montant remboursé non numérique (%1)").arg(t);
        return std::nullopt;
    }
    bool tient = false;
    const long long c = t.toLongLong(&tient);  // fails beyond what the number type holds
    // Looks at the sign only if the conversion held, since a failed one gives 0; a huge negative
    // number is thus reported as out of range.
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
    // Currency counts in ten-thousandths, so one cent is 100 raw units: 1250 cents give 125000,
    // that is 12,50. The bound above keeps this product far from overflowing.
    const Currency montant = Currency::fromRaw(c * 100);
    // An amount equal to the ceiling is accepted.
    if (plafond && montant > *plafond) {
        *raison = QStringLiteral("montant remboursé (%1 €) supérieur au montant remboursable de la FSE (%2 €)")
                      .arg(FormateSolde(montant), FormateSolde(*plafond));
        return std::nullopt;
    }
    return montant;
}

// Gives the most that may be paid on a claim, by its tiersPayant code. With 100 invoiced, 30 left
// to the patient and 50 as remboursable, code 1 gives 0, code 2 gives 50, code 3 gives 100 - 30 =
// 70 and code 4 gives 70 - 50 = 20. Any other code falls back to the 100 invoiced.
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

// A payment is booked only for a claim in state PAY, with a usable account and not posted before
// (reglementCMU is not "oui"). A cmu claim then needs code 3, a claim without cmu code 2 or 3; a
// cmu value other than "oui" or "non" books nothing.
bool DoitPoster(const FsePourReglement& f) {
    if (f.etatService != QLatin1String("PAY") || !f.compteUtilisable || f.reglementCMU == QLatin1String("oui"))
        return false;
    if (f.cmu == QLatin1String("oui")) return f.tiersPayant == QLatin1String("3");
    if (f.cmu == QLatin1String("non"))
        return f.tiersPayant == QLatin1String("2") || f.tiersPayant == QLatin1String("3");
    return false;
}

BilanEtats EnregistreEtatsFSE(const std::vector<EtatFseLu>& etats, const QString& prat,
                              const QDateTime& maintenant) {
    // The practitioner whose claims these are, and his direct-payment account.
    const long long numPrat = Variant(prat.trimmed()).tryLong().value_or(-1);
    // The code the automatic payments are filed under.
    const std::optional<common::CodePraticien> codePrat = common::LitCodePraticien(prat);
    const TeletransPraticien t = LitTeletransPraticien(prat);
    const QString compte = common::TexteValeur(t.NumCompteCMU);
    // Without a row, with a null account or with "00", nothing is posted, but the claims' states
    // are still updated.
    const bool compteUtilisable = t.trouve && !t.NumCompteCMU.isNull() && compte != QLatin1String("00");

    const QString aujourdhui = maintenant.toString(QStringLiteral("yyyyMMdd"));
    const QString heure = maintenant.toString(QStringLiteral("HHmmss"));
    BilanEtats bilan;
    std::vector<common::NumeroPatient> payes;
    // The two lists grow together: entry i of raisons explains entry i of ignorees.
    auto ignore = [&](const QString& numero, const QString& raison) {
        bilan.ignorees << numero;
        bilan.raisons << QStringLiteral("n° %1 : %2").arg(numero, raison);
    };

    try {
        platform::db::UnitOfWork u(
            {Bases::FSE(), Bases::Recette(), Bases::Reglements(), Bases::Patient(), Bases::RelancesKorsa()});
        Database& fseDb = u.base(Bases::FSE());
        // The practitioner's claims, read once: the reply's numbers are looked up among them.
        struct LigneFse {
            long long rowid;
            QString numPatient, nom, prenom, cmu, tiers, reglementCMU;
            std::optional<Currency> remboursable;
            std::optional<common::NumeroPatient> numero;  // NumPatient as read
        };
        QHash<QString, LigneFse> siennes;
        // The code is compared as a number, so a row holding "01" answers for 1. The positions
        // read below follow the order of this select: 7, 8 and 9 are the invoiced, remaining and
        // reimbursable amounts.
        fseDb.forEachRow(
            QStringLiteral("select NumFSE, NumPatient, NomPatient, PrenomPatient, cmu, TiersPayant, "
                           "ReglementCMU, MontantFacture, MontantRestant, MontantRemboursable from "
                           "histo where clng(CodePrat) = ?"),
            {Variant(numPrat)}, [&](const platform::db::Row& l) {
                const QString numero = l.text(0);
                // If two rows carry the same number, the first one read is kept, and it alone is
                // updated.
                if (!siennes.contains(numero))
                    siennes.insert(numero, {l.rowId(), l.text(1), l.text(2), l.text(3), l.text(4), l.text(5), l.text(6),
                                            CalculeMontantRemboursableFSE(l.text(5), l.text(7), l.text(8), l.text(9)),
                                            common::LitNumeroPatient(l, 1)});
            });
        // 0 means that no receipt number has been asked for yet; a reply without payments never
        // asks.
        long long prochaineRecette = 0;
        for (const EtatFseLu& e : etats) {
            const auto trouvee = siennes.find(e.numero);
            // Passed over without being counted among the ignored claims.
            if (trouvee == siennes.end()) continue;  // not one of the practitioner's claims
            LigneFse& ligne = *trouvee;
            const QString nom = ligne.nom, prenom = ligne.prenom;
            const bool poste = DoitPoster({e.etat, compteUtilisable, ligne.reglementCMU, ligne.cmu, ligne.tiers});
            std::optional<Currency> montant;
            const auto& numPatient = ligne.numero;
            if (poste) {
                QString raison;
                // The reasons below overwrite this one, so an unreadable practitioner is what the
                // user is told when several apply.
                montant = CalculeMontantRembourse(e.rembourse, ligne.remboursable, &raison);
                if (!numPatient) raison = QStringLiteral("N° de patient illisible (%1)").arg(ligne.numPatient);
                if (!codePrat) raison = QStringLiteral("Praticien illisible (%1)").arg(prat);
                // Leaves before any write: the claim keeps its former state and is not flagged as
                // paid, so a later reply can still post it.
                if (!montant || !numPatient || !codePrat) {
                    ignore(e.numero, raison);
                    continue;
                }
            }
            // Each claim is one step: a claim whose rows cannot be stored is passed over alone.
            long long rnordre = 0;
            // Declared outside the step because the code after it needs the outcome.
            std::optional<Currency> solde;
            try {
                u.step([&] {
                    // The state the return file gives the claim, set on its row: what the claims service reports, no value a window
                    // writes back.
                    const platform::db::WriteWithoutComparison sansComparaisonEtatRetour(
                        platform::db::NoComparisonNeeded::Action, {QStringLiteral("histo")});
                    QString sql = QStringLiteral("update histo set Etat = ?, NumLot = ?, DateLot = ?");
                    platform::db::Params valeurs{e.etat, e.numLot, e.dateLot};
                    // An empty rejection code or label is not written, so what the row held before
                    // stays. Each fragment adds its placeholder and its value together, and the
                    // rowid must come last to match the where clause.
                    if (!e.codeRejet.isEmpty()) {
                        sql += QStringLiteral(", CodeRejet = ?");
                        valeurs.push_back(e.codeRejet);
                    }
                    if (!e.libelleRejet.isEmpty()) {
                        sql += QStringLiteral(", LibelleRejet = ?");
                        valeurs.push_back(e.libelleRejet);
                    }
                    // Written in the same step as the receipt, the payment and the balance, so the
                    // flag that prevents a second posting is stored with them or not at all.
                    if (poste) sql += QStringLiteral(", ReglementCMU = 'oui'");
                    valeurs.push_back(ligne.rowid);
                    fseDb.execute(sql + QStringLiteral(" where rowid = ?"), valeurs);
                    if (!poste) return;

                    const QString euros = FormateSolde(*montant);
                    const QString francs = FormateSolde(common::FrancsDe(*montant));
                    common::LigneRecette recette(*numPatient, *codePrat);
                    recette.date = aujourdhui;
                    recette.montantFrancs = francs;
                    recette.montantEuros = euros;
                    // The names are cut to 20 and 15 characters for the receipt.
                    recette.nomPatient = recette.nomPayeur = nom.left(20);
                    recette.prenomPatient = recette.prenomPayeur = prenom.left(15);
                    recette.libelle = QStringLiteral("automatique");
                    // An account that reads as a number is stored as a number, any other as its
                    // text.
                    recette.compte = Variant(compte).tryLong() ? Variant(*Variant(compte).tryLong()) : Variant(compte);
                    recette.codeLieu = QStringLiteral("1");
                    recette.mode = QStringLiteral("3");
                    // The unit holds the receipts' write lock: the numbers that follow the first are free.
                    Database& recetteDb = u.base(Bases::Recette());
                    // Asked for once, at the first payment, then counted on in memory.
                    if (prochaineRecette == 0)
                        prochaineRecette = recetteDb.nextNumber(QStringLiteral("TabRecet"), QStringLiteral("RNordre"));
                    rnordre = common::EcritRecette(recetteDb, recette, prochaineRecette);

                    common::LigneReglement reglement(*numPatient, *codePrat);
                    reglement.date = aujourdhui;
                    reglement.libelle = QStringLiteral("automatique");
                    reglement.montantFrancs = francs;
                    reglement.montantEuros = euros;
                    reglement.compte = compte;
                    reglement.codeLieu = 1;
                    reglement.mode = 3;
                    // Ties the payment to its receipt, which is why the receipt is written first.
                    reglement.recette = rnordre;
                    reglement.heure = heure;
                    common::EcritReglement(u.base(Bases::Reglements()), reglement);

                    solde = common::AjouteAuSolde(u.base(Bases::Patient()), u.base(Bases::RelancesKorsa()), *numPatient,
                                                  *montant);
                });
            } catch (const platform::db::DbError& erreur) {
                if (!u.active()) throw;  // the whole unit is lost: told below
                TraceTeletrans(kMajEtat,
                               QStringLiteral("FSE %1 non enregistree : %2").arg(e.numero, erreur.description()));
                ignore(e.numero, QStringLiteral("non enregistrée (%1)").arg(erreur.description()));
                continue;
            }
            // Reached only when the step held, so the counts and the total leave out the claims
            // passed over.
            ++bilan.misesAJour;
            if (!poste) continue;
            // Moves on only after a success: if the claim due to take receipt 501 fails, the next
            // one takes 501 and no number is skipped.
            ++prochaineRecette;
            ligne.reglementCMU = QStringLiteral("oui");  // a claim the reply lists twice is posted once
            // A patient with several paid claims is kept once, and so announced once; one for whom
            // no new balance came back is not announced.
            if (solde && std::find(payes.begin(), payes.end(), *numPatient) == payes.end()) payes.push_back(*numPatient);
            ++bilan.reglements;
            bilan.total += *montant;
            TraceTeletrans(kMajEtat, QStringLiteral("reglement automatique FSE %1 : recette %2, %3 EUR")
                                         .arg(e.numero, QString::number(rnordre), FormateSolde(*montant)));
        }
        u.commit();
    } catch (const platform::db::DbError& e) {
        // The unit is rolled back: no claim nor payment of this reply was kept.
        TraceTeletrans(kMajEtat, QStringLiteral("echec : ") + e.description());
        throw;
    }
    // Comes after the commit, so that whoever reads again on the announcement finds the stored
    // rows; a failed unit has thrown before this point and announces nothing.
    for (const common::NumeroPatient& n : payes) common::AnnonceChangement(n, common::Changement::Historique);
    return bilan;
}

}  // namespace claims
