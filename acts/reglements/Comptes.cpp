/*
 * Reads, checks, saves and deletes a practitioner's accounts in Comptes, and keeps the CMU account
 * number held in Teletrans consistent with them. The account readers go through litComptes, which
 * keeps the tracked row beside the displayed values so that SupprimeCompte can tell whether the
 * account changed since. For an edit, LitLignesCompte takes the rows as they stand, VerifieCompte
 * checks the entry, and EnregistreCompte compares those rows again before writing. Saving and
 * deleting each work in one UnitOfWork over the databases concerned, and their refusals return
 * before its commit.
 */
#include "acts/reglements/Comptes.h"

#include "common/donnees/Bases.h"
#include "common/textes/Texte.h"
#include "platform/db/Database.h"
#include "platform/db/UnitOfWork.h"
#include "platform/db/WriteCheck.h"
#include "platform/db/dialect/JetCollation.h"
#include "platform/ui/Services.h"

#include <algorithm>
#include <cmath>

namespace acts {

namespace Bases = common::Bases;
using common::LigneSuivie;

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

namespace {

// The code is compared as a number, so " 3 " and "03" name the same practitioner. A blank or
// non-numeric code becomes -1, which lets the queries run with a number in all cases.
long long codePratCompte(const QString& praticien) { return Variant(common::trimSpaces(praticien)).tryLong().value_or(-1); }


// Every column of an account, each row with its row id: the values shown are those the deletion
// compares.
std::vector<Compte> litComptes(const QString& where, const platform::db::Params& p) {
    // The loop reads the values by position, v[0] for NumPrat to v[7] for PourcentageRétrocession,
    // so the order here and the indexes there must change together.
    static const QStringList colonnes{QStringLiteral("NumPrat"),
                                      QStringLiteral("NumCompteMolvex"),
                                      QStringLiteral("LibelléCompte"),
                                      QStringLiteral("NumCompteBancaire"),
                                      QStringLiteral("CompteVirementAssocie"),
                                      QStringLiteral("CompteTresorerieAssocie"),
                                      QStringLiteral("Raccourci"),
                                      QStringLiteral("PourcentageRétrocession")};
    std::vector<Compte> r;
    for (LigneSuivie& lue : common::LitLignesSuiviesUneParUne(Bases::ComptesBanques(), QStringLiteral("Comptes"),
                                                               QStringLiteral("rowid"), where, p, colonnes)) {
        const std::vector<Variant>& v = lue.lue->valeurs();
        Compte c;
        c.praticien = common::TexteValeur(v[0]);
        c.numero = common::TexteValeur(v[1]);
        c.libelle = common::TexteValeur(v[2]);
        c.numeroBancaire = common::TexteValeur(v[3]);
        c.compteVirement = common::TexteValeur(v[4]);
        c.compteTresorerie = common::TexteValeur(v[5]);
        // An account with no readable shortcut is given 9.
        c.raccourci = int(v[6].tryLong().value_or(9));
        c.pourcentage = common::TexteValeur(v[7]);
        // The tracked row is moved into the account last, because v was obtained from it and is
        // read up to the line above.
        c.lue = std::move(lue);
        r.push_back(std::move(c));
    }
    return r;
}

}  // namespace

std::vector<Compte> LitComptes(const QString& praticien) {
    return litComptes(QStringLiteral("clng(NumPrat) = ?"), {Variant(codePratCompte(praticien))});
}

// When several accounts share the shortcut, the first one read is returned; the query sets no
// order between them.
std::optional<Compte> LitCompteParRaccourci(const QString& praticien, int mode) {
    const auto r =
        litComptes(QStringLiteral("clng(NumPrat) = ? and Raccourci = ?"), {Variant(codePratCompte(praticien)), Variant(mode)});
    if (r.empty()) return std::nullopt;
    return r.front();
}

// The number is compared as given, without trimming, so callers trim what the user typed first, as
// CompteExiste and VerifieCompte do.
std::optional<Compte> LitCompte(const QString& praticien, const QString& numero) {
    const auto r =
        litComptes(QStringLiteral("clng(NumPrat) = ? and NumCompteMolvex = ?"), {Variant(codePratCompte(praticien)), numero});
    if (r.empty()) return std::nullopt;
    return r.front();
}

// Accepts the short form of a number: "2" is looked up as typed, then as "02". A longer entry such
// as "12" gets the first lookup alone.
bool CompteExiste(const QString& praticien, const QString& numero) {
    const QString n = numero.trimmed();
    if (LitCompte(praticien, n)) return true;
    const auto chiffre = Variant(n).tryLong();
    return n.size() == 1 && chiffre &&
           LitCompte(praticien, QStringLiteral("%1").arg(*chiffre, 2, 10, QLatin1Char('0')));
}

bool LitLibelleVide(const QString& praticien) {
    Database db(Bases::PreferencesKORSA());
    const Variant v = db.scalar(QStringLiteral("select LibelleVide from PrefReglement where clng(CodePraticien) = ?"),
                                {Variant(codePratCompte(praticien))});
    // A missing preference row and a null value both mean false.
    return !v.isNull() && v.toBool();
}

bool EstCompteCMU(const QString& praticien, const QString& numero) {
    Database db(Bases::Teletrans());
    const Variant v = db.scalar(QStringLiteral("select NumCompteCMU from Teletrans where clng(codeprat) = ?"),
                                {Variant(codePratCompte(praticien))});
    // The empty number is excluded so that a blank entry can't match a blank stored value. The
    // comparison is on text: "1" is not "01".
    return !v.isNull() && !numero.isEmpty() && v.toText() == numero;
}

namespace {

// The percentage as typed: blank is 0; nothing when it is no number from 0 to 100 (a commission on
// card payments: a negative one, or one above the payment, is a typing error).
std::optional<double> pourcentageSaisi(const QString& texte) {
    QString t = common::trimSpaces(texte);
    if (t.isEmpty()) return 0.0;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0 || v > 100) return std::nullopt;
    return v;
}

}  // namespace

