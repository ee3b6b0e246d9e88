/*
 * Reads and saves the data of prescriptions: the day's lines, the named models (OrdoType),
 * contra-indications, default posologies and preferences. Each read opens the database it needs
 * and returns plain values. Saving lines or a printed comment goes through a UnitePatient that
 * covers both the main table and the history table AffichageHisto, and the change is announced
 * once it is committed. Models are instead guarded by a LigneSuivie, read beforehand and compared
 * again when saving or deleting.
 */
#include "prescriptions/Ordonnance.h"

#include "common/donnees/Bases.h"
#include "common/programme/Changements.h"
#include "common/programme/PatientOuvert.h"
#include "common/textes/Dates.h"
#include "platform/db/Database.h"
#include "platform/db/UnitOfWork.h"
#include "platform/db/dialect/JetCollation.h"
#include "platform/ui/Services.h"
#include "prescriptions/LignesPrescription.h"

#include <algorithm>

namespace prescriptions {

namespace Bases = common::Bases;
namespace BasesPoste = common::BasesPoste;

using platform::Variant;
using platform::db::Database;
using platform::db::Row;

// Rows are stored with this form of the date and found again by equality, so every write and query
// on the day's rows has to take it from here. The clock is read at each call, so two calls around
// midnight can give different days.
QString DateOrdonnance() {
    return common::DateVersInversee(platform::ui::services().now().toString(QStringLiteral("dd/MM/yyyy")));
}

QString HeureOrdonnance() { return platform::ui::services().now().toString(QStringLiteral("HHmmss")); }

// Text that is not a number gives 0 rather than a failure; the queries then look for practitioner
// number 0.
long long NumeroPraticienOrdo(const QString& pratEnCours) {
    return Variant(pratEnCours.trimmed()).tryLong().value_or(0);
}

// Type '3' is the one EnregistreLignesOrdonnance gives its history rows; printed comments carry
// '2' and so stay out of the list.
QStringList LitMedicamentsDuJourHisto() {
    QStringList libelles;
    Database db(BasesPoste::ActesEffectues());
    db.forEachRow(QStringLiteral("Select Libellé from AffichageHisto where DateActe=? and TypeLigne='3'"),
                  {DateOrdonnance()}, [&](const Row& r) { libelles << r.text(0); });
    return libelles;
}

// A patient without a row gets four empty strings, the same result as a row with nothing filled
// in.
std::array<QString, 4> LitContreIndicationsOrdo(long long numPatient) {
    std::array<QString, 4> ci;
    Database db(Bases::Ordonnances());
    bool lu = false;
    db.forEachRow(QStringLiteral("select ContreIndication, ContreIndication2, ContreIndication3, ContreIndication4 "
                                 "from ContreIndication where clng(NumPatient)=?"),
                  {numPatient}, [&](const Row& r) {
                      // The callback cannot end the loop, so the flag makes the first row count
                      // and the later ones pass without effect.
                      if (lu) return;
                      lu = true;
                      for (int i = 0; i < 4; ++i) ci[i] = r.text(i);
                  });
    return ci;
}

// The quantity joins two columns with a blank. EnregistreLignesOrdonnance leaves Quantité empty
// and stores the whole text in conditionnement, so a line saved with "2 boites" comes back as " 2
// boites", leading blank included.
std::vector<LigneOrdonnance> LitLignesDuJour(long long numPatient, long long praticien) {
    std::vector<LigneOrdonnance> lignes;
    Database db(Bases::Prescriptions());
    db.forEachRow(QStringLiteral("select Libellé, Quantité, conditionnement, POSOLOGIE from Prescriptions where "
                                 "DatePrescription=? and clng(NumPatient)=? and clng(NumPraticien)=? "
                                 "order by NumPrescription"),
                  {DateOrdonnance(), numPatient, praticien}, [&](const Row& r) {
                      lignes.push_back({r.text(0), r.text(1) + QLatin1Char(' ') + r.text(2), r.text(3)});
                  });
    return lignes;
}

// Looks at the lines of all practitioners for this patient today. When the drug was prescribed
// twice, the one with the lowest NumPrescription is returned; nullopt means there is none.
std::optional<LigneOrdonnance> LitLigneDuJourPatient(long long numPatient, const QString& libelle) {
    std::optional<LigneOrdonnance> l;
    Database db(Bases::Prescriptions());
    db.forEachRow(QStringLiteral("select Libellé, Quantité, POSOLOGIE from Prescriptions where DatePrescription=? "
                                 "and clng(NumPatient)=? and Libellé=? order by NumPrescription"),
                  {DateOrdonnance(), numPatient, libelle}, [&](const Row& r) {
                      if (!l) l = LigneOrdonnance{r.text(0), r.text(1), r.text(2)};
                  });
    return l;
}

// Takes the posology of the day's first matching line and turns to the drug file only when no such
// line exists. The optional keeps the two cases apart: a line whose posology is empty gives an
// empty text, not the drug's usual posology.
QString LitPosologieImpression(long long numPatient, long long praticien, const QString& libelle) {
    std::optional<QString> posologie;
    Database presc(Bases::Prescriptions());
    presc.forEachRow(
        QStringLiteral("select POSOLOGIE from Prescriptions where DatePrescription=? and "
                       "clng(NumPatient)=? and clng(NumPraticien)=? and Libellé=? order by NumPrescription"),
        {DateOrdonnance(), numPatient, praticien, libelle}, [&](const Row& r) {
            if (!posologie) posologie = r.text(0);
        });
    if (posologie) return *posologie;
    Database medic(Bases::Medicaments());
    const Variant numpoint =
        medic.scalar(QStringLiteral("select numpoint from Medicament where NomMedicLong=?"), {libelle});
    // A label that is not a drug of the file, such as one typed by hand, has no usual posology to
    // offer.
    if (numpoint.isNull()) return QString();
    return medic.scalar(QStringLiteral("select POSOLOGIE from Posologies where clng(numpoint)=?"), {numpoint.toLong()})
        .toText()
        .trimmed();
}

// OrdoType holds one row per line of a model, so without distinct a model of four lines would be
// listed four times.
QStringList LitNomsOrdoType(long long praticien) {
    QStringList noms;
    Database db(Bases::Ordonnances());
    db.forEachRow(QStringLiteral("select distinct(NomOrdonnance) from OrdoType where clng(NumPraticien)=?"),
                  {praticien}, [&](const Row& r) { noms << r.text(0); });
    return noms;
}

// Uses the Jet collation rather than QString equality, so that a name differing only in case
// counts as already present, as it would for a Jet comparison on NomOrdonnance.
bool NomOrdoTypeParmi(const QStringList& noms, const QString& nom) {
    return std::any_of(noms.begin(), noms.end(),
                       [&](const QString& n) { return platform::db::dialect::jetCollate(n, nom) == 0; });
}

std::vector<LigneOrdonnance> LitOrdoType(long long praticien, const QString& nom) {
    // Stored order: the rowid grows with each row the save inserts.
    struct Lue {
        long long rowid;
        LigneOrdonnance ligne;
    };
    std::vector<Lue> lues;
    Database db(Bases::Ordonnances());
    db.forEachRow(QStringLiteral("select LigneOrdonnance, Quantité, POSOLOGIE from OrdoType where "
                                 "clng(NumPraticien)=? and NomOrdonnance=?"),
                  {praticien, nom}, [&](const Row& r) {
                      lues.push_back({r.rowId(), {r.text(0), r.text(1), r.text(2)}});
                  });
    // The query has no order by, so the order of the lines rests on this sort alone.
    std::stable_sort(lues.begin(), lues.end(), [](const Lue& a, const Lue& b) { return a.rowid < b.rowid; });
    std::vector<LigneOrdonnance> lignes;
    for (const Lue& l : lues) {
        // Rows beyond NbLignesOrdonnance are left out of the result but stay in the table. A later
        // save of what was read here deletes them, as it replaces the whole model.
        if (int(lignes.size()) == NbLignesOrdonnance) break;
        lignes.push_back(l.ligne);
    }
    return lignes;
}

// Describes a model by its table, key and followed columns, with nullopt in place of read content.
// Given to EnregistreOrdoType, it stands for "no such model yet", so a model created meanwhile
// under that name is not overwritten.
common::LigneSuivie OrdoTypeAbsent(long long praticien, const QString& nom) {
    return {Bases::Ordonnances(),
            QStringLiteral("OrdoType"),
            QStringLiteral("clng(NumPraticien)=? and NomOrdonnance=?"),
            {praticien, nom},
            {QStringLiteral("Quantité"), QStringLiteral("POSOLOGIE"), QStringLiteral("LigneOrdonnance")},
            std::nullopt};
}

// Completes the same description with the rows as they are now. Keep the result from the moment
// the model is shown: it is what EnregistreOrdoType and SupprimeOrdoType compare with.
common::LigneSuivie LitLignesOrdoType(long long praticien, const QString& nom) {
    return common::LitLigneSuivie(OrdoTypeAbsent(praticien, nom));
}

// Replaces the whole model: its old rows are deleted and the lines inserted in order, which
// LitOrdoType later relies on. Returns false, with nothing written, when the model no longer
// matches lue; a null lue skips that check and overwrites.
bool EnregistreOrdoType(const QString& pratEnCours, const QString& nom, const std::vector<LigneOrdonnance>& lignes,
                        const common::LigneSuivie* lue) {
    Database db(Bases::Ordonnances());
    bool ecrit = true;
    db.inWriteTransaction([&] {
        // Checked inside the write transaction, so no other workstation can change the model
        // between the comparison and the delete.
        if (lue && common::VerifieLignesSuivies(db, {*lue}) != common::EtatLigneLue::LigneInchangee) {
            ecrit = false;
            return;
        }
        db.execute(QStringLiteral("delete from OrdoType where clng(NumPraticien)=? and NomOrdonnance=?"),
                   {NumeroPraticienOrdo(pratEnCours), nom});
        for (const LigneOrdonnance& l : lignes) {
            // The first blank label ends the model: from A, blank, B only A is stored. If the
            // first line is blank, or the list empty, the old model is deleted and nothing
            // replaces it.
            if (l.libelle.trimmed().isEmpty()) break;
            // An empty quantity is stored as "1" and an empty posology as a single blank, so a
            // model read back can differ from what was passed in.
            db.execute(QStringLiteral("insert into OrdoType (NumPraticien, NomOrdonnance, Quantité, POSOLOGIE, "
                                      "LigneOrdonnance) values (?, ?, ?, ?, ?)"),
                       {pratEnCours, nom, l.quantite.isEmpty() ? QStringLiteral("1") : l.quantite,
                        l.posologie.isEmpty() ? QStringLiteral(" ") : l.posologie, l.libelle.trimmed()});
        }
    });
    return ecrit;
}

// Compares and deletes in one transaction; the returned state tells the caller whether the model
// was still as read.
common::EtatLigneLue SupprimeOrdoType(const common::LigneSuivie& lue) {
    Database db(Bases::Ordonnances());
    return db.inWriteTransaction([&] { return common::SupprimeLignesSuivies(db, {lue}); });
}

// A query parameter cannot stand for a table name, so the table is put into the text itself and
// must be one of the preference tables, with the columns CodePraticien and ValeurBoolean. The
// first row decides; a practitioner without a row gets false.
bool LitPreferenceOrdonnance(const QString& table, const QString& pratEnCours) {
    Database db(Bases::PreferencesKORSA());
    bool oui = false, lu = false;
    db.forEachRow(QStringLiteral("select ValeurBoolean from %1 where CodePraticien =?").arg(table), {pratEnCours},
                  [&](const Row& r) {
                      if (lu) return;
                      lu = true;
                      oui = r.value(0).toBool();
                  });
    return oui;
}

// Finds the drug by its long name, then compares its contra-indications with the patient's four. A
// drug that is not in the file, or has no dosage row, gives nullopt. With several dosage rows only
// the first one read is compared.
std::optional<QString> MedicamentDeconseilleOrdo(const QString& nomMedicLong, const std::array<QString, 4>& patient) {
    Database db(Bases::Medicaments());
    const Variant numpoint =
        db.scalar(QStringLiteral("select numpoint from Medicament where NomMedicLong =?"), {nomMedicLong});
    if (numpoint.isNull()) return std::nullopt;
    std::optional<std::array<QString, 4>> medicament;
    db.forEachRow(QStringLiteral("select ContreIndication,ContreIndication2,ContreIndication3,ContreIndication4 "
                                 "from Posologies where clng(numpoint) =?"),
                  {numpoint.toLong()}, [&](const Row& r) {
                      if (medicament) return;
                      medicament.emplace();
                      for (int i = 0; i < 4; ++i) (*medicament)[i] = r.text(i);
                  });
    if (!medicament) return std::nullopt;
    return CalculeContreIndicationCommune(*medicament, patient);
}

// Stores each line twice, in Prescriptions and in AffichageHisto, and returns the new prescription
// keys in the order of the lines. Both inserts belong to one unit, committed after the last line.
// Unlike in EnregistreOrdoType, a blank label does not end the loop and is stored as a row.
std::vector<long long> EnregistreLignesOrdonnance(common::NumeroPatient numPatient, long long praticien,
                                                  const std::vector<LigneOrdonnance>& lignes) {
    std::vector<long long> numeros;
    // Taken once before the loop, so that all the lines of one prescription carry the same date
    // and time however long the inserts take.
    const QString date = DateOrdonnance();
    const QString heure = HeureOrdonnance();
    common::UnitePatient u({Bases::Prescriptions(), BasesPoste::ActesEffectues()}, numPatient);
    // Has to come before the first insert, so that the patient's presence is settled before
    // anything is written in their name.
    u.exigePresent();
    Database& presc = u.base(Bases::Prescriptions());
    Database& histo = u.base(BasesPoste::ActesEffectues());
    for (const LigneOrdonnance& l : lignes) {
        const QString libelle = l.libelle.trimmed();
        // The typed quantity goes into conditionnement and Quantité stays empty; LitLignesDuJour
        // joins the two columns again.
        presc.execute(
            QStringLiteral("insert into Prescriptions (DatePrescription, Libellé, NumPatient, Quantité, "
                           "NumPraticien, conditionnement, contenance, POSOLOGIE, indication, contreindic, "
                           "Heure) values (?, ?, ?, '', ?, ?, '', ?, '', '', ?)"),
            {date, libelle, numPatient.valeur(), praticien, l.quantite.trimmed(), l.posologie.trimmed(), heure});
        // The key of this insert, whatever another workstation adds meanwhile.
        const long long n = presc.lastInsertRowId();
        numeros.push_back(n);
        // The history row holds the prescription's key as text in NumLigneHisto, its link back to
        // the prescription. It needs the key of the insert just above, so the two statements
        // cannot change places.
        histo.execute(
            QStringLiteral("insert into AffichageHisto (NumLigneHisto, DateActe, Libellé, CodeSecu, "
                           "Coefficient, MontantFrancs, MontantEuros, NumPatient, NumPraticien, NumerosDent, "
                           "typeligne, CodeSoin, Heure) values (?, ?, ?, '', '1', '', '', ?, ?, '', '3', '', ?)"),
            {QString::number(n), date, libelle, numPatient.texte(), QString::number(praticien), heure});
    }
    u.commit();
    // Announced after the commit, so that a listener reading the history again finds the new rows.
    common::AnnonceChangement(numPatient, common::Changement::LignesHisto);
    return numeros;
}

// Follows the same path as EnregistreLignesOrdonnance for a single text: one row in Commentaires,
// one history row of type '2' carrying its key, one commit, then the announcement. Returns the
// comment's key.
long long EnregistreCommentaireImpression(common::NumeroPatient numPatient, long long praticien,
                                          const QString& texteComm) {
    const QString date = DateOrdonnance();
    const QString heure = HeureOrdonnance();
    common::UnitePatient u({Bases::Commentaires(), BasesPoste::ActesEffectues()}, numPatient);
    u.exigePresent();
    Database& com = u.base(Bases::Commentaires());
    com.execute(QStringLiteral("insert into Commentaires (DateCommentaire, Libellé, NumPatient, NumPraticien, NumDent, "
                               "Heure) values (?, ?, ?, ?, '', ?)"),
                {date, texteComm, numPatient.valeur(), praticien, heure});
    // Read before any other insert on this database, since a further one would replace the value.
    const long long n = com.lastInsertRowId();
    u.base(BasesPoste::ActesEffectues())
        .execute(QStringLiteral("insert into AffichageHisto (NumLigneHisto, DateActe, Libellé, typeligne, NumPatient, "
                                "NumPraticien, CodeSoin, NumerosDent, Heure) values (?, ?, ?, '2', ?, ?, '', '', ?)"),
                 {QString::number(n), date, texteComm, numPatient.texte(), QString::number(praticien), heure});
    u.commit();
    common::AnnonceChangement(numPatient, common::Changement::LignesHisto);
    return n;
}

}  // namespace prescriptions
