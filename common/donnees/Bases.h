#pragma once
// Every database file of the practice, named once. Each function gives the Windows path text of one
// file in one of its places, spelled as the practice's files spell it; the folders come from the
// workstation's folder settings (common/programme/Globals.h), so a path is empty-rooted until they are loaded.
// Open a database by these names only, never by building "\X.mdb" by hand.
#include "platform/db/Server.h"
#include <QString>
#include <optional>
#include <vector>

namespace common {

// The shared databases, <data root>\Fichiers (CheminFichiers)
namespace Bases {
QString Actes();                 // "Actes.mdb"
QString ActesEffectues();        // "ActesEffectues.mdb"
QString ActesRecettes();         // "ActesRecettes.MDB"
QString Alarmes();               // "Alarmes.mdb"
QString CarnetRDV();             // "CarnetRDV.mdb"
QString CarteVitaleDegradee();   // "CarteVitaleDegradee.mdb"
QString CodeSecuSociale();       // "CodeSecuSociale.mdb"
QString Comm();                  // "Comm.mdb"
QString Commentaires();          // "Commentaires.mdb"
QString ComptesBanques();        // "ComptesBanques.mdb"
QString Contacts();              // "Contacts.mdb"
QString CouleurActe();           // "CouleurActe.mdb"
QString CouleurActeDevis();      // "CouleurActeDevis.mdb"
QString CouleurPraticien();      // "CouleurPraticien.mdb"
QString DepOrtho();              // "depOrtho.mdb"
QString Devis();                 // "Devis.mdb"
QString DevisType2();            // "DevisType2.mdb"
QString DetailDevis();           // "DétailDevis.mdb"
QString ExamClinique();          // "ExamClinique.mdb"
QString FichePatientOrtho();     // "FichePatientOrtho.mdb"
QString FiPreference();          // "FiPreference.mdb"
QString Fisoin();                // "Fisoin.mdb"
QString FSE();                   // "FSE.mdb"
QString ImpressionMolvex();      // "ImpressionMolvex.mdb"
QString ImpressionPatients();    // "ImpressionPatients.mdb"
QString Initialisation();        // "Initialisation.mdb"
QString LastSave();              // "LastSave.mdb"
QString LienAssurSocial();       // "LienAssurSocial.mdb"
QString Lienfam();               // "Lienfam.mdb"
QString Lienfamr();              // "Lienfamr.mdb"
QString ListingPatientRDV();     // "ListingPatientRDV.mdb"
QString ListingPatientsCrees();  // "ListingPatientsCrees.mdb"
QString ListingPatientsVisu();   // "ListingPatientsVisu.mdb"
QString LogicielCompta();        // "LogicielCompta.MDB"
QString Medicaments();           // "Medicaments.mdb"
QString NouveauPatient();        // "NouveauPatient.mdb"
QString Ordonnances();           // "Ordonnances.mdb"
QString Param();                 // "Param.mdb"
QString Paramcouleurs();         // "Paramcouleurs.mdb"
QString ParametresFTP();         // "ParametresFTP.mdb"
QString ParamImpression();       // "ParamImpression.mdb"
QString ParamPlanBouche();       // "paramplanbouche.mdb"
QString Patient();               // "Patient.mdb"
QString PatientArchive();        // "PatientArchivé.mdb"
QString PhraseDevis();           // "PhraseDevis.mdb"
QString PreferencesKORSA();      // "PreferencesKORSA.mdb"
QString Prescriptions();         // "Prescriptions.mdb"
QString PSoinUse();              // "PSoinUse.mdb"
QString PsoinuseDevis();         // "PsoinuseDevis.mdb"
QString Recette();               // "Recette.mdb"
QString Recettew();              // "Recettew.mdb"
QString Reglements();            // "Reglements.mdb"
QString Relance();               // "Relance.mdb"
QString RelancesKorsa();         // "RelancesKorsa.mdb"
QString RelancesWord();          // "RelancesWord.mdb"
QString Teletrans();             // "teletrans.mdb"
QString TempFSE();               // "TempFSE.mdb"
QString Traitement();            // "Traitement.mdb"
QString Version();               // "Version.MDB"
QString ZeroRDV();               // "ZeroRDV.mdb"
}  // namespace Bases

// The workstation's own databases, <program folder>\Fichiers
namespace BasesPoste {
QString ActesEffectues();      // "ActesEffectues.mdb"
QString ActesPlanBouche();     // "ActesPlanBouche.mdb"
QString Album();               // "Album.mdb"
QString ChangePatient();       // "ChangePatient.mdb"
QString CouleurActe();         // "CouleurActe.mdb"
QString FiPreference();        // "FiPreference.mdb"
QString ImpRec();              // "ImpRec.mdb"
QString Impression();          // "Impression.mdb"
QString ImpressionMolvex();    // "ImpressionMolvex.mdb"
QString ImpressionPatients();  // "ImpressionPatients.mdb"
QString ImprimeHisto();        // "ImprimeHisto.mdb"
QString Messagerie();          // "Messagerie.mdb"
QString Param();               // "Param.mdb"
QString Paramcouleurs();       // "Paramcouleurs.mdb"
QString PatientCarnetRDV();    // "PatientCarnetRDV.mdb"
QString PreferencesKORSA();    // "PreferencesKORSA.mdb"
QString Version();             // "Version.MDB"; on a server, the file below
// The name of the file that holds the workstation's own version where its program folder's Fichiers is
// served (a workstation of a practice on a server): always a file of the workstation.
QString FichierVersionDuPoste();  // "VersionPoste.mdb"
bool VersionAPart();              // Version() is that file: the program folder's Version.MDB is served
}  // namespace BasesPoste

// The program folder's print files, <program folder>\Impression
namespace BasesImpression {
QString ImpressionPatients();  // "ImpressionPatients.mdb"
}

// The fixed root "C:\"
namespace BasesRacine {
QString CheminMolvex();  // "CheminMolvex.mdb"
}

// The databases of the data folder that stay files when the practice's databases are on a server: the
// workstation's own that are none of the shared ones (its hand-over files, album...: a workstation whose
// program folder is its data root has them there), its working databases whose data-folder copy holds
// nothing of the practice (the history table and the print staging: on that workstation they are that copy),
// the empty appointment book that an archive of appointments is copied from (an archive is a file), and the
// file of the workstation's own version (BasesPoste::Version).
QStringList BasesEnFichiers();
// True when the database of that path exists (its file, or its schema on the practice's server).
bool BaseExiste(const QString& chemin);
// Serves the practice's shared databases (CheminFichiers) from the server that the environment variable
// MOLVEX_SERVEUR names, if it names one (platform/db/Server.h), else from `serveur` (the workstation's
// settings), else from their files; true when a server serves them. Raises the server's error when the
// variable cannot be read.
bool ServeBasesDuCabinet(const std::optional<platform::db::ServerConnection>& serveur = std::nullopt);

// When the practice's shared databases are served (ServeBasesDuCabinet) by a server that does not answer:
// how the messages name it ("cabinet sur serveur:5432") and why it does not, in French; nothing when they
// are files or the server answers.
struct ServeurMuet {
    QString serveur;
    QString raison;
};
std::optional<ServeurMuet> ServeurSansReponse();

// Every name above, for checks: namespace, file name as spelled, and the path it gives.
struct NomBase {
    const char* espace;
    QString fichier;
    QString (*chemin)();
};
const std::vector<NomBase>& ToutesLesBases();

}  // namespace common
