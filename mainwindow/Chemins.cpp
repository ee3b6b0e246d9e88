#include "mainwindow/Chemins.h"
#include "common/donnees/Bases.h"

#include "common/programme/Globals.h"
#include "mainwindow/SelectionChemin.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/print/Sinks.h"
#include "platform/ui/Services.h"
#include "schema/Practice.h"

namespace mainwindow {

using common::EtatChemins;

using platform::db::Database;
using platform::db::DbError;
using namespace platform::ui;

namespace {

QString verifieExiste(const QString& dossier, const QString& role) {
    if (dossier.trimmed().isEmpty()) return QStringLiteral("Veuillez choisir le %1.").arg(role);
    if (dossier.contains(QChar(0)) || !platform::fs::folderExists(dossier))
        return QStringLiteral("Le dossier « %1 » n'existe pas.\nVeuillez choisir le %2.").arg(dossier, role);
    return QString();
}

}  // namespace

void AppliqueChemins(const QString& leChemin, const QString& cheminBase) {
    EtatChemins.CheminProgramme = leChemin;
    EtatChemins.CheminDocuments = leChemin + QStringLiteral("\\Documents");
    EtatChemins.CheminImpression = leChemin + QStringLiteral("\\Impression");
    EtatChemins.CheminFichiers = cheminBase + QStringLiteral("\\Fichiers");
    EtatChemins.CheminPlanBouche = cheminBase + QStringLiteral("\\Plan Bouche");
    EtatChemins.CheminAlbum = cheminBase + QStringLiteral("\\Album");
    EtatChemins.CheminXml = cheminBase + QStringLiteral("\\Xml");
    EtatChemins.CheminDonnees = cheminBase;
    common::ServeBasesDuCabinet();
    // A document the printer refused is kept there, and its refusal says where.
    platform::print::setKeptPrintsFolder(EtatChemins.CheminImpression);
}

bool ChargeChemins() {
    for (QString* g : {&EtatChemins.CheminProgramme, &EtatChemins.CheminDocuments, &EtatChemins.CheminImpression,
                       &EtatChemins.CheminFichiers, &EtatChemins.CheminPlanBouche, &EtatChemins.CheminAlbum,
                       &EtatChemins.CheminXml, &EtatChemins.CheminDonnees})
        g->clear();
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
    if (reglage)
        AppliqueChemins(reglage->LeChemin, reglage->CheminBase);
    else
        form<SelectionChemin>().show(vbModal);  // VientDe empty: the first-time mode
    return !EtatChemins.CheminProgramme.isEmpty();
}

bool OuvreSelectionChemin() {
    std::optional<common::ReglageChemins> reglage;
    try {
        reglage = common::LitChemins();
    } catch (const DbError&) {
        // Unreadable settings: the window opens in its first-time mode and reports the failure if
        // the user saves.
    }
    SelectionChemin& w = form<SelectionChemin>();
    if (reglage) {
        w.UnChemin->setText(reglage->LeChemin);
        w.CheminBases->setText(reglage->CheminBase);
        w.VientDe->setText(QStringLiteral("Modif"));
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
    const QString manque = schema::firstMissingMark(dossier, schema::dataRootMarks());
    if (!manque.isEmpty())
        return QStringLiteral(
                   "Le dossier « %1 » n'est pas un dossier de données de Molvex : "
                   "la base « %2 » est introuvable.\nVeuillez choisir le %3.")
            .arg(dossier, manque, role);
    return QString();
}

void EnregistreChemins(bool modifie, const QString& leChemin, const QString& cheminBase) {
    Database db(common::FichierChemins());
    platform::db::Recordset rs = db.openRecordset(QStringLiteral("select * from Chemin"));
    if (modifie && !rs.eof())
        rs.edit();
    else
        rs.addNew();  // first-time mode, or a change-mode save on a table left without a row
    rs.setField(QStringLiteral("LeChemin"), leChemin);
    rs.setField(QStringLiteral("CheminBase"), cheminBase);
    rs.update();
    rs.close();
    db.close();
}

}  // namespace mainwindow