common::Refus CompteExistant(const QString& praticien, const QString& numero) {
    QString message = QStringLiteral("Vous ne pouvez créer un compte qui existe déjà !");
    // The account that holds the number, named (a new practice has 01 « Caisse »).
    if (const auto existant = LitCompte(praticien, common::trimSpaces(numero)))
        message += QStringLiteral("\nLe compte %1 du praticien %2 est « %3 » : donnez un autre N° de compte au "
                                  "nouveau (02, 03...).")
                       .arg(existant->numero, common::trimSpaces(praticien), existant->libelle.trimmed());
    return common::Refus{.phrase = message, .boite = platform::ui::vbCritical, .titre = QStringLiteral("ActionImpossible")};
}

namespace {

// A ledger box left without its account: the box by its caption, and the accounts it proposes when it is
// entered blank (CompteComptablePropose).
QString CompteAttendu(const QString& caption, bool virement) {
    // The suggested numbers come from CompteComptablePropose itself, so the message follows what
    // the box proposes. For the transfer box it names 5810000 for a bank and 5800000 for the cash
    // account.
    return QStringLiteral("\nCase « %1 » : %2 pour un compte en banque, %3 pour la caisse (la case les propose quand "
                          "on y entre alors qu'elle est vide).")
        .arg(caption, CompteComptablePropose(QString(), virement), CompteComptablePropose(QStringLiteral("caisse"), virement));
}

}  // namespace

// Stops at the first rule broken and returns its message with the name of the field at fault; an
// empty result means the entry is accepted. The checks on the text come first, and the database is
// read last, for an addition only.
common::Resultat<void> VerifieCompte(const Compte& c, bool ajout) {
    using common::Refus;
    using platform::ui::vbCritical;
    using platform::ui::vbExclamation;
    if (common::trimSpaces(c.numero).isEmpty())
        return Refus{.phrase = QStringLiteral("Vous devez saisir un N° de compte !"), .boite = vbCritical,
                     .titre = QStringLiteral("Erreur de saisie"), .champ = QStringLiteral("OCNum")};
    if (!common::trimSpaces(c.compteVirement).startsWith(QLatin1Char('5')))
        return Refus{.phrase = QStringLiteral("Vous devez saisir un compte de virement, commençant par 5") +
                               CompteAttendu(QStringLiteral("Compte de virement associé"), true),
                     .boite = vbExclamation, .champ = QStringLiteral("OCCptA")};
    if (!common::trimSpaces(c.compteTresorerie).startsWith(QLatin1Char('5')))
        return Refus{.phrase = QStringLiteral("Vous devez saisir un compte de trésorerie, commençant par 5") +
                               CompteAttendu(QStringLiteral("Compte de trésorerie associé"), false),
                     .boite = vbExclamation, .champ = QStringLiteral("OCCptT")};
    if (!pourcentageSaisi(c.pourcentage))
        return Refus{.phrase = QStringLiteral("Le pourcentage de rétrocession doit être un nombre de 0 à 100 (par "
                                              "exemple 2,5) !"),
                     .boite = vbCritical, .titre = QStringLiteral("Erreur de saisie"),
                     .champ = QStringLiteral("PourcentageRétrocession")};
    // Limited to additions, since an edited account would find its own row. EnregistreCompte tests
    // again at the write, because another workstation may add the same number in between.
    if (ajout && LitCompte(c.praticien, common::trimSpaces(c.numero))) return CompteExistant(c.praticien, c.numero);
    return {};
}

