/*
 * Serves two separate needs from the same table of requests: the listing of those due for a
 * follow-up, and the statistics by state and semester. In both, the reading of rows is kept apart
 * from a calculation that works on plain structures and needs no database. The listing's reader
 * calls its calculation itself, then looks up the patients' names; for the statistics the window
 * chains the read, the count and the conversion to texts.
 */
#include "ortho/SuiviDemandes.h"

#include "common/donnees/Bases.h"
#include "common/textes/Dates.h"
#include "platform/db/Database.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace ortho {

using platform::Variant;
using platform::db::Database;

namespace {

// A stored number read as a whole number; nothing when it is none (blank, a word).
std::optional<int> entierStat(const QString& t) {
    // The whole trimmed text has to be a number: " 01 " gives 1, while "1a" and a blank give
    // nothing.
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// In the order of the grid rows: row l takes the label at l - 1.
const char* const LibellesStat[5] = {"Actif", "Surveillance", "Contention", "Autres", "Clôturé"};

}  // namespace

// Works in two passes, because the highest number of a group is known once all the requests have
// been seen. The second pass drops lower numbers before it looks at the state, so a closed latest
// request leaves its group out and no earlier one takes its place: with request 1 open and request
// 2 closed, nothing is due.
std::vector<DemandeASuivre> CalculeDemandesASuivre(const std::vector<DemandeASuivre>& demandes, long long debut,
                                                   long long fin) {
    std::map<std::pair<long long, long long>, long long> derniere;
    for (const DemandeASuivre& d : demandes) {
        auto [it, nouveau] = derniere.try_emplace({d.NumPatient, d.NumGroupe}, d.NumDemande);
        if (!nouveau) it->second = std::max(it->second, d.NumDemande);
    }
    std::vector<DemandeASuivre> r;
    for (const DemandeASuivre& d : demandes) {
        if (d.NumDemande != derniere[{d.NumPatient, d.NumGroupe}]) continue;
        if (d.EstModifiable == QLatin1String("C")) continue;
        bool ok = false;
        const long long date = d.DateDoc.trimmed().toLongLong(&ok);
        // Both bounds are included.
        if (!ok || date < debut || date > fin) continue;
        r.push_back(d);
    }
    // The dates are compared as text, which for "yyyymmdd" is also the order of time. The stable
    // sort keeps requests of the same date in the order they were read.
    std::stable_sort(r.begin(), r.end(),
                     [](const DemandeASuivre& a, const DemandeASuivre& b) { return a.DateDoc > b.DateDoc; });
    return r;
}

std::vector<QStringList> LitDemandesASuivre(const QStringList& codes, const QDate& debut, const QDate& fin) {
    std::vector<QStringList> lignes;
    // Without a code the query would end in "in ()", which is not valid SQL.
    if (codes.isEmpty()) return lignes;
    // A request falls due six months after its document date, so the typed period is moved back
    // six months and turned into a number comparable with DateDoc. A bound of 31/08/2023 becomes
    // 28/02/2023, as addMonths stops at the month's last day, then 20230228.
    const auto inversee = [](const QDate& d) {
        return common::DateVersInversee(d.addMonths(-6).toString(QStringLiteral("dd/MM/yyyy"))).toLongLong();
    };
    QString marques;
    platform::db::Params valeurs;
    // One marker per code, with the values bound in the same order: three codes give "?, ?, ?".
    for (const QString& c : codes) {
        marques += marques.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        valeurs.emplace_back(c);
    }
    std::vector<DemandeASuivre> lues;
    {
        // The inner block ends this connection's life before the patients' base is opened.
        Database db(common::Bases::DepOrtho());
        db.forEachRow(QStringLiteral("select NumPrat, NumPatient, NumGroupe, NumDemande, DateDoc, EstModifiable "
                                     "from Feuille where NumPrat in (") +
                          marques + QLatin1Char(')'),
                      valeurs, [&](const platform::db::Row& r) {
                          lues.push_back({r.text(0), r.value(1).toLong(), r.value(2).toLong(), r.value(3).toLong(),
                                          r.text(4), r.text(5)});
                      });
    }
    const std::vector<DemandeASuivre> dues = CalculeDemandesASuivre(lues, inversee(debut), inversee(fin));
    if (dues.empty()) return lignes;
    Database patients(common::Bases::Patient());
    for (const DemandeASuivre& d : dues) {
        bool trouve = false;
        QString nom, prenom;
        patients.forEachRow(QStringLiteral("select Nom, Prenom from TabPat where Cptid = ?"), {Variant(d.NumPatient)},
                            [&](const platform::db::Row& r) {
                                // Keeps the first row should the key bring back several.
                                if (trouve) return;
                                trouve = true;
                                nom = r.text(0);
                                prenom = r.text(1);
                            });
        // A request whose patient is not in TabPat gets no line.
        if (!trouve) continue;
        // The number shown is that of the request to be made: a latest request 3 gives 4.
        lignes.push_back({d.NumPrat, nom, prenom, QString::number(d.NumPatient), QString::number(d.NumGroupe),
                          QString::number(d.NumDemande + 1), common::InverseeVersDate(d.DateDoc)});
    }
    return lignes;
}

ComptesStatOrtho CalculeStatOrtho(const std::vector<LigneStatOrtho>& demandes, const QString& codePraticien) {
    ComptesStatOrtho c;
    auto& k = c.cellules;
    const auto praticien = entierStat(codePraticien);
    // This guard also matters for the comparison below: two empty optionals are equal, so a blank
    // code would otherwise match the requests whose NumPrat is no number.
    if (!praticien) return c;
    for (const LigneStatOrtho& d : demandes) {
        if (entierStat(d.NumPrat) != praticien) continue;
        if (d.EstModifiable == QLatin1String("C")) {
            // A closed request goes straight to the total column, before its phase is looked at.
            ++k[5][7];
            continue;
        }
        if (d.EstModifiable != QLatin1String("O")) continue;
        const QString& phase = d.TraitOrtho;
        if (phase == QLatin1String("DEBUT")) {
            ++k[1][1];
        } else if (phase == QLatin1String("SUITE")) {
            const auto s = entierStat(d.SuiteNumSemestre);
            // The semester is the column number: "3" adds to k[1][3]. Semester 1 is refused here
            // because column 1 belongs to DEBUT, and the upper limit keeps column 7 for the total.
            if (s && *s >= 2 && *s <= 6) ++k[1][*s];
        } else if (phase == QLatin1String("SURVEILLANCE")) {
            ++k[2][7];
        } else if (phase == QLatin1String("CONTENTION")) {
            const auto a = entierStat(d.ContentionNumAnnee);
            if (a && (*a == 1 || *a == 2)) ++k[3][*a];
        } else if (phase == QLatin1String("AUTRES")) {
            ++k[4][7];
        }
    }
    // Rows 1 and 3 get their totals from their columns; rows 2, 4 and 5 were counted directly in
    // column 7 and must not be summed again.
    for (int col = 1; col <= 6; ++col) k[1][7] += k[1][col];
    k[3][7] = k[3][1] + k[3][2];
    return c;
}

// Reads the requests of all practitioners. The choice is left to CalculeStatOrtho, which compares
// numbers, since a text condition on NumPrat would separate "1" from "01".
std::vector<LigneStatOrtho> LitDemandesStatOrtho() {
    std::vector<LigneStatOrtho> d;
    platform::db::Database db(common::Bases::DepOrtho());
    db.forEachRow(QStringLiteral("select NumPrat, EstModifiable, TraitOrtho, SuiteNumSemestre, ContentionNumAnnee "
                                 "from Feuille"),
                  {}, [&](const platform::db::Row& r) {
                      // The fields are filled by position: the select list and LigneStatOrtho must
                      // keep the same order.
                      d.push_back({r.text(0), r.text(1), r.text(2), r.text(3), r.text(4)});
                  });
    return d;
}

// Rows 2, 4 and 5 have a total alone and row 3 has just years 1 and 2. The window colours its
// cells by this same rule, so blanks and colours agree.
bool CelluleSansCompte(int ligne, int colonne) {
    if (colonne < 1 || colonne > 6) return false;
    if (ligne == 2 || ligne == 4 || ligne == 5) return true;
    return ligne == 3 && colonne >= 3;
}

std::array<QStringList, 5> TextesStatOrtho(const ComptesStatOrtho& comptes) {
    std::array<QStringList, 5> t;
    for (int l = 1; l <= 5; ++l) {
        QStringList& r = t[l - 1];
        r << QString::fromUtf8(LibellesStat[l - 1]);
        // A count of zero is written "0"; an empty text marks a cell that takes no count.
        for (int c = 1; c <= 7; ++c)
            r << (CelluleSansCompte(l, c) ? QString() : QString::number(comptes.cellules[l][c]));
    }
    return t;
}

}  // namespace ortho
