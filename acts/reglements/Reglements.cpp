/*
 * Records, changes and reads back the payments of patients, shares one payment among a family, and
 * writes the cash receipt as a Word document. A payment is spread over the receipts journal
 * TabRecet, the row in Règlements, the patient's balance and the workstation's history table
 * AffichageHisto, written inside one UnitePatient that ends with a single commit. The payment row
 * holds the number of its receipt, which is how a later change or a family check finds the other
 * parts. VerifieReglement must accept the entry before it is recorded, since a missing amount
 * would otherwise count as zero. For a change, LitReglementAModifier supplies the values to show
 * and the token that ModifReglement compares before writing.
 */
#include "acts/reglements/Reglements.h"

#include "common/documents/ApplicationWord.h"
#include "common/documents/ModeleEnTete.h"

#include "acts/reglements/Comptes.h"
#include "common/donnees/Bases.h"
#include "common/programme/Changements.h"
#include "common/programme/EtatCommun.h"
#include "common/programme/Globals.h"
#include "common/programme/PatientOuvert.h"
#include "common/programme/clsLogger.h"
#include "common/regles/CodePraticien.h"
#include "common/regles/Encaissements.h"
#include "common/regles/Historique.h"
#include "common/regles/SoldePatient.h"
#include "common/textes/BoiteMontant.h"
#include "common/textes/Dates.h"
#include "common/textes/Montants.h"
#include "common/textes/Texte.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/UnitOfWork.h"
#include "platform/db/WriteCheck.h"
#include "platform/ui/Services.h"
#include "platform/word/WordDocument.h"

#include <QDate>