// The label decides, ignoring case and outer spaces: " Caisse " gives 5300000 for the treasury and
// 5800000 for the transfer. Any other label, a blank one included, is taken as a bank account. All
// four values start with 5, as VerifieCompte requires.
QString CompteComptablePropose(const QString& libelle, bool virement) {
    const bool caisse = common::trimSpaces(libelle).compare(QLatin1String("caisse"), Qt::CaseInsensitive) == 0;
    if (virement) return caisse ? QStringLiteral("5800000") : QStringLiteral("5810000");
    return caisse ? QStringLiteral("5300000") : QStringLiteral("5120000");
}

namespace {

// Sets the practitioner's NumCompteCMU; a practitioner without a Teletrans row keeps none.
void ecritCompteCMU(Database& tele, const QString& praticien, const QString& numero) {
    tele.execute(QStringLiteral("update Teletrans set NumCompteCMU = ? where clng(codeprat) = ?"),
                 {numero, Variant(codePratCompte(praticien))});
}

}  // namespace

// Takes the picture to be kept while the user edits and handed back to EnregistreCompte as lues.
// It covers the Teletrans row too, so a CMU account changed elsewhere in the meantime also stops
// the save.
std::vector<LigneSuivie> LitLignesCompte(const QString& praticien, const QString& numero) {
    std::vector<LigneSuivie> l{
        {Bases::ComptesBanques(),
         QStringLiteral("Comptes"),
         QStringLiteral("clng(NumPrat) = ? and NumCompteMolvex = ?"),
         {Variant(codePratCompte(praticien)), Variant(numero)},
         {QStringLiteral("NumCompteMolvex"), QStringLiteral("LibelléCompte"), QStringLiteral("NumCompteBancaire"),
          QStringLiteral("CompteVirementAssocie"), QStringLiteral("CompteTresorerieAssocie"),
          QStringLiteral("Raccourci"), QStringLiteral("PourcentageRétrocession")},
         {}},
        {Bases::Teletrans(),
         QStringLiteral("Teletrans"),
         QStringLiteral("clng(codeprat) = ?"),
         {Variant(codePratCompte(praticien))},
         {QStringLiteral("NumCompteCMU")},
         {}}};
    common::LitLignesSuivies(l);
    return l;
}

EcritureCompte EnregistreCompte(const Compte& c, bool ajout, bool cmuAuto, const std::vector<LigneSuivie>* lues) {
    using common::trimSpaces;
    const QString numero = trimSpaces(c.numero);
    platform::db::UnitOfWork u({Bases::ComptesBanques(), Bases::Teletrans()});
    // The comparison applies to an edit whose caller supplies the rows read; with a null lues the
    // edit goes ahead without it. It precedes the writes, so a refusal leaves nothing to undo.
    if (!ajout && lues && common::VerifieLignesSuivies(u, *lues) != common::EtatLigneLue::LigneInchangee)
        return EcritureCompte::ModifieAilleurs;
    Database& db = u.base(Bases::ComptesBanques());
    Recordset rs = db.openRecordset(QStringLiteral("select * from Comptes where clng(NumPrat) = ? and NumCompteMolvex = ?"),
                                    {Variant(codePratCompte(c.praticien)), numero});
    if (ajout) {
        // Looked up inside the unit of work, this is the check that counts for an addition; the
        // one in VerifieCompte serves to warn the user earlier.
        if (rs.hasCurrentRow()) return EcritureCompte::Existant;
        rs = db.openRecordset(QStringLiteral("Comptes"));
        rs.addNew();
        // The practitioner and the number are set on an addition alone. They identify the account,
        // so an edit finds the row by them and leaves them as they are.
        rs.setField(QStringLiteral("NumPrat"), trimSpaces(c.praticien));
        rs.setField(QStringLiteral("NumCompteMolvex"), numero);
    } else {
        // The account was there when the user opened it, so an absent row is reported as a change
        // made elsewhere and is not created again.
        if (!rs.hasCurrentRow()) return EcritureCompte::ModifieAilleurs;
        rs.edit();
    }
    rs.setField(QStringLiteral("LibelléCompte"), trimSpaces(c.libelle));
    rs.setField(QStringLiteral("NumCompteBancaire"), trimSpaces(c.numeroBancaire));
    rs.setField(QStringLiteral("CompteVirementAssocie"), trimSpaces(c.compteVirement));
    rs.setField(QStringLiteral("CompteTresorerieAssocie"), trimSpaces(c.compteTresorerie));
    rs.setField(QStringLiteral("Raccourci"), c.raccourci);
    // VerifieCompte is expected to have refused an unreadable percentage before this point; here
    // it would be stored as 0, like a blank one.
    rs.setField(QStringLiteral("PourcentageRétrocession"), Variant(pourcentageSaisi(c.pourcentage).value_or(0.0)));
    rs.update();
    rs.close();
    Database& tele = u.base(Bases::Teletrans());
    if (cmuAuto) {
        // The CMU account the user chose for the practitioner, set by its key: no other value written back.
        const platform::db::WriteWithoutComparison sansComparaisonCompteChoisi(platform::db::NoComparisonNeeded::Action,
                                                                               {QStringLiteral("Teletrans")});
        ecritCompteCMU(tele, c.praticien, numero);
    } else {
        // A predicate update: the CMU account cleared only where it still names this account.
        const platform::db::WriteWithoutComparison sansComparaisonCompteNomme(
            platform::db::NoComparisonNeeded::Predicate, {QStringLiteral("Teletrans")});
        // When account 02 is saved without the CMU choice, a stored '02' becomes '00' and a stored
        // '01' stays, because it names another account.
        tele.execute(
            QStringLiteral("update Teletrans set NumCompteCMU = '00' where clng(codeprat) = ? and NumCompteCMU = ?"),
            {Variant(codePratCompte(c.praticien)), numero});
    }
    // The account and the CMU number are committed together, so neither is saved without the other
    // being accepted.
    u.commit();
    return EcritureCompte::Enregistre;
}

