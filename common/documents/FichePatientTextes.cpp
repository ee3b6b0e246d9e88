/*
 * Stages one patient as a single row in a print table, then turns that row into the bookmark and
 * text pairs of the patient sheet. Staging does its reads from three databases first and writes
 * last, so a failed read leaves the table untouched. Reading back takes no patient key: it uses
 * the row it finds, so EnregistrePatientAImprimer must have run for the right patient beforehand,
 * or VidePatientAImprimer when there is none.
 */
#include "common/documents/FichePatientTextes.h"

#include "common/donnees/Bases.h"
#include "common/textes/Texte.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/UnitOfWork.h"
#include "platform/db/WriteCheck.h"

namespace common {

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

namespace {

// The TabPat columns the staged row copies.
const char* const kColonnesPatient[] = {"Cptid",      "Nom",        "Prenom",     "LettreSS", "Titre",     "Medecin",
                                        "Adresse1",   "Adresse2",   "CodePostal", "Ville",    "telephone", "Portable",
                                        "PROFESSION", "Telephone1", "DateNais",   "NomJF",    "CAM",       "NumeroSS",
                                        "TelephoneP", "Fax",        "mutuelle",   "cmu",      "AdrPar"};


}  // namespace

bool EnregistrePatientAImprimer(NumeroPatient numero) {
    const long long cptid = numero.valeur();  // the key the statements bind
    // One list of names serves the select, the insert and the markers, so `valeurs[i]` belongs to
    // `colonnes[i]` throughout. A column added to the array must exist under the same name in both
    // TabPat and the print table.
    QStringList colonnes;
    for (const char* c : kColonnesPatient) colonnes << QString::fromUtf8(c);
    std::vector<Variant> valeurs;
    {
        Database patients(Bases::Patient());
        Recordset rs = patients.openRecordset(QStringLiteral("select ") + colonnes.join(QLatin1Char(',')) +
                                                  QStringLiteral(" from TabPat where cptid = ?"),
                                              {Variant(cptid)});
        // Leaves before the unit of work is opened, so the row staged earlier is still there when
        // the patient is not found.
        if (!rs.hasCurrentRow()) return false;
        for (int i = 0; i < colonnes.size(); ++i) valeurs.push_back(rs.field(i));
    }
    // These start as empty texts, which is what gets stored when the patient has no row in the
    // link tables.
    Variant nLienFam = QString(), pLienFam = QString(), assureN = QString(), assureP = QString();
    {
        Database liens(Bases::Lienfam());
        Recordset rs = liens.openRecordset(QStringLiteral("select Nom, Prenom from TabLienFam where NumPat = ?"),
                                           {Variant(cptid)});
        // Only the first row counts when the patient has several links.
        if (rs.hasCurrentRow()) {
            nLienFam = TexteValeur(rs.field(0));
            pLienFam = TexteValeur(rs.field(1));
        }
    }
    {
        Database assures(Bases::LienAssurSocial());
        Recordset rs = assures.openRecordset(
            QStringLiteral("select NomAssSocial, PrenomAssSocial from LiensAssSocial where NumPatient = ?"),
            {Variant(cptid)});
        if (rs.hasCurrentRow()) {
            assureN = TexteValeur(rs.field(0));
            assureP = TexteValeur(rs.field(1));
        }
    }
    // Names and values are added in the same order because the insert pairs them by position: 23
    // copied columns and these 4 make 27 markers.
    colonnes << QStringLiteral("NLienFam") << QStringLiteral("PLienfam") << QStringLiteral("AssureSocN")
             << QStringLiteral("AssureSocP");
    valeurs.insert(valeurs.end(), {nLienFam, pLienFam, assureN, assureP});
    platform::db::Params p(valeurs.begin(), valeurs.end());
    QStringList marques;
    for (int i = 0; i < colonnes.size(); ++i) marques << QStringLiteral("?");
    // The delete and the insert share one unit: if the insert fails, the commit is not reached and
    // the deletion is not kept, so the table is not left empty.
    platform::db::UnitOfWork u({BasesImpression::ImpressionPatients()});
    Database& impression = u.base(BasesImpression::ImpressionPatients());
    // The patient print table of this workstation, refilled at each print.
    const platform::db::WriteWithoutComparison sansComparaisonTableImpression(
        platform::db::NoComparisonNeeded::WorkstationTable, {QStringLiteral("Patient")});
    impression.execute(QStringLiteral("delete from Patient"));
    impression.execute(QStringLiteral("insert into Patient (") + colonnes.join(QLatin1Char(',')) +
                           QStringLiteral(") values (") + marques.join(QLatin1Char(',')) + QLatin1Char(')'),
                       p);
    u.commit();
    return true;
}

std::vector<std::pair<QString, QString>> LitTextesFichePatient(const QString& codePrat) {
    const QString deux = QStringLiteral("  ");
    QString prat;
    // A code that does not read as a number skips the query and leaves the practitioner's line
    // empty, without an error.
    if (const auto code = Variant(codePrat).tryLong()) {
        Database param(Bases::Param());
        Recordset rs = param.openRecordset(
            QStringLiteral("select Titre, Prenom, Nom from Praticien where clng(codeprat) = ?"), {Variant(*code)});
        // Joined only when a row exists, so a missing practitioner gives a truly empty text and
        // not the bare separators.
        if (rs.hasCurrentRow()) prat = TexteValeur(rs.field(0)) + deux + TexteValeur(rs.field(1)) + deux + TexteValeur(rs.field(2));
    }
    Database impression(BasesImpression::ImpressionPatients());
    Recordset rs = impression.openRecordset(QStringLiteral("select * from Patient"));
    std::vector<std::pair<QString, QString>> t;
    // The fields below need a current row; the empty list tells the caller that nothing is staged.
    if (!rs.hasCurrentRow()) return t;
    const auto f = [&](const char* nom) { return TexteValeur(rs.field(QString::fromUtf8(nom))); };
    // The keys are bookmark names, not column names: "Tel" takes telephone, "telbur" takes
    // Telephone1 and "Observation" takes AdrPar. Joined texts keep their separator even when a
    // part is empty; "75001" and "Paris" give "75001  Paris" in "CPVille".
    t = {{QStringLiteral("Prat"), prat},
         {QStringLiteral("Cptid"), f("Cptid")},
         {QStringLiteral("Titre"), f("Titre") + QLatin1Char(' ')},
         {QStringLiteral("Nom"), f("Nom") + deux},
         {QStringLiteral("Prenom"), f("Prenom")},
         {QStringLiteral("Adresse1"), f("Adresse1")},
         {QStringLiteral("Adresse2"), f("Adresse2")},
         {QStringLiteral("CPVille"), f("CodePostal") + deux + f("Ville")},
         {QStringLiteral("Tel"), f("telephone")},
         {QStringLiteral("Prof"), f("PROFESSION")},
         {QStringLiteral("telbur"), f("Telephone1")},
         {QStringLiteral("datenaiss"), f("DateNais")},
         {QStringLiteral("NomJF"), f("NomJF")},
         {QStringLiteral("Mut"), f("mutuelle")},
         {QStringLiteral("lienfam"), f("NLienFam") + deux + f("PLienfam")},
         {QStringLiteral("NumSEcu"), f("NumeroSS")},
         {QStringLiteral("NomAssu"), f("AssureSocN") + deux + f("AssureSocP")},
         {QStringLiteral("Medecin"), f("Medecin")},
         {QStringLiteral("Observation"), f("AdrPar")}};
    return t;
}

QStringList SignetsFichePatient() {
    QStringList l;
    // The same nineteen names, in the same order, as the pairs built by LitTextesFichePatient. A
    // bookmark added there must be added here too, or a template lacking it would pass the check
    // made before writing.
    for (const char* s : {"Prat", "Cptid", "Titre", "Nom", "Prenom", "Adresse1", "Adresse2", "CPVille", "Tel", "Prof",
                          "telbur", "datenaiss", "NomJF", "Mut", "lienfam", "NumSEcu", "NomAssu", "Medecin", "Observation"})
        l << QString::fromUtf8(s);
    return l;
}

void VidePatientAImprimer() {
    // The patient print table of this workstation, emptied.
    const platform::db::WriteWithoutComparison sansComparaisonTableImpression(
        platform::db::NoComparisonNeeded::WorkstationTable, {QStringLiteral("Patient")});
    Database impression(BasesImpression::ImpressionPatients());
    // From here on LitTextesFichePatient returns an empty list until a patient is staged again.
    impression.execute(QStringLiteral("delete from Patient"));
}

}  // namespace common
