/*
 * Gives the paths of the program's databases, lists them in one table, and settles which stay
 * files when the practice's data folder is on a server. The path functions join a file name to a
 * folder of EtatChemins at each call, so that state must be filled first; BasesRacine alone has a
 * fixed path. ToutesLesBases pairs the functions with their file names, BasesEnFichiers derives
 * from it the list of local files, and ServeBasesDuCabinet hands that list to the database layer
 * with the data folder. ServeurSansReponse then asks whether the server of that folder answers.
 */
#include "common/donnees/Bases.h"

#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "platform/db/Server.h"

namespace common {

namespace Bases {
// The functions of this group read the data folder at the time of the call: a path kept by a
// caller does not follow a later change of CheminFichiers. The backslash is added here, so the
// folder is expected without one at its end: "D:\Donnees" gives "D:\Donnees\Actes.mdb".
QString Actes() { return EtatChemins.CheminFichiers + QStringLiteral("\\Actes.mdb"); }
QString ActesEffectues() { return EtatChemins.CheminFichiers + QStringLiteral("\\ActesEffectues.mdb"); }
QString ActesRecettes() { return EtatChemins.CheminFichiers + QStringLiteral("\\ActesRecettes.MDB"); }
QString Alarmes() { return EtatChemins.CheminFichiers + QStringLiteral("\\Alarmes.mdb"); }
QString CarnetRDV() { return EtatChemins.CheminFichiers + QStringLiteral("\\CarnetRDV.mdb"); }
QString CarteVitaleDegradee() { return EtatChemins.CheminFichiers + QStringLiteral("\\CarteVitaleDegradee.mdb"); }
QString CodeSecuSociale() { return EtatChemins.CheminFichiers + QStringLiteral("\\CodeSecuSociale.mdb"); }
QString Comm() { return EtatChemins.CheminFichiers + QStringLiteral("\\Comm.mdb"); }
QString Commentaires() { return EtatChemins.CheminFichiers + QStringLiteral("\\Commentaires.mdb"); }
QString ComptesBanques() { return EtatChemins.CheminFichiers + QStringLiteral("\\ComptesBanques.mdb"); }
QString Contacts() { return EtatChemins.CheminFichiers + QStringLiteral("\\Contacts.mdb"); }
QString CouleurActe() { return EtatChemins.CheminFichiers + QStringLiteral("\\CouleurActe.mdb"); }
QString CouleurActeDevis() { return EtatChemins.CheminFichiers + QStringLiteral("\\CouleurActeDevis.mdb"); }
QString CouleurPraticien() { return EtatChemins.CheminFichiers + QStringLiteral("\\CouleurPraticien.mdb"); }
QString DepOrtho() { return EtatChemins.CheminFichiers + QStringLiteral("\\depOrtho.mdb"); }
QString Devis() { return EtatChemins.CheminFichiers + QStringLiteral("\\Devis.mdb"); }
QString DevisType2() { return EtatChemins.CheminFichiers + QStringLiteral("\\DevisType2.mdb"); }
// The file name has an accent that the function's name lacks. The table must carry the same
// accent, as a comparison that ignores case still tells é from e.
QString DetailDevis() { return EtatChemins.CheminFichiers + QStringLiteral("\\DétailDevis.mdb"); }
QString ExamClinique() { return EtatChemins.CheminFichiers + QStringLiteral("\\ExamClinique.mdb"); }
QString FichePatientOrtho() { return EtatChemins.CheminFichiers + QStringLiteral("\\FichePatientOrtho.mdb"); }
QString FiPreference() { return EtatChemins.CheminFichiers + QStringLiteral("\\FiPreference.mdb"); }
QString Fisoin() { return EtatChemins.CheminFichiers + QStringLiteral("\\Fisoin.mdb"); }
QString FSE() { return EtatChemins.CheminFichiers + QStringLiteral("\\FSE.mdb"); }
QString ImpressionMolvex() { return EtatChemins.CheminFichiers + QStringLiteral("\\ImpressionMolvex.mdb"); }
// One of three bases of this file name: this one is in the data folder, the others in the program
// folder's Fichiers and Impression folders.
QString ImpressionPatients() { return EtatChemins.CheminFichiers + QStringLiteral("\\ImpressionPatients.mdb"); }
QString Initialisation() { return EtatChemins.CheminFichiers + QStringLiteral("\\Initialisation.mdb"); }
QString LastSave() { return EtatChemins.CheminFichiers + QStringLiteral("\\LastSave.mdb"); }
QString LienAssurSocial() { return EtatChemins.CheminFichiers + QStringLiteral("\\LienAssurSocial.mdb"); }
QString Lienfam() { return EtatChemins.CheminFichiers + QStringLiteral("\\Lienfam.mdb"); }
QString Lienfamr() { return EtatChemins.CheminFichiers + QStringLiteral("\\Lienfamr.mdb"); }
QString ListingPatientRDV() { return EtatChemins.CheminFichiers + QStringLiteral("\\ListingPatientRDV.mdb"); }
QString ListingPatientsCrees() { return EtatChemins.CheminFichiers + QStringLiteral("\\ListingPatientsCrees.mdb"); }
QString ListingPatientsVisu() { return EtatChemins.CheminFichiers + QStringLiteral("\\ListingPatientsVisu.mdb"); }
QString LogicielCompta() { return EtatChemins.CheminFichiers + QStringLiteral("\\LogicielCompta.MDB"); }
QString Medicaments() { return EtatChemins.CheminFichiers + QStringLiteral("\\Medicaments.mdb"); }
QString NouveauPatient() { return EtatChemins.CheminFichiers + QStringLiteral("\\NouveauPatient.mdb"); }
QString Ordonnances() { return EtatChemins.CheminFichiers + QStringLiteral("\\Ordonnances.mdb"); }
QString Param() { return EtatChemins.CheminFichiers + QStringLiteral("\\Param.mdb"); }
QString Paramcouleurs() { return EtatChemins.CheminFichiers + QStringLiteral("\\Paramcouleurs.mdb"); }
QString ParametresFTP() { return EtatChemins.CheminFichiers + QStringLiteral("\\ParametresFTP.mdb"); }
QString ParamImpression() { return EtatChemins.CheminFichiers + QStringLiteral("\\ParamImpression.mdb"); }
QString ParamPlanBouche() { return EtatChemins.CheminFichiers + QStringLiteral("\\paramplanbouche.mdb"); }
QString Patient() { return EtatChemins.CheminFichiers + QStringLiteral("\\Patient.mdb"); }
QString PatientArchive() { return EtatChemins.CheminFichiers + QStringLiteral("\\PatientArchivé.mdb"); }
QString PhraseDevis() { return EtatChemins.CheminFichiers + QStringLiteral("\\PhraseDevis.mdb"); }
QString PreferencesKORSA() { return EtatChemins.CheminFichiers + QStringLiteral("\\PreferencesKORSA.mdb"); }
QString Prescriptions() { return EtatChemins.CheminFichiers + QStringLiteral("\\Prescriptions.mdb"); }
QString PSoinUse() { return EtatChemins.CheminFichiers + QStringLiteral("\\PSoinUse.mdb"); }
QString PsoinuseDevis() { return EtatChemins.CheminFichiers + QStringLiteral("\\PsoinuseDevis.mdb"); }
QString Recette() { return EtatChemins.CheminFichiers + QStringLiteral("\\Recette.mdb"); }
QString Recettew() { return EtatChemins.CheminFichiers + QStringLiteral("\\Recettew.mdb"); }
QString Reglements() { return EtatChemins.CheminFichiers + QStringLiteral("\\Reglements.mdb"); }
QString Relance() { return EtatChemins.CheminFichiers + QStringLiteral("\\Relance.mdb"); }
QString RelancesKorsa() { return EtatChemins.CheminFichiers + QStringLiteral("\\RelancesKorsa.mdb"); }
QString RelancesWord() { return EtatChemins.CheminFichiers + QStringLiteral("\\RelancesWord.mdb"); }
QString Teletrans() { return EtatChemins.CheminFichiers + QStringLiteral("\\teletrans.mdb"); }
QString TempFSE() { return EtatChemins.CheminFichiers + QStringLiteral("\\TempFSE.mdb"); }
QString Traitement() { return EtatChemins.CheminFichiers + QStringLiteral("\\Traitement.mdb"); }
// When the data folder is the program folder's Fichiers, this is the very path BasesPoste::Version
// would give for the workstation, hence the separate file name there when the folder is served.
QString Version() { return EtatChemins.CheminFichiers + QStringLiteral("\\Version.MDB"); }
QString ZeroRDV() { return EtatChemins.CheminFichiers + QStringLiteral("\\ZeroRDV.mdb"); }
}  // namespace Bases

namespace BasesPoste {
// This group is under the program folder, in Fichiers. Where that folder is also the data folder,
// a name found in both groups, such as ActesEffectues.mdb or Param.mdb, is one and the same path;
// elsewhere the namespace alone tells which of two bases is meant.
QString ActesEffectues() { return EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ActesEffectues.mdb"); }
QString ActesPlanBouche() { return EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ActesPlanBouche.mdb"); }
QString Album() { return EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\Album.mdb"); }
QString ChangePatient() { return EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ChangePatient.mdb"); }
QString CouleurActe() { return EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\CouleurActe.mdb"); }
QString FiPreference() { return EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\FiPreference.mdb"); }
QString ImpRec() { return EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ImpRec.mdb"); }
QString Impression() { return EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\Impression.mdb"); }
QString ImpressionMolvex() { return EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ImpressionMolvex.mdb"); }
QString ImpressionPatients() {
    return EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ImpressionPatients.mdb");
}
QString ImprimeHisto() { return EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ImprimeHisto.mdb"); }
QString Messagerie() { return EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\Messagerie.mdb"); }
QString Param() { return EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\Param.mdb"); }
QString Paramcouleurs() { return EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\Paramcouleurs.mdb"); }
QString PatientCarnetRDV() { return EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\PatientCarnetRDV.mdb"); }
QString PreferencesKORSA() { return EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\PreferencesKORSA.mdb"); }
// Where the program folder's Fichiers is the data folder of a practice on a server, its Version.MDB is the
// practice's: the workstation's own version is kept beside it in a file the server never serves.
bool VersionAPart() {
    // The path is written out rather than taken from Version(), which calls this function and
    // would recurse without end. The answer depends on what the database layer serves at the
    // moment, so it can change once ServeBasesDuCabinet has run.
    return platform::db::isServed(EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\Version.MDB"));
}
// The file name is chosen at each call: with the program folder "C:\Molvex" the path is
// "C:\Molvex\Fichiers\VersionPoste.mdb" when Version.MDB there is served,
// "C:\Molvex\Fichiers\Version.MDB" otherwise. A path taken before the folder is served can
// therefore differ from one taken after.
QString Version() {
    return EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\") +
           (VersionAPart() ? FichierVersionDuPoste() : QStringLiteral("Version.MDB"));
}
// Shared by Version() and BasesEnFichiers, which must agree on the name: the file chosen by the
// one has to be among those the other declares as staying files.
QString FichierVersionDuPoste() { return QStringLiteral("VersionPoste.mdb"); }
}  // namespace BasesPoste

namespace BasesImpression {
QString ImpressionPatients() {
    return EtatChemins.CheminProgramme + QStringLiteral("\\Impression\\ImpressionPatients.mdb");
}
}  // namespace BasesImpression

namespace BasesRacine {
// Depends on nothing in EtatChemins, so it can be asked before the folders are known.
QString CheminMolvex() { return QStringLiteral("C:\\CheminMolvex.mdb"); }
}  // namespace BasesRacine

// The table is kept by hand beside the functions above, so a base added there needs its line here
// with the same file name. A BasesPoste base whose name is not shared would, without its line, be
// absent from BasesEnFichiers and so not declared as a file to the database layer.
const std::vector<NomBase>& ToutesLesBases() {
    // Built once, at the first call. It stores the addresses of the functions and not their
    // results, so the paths still follow EtatChemins after the table exists. For
    // BasesPoste::Version the stored name is Version.MDB even when the function gives
    // VersionPoste.mdb.
    static const std::vector<NomBase> toutes{
        {"Bases", QStringLiteral("Actes.mdb"), &Bases::Actes},
        {"Bases", QStringLiteral("ActesEffectues.mdb"), &Bases::ActesEffectues},
        {"Bases", QStringLiteral("ActesRecettes.MDB"), &Bases::ActesRecettes},
        {"Bases", QStringLiteral("Alarmes.mdb"), &Bases::Alarmes},
        {"Bases", QStringLiteral("CarnetRDV.mdb"), &Bases::CarnetRDV},
        {"Bases", QStringLiteral("CarteVitaleDegradee.mdb"), &Bases::CarteVitaleDegradee},
        {"Bases", QStringLiteral("CodeSecuSociale.mdb"), &Bases::CodeSecuSociale},
        {"Bases", QStringLiteral("Comm.mdb"), &Bases::Comm},
        {"Bases", QStringLiteral("Commentaires.mdb"), &Bases::Commentaires},
        {"Bases", QStringLiteral("ComptesBanques.mdb"), &Bases::ComptesBanques},
        {"Bases", QStringLiteral("Contacts.mdb"), &Bases::Contacts},
        {"Bases", QStringLiteral("CouleurActe.mdb"), &Bases::CouleurActe},
        {"Bases", QStringLiteral("CouleurActeDevis.mdb"), &Bases::CouleurActeDevis},
        {"Bases", QStringLiteral("CouleurPraticien.mdb"), &Bases::CouleurPraticien},
        {"Bases", QStringLiteral("depOrtho.mdb"), &Bases::DepOrtho},
        {"Bases", QStringLiteral("Devis.mdb"), &Bases::Devis},
        {"Bases", QStringLiteral("DevisType2.mdb"), &Bases::DevisType2},
        {"Bases", QStringLiteral("DétailDevis.mdb"), &Bases::DetailDevis},
        {"Bases", QStringLiteral("ExamClinique.mdb"), &Bases::ExamClinique},
        {"Bases", QStringLiteral("FichePatientOrtho.mdb"), &Bases::FichePatientOrtho},
        {"Bases", QStringLiteral("FiPreference.mdb"), &Bases::FiPreference},
        {"Bases", QStringLiteral("Fisoin.mdb"), &Bases::Fisoin},
        {"Bases", QStringLiteral("FSE.mdb"), &Bases::FSE},
        {"Bases", QStringLiteral("ImpressionMolvex.mdb"), &Bases::ImpressionMolvex},
        {"Bases", QStringLiteral("ImpressionPatients.mdb"), &Bases::ImpressionPatients},
        {"Bases", QStringLiteral("Initialisation.mdb"), &Bases::Initialisation},
        {"Bases", QStringLiteral("LastSave.mdb"), &Bases::LastSave},
        {"Bases", QStringLiteral("LienAssurSocial.mdb"), &Bases::LienAssurSocial},
        {"Bases", QStringLiteral("Lienfam.mdb"), &Bases::Lienfam},
        {"Bases", QStringLiteral("Lienfamr.mdb"), &Bases::Lienfamr},
        {"Bases", QStringLiteral("ListingPatientRDV.mdb"), &Bases::ListingPatientRDV},
        {"Bases", QStringLiteral("ListingPatientsCrees.mdb"), &Bases::ListingPatientsCrees},
        {"Bases", QStringLiteral("ListingPatientsVisu.mdb"), &Bases::ListingPatientsVisu},
        {"Bases", QStringLiteral("LogicielCompta.MDB"), &Bases::LogicielCompta},
        {"Bases", QStringLiteral("Medicaments.mdb"), &Bases::Medicaments},
        {"Bases", QStringLiteral("NouveauPatient.mdb"), &Bases::NouveauPatient},
        {"Bases", QStringLiteral("Ordonnances.mdb"), &Bases::Ordonnances},
        {"Bases", QStringLiteral("Param.mdb"), &Bases::Param},
        {"Bases", QStringLiteral("Paramcouleurs.mdb"), &Bases::Paramcouleurs},
        {"Bases", QStringLiteral("ParametresFTP.mdb"), &Bases::ParametresFTP},
        {"Bases", QStringLiteral("ParamImpression.mdb"), &Bases::ParamImpression},
        {"Bases", QStringLiteral("paramplanbouche.mdb"), &Bases::ParamPlanBouche},
        {"Bases", QStringLiteral("Patient.mdb"), &Bases::Patient},
        {"Bases", QStringLiteral("PatientArchivé.mdb"), &Bases::PatientArchive},
        {"Bases", QStringLiteral("PhraseDevis.mdb"), &Bases::PhraseDevis},
        {"Bases", QStringLiteral("PreferencesKORSA.mdb"), &Bases::PreferencesKORSA},
        {"Bases", QStringLiteral("Prescriptions.mdb"), &Bases::Prescriptions},
        {"Bases", QStringLiteral("PSoinUse.mdb"), &Bases::PSoinUse},
        {"Bases", QStringLiteral("PsoinuseDevis.mdb"), &Bases::PsoinuseDevis},
        {"Bases", QStringLiteral("Recette.mdb"), &Bases::Recette},
        {"Bases", QStringLiteral("Recettew.mdb"), &Bases::Recettew},
        {"Bases", QStringLiteral("Reglements.mdb"), &Bases::Reglements},
        {"Bases", QStringLiteral("Relance.mdb"), &Bases::Relance},
        {"Bases", QStringLiteral("RelancesKorsa.mdb"), &Bases::RelancesKorsa},
        {"Bases", QStringLiteral("RelancesWord.mdb"), &Bases::RelancesWord},
        {"Bases", QStringLiteral("teletrans.mdb"), &Bases::Teletrans},
        {"Bases", QStringLiteral("TempFSE.mdb"), &Bases::TempFSE},
        {"Bases", QStringLiteral("Traitement.mdb"), &Bases::Traitement},
        {"Bases", QStringLiteral("Version.MDB"), &Bases::Version},
        {"Bases", QStringLiteral("ZeroRDV.mdb"), &Bases::ZeroRDV},
        {"BasesPoste", QStringLiteral("ActesEffectues.mdb"), &BasesPoste::ActesEffectues},
        {"BasesPoste", QStringLiteral("ActesPlanBouche.mdb"), &BasesPoste::ActesPlanBouche},
        {"BasesPoste", QStringLiteral("Album.mdb"), &BasesPoste::Album},
        {"BasesPoste", QStringLiteral("ChangePatient.mdb"), &BasesPoste::ChangePatient},
        {"BasesPoste", QStringLiteral("CouleurActe.mdb"), &BasesPoste::CouleurActe},
        {"BasesPoste", QStringLiteral("FiPreference.mdb"), &BasesPoste::FiPreference},
        {"BasesPoste", QStringLiteral("ImpRec.mdb"), &BasesPoste::ImpRec},
        {"BasesPoste", QStringLiteral("Impression.mdb"), &BasesPoste::Impression},
        {"BasesPoste", QStringLiteral("ImpressionMolvex.mdb"), &BasesPoste::ImpressionMolvex},
        {"BasesPoste", QStringLiteral("ImpressionPatients.mdb"), &BasesPoste::ImpressionPatients},
        {"BasesPoste", QStringLiteral("ImprimeHisto.mdb"), &BasesPoste::ImprimeHisto},
        {"BasesPoste", QStringLiteral("Messagerie.mdb"), &BasesPoste::Messagerie},
        {"BasesPoste", QStringLiteral("Param.mdb"), &BasesPoste::Param},
        {"BasesPoste", QStringLiteral("Paramcouleurs.mdb"), &BasesPoste::Paramcouleurs},
        {"BasesPoste", QStringLiteral("PatientCarnetRDV.mdb"), &BasesPoste::PatientCarnetRDV},
        {"BasesPoste", QStringLiteral("PreferencesKORSA.mdb"), &BasesPoste::PreferencesKORSA},
        {"BasesPoste", QStringLiteral("Version.MDB"), &BasesPoste::Version},
        {"BasesImpression", QStringLiteral("ImpressionPatients.mdb"), &BasesImpression::ImpressionPatients},
        {"BasesRacine", QStringLiteral("CheminMolvex.mdb"), &BasesRacine::CheminMolvex},
    };
    return toutes;
}

// With the table as it stands, the second loop gives eight names (ActesPlanBouche, Album,
// ChangePatient, ImpRec, Impression, ImprimeHisto, Messagerie and PatientCarnetRDV), and the five
// added by name make thirteen.
QStringList BasesEnFichiers() {
    QStringList partagees, seules;
    // A first pass over the whole table, so that the second can test a workstation name against
    // all the shared ones whatever the order of the lines. espace is compared by its text and not
    // by its address.
    for (const NomBase& b : ToutesLesBases())
        if (qstrcmp(b.espace, "Bases") == 0) partagees << b.fichier;
    // A name present in both groups is left out, as it is also a base of the practice: Param.mdb
    // is dropped, Album.mdb is kept.
    for (const NomBase& b : ToutesLesBases())
        if (qstrcmp(b.espace, "BasesPoste") == 0 && !partagees.contains(b.fichier, Qt::CaseInsensitive)) seules << b.fichier;
    // Exceptions to the rule above. The first three are in both groups, so the loop dropped them;
    // ZeroRDV.mdb is in Bases only, so the loop could not take it; the workstation's version file
    // has no line of its own in the table. They are files all the same and have to be named here.
    seules << QStringLiteral("ActesEffectues.mdb") << QStringLiteral("ImpressionMolvex.mdb")
           << QStringLiteral("ImpressionPatients.mdb") << QStringLiteral("ZeroRDV.mdb")
           << BasesPoste::FichierVersionDuPoste();
    return seules;
}

// Asks the database layer and not the file system, since a base of a practice on a server is not
// necessarily a file at this path.
bool BaseExiste(const QString& chemin) { return platform::db::Database::exists(chemin); }

// CheminFichiers must be set before this call, as the folder is handed over with the value it has
// now. True says that a server was chosen, not that it answers: ServeurSansReponse tests that.
bool ServeBasesDuCabinet(const std::optional<platform::db::ServerConnection>& serveur) {
    std::optional<platform::db::ServerConnection> s = platform::db::serverFromEnvironment();
    // The environment's server wins; the caller's counts only when the environment names none.
    if (!s) s = serveur;
    // Called even without a server, the empty value then telling the database layer that none was
    // chosen.
    platform::db::serveFolder(EtatChemins.CheminFichiers, s, BasesEnFichiers());
    return s.has_value();
}

// An empty result has two meanings: the data folder has no server, or its server answers. The
// server is looked up by folder, so ServeBasesDuCabinet has to have run for the same
// CheminFichiers.
std::optional<ServeurMuet> ServeurSansReponse() {
    const auto serveur = platform::db::folderServer(EtatChemins.CheminFichiers);
    if (!serveur) return std::nullopt;
    // tryServer gives a reason only when the server fails, so here an empty value is the good
    // case.
    const auto raison = platform::db::tryServer(*serveur);
    if (!raison) return std::nullopt;
    return ServeurMuet{serveur->shown(), *raison};
}

}  // namespace common
