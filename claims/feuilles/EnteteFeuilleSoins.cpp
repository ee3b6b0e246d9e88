/*
 * Builds the identification block from one or two person records. A link in LiensAssSocial decides
 * the path: with one, the linked person fills the insured boxes and the patient the second set;
 * without one, the patient fills the insured boxes alone. Both paths share litPersonne for reading
 * and assure for the number, name and town. Boxes without a source keep their empty text.
 */
#include "claims/feuilles/EnteteFeuilleSoins.h"

#include "common/donnees/Bases.h"
#include "common/textes/Texte.h"
#include "platform/db/Database.h"

#include <optional>

namespace claims {

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

namespace {

QString net(const QString& s) { return common::trimSpaces(s); }

// The field order is that of the select in litPersonne, since the record is built by position.
struct Personne {
    QString numeroSS, nom, prenom, dateNais, adresse1, adresse2, codePostal, ville, profession;
};

std::optional<Personne> litPersonne(Database& db, long long cptid) {
    Recordset rs = db.openRecordset(QStringLiteral("select NumeroSS, Nom, Prenom, DateNais, Adresse1, Adresse2, "
                                                   "CodePostal, Ville, PROFESSION from TabPat where Cptid = ?"),
                                    {Variant(cptid)});
    if (!rs.hasCurrentRow()) return std::nullopt;
    return Personne{common::TexteValeur(rs.field(0)), common::TexteValeur(rs.field(1)), common::TexteValeur(rs.field(2)), common::TexteValeur(rs.field(3)), common::TexteValeur(rs.field(4)),
                    common::TexteValeur(rs.field(5)), common::TexteValeur(rs.field(6)), common::TexteValeur(rs.field(7)), common::TexteValeur(rs.field(8))};
}

void assure(EnteteFeuilleSoins& e, const Personne& p, bool monaco) {
    std::tie(e.FSNImmat, e.FSNcle) = CalculeImmatriculation(p.numeroSS);
    if (monaco) {
        e.CodeP = net(p.codePostal);
        e.Ville = net(p.ville);
        e.FSNnomprenom1 = net(p.nom);
        e.FSNnomprenom2 = net(p.prenom);
    } else {
        e.FSNCpVille = net(p.codePostal) + QStringLiteral("   ") + net(p.ville);
        e.FSNnomprenom1 = net(p.nom) + QLatin1Char(' ') + net(p.prenom);
    }
}

}  // namespace

// Cuts by position without trimming: 123456789012345 becomes "1 23 45 67 890 123" with the key
// "45". A short text leaves its missing groups empty, but the blanks between them stay.
std::pair<QString, QString> CalculeImmatriculation(const QString& n) {
    const QString immat = n.mid(0, 1) + QLatin1Char(' ') + n.mid(1, 2) + QLatin1Char(' ') + n.mid(3, 2) +
                          QLatin1Char(' ') + n.mid(5, 2) + QLatin1Char(' ') + n.mid(7, 3) + QLatin1Char(' ') +
                          n.mid(10, 3);
    return {immat, n.mid(13, 2)};
}

EnteteFeuilleSoins LitEnteteFeuilleSoins(long long patient, bool monaco) {
    EnteteFeuilleSoins e;
    std::optional<long long> assureSocial;
    {
        Database liens(common::Bases::LienAssurSocial());
        Recordset rs = liens.openRecordset(
            QStringLiteral("select NumAssurSocial from LiensAssSocial where NumPatient = ?"), {Variant(patient)});
        // A link whose number cannot be read gives 0 and still takes the path of an insured person
        // other than the patient.
        if (rs.hasCurrentRow()) assureSocial = rs.field(0).tryLong().value_or(0);
    }
    Database db(common::Bases::Patient());
    if (assureSocial) {
        if (const auto a = litPersonne(db, *assureSocial)) {
            assure(e, *a, monaco);
            e.FssNDatenaisAss = a->dateNais;
            e.FSNAdr1 = a->adresse1;
            e.FSNAdr2 = a->adresse2;
        }
        if (const auto p = litPersonne(db, patient)) {
            e.FssNProfession = p->profession;
            e.FSNnom2 = p->nom.toUpper();
            e.FSNPrenom2 = p->prenom;
            e.FSNDateNais2 = p->dateNais;
            // The patient's own address is filled in when one of its two lines differs from the
            // insured's once trimmed; a different postcode or town alone does not count.
            if (net(e.FSNAdr1) != net(p->adresse1) || net(e.FSNAdr2) != net(p->adresse2)) {
                e.FSNAdr3 = net(p->adresse1) + QLatin1Char(' ') + net(p->adresse2);
                e.FSNAdr4 = net(p->codePostal) + QStringLiteral("   ") + net(p->ville);
            }
        }
    } else if (const auto p = litPersonne(db, patient)) {
        assure(e, *p, monaco);
        e.FSNAdr1 = net(p->adresse1);
        e.FSNAdr2 = net(p->adresse2);
        e.FssNDatenaisAss = p->dateNais;
        e.FssNProfession = p->profession;
    }
    return e;
}

}  // namespace claims
