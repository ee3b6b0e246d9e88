// The medical file: reading it, saving it, and the indicator the main window shows.
#include "patient/DossierMedical.h"
#include "common/donnees/Erreurs.h"
#include "common/programme/Changements.h"
#include "common/programme/PatientOuvert.h"

#include "common/donnees/Bases.h"
#include "common/textes/Texte.h"
#include "platform/db/Database.h"

namespace patient {

namespace Bases = common::Bases;
using common::VarianteIndicateurs;

using platform::Variant;
using platform::db::Database;
using platform::db::DbError;
using platform::db::Recordset;

namespace {

// Opens the patients base on its own, since the medical tables read and written here are in the
// Ordonnances base.
bool patientExiste(common::NumeroPatient n) {
    Database db(Bases::Patient());
    return db.scalar(QStringLiteral("select count(*) from TabPat where Cptid = ?"), {Variant(n.valeur())}).toLong() > 0;
}

QString texteChamp(const Recordset& rs, const QString& champ) { return common::trimSpaces(rs.field(champ).toText()); }

// The trimmed text of one field of the patient's first row in a table; empty when there is none.
QString lit(Database& db, const QString& table, const QString& champ, common::NumeroPatient n) {
    // Table and field names cannot be bound as parameters, so they are placed in the text and must
    // come from constants in the code, as they do here; only the patient number is bound. clng
    // makes the comparison numeric whatever type the column has.
    Recordset rs = db.openRecordset(QStringLiteral("select %1 from %2 where clng(NumPatient)=?").arg(champ, table),
                                    {Variant(n.valeur())});
    const QString texte = rs.eof() ? QString() : texteChamp(rs, champ);
    rs.close();
    return texte;
}

// The position in this array links the columns to contreIndications[k], both when the file is read
// and when it is saved, so the order must not change on one side only.
const QString kChampsCI[4] = {QStringLiteral("ContreIndication"), QStringLiteral("ContreIndication2"),
                              QStringLiteral("ContreIndication3"), QStringLiteral("ContreIndication4")};

// The patient's first row of the table, opened for editing (added with NumPatient when missing).
Recordset ligneAModifier(Database& db, const QString& table, common::NumeroPatient n) {
    // The row comes back in add or edit mode with nothing stored yet: the caller sets its fields
    // and must then call update(), or the change is lost. NumPatient is set only on a new row,
    // since an existing one was found by it.
    Recordset rs =
        db.openRecordset(QStringLiteral("select * from %1 where clng(NumPatient)=?").arg(table), {Variant(n.valeur())});
    if (rs.eof()) {
        rs.addNew();
        rs.setField(QStringLiteral("NumPatient"), n.valeur());
    } else {
        rs.edit();
    }
    return rs;
}

}  // namespace

// Works out the indicator from values already read, without touching a database. History or a
// contraindication takes precedence over the miscellaneous notes for the caption, and the
// background follows from whether there is a caption. With an empty history, divers "Asthme" and
// the FichePatient variant, the caption stays empty and the background is CouleurIndicateurVide,
// although r.divers still carries the text.
IndicateursMedicaux CalculeIndicateursMedicaux(const QString& antecedent, const QString& divers, bool contreIndication,
                                               VarianteIndicateurs variante) {
    IndicateursMedicaux r;
    r.antecedent = antecedent;
    r.divers = divers;
    // Contraindications count only in the Complete variant; in the others the flag is forced to
    // false whatever the caller passes.
    r.contreIndication = variante == VarianteIndicateurs::Complete && contreIndication;
    const bool diversColore = variante != VarianteIndicateurs::FichePatient;
    if (!antecedent.isEmpty() || r.contreIndication)
        r.legende = QStringLiteral("Voir antécédents médicaux");
    else if (diversColore && !divers.isEmpty())
        r.legende = QStringLiteral("Voir antécédents divers");
    r.fond = r.legende.isEmpty() ? CouleurIndicateurVide : CouleurIndicateurActif;
    // The text colour does not depend on the caption, so on an empty indicator the text and the
    // background have the same colour.
    r.texte = CouleurIndicateurVide;
    return r;
}

IndicateursMedicaux LitIndicateursMedicaux(std::optional<common::NumeroPatient> n, VarianteIndicateurs variante) {
    // No patient gives the empty indicator without opening the base.
    if (!n) return CalculeIndicateursMedicaux(QString(), QString(), false, variante);
    Database db(Bases::Ordonnances());
    const QString antecedent = lit(db, QStringLiteral("Antecedants"), QStringLiteral("Antecedant"), *n);
    const QString divers = lit(db, QStringLiteral("Divers"), QStringLiteral("Divers"), *n);
    bool contreIndication = false;
    // The other variants would ignore the result, so the extra query is made only for this one.
    if (variante == VarianteIndicateurs::Complete) {
        Recordset rs = db.openRecordset(QStringLiteral("select * from ContreIndication where clng(NumPatient)=?"),
                                        {Variant(n->valeur())});
        // A blank contraindication is stored as a single space, which is what
        // EnregistreDossierMedical writes for an empty one, so a field equal to " " does not light
        // the indicator. No row at all leaves the flag false.
        if (!rs.eof())
            for (const QString& champ : kChampsCI)
                if (rs.field(champ).toText() != QStringLiteral(" ")) contreIndication = true;
        rs.close();
    }
    db.close();
    return CalculeIndicateursMedicaux(antecedent, divers, contreIndication, variante);
}

// Gathers what the medical file window shows: the list of known contraindications, which does not
// depend on the patient, then his own texts. lues keeps the state of his three rows so that a
// later save can tell whether someone else changed them.
DossierMedical LitDossierMedical(std::optional<common::NumeroPatient> n) {
    DossierMedical d;
    {
        Database med(Bases::Medicaments());
        Recordset rs = med.openRecordset(QStringLiteral("select distinct(ContreIndication) from ContreIndication"));
        for (; !rs.eof(); rs.moveNext()) {
            const Variant v = rs.field(0);
            // Nulls are skipped, and the contains test keeps a text from being listed twice.
            if (!v.isNull() && !d.listePratique.contains(v.toText())) d.listePratique << v.toText();
        }
        rs.close();
        med.close();
    }
    // With no patient, or one no longer in TabPat, the list is still returned and patientExiste
    // stays false, so the caller can tell this from a patient whose file is empty.
    if (!n || !patientExiste(*n)) return d;
    d.patientExiste = true;
    // The rows the save writes, read before the values shown: a save made between the two is told.
    d.lues = {{Bases::Ordonnances(),
               QStringLiteral("Antecedants"),
               QStringLiteral("clng(NumPatient)=?"),
               {Variant(n->valeur())},
               {QStringLiteral("Antecedant")},
               {}},
              {Bases::Ordonnances(),
               QStringLiteral("Divers"),
               QStringLiteral("clng(NumPatient)=?"),
               {Variant(n->valeur())},
               {QStringLiteral("Divers")},
               {}},
              {Bases::Ordonnances(),
               QStringLiteral("ContreIndication"),
               QStringLiteral("clng(NumPatient)=?"),
               {Variant(n->valeur())},
               {kChampsCI[0], kChampsCI[1], kChampsCI[2], kChampsCI[3]},
               {}}};
    common::LitLignesSuivies(d.lues);
    Database db(Bases::Ordonnances());
    d.antecedent = lit(db, QStringLiteral("Antecedants"), QStringLiteral("Antecedant"), *n);
    d.divers = lit(db, QStringLiteral("Divers"), QStringLiteral("Divers"), *n);
    Recordset rs = db.openRecordset(QStringLiteral("select * from ContreIndication where clng(NumPatient)=?"),
                                    {Variant(n->valeur())});
    if (!rs.eof()) {
        // Tells a patient with a contraindication row from one without; the four texts are copied
        // as stored, so a blank one arrives here as a single space.
        d.aContreIndications = true;
        for (int k = 0; k < 4; ++k) d.contreIndications[k] = rs.field(kChampsCI[k]).toText();
    }
    rs.close();
    db.close();
    return d;
}

// Saves the three parts of the file in one write for the patient. Returns false, with nothing
// written, when lues is given and one of its rows has changed since it was read; a null lues skips
// that comparison and overwrites. A missing or deleted patient is an exception, not false.
bool EnregistreDossierMedical(std::optional<common::NumeroPatient> n, const QString& antecedent, const QString& divers,
                              const std::array<QString, 4>& contreIndications,
                              const std::vector<common::LigneSuivie>* lues) {
    if (!n)
        throw DbError(3021, QStringLiteral("Aucun patient n'est sélectionné."),
                      QStringLiteral("EnregistreDossierMedical"));
    // Deleted on another workstation since the file was shown: the one refusal for a patient gone.
    if (!patientExiste(*n)) throw common::Erreurs::PatientSupprime(n, QStringLiteral("EnregistreDossierMedical"));
    // The patient read again inside the write: deleted on another workstation since, he is refused.
    const bool ecrit = common::EcritPourPatient(Bases::Ordonnances(), *n, [&](Database& db) {
        // Compared inside the write and before the first update, so leaving here abandons nothing
        // half done. Moved after an update, the check would meet this save's own changes.
        if (lues && common::VerifieLignesSuivies(db, *lues) != common::EtatLigneLue::LigneInchangee) return false;
        Recordset a = ligneAModifier(db, QStringLiteral("Antecedants"), *n);
        a.setField(QStringLiteral("Antecedant"), common::trimSpaces(antecedent));
        a.update();
        Recordset d = ligneAModifier(db, QStringLiteral("Divers"), *n);
        d.setField(QStringLiteral("Divers"), common::trimSpaces(divers));
        d.update();
        Recordset c = ligneAModifier(db, QStringLiteral("ContreIndication"), *n);
        // An empty entry is written as one space, the blank that LitIndicateursMedicaux looks for;
        // an empty string stored instead would light the indicator for a patient without
        // contraindications.
        for (int k = 0; k < 4; ++k)
            c.setField(kChampsCI[k], contreIndications[k].isEmpty() ? QStringLiteral(" ") : contreIndications[k]);
        c.update();
        return true;
    });
    // Announced only once the write has succeeded, so listeners that read the file again find the
    // new values; a refused save announces nothing.
    if (ecrit) common::AnnonceChangement(*n, common::Changement::DossierMedical);
    return ecrit;
}

}  // namespace patient
