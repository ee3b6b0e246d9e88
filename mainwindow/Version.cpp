#include "mainwindow/Version.h"
#include "common/donnees/Bases.h"
#include "common/donnees/Chemins.h"
#include "common/donnees/Erreurs.h"

#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Services.h"
#include "schema/Apply.h"
#include "schema/Schema.h"

#include <QFile>
#include <optional>

namespace mainwindow {

namespace Bases = common::Bases;
using common::EtatChemins;
using common::VersionVersNombre;

using platform::db::Database;
using platform::db::DbError;
using namespace platform::ui;

namespace {

// The first Version_logiciel of a Version.MDB; empty when the table has no row.
QString litVersion(const QString& fichier) {
    Database db(fichier);
    platform::db::Recordset rs = db.openRecordset(QStringLiteral("select Version_logiciel from Version"));
    QString v;
    if (!rs.eof()) v = rs.field(0).toText();
    rs.close();
    db.close();
    return v;
}

// The version number, the file it comes from named in the error.
double nombre(const QString& version, const QString& fichier) {
    try {
        return VersionVersNombre(version);
    } catch (const DbError&) {
        throw DbError(
            13,
            QStringLiteral("La version « %1 » lue dans « %2 » n'est pas un numéro de version.").arg(version, fichier),
            QStringLiteral("VerifVersionMajMolvex"));
    }
}

// The version file that the update download left (common/donnees/VersionLogiciel.h); nothing when it is
// missing, partial or not a version file.
std::optional<common::FichierVersion> litTelechargement(const QString& fichier) {
    QFile f(platform::fs::nativePath(fichier));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return common::LitFichierVersion(f.read(64 * 1024));
}

// The workstation's own version file. Where the practice is on a server, a workstation that has none yet
// (set up before it was kept) gets it, holding this program's version.
QString fichierDuPoste() {
    const QString fichier = common::BasesPoste::Version();
    if (common::BasesPoste::VersionAPart() && !Database::exists(fichier))
        schema::createDatabase(*schema::findDatabase(QStringLiteral("Version.MDB")), fichier);
    return fichier;
}

// A workstation older than the shared version is offered the update and ends either way.
bool verifiePoste() {
    const QString fichierPartage = Bases::Version();
    const QString fichierInstalle = fichierDuPoste();
    const QString partagee = litVersion(fichierPartage);
    const QString installee = litVersion(fichierInstalle);
    if (nombre(installee, fichierInstalle) >= nombre(partagee, fichierPartage)) return true;
    if (services().msgBox(
            QStringLiteral("Voulez-vous installer la mise à jour ") + partagee + QStringLiteral(" d'Molvex ?"), vbYesNo,
            QStringLiteral("Mise à jour disponible")) == vbYes) {
        const QString installeur =
            common::InstalleurMiseAJour(EtatChemins.CheminDonnees + QStringLiteral("\\Impression"), partagee);
        if (!installeur.isEmpty()) services().startProgram(installeur);  // a missing installer is ignored
    } else {
        services().msgBox(
            QStringLiteral("Vous ne pouvez-pas utiliser Molvex si vous n'installez pas la mise à jour !") +
                QLatin1Char('\n') + QStringLiteral("Vous devez utiliser la même version que le serveur..."),
            vbOKOnly);
    }
    return false;
}

// The main workstation: a newer downloaded version is offered; any failure lets the start go on.
bool verifieServeur(const QString& nomFichierVersion) {
    try {
        QString fichierTexte;
        if (!platform::fs::childPath(EtatChemins.CheminDonnees + QStringLiteral("\\Impression"), nomFichierVersion,
                                     &fichierTexte))
            return true;
        const std::optional<common::FichierVersion> offre = litTelechargement(fichierTexte);
        if (!offre) return true;
        const QString telechargee = offre->version;
        const QString fichierPartage = Bases::Version();
        Database db(fichierPartage);
        platform::db::Recordset rs = db.openRecordset(QStringLiteral("select Version_logiciel from Version"));
        if (rs.eof()) return true;
        const QString partagee = rs.field(0).toText();
        rs.close();
        db.close();
        if (VersionVersNombre(partagee) >= VersionVersNombre(telechargee)) return true;
        // Only an installer that is there, whole and the one the version file names is offered: what
        // the start runs must be what the maker's server gave.
        const QString installeur =
            common::InstalleurMiseAJour(EtatChemins.CheminProgramme + QStringLiteral("\\Impression"), telechargee);
        if (installeur.isEmpty() || common::EmpreinteFichier(installeur) != offre->sha256) return true;
        if (services().msgBox(
                QStringLiteral("Voulez-vous installer la mise à jour ") + telechargee + QStringLiteral(" d'Molvex ?"),
                vbYesNo, QStringLiteral("Mise à jour disponible")) != vbYes)
            return true;
        services().msgBox(QStringLiteral("Veuillez quitter Molvex sur tous les postes Clients, hormis ce poste"),
                          vbOKOnly, QStringLiteral("Attention"));
        if (!services().startProgram(installeur)) return true;
        return false;
    } catch (const DbError&) {
        return true;
    }
}

}  // namespace

bool VerifVersionMajMolvex() {
    try {
        Database db(Bases::ParametresFTP());
        platform::db::Recordset rs = db.openRecordset(QStringLiteral("select NomFichierVersion from Parametres"));
        if (rs.eof()) return true;  // no update settings: no check
        const QString nomFichierVersion = rs.field(0).toText();
        rs.close();
        db.close();
        if (!common::EstPostePrincipal(EtatChemins)) return verifiePoste();
        return verifieServeur(nomFichierVersion);
    } catch (const DbError& e) {
        services().msgBox(QStringLiteral("Impossible de vérifier la version de Molvex :\n%1\n"
                                         "Vous ne pouvez pas utiliser Molvex tant que sa version n'est pas vérifiée.")
                              .arg(e.description()),
                          vbCritical, QStringLiteral("Erreur"));
        return false;
    }
}

}  // namespace mainwindow
