// The menus and the toolbar of both main windows.
#include "DemarrageFixture.h"

#include "platform/fs/Paths.h"
#include "platform/word/WordDocument.h"
#include "schema/DeliveredGuides.h"
#include "common/programme/FenetrePrincipale.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using common::EtatFenetre;
using mainwindow::HistoBase;

using namespace demarragetest;
using namespace platform::ui;

namespace {

// The menu tree as the user sees it: one line per item, indented by level, "(caché)" when hidden,
// "(inactif)" when disabled, with its shortcut.
void decrit(const QList<QAction*>& actions, int niveau, QStringList& lignes) {
    for (QAction* a : actions) {
        QString l = QString(niveau * 2, QLatin1Char(' ')) + (a->isSeparator() ? QStringLiteral("-") : a->text());
        if (!a->shortcut().isEmpty()) l += QStringLiteral(" [") + a->shortcut().toString() + QStringLiteral("]");
        if (!a->isVisible()) l += QStringLiteral(" (caché)");
        lignes << l;
        if (a->menu()) decrit(a->menu()->actions(), niveau + 1, lignes);
    }
}

QStringList arbre(HistoBase& h) {
    QStringList lignes;
    decrit(h.menuBar()->actions(), 0, lignes);
    return lignes;
}

class Menus : public DemarrageMolvex {
protected:
    void SetUp() override {
        DemarrageMolvex::SetUp();
        // No backup recorded: the item keeps its design caption.
        execute(QStringLiteral("LastSave.mdb"), QStringLiteral("delete from DerniereSauvegarde"));
    }
    HistoBase& ouvre(QSize ecran) {
        registre = std::make_unique<FormRegistry>();
        setForms(registre.get());
        HistoBase* h = demarre(ecran);
        EXPECT_NE(h, nullptr);
        return *h;
    }
};

}  // namespace

TEST_F(Menus, TheMenuBarReadsAsDesigned) {
    HistoBase& h = ouvre(QSize(1024, 768));
    QStringList hautNiveau;
    for (QAction* a : h.menuBar()->actions())
        hautNiveau << a->text() + (a->isVisible() ? QString() : QStringLiteral("*"));
    // The practice is a dentist's: no orthodontics; the complete-history item appears with a long history.
    EXPECT_EQ(hautNiveau,
              (QStringList{"M&enu", "&Fichiers", "Di&vers", "Se&crétariat", "&Tiers Payant*", "&Utilitaires",
                           "&Orthodontie*", "&Actes/Recettes", "&FSE", "&Histo Complet*", "&Autres", "&?"}));
    const QStringList a = arbre(h);
    const QStringList attendu = {
        "M&enu",
        "  Source de données",
        "  &Edition",
        "  Edition &à partie d'une Date",
        "  &Sauvegarder Molvex",
        "  &Restaurer",
        "  Restaurer dans C:\\&Mes Documents",
        "  Envoyer un mail à MOLVEX",
        "  Sauvegarde Paramétrable (caché)",
        "  -",
        "  Dernière sauvegarde :",
        "  -",
        "  Q&uitter en sauvegardant [Ctrl+S]",
        "  &Quitter [Ctrl+Q]",
    };
    EXPECT_EQ(a.mid(0, attendu.size()), attendu);
    for (const char* ligne :
         {"  Listing des dernières fiches Patient &visualisées", "  List&ing des Aniversaires du jour",
          "    &Personnalisé", "    &Codes rapides (caché)", "  Verification des Patients",
          "  Créer une &Demande d'Entente", "    &Obligations &Enfant", "    Re&merciements Confrère 1",
          "  &Dévalidation des Actes par lettre", "  &Mise à jour des Lots", "  F/€", "  Conctacts", "  &Pano DImaxis",
          "  A&ide contextuelle", "  A pr&opos"})
        EXPECT_TRUE(a.contains(QString::fromUtf8(ligne))) << ligne;
    EXPECT_EQ(h.LesReglementsAuto->name(), QStringLiteral("LesRèglementsAuto"));
    EXPECT_EQ(h.Alarme->name(), QStringLiteral("Alarme"));
    EXPECT_EQ(h.BtnOKNumDent->name(), QStringLiteral("BtnOKNumDent"));
}

