/*
 * Fetches a small version file from the update server, compares its version with the shared one
 * and, if the user accepts a newer one, downloads the installer it describes. VerifieMiseAJour
 * reads the settings and calls verifie, which fetches, checks and compares; telechargeInstalleur
 * takes over after a Yes. Both build their addresses through AdresseFichierMiseAJour, so the same
 * checks apply to each transfer. The local version file is written last on each path that keeps
 * it, and progress and failures are traced in the application log.
 */
#include "claims/transmission/MiseAJour.h"

#include "claims/socle/Etat.h"
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "common/donnees/VersionLogiciel.h"
#include "common/programme/clsLogger.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/fs/Paths.h"
#include "platform/net/Download.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "common/programme/EtatCommun.h"

namespace claims {

using common::EtatChemins;
using common::EtatDuCommun;

using platform::db::Database;
using platform::db::DbError;
using namespace platform::ui;
namespace net = platform::net;

namespace {

const QString DossierServeur = QStringLiteral("NePasSupprimer");

// Returns a reference into the shared state, so ChangeDelaisMiseAJour assigns through it and the
// next transfer reads the new values.
DelaisMiseAJour& delais() { return EtatDesFeuillesSoins.Delais; }

// A transfer run off the window's thread: the windows keep drawing themselves meanwhile.
template <class F>
net::Result enFond(F transfert) {
    net::Result r;
    HourglassGuard sablier;
    // The lambda fills a local by reference and that local is returned next, so this relies on the
    // wait ending only after the transfer has. The hourglass goes when the function returns,
    // before a caller shows a message.
    waitInBackground([&] { r = transfert(); });
    return r;
}
// Upper limit for the version file, which is held in memory: 64 * 1024 = 65,536 bytes.
constexpr qint64 TailleMaxFichierVersion = 64 * 1024;

struct ParametresMiseAJour {
    QString site, login, nomFichierVersion;
};

std::optional<ParametresMiseAJour> litParametres() {
    Database db(common::Bases::ParametresFTP());
    platform::db::Recordset rs = db.openRecordset(QStringLiteral("select * from Parametres"));
    if (rs.eof()) return std::nullopt;
    // Site and login are trimmed but the file name is not: AdresseFichierMiseAJour refuses a name
    // with spaces around it.
    ParametresMiseAJour p{rs.field(QStringLiteral("SiteFTP")).toText().trimmed(),
                          rs.field(QStringLiteral("login")).toText().trimmed(),
                          rs.field(QStringLiteral("NomFichierVersion")).toText()};
    rs.close();
    db.close();
    return p;
}

// The shared version, or nothing when Version has no row.
std::optional<QString> litVersionPartagee() {
    Database db(common::Bases::Version());
    platform::db::Recordset rs = db.openRecordset(QStringLiteral("select Version_logiciel from Version"));
    if (rs.eof()) return std::nullopt;
    const QString v = rs.field(0).toText();
    rs.close();
    db.close();
    return v;
}

void traceMiseAJour(const QString& message) { EtatDuCommun.JournalAppli->IUPrint(2, message); }

// What a refused version file holds, in short and printable, to name it in the message.
QString decritRefus(const QByteArray& contenu) {
    // Takes the first line, at most 40 bytes of it. For "1.2\r\n" the newline is at index 4, so
    // "1.2\r" is kept and the removal below leaves "1.2". Content that starts with a newline gives
    // an empty line, and content without one gives its first 40 bytes.
    const qsizetype fin = contenu.indexOf('\n');
    QString l = QString::fromUtf8(contenu.left(fin < 0 ? 40 : qMin<qsizetype>(fin, 40)));
    l.remove(QLatin1Char('\r'));
    if (l.isEmpty()) return QStringLiteral("première ligne vide");
    // The bytes come from the server and go into a message box and the log, so control characters
    // are replaced one for one.
    for (QChar& c : l)
        if (!c.isPrint()) c = QLatin1Char('?');
    return QStringLiteral("version « %1 »").arg(l);
}

void erreur(const QString& message) {
    traceMiseAJour(message);
    services().msgBox(QStringLiteral("Impossible de rechercher la mise à jour de Molvex :\n") + message, vbCritical);
}

// The offer, accepted: the installer, then the version file that names it. True when both are kept.
void telechargeInstalleur(const ParametresMiseAJour& p, const common::FichierVersion& offre,
                          const QByteArray& contenuVersion, const QString& fichierVersion, net::Options options) {
    const QString installeur =
        common::InstalleurMiseAJour(EtatChemins.CheminDonnees + QStringLiteral("\\Impression"), offre.version);
    const auto adresse =
        AdresseFichierMiseAJour(p.site, QStringLiteral("MAJ Molvex ") + offre.version + QStringLiteral(".exe"));
    if (!adresse) {
        traceMiseAJour(adresse.refus().texte());
        return common::AfficheRefus(adresse.refus());
    }
    // Replaces the version file's size limit, far too small for an installer. The options were
    // passed by value, so the caller's copy keeps its own limit and login.
    options.maxBytes = -1;
    options.deadlineSeconds = delais().installeur;
    const QString cible = platform::fs::nativePath(installeur);
    // The expected SHA-256 goes with the request, so a mismatch comes back as an ordinary failed
    // result.
    net::Result r = enFond([&] { return net::fetchToFile(*adresse, cible, offre.sha256, options); });
    // The version file is written only after the installer has been kept; in the other order, a
    // failed download would leave a version file announcing an installer that isn't there. A
    // failed write is turned into a LocalFile result so that it shares the failure message below.
    if (r.ok() && !net::writeFileAtomically(platform::fs::nativePath(fichierVersion), contenuVersion))
        r = net::Result{net::Failure::LocalFile,
                        QStringLiteral("Le fichier « %1 » ne peut pas être écrit.").arg(fichierVersion)};
    if (!r.ok()) {
        traceMiseAJour(r.message);
        services().msgBox(QStringLiteral("Le téléchargement a échoué !\n") + r.message, vbCritical,
                          QStringLiteral("Téléchargement"));
        return;
    }
    services().msgBox(QStringLiteral("Mise à jour ") + offre.version + QStringLiteral(" téléchargée avec succès !"),
                      vbOKOnly, QStringLiteral("Téléchargement"));
}

void verifie(const ParametresMiseAJour& p) {
    // Done before any transfer, so a bad site or file name costs no network access.
    const auto adresse = AdresseFichierMiseAJour(p.site, p.nomFichierVersion);
    if (!adresse) {
        traceMiseAJour(adresse.refus().texte());
        return common::AfficheRefus(adresse.refus());
    }
    // The name was checked above: it stays inside the folder.
    QString fichierVersion;
    if (!platform::fs::childPath(EtatChemins.CheminDonnees + QStringLiteral("\\Impression"), p.nomFichierVersion,
                                 &fichierVersion))
        return;
    net::Options options = net::defaults();
    options.user = p.login;
    options.maxBytes = TailleMaxFichierVersion;
    options.deadlineSeconds = delais().fichierVersion;
    QByteArray contenu;
    const net::Result r = enFond([&] { return net::fetch(*adresse, &contenu, options); });
    // Must be tested before the general failure test, which would otherwise show an error box for
    // a server that simply has no version file.
    if (r.failure == net::Failure::NotFound) {
        traceMiseAJour(r.message);  // the server offers no version: nothing to say
        return;
    }
    if (!r.ok()) return erreur(r.message);
    const std::optional<common::FichierVersion> offre = common::LitFichierVersion(contenu);
    if (!offre) {
        const QString m = QStringLiteral(
                              "Le fichier de version reçu du serveur « %1 » n'est pas valide (%2) : la mise à "
                              "jour n'est pas proposée.")
                              .arg(adresse->host(), decritRefus(contenu));
        traceMiseAJour(m);
        services().msgBox(m, vbCritical, QStringLiteral("Mise à jour Molvex"));
        return;
    }
    // Read only once the received file has proved valid. If the Version table has no row there is
    // nothing to compare with, so no question is asked and the version file is just kept.
    const std::optional<QString> partagee = litVersionPartagee();
    // The versions are compared as numbers because a text comparison would misorder them: as text,
    // "10" comes before "9".
    if (partagee && common::VersionVersNombre(*partagee) < common::VersionVersNombre(offre->version)) {
        // Yes leaves the function here, so the write at the end is skipped and
        // telechargeInstalleur alone decides whether the version file is kept. After a failed
        // download the earlier one therefore stays.
        if (services().msgBox(QStringLiteral("La mise à jour ") + offre->version +
                                  QStringLiteral(" Molvex est disponible.") + QLatin1Char('\n') +
                                  QStringLiteral("Voulez-vous la télécharger ?"),
                              vbYesNo, QStringLiteral("Mise à jour Molvex")) == vbYes)
            return telechargeInstalleur(p, *offre, contenu, fichierVersion, options);
    }
    // Not newer, or not wanted: the version file is kept all the same (the start offers an installer
    // only when it is there and whole).
    if (!net::writeFileAtomically(platform::fs::nativePath(fichierVersion), contenu))
        traceMiseAJour(QStringLiteral("fichier de version non ecrit"));
}

}  // namespace

void ChangeDelaisMiseAJour(const DelaisMiseAJour& d) { delais() = d; }

common::Resultat<QUrl> AdresseFichierMiseAJour(const QString& siteFTP, const QString& nomFichier) {
    const auto refus = [](const QString& phrase) {
        return common::Refus{.phrase = phrase, .boite = vbCritical, .titre = QStringLiteral("Mise à jour Molvex")};
    };
    const QString site = siteFTP.trimmed();
    if (site.isEmpty())
        return refus(
            QStringLiteral("Aucun serveur de mise à jour n'est renseigné : la mise à jour n'est pas recherchée."));
    // QUrl needs a scheme to recognise the host, so "host/folder" is completed with https before
    // parsing, while an address that has its own scheme is left for the next test to judge.
    QUrl url(site.contains(QStringLiteral("://")) ? site : QStringLiteral("https://") + site);
    // A query or fragment is refused because the folder and file name are appended to the path,
    // and either one would still trail behind them in the final address.
    if (!net::isSecureAddress(url) || !url.query().isEmpty() || !url.fragment().isEmpty())
        return refus(QStringLiteral("Le serveur de mise à jour « %1 » n'a pas une adresse sécurisée : seules les "
                                    "adresses https:// et ftps:// sont acceptées.\nLa mise à jour n'est pas "
                                    "recherchée.")
                         .arg(site));
    // A login written into the shared address would be a password in the clear: refused, not shown.
    if (!url.userInfo().isEmpty())
        return refus(QStringLiteral("L'adresse du serveur de mise à jour ne doit contenir ni identifiant ni mot de "
                                    "passe : ils se trouvent dans le fichier d'identifiants du poste.\nLa mise à "
                                    "jour n'est pas recherchée."));
    // "X:" is only a placeholder folder and no result is requested: the call serves to test that
    // the name stays a direct child of a folder.
    if (!platform::fs::childPath(QStringLiteral("X:"), nomFichier, nullptr) || nomFichier != nomFichier.trimmed())
        return refus(QStringLiteral("Le nom de fichier « %1 » du serveur de mise à jour n'est pas valide : la mise "
                                    "à jour n'est pas recherchée.")
                         .arg(nomFichier));
    // The path is decoded here and set again in decoded mode, so the spaces of an installer name
    // are encoded once and existing escapes aren't doubled. "/depot" becomes "/depot/", then
    // "/depot/NePasSupprimer/" and the name; an empty path starts from "/".
    QString chemin = url.path(QUrl::FullyDecoded);
    if (!chemin.endsWith(QLatin1Char('/'))) chemin += QLatin1Char('/');
    url.setPath(chemin + DossierServeur + QLatin1Char('/') + nomFichier, QUrl::DecodedMode);
    return url;
}

void VerifieMiseAJour() {
    // The log holds one current procedure name; the caller's is saved here and put back at the end
    // so that its later traces carry the right name.
    const QString procedure = EtatDuCommun.JournalAppli->CurrentProcedure();
    EtatDuCommun.JournalAppli->CurrentProcedure(QStringLiteral("VerifieMiseAJour"));
    traceMiseAJour(QStringLiteral("debut"));
    try {
        if (const std::optional<ParametresMiseAJour> p = litParametres())
            verifie(*p);
        else
            traceMiseAJour(QStringLiteral("pas de parametres"));
    } catch (const DbError& e) {
        // Covers database failures from the settings and from the shared version read in verifie;
        // in the second case the fetched version file isn't kept.
        erreur(e.description());
    }
    traceMiseAJour(QStringLiteral("fin"));
    EtatDuCommun.JournalAppli->CurrentProcedure(procedure);
}

}  // namespace claims
