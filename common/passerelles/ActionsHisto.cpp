#include "common/passerelles/ActionsHisto.h"

#include "common/donnees/Bases.h"
#include "common/donnees/LigneLue.h"
#include "common/enregistrements/clsFeuille.h"
#include "common/programme/Changements.h"
#include "common/programme/PatientOuvert.h"
#include "common/regles/Historique.h"
#include "common/regles/SoldePatient.h"
#include "common/textes/Dates.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/UnitOfWork.h"
#include "platform/db/WriteCheck.h"
#include "platform/ui/Services.h"

using namespace platform::ui;
namespace common {

using platform::Currency;
using platform::Variant;
using platform::db::Database;
using platform::db::DbError;
using platform::db::Params;
using platform::db::Recordset;

const QString DemandeEntente = QStringLiteral("Demande d'Entente");

namespace {

// The files of one line action on the patient, written together by valide() or not at all
// (UnitOfWork); made only while TabPat holds him.
class Unite {
public:
    Unite(const QStringList& bases, NumeroPatient patient) try : u_(bases, patient) {
        if (!u_.present()) throw PatientDisparu{patient};
    } catch (const DbError& e) {
        signale(e);
    }
    Database& base(const QString& chemin) { return u_.base(chemin); }
    platform::db::UnitOfWork& unite() { return u_.unite(); }
    void valide() {
        try {
            u_.commit();
        } catch (const DbError& e) {
            signale(e);
        }
    }

private:
    [[noreturn]] static void signale(const DbError& e) {
        if (e.number() == DbError::LockedByOther || e.number() == DbError::Locked) throw BaseOccupee{e.description()};
        throw e;
    }
    UnitePatient u_;
};

Params cleHisto(long long numero, int type) {
    return {Variant(QString::number(numero)), Variant(QString::number(type))};
}

void supprimeLigneHisto(Unite& t, long long numero, int type) {
    // A line of the history work table of this workstation, rebuilt from the stored lines.
    const platform::db::WriteWithoutComparison sansComparaisonHistoDuPoste(
        platform::db::NoComparisonNeeded::WorkstationTable, {QStringLiteral("AffichageHisto")});
    t.base(BasesPoste::ActesEffectues())
        .execute(QStringLiteral("delete from AffichageHisto where NumLigneHisto = ? and typeligne = ?"),
                 cleHisto(numero, type));
}

const Database::TwinEdit EditionActe{QStringLiteral("Requetetransferrequeteactes1"), QStringLiteral("Actes1"),
                                     QStringLiteral("NumActe"), QStringLiteral("RequeteMAJActe")};

QString texteChamp(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toText().trimmed(); }

// An act as its patient's balance sees it, read in the unit.
struct ActeAuSolde {
    std::optional<NumeroPatient> patient;
    std::optional<Currency> montant;
    bool prevu = false;
};
ActeAuSolde litActeAuSolde(Unite& t, long long numero) {
    ActeAuSolde a;
    Recordset rs =
        t.base(Bases::Actes())
            .openRecordset(QStringLiteral("select NumPatient, MontantEuros, AFaire from Actes where NumActe = ?"),
                           {Variant(numero)});
    if (rs.hasCurrentRow()) {
        a.patient = LitNumeroPatient(rs, 0);
        a.montant = LitMontant(rs.field(1).toText());
        a.prevu = rs.field(2).toBool();
    }
    return a;
}
// Moves the patient's balance in the unit (the files Patient and RelancesKorsa are the unit's); a move of
// nothing writes nothing.
void bougeSolde(Unite& t, const std::optional<NumeroPatient>& patient, Currency montant) {
    if (!patient || montant == Currency()) return;
    AjouteAuSolde(t.base(Bases::Patient()), t.base(Bases::RelancesKorsa()), *patient, montant);
}

}  // namespace

// The request number of a request's history comment: the whole number between the first "(" and the
// next ")"; nothing when there is none.
std::optional<long long> NumeroDemandeEntente(const QString& texte) {
    const QStringList morceaux = texte.split(QLatin1Char('('));
    if (morceaux.size() < 2) return std::nullopt;
    return Variant(morceaux.at(1).split(QLatin1Char(')')).first().trimmed()).tryLong();
}

bool EstRappelDeDemande(const QString& description, long long suivante) {
    const QString debut = QStringLiteral("Avez-vous créé la demande d'entente n°") + QString::number(suivante);
    if (!description.startsWith(debut)) return false;
    return description.size() == debut.size() || !description.at(debut.size()).isDigit();
}

std::optional<long long> PremierRappelDeDemande(Database& alarmes, NumeroPatient numPatient, long long suivante) {
    Recordset rappels = alarmes.openRecordset(
        QStringLiteral("select IdAlarme, Description from Alarme where NumPatient = ? order by IdAlarme"),
        {Variant(numPatient.valeur())});
    for (; rappels.hasCurrentRow(); rappels.moveNext())
        if (EstRappelDeDemande(rappels.field(1).toText(), suivante)) return rappels.field(0).tryLong();
    return std::nullopt;
}

// An act, comment or prescription: its source row (an act only when it is not validated) and its
// history row. Returns false when the deletion was refused (nothing changed, no redraw).
bool SupprimeLigneSimple(const LigneChoisie& l, NumeroPatient patient) {
    struct Source {
        QString (*base)();
        const char* lecture;
        const char* effacement;
        const char* manquante;
    };
    static const Source sources[] = {
        {Bases::Actes, "select Validé from Actes where NumActe = ?", "delete from Actes where NumActe = ?",
         "Suppression de l'Acte Impossible !"},
        {Bases::Commentaires, "select NumCommentaire from Commentaires where NumCommentaire = ?",
         "delete from Commentaires where NumCommentaire = ?", "Suppression du Commentaire Impossible !"},
        {Bases::Prescriptions, "select NumPrescription from Prescriptions where NumPrescription = ?",
         "delete from Prescriptions where NumPrescription = ?", "Suppression de la Prescription Impossible !"},
    };
    const Source& s = sources[l.type - 1];
    bool existe = false, valide = false;
    {
        // An act gives back to its patient's balance what it took off: nothing when it was planned.
        QStringList bases{s.base(), BasesPoste::ActesEffectues()};
        if (l.type == 1) bases << Bases::Patient() << Bases::RelancesKorsa();
        Unite t(bases, patient);
        Database& db = t.base(s.base());
        Recordset rs = db.openRecordset(QString::fromUtf8(s.lecture), {Variant(l.numero)});
        if (rs.hasCurrentRow()) {
            existe = true;
            valide = l.type == 1 && rs.field(0).toBool();
        }
        rs.close();
        if (!valide) {
            if (existe && l.type == 1) {
                const ActeAuSolde a = litActeAuSolde(t, l.numero);
                bougeSolde(t, a.patient, PartActeDansSolde(a.montant, a.prevu));
            }
            // An act, comment or prescription deleted by its counter key (AUTOINCREMENT), never handed out again.
            const platform::db::WriteWithoutComparison sansComparaisonParCompteur(
                platform::db::NoComparisonNeeded::CounterKey,
                {QStringLiteral("Actes"), QStringLiteral("Commentaires"), QStringLiteral("Prescriptions")});
            if (existe) db.execute(QString::fromUtf8(s.effacement), {Variant(l.numero)});
            supprimeLigneHisto(t, l.numero, l.type);
            t.valide();
            AnnonceChangement(patient, Changement::LignesHisto);
        }
    }
    if (valide) {
        services().msgBox(QStringLiteral("Vous ne pouvez pas supprimer un Acte validé !"), vbOKOnly | vbCritical,
                          QStringLiteral("Action Impossible"));
        return false;
    }
    if (!existe)
        services().msgBox(QString::fromUtf8(s.manquante), vbOKOnly | vbCritical, QStringLiteral("Erreur Suppression"));
    return true;
}

QStringList ColonnesDemandeEntente() {
    QStringList c;
    for (const auto& col : clsFeuille::definition().colonnes)
        if (qstrcmp(col.nom, "Id") != 0) c << QString::fromUtf8(col.nom);
    return c;
}

DemandeEntenteLue LitDemandeEntenteASupprimer(NumeroPatient numPatient, long long groupe, long long demande,
                                              long long commentaire, const LigneLue* montree) {
    DemandeEntenteLue d(numPatient);
    d.demande_ = demande;
    const Variant id =
        Database(Bases::DepOrtho())
            .scalar(QStringLiteral("select Id from Feuille where NumPatient = ? and NumGroupe = ? and NumDemande = ? "
                                   "order by Id"),
                    {Variant(numPatient.valeur()), Variant(groupe), Variant(demande)});
    if (id.isNull()) return d;
    LigneSuivie feuille{Bases::DepOrtho(), QStringLiteral("Feuille"), QStringLiteral("[Id] = ?"), {id},
                        ColonnesDemandeEntente(), std::nullopt};
    feuille = montree ? LigneSuivie{feuille.base, feuille.table, feuille.condition, feuille.valeurs, feuille.colonnes,
                                    *montree}
                      : LitLigneSuivie(std::move(feuille));
    // The comment's key is a counter, never handed out again: its row still there says the request of
    // its number (handed out again) is the one shown, not another workstation's new one.
    LigneSuivie comm = LitLigneSuivie({Bases::Commentaires(), QStringLiteral("Commentaires"),
                                       QStringLiteral("[NumCommentaire] = ?"), {Variant(commentaire)},
                                       {QStringLiteral("Libellé"), QStringLiteral("NumPatient")}, std::nullopt});
    if (feuille.lue && comm.lue) d.lignes_ = {std::move(feuille), std::move(comm)};
    return d;
}

// The history comment of an orthodontic agreement request: the request goes with its comment and the
// reminder about the next request, when it is still open and as read. The history table is then rebuilt.
bool SupprimeDemandeEntente(const DemandeEntenteLue& lue) {
    enum class Etat { Absente, Fermee, Changee, Supprimee } etat = Etat::Absente;
    const NumeroPatient numPatient = lue.patient();
    if (!lue.lignes_.empty()) {
        Unite t({Bases::DepOrtho(), Bases::Commentaires(), Bases::Alarmes()}, numPatient);
        switch (VerifieLignesSuivies(t.unite(), lue.lignes_)) {
            case EtatLigneLue::LigneAbsente: etat = Etat::Absente; break;
            case EtatLigneLue::LigneChangeeAilleurs: etat = Etat::Changee; break;
            case EtatLigneLue::LigneInchangee: {
                const Variant modifiable =
                    t.base(Bases::DepOrtho())
                        .scalar(QStringLiteral("select EstModifiable from Feuille where Id = ?"), lue.lignes_[0].valeurs);
                if (modifiable.toText() != QLatin1String("O")) {
                    etat = Etat::Fermee;
                    break;
                }
                SupprimeLignesSuivies(t.unite(), lue.lignes_);
                Database& alarmes = t.base(Bases::Alarmes());
                // The reminder of the next request, by IdAlarme, a counter key (AUTOINCREMENT) never handed out again.
                const platform::db::WriteWithoutComparison sansComparaisonParCompteur(
                    platform::db::NoComparisonNeeded::CounterKey, {QStringLiteral("Alarme")});
                if (const auto rappel = PremierRappelDeDemande(alarmes, numPatient, lue.demande_ + 1))
                    alarmes.execute(QStringLiteral("delete from Alarme where IdAlarme = ?"), {Variant(*rappel)});
                t.valide();
                etat = Etat::Supprimee;
                break;
            }
        }
    }
    if (etat == Etat::Fermee)
        services().msgBox(QStringLiteral("Vous ne pouvez pas effacer cette demande d'entente."), vbOKOnly,
                          QStringLiteral("Message"));
    if (etat == Etat::Absente)
        services().msgBox(QStringLiteral("Cette demande d'entente n'existe plus : elle a été supprimée sur un "
                                         "autre poste. Rien n'a été effacé."),
                          vbOKOnly, QStringLiteral("Message"));
    if (etat == Etat::Changee) AnnonceLigneChangeeAilleurs(QStringLiteral("Cette demande d'entente a été modifiée"));
    if (etat == Etat::Supprimee) AnnonceChangement(numPatient, Changement::Historique);
    return etat == Etat::Supprimee;
}

// A payment: the whole receipt it was made from (every payment row of the receipt, the family split,
// the receipts-journal row) with the balances of the patients concerned, and its history row.
// Returns false when refused or not confirmed.
bool SupprimeReglement(long long numero, NumeroPatient patientCourant) {
    // What the questions need, read first.
    std::optional<Variant> recette;  // NumLigneRecette (Null: a payment outside any receipt)
    std::optional<NumeroPatient> patient;
    {
        Database regl(Bases::Reglements());
        Recordset rs = regl.openRecordset(
            QStringLiteral("select NumLigneRecette, NumPatient from Règlements where NumReglement = ?"),
            {Variant(numero)});
        if (rs.hasCurrentRow()) {
            recette = rs.field(0);
            patient = LitNumeroPatient(rs, 1);
        }
    }
    const bool avecRecette = recette && !recette->isNull();
    if (recette && avecRecette) {
        Database lienfamr(Bases::Lienfamr());
        const bool familial =
            !lienfamr.scalar(QStringLiteral("select NumRecet from TabLienFamRg where NumRecet = ?"), {*recette})
                 .isNull();
        lienfamr.close();
        if (familial) {
            Database lienfam(Bases::Lienfam());
            const bool chef = !lienfam
                                   .scalar(QStringLiteral("select NumLien from TabLienFam where NumLien = ?"),
                                           {patient ? Variant(patient->valeur()) : Variant::null()})
                                   .isNull();
            lienfam.close();
            if (!chef) {
                services().msgBox(
                    QStringLiteral("Attention ce réglement est un réglement Familial, vous devez supprimez "
                                   "le Réglement du chef de famille!!!"),
                    vbOKOnly, QStringLiteral("Message"));
                return false;
            }
            if (services().msgBox(QStringLiteral("Attention vous allez supprimer tous les règlements familiaux "
                                                 "correspondant à ce règlement !"),
                                  vbYesNo, QStringLiteral("ATTENTION")) != vbYes)
                return false;
        }
    }

    enum class Refus { Aucun, Comptabilite, Depot, Change } refus = Refus::Aucun;
    {
        Unite t({Bases::Reglements(), Bases::Lienfamr(), Bases::Recette(), Bases::Patient(), Bases::RelancesKorsa(),
                 BasesPoste::ActesEffectues()},
                patientCourant);
        // The receipt read for the questions is still the payment's: a receipt number is given again
        // (the largest + 1), and the payment may have gone with its receipt meanwhile.
        if (recette) {
            Recordset encore = t.base(Bases::Reglements())
                                   .openRecordset(QStringLiteral("select NumLigneRecette from Règlements where "
                                                                 "NumReglement = ?"),
                                                  {Variant(numero)});
            if (!encore.hasCurrentRow() || encore.field(0) != *recette) refus = Refus::Change;
        }
        if (refus == Refus::Aucun && avecRecette) {
            Recordset rec =
                t.base(Bases::Recette())
                    .openRecordset(QStringLiteral("select rcodeedite, Bordereau from TabRecet where RNordre = ?"),
                                   {*recette});
            if (rec.hasCurrentRow()) {
                if (texteChamp(rec.field(0)) == QLatin1String("*"))
                    refus = Refus::Comptabilite;
                else if (texteChamp(rec.field(1)) == QLatin1String("B"))
                    refus = Refus::Depot;
            }
        }
        if (refus == Refus::Aucun) {
            // The receipt of the payment and its family split, the receipt number compared above with the one read.
            const platform::db::WriteWithoutComparison sansComparaisonRecuDuReglement(
                platform::db::NoComparisonNeeded::FollowsComparedRow,
                {QStringLiteral("TabLienFamRg"), QStringLiteral("TabRecet")});
            if (recette) {
                Database& regl = t.base(Bases::Reglements());
                if (avecRecette)
                    t.base(Bases::Lienfamr())
                        .execute(QStringLiteral("delete from TabLienFamRg where NumRecet = ?"), {*recette});
                // The payment rows of the receipt (a payment outside any receipt goes alone).
                Recordset lignes =
                    avecRecette ? regl.openRecordset(
                                      QStringLiteral("select NumReglement, NumPatient, MontantEuros from Règlements "
                                                     "where NumLigneRecette = ?"),
                                      {*recette})
                                : regl.openRecordset(
                                      QStringLiteral("select NumReglement, NumPatient, MontantEuros from Règlements "
                                                     "where NumReglement = ?"),
                                      {Variant(numero)});
                // Each patient of the receipt gets back what his payment added to his balance.
                for (; lignes.hasCurrentRow(); lignes.moveNext()) {
                    if (const auto paye = LitNumeroPatient(lignes, 1))
                        AjouteAuSolde(t.base(Bases::Patient()), t.base(Bases::RelancesKorsa()), *paye,
                                      -LitMontant(lignes.field(2).toText()).value_or(Currency()));
                    // NumReglement is a counter key (AUTOINCREMENT), never handed out again.
                    const platform::db::WriteWithoutComparison sansComparaisonParCompteur(
                        platform::db::NoComparisonNeeded::CounterKey, {QStringLiteral("Règlements")});
                    regl.execute(QStringLiteral("delete from Règlements where NumReglement = ?"), {lignes.field(0)});
                }
                if (avecRecette)
                    t.base(Bases::Recette())
                        .execute(QStringLiteral("delete from TabRecet where RNordre = ?"), {*recette});
            }
            supprimeLigneHisto(t, numero, 4);
            t.valide();
            AnnonceChangement(patientCourant, Changement::LignesHisto);
        }
    }
    if (refus == Refus::Change) {
        AnnonceLigneChangeeAilleurs(QStringLiteral("Ce règlement a été modifié ou supprimé"));
        // The history shows what is now stored.
        if (patient) AnnonceChangement(*patient, Changement::Historique);
        return true;
    }
    if (refus == Refus::Comptabilite) {
        services().msgBox(
            QStringLiteral("Vous ne pouvez pas supprimer un règlement qui a été transféré en comptabilité !!!"),
            vbOKOnly | vbCritical, QStringLiteral("Action Impossible"));
        return false;
    }
    if (refus == Refus::Depot) {
        services().msgBox(
            QStringLiteral(
                "Vous ne pouvez pas supprimer un règlement qui a été transféré en tant que Dépot de chèque !!!"),
            vbOKOnly | vbCritical, QStringLiteral("Action Impossible"));
        return false;
    }
    return true;
}

namespace {

// Frees one act in the unit: not validated, no sheet letter, in Actes (through its twin) and in the
// history. The claim number when an electronic claim records it (nothing written then).
std::optional<QString> libereActe(Unite& t, long long numero) {
    // An act recorded in an electronic claim stays validated while the claim exists: its deletion
    // frees the claim's acts, and a second claim would otherwise take the act again.
    Recordset fse =
        t.base(Bases::FSE())
            .openRecordset(QStringLiteral("select NumFSE from ActesFSE where NumActe = ?"), {Variant(numero)});
    if (fse.hasCurrentRow()) return fse.field(0).toText();
    // The act's validation cleared: a single state set in the transaction that reads it (the history row is
    // this workstation's work table).
    const platform::db::WriteWithoutComparison sansComparaisonLiberation(
        platform::db::NoComparisonNeeded::ReadInTheWrite, {QStringLiteral("Actes"), QStringLiteral("AffichageHisto")});
    // An act that no longer exists changes nothing in Actes (the twin's older copy is not written back).
    t.base(Bases::Actes()).editThroughTwin(numero, EditionActe, [](Recordset& rs) {
        rs.setField(QStringLiteral("Validé"), false);
        rs.setField(QStringLiteral("retienlettress"), QString());
    });
    t.base(BasesPoste::ActesEffectues())
        .execute(QStringLiteral("update AffichageHisto set Validé = ?, retienlettress = ? where NumLigneHisto = ? "
                                "and typeligne = ?"),
                 {Variant(false), Variant(QString()), Variant(QString::number(numero)), Variant(QStringLiteral("1"))});
    return std::nullopt;
}

}  // namespace

Resultat<void> DevalideActe(long long numero, NumeroPatient patient) {
    Unite t({Bases::Actes(), BasesPoste::ActesEffectues(), Bases::FSE()}, patient);
    if (const auto fse = libereActe(t, numero))
        return Refus{.phrase = QStringLiteral("Cet acte fait partie de la FSE n° %1 : supprimez d'abord cette FSE "
                                              "(Historique des FSE) pour pouvoir le dévalider.")
                                   .arg(*fse),
                     .boite = platform::ui::vbOKOnly | platform::ui::vbExclamation,
                     .titre = QStringLiteral("Action Impossible")};
    t.valide();
    AnnonceChangement(patient, Changement::LignesHisto);
    return {};
}

Resultat<void> DevalideFeuille(const std::vector<long long>& actes, const QString& lettre, NumeroPatient patient,
                               const QString& premierJour) {
    const auto refus = [](const QString& phrase) {
        return Refus{.phrase = phrase,
                     .boite = platform::ui::vbOKOnly | platform::ui::vbExclamation,
                     .titre = QStringLiteral("Dévalidation")};
    };
    Unite t({Bases::Actes(), BasesPoste::ActesEffectues(), Bases::FSE()}, patient);
    Recordset claim =
        t.base(Bases::FSE())
            .openRecordset(
                QStringLiteral("select NumFSE from histo where NumPatient = ? and LettreValid = ? and DateEnvoi >= ?"),
                {Variant(patient.texte()), Variant(lettre), Variant(premierJour)});
    if (claim.hasCurrentRow())
        return refus(QStringLiteral("La feuille %1 a été télétransmise (FSE n° %2) : ses actes restent validés.")
                         .arg(lettre, claim.field(0).toText()));
    for (long long numero : actes) {
        const Variant porte =
            t.base(Bases::Actes())
                .scalar(QStringLiteral(
                            "select count(*) from Actes where NumActe = ? and Validé <> 0 and retienlettress = ?"),
                        {Variant(numero), Variant(lettre)});
        if (porte.toLong() != 1)
            return refus(
                QStringLiteral("Les actes de la feuille %1 ont changé sur un autre poste : rien n'a été dévalidé.")
                    .arg(lettre));
        if (const auto fse = libereActe(t, numero))
            return refus(
                QStringLiteral("Un acte de la feuille %1 figure dans la FSE n° %2 : rien n'a été dévalidé.")
                    .arg(lettre, *fse));
    }
    t.valide();
    AnnonceChangement(patient, Changement::LignesHisto);
    return {};
}

void MarqueActeFait(long long numero, NumeroPatient patient, bool dateDuJour, const QString& aujourdhui) {
    Unite t({Bases::Actes(), BasesPoste::ActesEffectues(), Bases::Patient(), Bases::RelancesKorsa()}, patient);
    // A planned act counts in its patient's balance from now on; an act already done, once.
    const ActeAuSolde a = litActeAuSolde(t, numero);
    if (a.prevu) bougeSolde(t, a.patient, -PartActeDansSolde(a.montant, false));
    // The act marked done: a single state set in the transaction that reads it (the history row is this
    // workstation's work table).
    const platform::db::WriteWithoutComparison sansComparaisonActeFait(
        platform::db::NoComparisonNeeded::ReadInTheWrite, {QStringLiteral("Actes"), QStringLiteral("AffichageHisto")});
    t.base(Bases::Actes()).editThroughTwin(numero, EditionActe, [&](Recordset& rs) {
        rs.setField(QStringLiteral("AFaire"), false);
        if (dateDuJour) rs.setField(QStringLiteral("DateActe"), aujourdhui);
    });
    Database& histo = t.base(BasesPoste::ActesEffectues());
    if (dateDuJour)
        histo.execute(
            QStringLiteral("update AffichageHisto set AFaire = ?, DateActe = ? where NumLigneHisto = ? and "
                           "typeligne = ?"),
            {Variant(false), Variant(aujourdhui), Variant(QString::number(numero)), Variant(QStringLiteral("1"))});
    else
        histo.execute(QStringLiteral("update AffichageHisto set AFaire = ? where NumLigneHisto = ? and typeligne = ?"),
                      {Variant(false), Variant(QString::number(numero)), Variant(QStringLiteral("1"))});
    t.valide();
    AnnonceChangement(patient, Changement::LignesHisto);
}

}  // namespace common
