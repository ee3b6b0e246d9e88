#include "acts/reglements/Comptes.h"

#include "common/donnees/Bases.h"
#include "common/textes/Texte.h"
#include "platform/db/Database.h"
#include "platform/db/UnitOfWork.h"
#include "platform/ui/Services.h"

#include <cmath>

namespace acts {

namespace Bases = common::Bases;
using common::LigneSuivie;

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

namespace {

long long codePratCompte(const QString& praticien) { return Variant(common::trimSpaces(praticien)).tryLong().value_or(-1); }


Compte compteDe(const Recordset& rs) {
    Compte c;
    c.praticien = common::TexteValeur(rs.field(QStringLiteral("NumPrat")));
    c.numero = common::TexteValeur(rs.field(QStringLiteral("NumCompteMolvex")));
    c.libelle = common::TexteValeur(rs.field(QStringLiteral("LibelléCompte")));
    c.numeroBancaire = common::TexteValeur(rs.field(QStringLiteral("NumCompteBancaire")));
    c.compteVirement = common::TexteValeur(rs.field(QStringLiteral("CompteVirementAssocie")));
    c.compteTresorerie = common::TexteValeur(rs.field(QStringLiteral("CompteTresorerieAssocie")));
    c.raccourci = int(rs.field(QStringLiteral("Raccourci")).tryLong().value_or(9));
    c.pourcentage = common::TexteValeur(rs.field(QStringLiteral("PourcentageRétrocession")));
    return c;
}

std::vector<Compte> litComptes(const QString& where, const platform::db::Params& p) {
    std::vector<Compte> r;
    Database db(Bases::ComptesBanques());
    Recordset rs = db.openRecordset(QStringLiteral("select * from Comptes where ") + where, p);
    for (; rs.hasCurrentRow(); rs.moveNext()) r.push_back(compteDe(rs));
    return r;
}

}  // namespace

std::vector<Compte> LitComptes(const QString& praticien) {
    return litComptes(QStringLiteral("clng(NumPrat) = ?"), {Variant(codePratCompte(praticien))});
}

std::optional<Compte> LitCompteParRaccourci(const QString& praticien, int mode) {
    const auto r =
        litComptes(QStringLiteral("clng(NumPrat) = ? and Raccourci = ?"), {Variant(codePratCompte(praticien)), Variant(mode)});
    if (r.empty()) return std::nullopt;
    return r.front();
}

std::optional<Compte> LitCompte(const QString& praticien, const QString& numero) {
    const auto r =
        litComptes(QStringLiteral("clng(NumPrat) = ? and NumCompteMolvex = ?"), {Variant(codePratCompte(praticien)), numero});
    if (r.empty()) return std::nullopt;
    return r.front();
}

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
    return !v.isNull() && v.toBool();
}

