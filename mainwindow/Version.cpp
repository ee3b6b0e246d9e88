#include "mainwindow/Version.h"
#include "common/Bases.h"
#include "common/Erreurs.h"

#include "common/Globals.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Services.h"

#include <QFile>
#include <QLocale>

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

QString premiereLigne(const QString& fichier) {
    QFile f(platform::fs::nativePath(fichier));
    if (!f.open(QIODevice::ReadOnly)) throw DbError::make(DbError::FileNotFound, fichier);
    QByteArray ligne = f.readLine();
    while (ligne.endsWith('\n') || ligne.endsWith('\r')) ligne.chop(1);
    return QString::fromUtf8(ligne);
}

bool verifiePoste(const QString& nomFichierVersion) {
    const QString fichierPartage = Bases::Version();
    const QString fichierInstalle = BasesPoste::Version();
    const QString partagee = litVersion(fichierPartage);
    const QString installee = litVersion(fichierInstalle);
    if (nombre(installee, fichierInstalle) >= nombre(partagee, fichierPartage)) return true;
    if (services().msgBox(
            QStringLiteral("Voulez-vous installer la mise à jour ") + partagee + QStringLiteral(" d'Molvex ?"), vbYesNo,
            QStringLiteral("Mise à jour disponible")) == vbYes) {
        const QString installeur = InstalleurMiseAJour(CheminDonnees + QStringLiteral("\\Impression"), partagee);
        if (!installeur.isEmpty()) services().startProgram(installeur);  // a missing installer is ignored
    } else {
        services().msgBox(
            QStringLiteral("Vous ne pouvez-pas utiliser Molvex si vous n'installez pas la mise à jour !") +
                QLatin1Char('\n') + QStringLiteral("Vous devez utiliser la même version que le serveur..."),
            vbOKOnly);
    }
    return false;
}

// The server: a newer downloaded version is offered; any failure lets the start go on.
bool verifieServeur(const QString& nomFichierVersion) {
    try {
        QString fichierTexte;
        if (!platform::fs::childPath(CheminDonnees + QStringLiteral("\\Impression"), nomFichierVersion, &fichierTexte))
            return true;
        const QString telechargee = premiereLigne(fichierTexte);
        const QString fichierPartage = Bases::Version();
        Database db(fichierPartage);
        platform::db::Recordset rs = db.openRecordset(QStringLiteral("select Version_logiciel from Version"));
        if (rs.eof()) return true;
        const QString partagee = rs.field(0).toText();
        rs.close();
        db.close();
        if (VersionVersNombre(partagee) >= VersionVersNombre(telechargee)) return true;
        if (services().msgBox(
                QStringLiteral("Voulez-vous installer la mise à jour ") + telechargee + QStringLiteral(" d'Molvex ?"),
                vbYesNo, QStringLiteral("Mise à jour disponible")) != vbYes)
            return true;
        services().msgBox(QStringLiteral("Veuillez quitter Molvex sur tous les postes Clients, hormis ce poste"),
                          vbOKOnly, QStringLiteral("Attention"));
        const QString installeur = InstalleurMiseAJour(CheminProgramme + QStringLiteral("\\Impression"), telechargee);
        if (installeur.isEmpty() || !services().startProgram(installeur)) return true;
        return false;
    } catch (const DbError&) {
        return true;
    }
}

}  // namespace

double VersionVersNombre(const QString& version) {
    QString t = version.trimmed();
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    bool ok = false;
    const double v = QLocale(QLocale::French, QLocale::France).toDouble(t, &ok);
    if (!ok)
        throw Erreurs::TypeIncompatible(QStringLiteral("Incompatibilité de type"), QStringLiteral("VersionVersNombre"));
    return v;
}

QString InstalleurMiseAJour(const QString& dossierImpression, const QString& version) {
    QString chemin;
    if (!platform::fs::childPath(dossierImpression, QStringLiteral("MAJ Molvex ") + version + QStringLiteral(".exe"),
                                 &chemin))
        return QString();
    return chemin;
}

bool VerifVersionMajMolvex() {
    try {
        Database db(Bases::ParametresFTP());
        platform::db::Recordset rs = db.openRecordset(QStringLiteral("select NomFichierVersion from Parametres"));
        if (rs.eof()) return true;  // no update settings: no check
        const QString nomFichierVersion = rs.field(0).toText();
        rs.close();
        db.close();
        if (CheminDonnees != CheminProgramme) return verifiePoste(nomFichierVersion);
        return verifieServeur(nomFichierVersion);
    } catch (const DbError& e) {
        services().msgBox(QStringLiteral("Impossible de vérifier la version de Molvex :\n%1\n"
                                         "Vous ne pouvez pas utiliser Molvex tant que sa version n'est pas vérifiée.")
                              .arg(e.description()),
                          vbCritical, QStringLiteral("Erreur"));
        return false;
    }
}