namespace acts {

namespace Bases = common::Bases;
namespace BasesPoste = common::BasesPoste;
using common::AjouteAuSolde;
using common::EtatChemins;
using common::EtatDuCommun;
using common::FormateSolde;
using common::InverseeVersDate;
using common::LitMontant;

using platform::Currency;
using platform::Variant;
using platform::db::Database;
using platform::db::DbError;
using platform::db::Params;
using platform::db::Recordset;

namespace {


QString trim(const QString& t) { return common::trimSpaces(t); }

// Six digits with leading zeros: five past nine and seven seconds gives "090507", so the order of
// the texts is the order of the times.
QString maintenantHeure() { return platform::ui::services().now().toString(QStringLiteral("HHmmss")); }

// The stored date "yyyymmdd" of a payment.
QString dateStockee(const QString& dateSoin) { return common::DateVersInversee(dateSoin); }

// The rounded amount as a currency value: TexteVersDouble, then two decimals, halves away from zero.
Currency arrondi(const QString& t) {
    // The unrounded value is kept as a fallback for a text that MontantArrondi formats but
    // LitMontant does not read back.
    const Currency brut = Currency::fromDouble(common::TexteVersDouble(t));
    return LitMontant(MontantArrondi(t)).value_or(brut);
}

void trace(std::uint8_t niveau, const QString& message) { EtatDuCommun.JournalAppli->IUPrint(niveau, message); }

// The history label of a payment: the trimmed label, two blanks, "Cpt n°" and the account.
QString libelleHisto(const SaisieReglement& s) { return trim(s.libelle) + QStringLiteral("  Cpt n°") + s.compte; }

// A negative index means that no mode was chosen and is stored as null; otherwise the button index
// is turned into the stored code.
Variant codeMode(const SaisieReglement& s) { return s.mode >= 0 ? Variant(CodeModePaiement(s.mode)) : Variant::null(); }

// The amount of the payment; the checks (VerifieReglement) refuse a payment without one before
// anything is recorded.
Currency montantDe(const SaisieReglement& s) { return s.montant.value_or(Currency()); }

// The francs of the payment, from its euros, as the receipt holds them.
QString francsFormates(const SaisieReglement& s) { return FormateSolde(common::FrancsDe(montantDe(s))); }

// The euros of the payment row: the amount as plain number text ("12,5", "1234,5"), which rebuilding
// the history reads back as the amount recorded.
QString eurosStockes(const SaisieReglement& s) { return common::TexteMontant(montantDe(s)); }

// The line takes the number of the payment row and the type '4', the pair by which ModifReglement
// finds it again. The amounts, time and balance come from the caller so that they match the
// payment row just written.
void ajouteLigneHisto(Database& histo, long long numero, const SaisieReglement& s, common::NumeroPatient patient,
                      const QString& francs, const QString& euros, const QString& heure, const QString& solde) {
    histo.execute(
        QStringLiteral("insert into AffichageHisto (NumLigneHisto, DateActe, Libellé, CodeSecu, Coefficient, "
                       "NumerosDent, CodeSoin, MontantFrancs, MontantEuros, NumPatient, NumPraticien, typeligne, "
                       "Heure, Solde) values (?, ?, ?, '', '', '', '', ?, ?, ?, ?, '4', ?, ?)"),
        {QString::number(numero), dateStockee(s.dateSoin), libelleHisto(s), francs, euros, patient.texte(), s.praticien,
         heure, solde});
}

// The practitioner of a payment, as its checks read him (VerifieReglement refuses one that is no code).
common::CodePraticien praticienDe(const SaisieReglement& s) {
    // The checks have already refused such a code, so this is a second barrier: the exception
    // leaves the caller's unit before its commit and no payment is filed under an unknown
    // practitioner.
    const auto code = common::LitCodePraticien(s.praticien);
    if (!code)
        throw DbError(DbError::NoCurrentRecord, QStringLiteral("Praticien Inconnu !!!"), QStringLiteral("Reglements"));
    return *code;
}

// The receipts-journal row of a payment, under the receipt number taken in the unit, naming the patient
// the payment is recorded from.
void ajouteRecette(Database& recette, long long rnordre, const SaisieReglement& s, common::NumeroPatient patient,
                   const PatientReglement& p, const QString& francs, const QString& euros, bool payeurCoupe) {
    // The patient's name is cut to 20 characters and the first name to 15. The payer's names get
    // the same cut when payeurCoupe is true, as for a single payment; a family payment passes
    // false and hands them over whole.
    common::LigneRecette l(patient, praticienDe(s));
    l.date = dateStockee(s.dateSoin);
    l.montantFrancs = francs;
    l.montantEuros = euros;
    l.nomPatient = p.nom.left(20);
    l.prenomPatient = p.prenom.left(15);
    l.nomPayeur = payeurCoupe ? s.nomPayeur.left(20) : s.nomPayeur;
    l.prenomPayeur = payeurCoupe ? s.prenomPayeur.left(15) : s.prenomPayeur;
    l.libelle = s.libelle;
    // The receipt holds the account as a number while the payment row keeps it as text.
    // VerifieReglement requires a number here, so the 0 is just the fallback for a text that
    // cannot be read.
    l.compte = Variant(s.compte).tryLong().value_or(0);
    l.codeLieu = s.surPlace ? QStringLiteral("1") : QStringLiteral("2");
    l.mode = codeMode(s);
    l.dateDepot = DateDepotStockee(s.dateDepot);
    l.devise = s.francs ? QStringLiteral("F") : QStringLiteral("E");
    common::EcritRecette(recette, l, rnordre);
}

// The payment row of a payment line.
common::LigneReglement ligneReglement(const SaisieReglement& s, const QString& date, const QString& francs,
                                      const QString& euros, common::NumeroPatient patient, long long recette,
                                      const QString& heure, const QString& solde, const QString& depot) {
    // The amounts arrive as ready text because the callers do not use the same form: a single
    // payment passes plain number text, a family payment passes the balance format. The receipt
    // number ties the row to its journal entry.
    common::LigneReglement l(patient, praticienDe(s));
    l.date = date;
    l.libelle = s.libelle;
    l.montantFrancs = francs;
    l.montantEuros = euros;
    l.compte = s.compte;
    l.nomPayeur = trim(s.nomPayeur);
    l.prenomPayeur = trim(s.prenomPayeur);
    l.codeLieu = s.surPlace ? 1 : 2;
    l.mode = codeMode(s);
    l.recette = recette;
    l.heure = heure;
    l.solde = solde;
    l.dateDepot = depot;
    return l;
}

// The error is built here and thrown by the caller, inside its unit, so that the steps already
// made for the payment are not committed.
DbError patientAbsent(common::NumeroPatient numero, const QString& source) {
    return DbError(
        DbError::NoCurrentRecord,
        QStringLiteral("Le patient n° %1 n'a pas de fiche : le règlement n'a pas été enregistré.").arg(numero.texte()),
        source);
}

}  // namespace

// ---- Checks and forms ----

bool EstDateValide(const QString& date) {
    // The text must have ten characters and name a real day: "29/02/2023" has the right shape but
    // is refused, as 2023 has no 29 February.
    return date.size() == 10 && QDate::fromString(date, QStringLiteral("dd/MM/yyyy")).isValid();
}

// A blank or wrong deposit date becomes an empty text, not an error, because the date is optional.
// A wrong one is refused earlier by VerifieReglement, when it is asked to check it.
QString DateDepotStockee(const QString& dateDepot) {
    return EstDateValide(dateDepot) ? common::DateVersInversee(dateDepot) : QString();
}

// The blanks are taken out of the formatted text so that it holds the bare number, which arrondi
// can read back.
QString MontantArrondi(const QString& texte) {
    return common::FormateMontant(Currency::fromDouble(common::TexteVersDouble(texte)), 9, 2).remove(QLatin1Char(' '));
}

// The first rule broken is returned alone, with the field to correct in champ; an empty result
// means the payment is accepted. The dates come first as they need no database, and the
// practitioner comes before the account because an account is looked up under its practitioner.
common::Resultat<void> VerifieReglement(const SaisieReglement& s, bool avecDateDepot) {
    using common::Refus;
    // The untouched mask counts as no deposit date and passes. Callers that do not handle this
    // date switch the test off with avecDateDepot.
    if (avecDateDepot && s.dateDepot != MasqueDateVide && !EstDateValide(s.dateDepot))
        return Refus{.phrase = QStringLiteral("La Date de dépot est erronée!"), .champ = QStringLiteral("LrDateDepot")};
    if (!EstDateValide(s.dateSoin))
        return Refus{.phrase = QStringLiteral("Vous devez saisir une date avant de valider la feuille!"),
                     .champ = QStringLiteral("LRdatesoin")};
    // A number is required, not just some text, since the receipt stores the account as a number.
    if (trim(s.compte).isEmpty() || !Variant(trim(s.compte)).tryLong())
        return Refus{.phrase = QStringLiteral("Vous devez saisir un compte bancaire avant de valider la feuille!"),
                     .ou = QStringLiteral("Choisissez-le dans la liste « Saisie Compte » ou par le mode de réglement ; un "
                                          "compte se crée avec le bouton « Ajouter » à côté de cette liste."),
                     .champ = QStringLiteral("LRcb")};
    // The practitioner and his account must exist: no money filed under nobody.
    if (!common::LitCodePraticienExistant(s.praticien))
        return Refus{.phrase = QStringLiteral("Praticien Inconnu !!!"), .champ = QStringLiteral("LRcp")};
    if (!CompteExiste(s.praticien, s.compte))
        return Refus{.phrase = QStringLiteral("Vous devez sélectionner un Compte !"), .champ = QStringLiteral("LRcb")};
    // In both refusals below the amount is missing; montantVide tells an empty box from a text
    // that could not be read as an amount, so that the user gets the fitting phrase.
    if (!s.montant && s.montantVide)
        return Refus{.phrase = QStringLiteral("Le montant en Euros ne peux être vide !"),
                     .champ = QStringLiteral("TxtMontantEuro")};
    // The window's one reading of the typed amount, within the 9 characters of the stored forms.
    if (!s.montant)
        return Refus{.phrase = QStringLiteral("Vous devez saisir un montant avant de valider la feuille!"),
                     .champ = QStringLiteral("TxtMontantEuro")};
    return {};
}

// ---- New payment ----

ResultatReglement EnregistreReglement(const SaisieReglement& s, const PatientReglement& p) {
    // Writes the balance, the receipt, the payment row and the history line, in that order, then
    // commits. An exception on the way leaves the unit without the commit. The result gives the
    // receipt number, the payment number and the new balance, so the caller need not read them
    // again.
    EtatDuCommun.JournalAppli->CurrentProcedure(QStringLiteral("EnregistreReglement"));
    trace(2, QStringLiteral("demarrage reglement"));
    ResultatReglement r;
    const QString date = dateStockee(s.dateSoin);
    const QString depot = DateDepotStockee(s.dateDepot);
    // These two texts are in the format of the receipt. The payment row and the history line take
    // FrancsStockes and eurosStockes instead, so the two forms must not be swapped.
    const QString francs = francsFormates(s);
    const QString euros = FormateSolde(montantDe(s));
    r.montant = montantDe(s);
    {
        // The bases written below are named here, the workstation's own history base among them.
        // TabRecet is declared as numbered because its next number is taken inside this unit.
        common::UnitePatient u({Bases::Recette(), Bases::Reglements(), Bases::Patient(), Bases::RelancesKorsa(),
                                BasesPoste::ActesEffectues()},
                               p.numero, {.numerotees = {{Bases::Recette(), QStringLiteral("TabRecet")}}, .autresCles = {}});
        const common::NumeroPatient numero = u.exigePresent();
        // Balance and reminder, first: the receipts journal is numbered last, since no other workstation
        // numbers it from its number to the commit.
        const auto solde = AjouteAuSolde(u.base(Bases::Patient()), u.base(Bases::RelancesKorsa()), numero, r.montant);
        if (!solde) throw patientAbsent(numero, QStringLiteral("EnregistreReglement"));
        r.nouveauSolde = FormateSolde(*solde);
        // Receipts journal.
        Database& recette = u.base(Bases::Recette());
        // The number goes into the journal row and into the payment row written below, and that
        // shared number is the link between them.
        r.recette = recette.nextNumber(QStringLiteral("TabRecet"), QStringLiteral("RNordre"));
        ajouteRecette(recette, r.recette, s, numero, p, francs, euros, true);
        trace(3, QStringLiteral("Rdate = ") + date);
        trace(3, QStringLiteral("rnordre = ") + QString::number(r.recette));
        trace(3, QStringLiteral("RNoPat = ") + numero.texte());
        trace(3, QStringLiteral("Rlibelle = ") + s.libelle);
        trace(3, QStringLiteral("RCompteBanq = ") + QString::number(Variant(s.compte).tryLong().value_or(0)));
        trace(3, QStringLiteral("Rcodepraticien = ") + s.praticien);
        if (!depot.isEmpty()) trace(3, QStringLiteral("RDateDepot = ") + depot);

        // Payment row and its history row.
        const QString heure = maintenantHeure();
        Database& regl = u.base(Bases::Reglements());
        // The payment row is written before the history line, which needs the number returned
        // here.
        r.numReglement =
            common::EcritReglement(regl, ligneReglement(s, date, common::FrancsStockes(montantDe(s)), eurosStockes(s),
                                                        numero, r.recette, heure, r.nouveauSolde, depot));
        trace(3, QStringLiteral("DateReglement = ") + date);
        trace(3, QStringLiteral("Libellé = ") + s.libelle);
        trace(3, QStringLiteral("MontantFrancs = ") + common::FrancsStockes(montantDe(s)));
        trace(3, QStringLiteral("MontantEuros = ") + eurosStockes(s));
        trace(3, QStringLiteral("NumPatient = ") + numero.texte());
        trace(3, QStringLiteral("NumPraticien = ") + s.praticien);
        trace(3, QStringLiteral("CompteBanque = ") + s.compte);
        trace(3, QStringLiteral("NomPayeur = ") + trim(s.nomPayeur));
        trace(3, QStringLiteral("PrenomPayeur = ") + trim(s.prenomPayeur));
        ajouteLigneHisto(u.base(BasesPoste::ActesEffectues()), r.numReglement, s, numero,
                         common::FrancsStockes(montantDe(s)), eurosStockes(s), heure, r.nouveauSolde);
        u.commit();
        // Announced after the commit, so that a window that refreshes itself reads the lines as
        // stored.
        common::AnnonceChangement(numero, common::Changement::LignesHisto);
    }
    EtatDuCommun.JournalAppli->CurrentProcedure(QStringLiteral("EnregistreReglement"));
    trace(2, QStringLiteral("fin reglement"));
    return r;
}

// ---- Change of a recorded payment ----

namespace {
// The columns of the payment row a change writes but its balance: those its save checks against what
// the window read.
const QStringList& colonnesReglement() {
    // LitReglementAModifier and ModifReglement must use this same list, since the token made from
    // it is compared with it. A column added to the change has to be added here too, or another
    // workstation's edit of it would be overwritten unnoticed. The balance is left out because
    // other payments move it without touching this one.
    static const QStringList c = {
        QStringLiteral("DateReglement"), QStringLiteral("Libellé"),      QStringLiteral("MontantFrancs"),
        QStringLiteral("MontantEuros"),  QStringLiteral("NumPatient"),   QStringLiteral("NumPraticien"),
        QStringLiteral("CompteBanque"),  QStringLiteral("NomPayeur"),    QStringLiteral("PrenomPayeur"),
        QStringLiteral("CodeLieu"),      QStringLiteral("ModePaiement"), QStringLiteral("RDateDepot")};
    return c;
}
}  // namespace

// A payment that is not found returns with etat at its initial value. A found one is marked as
// ordinary or as a family payment of the head or of a member, and for an ordinary one the receipt
// decides whether it may be changed.
ReglementAModifier LitReglementAModifier(long long n) {
    ReglementAModifier r;
    Variant recette, patient;
    {
        // The payments base is used inside this block alone, so it is released before the family
        // and receipt bases are opened.
        Database regl(Bases::Reglements());
        // The token of the save first, then the values shown: a change made between the two reads is
        // refused at the save, never written over.
        r.lue = common::LitLigneLue(regl, QStringLiteral("Règlements"), QStringLiteral("NumReglement"), Variant(n),
                                    colonnesReglement())
                    .value_or(common::LigneLue{});
        Recordset rs = regl.selectWithParameter(n, QStringLiteral("select * from RequeteModifRèglement"));
        if (!rs.hasCurrentRow()) return r;
        r.dateSoin = InverseeVersDate(common::TexteValeur(rs.field(QStringLiteral("DateReglement"))));
        const auto prat = rs.field(QStringLiteral("NumPraticien")).tryLong();
        // A numeric practitioner is written with two digits, so 3 becomes "03" and 12 stays "12";
        // a code that is not a number is kept as stored.
        r.praticien = prat ? QStringLiteral("%1").arg(*prat, 2, 10, QLatin1Char('0'))
                           : common::TexteValeur(rs.field(QStringLiteral("NumPraticien")));
        r.libelle = common::TexteValeur(rs.field(QStringLiteral("Libellé")));
        r.compte = common::TexteValeur(rs.field(QStringLiteral("CompteBanque")));
        r.montantFrancs = common::TexteValeur(rs.field(QStringLiteral("MontantFrancs")));
        r.montantEuros = common::TexteValeur(rs.field(QStringLiteral("MontantEuros")));
        r.nomPayeur = common::TexteValeur(rs.field(QStringLiteral("NomPayeur")));
        r.prenomPayeur = common::TexteValeur(rs.field(QStringLiteral("PrenomPayeur")));
        const auto mode = rs.field(QStringLiteral("ModePaiement")).tryLong();
        // The stored codes 1 to 5 become the button indexes 0 to 4, so 5 gives 4. A null or
        // another code gives -1, meaning no mode.
        r.mode = mode && *mode >= 1 && *mode <= 5 ? int(*mode) - 1 : -1;
        r.codeLieu = trim(common::TexteValeur(rs.field(QStringLiteral("CodeLieu"))));
        const QString depot = trim(common::TexteValeur(rs.field(QStringLiteral("RDateDepot"))));
        // This is the payment row's own deposit date; a valid one on the receipt replaces it
        // further down.
        if (!depot.isEmpty()) r.dateDepot = InverseeVersDate(depot);
        recette = rs.field(QStringLiteral("NumLigneRecette"));
        patient = rs.field(QStringLiteral("NumPatient"));
        rs.close();
    }
    r.etat = ReglementAModifier::Etat::Trouve;
    // Without a receipt number there is neither a family split nor a journal entry to consult, and
    // the payment may be changed.
    if (!recette.isNull()) {
        Database lienfamr(Bases::Lienfamr());
        // EnregistreReglementFamille writes a row here for each member covered, under the receipt
        // number, so one row is enough to recognise a family payment.
        const bool familial =
            !lienfamr.scalar(QStringLiteral("select NumRecet from TabLienFamRg where NumRecet = ?"), {recette})
                 .isNull();
        lienfamr.close();
        if (familial) {
            Database lienfam(Bases::Lienfam());
            // The patient of this payment is the head if at least one family link names him as
            // NumLien. A family payment returns here, before the test of the receipt, and
            // modifiable is not filled.
            const bool chef =
                !lienfam.scalar(QStringLiteral("select NumLien from TabLienFam where NumLien = ?"), {patient}).isNull();
            r.etat = chef ? ReglementAModifier::Etat::FamilialChef : ReglementAModifier::Etat::FamilialMembre;
            return r;
        }
        Database rec(Bases::Recette());
        Recordset t = rec.openRecordset(
            QStringLiteral("select rcodeedite, Bordereau, RDateDepot from TabRecet where RNordre = ?"), {recette});
        if (!t.hasCurrentRow()) {
            // A receipt number whose journal row no longer exists has nothing to hold back the
            // change.
            r.modifiable = QStringLiteral("Oui");
        } else if (trim(common::TexteValeur(t.field(1))) == QLatin1String("B") || trim(common::TexteValeur(t.field(0))) == QLatin1String("*")) {
            r.modifiable = QStringLiteral("Non");
        } else if (const QString d = trim(common::TexteValeur(t.field(2))); !d.isEmpty() && EstDateValide(InverseeVersDate(d))) {
            r.dateDepot = InverseeVersDate(d);
            r.modifiable = QStringLiteral("Oui");
        }
    } else {
        r.modifiable = QStringLiteral("Oui");
    }
    return r;
}

// Returns false, with nothing committed, when the payment was changed elsewhere, was removed or
// could not be edited. The first case also sets changeeAilleurs, so the caller can tell it from
// the others. The output pointers are optional, and nouveauSolde and difference are filled after
// the commit alone.
bool ModifReglement(long long n, const SaisieReglement& s, const PatientReglement& p, QString* nouveauSolde,
                    Currency* difference, const common::LigneLue* lue, bool* changeeAilleurs) {
    EtatDuCommun.JournalAppli->CurrentProcedure(QStringLiteral("ModifReglement"));
    trace(2, QStringLiteral("modif reglement"));
    const Currency nouveau = montantDe(s);
    const QString euros = FormateSolde(nouveau);
    const QString date = dateStockee(s.dateSoin);
    const QString depot = DateDepotStockee(s.dateDepot);
    common::UnitePatient u(
        {Bases::Recette(), Bases::Reglements(), Bases::Patient(), Bases::RelancesKorsa(), BasesPoste::ActesEffectues()},
        p.numero);
    const common::NumeroPatient numero = u.exigePresent();
    Database& regl = u.base(Bases::Reglements());
    // The comparison is made inside the unit and before the first write, so a refused change
    // leaves the balance as it was. A null lue skips it.
    if (lue && common::VerifieLigneLue(regl, QStringLiteral("Règlements"), QStringLiteral("NumReglement"), Variant(n),
                                       colonnesReglement(), *lue) == common::EtatLigneLue::LigneChangeeAilleurs) {
        if (changeeAilleurs) *changeeAilleurs = true;
        // The history shows the payment as now stored (once the unit is left).
        common::AnnonceChangement(numero, common::Changement::Historique);
        return false;
    }
    // The amount is read from the stored row, not taken from the window, because this stored
    // amount is what the balance received.
    Recordset avant = regl.openRecordset(
        QStringLiteral("select MontantEuros, NumLigneRecette from Règlements where NumReglement = ?"), {Variant(n)});
    // A payment removed since the window opened: nothing is written.
    if (!avant.hasCurrentRow()) return false;
    // Rounded to two decimals before the subtraction. With 50 stored and 80 entered the balance
    // moves by 30; with the same amount entered it moves by 0.
    const Currency ancien = arrondi(common::TexteValeur(avant.field(0)));
    const Variant recette = avant.field(1);
    avant.close();

    // The balance gets the difference: what the payment added is taken back, the new amount added.
    QString solde;
    if (const auto c =
            AjouteAuSolde(u.base(Bases::Patient()), u.base(Bases::RelancesKorsa()), numero, nouveau - ancien)) {
        solde = FormateSolde(*c);
        trace(3, QStringLiteral("MontantHis = ") + solde);
    }

    // The fields are set on the record that editThroughTwin hands over, not on a record opened
    // here. A false result gives up the whole change, the balance update above included, as the
    // commit is not reached.
    const bool trouve =
        regl.editThroughTwin(n,
                             {QStringLiteral("Requetetransferrequetereglement1"), QStringLiteral("Règlements1"),
                              QStringLiteral("NumReglement"), QStringLiteral("RequeteMAJReglement")},
                             [&](Recordset& rs) {
                                 trace(3, QStringLiteral("NumReglement = ") + QString::number(n));
                                 rs.setField(QStringLiteral("DateReglement"), date);
                                 trace(3, QStringLiteral("DateReglement = ") + date);
                                 rs.setField(QStringLiteral("Libellé"), s.libelle);
                                 trace(3, QStringLiteral("Libellé = ") + s.libelle);
                                 rs.setField(QStringLiteral("MontantFrancs"), common::FrancsStockes(montantDe(s)));
                                 trace(3, QStringLiteral("MontantFrancs = ") + common::FrancsStockes(montantDe(s)));
                                 rs.setField(QStringLiteral("MontantEuros"), euros);
                                 trace(3, QStringLiteral("MontantEuros = ") + euros);
                                 rs.setField(QStringLiteral("NumPatient"), numero.valeur());
                                 trace(3, QStringLiteral("NumPatient = ") + numero.texte());
                                 rs.setField(QStringLiteral("NumPraticien"), s.praticien);
                                 trace(3, QStringLiteral("NumPraticien = ") + s.praticien);
                                 rs.setField(QStringLiteral("CompteBanque"), s.compte);
                                 trace(3, QStringLiteral("CompteBanque = ") + s.compte);
                                 rs.setField(QStringLiteral("NomPayeur"), trim(s.nomPayeur));
                                 trace(3, QStringLiteral("NomPayeur = ") + trim(s.nomPayeur));
                                 rs.setField(QStringLiteral("PrenomPayeur"), trim(s.prenomPayeur));
                                 trace(3, QStringLiteral("PrenomPayeur = ") + trim(s.prenomPayeur));
                                 rs.setField(QStringLiteral("CodeLieu"), s.surPlace ? 1 : 2);
                                 // With no mode chosen the stored mode stays as it was, unlike a
                                 // new payment, which stores null. The receipt below follows the
                                 // same rule.
                                 if (s.mode >= 0) rs.setField(QStringLiteral("ModePaiement"), CodeModePaiement(s.mode));
                                 rs.setField(QStringLiteral("Solde"), solde);
                                 rs.setField(QStringLiteral("RDateDepot"), depot);
                             });
    if (!trouve) return false;

    if (!recette.isNull()) {
        // The receipt of the payment compared above, written from it.
        const platform::db::WriteWithoutComparison sansComparaisonRecuDuReglement(
            platform::db::NoComparisonNeeded::FollowsComparedRow, {QStringLiteral("TabRecet")});
        Database& rec = u.base(Bases::Recette());
        Recordset t = rec.openRecordset(QStringLiteral("select * from TabRecet where RNordre = ?"), {recette});
        // A receipt that has disappeared is passed over, and the payment is still changed.
        if (t.hasCurrentRow()) {
            t.edit();
            t.setField(QStringLiteral("Rdate"), date);
            t.setField(QStringLiteral("RNoPat"), numero.valeur());
            t.setField(QStringLiteral("Rmontant"), francsFormates(s));
            t.setField(QStringLiteral("MontantEuro"), euros);
            // The same lengths as in ajouteRecette, 20 and 15 characters, so that a changed
            // receipt names people as a new one does.
            t.setField(QStringLiteral("RNomPat"), p.nom.left(20));
            t.setField(QStringLiteral("RPrenomPat"), p.prenom.left(15));
            t.setField(QStringLiteral("RNomPayeur"), s.nomPayeur.left(20));
            t.setField(QStringLiteral("RPrenomPayeur"), s.prenomPayeur.left(15));
            t.setField(QStringLiteral("Rlibelle"), s.libelle);
            trace(3, QStringLiteral("Rlibelle = ") + s.libelle);
            const long long compte = Variant(s.compte).tryLong().value_or(0);
            t.setField(QStringLiteral("RCompteBanq"), compte);
            trace(3, QStringLiteral("RCompteBanq = ") + QString::number(compte));
            // rcodeedite and, below, Bordereau are the two fields LitReglementAModifier tests.
            // Both are cleared, so the changed receipt carries neither of the marks that forbid a
            // change.
            t.setField(QStringLiteral("rcodeedite"), QStringLiteral(" "));
            t.setField(QStringLiteral("Rcodepraticien"), s.praticien);
            trace(3, QStringLiteral("Rcodepraticien = ") + s.praticien);
            t.setField(QStringLiteral("Rcodelieu"), s.surPlace ? QStringLiteral("1") : QStringLiteral("2"));
            if (s.mode >= 0) t.setField(QStringLiteral("RModepaiement"), CodeModePaiement(s.mode));
            t.setField(QStringLiteral("RDateDepot"), depot);
            t.setField(QStringLiteral("Bordereau"), QString());
            t.setField(QStringLiteral("Devise"), s.francs ? QStringLiteral("F") : QStringLiteral("E"));
            t.update();
        }
        t.close();
    }

    // The history work table of this workstation, rebuilt from the stored lines.
    const platform::db::WriteWithoutComparison sansComparaisonHistoDuPoste(
        platform::db::NoComparisonNeeded::WorkstationTable, {QStringLiteral("AffichageHisto")});
    // The type '4' is part of the condition because the table holds lines of other kinds as well,
    // and the payment number alone could match one of them. If this workstation's table does not
    // hold the payment, no line is updated and the change goes on.
    u.base(BasesPoste::ActesEffectues())
        .execute(
            QStringLiteral("update AffichageHisto set DateActe = ?, Libellé = ?, CodeSecu = '', Coefficient = '', "
                           "MontantFrancs = ?, MontantEuros = ?, NumPatient = ?, NumPraticien = ?, NumerosDent = '', "
                           "Solde = ? where NumLigneHisto = ? and typeligne = '4'"),
            {date, libelleHisto(s), common::FrancsStockes(montantDe(s)), euros, numero.texte(), s.praticien, solde,
             QString::number(n)});
    u.commit();
    common::AnnonceChangement(numero, common::Changement::LignesHisto);
    if (nouveauSolde) *nouveauSolde = solde;
    // The same signed difference that was added to the balance: positive when the payment grew,
    // negative when it shrank.
    if (difference) *difference = nouveau - ancien;
    return true;
}

// ---- Family payment ----

Currency LitSoldePatient(common::NumeroPatient numero) {
    // A patient without a record and one without a stored balance both give 0, so this reading
    // cannot be used to check that a patient exists.
    Database db(Bases::Patient());
    return db.scalar(QStringLiteral("select MontantHis from TabPat where Cptid = ?"), {Variant(numero.valeur())})
        .tryCurrency()
        .value_or(Currency());
}

// Gives an empty label and no head for a patient outside a family or without a number. Both
// queries are run, so the second can replace what the first found.
LienFamille LitLienFamille(std::optional<common::NumeroPatient> numPatient) {
    LienFamille l;
    if (!numPatient) return l;
    Database db(Bases::Lienfam());
    const Variant n(numPatient->valeur());
    // clng makes the comparison numeric, whatever form the link table uses to store the patient
    // number.
    if (!db.scalar(QStringLiteral("select NumLien from TabLienFam where clng(NumLien) = ?"), {n}).isNull()) {
        l.libelle = QStringLiteral("Chef Famille");
        l.chef = numPatient;
    }
    Recordset chef = db.openRecordset(QStringLiteral("select NumLien from TabLienFam where clng(NumPat) = ?"), {n});
    if (chef.hasCurrentRow() && !chef.field(0).isNull()) {
        // Being a member wins over being a head: a patient who heads one family and belongs to
        // another gets "Famille" and the head of that other family.
        l.libelle = QStringLiteral("Famille");
        l.chef = common::LitNumeroPatient(chef, 0);
    }
    return l;
}

namespace {

// The amount owed, the balance with its sign reversed, as plain number text ("45,5").
QString montantDu(Currency solde) { return (-solde).toPlainText().replace(QLatin1Char('.'), QLatin1Char(',')); }

LigneFamille ligneFamille(const QString& nom, common::NumeroPatient numero, Currency solde) {
    // du keeps the exact amount for calculation, while the two texts are for display. The francs
    // are computed from du, not from the euro text.
    LigneFamille l{nom, numero, QString(), QString(), -solde};
    l.montantE = montantDu(solde);
    l.montantF = FormateSolde(common::FrancsDe(l.du));
    return l;
}

}  // namespace

// The head comes first and the members follow, whether the patient shown is the head or a member.
// The list is empty when he has no number, no family link or no readable head.
std::vector<LigneFamille> LitFamille(const PatientReglement& p, std::optional<Currency> soldeAffiche) {
    std::vector<LigneFamille> lignes;
    if (!p.numero) return lignes;
    Database db(Bases::Lienfam());
    Recordset membres =
        db.openRecordset(QStringLiteral("select NumPat, NLienFam, PLienfam from TabLienFam where clng(NumLien) = ?"),
                         {Variant(p.numero->valeur())});
    // Links found under the patient's own number make him the head. This result set is not
    // consumed here: the loop at the end reads the members from it.
    if (membres.hasCurrentRow()) {
        const std::optional<Currency>& solde = soldeAffiche;
        // The head's balance is the one the caller shows, so that the list agrees with the window;
        // the others are read from the database.
        LigneFamille tete = ligneFamille(p.nom + QLatin1Char(' ') + p.prenom, *p.numero, solde.value_or(Currency()));
        // With no balance shown, the line gets "0,00" in both currencies and nothing due.
        if (!solde) {
            tete.montantE = tete.montantF = QStringLiteral("0,00");
            tete.du = Currency();
        }
        lignes.push_back(tete);
    } else {
        // The patient may still be a member: his own link row then gives the head's number and
        // name.
        Recordset lien =
            db.openRecordset(QStringLiteral("select NumLien, Nom, Prenom from TabLienFam where clng(NumPat) = ?"),
                             {Variant(p.numero->valeur())});
        if (!lien.hasCurrentRow()) return lignes;
        const auto chef = common::LitNumeroPatient(lien, 0);
        if (!chef) return lignes;
        // The members are now read under the head's number, so the patient shown appears among
        // them in his own row.
        membres = db.openRecordset(
            QStringLiteral("select NumPat, NLienFam, PLienfam from TabLienFam where clng(NumLien) = ?"),
            {Variant(chef->valeur())});
        if (!membres.hasCurrentRow()) return lignes;
        lignes.push_back(
            ligneFamille(common::TexteValeur(lien.field(1)) + QStringLiteral("  ") + common::TexteValeur(lien.field(2)),
                         *chef, LitSoldePatient(*chef)));
    }
    // Both paths arrive here with the result set on its first member. A link whose patient number
    // cannot be read is left out of the list.
    for (; membres.hasCurrentRow(); membres.moveNext())
        if (const auto n = common::LitNumeroPatient(membres, 0))
            lignes.push_back(ligneFamille(
                common::TexteValeur(membres.field(1)) + QStringLiteral("  ") + common::TexteValeur(membres.field(2)),
                *n, LitSoldePatient(*n)));
    return lignes;
}

// Makes one receipt for the total, and for each member covered a payment row, a balance update and
// a split row under that same receipt number. With shares of 30 and 20 and a head who was not
// chosen, the payment rows are 30, 20 and 0 and the receipt shows 50.
ResultatFamille EnregistreReglementFamille(const SaisieReglement& s, const PatientReglement& p,
                                           common::NumeroPatient chef, const std::vector<PartFamille>& parts) {
    EtatDuCommun.JournalAppli->CurrentProcedure(QStringLiteral("EnregistreReglementFamille"));
    ResultatFamille r;
    const QString date = dateStockee(s.dateSoin);
    const QString depot = DateDepotStockee(s.dateDepot);
    const QString heure = maintenantHeure();

    // The members covered: the chosen rows, then the head with a share of 0 when he was not chosen.
    struct Couvert {
        common::NumeroPatient numero;
        Currency euros;
    };
    std::vector<Couvert> couverts;
    bool chefPaye = false;
    Currency total;
    for (const PartFamille& part : parts) {
        couverts.push_back({part.numero, part.euros});
        total += part.euros;
        // Noted so that a head who is among the chosen rows is not added a second time with a
        // share of 0.
        if (part.numero == chef) chefPaye = true;
    }
    // The head thus has a payment row and a split row under the receipt even when he pays nothing;
    // his share of 0 changes neither the total nor his balance.
    if (!chefPaye) couverts.push_back({chef, Currency()});

    // The patient the payment is recorded from (named by the receipt) is read in TabPat inside the unit,
    // as each member covered is.
    common::UnitePatient u({Bases::Recette(), Bases::Reglements(), Bases::Lienfamr(), Bases::Patient(),
                            Bases::RelancesKorsa(), BasesPoste::ActesEffectues()},
                           p.numero);
    // This is the patient whose window is open, who may be the head or a member; the receipt is
    // filed under him.
    const common::NumeroPatient numero = u.exigePresent();
    Database& recette = u.base(Bases::Recette());
    // Taken before the loop because the payment and split rows carry it. The journal row itself is
    // written after the loop, once the members have been handled.
    r.recette = recette.nextNumber(QStringLiteral("TabRecet"), QStringLiteral("RNordre"));
    Database& regl = u.base(Bases::Reglements());
    Database& split = u.base(Bases::Lienfamr());
    Database& patients = u.base(Bases::Patient());
    for (const Couvert& c : couverts) {
        Recordset pat = patients.openRecordset(QStringLiteral("select Nom, Prenom from TabPat where Cptid = ?"),
                                               {Variant(c.numero.valeur())});
        // One missing member stops the payment for the whole family: the exception leaves the unit
        // before the commit, so the rows of the members already handled are not kept either.
        if (!pat.hasCurrentRow()) throw patientAbsent(c.numero, QStringLiteral("EnregistreReglementFamille"));
        const QString nom = common::TexteValeur(pat.field(0)), prenom = common::TexteValeur(pat.field(1));
        pat.close();
        const QString euros = FormateSolde(c.euros);
        const QString francs = FormateSolde(common::FrancsDe(c.euros));
        const auto solde = AjouteAuSolde(patients, u.base(Bases::RelancesKorsa()), c.numero, c.euros);
        if (!solde) throw patientAbsent(c.numero, QStringLiteral("EnregistreReglementFamille"));
        const QString texteSolde = FormateSolde(*solde);
        // Each member's row has his own share and his own new balance, while the date, time,
        // account, payer and receipt are common to them.
        const long long numReglement = common::EcritReglement(
            regl, ligneReglement(s, date, francs, euros, c.numero, r.recette, heure, texteSolde, depot));
        r.reglements.push_back(numReglement);
        // This row is what later marks the payment as a family one. An empty name or first name is
        // stored as a single blank, and the share as a currency value instead of formatted text.
        split.execute(
            QStringLiteral("insert into TabLienFamRg (NumRecet, NumPat, Nom, Prenom, FilStr, Date, FilInt, Montant) "
                           "values (?, ?, ?, ?, ' ', ?, 0, ?)"),
            {r.recette, c.numero.valeur(), nom.isEmpty() ? QStringLiteral(" ") : nom,
             prenom.isEmpty() ? QStringLiteral(" ") : prenom, date, c.euros});
        // The workstation's history table gets a line for the patient on screen alone; lines of
        // other members would mix their payments into his history.
        if (c.numero == p.numero)
            ajouteLigneHisto(u.base(BasesPoste::ActesEffectues()), numReglement, s, c.numero, francs, euros, heure,
                             texteSolde);
    }
    // The journal shows the full sum under the patient the payment was recorded from, not the
    // separate shares.
    ajouteRecette(recette, r.recette, s, numero, p, FormateSolde(common::FrancsDe(total)), FormateSolde(total), false);
    // Rows for several patients: the history of whichever of them is shown is rebuilt, once committed.
    if (p.numero) common::AnnonceChangement(*p.numero, common::Changement::Historique);
    for (const Couvert& c : couverts) common::AnnonceChangement(c.numero, common::Changement::Historique);
    u.commit();
    return r;
}

// ---- Cash receipt ----

bool LitRecuVoulu(const QString& pratEnCours) {
    // No row for the practitioner and a null value both mean that no receipt is wanted.
    Database db(Bases::PreferencesKORSA());
    const Variant v =
        db.scalar(QStringLiteral("select ValeurBoolean from Recu where CodePraticien = ?"), {pratEnCours});
    return !v.isNull() && v.toBool();
}

// The two sets of bookmarks by which a receipt template is recognised. Their order matters:
// EditeRecuEspeces takes the result 1 as the second set, the one with its own table at "Début".
std::vector<QStringList> FormesRecuEspeces() {
    return {{QStringLiteral("Entete"), QStringLiteral("FactureNote"), QStringLiteral("Montant")},
            {QStringLiteral("Début"), QStringLiteral("Montant")}};
}

EnteteRecu LitEnteteRecu(const QString& pratEnCours, std::optional<common::NumeroPatient> numPatient,
                         const QString& dateDuJour) {
    EnteteRecu e;
    // A cell without a value becomes an empty text, so that the later cells keep their positions.
    for (const common::CelluleEnTete& c :
         common::LitCellulesEnTete(pratEnCours, numPatient, 15))
        e.cellules << c.value_or(QString());
    // The last cell of the heading is overwritten with the date given, whatever was read for it.
    // There must be at least one cell here.
    e.cellules.back() = dateDuJour;
    return e;
}

// An empty result means that no receipt was made, with the reason in erreur. A failed print still
// returns the filed document and also sets erreur, so the caller has to look at both.
QString EditeRecuEspeces(const EnteteRecu& entete, const QString& montantEuros, const QDateTime& maintenant,
                         QString* erreur, bool imprime) {
    using common::EchecEnTete;
    const common::CellulesEnTete cellules(entete.cellules.begin(), entete.cellules.end());
    const QString jour = maintenant.toString(QStringLiteral("dd/MM/yyyy"));
    common::ApplicationWord word;
    QString enregistre;
    try {
        // The receipt shows the heading at "Entete"; one made before carries the heading's own table.
        const bool tableePropre =
            word.OuvreModele(EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\RecuMolvex.doc"),
                             FormesRecuEspeces()) == 1;
        // The heading is filled and saved under its own file before the receipt is completed,
        // because PlaceEnTete below relies on a heading already prepared.
        common::RemplitModeleEntete(word,
                                    EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ModèleHonnoraire.doc"),
                                    cellules, EchecEnTete::Arrete, false);
        common::EnregistreModeleEntete(
            word, EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\ModèleHonnoraire1.doc"), true);
        if (tableePropre) {
            word.SelectionneSignet(QStringLiteral("Début"));
            for (size_t i = 0; i < cellules.size(); ++i) {
                word.Ecrit(cellules[i].value_or(QString()));
                // No move after the last cell, since that would go beyond the cells to be filled;
                // 15 cells take 14 moves.
                if (i + 1 < cellules.size()) word.PasseCelluleSuivante();
            }
        } else {
            word.PlaceEnTete();
        }
        // The amount is written as the caller gave it, with the day taken from maintenant and not
        // from the heading.
        word.SelectionneSignet(QStringLiteral("Montant"));
        word.Ecrit(QStringLiteral("Réglement espèces de ") + montantEuros + QStringLiteral(" Euros à la date du ") + jour);
        // A receipt made before may have no title.
        if (word.SignetExiste(QStringLiteral("FactureNote"))) {
            word.SelectionneSignet(QStringLiteral("FactureNote"));
            word.Ecrit(QStringLiteral("Reçu"));
        }
        // Filed before the printing, so a printer failure cannot lose the receipt.
        enregistre =
            word.EnregistreSousDate(EtatChemins.CheminProgramme + QStringLiteral("\\Word"), QStringLiteral("Facture"));
    } catch (const DbError& e) {
        if (erreur) *erreur = e.description();
        return QString();
    }
    // A print that fails was told by the word processor; the receipt stays filed.
    if (imprime) {
        // Caught apart from the errors above, which return an empty text: here the name of the
        // filed document must still reach the caller.
        try {
            word.Imprime();
        } catch (const DbError& e) {
            if (erreur) *erreur = e.description();
        }
    }
    return enregistre;
}

}  // namespace acts
