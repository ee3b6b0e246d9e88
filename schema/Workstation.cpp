// The folder settings and the databases of each workstation's program folder: hand-over to the
// appointment book, history display, print staging, print settings, album and version.
#include "schema/Definitions.h"

namespace schema::defs {

namespace {

DatabaseDef cheminMolvex() {
    // One row (program folder, data root), written by the installer for the workstation. A row of
    // CheminServeur names the server that holds the practice's shared databases (host or socket folder,
    // port, the practice's database, the programs' role; never a password) and whether this workstation is a
    // further one of that practice rather than the one it was installed on or moved from (its main one);
    // without one they are the files of the data root's Fichiers folder.
    return database("CheminMolvex.mdb", FixedRoot,
                    {
                        table("Chemin",
                              {
                                  "LeChemin TEXT",
                                  "CheminBase TEXT",
                              }),
                        table("CheminServeur",
                              {
                                  "Hote TEXT(255)",
                                  "Port LONG",
                                  "Base TEXT(63)",
                                  "Compte TEXT(63)",
                                  "PosteSecondaire YESNO",
                              }),
                    });
}

DatabaseDef patientCarnetRdv() {
    // Molvex replaces the single rows at each change of patient; one row each from the start, so that
    // the appointment book always finds a patient (none: 0) and a practitioner (the first).
    return database("PatientCarnetRDV.mdb", ProgramFiles,
                    {
                        withRows(table("LePatient",
                                       {
                                           "NomPatient TEXT(150)",
                                           "PrenomPatient TEXT(150)",
                                           "NumPatient LONG",
                                       }),
                                 {"NomPatient", "PrenomPatient", "NumPatient"}, {{"", "", 0}}),
                        withRows(table("LePraticien",
                                       {
                                           "NumPraticien LONG",
                                       }),
                                 {"NumPraticien"}, {{1}}),
                    });
}

DatabaseDef changePatient() {
    // The hand-back row, edited in place by both programs; 0 = nothing handed back.
    return database("ChangePatient.mdb", ProgramFiles,
                    {
                        withRows(table("Carnet", {"NumPatient LONG"}), {"NumPatient"}, {{0}}),
                    });
}

DatabaseDef actesEffectues() {
    // The history of the current patient. The data folder's copy is the one the start-up upgrades.
    return database("ActesEffectues.mdb", ProgramFiles | DataFiles,
                    {
                        // Its lines are looked up by their number (a validation's stamps, a line removed).
                        withIndex(table("AffichageHisto",
                                        {
                                            "NumLigneHisto TEXT",
                                            "DateActe TEXT",
                                            "Heure TEXT",
                                            "typeligne TEXT",
                                            "Libellé TEXT",
                                            "CodeSecu TEXT",
                                            "CodeSoin TEXT(30)",
                                            "Coefficient TEXT",
                                            "MontantFrancs TEXT",
                                            "MontantEuros TEXT",
                                            "NumerosDent TEXT",
                                            "NumPraticien TEXT",
                                            "NumPatient TEXT",
                                            "Validé YESNO",
                                            "retienlettress TEXT",
                                            "Codefamille TEXT",
                                            "Solde TEXT",
                                            "AFaire YESNO",
                                        }),
                                  QStringLiteral("NumLigneHisto"), {QStringLiteral("NumLigneHisto")}),
                    });
}

TableDef chartActs(const QString& name) {
    // The acts of one patient copied for the dental chart (performed, initial state, treatment plan).
    return table(name, {
                           "DateActe TEXT(10)",
                           "DateActeInv TEXT(8)",
                           "Libellé TEXT",
                           "CodeSecu TEXT",
                           "Coefficient TEXT",
                           "MontantFrancs TEXT",
                           "MontantEuros TEXT",
                           "NumPraticien TEXT(2)",
                           "NumerosDent TEXT",
                           "Validé YESNO",
                           "retienlettress TEXT",
                           "CodeSoin TEXT(30)",
                           "Codefamille TEXT",
                           "Heure TEXT(6)",
                           "Solde TEXT",
                           "NumPatient LONG",
                           "typeligne LONG",
                           "NumLigneHisto LONG",
                       });
}

DatabaseDef actesPlanBouche() {
    return database("ActesPlanBouche.mdb", ProgramFiles,
                    {
                        chartActs("ACTES"),
                        chartActs("Initialisation"),
                        chartActs("Traitement"),
                    });
}

DatabaseDef impression() {
    // Printer font numbers of the workstation: the handlers edit the first row, so it is there.
    return database("Impression.mdb", ProgramFiles,
                    {
                        withRows(table("Imprime",
                                       {
                                           "NormCou INTEGER",
                                           "CondCou INTEGER",
                                           "ExpCou INTEGER",
                                           "NormFss INTEGER",
                                           "Condfss INTEGER",
                                       }),
                                 {"NormCou", "CondCou", "ExpCou", "NormFss", "Condfss"}, {{0, 0, 0, 0, 0}}),
                    });
}

DatabaseDef imprimeHisto() {
    return database("ImprimeHisto.mdb", ProgramFiles,
                    {
                        table("ImprimeHisto",
                              {
                                  "NumLigneHisto LONG",
                                  "DateActe TEXT",
                                  "Heure TEXT",
                                  "typeligne LONG",
                                  "Libellé TEXT",
                                  "CodeSecu TEXT",
                                  "Coefficient TEXT",
                                  "MontantEuros TEXT",
                                  "NumPraticien TEXT",
                                  "NumerosDent TEXT",
                                  "Solde TEXT",
                                  "retienlettress TEXT",
                              }),
                    });
}

DatabaseDef impressionMolvex() {
    // Print staging tables. Some are filled in the workstation's copy, others in the shared one:
    // both copies hold all of them.
    return database("ImpressionMolvex.mdb", ProgramFiles | DataFiles,
                    {
                        table("ImprimeDevis",
                              {
                                  "NumLigne INTEGER",
                                  "Nature TEXT",
                                  "Nature2 TEXT",
                                  "LcDev TEXT",
                                  "CoeffDev TEXT",
                                  "element TEXT",
                                  "honoraire TEXT",
                                  "basess TEXT",
                              }),
                        table("ImprimeOrdonnance",
                              {
                                  "NumLigne INTEGER",
                                  "NomMedicLong TEXT",
                                  "Prescription MEMO",
                                  "quantite TEXT",
                              }),
                        table("ImpHonoraire",
                              {
                                  "NumLigne LONG",
                                  "dateacte TEXT",
                                  "Libellé TEXT",
                                  "NumDent TEXT",
                                  "total TEXT",
                                  "Valeur TEXT",
                              }),
                        table("ImprimeListingImp",
                              {
                                  "NumPatient TEXT",
                                  "NomP TEXT",
                                  "Solde TEXT",
                                  "NumRelance TEXT",
                                  "DateDerVisite TEXT",
                              }),
                        table("ListingClient",
                              {
                                  "Cptid LONG",
                                  "Nom TEXT(150)",
                                  "Prenom TEXT(150)",
                                  "Adresse1 MEMO",
                                  "NumeroSS TEXT",
                                  "DateNais TEXT",
                                  "CodePostal TEXT",
                                  "Ville TEXT",
                                  "telephone TEXT",
                                  "Portable TEXT",
                                  "DateDerLg TEXT",
                              }),
                        table("ListingContact",
                              {
                                  "Nom TEXT",
                                  "Prenom TEXT",
                                  "Adresse1 MEMO",
                                  "Code_Postal TEXT",
                                  "Ville TEXT",
                                  "telephone TEXT",
                                  "PROFESSION TEXT",
                                  "Telephone2 TEXT",
                                  "Email TEXT",
                                  "Fax TEXT",
                              }),
                    });
}

DatabaseDef album() {
    // Written by the album program; read by the patient window.
    return database("Album.mdb", ProgramFiles,
                    {
                        table("ImageDefaut",
                              {
                                  "NumeroPatient LONG",
                                  "CheminImageDefaut TEXT",
                              }),
                    });
}

DatabaseDef impRec() {
    // Only in the quit-time copy: a database without tables.
    return database("ImpRec.mdb", ProgramFiles, {});
}

DatabaseDef impressionPatients() {
    // Patient sheet staging: filled in the program's Impression folder; the data folder's copy is
    // widened at start and the program folder's Fichiers copy is part of the quit-time copy.
    return database("ImpressionPatients.mdb", ProgramPrint | DataFiles | ProgramFiles,
                    {
                        table("Patient",
                              {
                                  "Cptid LONG",
                                  "Nom TEXT(150)",
                                  "Prenom TEXT(150)",
                                  "LettreSS TEXT",
                                  "Titre TEXT",
                                  "Medecin TEXT",
                                  "Adresse1 TEXT",
                                  "Adresse2 TEXT",
                                  "CodePostal TEXT",
                                  "Ville TEXT",
                                  "telephone TEXT",
                                  "Portable TEXT",
                                  "PROFESSION TEXT",
                                  "Telephone1 TEXT",
                                  "DateNais TEXT",
                                  "NomJF TEXT",
                                  "CAM TEXT",
                                  "NumeroSS TEXT",
                                  "TelephoneP TEXT",
                                  "Fax TEXT",
                                  "mutuelle TEXT",
                                  "cmu TEXT",
                                  "AdrPar TEXT",
                                  "NLienFam TEXT(150)",
                                  "PLienfam TEXT(150)",
                                  "AssureSocN TEXT(150)",
                                  "AssureSocP TEXT(150)",
                              }),
                    });
}

DatabaseDef version() {
    // The installed version (program folder) and the shared one (data folder): one row each.
    return database(
        "Version.MDB", ProgramFiles | DataFiles,
        {
            withRows(table("Version", {"Version_logiciel TEXT(50)"}), {"Version_logiciel"}, {{installedVersion()}}),
        });
}

DatabaseDef messagerie() {
    // How this workstation sends mail: Client "BoiteEnvoi" (an RFC 5322 file per message in the outbox
    // DossierEnvoi, empty: the program folder's "Messages") or "xdg-email" (the desktop's mail client);
    // Expediteur, when set, is the From of the outbox's messages. One row from the start.
    return database("Messagerie.mdb", ProgramFiles,
                    {
                        withRows(table("ClientMessagerie",
                                       {
                                           "Client TEXT(20)",
                                           "DossierEnvoi TEXT(255)",
                                           "Expediteur TEXT(255)",
                                       }),
                                 {"Client", "DossierEnvoi", "Expediteur"}, {{"BoiteEnvoi", "", ""}}),
                    });
}

}  // namespace

std::vector<DatabaseDef> workstationDatabases() {
    return {cheminMolvex(),       patientCarnetRdv(), changePatient(),    actesEffectues(), actesPlanBouche(),
            impression(),         imprimeHisto(),     impressionMolvex(), album(),          impRec(),
            impressionPatients(), version(),          messagerie()};
}

}  // namespace schema::defs