// Goes from the cheapest refusal to the write: an account named by a payment is kept, then the row
// is compared with the one listed, and the CMU number is cleared once the deletion has gone
// through. The caller passes the accounts it displayed, as LitComptes returned them.
SuppressionCompte SupprimeCompte(const QString& praticien, const QString& numero, const std::vector<Compte>& lus) {
    platform::db::UnitOfWork u({Bases::Reglements(), Bases::ComptesBanques(), Bases::Teletrans()});
    // One payment of this practitioner on the account is enough to refuse. Payments of another
    // practitioner under the same number don't count.
    const Variant utilise = u.base(Bases::Reglements())
                                .scalar(QStringLiteral("select NumReglement from Règlements where CompteBanque = ? and "
                                                       "clng(NumPraticien) = ?"),
                                        {numero, Variant(codePratCompte(praticien))});
    if (!utilise.isNull()) return SuppressionCompte::Utilise;
    // The account as the list showed it (its number as the table compares it); one it did not hold must
    // not exist either.
    const auto lu = std::find_if(lus.begin(), lus.end(), [&](const Compte& c) {
        return platform::db::dialect::jetCollate(c.numero, numero) == 0;
    });
    // Starting from "absent" makes an account missing from the list follow the same path as one
    // deleted meanwhile: both then need the lookup below to confirm that no such row exists.
    common::EtatLigneLue e = common::EtatLigneLue::LigneAbsente;
    if (lu != lus.end()) e = common::SupprimeLignesSuivies(u, {lu->lue});
    // Gone, or never listed: another account bearing its number is not the account shown either.
    if (e == common::EtatLigneLue::LigneAbsente &&
        !u.base(Bases::ComptesBanques())
             .scalar(QStringLiteral("select NumCompteMolvex from Comptes where clng(NumPrat) = ? and NumCompteMolvex = ?"),
                     {Variant(codePratCompte(praticien)), numero})
             .isNull())
        e = common::EtatLigneLue::LigneChangeeAilleurs;
    if (e == common::EtatLigneLue::LigneChangeeAilleurs) return SuppressionCompte::ChangeAilleurs;
    // The result the user wanted already holds and this unit has deleted nothing, so it returns
    // without a commit.
    if (e == common::EtatLigneLue::LigneAbsente) return SuppressionCompte::Supprime;  // gone already
    // A predicate update: the CMU account cleared only where it still names the account deleted.
    const platform::db::WriteWithoutComparison sansComparaisonCompteNomme(platform::db::NoComparisonNeeded::Predicate,
                                                                          {QStringLiteral("Teletrans")});
    u.base(Bases::Teletrans())
        .execute(
            QStringLiteral("update Teletrans set NumCompteCMU = '00' where clng(codeprat) = ? and NumCompteCMU = ?"),
            {Variant(codePratCompte(praticien)), numero});
    // Reached only when the row matched the one listed and was deleted; the deletion and the
    // cleared CMU number take effect together.
    u.commit();
    return SuppressionCompte::Supprime;
}

}  // namespace acts
