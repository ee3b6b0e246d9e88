/*
 * Totals the acts of a date range by type of care, act family, key letter and act code, in a
 * single pass over the table Actes. The lines are all created before the pass, and hash tables
 * give the position of a letter's or code's line, so those lists must keep their order until the
 * pass ends. An act can count in several of these breakdowns at once, but in the family breakdown
 * it goes either to one family or to the line outside families. The other functions supply the
 * texts, the fund names and the practitioner's name that go with the figures.
 */
#include "followup/CalculStatistiques.h"

#include "common/donnees/Bases.h"
#include "common/passerelles/FamillesActes.h"
#include "common/regles/Historique.h"
#include "common/regles/SoldePatient.h"
#include "followup/Journee.h"
#include "platform/db/Database.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace followup {

namespace Bases = common::Bases;

using platform::Currency;
using platform::Variant;
using platform::db::Database;
using platform::db::Params;
using platform::db::Row;

const QStringList& LibellesFamillesStats() { return common::LibellesFamillesActes(); }

QString FormateQuantiteStats(Currency quantite) { return QString::number(ArrondiEntierJournee(quantite)); }
QString FormateMontantStats(Currency montant) { return common::FormateSolde(montant); }

namespace {

// A family number: a whole number, whatever its range; nothing for any other text.
std::optional<long long> LitFamille(const QString& texte) {
    // raw() counts ten-thousandths: 7 is 70000 and gives family 7, while 7.5 is 75000, leaves 5000
    // and gives nothing.
    const auto v = LitMontantJournee(texte);
    if (!v || v->raw() % 10000 != 0) return std::nullopt;
    return v->raw() / 10000;
}

// An unread coefficient or amount adds nothing to its own sum and does not hold back the other.
// The number of acts is left to the caller.
void Ajoute(LigneStatistique& l, const std::optional<Currency>& coef, const std::optional<Currency>& montant) {
    if (coef) l.quantite += *coef;
    if (montant) l.montant += *montant;
}

}  // namespace

QString TexteCriteresStats(const CriteresStatistiques& c) {
    return (c.caisse.isEmpty() ? QStringLiteral("Toutes caisses") : QStringLiteral("Caisse : %1").arg(c.caisse)) +
           (c.validesSeuls ? QStringLiteral(" - actes validés seulement")
                           : QStringLiteral(" - tous les actes, validés ou non"));
}

QString TexteHorsFamillesStats(const ResultatStatistiques& r) {
    const LigneStatistique& h = r.horsFamilles;
    // A result that was never calculated has no types, and its total is then shown as zero.
    const Currency total = r.types.size() == 5 ? r.types[4].montant : Currency();
    return QStringLiteral(
               "Hors familles : %1 acte(s), %2 € (lettre clé sans tarif dans la table des lettres "
               "clés, ou famille inconnue). Familles + hors familles = Total Global : %3 €.")
        .arg(h.nombre)
        .arg(FormateMontantStats(h.montant), FormateMontantStats(total));
}

