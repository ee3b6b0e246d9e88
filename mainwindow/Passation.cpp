/*
 * Carries the patient and practitioner in hand, and a few practice settings, through small tables
 * whose first row is the one that counts. Writes run in a transaction that also holds the read
 * deciding them. The hand-back takes two calls: LitPatientRendu gives the number's text, and the
 * caller passes that text to RemetPatientRenduAZero, which clears the row only if it still
 * matches. Those two turn a failure into an empty result or false, while the other database
 * routines let it reach the caller.
 */
#include "mainwindow/Passation.h"
#include "common/donnees/Bases.h"

#include "common/programme/EtatCommun.h"
#include "common/programme/Globals.h"
#include "common/programme/clsLogger.h"
#include "common/textes/Montants.h"
#include "platform/db/Database.h"
#include "platform/db/WriteCheck.h"

#include <cmath>

namespace mainwindow {

namespace Bases = common::Bases;
namespace BasesPoste = common::BasesPoste;

using platform::Variant;
using platform::db::Database;
using platform::db::DbError;
using platform::db::Recordset;

namespace {

// Deletes the first row of the table (when there is one) and adds one row with these values.
void remplaceLigne(Database& db, const QString& table, const std::vector<std::pair<QString, Variant>>& valeurs) {
    // Must run inside the caller's transaction: a failure between the deletion and the update
    // would otherwise leave the table without its row. The table name is joined into the SQL text,
    // so it has to be a fixed name of the program. Rows after the first are kept: a table of three
    // rows still has three.
    Recordset rs = db.openRecordset(QStringLiteral("select * from ") + table);
    if (!rs.eof()) {
        rs.moveFirst();
        rs.deleteRow();
    }
    rs.addNew();
    for (const auto& [champ, valeur] : valeurs) rs.setField(champ, valeur);
    rs.update();
    rs.close();
}

// Edits the first row of a table in place; nothing when the table is empty.
void modifiePremiereLigne(const QString& fichier, const QString& table, const QString& champ, const Variant& valeur) {
    // The patient or practitioner remembered for the next start: one mark set on the first row in the
    // transaction that reads it, no value a window shows written back.
    const platform::db::WriteWithoutComparison sansComparaisonMarque(platform::db::NoComparisonNeeded::Action, {table});
    Database db(fichier);
    db.inWriteTransaction([&] {
        Recordset rs = db.openRecordset(QStringLiteral("select * from ") + table);
        if (!rs.eof()) {
            rs.moveFirst();
            // Edited in place, not deleted and added again as remplaceLigne does, because Cabinet
            // also holds settings such as TypeCabinet that must survive.
            rs.edit();
            rs.setField(champ, valeur);
            rs.update();
        }
        rs.close();
    });
    db.close();
}

}  // namespace

void TraceEchec(const QString& procedure, const std::exception& erreur) {
    common::EtatDuCommun.JournalAppli->CurrentProcedure(procedure);
    // Casting the address gives null for any other kind of exception instead of throwing. The
    // number then goes out as an empty Variant, so the trace line still receives two values.
    const auto* db = dynamic_cast<const DbError*>(&erreur);
    common::EtatDuCommun.JournalAppli->IUPrint(1, QStringLiteral("erreur"),
                                               {db ? Variant(static_cast<long long>(db->number())) : Variant(),
                                                db ? db->description() : QString::fromUtf8(erreur.what())});
}

// The cut is toward zero, so a value of 7.9 gives 7 and -7.9 gives -7. llround then only changes
// the type, the fraction being gone already.
long long ValeurCode(const QString& code) { return std::llround(std::trunc(common::TexteVersDouble(code))); }

void EcritPassationCarnetRDV(const std::optional<common::PatientLu>& patient, const QString& pratEnCours,
                             LePatientSansPatient sansPatient) {
    Database db(BasesPoste::PatientCarnetRDV());
    db.inWriteTransaction([&] {
        // sansPatient counts only when there is no patient. With Garde neither branch runs, and
        // LePatient keeps the row handed over before.
        if (patient)
            remplaceLigne(db, QStringLiteral("LePatient"),
                          {{QStringLiteral("NomPatient"), patient->nom()},
                           {QStringLiteral("PrenomPatient"), patient->prenom()},
                           {QStringLiteral("NumPatient"), patient->numero().valeur()}});
        else if (sansPatient == LePatientSansPatient::Aucun)
            remplaceLigne(db, QStringLiteral("LePatient"),
                          {{QStringLiteral("NomPatient"), QString()},
                           {QStringLiteral("PrenomPatient"), QString()},
                           {QStringLiteral("NumPatient"), 0}});
        // Replaced in each case, even when the patient row is kept, so the book gets the current
        // practitioner. Sharing the transaction keeps it from seeing a new patient beside the
        // former practitioner.
        remplaceLigne(db, QStringLiteral("LePraticien"), {{QStringLiteral("NumPraticien"), ValeurCode(pratEnCours)}});
    });
    db.close();
}

PatientRendu LitPatientRendu() {
    try {
        Database db(BasesPoste::ChangePatient());
        Recordset rs = db.openRecordset(QStringLiteral("select * from Carnet"));
        PatientRendu rendu;
        if (!rs.eof()) {
            // The text is kept beside the number because RemetPatientRenduAZero compares texts.
            rendu.texte = rs.field(QStringLiteral("NumPatient")).toText();
            rendu.numero = common::LitNumeroPatient(rs, QStringLiteral("NumPatient"));
        }
        rs.close();
        db.close();
        return rendu;
    } catch (const std::exception&) {
        // A fresh result, not the one being filled: if reading the number fails after the text was
        // read, the caller gets neither.
        return PatientRendu{};
    }
}

bool RemetPatientRenduAZero(const QString& numeroLu) {
    try {
        Database db(BasesPoste::ChangePatient());
        db.inWriteTransaction([&] {
            Recordset rs = db.openRecordset(QStringLiteral("select * from Carnet"));
            // The appointment book may have handed back another patient since the number was read:
            // that one stays for the next tick.
            if (!rs.eof() && rs.field(QStringLiteral("NumPatient")).toText() == numeroLu) {
                rs.edit();
                rs.setField(QStringLiteral("NumPatient"), 0);
                rs.update();
            }
            rs.close();
        });
        db.close();
        // True means that the database could be worked on, not that 0 was written. If "12" was
        // read and the row now holds "15", the row stays and the answer is still true.
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void RetientPatientCabinet(std::optional<common::NumeroPatient> numPatient) {
    modifiePremiereLigne(Bases::Param(), QStringLiteral("Cabinet"), QStringLiteral("retienpatient"),
                         common::NumeroOu(numPatient, 0));
}

void RetientPraticienCabinet(const QString& pratEnCours) {
    modifiePremiereLigne(Bases::Param(), QStringLiteral("Cabinet"), QStringLiteral("retienpratencours"),
                         ValeurCode(pratEnCours));
}

const QStringList& ContreIndicationsStandard() {
    // The order is part of the stored data, since RemplitContreIndicStandard numbers by position:
    // "Grossesse", third, gets 3. An entry inserted in the middle would shift the numbers in lists
    // filled afterwards, but not in those already filled.
    static const QStringList liste = {QStringLiteral("Allergie à la penicilline"),
                                      QStringLiteral("Allergie aux antibiotiques"),
                                      QStringLiteral("Grossesse"),
                                      QStringLiteral("Allergie aux cephalosporines"),
                                      QStringLiteral("Ulcère"),
                                      QStringLiteral("Anticoagulant"),
                                      QStringLiteral("Insuffisances rénales"),
                                      QStringLiteral("Hypersensbilité aux tetracycline"),
                                      QStringLiteral("Allergie au paracetamol"),
                                      QStringLiteral("Allergie à la codéine"),
                                      QStringLiteral("Enfant"),
                                      QStringLiteral("Affections hépatiques"),
                                      QStringLiteral("Affections rénales"),
                                      QStringLiteral("Allergie à la glaféine"),
                                      QStringLiteral("Insuffisance hepato cellulaire"),
                                      QStringLiteral("Allergie aux macrolydes"),
                                      QStringLiteral("Alcoolisme")};
    return liste;
}

bool RemplitContreIndicStandard() {
    Database db(Bases::Medicaments());
    const bool ecrit = db.inWriteTransaction([&] {
        Recordset rs = db.openRecordset(QStringLiteral("select * from ContreIndication"));
        // One entry is enough to leave the list alone, so the practice's own entries are not mixed
        // with the standard ones. The test sits in the same transaction as the additions, which
        // are kept or dropped together.
        if (!rs.eof()) {
            rs.close();
            return false;
        }
        long long numero = 0;
        for (const QString& texte : ContreIndicationsStandard()) {
            rs.addNew();
            rs.setField(QStringLiteral("NumContreIndication"), ++numero);
            rs.setField(QStringLiteral("ContreIndication"), texte);
            rs.update();
        }
        rs.close();
        return true;
    });
    db.close();
    return ecrit;
}

}  // namespace mainwindow
