/*
 * Reads, checks, applies and saves the workstation's folder and server settings. At the start
 * ChargeChemins clears the folder globals, reads the stored row, has AppliqueChemins derive the
 * globals from it and then asks whether the server answers; without a row, or with a silent
 * server, the folder window opens. The Verifie functions return an empty text when all is well and
 * a French message otherwise. Two of them change for a moment which server a data folder is served
 * from and then put it back, because the look at the practice's databases goes through that shared
 * assignment.
 */
#include "mainwindow/Chemins.h"
#include "common/donnees/Bases.h"

#include "common/programme/Globals.h"
#include "mainwindow/SelectionChemin.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/print/Sinks.h"
#include "platform/ui/Services.h"
#include "platform/db/Recordset.h"
#include "platform/db/Server.h"
#include "schema/Apply.h"
#include "schema/Practice.h"

namespace mainwindow {

using common::EtatChemins;

using platform::db::Database;
using platform::db::DbError;
using namespace platform::ui;

namespace {

// An empty result means the folder exists. Blank text gets its own message, and a text with a null
// character is refused before the file system is asked about it. Both values go into one arg call,
// so a "%2" inside a folder name is shown as typed and not replaced.
QString verifieExiste(const QString& dossier, const QString& role) {
    if (dossier.trimmed().isEmpty()) return QStringLiteral("Veuillez choisir le %1.").arg(role);
    if (dossier.contains(QChar(0)) || !platform::fs::folderExists(dossier))
        return QStringLiteral("Le dossier « %1 » n'existe pas.\nVeuillez choisir le %2.").arg(dossier, role);
    return QString();
}

}  // namespace

// The program folder gives the workstation's own folders and the data root gives the practice's:
// with "C:\Molvex" and "S:\Cabinet", prints go to "C:\Molvex\Impression" and the databases are in
// "S:\Cabinet\Fichiers". The folders are joined with a backslash, so they are expected without one
// at the end. A DbError can leave this function after the globals are set, so a caller must go by
// the error and not by the globals.
void AppliqueChemins(const QString& leChemin, const QString& cheminBase,
                     const std::optional<platform::db::ServerConnection>& serveur, bool posteSecondaire) {
    EtatChemins.CheminProgramme = leChemin;
    EtatChemins.CheminDocuments = leChemin + QStringLiteral("\\Documents");
    EtatChemins.CheminImpression = leChemin + QStringLiteral("\\Impression");
    EtatChemins.CheminFichiers = cheminBase + QStringLiteral("\\Fichiers");
    EtatChemins.CheminPlanBouche = cheminBase + QStringLiteral("\\Plan Bouche");
    EtatChemins.CheminAlbum = cheminBase + QStringLiteral("\\Album");
    EtatChemins.CheminXml = cheminBase + QStringLiteral("\\Xml");
    EtatChemins.CheminDonnees = cheminBase;
    // Without a server the workstation is never a secondary one, whatever the flag says.
    EtatChemins.PosteSecondaire = serveur && posteSecondaire;
    common::ServeBasesDuCabinet(serveur);
    // A document the printer refused is kept there, and its refusal says where.
    platform::print::setKeptPrintsFolder(EtatChemins.CheminImpression);
}

bool ChargeChemins() {
    // The globals are emptied first because a non-empty CheminProgramme is what reports success
    // below. A value left from an earlier call would make a cancelled folder window look like a
    // finished choice.
    for (QString* g : {&EtatChemins.CheminProgramme, &EtatChemins.CheminDocuments, &EtatChemins.CheminImpression,
                       &EtatChemins.CheminFichiers, &EtatChemins.CheminPlanBouche, &EtatChemins.CheminAlbum,
                       &EtatChemins.CheminXml, &EtatChemins.CheminDonnees})
        g->clear();
    EtatChemins.PosteSecondaire = false;
    std::optional<common::ReglageChemins> reglage;
    try {
        reglage = common::LitChemins();
    } catch (const DbError& e) {
        services().msgBox(QStringLiteral("Impossible de lire les dossiers de ce poste dans « %1 » :\n%2\n"
                                         "Installez Molvex sur ce poste (molvex-install) puis relancez-le.")
                              .arg(common::FichierChemins(), e.description()),
                          vbCritical, QStringLiteral("Erreur"));
        return false;
    }
    // No row is not an error, unlike a failed read. The window itself fills the globals when the
    // user saves, so its outcome is read from CheminProgramme, which is still empty if the user
    // left.
    if (!reglage) {
        form<SelectionChemin>().show(vbModal);  // VientDe empty: the first-time mode
        return !EtatChemins.CheminProgramme.isEmpty();
    }
    try {
        AppliqueChemins(reglage->LeChemin, reglage->CheminBase, reglage->Serveur, reglage->PosteSecondaire);
    } catch (const DbError& e) {  // MOLVEX_SERVEUR that does not read
        services().msgBox(e.description(), vbCritical, QStringLiteral("Erreur"));
        return false;
    }
    // Asked only after AppliqueChemins, since the check takes no argument and looks at the server
    // assignment made there.
    const QString injoignable = VerifieServeurAuDemarrage();
    if (!injoignable.isEmpty()) {
        services().msgBox(injoignable, vbCritical, QStringLiteral("Serveur injoignable"));
        // The window's result is not used: this start stops here even after a save, and new
        // settings are read at the next start.
        OuvreSelectionChemin();
        return false;
    }
    return !EtatChemins.CheminProgramme.isEmpty();
}

QString VerifieServeurAuDemarrage() {
    const auto muet = common::ServeurSansReponse();
    if (!muet) return QString();
    // The reason names the server already.
    return QStringLiteral("Molvex ne peut pas démarrer.\n%1\nRien n'a été ouvert. Vérifiez le serveur, ou ses paramètres "
                          "dans la fenêtre des dossiers qui va s'ouvrir (menu « Source de données »).")
        .arg(muet->raison);
}

bool OuvreSelectionChemin() {
    std::optional<common::ReglageChemins> reglage;
    try {
        reglage = common::LitChemins();
    } catch (const DbError&) {
        // Unreadable settings: the window opens in its first-time mode and reports the failure if
        // the user saves.
    }
    // The boxes and the mode must be set before show, because the modal call does not return until
    // the window is closed.
    SelectionChemin& w = form<SelectionChemin>();
    if (reglage) {
        w.UnChemin->setText(reglage->LeChemin);
        w.CheminBases->setText(reglage->CheminBase);
        w.VientDe->setText(QStringLiteral("Modif"));
        w.montreServeur(reglage->Serveur);
    }
    bool enregistre = false;
    QObject::connect(&w, &SelectionChemin::enregistre, [&enregistre] { enregistre = true; });
    w.show(vbModal);
    return enregistre;
}

QString VerifieDossierProgramme(const QString& dossier) {
    const QString role = QStringLiteral("dossier d'installation de Molvex (Chemin Installation)");
    QString erreur = verifieExiste(dossier, role);
    if (!erreur.isEmpty()) return erreur;
    // Gives the first missing file only, so a folder lacking several is reported one file at a
    // time; an empty text means that all the marks were found.
    const QString manque = schema::firstMissingMark(dossier, schema::programFolderMarks());
    if (!manque.isEmpty())
        return QStringLiteral(
                   "Le dossier « %1 » n'est pas un dossier d'installation de Molvex : "
                   "le fichier « %2 » est introuvable.\nVeuillez choisir le %3.")
            .arg(dossier, manque, role);
    return QString();
}

QString VerifieDossierDonnees(const QString& dossier) {
    const QString role = QStringLiteral("dossier des données du cabinet (Chemin Données)");
    QString erreur = verifieExiste(dossier, role);
    if (!erreur.isEmpty()) return erreur;
    // Looked at as the next start on it opens it, with no server in the settings: a folder the settings'
    // server serves now (a workstation's own data root, beside its program) is looked at in its files, which
    // hold no practice; one MOLVEX_SERVEUR serves stays so, as the start keeps it.
    const QString fichiers = dossier + QStringLiteral("\\Fichiers");
    const auto avant = platform::db::folderServer(fichiers);
    std::optional<platform::db::ServerConnection> impose;
    try {
        impose = platform::db::serverFromEnvironment();
    } catch (const DbError&) {
        // MOLVEX_SERVEUR that does not read: the start says so.
    }
    // True only when the folder is served now by a server that MOLVEX_SERVEUR did not impose. If
    // the settings name server A and the variable is unset, the folder is switched to its files
    // for the look; if the variable also names A, or no server serves the folder, nothing is
    // changed.
    const bool fichiersSeuls = avant && avant != impose;
    if (fichiersSeuls) platform::db::serveFolder(fichiers, std::nullopt);
    QString manque;
    QString illisible;
    try {
        manque = schema::firstMissingMark(dossier, schema::dataRootMarks());
    } catch (const DbError& e) {
        // The error is kept as text instead of being returned here, so that the assignment changed
        // above is put back first.
        illisible = e.description();
    }
    if (fichiersSeuls) platform::db::serveFolder(fichiers, avant, common::BasesEnFichiers());
    // Tested before manque: after a failed read manque is still empty, which would otherwise pass
    // for a complete data root.
    if (!illisible.isEmpty())
        return QStringLiteral("Le dossier « %1 » n'a pas pu être lu : %2\nVeuillez choisir le %3.").arg(dossier, illisible, role);
    if (!manque.isEmpty())
        return QStringLiteral(
                   "Le dossier « %1 » n'est pas un dossier de données de Molvex : "
                   "la base « %2 » est introuvable.\nVeuillez choisir le %3.")
            .arg(dossier, manque, role);
    return QString();
}

// Looks for no databases, since for a practice on a server they are not in this folder;
// VerifieServeur looks for them there.
QString VerifieDossierExistant(const QString& dossier) {
    return verifieExiste(dossier, QStringLiteral("dossier des données du cabinet (Chemin Données)"));
}

// Works in two steps: the connection is tried first, so that a silent server is reported with its
// own reason, and only then are the practice's databases looked for on it. Nothing is saved here;
// the caller decides on the returned text.
QString VerifieServeur(const platform::db::ServerConnection& serveur, const QString& dossier) {
    if (const auto pourquoi = platform::db::tryServer(serveur))
        return QStringLiteral("%1\nLes paramètres du serveur n'ont pas été enregistrés.").arg(*pourquoi);
    // The practice's databases as the server holds them: the data folder served from it for the look.
    const QString fichiers = dossier + QStringLiteral("\\Fichiers");
    const auto avant = platform::db::folderServer(fichiers);
    // firstMissingMark takes a folder and not a server, so the candidate server is assigned to
    // that folder while it runs. The previous assignment, possibly none, is saved just before and
    // must be restored before any return below.
    platform::db::serveFolder(fichiers, serveur, common::BasesEnFichiers());
    QString manque;
    QString illisible;
    try {
        manque = schema::firstMissingMark(dossier, schema::dataRootMarks());
    } catch (const DbError& e) {
        illisible = e.description();  // a database the role may not read, or not as a practice
    }
    platform::db::serveFolder(fichiers, avant, common::BasesEnFichiers());
    if (!illisible.isEmpty())
        return QStringLiteral("Le serveur « %1 » répond, mais le cabinet n'a pas pu y être lu : %2\nVérifiez la base et "
                              "le compte des paramètres du serveur. Rien n'a été enregistré.")
            .arg(serveur.shown(), illisible);
    if (manque.isEmpty()) return QString();
    // The mark is a path under the data root, and only its last part names the database:
    // "Fichiers\Patient.mdb" is shown as "Patient.mdb".
    return QStringLiteral("Le serveur « %1 » répond, mais ne tient pas de cabinet Molvex : la base « %2 » y est "
                          "introuvable.\nInstallez le cabinet sur ce serveur (molvex-install --serveur) ou "
                          "choisissez-en un autre. Rien n'a été enregistré.")
        .arg(serveur.shown(), manque.section(u'\\', -1));
}

bool EnregistreChemins(bool modifie, const QString& leChemin, const QString& cheminBase,
                       const std::optional<platform::db::ServerConnection>& serveur) {
    // Settings made before the server's row existed get its table first.
    schema::completeDatabase(*schema::findDatabase(QStringLiteral("CheminMolvex.mdb")), common::FichierChemins());
    Database db(common::FichierChemins());
    common::CompleteCheminServeur(db);
    bool secondaire = false;
    platform::db::Recordset rs = db.openRecordset(QStringLiteral("select * from Chemin"));
    if (modifie && !rs.eof())
        rs.edit();
    else
        rs.addNew();  // first-time mode, or a change-mode save on a table left without a row
    rs.setField(QStringLiteral("LeChemin"), leChemin);
    rs.setField(QStringLiteral("CheminBase"), cheminBase);
    rs.update();
    rs.close();
    platform::db::Recordset srv = db.openRecordset(QStringLiteral("select * from CheminServeur"));
    // Removing the row is what records that the databases are in files again; secondaire then
    // stays false.
    if (!serveur) {
        if (!srv.eof()) srv.deleteRow();
    } else {
        // Only a new row sets PosteSecondaire, to true. An existing row keeps its value, so
        // changing the host or port on a main workstation that holds false does not turn it into a
        // secondary one.
        if (srv.eof()) {
            srv.addNew();
            srv.setField(QStringLiteral("PosteSecondaire"), true);
        } else {
            srv.edit();
        }
        // Read from the row being edited or added, before update, so it covers both cases: true
        // for a row just added, the stored value for an edited one. The caller gets the flag that
        // AppliqueChemins takes as posteSecondaire.
        secondaire = srv.field(QStringLiteral("PosteSecondaire")).toBool();
        srv.setField(QStringLiteral("Hote"), serveur->host);
        srv.setField(QStringLiteral("Port"), serveur->port);
        srv.setField(QStringLiteral("Base"), serveur->database);
        srv.setField(QStringLiteral("Compte"), serveur->role);
        srv.update();
    }
    srv.close();
    db.close();
    return secondaire;
}

}  // namespace mainwindow
