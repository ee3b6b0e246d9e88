/*
 * Reads and updates the appointment book, and exchanges the current patient with other programs
 * through small bases on the workstation. MetAJourCarnet adds columns that the queries here rely
 * on, so it has to succeed before they run on an older book. Appointment rows pass through one
 * column list and one converter, which turn stored texts into dates, times and patient numbers.
 * Most functions open their own base and close it before returning; database errors go to the
 * caller except where they are caught here. BasculePresent compares the row with what the user saw
 * before writing.
 */
#include "appointments/RendezVous.h"

#include "common/donnees/Bases.h"
#include "common/donnees/LigneLue.h"
#include "common/enregistrements/TableFields.h"
#include "common/programme/Session.h"
#include "common/textes/Dates.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/WriteCheck.h"
#include "platform/fs/Paths.h"

#include <QRegularExpression>

namespace appointments {

namespace Bases = common::Bases;
namespace BasesPoste = common::BasesPoste;

using common::DateVersInversee;

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

namespace carnet {

QDate LitDate(const QString& texte) {
    // Only the first ten characters count, so a time after the date is ignored: "09/03/2005
    // 08:30:00" gives 9 March 2005. The day-first form is tried before the ISO one, and a text
    // that fits neither gives an invalid date.
    const QString t = texte.trimmed();
    QDate d = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) d = QDate::fromString(t.left(10), Qt::ISODate);
    return d;
}

QTime LitHeure(const QString& texte) {
    // The pattern is tied to the end of the text, not to its start, so a date in front is skipped:
    // "30/12/1899 08:30:00" gives 08:30. Seconds are optional and count as 0 when absent. An
    // impossible hour such as "25:10" matches but gives an invalid QTime.
    static const QRegularExpression re(QStringLiteral("(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*$"));
    const auto m = re.match(texte.trimmed());
    if (!m.hasMatch()) return QTime();
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
}

QString MetAJourCarnet() {
    struct Passe {
        const char* table;
        const char* champ;
        int type;
        int taille;
    };
    // The passes run in this order, and a failure stops the upgrade with the columns of earlier
    // passes already handled. A size of 0 means that no size is handed over.
    static const Passe passes[] = {{"RDV", "DateInv", 10, 10}, {"Config", "Fauteuil", 3, 0}, {"RDV", "Fauteuil", 3, 0}};
    for (const Passe& p : passes) {
        Database db(Bases::CarnetRDV());
        common::DefinitionTable def{db, QString::fromLatin1(p.table)};
        bool modifiable = false;
        // A database error while asking is treated like a table that cannot be changed: modifiable
        // stays false and the user gets the message below. Errors raised elsewhere in this
        // function are not caught.
        try {
            modifiable = def.Updatable();
        } catch (const platform::db::DbError&) {}
        if (!modifiable) {
            db.close();
            return QStringLiteral("Erreur ajout de champ dans la base ") + QString::fromLatin1(p.table);
        }
        common::ModifieChampTable(def, QStringLiteral("APPEND"), QString::fromLatin1(p.champ), Variant(p.type),
                                  p.taille ? Variant(p.taille) : Variant());
        db.close();
    }

    Database db(Bases::CarnetRDV());
    // The rows are collected first and updated once the reading is over, so that the table is not
    // changed under an open query.
    std::vector<std::pair<qint64, QString>> aRemplir;
    db.forEachRow(QStringLiteral("select RefRDV, Date1 from RDV where DateInv is null or DateInv = ''"), {},
                  [&](const platform::db::Row& r) {
                      const QDate d = LitDate(r.text(1));
                      // A row whose Date1 cannot be read is left without a DateInv, and so stays
                      // out of the searches by date range.
                      if (d.isValid())
                          aRemplir.emplace_back(r.value(0).toLong(),
                                                DateVersInversee(d.toString(QStringLiteral("dd/MM/yyyy"))));
                  });
    // Structure upgrade of the book: predicate updates of empty columns.
    const platform::db::WriteWithoutComparison sansComparaisonMiseAJour(
        platform::db::NoComparisonNeeded::Upgrade, {QStringLiteral("RDV"), QStringLiteral("Config")});
    // The condition on DateInv is repeated in the update, so a value written by someone else since
    // the read is kept.
    for (const auto& [ref, inv] : aRemplir)
        db.execute(QStringLiteral("update RDV set DateInv = ? where RefRDV = ? and (DateInv is null or DateInv = '')"),
                   {inv, Variant(ref)});
    // The chair filters compare with a number, which a null never equals; rows without a chair
    // therefore become chair 0.
    db.execute(QStringLiteral("update RDV set Fauteuil = 0 where Fauteuil is null"));
    db.execute(QStringLiteral("update Config set Fauteuil = 0 where Fauteuil is null"));
    db.close();
    return QString();
}

std::optional<common::ReglageChemins> LitCheminsCarnet() {
    try {
        return common::LitChemins();
    } catch (const platform::db::DbError&) {
        return std::nullopt;
    }
}

// Number 0 and no number are made the same here, so callers have a single "no patient" case to
// test.
std::optional<common::NumeroPatient> PatientDuRDV(std::optional<common::NumeroPatient> n) {
    return n && n->valeur() != 0 ? n : std::nullopt;
}

Passation LitPassation() {
    Passation p;
    // A missing base is a normal case: the result is then the default Passation, without patient
    // or practitioner.
    if (!platform::fs::fileExists(BasesPoste::PatientCarnetRDV())) return p;
    Database db(BasesPoste::PatientCarnetRDV());
    {
        // The inner blocks make sure that each recordset is closed and destroyed before the base
        // it came from is closed. Only the first row of each table is read.
        Recordset rs = db.openRecordset(QStringLiteral("select * from LePatient"));
        // A row with the number 0 is Molvex's "no patient"; a number that is none (Null, "12,5") too.
        p.NumPatient =
            rs.eof() ? std::nullopt : PatientDuRDV(common::LitNumeroPatient(rs, QStringLiteral("NumPatient")));
        // The names are taken only with a usable number, so a name never goes out without its
        // patient.
        if (p.NumPatient) {
            p.NomPatient = rs.field(QStringLiteral("NomPatient")).toText();
            p.PrenomPatient = rs.field(QStringLiteral("PrenomPatient")).toText();
        }
        rs.close();
    }
    {
        Recordset rs = db.openRecordset(QStringLiteral("select * from LePraticien"));
        if (!rs.eof()) p.NumPraticien = rs.field(QStringLiteral("NumPraticien")).toText().trimmed();
        rs.close();
    }
    db.close();
    return p;
}

std::vector<Praticien> LitPraticiens() {
    std::vector<Praticien> v;
    Database db(Bases::Param());
    db.forEachRow(QStringLiteral("select codeprat, Nom, Prenom, Word from Praticien"), {},
                  [&](const platform::db::Row& r) {
                      v.push_back({r.text(0).trimmed(), r.text(1), r.text(2), r.text(3)});
                  });
    db.close();
    return v;
}

namespace {

ConfigEnregistree litConfig(const platform::db::Row& r) {
    // Columns are found by name because the queries use "select *"; their order in the table does
    // not matter, but a renamed column would break this.
    const auto col = [&](const char* nom) { return r.value(r.columnIndex(QString::fromLatin1(nom))); };
    ConfigEnregistree e;
    e.NomConfig = col("NomConfig").toText();
    e.DefaultConfig = col("DefaultConfig").toBool();
    e.Fauteuil = int(col("Fauteuil").toLong());
    Configuration& c = e.config;
    c.NomConfig = e.NomConfig;
    // The chair is kept twice, as a number in the record and as text in the configuration.
    c.FauteuilEnCours = QString::number(e.Fauteuil);
    c.NbJoursAffiches = int(col("NbJours").toLong());
    static const char* const affich[] = {"LunAffich", "MarAffich", "MerAffich", "JeuAffich",
                                         "VenAffich", "SamAffich", "DimAffich"};
    static const char* const grise[] = {"LunGrise", "MarGrise", "MerGrise", "JeuGrise",
                                        "VenGrise", "SamGrise", "DimGrise"};
    // Both name lists must run from Monday to Sunday, since index i is also the weekday in
    // JoursAffiches and JoursGrises.
    for (int i = 0; i < 7; ++i) {
        c.JoursAffiches[std::size_t(i)] = int(col(affich[i]).toLong());
        c.JoursGrises[std::size_t(i)] = int(col(grise[i]).toLong());
    }
    c.JourRepos = int(col("JourRepos").toLong());
    c.IntervalleMinutes = int(col("Intervalle").toLong());
    c.HeureMatinDebut = LitHeure(col("HeureMatDebut").toText());
    c.HeureMatinFin = LitHeure(col("HeureMatFin").toText());
    c.HeureApresMidiDebut = LitHeure(col("HeurePMDebut").toText());
    c.HeureApresMidiFin = LitHeure(col("HeurePMFin").toText());
    return e;
}

std::vector<ConfigEnregistree> litConfigs(const QString& sql, const platform::db::Params& params) {
    std::vector<ConfigEnregistree> v;
    Database db(Bases::CarnetRDV());
    db.forEachRow(sql, params, [&](const platform::db::Row& r) { v.push_back(litConfig(r)); });
    db.close();
    return v;
}

// The text becomes a number to match clng() in the queries: " 12 " gives 12. A text that is not a
// number gives 0 rather than an error.
Variant numeroRendezVous(const QString& texte) { return Variant(qint64(texte.trimmed().toLongLong())); }

}  // namespace

std::vector<ConfigEnregistree> LitConfigsPraticien(const QString& numPraticien) {
    return litConfigs(QStringLiteral("select * from Config where clng(NumPraticien) = ?"), {numeroRendezVous(numPraticien)});
}

// "Défaut" is looked up by name alone, whatever the practitioner and chair. With any other name
// the search goes by practitioner and chair, and the name itself plays no part. If several rows
// match, the first is used; if none does, enForce keeps its former content.
bool ChargeConfiguration(const QString& nom, int fauteuil, const QString& numPraticien, Configuration& enForce) {
    const auto v =
        nom == QStringLiteral("Défaut")
            ? litConfigs(QStringLiteral("select * from Config where NomConfig = ?"), {nom})
            : litConfigs(QStringLiteral("select * from Config where clng(NumPraticien) = ? and clng(Fauteuil) = ?"),
                         {numeroRendezVous(numPraticien), Variant(fauteuil)});
    if (v.empty()) return false;
    enForce = v.front().config;
    return true;
}

namespace {

// The one reading of an appointment row: its columns, in the order rendezVousDeLaLigne takes them.
const QString kColonnesRDV = QStringLiteral(
    "select RefRDV, Nom, Prenom, Telephone, Description, NumPatient, Date1, HeureDebut, HeureFin, NumPraticien, "
    "Fauteuil, Professionnel, Present from RDV ");

RendezVous rendezVousDeLaLigne(const platform::db::Row& r) {
    RendezVous x;
    x.RefRDV = static_cast<qint64>(r.value(0).toLong());
    x.Nom = r.text(1);
    x.Prenom = r.text(2);
    x.Telephone = r.text(3);
    x.Description = r.text(4);
    x.NumPatient = PatientDuRDV(common::LitNumeroPatient(r, 5));
    x.Date1 = LitDate(r.text(6));
    x.HeureDebut = LitHeure(r.text(7));
    x.HeureFin = LitHeure(r.text(8));
    x.NumPraticien = r.text(9);
    x.Fauteuil = int(r.value(10).toLong());
    x.Professionnel = r.value(11).toBool();
    x.Present = r.value(12).toBool();
    return x;
}

}  // namespace

// Both days are included. The order by DateInv works as a date order because the text starts with
// the year.
std::vector<RendezVous> LitRendezVous(const QDate& du, const QDate& au, const QString& numPraticien, int fauteuil) {
    std::vector<RendezVous> v;
    Database db(Bases::CarnetRDV());
    platform::db::Params p = {DateVersInversee(du.toString(QStringLiteral("dd/MM/yyyy"))),
                              DateVersInversee(au.toString(QStringLiteral("dd/MM/yyyy"))), numeroRendezVous(numPraticien)};
    // Parameters are bound by position: the chair comes last, both here and in the clause added
    // below. The two tests must stay identical, or the number of values would no longer match the
    // number of question marks.
    if (fauteuil != kTousFauteuils) p.push_back(Variant(fauteuil));
    db.forEachRow(kColonnesRDV + QStringLiteral("where DateInv >= ? and DateInv <= ? and clng(NumPraticien) = ?%1 "
                                                "order by DateInv, HeureDebut")
                                     .arg(fauteuil != kTousFauteuils ? QStringLiteral(" and clng(Fauteuil) = ?")
                                                                     : QString()),
                  p, [&](const platform::db::Row& r) { v.push_back(rendezVousDeLaLigne(r)); });
    db.close();
    return v;
}

// Uses the caller's open base and leaves it open, so the read can take part in work already under
// way there. The result is nullopt when no row has this key.
std::optional<RendezVous> LitRDV(Database& db, qint64 refRDV) {
    std::optional<RendezVous> lu;
    db.forEachRow(kColonnesRDV + QStringLiteral("where RefRDV = ?"), {Variant(static_cast<long long>(refRDV))},
                  [&](const platform::db::Row& r) { lu = rendezVousDeLaLigne(r); });
    return lu;
}

std::optional<RendezVous> LitRDV(qint64 refRDV) {
    Database db(Bases::CarnetRDV());
    std::optional<RendezVous> lu = LitRDV(db, refRDV);
    db.close();
    return lu;
}

// Times are compared to the minute, so 09:00:00 and 09:00:30 count as equal. Key, practitioner,
// chair, professional flag and arrival mark are left out: two appointments that differ only in
// these are the same here.
bool MemeRDV(const RendezVous& a, const RendezVous& b) {
    const auto minute = [](const QTime& t) { return QTime(t.hour(), t.minute()); };
    return a.Nom == b.Nom && a.Prenom == b.Prenom && a.Telephone == b.Telephone && a.Description == b.Description &&
           a.NumPatient == b.NumPatient && a.Date1 == b.Date1 && minute(a.HeureDebut) == minute(b.HeureDebut) &&
           minute(a.HeureFin) == minute(b.HeureFin);
}

bool EcritPatientRendu(common::NumeroPatient numPatient) {
    Database db(BasesPoste::ChangePatient());
    bool ecrit = false;
    db.inWriteTransaction([&] {
        Recordset rs = db.openRecordset(QStringLiteral("select * from Carnet"));
        // Only an existing row is changed, none is added: with an empty table nothing is written
        // and the result is false.
        if (!rs.eof()) {
            rs.edit();
            rs.setField(QStringLiteral("NumPatient"), Variant(numPatient.valeur()));
            rs.update();
            ecrit = true;
        }
        rs.close();
    });
    db.close();
    return ecrit;
}

// Returns the new arrival mark, or nullopt when nothing was written: no key, row gone, or row
// changed since it was shown. The caller should then read the book again instead of assuming the
// mark was switched.
std::optional<bool> BasculePresent(const RendezVous& attendu) {
    if (!attendu.RefRDV) return std::nullopt;
    Database db(Bases::CarnetRDV());
    std::optional<bool> resultat;
    // The read, the comparison and the write share one transaction, so that the row checked is the
    // row written.
    db.inWriteTransaction([&] {
        Recordset rs = db.openRecordset(QStringLiteral("select * from RDV where RefRDV = ?"),
                                        {Variant(static_cast<long long>(*attendu.RefRDV))});
        if (!rs.eof()) {
            const bool present = rs.field(QStringLiteral("Present")).toBool();
            // The appointment as the book showed it: its names, times and arrival mark.
            RendezVous maintenant = attendu;
            maintenant.Nom = rs.field(QStringLiteral("Nom")).toText();
            maintenant.Prenom = rs.field(QStringLiteral("Prenom")).toText();
            maintenant.HeureDebut = LitHeure(rs.field(QStringLiteral("HeureDebut")).toText());
            maintenant.HeureFin = LitHeure(rs.field(QStringLiteral("HeureFin")).toText());
            maintenant.Present = present;
            const bool inchange =
                common::VerifieValeursLues(db, maintenant, attendu, [](const RendezVous& a, const RendezVous& b) {
                    // The arrival mark is part of the comparison so that two stations do not undo
                    // each other: if both saw false and the first wrote true, the second finds a
                    // difference and writes nothing. Unlike MemeRDV, the times must agree to the
                    // second.
                    return a.Nom == b.Nom && a.Prenom == b.Prenom && a.HeureDebut == b.HeureDebut &&
                           a.HeureFin == b.HeureFin && a.Present == b.Present;
                }) == common::EtatLigneLue::LigneInchangee;
            if (inchange) {
                rs.edit();
                rs.setField(QStringLiteral("Present"), !present);
                rs.update();
                resultat = !present;
            }
        }
        rs.close();
    });
    db.close();
    return resultat;
}

}  // namespace carnet

}  // namespace appointments