// Both layouts carry the same menus but for the few differences of the 800x600 window.
TEST_F(Menus, BothLayoutsCarryTheSameMenus) {
    QStringList grand = arbre(ouvre(QSize(1024, 768)));
    HistoBase& petite = ouvre(QSize(800, 600));
    const QStringList petit = arbre(petite);
    const std::pair<const char*, const char*> differences[] = {
        {"  Source de données", "  &Source de données"},
        {"  Sauvegarde Paramétrable (caché)", "  Sauvegarde Paramétrable"},
        {"  Dernière sauvegarde :", "  Dernière Sauvegarde:"},
        {"  Q&uitter en sauvegardant [Ctrl+S]", "  Q&uitter en sauvegardant"},
        {"  &Quitter [Ctrl+Q]", "  &Quitter"},
        {"  Créer une &Demande d'Entente", "  &Créer une demande d'entente"},
        {"  &Listing Demandes d'Entente", "  &Listing"},
        {"    &Obligations &Enfant", "    &Obligations Enfant"},
    };
    for (const auto& [g, p] : differences) {
        const int i = grand.indexOf(QString::fromUtf8(g));
        ASSERT_GE(i, 0) << g;
        grand[i] = QString::fromUtf8(p);
    }
    grand.removeAll(QStringLiteral("  &Mise à jour des Lots"));
    EXPECT_EQ(grand, petit);
    EXPECT_EQ(petite.LesReglementsAuto->name(), QStringLiteral("LesReglementsAuto"));
    EXPECT_EQ(petite.Alarme->name(), QStringLiteral("menuAlarme"));
    EXPECT_EQ(petite.trai2->name(), QStringLiteral("trait2"));
    EXPECT_EQ(petite.menumiseajourlot, nullptr);
    EXPECT_EQ(petite.BtnOKNumDent->name(), QStringLiteral("BtnClickOKNumDent"));
}

TEST_F(Menus, TheToolbarIsPlacedAsDesigned) {
    const struct {
        const char* nom;
        int grand[4];
        int petit[4];
    } outils[] = {
        // The right-hand column, one button a row.
        {"Btn_Patient", {12720, 180, 2400, 570}, {10080, 120, 1680, 420}},
        {"Btn_Listing", {12720, 4140, 2400, 570}, {10080, 3000, 1680, 420}},
        // The two rows of five below it.
        {"Btn_RDV", {9600, 7200, 1200, 975}, {7860, 5400, 840, 660}},
        {"Btn_Reglement", {13920, 8280, 1200, 975}, {10920, 6120, 840, 660}},
        {"Btn_Tous", {12720, 6600, 2400, 375}, {10080, 4800, 1680, 375}},
        {"Btn_AKLED2", {7680, 5520, 495, 495}, {6600, 4320, 495, 495}},
    };
    for (QSize ecran : {QSize(1024, 768), QSize(800, 600)}) {
        HistoBase& h = ouvre(ecran);
        for (const auto& o : outils) {
            SCOPED_TRACE(o.nom);
            Control* c = h.control(QString::fromUtf8(o.nom));
            ASSERT_NE(c, nullptr);
            const int* g = ecran.width() == 800 ? o.petit : o.grand;
            // Positions are kept to the pixel (15 twips).
            EXPECT_NEAR(c->left(), g[0], 8);
            EXPECT_NEAR(c->top(), g[1], 8);
            // A control that would cross the window's right edge ends at it (the frame takes a few
            // pixels of the designed width).
            const int bord = h.client()->width() * 15 - 15;
            EXPECT_NEAR(c->width(), std::min(g[2], bord - g[0]), 8);
            EXPECT_NEAR(c->height(), g[3], 8);
        }
    }
}

TEST_F(Menus, OutsideProgramsStartByArgumentListAndAMissingOneIsIgnored) {
    HistoBase& h = ouvre(QSize(1024, 768));
    services.setStartHandler([](const ScriptedServices::Start&) { return false; });
    h.MdsioE->click();
    h.MdsioI->click();
    h.MnuCalculatrice->click();
    QStringList programmes;
    for (const auto& s : services.starts()) programmes << s.program;
    EXPECT_TRUE(programmes.filter(QStringLiteral("DSIO")).size() >= 1);
    EXPECT_TRUE(programmes.filter(QStringLiteral("DSIOImport")).size() >= 1);
    EXPECT_TRUE(programmes.contains(QStringLiteral("gnome-calculator")));
    EXPECT_FALSE(programmes.contains(QStringLiteral("xdg-open")));
    for (const auto& s : services.starts()) EXPECT_TRUE(s.arguments.isEmpty()) << s.program.toStdString();
    EXPECT_TRUE(services.shownBoxes().empty());  // nothing is reported
}

