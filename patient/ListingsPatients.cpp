/*
 * Reads and writes what the listing windows need, from the shared bases and the workstation's own.
 * The searches build one SQL text with its bound values, or collect patient numbers from one base
 * and filter another with them, and turn each row into a LigneListing through a fixed column
 * order. The log readers go through one helper that copies the columns as text, so the order of a
 * select is the order its caller receives. Corrections and the trimming of the viewed log write
 * through a UnitOfWork, and their changes hold only once commit is reached.
 */
#include "patient/ListingsPatients.h"
#include "patient/Patient.h"

#include "common/donnees/Bases.h"
#include "common/programme/Session.h"
#include "common/textes/Dates.h"
#include "platform/db/Database.h"
#include "platform/db/UnitOfWork.h"
#include "platform/db/WriteCheck.h"

#include <QRegularExpression>
#include <unordered_set>

namespace patient {

namespace Bases = common::Bases;
namespace BasesPoste = common::BasesPoste;
using platform::Variant;
using platform::db::Database;
using platform::db::Params;
using platform::db::Row;

namespace {

// The order is a contract: ligneListing reads these twelve columns by position, 0 to 11. The log's
// select in LitListingCriteres repeats the same order with its own names, so a column added or
// moved here must move in both other places.
const QString kChampsTabPat = QStringLiteral(
    "cptid, Nom, Prenom, Adresse1, Adresse2, CodePostal, Ville, DateDerLg, Telephone, NumeroSS, DateNais, portable");

// "yyyymmdd" as the listing shows it; empty for a patient never seen (null, empty or blanks).
QString derniereVisite(const Row& r, int i) {
    // The stored day is sortable text, and blanks count as no visit, so they are not passed to the
    // conversion.
    const QString t = r.text(i);
    if (t.trimmed().isEmpty()) return QString();
    return common::InverseeVersDate(t);
}

// A row read with kChampsTabPat (or the log's equivalent); `numeroSS` false: the log's rows show none.
LigneListing ligneListing(const Row& r, bool numeroSS = true) {
    // Positions follow kChampsTabPat. Column 0 is kept twice, as text for matching and showing,
    // and as the number common::LitNumeroPatient makes of it.
    LigneListing l;
    l.cptid = r.text(0);
    l.numero = common::LitNumeroPatient(r, 0);
    l.nom = r.text(1);
    l.prenom = r.text(2);
    l.adresse = r.text(3) + QLatin1Char('\t') + r.text(4);
    l.codePostal = r.text(5);
    l.ville = r.text(6);
    l.dateDerLg = derniereVisite(r, 7);
    l.telephone = r.text(8);
    if (numeroSS) l.numeroSS = r.text(9);
    l.dateNais = r.text(10);
    l.portable = r.text(11);
    return l;
}

// A select under construction. The first clause is joined with " where " and the following ones
// with " and ", judged by the text already built. Values are pushed in the order of the clause's
// question marks, so each call must give as many values as its clause has marks.
struct Requete {
    QString sql;
    Params params;
    void ajoute(const QString& clause, std::initializer_list<Variant> valeurs) {
        sql += (sql.contains(QStringLiteral(" where ")) ? QStringLiteral(" and ") : QStringLiteral(" where ")) + clause;
        for (const Variant& v : valeurs) params.push_back(v);
    }
};

// True for text that reads whole as a number once trimmed: "75001" passes, "75 bis" and an empty
// text do not.
bool estNombre(const QString& t) {
    bool ok = false;
    t.trimmed().toDouble(&ok);
    return ok;
}

}  // namespace

// Searches one of two sources, the created-patients log or TabPat, and adds a clause for each
// criterion given. The result comes by name and is empty when nobody matches.
std::vector<LigneListing> LitListingCriteres(const CriteresListing& c) {
    // A last-visit date wins: when both dates are given, the search runs on TabPat and the
    // creation date is not used.
    const bool journal = !c.derniereVisite && c.creation;
    Requete q;
    if (journal) {
        q.sql = QStringLiteral(
            "select NumPatient, Nom, Prenom, Adresse1, Adresse2, CodePostal, Ville, DateDerLg, telephone, NumeroSS, "
            "DateNais, Portable from LesPatients");
        // Days written "yyyymmdd" sort as text in date order, so a plain comparison is enough; the
        // day itself is included.
        q.ajoute(QStringLiteral("DateCréationFicheInv >= ?"), {Variant(*c.creation)});
    } else {
        q.sql = QStringLiteral("select ") + kChampsTabPat + QStringLiteral(" from TabPat");
        // Without a last-visit date nonVus changes nothing. With "20240310", a patient last seen
        // that very day is in neither list, as both comparisons are strict.
        if (c.derniereVisite)
            q.ajoute(c.nonVus ? QStringLiteral("DateDerLg < ?") : QStringLiteral("DateDerLg > ?"),
                     {Variant(*c.derniereVisite)});
    }
    // Each bound is compared with as many first letters of the name as it has itself. From "b" to
    // "du", "Dubois" gives "D" >= "B" and "DU" <= "DU" and is listed, while "Dynam" gives "DY" and
    // is not.
    if (!c.touteLaListe) {
        const QString de = c.lettre.toUpper(), a = c.lettre2.toUpper();
        if (c.lettre == c.lettre2)
            q.ajoute(QStringLiteral("ucase(left(Nom, ?)) = ?"), {Variant(qlonglong(de.size())), Variant(de)});
        else
            q.ajoute(QStringLiteral("ucase(left(Nom, ?)) >= ? and ucase(left(Nom, ?)) <= ?"),
                     {Variant(qlonglong(de.size())), Variant(de), Variant(qlonglong(a.size())), Variant(a)});
    }
    // Fund and telephone narrow the TabPat search only; a search of the log leaves both out.
    if (!journal && !c.cam.isEmpty()) q.ajoute(QStringLiteral("ucase(Cam) = ?"), {Variant(c.cam.toUpper())});
    if (!journal && !c.telephone.isEmpty())
        q.ajoute(QStringLiteral("ucase(Telephone) = ?"), {Variant(c.telephone.toUpper())});
    // A post code that is no number adds no clause, so the search goes on as if the box were
    // empty.
    if (!c.codePostal.isEmpty() && estNombre(c.codePostal))
        q.ajoute(QStringLiteral("CodePostal = ?"), {Variant(c.codePostal)});
    if (!c.ville.isEmpty()) q.ajoute(QStringLiteral("ucase(Ville) = ?"), {Variant(c.ville.toUpper())});
    const QString praticien = c.praticien.trimmed();
    // The log has no practitioner: the patient's own, from TabPat.
    std::optional<std::unordered_set<QString>> duPraticien;
    // For the log, the practitioner's patients are first gathered from TabPat, which sits in
    // another base, and the rows are filtered as they are read.
    if (!praticien.isEmpty()) {
        if (journal) {
            // The set is created even if no patient is found. An empty set lets no row through,
            // whereas an absent one means that no practitioner was asked for.
            duPraticien.emplace();
            Database p(Bases::Patient());
            p.forEachRow(QStringLiteral("select cptid from TabPat where NumPraticien = ?"), {Variant(praticien)},
                         [&](const Row& r) { duPraticien->insert(r.text(0)); });
        } else {
            q.ajoute(QStringLiteral("NumPraticien = ?"), {Variant(praticien)});
        }
    }
    // Added last, since every clause must stand before the sort.
    q.sql += QStringLiteral(" order by Nom");

    std::vector<LigneListing> lignes;
    Database db(journal ? Bases::ListingPatientsCrees() : Bases::Patient());
    db.forEachRow(q.sql, q.params, [&](const Row& r) {
        // Log rows are matched on the text of the number, NumPatient here against cptid in the
        // set.
        if (duPraticien && !duPraticien->count(r.text(0))) return;
        lignes.push_back(ligneListing(r, !journal));
    });
    return lignes;
}

// Works in two passes because acts and patients are in separate bases: the numbers are collected
// from Actes, then TabPat is read by name and filtered with them.
std::vector<LigneListing> LitListingActes(const QString& depuisInverse, std::optional<common::CodePraticien> praticien,
                                          const QString& codeActe) {
    std::unordered_set<long long> numeros;
    {
        QString sql = QStringLiteral("select NumPatient, NumPraticien from Actes where DateActe >= ?");
        Params p{Variant(depuisInverse)};
        if (!codeActe.isEmpty()) {
            sql += QStringLiteral(" and CodeSoin = ?");
            p.push_back(Variant(codeActe));
        }
        Database actes(Bases::Actes());
        actes.forEachRow(sql, p, [&](const Row& r) {
            if (r.isNull(0)) return;
            // The code is compared after LitCodePraticien has read it, not as raw text. A stored
            // code that cannot be read equals no practitioner and its act is left out.
            if (praticien && common::LitCodePraticien(r.text(1)) != praticien) return;
            // A set keeps each number once, so a patient with three acts since the date gives one
            // line.
            numeros.insert(r.value(0).toLong());
        });
    }
    std::vector<LigneListing> lignes;
    // With no act found, TabPat need not be read at all.
    if (numeros.empty()) return lignes;
    Database db(Bases::Patient());
    db.forEachRow(QStringLiteral("select ") + kChampsTabPat + QStringLiteral(" from TabPat order by Nom"), {},
                  [&](const Row& r) {
                      // The sort comes from the query; the set only decides who stays.
                      if (numeros.count(r.value(0).toLong())) lignes.push_back(ligneListing(r));
                  });
    return lignes;
}

// The day and month are compared as text with the first five characters of DateNais: for 5 March,
// "05/03" finds "05/03/1980".
std::vector<LigneListing> LitAnniversaires(const QDate& jour) {
    std::vector<LigneListing> lignes;
    Database db(Bases::Patient());
    db.forEachRow(QStringLiteral("select ") + kChampsTabPat +
                      QStringLiteral(" from TabPat where left(DateNais, 5) = ? order by Nom"),
                  {Variant(jour.toString(QStringLiteral("dd/MM")))}, [&](const Row& r) {
                      // A birth date still to come (a slip of the year) is no birthday, as the history's
                      // header shows no age nor greeting for it.
                      const QDate naissance = QDate::fromString(r.text(10).trimmed(), QStringLiteral("dd/MM/yyyy"));
                      // Only a valid later date is dropped. Somebody born on the day itself stays,
                      // and so does a date that does not read as dd/MM/yyyy, such as "05/03/80".
                      if (naissance.isValid() && naissance > jour) return;
                      lignes.push_back(ligneListing(r));
                  });
    return lignes;
}

namespace {
// The column name goes into the SQL text itself, as a name cannot be bound, so callers must pass
// fixed names and not typed text.
QStringList valeursNonVides(Database& db, const QString& champ) {
    QStringList l;
    db.forEachRow(QStringLiteral("select distinct(%1) from TabPat").arg(champ), {}, [&](const Row& r) {
        if (!r.text(0).trimmed().isEmpty()) l << r.text(0);
    });
    return l;
}
}  // namespace

// Fills the window's choosers from several bases, each opened in its own block and released before
// the next one.
ListesListing LitListesListing() {
    ListesListing l;
    {
        Database param(Bases::Param());
        param.forEachRow(QStringLiteral("select codeprat from Praticien"), {},
                         [&](const Row& r) { l.praticiens << r.text(0); });
    }
    {
        Database fisoin(Bases::Fisoin());
        // clng compares the practitioner as a number, so "1" and "01" both count as practitioner
        // 1.
        fisoin.forEachRow(QStringLiteral("select distinct(code) from FisoinParPrat where clng(numeroPraticien) = ?"),
                          {Variant(1)}, [&](const Row& r) { l.codesActes << r.text(0); });
    }
    {
        const ListesFiche f = LitListesFiche();
        l.patients = !f.cams.isEmpty();  // the fund list starts with its empty entry when TabPat has rows
        // Drops the leading empty entry that LitListesFiche puts in; on an empty list mid(1) is
        // empty too.
        l.cams = f.cams.mid(1);
        l.codesPostaux = f.codesPostaux;
        l.villes = f.villes;
    }
    {
        Database poste(BasesPoste::Param());
        poste.forEachRow(QStringLiteral("select distinct(codeprat) from Praticien"), {}, [&](const Row& r) {
            // A code LitCodePraticien cannot read is left out; the others are shown in its own
            // written form.
            if (const auto code = common::LitCodePraticien(r.text(0))) l.praticiensPoste << code->texte();
        });
    }
    return l;
}

// ---- Correction ----

ChoixCorrection LitChoixCorrection() {
    ChoixCorrection c;
    Database p(Bases::Patient());
    // Towns and post codes keep their blank values, so that these can be chosen for correction
    // too, after one empty entry put first. Titles and funds go through valeursNonVides instead.
    auto tous = [&](const QString& champ) {
        QStringList l{QString()};
        p.forEachRow(QStringLiteral("select distinct(%1) from TabPat").arg(champ), {},
                     [&](const Row& r) { l << r.text(0); });
        return l;
    };
    c.villes = tous(QStringLiteral("Ville"));
    c.codesPostaux = tous(QStringLiteral("CodePostal"));
    c.titres = QStringList{QString()} + valeursNonVides(p, QStringLiteral("Titre"));
    bool lignes = false;
    // One row is enough to set the flag, whatever its value, so the fund list stays without even
    // its empty entry only when TabPat has no rows.
    p.forEachRow(QStringLiteral("select distinct(Cam) from TabPat"), {}, [&](const Row&) { lignes = true; });
    c.cam = lignes;
    if (lignes) c.cams = QStringList{QString()} + valeursNonVides(p, QStringLiteral("Cam"));
    return c;
}

namespace {
// The only columns a correction may name. The name is written into the SQL text, so this list is
// what keeps other text out of it; both functions below skip a correction whose column is not
// here.
const QStringList kChampsCorriges{QStringLiteral("Titre"), QStringLiteral("CodePostal"), QStringLiteral("Ville"),
                                  QStringLiteral("Cam")};
}

// Each correction is counted on the table as it stands, before any of them is applied. A value
// borne by no row adds 0.
long long CompteCorrections(const std::vector<Correction>& corrections) {
    long long n = 0;
    Database p(Bases::Patient());
    for (const Correction& c : corrections) {
        if (!kChampsCorriges.contains(c.champ)) continue;
        n += p.scalar(QStringLiteral("select count(*) from TabPat where %1 = ?").arg(c.champ), {Variant(c.ancienne)})
                 .toLong();
    }
    return n;
}

long long EnregistreCorrections(const std::vector<Correction>& corrections) {
    long long n = 0;
    platform::db::UnitOfWork u({Bases::Patient()});
    // The post-code and town corrections: predicate updates that name the old value.
    const platform::db::WriteWithoutComparison sansComparaisonCorrections(platform::db::NoComparisonNeeded::Predicate,
                                                                          {QStringLiteral("TabPat")});
    Database& p = u.base(Bases::Patient());
    // Corrections run in list order and each sees the result of the one before. With "Lyo" to
    // "Lyon" and then "Lyon" to "Lyon 3", the first rows end as "Lyon 3" and are counted twice in
    // n.
    for (const Correction& c : corrections) {
        if (!kChampsCorriges.contains(c.champ)) continue;
        // Compared as the stored values are everywhere: case-blind, trailing blanks aside.
        n += p.execute(QStringLiteral("update TabPat set %1 = ? where %1 = ?").arg(c.champ),
                       {Variant(c.nouvelle), Variant(c.ancienne)});
    }
    u.commit();
    return n;
}

// ---- Logs ----

namespace {
// Readers of a LigneJournal go by position, 0 for DateCréationFiche to 13 for NumeroAuto. The
// created log's selects add Portable at 14 and NumeroSS at 15, so new columns belong after those.
const QString kColonnesJournal = QStringLiteral(
    "DateCréationFiche, DateCréationFicheInv, NumPatient, Nom, Prenom, telephone, Adresse1, Adresse2, CodePostal, "
    "Ville, DateNais, DateDerLg, MontantHis, NumeroAuto");

// The width of a line follows the query, not a fixed count, and the lines keep the query's order.
std::vector<LigneJournal> litJournal(const QString& base, const QString& sql, const Params& p, bool cree) {
    std::vector<LigneJournal> l;
    Database db(base);
    db.forEachRow(sql, p, [&](const Row& r) {
        LigneJournal j;
        for (int i = 0; i < r.columnCount(); ++i) j << r.text(i);
        l.push_back(std::move(j));
    });
    (void)cree;
    return l;
}
}  // namespace

// Newest means the highest NumeroAuto, not the latest date.
std::vector<LigneJournal> LitDerniersCrees() {
    return litJournal(Bases::ListingPatientsCrees(),
                      QStringLiteral("select TOP 100 ") + kColonnesJournal +
                          QStringLiteral(", Portable, NumeroSS from LesPatients order by NumeroAuto desc"),
                      {}, true);
}

// Unlike the reading of the latest ones, this has no limit of a hundred rows.
std::vector<LigneJournal> LitCreesEntre(const QString& de, const QString& a) {
    return litJournal(Bases::ListingPatientsCrees(),
                      QStringLiteral("select ") + kColonnesJournal +
                          QStringLiteral(", Portable, NumeroSS from LesPatients where DateCréationFicheInv >= ? and "
                                         "DateCréationFicheInv <= ? order by NumeroAuto desc"),
                      {Variant(de), Variant(a)}, true);
}

// The inner select names the 100 highest NumeroAuto and every other row goes: of 130 rows 30 are
// deleted, of 80 none.
long long LimiteFichesVisualisees() {
    platform::db::UnitOfWork u({Bases::ListingPatientsVisu()});
    Database& v = u.base(Bases::ListingPatientsVisu());
    // The list of records seen, trimmed to its hundred newest: a predicate delete.
    const platform::db::WriteWithoutComparison sansComparaisonListeTronquee(platform::db::NoComparisonNeeded::Predicate,
                                                                            {QStringLiteral("LesPatients")});
    // Everything older than the 100th newest row goes, counted and deleted inside one write.
    const long long n = v.execute(QStringLiteral(
        "delete from LesPatients where NumeroAuto not in (select TOP 100 NumeroAuto from LesPatients order by "
        "NumeroAuto desc)"));
    u.commit();
    return n;
}

// Carries its own limit, so it gives at most 100 rows even if LimiteFichesVisualisees has not run.
// The lines stop at NumeroAuto, without Portable and NumeroSS.
std::vector<LigneJournal> LitFichesVisualisees() {
    return litJournal(Bases::ListingPatientsVisu(),
                      QStringLiteral("select TOP 100 ") + kColonnesJournal +
                          QStringLiteral(" from LesPatients order by NumeroAuto desc"),
                      {}, false);
}

bool PatientExiste(common::NumeroPatient cptid) {
    Database db(Bases::Patient());
    return !db.scalar(QStringLiteral("select cptid from TabPat where Cptid = ?"), {Variant(cptid.valeur())}).isNull();
}

// ---- Appointments of a day ----

namespace {
// Takes the first hour and minutes found anywhere in the text and pads the hour: "9:05" gives
// "09:05" and "30/12/1899 14:30:00" gives "14:30". Text without such a pair gives an empty string.
QString heure(const QString& texte) {
    static const QRegularExpression re(QStringLiteral("(\\d{1,2}):(\\d{2})"));
    const auto m = re.match(texte);
    if (!m.hasMatch()) return QString();
    return QStringLiteral("%1:%2").arg(m.captured(1).toInt(), 2, 10, QLatin1Char('0')).arg(m.captured(2));
}
}  // namespace

// Gives one line per appointment, in order of start, whether or not its patient is found.
std::vector<LigneRDVJour> LitRendezVousDuJour(const QDate& jour, long long praticien) {
    struct RDV {
        Variant numPatient;
        std::optional<common::NumeroPatient> numero;  // NumPatient as read
        QString debut, fin, description, nom, prenom;
    };
    // The day's appointments are read whole first, so the diary's base is released before the
    // patients are looked up one by one.
    std::vector<RDV> rdvs;
    {
        Database carnet(Bases::CarnetRDV());
        carnet.forEachRow(QStringLiteral("select NumPatient, HeureDebut, HeureFin, Description, Nom, Prenom from RDV "
                                         "where DateInv = ? and NumPraticien = ? order by HeureDebut asc"),
                          {Variant(jour.toString(QStringLiteral("yyyyMMdd"))), Variant(praticien)}, [&](const Row& r) {
                              rdvs.push_back({r.value(0), common::LitNumeroPatient(r, 0), heure(r.text(1)),
                                              heure(r.text(2)), r.text(3), r.text(4), r.text(5)});
                          });
    }
    std::vector<LigneRDVJour> lignes;
    Database patients(Bases::Patient());
    for (const RDV& a : rdvs) {
        // Starts from what the appointment itself says; if TabPat has no such patient, the number
        // stays as read and numeroSS stays empty.
        LigneRDVJour l{a.numPatient.toText(), a.debut, a.fin, a.description, a.nom, a.prenom, QString()};
        // An empty or non-numeric number is no patient: nothing to look up.
        if (a.numero) {
            patients.forEachRow(QStringLiteral("select Nom, NumeroSS from TabPat where Cptid = ?"),
                                {Variant(a.numero->valeur())}, [&](const Row& r) {
                                    // The names are compared exactly, case included. When they
                                    // differ the number becomes "0", so the line no longer points
                                    // to that patient's record, while numeroSS keeps the value
                                    // read.
                                    l.numeroSS = r.text(1);
                                    if (r.text(0) != a.nom) l.numPatient = QStringLiteral("0");
                                });
        }
        lignes.push_back(std::move(l));
    }
    return lignes;
}

}  // namespace patient
