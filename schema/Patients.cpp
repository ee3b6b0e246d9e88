// The patient file and what hangs on it: family and insured-person links, alarms, patient logs.
#include "schema/Definitions.h"

namespace schema::defs {

namespace {

TableDef tabPat() {
    // One row per patient (and per insurer kept as a pseudo-patient, NomJF "MUTUELLE" or "CAM").
    // The balance MontantHis is a number: the writers give it as formatted text, the readers and
    // the unpaid listing compare it as a number.
    return table("TabPat", {
                               "Adresse1 TEXT",
                               "Adresse2 TEXT",
                               "AdrPar TEXT",
                               "AssureSocN TEXT(150)",
                               "AssureSocP TEXT(150)",
                               "CAM TEXT",
                               "cmu TEXT",
                               "CodePostal TEXT",
                               "Cptid COUNTER KEY",
                               "DateDerLg TEXT",
                               "DateFIn TEXT",
                               "DateNais TEXT",
                               "Email TEXT",
                               "Fax TEXT",
                               "Filler1 TEXT",
                               "Filler2 TEXT",
                               "IdMutuelle TEXT",
                               "LettreSS TEXT",
                               "Medecin TEXT",
                               "MontantHis DOUBLE",
                               "mutuelle TEXT",
                               "NLienFam TEXT(150)",
                               "Nom TEXT(150)",
                               "NomJF TEXT",
                               "NumeroSS TEXT",
                               "Option INTEGER",
                               "PenChargeTp INTEGER",
                               "PLienfam TEXT(150)",
                               "PointAntec LONG",
                               "PointDevis LONG",
                               "PointDevis1 LONG",
                               "PointDevis2 LONG",
                               "PointDevis3 LONG",
                               "PointDevis4 LONG",
                               "PointDivers LONG",
                               "PointFamille LONG",
                               "PointHisto LONG",
                               "PointPdb LONG",
                               "PointPdt LONG",
                               "Portable TEXT",
                               "Poste TEXT",
                               "Prenom TEXT(150)",
                               "PROFESSION TEXT",
                               "RDVNonHonoré TEXT",
                               "ResPat DOUBLE",
                               "TauxCam DOUBLE",
                               "TauxMut DOUBLE",
                               "telephone TEXT",
                               "Telephone1 TEXT",
                               "TelephoneP TEXT",
                               "Titre TEXT",
                               "Ville TEXT",
                               "NumPraticien TEXT(2)",
                           });
}

TableDef lesPatients(bool created) {
    // Log of created patients / of patient files opened; the grids rely on the column order.
    TableDef t = table("LesPatients", {
                                          "DateCréationFiche TEXT(10)",
                                          "DateCréationFicheInv TEXT(8)",
                                          "NumPatient LONG",
                                          "Nom TEXT(150)",
                                          "Prenom TEXT(150)",
                                          "telephone TEXT",
                                          "Adresse1 TEXT",
                                          "Adresse2 TEXT",
                                          "CodePostal TEXT",
                                          "Ville TEXT",
                                          "DateNais TEXT",
                                          "DateDerLg TEXT",
                                          "MontantHis DOUBLE",
                                          "NumeroAuto COUNTER KEY",
                                      });
    if (created) {
        const TableDef extra = table("", {"Portable TEXT(255)", "NumeroSS TEXT(255)"});
        t.fields.insert(t.fields.end(), extra.fields.begin(), extra.fields.end());
    }
    return t;
}

}  // namespace

std::vector<DatabaseDef> patientDatabases() {
    // The patient search reads TabPat by the start of Nom; the record's value lists read the distinct
    // titles, towns, postcodes and funds.
    TableDef patients = tabPat();
    for (const char* c : {"Nom", "Titre", "Ville", "CodePostal", "CAM"})
        patients = withIndex(patients, QStringLiteral("TabPat") + QString::fromUtf8(c), {QString::fromUtf8(c)});
    return {
        database("Patient.mdb", DataFiles,
                 {patients,
                  // The one-time corrections of the patients' data that the start-up upgrade has made, one
                  // row each, written with the rows it corrected.
                  createdOnDemand(table("MajFaites", {"NomMaj TEXT(100)", "DateMaj TEXT(8)"}))}),
        // Same layout, kept for the start-up widening only.
        database("NouveauPatient.mdb", DataFiles, {tabPat()}),
        database("PatientArchivé.mdb", DataFiles, {tabPat()}),
        database("ListingPatientsCrees.mdb", DataFiles, {lesPatients(true)}),
        database("ListingPatientsVisu.mdb", DataFiles, {lesPatients(false)}),
        database("Lienfam.mdb", DataFiles,
                 {
                     // One row per family member: the member (NumPat) and the family head (NumLien).
                     table("TabLienFam",
                           {
                               "NumPat LONG",
                               "NumLien LONG",
                               "Nom TEXT(150)",
                               "Prenom TEXT(150)",
                               "NLienFam TEXT(150)",
                               "PLienfam TEXT(150)",
                           }),
                 }),
        database("LienAssurSocial.mdb", DataFiles,
                 {
                     table("LiensAssSocial",
                           {
                               "NumPatient LONG KEY",
                               "NumAssurSocial LONG",
                               "NomPatient TEXT(150)",
                               "PrenomPatient TEXT(150)",
                               "NomAssSocial TEXT(150)",
                               "PrenomAssSocial TEXT(150)",
                           }),
                 }),
        database("Alarmes.mdb", DataFiles,
                 {
                     table("Alarme",
                           {
                               "IdAlarme COUNTER KEY",
                               "NumPatient LONG",
                               "CodePraticien TEXT(2)",
                               "DateAlarme TEXT(10)",
                               "DateAlarmeInver TEXT(8)",
                               "Description MEMO",
                               "DateCréation TEXT(10)",
                               "UniquementPourPatient YESNO",
                           }),
                 }),
    };
}

}  // namespace schema::defs
