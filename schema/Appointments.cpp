// The appointment book: appointments, saved configurations, the day-print buffer, the empty
// archive template of the purge, and the day's-patients listing.
#include "schema/Definitions.h"

namespace schema::defs {

namespace {

// The columns of an appointment, the chair apart.
const std::initializer_list<const char*> kArchivedRdv = {
    "RefRDV COUNTER KEY",  "Nom TEXT(150)",  "Prenom TEXT(150)",    "Telephone TEXT",    "Description TEXT",
    "NumPatient LONG",     "Date1 DATETIME", "HeureDebut DATETIME", "HeureFin DATETIME", "NumPraticien LONG",
    "Professionnel YESNO", "Present YESNO",  "DateInv TEXT(10)",
};

TableDef rdv() {
    // NumPatient and NumPraticien are compared by their numeric value: whole numbers.
    TableDef t = table("RDV", kArchivedRdv);
    const TableDef chair = table("", {"Fauteuil INTEGER"});
    t.fields.insert(t.fields.end() - 1, chair.fields.front());
    return withIndex(std::move(t), QStringLiteral("DateInv"), {"DateInv"});
}

TableDef config() {
    // The factory configuration "Défaut" (practitioner 0), the fallback of every practitioner
    // without a default of his own: 15-minute rows, 8:00-12:00 and 14:00-19:00, Monday to
    // Saturday shown with Saturday afternoon greyed, no rest day. Practitioner 01, the one a new
    // practice has, gets the same values as his default configuration (chair 0), so that the book
    // of a new practice books at its first start.
    return withRows(
        table("Config",
              {
                  "NomConfig TEXT(50)",  "DefaultConfig YESNO",    "NumPraticien LONG",    "Fauteuil INTEGER",
                  "Intervalle INTEGER",  "HeureMatDebut DATETIME", "HeureMatFin DATETIME", "HeurePMDebut DATETIME",
                  "HeurePMFin DATETIME", "NbJours INTEGER",        "JourRepos LONG",       "LunAffich LONG",
                  "MarAffich LONG",      "MerAffich LONG",         "JeuAffich LONG",       "VenAffich LONG",
                  "SamAffich LONG",      "DimAffich LONG",         "LunGrise INTEGER",     "MarGrise INTEGER",
                  "MerGrise INTEGER",    "JeuGrise INTEGER",       "VenGrise INTEGER",     "SamGrise INTEGER",
                  "DimGrise INTEGER",
              }),
        {"NomConfig",    "DefaultConfig", "NumPraticien", "Fauteuil",  "Intervalle", "HeureMatDebut", "HeureMatFin",
         "HeurePMDebut", "HeurePMFin",    "NbJours",      "JourRepos", "LunAffich",  "MarAffich",     "MerAffich",
         "JeuAffich",    "VenAffich",     "SamAffich",    "DimAffich", "LunGrise",   "MarGrise",      "MerGrise",
         "JeuGrise",     "VenGrise",      "SamGrise",     "DimGrise"},
        {{"Défaut", false, 0, 0, 15, "08:00:00", "12:00:00", "14:00:00", "19:00:00", 6, 0, 1, 2,
          3,        4,     5, 6, 0,  0,          0,          0,          0,          0, 2, 0},
         {"Praticien 01", true, 1, 0, 15, "08:00:00", "12:00:00", "14:00:00", "19:00:00", 6, 0, 1, 2,
          3,              4,    5, 6, 0,  0,          0,          0,          0,          0, 2, 0}});
}

}  // namespace

std::vector<DatabaseDef> appointmentDatabases() {
    return {
        database("CarnetRDV.mdb", DataFiles,
                 {
                     rdv(),
                     config(),
                     table("Impression",
                           {
                               "Heure TEXT",
                               "NomPatient TEXT",
                               "PrenomPatient TEXT",
                               "HeurePM TEXT",
                               "NomPatientPM TEXT",
                               "PrenomPatientPM TEXT",
                           }),
                 }),
        // The empty archive that the purge copies: the appointment table, chair included.
        database("ZeroRDV.mdb", DataFiles, {rdv()}),
        database("ListingPatientRDV.mdb", DataFiles,
                 {
                     table("Patient",
                           {
                               "NumPatient TEXT",
                               "DateDeb TEXT(5)",
                               "DateFIn TEXT(5)",
                               "Commentaire TEXT",
                               "Nom TEXT(150)",
                               "Prenom TEXT(150)",
                               "NumeroSS TEXT",
                           }),
                 }),
    };
}

}  // namespace schema::defs