ResultatStatistiques CalculeStatistiques(const CriteresStatistiques& c) {
    ResultatStatistiques s;
    s.criteres = c;
    // A family's number is its position in this list, which the pass indexes directly.
    for (const QString& f : LibellesFamillesStats()) s.familles.push_back({f});
    for (const char* t : {"Soins", "Prothèses", "ODF", "Autres Actes et Traitements", "Total Global"})
        s.types.push_back({QString::fromUtf8(t)});

    // Key letters, in table order; the first of equal letters takes the acts.
    QHash<QString, int> lettres;
    {
        Database base(Bases::CodeSecuSociale());
        base.forEachRow(QStringLiteral("select Code from CodesSS where Code <> ''"), {}, [&](const Row& r) {
            // The size before the push is the position of the line being added. If "D" comes at
            // positions 2 and 5, the table keeps 2 and the line at 5 stays at zero.
            const QString code = r.text(0);
            if (!lettres.contains(code)) lettres.insert(code, int(s.lettres.size()));
            s.lettres.push_back({code});
        });
    }
    // Act codes of the practitioner's catalogue (every catalogue without practitioner).
    QHash<QString, int> codes;
    for (const QString& code : LitCodesActesJournee(c.praticien)) {
        if (!codes.contains(code)) codes.insert(code, int(s.codes.size()));
        s.codes.push_back({code});
    }
    // The fund's patients, read once.
    std::optional<QSet<long long>> patients;
    // No set means no fund was asked for. A set that is there but empty means the fund has no
    // patient, and then no act is counted.
    if (!c.caisse.isEmpty()) {
        patients.emplace();
        Database base(Bases::Patient());
        // The fund as typed, compared exactly: "mgen" is not "MGEN" (the practice's collation is
        // case-blind, so the query only narrows the rows).
        base.forEachRow(QStringLiteral("select Cptid, CAM from TabPat where CAM = ?"), {Variant(c.caisse)},
                        [&](const Row& r) {
                            if (r.text(1) == c.caisse) patients->insert(r.value(0).toLong());
                        });
    }

    // The parameters follow the order of the question marks: the end date, the start date, then
    // the practitioner if one is given. Both dates are included in the range.
    Params p{Variant(c.fin), Variant(c.debut)};
    QString sql = QStringLiteral(
        "select MontantEuros, CodeSecu, Coefficient, Codefamille, CodeSoin, NumPatient, AFaire from Actes "
        "where DateActe <= ? and DateActe >= ?");
    if (c.praticien) {
        sql += QStringLiteral(" and clng(NumPraticien) = ?");
        p.push_back(Variant(*c.praticien));
    }
    if (c.validesSeuls) sql += QStringLiteral(" and retienlettress <> ''");
    const int familles = int(s.familles.size());
    LigneStatistique lettreVide;  // the acts of an empty key letter: counted, never shown
    Database base(Bases::Actes());
    base.forEachRow(sql, p, [&](const Row& r) {
        if (!common::ActeCompte(r.value(6).toBool())) return;
        // With a fund chosen, an act without a patient number cannot be tied to it and is left out
        // of every total.
        if (patients && (r.isNull(5) || !patients->contains(r.value(5).toLong()))) return;
        const std::optional<Currency> montant = LitMontantJournee(r.text(0));
        const std::optional<Currency> coef = LitMontantJournee(r.text(2));
        const std::optional<long long> famille = LitFamille(r.text(3));
        const QString lettre = r.text(1);
        int type = 0;
        // The letter "TO" is tested first and wins over the family: "TO" with family 8 is type 2,
        // another letter with family 8 is type 1. Family 13, or one that cannot be read, stays in
        // type 0.
        if (lettre == QLatin1String("TO"))
            type = 2;
        else if (famille && ((*famille >= 6 && *famille <= 12) || *famille == 14))
            type = 1;
        Ajoute(s.types[type], coef, std::nullopt);
        if (montant) s.types[type].montant += *montant;
        ++s.types[type].nombre;
        // Only the amount reaches the global total here. Its quantity and number are summed from
        // the types after the pass, so adding them here too would count them twice.
        if (montant) s.types[4].montant += *montant;

        bool enFamille = false;
        // A null letter, or one that is neither empty nor in the table, finds no line, and its act
        // goes outside families even with a valid family number. An empty letter still lets its
        // family count.
        if (!r.isNull(1)) {
            LigneStatistique* l = nullptr;
            if (const auto it = lettres.constFind(lettre); it != lettres.constEnd())
                l = &s.lettres[*it];
            else if (lettre.isEmpty())
                l = &lettreVide;
            if (l) {
                Ajoute(*l, coef, montant);
                if (famille && *famille >= 0 && *famille < familles) {
                    LigneStatistique& f = s.familles[*famille];
                    Ajoute(f, coef, montant);
                    ++f.nombre;
                    enFamille = true;
                }
            }
        }
        // Each counted act lands in one family or here, never both. This keeps families plus this
        // line equal to the global total, as TexteHorsFamillesStats states.
        if (!enFamille) {
            Ajoute(s.horsFamilles, coef, montant);
            ++s.horsFamilles.nombre;
        }
        // Independent of the letter and family: an act outside families still counts for its code,
        // and a code missing from the catalogue only lacks a line here.
        if (const auto it = codes.constFind(r.text(4)); it != codes.constEnd()) {
            LigneStatistique& l = s.codes[*it];
            Ajoute(l, coef, montant);
            ++l.nombre;
        }
    });
    for (int t = 0; t < 3; ++t) {
        s.types[4].quantite += s.types[t].quantite;
        s.types[4].nombre += s.types[t].nombre;
    }
    // Blank key letters and codes are not shown.
    std::erase_if(s.lettres, [](const LigneStatistique& l) { return l.libelle.trimmed().isEmpty(); });
    // Erased only after the pass, because the hash table holds positions that an earlier removal
    // would shift.
    std::erase_if(s.codes, [](const LigneStatistique& l) { return l.libelle.trimmed().isEmpty(); });
    return s;
}

QStringList LitCaissesStats() {
    QStringList caisses;
    Database base(Bases::Patient());
    // Every spelling of a fund once (a case-blind "distinct" would keep one of "MGEN" and "mgen").
    base.forEachRow(QStringLiteral("select CAM from TabPat where CAM is not null"), {}, [&](const Row& r) {
        // Trimming serves the test only. The name is kept as stored, spaces included, since
        // CalculeStatistiques compares it exactly.
        const QString c = r.text(0);
        if (!c.trimmed().isEmpty() && !caisses.contains(c)) caisses << c;
    });
    std::sort(caisses.begin(), caisses.end(), [](const QString& a, const QString& b) {
        // Case is ignored first, then settles ties, so "MGEN" comes just before "mgen" and the
        // order does not depend on how the rows were read.
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return caisses;
}

std::optional<QString> LitNomPraticienStats(long long praticien) {
    std::optional<QString> nom;
    Database base(Bases::Param());
    base.forEachRow(QStringLiteral("select Nom, Prenom from Praticien where clng(codeprat) = ?"), {Variant(praticien)},
                    [&](const Row& r) {
                        // The first matching row wins. Without a match the result stays unset,
                        // which differs from a practitioner whose name is blank.
                        if (!nom) nom = r.text(0) + u' ' + r.text(1);
                    });
    return nom;
}

}  // namespace followup
