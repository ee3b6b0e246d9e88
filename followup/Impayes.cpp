/*
 * Holds the queries and writes behind the unpaid-fees window. LitImpayes does the main work: it
 * selects patients in their own database, then completes and narrows them in memory with the
 * reminder records and the latest acts, which are in other databases. The remaining functions are
 * short and open their own connection for one task. Those that change a record read and write
 * inside one transaction, so that a counter or a text is not altered on the strength of an
 * outdated reading.
 */
#include "followup/Impayes.h"

#include "common/donnees/Bases.h"
#include "common/programme/PatientOuvert.h"
#include "common/textes/Dates.h"
#include "platform/db/Database.h"
#include "platform/db/WriteCheck.h"

#include <QHash>
#include <QRegularExpression>

namespace followup {

namespace Bases = common::Bases;

using platform::Variant;
using platform::db::Database;
using platform::db::Params;
using platform::db::Row;

std::optional<double> LitSeuil(const QString& texte) {
    static const QRegularExpression nombre(QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    if (!nombre.match(texte).hasMatch()) return std::nullopt;
    QString t = texte.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
}

std::vector<LigneImpaye> LitImpayes(const CriteresImpayes& c) {
    QString sql = QStringLiteral(
        "select Nom,Prenom,Adresse1,Adresse2,cptid,CodePostal,Ville,DateDerLg,MontantHis,Cam from TabPat where ");
    Params p;
    if (c.nonVus) {
        // Dates are compared as "yyyymmdd" text. The bound is strict: a patient last seen on the
        // very date given is not listed.
        sql += QStringLiteral("DateDerLg < ?");
        p.push_back(c.dateNonVus);
    } else {
        // "Seen between": a patient seen on the end date is seen, today's too.
        sql += QStringLiteral("DateDerLg <= ? and DateDerLg > ?");
        p.push_back(c.dateDer);
        p.push_back(c.dateDeb);
    }
    if (!c.touteLaListe) {
        if (c.lettre == c.lettre2) {
            sql += QStringLiteral(" and ucase(left(Nom, ?)) = ?");
            p.push_back(Variant(static_cast<long long>(c.lettre.size())));
            p.push_back(c.lettre.toUpper());
        } else {
            // Only the beginning of the name is compared, cut to the length of each bound, which
            // makes the end bound inclusive. From "B" to "D", "DUPONT" is cut to "D" and kept;
            // compared whole, it would come after "D" and be lost. The values must be pushed in
            // the order of the question marks.
            sql += QStringLiteral(" and ucase(left(Nom, ?)) >= ? and ucase(left(Nom, ?)) <= ?");
            p.push_back(Variant(static_cast<long long>(c.lettre.size())));
            p.push_back(c.lettre.toUpper());
            p.push_back(Variant(static_cast<long long>(c.lettre2.size())));
            p.push_back(c.lettre2.toUpper());
        }
    }
    if (!c.cam.isEmpty()) {
        sql += QStringLiteral(" and ucase(Cam) = ?");
        p.push_back(c.cam.toUpper());
    }
    if (c.seuil) sql += QStringLiteral(" and (MontantHis is not null or MontantHis< 0) order by Nom");
    const double seuil = c.seuil.value_or(0.0);

    // Keeps the patient number as a number beside the display line, whose own copy is text,
    // because the two lookups below are keyed by it.
    struct Candidat {
        LigneImpaye l;
        long numero;
    };
    std::vector<Candidat> candidats;
    {
        Database db(Bases::Patient());
        db.forEachRow(sql, p, [&](const Row& r) {
            // Patients with no balance are dropped before the conversion, so that a missing amount
            // is not taken for a figure.
            if (r.isNull(8) || r.text(8).trimmed().isEmpty()) return;
            const double montant = r.value(8).toDouble();
            // A debt is negative, so the threshold changes sign: with 30, a balance of -45 is kept
            // and -20 is dropped.
            if (!(montant <= -seuil)) return;
            Candidat k;
            k.l.nom = r.text(0);
            k.l.prenom = r.text(1);
            k.l.adresse1 = r.text(2);
            k.l.adresse2 = r.text(3);
            k.l.cptid = r.text(4);
            k.l.codePostal = r.text(5);
            k.l.ville = r.text(6);
            k.l.derVisite = common::InverseeVersDate(r.text(7));
            k.l.solde = r.text(8);
            k.l.montant = montant;
            k.numero = long(r.value(4).toLong());
            candidats.push_back(std::move(k));
        });
    }
    // Reminder records and latest acts are read once for the whole list, not per patient.
    QHash<long, RelancePatient> relances;
    {
        Database db(Bases::RelancesKorsa());
        db.forEachRow(QStringLiteral("select NumPatient, NumRelance, DateRelance from Relances"), {},
                      [&](const Row& r) {
                          const long n = long(r.value(0).toLong());
                          if (relances.contains(n)) return;  // the first row of a patient counts
                          relances.insert(n, {true, long(r.value(1).toLong()), r.text(2)});
                      });
    }
    QHash<long, long> pratDernierActe;
    if (c.praticien) {
        Database db(Bases::Actes());
        db.forEachRow(
            QStringLiteral("select NumPatient, NumPraticien from Actes where NumActe in "
                           "(select max(NumActe) from Actes group by NumPatient)"),
            {}, [&](const Row& r) { pratDernierActe.insert(long(r.value(0).toLong()), long(r.value(1).toLong())); });
    }
    std::vector<LigneImpaye> v;
    v.reserve(candidats.size());
    for (Candidat& k : candidats) {
        if (c.praticien) {
            const auto it = pratDernierActe.constFind(k.numero);
            // With a practitioner chosen, a patient without any act is left out too, since nothing
            // links the two.
            if (it == pratDernierActe.cend() || *it != *c.praticien) continue;
        }
        const auto r = relances.constFind(k.numero);
        if (r != relances.cend()) {
            k.l.numRelance = r->numRelance;
            k.l.dateRelance =
                r->dateRelance.isEmpty() ? QStringLiteral("__/__/____") : common::InverseeVersDate(r->dateRelance);
        } else {
            k.l.dateRelance = QStringLiteral("__/__/____");
        }
        v.push_back(std::move(k.l));
    }
    return v;
}

// The first row read for the patient wins and later ones are ignored, as in LitImpayes. With no
// row, existe stays false.
RelancePatient LitRelance(long numPatient) {
    Database db(Bases::RelancesKorsa());
    RelancePatient r;
    db.forEachRow(QStringLiteral("select NumRelance, DateRelance from Relances where clng(NumPatient) = ?"),
                  {Variant(static_cast<long long>(numPatient))}, [&](const Row& row) {
                      if (r.existe) return;
                      r = {true, long(row.value(0).toLong()), row.text(1)};
                  });
    return r;
}

// Returns the number as stored after the change, for the caller to display. Reading and writing
// inside the same patient write keeps two users pressing "+" from both starting at the same value.
long ChangeNumRelance(common::NumeroPatient numPatient, int delta) {
    return common::EcritPourPatient(Bases::RelancesKorsa(), numPatient, [&](Database& db) {
        const Variant rowid =
            db.scalar(QStringLiteral("select rowid from Relances where clng(NumPatient) = ? order by rowid"),
                      {Variant(numPatient.valeur())});
        if (rowid.isNull()) {
            // A first "+" creates the record at 1; a first "-" creates it at 0, since the number
            // does not go below zero.
            const long n = delta > 0 ? 1 : 0;
            db.execute(QStringLiteral("insert into Relances (NumPatient, NumRelance) values (?, ?)"),
                       {Variant(numPatient.valeur()), Variant(static_cast<long long>(n))});
            return n;
        }
        long n = long(db.scalar(QStringLiteral("select NumRelance from Relances where rowid = ?"), {rowid}).toLong());
        // Going down stops at 0: 3 becomes 2, and 0 stays 0.
        n = delta > 0 ? n + 1 : (n > 0 ? n - 1 : 0);
        // The reminder level, a counter read and moved in the one transaction.
        const platform::db::WriteWithoutComparison sansComparaisonNiveau(
            platform::db::NoComparisonNeeded::ReadInTheWrite, {QStringLiteral("Relances")});
        db.execute(QStringLiteral("update Relances set NumRelance = ? where rowid = ?"),
                   {Variant(static_cast<long long>(n)), rowid});
        return n;
    });
}

QString LitTexteRelance() {
    Database db(Bases::Relance());
    return db.scalar(QStringLiteral("select LeTexte from TextePourRelance")).toText();
}

common::LigneSuivie LitLigneTexteRelance() {
    return common::LitLigneSuivie(
        {Bases::Relance(), QStringLiteral("TextePourRelance"), QString(), {}, {QStringLiteral("LeTexte")}, {}});
}

// Returns false, with nothing written, when the followed line no longer matches what was read. An
// empty text is stored as one space, and a null lue skips the comparison.
bool EnregistreTexteRelance(const QString& texte, const common::LigneSuivie* lue) {
    const QString t = texte.isEmpty() ? QStringLiteral(" ") : texte;
    Database db(Bases::Relance());
    return db.inWriteTransaction([&] {
        // The comparison is made inside the write transaction, so no other save can slip in
        // between the check and the update.
        if (lue && common::VerifieLignesSuivies(db, {*lue}) != common::EtatLigneLue::LigneInchangee) return false;
        const Variant rowid = db.scalar(QStringLiteral("select rowid from TextePourRelance order by rowid"));
        if (rowid.isNull())
            db.execute(QStringLiteral("insert into TextePourRelance (LeTexte) values (?)"), {t});
        else
            db.execute(QStringLiteral("update TextePourRelance set LeTexte = ? where rowid = ?"), {t, rowid});
        return true;
    });
}

QStringList LitCodesPraticiensImpayes() {
    QStringList v;
    Database db(Bases::Param());
    db.forEachRow(QStringLiteral("select codeprat from Praticien"), {}, [&](const Row& r) { v << r.text(0); });
    return v;
}

// Gives title, surname and first name separated by spaces, from the first matching row. An unknown
// code gives an empty text, on which the window leaves the displayed name alone.
QString LitNomPraticienImpayes(long code) {
    Database db(Bases::Param());
    QString nom;
    bool vu = false;
    db.forEachRow(QStringLiteral("select Titre, Nom, Prenom from Praticien where clng(codeprat) = ?"),
                  {Variant(static_cast<long long>(code))}, [&](const Row& r) {
                      if (vu) return;
                      vu = true;
                      nom = r.text(0) + QLatin1Char(' ') + r.text(1) + QLatin1Char(' ') + r.text(2);
                  });
    return nom;
}

QStringList LitCaissesImpayes() {
    QStringList v;
    Database db(Bases::Patient());
    db.forEachRow(QStringLiteral("select distinct(Cam) from TabPat"), {}, [&](const Row& r) {
        // Blank funds are skipped here because the window adds its own blank entry, meaning no
        // filter on the fund.
        if (!r.text(0).trimmed().isEmpty()) v << r.text(0);
    });
    return v;
}

}  // namespace followup