TEST_F(Menus, TheOpenActsToggleAndTheCompleteHistorySwitch) {
    HistoBase& h = ouvre(QSize(1024, 768));
    // An empty history: the blank row stays in the open-acts view.
    h.Btn_Tous->click();
    EXPECT_EQ(h.cmdActesEncours->caption(), QStringLiteral("En cours"));
    EXPECT_EQ(h.HistoGrid->rows(), 2);
    EXPECT_TRUE(EtatFenetre.HistoComplet);
    h.cmdActesEncours->click();
    EXPECT_EQ(h.cmdActesEncours->caption(), QStringLiteral("Tous"));
    EXPECT_FALSE(EtatFenetre.HistoComplet);
    h.menuHistoComplet->click();
    EXPECT_EQ(h.menuHistoComplet->caption(), QStringLiteral("&Histo Limité"));
    EXPECT_TRUE(EtatFenetre.HistoComplet);
    h.menuHistoComplet->click();
    EXPECT_EQ(h.menuHistoComplet->caption(), QStringLiteral("&Histo Complet"));
    EXPECT_FALSE(EtatFenetre.HistoComplet);
}

// "A&ide contextuelle": the user guide at its start in the word processor for a practitioner who works with
// it, the help contents in the desktop's browser otherwise, or the guide where the desktop has no browser
// (never a terminal); all reach the desktop through the services. A guide or page that is missing, or that
// nothing can show, is told, named.
TEST_F(Menus, HelpOpensTheGuideOrTheHelpContentsAndAMissingOneIsTold) {
    HistoBase& h = ouvre(QSize(1024, 768));
    const QString guide = QStringLiteral("C:\\Molvex\\Fichiers\\DocUtilisateurMolvex.docx");
    const QString page = QStringLiteral("C:\\Molvex\\Aide\\Molvex.html");
    const QString navigateur = QStringLiteral("/usr/share/applications/navigateur.desktop");
    const auto ouvert = [&] {
        EXPECT_FALSE(services.starts().empty());
        if (services.starts().empty()) return QStringList();
        return QStringList{services.starts().back().program} + services.starts().back().arguments;
    };
    common::EtatPraticien.PratWord = true;
    services.setDesktopProgram(QStringLiteral("text/html"),
                               platform::ui::DesktopProgram{QStringLiteral("Navigateur"), navigateur, false});
    h.aidecontext->click();
    EXPECT_EQ(ouvert(), (QStringList{QStringLiteral("soffice"), platform::fs::nativePath(guide)}));
    platform::word::WordDocument d;
    ASSERT_TRUE(d.open(guide));
    EXPECT_EQ(d.bookmarkNames().value(0), QStringLiteral("debut"));
    common::EtatPraticien.PratWord = false;
    h.aidecontext->click();
    EXPECT_EQ(ouvert(), (QStringList{QStringLiteral("gio"), QStringLiteral("launch"), navigateur,
                                     platform::fs::nativePath(page)}));
    // The desktop's program for the page runs in a terminal, or there is none: the guide, in the word processor.
    for (const auto& programme : {std::optional<platform::ui::DesktopProgram>(platform::ui::DesktopProgram{
                                      QStringLiteral("Vim"), QStringLiteral("/usr/share/applications/vim.desktop"), true}),
                                  std::optional<platform::ui::DesktopProgram>()}) {
        services.setDesktopProgram(QStringLiteral("text/html"), programme);
        h.aidecontext->click();
        EXPECT_EQ(ouvert(), (QStringList{QStringLiteral("soffice"), platform::fs::nativePath(guide)}));
    }

    // Missing, then not shown.
    const size_t lances = services.starts().size();
    ASSERT_TRUE(platform::fs::removeFile(page));
    services.expectMsgBox(QStringLiteral("L'aide « C:\\Molvex\\Aide\\Molvex.html » est introuvable."));
    h.aidecontext->click();
    common::EtatPraticien.PratWord = true;
    ASSERT_TRUE(platform::fs::removeFile(guide));
    services.expectMsgBox(QStringLiteral(
        "Le guide de l'utilisateur « C:\\Molvex\\Fichiers\\DocUtilisateurMolvex.docx » est introuvable."));
    h.aidecontext->click();
    EXPECT_TRUE(services.verify());
    EXPECT_EQ(services.starts().size(), lances);
    schema::writeUserGuide(guide);
    schema::writeHelpContents(page);
    services.setDisplay(false);
    services.expectMsgBox(QStringLiteral("Impossible d'afficher le document « C:\\Molvex\\Fichiers\\"
                                         "DocUtilisateurMolvex.docx » : ce poste n'a pas d'affichage graphique"));
    h.aidecontext->click();
    common::EtatPraticien.PratWord = false;
    services.expectMsgBox(QStringLiteral("Impossible d'afficher l'aide « C:\\Molvex\\Aide\\Molvex.html » : ce "
                                         "poste n'a pas d'affichage graphique"));
    h.aidecontext->click();
    EXPECT_TRUE(services.verify());
    EXPECT_EQ(services.starts().size(), lances);
}
