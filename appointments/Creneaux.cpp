#include "appointments/Creneaux.h"

#include "appointments/RendezVous.h"
#include "common/donnees/Bases.h"
#include "common/donnees/LigneLue.h"
#include "common/programme/Globals.h"
#include "common/programme/PatientOuvert.h"
#include "platform/db/WriteCheck.h"

namespace appointments {

namespace Bases = common::Bases;

using platform::Variant;
using platform::db::Database;
using platform::db::Params;

namespace carnet {

namespace {

int minutesDuJour(const QTime& t) { return t.isValid() ? t.hour() * 60 + t.minute() : 0; }

// A practitioner code as the book compares it: its numeric value ("01" and "1" are one).
Variant valeurPraticien(const QString& texte) { return Variant(qint64(texte.trimmed().toLongLong())); }
// An appointment's patient as stored: 0 for nobody.
Variant numeroPatient(const std::optional<common::NumeroPatient>& n) { return Variant(common::NumeroOu(n, 0)); }

QString texteDate(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
QString texteHeure(const QTime& t) { return QTime(t.hour(), t.minute()).toString(QStringLiteral("hh:mm:ss")); }
QString dateInv(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }

struct Plage {
    qint64 ref;
    QTime debut, fin;
};

// The appointments of one day, practitioner and chair, read through `db`.
std::vector<Plage> plagesDuJour(Database& db, const QString& dateInv, const Poste& p) {
    std::vector<Plage> v;
    db.forEachRow(QStringLiteral("select RefRDV, HeureDebut, HeureFin from RDV where DateInv = ? and "
                                 "clng(NumPraticien) = ? and clng(Fauteuil) = ? order by HeureDebut"),
                  {dateInv, valeurPraticien(p.numPraticien), Variant(p.fauteuil)}, [&](const platform::db::Row& r) {
                      v.push_back({static_cast<qint64>(r.value(0).toLong()), LitHeure(r.text(1)), LitHeure(r.text(2))});
                  });
    return v;
}

// Runs `ecrit(db, patientPresent)` in one write transaction on the book's database. With a patient to
// check, the write's unit is made for him (common::UnitePatient, as every write that names a patient):
// `patientPresent` says whether TabPat holds him, and no workstation can delete him before the commit.
// Without, it is true.
// `jour`, when given, is the one day of one chair whose times the write reads: it is then the write's only
// key beside the patient's, and it runs beside the writes of other patients and other days or chairs.
template <class F>
auto ecritRDV(const std::optional<common::NumeroPatient>& patient, F&& ecrit,
              const std::optional<std::pair<QString, Poste>>& jour = std::nullopt) {
    if (!patient) {
        Database db(Bases::CarnetRDV());
        auto r = db.inWriteTransaction([&] { return ecrit(db, true); });
        db.close();
        return r;
    }
    std::optional<common::UnitePatient> unite;
    if (jour)
        unite.emplace(QStringList{Bases::CarnetRDV()}, patient,
                      common::UnitePatient::SeulementLePatient{
                          .numerotees = {}, .autresCles = {QStringLiteral("rdv %1 %2 %3")
                                             .arg(jour->first)
                                             .arg(valeurPraticien(jour->second.numPraticien).toLong())
                                             .arg(jour->second.fauteuil)}});
    else
        unite.emplace(QStringList{Bases::CarnetRDV()}, patient);
    common::UnitePatient& u = *unite;
    Database& db = u.base(Bases::CarnetRDV());
    auto r = db.inWriteTransaction([&] { return ecrit(db, u.present()); });
    u.commit();
    return r;
}

bool libre(Database& db, std::optional<qint64> sauf, const QTime& s, const QTime& e, const QString& jour,
           const Poste& p) {
    for (const Plage& x : plagesDuJour(db, jour, p)) {
        if (sauf && x.ref == *sauf) continue;
        if (Chevauche(x.debut, x.fin, s, e)) return false;
    }
    return true;
}

bool libreTextes(std::optional<qint64> sauf, const QString& debut, const QString& fin, const QString& jour,
                 const Poste& p) {
    Database db(Bases::CarnetRDV());
    const bool r = libre(db, sauf, LitHeure(debut), LitHeure(fin), jour, p);
    db.close();
    return r;
}

}  // namespace

bool Chevauche(const QTime& bs, const QTime& be, const QTime& s, const QTime& e) {
    const int b1 = minutesDuJour(bs), b2 = minutesDuJour(be), a1 = minutesDuJour(s), a2 = minutesDuJour(e);
    // Starts inside the range, ends inside it, or spans its start.
    return (b1 >= a1 && b1 < a2) || (b2 > a1 && b2 <= a2) || (b1 < a1 && b2 > a1);
}

bool CreneauLibre(const QString& debut, const QString& fin, const QString& dateInv, const Poste& p) {
    return libreTextes(std::nullopt, debut, fin, dateInv, p);
}

bool CreneauLibreSauf(qint64 refRDV, const QString& debut, const QString& fin, const QString& dateInv, const Poste& p) {
    return libreTextes(refRDV, debut, fin, dateInv, p);
}

int NbCreneauxDuree(const QTime& duree, int intervalle) {
    if (intervalle <= 0) return 0;
    const int m = minutesDuJour(duree);
    return (m + intervalle - 1) / intervalle;
}

bool CalculeUpDown(BorneRDV quoi, bool haut, int pas, QTime& debut, QTime& fin) {
    constexpr int kFinMax = 23 * 60;
    if (pas <= 0) return false;
    int d = minutesDuJour(debut), f = minutesDuJour(fin);
    const int d0 = d, f0 = f;
    switch (quoi) {
        case BorneRDV::Debut:
            if (haut)
                d = std::max(d, std::min(d + pas, f - pas));
            else
                d = std::max(0, d - pas);
            break;
        case BorneRDV::Fin:
            if (haut)
                f = std::max(f, std::min(kFinMax, f + pas));
            else
                f = std::min(f, std::max(f - pas, d + pas));
            break;
        case BorneRDV::LesDeux: {
            const int decalage = haut ? std::min(pas, kFinMax - f) : -std::min(pas, d);
            if (decalage * (haut ? 1 : -1) <= 0) return false;
            d += decalage;
            f += decalage;
            break;
        }
    }
    if (d == d0 && f == f0) return false;
    debut = QTime(d / 60, d % 60);
    fin = QTime(f / 60, f % 60);
    return true;
}

bool CreneauxSuivantsLibres(Database& db, const QDate& jour, const QTime& debut, int intervalle, int n,
                            const Poste& p) {
    if (n <= 0) return true;
    const std::vector<Plage> plages = plagesDuJour(db, dateInv(jour), p);
    QTime t(debut.hour(), debut.minute());
    for (int k = 0; k < n; ++k) {
        const int m = minutesDuJour(t);
        for (const Plage& x : plages)
            if (minutesDuJour(x.debut) - m <= 0 && minutesDuJour(x.fin) - m > 0) return false;
        t = t.addSecs(qint64(intervalle) * 60);  // a time of day: past midnight it starts again
    }
    return true;
}

QString DernierActeAFaire(qint64 numPatient) {
    Database db(Bases::Actes());
    QString texte;
    db.forEachRow(QStringLiteral("SELECT Libellé, CodeSecu, Coefficient FROM Actes as A1 "
                                 "WHERE A1.NumActe IN ( SELECT max(NumActe) FROM Actes as A2 "
                                 "WHERE A2.NumPatient = ? AND A2.AFaire <> 0)"),
                  {Variant(static_cast<long long>(numPatient))}, [&](const platform::db::Row& r) {
                      texte = r.text(0) + QStringLiteral(" (") + r.text(1) + QLatin1Char(' ') + r.text(2) +
                              QLatin1Char(')');
                  });
    db.close();
    return texte;
}

AjoutRDV AjouteRDV(const RendezVous& r) {
    const Poste p{r.NumPraticien, r.Fauteuil};
    return ecritRDV(r.NumPatient, [&](Database& db, bool patientPresent) -> AjoutRDV {
        if (!patientPresent) return {AjoutRDV::PatientDisparu, std::nullopt};
        if (!libre(db, std::nullopt, r.HeureDebut, r.HeureFin, dateInv(r.Date1), p)) return {AjoutRDV::Occupe, std::nullopt};
        db.execute(QStringLiteral("insert into RDV (Nom, Prenom, Telephone, Description, NumPatient, Date1, "
                                  "HeureDebut, HeureFin, NumPraticien, Professionnel, Fauteuil, DateInv) "
                                  "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {r.Nom, r.Prenom, r.Telephone, r.Description, numeroPatient(r.NumPatient), texteDate(r.Date1),
                    texteHeure(r.HeureDebut), texteHeure(r.HeureFin), valeurPraticien(r.NumPraticien), r.Professionnel,
                    r.Fauteuil, dateInv(r.Date1)});
        return {AjoutRDV::Ajoute, static_cast<qint64>(db.lastInsertRowId())};
    }, std::pair{dateInv(r.Date1), p});
}

ResultatModif ModifieRDV(const RendezVous& m, const RendezVous& lu) {
    if (!lu.RefRDV) return ResultatModif::Disparu;
    const qint64 ref = *lu.RefRDV;
    // The patient the row is to name is asked for, its own as a new one: a row is never rewritten naming
    // a patient deleted on another workstation (the dialog then unlinks him, as the add does).
    return ecritRDV(m.NumPatient, [&](Database& db, bool patientPresent) {
        const std::optional<RendezVous> maintenant = LitRDV(db, ref);
        if (!maintenant) return ResultatModif::Disparu;
        if (common::VerifieValeursLues(db, *maintenant, lu, MemeRDV) != common::EtatLigneLue::LigneInchangee)
            return ResultatModif::ChangeAilleurs;
        if (!patientPresent) return ResultatModif::PatientDisparu;
        const Poste p{maintenant->NumPraticien, maintenant->Fauteuil};
        if (!libre(db, ref, m.HeureDebut, m.HeureFin, dateInv(m.Date1), p)) return ResultatModif::Occupe;
        const long long n = db.execute(
            QStringLiteral("update RDV set Nom = ?, Prenom = ?, Telephone = ?, Description = ?, NumPatient = ?, "
                           "Date1 = ?, HeureDebut = ?, HeureFin = ?, DateInv = ? where RefRDV = ?"),
            {m.Nom, m.Prenom, m.Telephone, m.Description, numeroPatient(m.NumPatient), texteDate(m.Date1),
             texteHeure(m.HeureDebut), texteHeure(m.HeureFin), dateInv(m.Date1), Variant(static_cast<long long>(ref))});
        return n > 0 ? ResultatModif::Modifie : ResultatModif::Disparu;
    });
}

bool SupprimeRDV(qint64 refRDV) {
    Database db(Bases::CarnetRDV());
    // RefRDV is a counter key (AUTOINCREMENT), never handed out again: the appointment the book shows, or none.
    const platform::db::WriteWithoutComparison sansComparaisonParCompteur(platform::db::NoComparisonNeeded::CounterKey,
                                                                          {QStringLiteral("RDV")});
    const long long n =
        db.execute(QStringLiteral("delete from RDV where RefRDV = ?"), {Variant(static_cast<long long>(refRDV))});
    db.close();
    return n > 0;
}

}  // namespace carnet

}  // namespace appointments