bool EstCompteCMU(const QString& praticien, const QString& numero) {
    Database db(Bases::Teletrans());
    const Variant v = db.scalar(QStringLiteral("select NumCompteCMU from Teletrans where clng(codeprat) = ?"),
                                {Variant(codePratCompte(praticien))});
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

RefusCompte CompteExistant() {
    return RefusCompte{QStringLiteral("Vous ne pouvez créer un compte qui existe déjà !"), QString(),
                       platform::ui::vbCritical, QStringLiteral("ActionImpossible")};
}

std::optional<RefusCompte> VerifieCompte(const Compte& c, bool ajout) {
    using platform::ui::vbCritical;
    using platform::ui::vbExclamation;
    if (common::trimSpaces(c.numero).isEmpty())
        return RefusCompte{QStringLiteral("Vous devez saisir un N° de compte !"), QStringLiteral("OCNum"), vbCritical,
                           QStringLiteral("Erreur de saisie")};
    if (!common::trimSpaces(c.compteVirement).startsWith(QLatin1Char('5')))
        return RefusCompte{QStringLiteral("Vous devez saisir un compte de virement, commençant par 5"),
                           QStringLiteral("OCCptA"), vbExclamation, QString()};
    if (!common::trimSpaces(c.compteTresorerie).startsWith(QLatin1Char('5')))
        return RefusCompte{QStringLiteral("Vous devez saisir un compte de trésorerie, commençant par 5"),
                           QStringLiteral("OCCptT"), vbExclamation, QString()};
    if (!pourcentageSaisi(c.pourcentage))
        return RefusCompte{QStringLiteral("Le pourcentage de rétrocession doit être un nombre de 0 à 100 (par exemple 2,5) !"),
                           QStringLiteral("PourcentageRétrocession"), vbCritical, QStringLiteral("Erreur de saisie")};
    if (ajout && LitCompte(c.praticien, common::trimSpaces(c.numero))) return CompteExistant();
    return std::nullopt;
}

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
    if (!ajout && lues && common::VerifieLignesSuivies(u, *lues) != common::EtatLigneLue::LigneInchangee)
        return EcritureCompte::ModifieAilleurs;
    Database& db = u.base(Bases::ComptesBanques());
    Recordset rs = db.openRecordset(QStringLiteral("select * from Comptes where clng(NumPrat) = ? and NumCompteMolvex = ?"),
                                    {Variant(codePratCompte(c.praticien)), numero});
    if (ajout) {
        if (rs.hasCurrentRow()) return EcritureCompte::Existant;
        rs = db.openRecordset(QStringLiteral("Comptes"));
        rs.addNew();
        rs.setField(QStringLiteral("NumPrat"), trimSpaces(c.praticien));
        rs.setField(QStringLiteral("NumCompteMolvex"), numero);
    } else {
        if (!rs.hasCurrentRow()) return EcritureCompte::ModifieAilleurs;
        rs.edit();
    }
    rs.setField(QStringLiteral("LibelléCompte"), trimSpaces(c.libelle));
    rs.setField(QStringLiteral("NumCompteBancaire"), trimSpaces(c.numeroBancaire));
    rs.setField(QStringLiteral("CompteVirementAssocie"), trimSpaces(c.compteVirement));
    rs.setField(QStringLiteral("CompteTresorerieAssocie"), trimSpaces(c.compteTresorerie));
    rs.setField(QStringLiteral("Raccourci"), c.raccourci);
    rs.setField(QStringLiteral("PourcentageRétrocession"), Variant(pourcentageSaisi(c.pourcentage).value_or(0.0)));
    rs.update();
    rs.close();
    Database& tele = u.base(Bases::Teletrans());
    if (cmuAuto) {
        ecritCompteCMU(tele, c.praticien, numero);
    } else {
        tele.execute(
            QStringLiteral("update Teletrans set NumCompteCMU = '00' where clng(codeprat) = ? and NumCompteCMU = ?"),
            {Variant(codePratCompte(c.praticien)), numero});
    }
    u.commit();
    return EcritureCompte::Enregistre;
}

bool SupprimeCompte(const QString& praticien, const QString& numero) {
    platform::db::UnitOfWork u({Bases::Reglements(), Bases::ComptesBanques(), Bases::Teletrans()});
    const Variant utilise = u.base(Bases::Reglements())
                                .scalar(QStringLiteral("select NumReglement from Règlements where CompteBanque = ? and "
                                                       "clng(NumPraticien) = ?"),
                                        {numero, Variant(codePratCompte(praticien))});
    if (!utilise.isNull()) return false;
    u.base(Bases::ComptesBanques())
        .execute(QStringLiteral("delete from Comptes where clng(NumPrat) = ? and NumCompteMolvex = ?"),
                 {Variant(codePratCompte(praticien)), numero});
    u.base(Bases::Teletrans())
        .execute(
            QStringLiteral("update Teletrans set NumCompteCMU = '00' where clng(codeprat) = ? and NumCompteCMU = ?"),
            {Variant(codePratCompte(praticien)), numero});
    u.commit();
    return true;
}

}  // namespace acts
