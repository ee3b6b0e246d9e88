#include "followup/CalculStatistiques.h"

#include "common/Bases.h"
#include "common/FamillesActes.h"
#include "common/Historique.h"
#include "followup/Journee.h"
#include "platform/db/Database.h"

#include <QHash>
#include <QSet>
#include <algorithm>

using platform::Currency;
using platform::Variant;
using platform::db::Database;
using platform::db::Params;
using platform::db::Row;

const QStringList& LibellesFamillesStats() { return LibellesFamillesActes(); }

QString FormateQuantiteStats(Currency quantite) { return QString::number(ArrondiEntierJournee(quantite)); }
QString FormateMontantStats(Currency montant) { return FormateSolde(montant); }

namespace {

// A family number: a whole number, whatever its range; nothing for any other text.
std::optional<long long> LitFamille(const QString& texte) {
    const auto v = LitMontantJournee(texte);
    if (!v || v->raw() % 10000 != 0) return std::nullopt;
    return v->raw() / 10000;
}

void Ajoute(LigneStatistique& l, const std::optional<Currency>& coef, const std::optional<Currency>& montant) {
    if (coef) l.quantite += *coef;
    if (montant) l.montant += *montant;
}

}  // namespace

ResultatStatistiques CalculeStatistiques(const CriteresStatistiques& c) {
    ResultatStatistiques s;
    for (const QString& f : LibellesFamillesStats()) s.familles.push_back({f});
    for (const char* t : {"Soins", "Prothèses", "ODF", "Autres Actes et Traitements", "Total Global"})
        s.types.push_back({QString::fromUtf8(t)});

    // Key letters, in table order; the first of equal letters takes the acts.
    QHash<QString, int> lettres;
    {
        Database base(Bases::CodeSecuSociale());
        base.forEachRow(QStringLiteral("select Code from CodesSS where Code <> ''"), {}, [&](const Row& r) {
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
    if (!c.caisse.isEmpty()) {
        patients.emplace();
        Database base(Bases::Patient());
        base.forEachRow(QStringLiteral("select Cptid from TabPat where CAM = ?"), {Variant(c.caisse)},
                        [&](const Row& r) { patients->insert(r.value(0).toLong()); });
    }

    Params p{Variant(c.fin), Variant(c.debut)};
    QString sql = QStringLiteral(
        "select MontantEuros, CodeSecu, Coefficient, Codefamille, CodeSoin, NumPatient from Actes "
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
        if (patients && (r.isNull(5) || !patients->contains(r.value(5).toLong()))) return;
        const std::optional<Currency> montant = LitMontantJournee(r.text(0));
        const std::optional<Currency> coef = LitMontantJournee(r.text(2));
        const std::optional<long long> famille = LitFamille(r.text(3));
        const QString lettre = r.text(1);
        int type = 0;
        if (lettre == QLatin1String("TO"))
            type = 2;
        else if (famille && ((*famille >= 6 && *famille <= 12) || *famille == 14))
            type = 1;
        Ajoute(s.types[type], coef, std::nullopt);
        if (montant) s.types[type].montant += *montant;
        ++s.types[type].nombre;
        if (montant) s.types[4].montant += *montant;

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
                }
            }
        }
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
    std::erase_if(s.codes, [](const LigneStatistique& l) { return l.libelle.trimmed().isEmpty(); });
    return s;
}

QStringList LitCaissesStats() {
    QStringList caisses;
    Database base(Bases::Patient());
    base.forEachRow(QStringLiteral("select distinct CAM from TabPat"), {}, [&](const Row& r) {
        const QString c = r.text(0);
        if (!c.trimmed().isEmpty() && !caisses.contains(c)) caisses << c;
    });
    std::sort(caisses.begin(), caisses.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return caisses;
}

std::optional<QString> LitNomPraticienStats(long long praticien) {
    std::optional<QString> nom;
    Database base(Bases::Param());
    base.forEachRow(QStringLiteral("select Nom, Prenom from Praticien where clng(codeprat) = ?"), {Variant(praticien)},
                    [&](const Row& r) {
                        if (!nom) nom = r.text(0) + u' ' + r.text(1);
                    });
    return nom;
}
