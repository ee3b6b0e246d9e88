// Every window of the appointment book fits the screens it runs on, 1024x768 and 800x600: its main
// window fills the screen, no window is larger than it, no visible control is cut by the edge of its
// window or frame, no two buttons lie over each other and no caption is cut.
#include "tests/appointments/FenetreFixture.h"
#include "appointments/CodesRapidesDescription.h"
#include "appointments/dialogues/FrmAPropos.h"
#include "appointments/dialogues/FrmAjouter.h"
#include "appointments/dialogues/FrmDateImpression.h"
#include "appointments/dialogues/FrmEditer.h"
#include "appointments/FrmEntree.h"
#include "appointments/dialogues/FrmJourExclure.h"
#include "appointments/dialogues/FrmJourMois.h"
#include "appointments/dialogues/FrmMois.h"
#include "appointments/dialogues/FrmNouveauPatient.h"
#include "appointments/dialogues/FrmPurger.h"
#include "appointments/dialogues/FrmQuelHoraire.h"
#include "appointments/dialogues/FrmRDVlibre.h"
#include "appointments/dialogues/FrmRecherche.h"
#include "appointments/dialogues/FrmSauvegarde.h"
#include "appointments/dialogues/FrmSupprimer.h"
#include "appointments/dialogues/FrmTrancheHoraire.h"
#include "appointments/ListingAbsent.h"
#include "tests/support/Captures.h"
#include "tests/support/MiseEnPage.h"

#include <functional>

using appointments::CodesRapidesDescription;
using appointments::FrmAPropos;
using appointments::FrmAjouter;
using appointments::FrmDateImpression;
using appointments::FrmEditer;
using appointments::FrmEntree;
using appointments::FrmJourExclure;
using appointments::FrmJourMois;
using appointments::FrmMois;
using appointments::FrmNouveauPatient;
using appointments::FrmPurger;
using appointments::FrmQuelHoraire;
using appointments::FrmQuit;
using appointments::FrmRDVlibre;
using appointments::FrmRecherche;
using appointments::FrmResultatRech;
using appointments::FrmSauvegarde;
using appointments::FrmSupprimer;
using appointments::FrmTrancheHoraire;
using appointments::ListingAbsent;
using appointments::SuppConfig;

using namespace carnettest;

namespace {

const QSize kEcrans[] = {QSize(1024, 768), QSize(800, 600)};

struct FenetreCarnet {
    const char* nom;
    std::function<Form&(FormRegistry&)> charge;
};

template <class F>
FenetreCarnet fenetre(const char* nom) {
    return {nom, [](FormRegistry& r) -> Form& { return r.get<F>(); }};
}

// The dialogs of the appointment book, each loaded as its openers load it.
const std::vector<FenetreCarnet>& DialoguesMiseEnPage() {
    static const std::vector<FenetreCarnet> liste = {
        fenetre<CodesRapidesDescription>("CodesRapidesDescription"),
        fenetre<FrmAPropos>("FrmAPropos"),
        fenetre<FrmAjouter>("FrmAjouter"),
        fenetre<FrmDateImpression>("FrmDateImpression"),
        fenetre<FrmEditer>("FrmEditer"),
        fenetre<FrmJourExclure>("FrmJourExclure"),
        fenetre<FrmJourMois>("FrmJourMois"),
        fenetre<FrmMois>("FrmMois"),
        fenetre<FrmNouveauPatient>("FrmNouveauPatient"),
        fenetre<FrmPurger>("FrmPurger"),
        fenetre<FrmQuelHoraire>("FrmQuelHoraire"),
        fenetre<FrmQuit>("FrmQuit"),
        fenetre<FrmRDVlibre>("FrmRDVlibre"),
        fenetre<FrmRecherche>("FrmRecherche"),
        fenetre<FrmResultatRech>("FrmResultatRech"),
        fenetre<FrmSauvegarde>("FrmSauvegarde"),
        fenetre<FrmSupprimer>("FrmSupprimer"),
        fenetre<FrmTrancheHoraire>("FrmTrancheHoraire"),
        fenetre<ListingAbsent>("ListingAbsent"),
        fenetre<SuppConfig>("SuppConfig"),
    };
    return liste;
}

class MiseEnPageCarnet : public Fenetre {
protected:
    void SetUp() override {
        Fenetre::SetUp();
        config(QStringLiteral("Standard"), 1, 0, true, 15);
        // Loading some dialogs on a new practice says what they miss: not the subject.
        services.setFailureHandler(nullptr);
    }
    static void garde(Form& f, QSize ecran) {
        const QString dossier = testsupport::dossierCaptures(QStringLiteral("mise-en-page"));
        if (!dossier.isEmpty())
            f.grab().save(dossier + QStringLiteral("/%1-%2x%3.png").arg(f.name()).arg(ecran.width()).arg(ecran.height()));
    }
};

}  // namespace

TEST_F(MiseEnPageCarnet, TheBookFillsTheScreenAndEveryDialogFitsItWithNothingCutOrCoveredAtBothSizes) {
    for (QSize ecran : kEcrans) {
        SCOPED_TRACE(ecran.width());
        services.setScreenSize(ecran);
        // As the program starts it.
        FrmEntree& livre = registre.get<FrmEntree>();
        livre.setWindowState(2);
        livre.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(livre.frameGeometry(), QRect(QPoint(0, 0), ecran));
        for (const QString& d : testsupport::DefautsMiseEnPage(livre, ecran, 0)) ADD_FAILURE() << d.toStdString();
        garde(livre, ecran);
        for (const FenetreCarnet& fe : DialoguesMiseEnPage()) {
            SCOPED_TRACE(fe.nom);
            Form& f = fe.charge(registre);
            if (!f.isLoaded()) continue;
            f.show();
            QCoreApplication::processEvents();
            for (const QString& d : testsupport::DefautsMiseEnPage(f, ecran)) ADD_FAILURE() << d.toStdString();
            garde(f, ecran);
            registre.unload(&f, vbFormCode);
        }
        registre.unload(&livre, vbFormCode);
    }
}

// The list above names every window class of the appointment book, so that a new one is checked too.
TEST_F(MiseEnPageCarnet, TheListHoldsEveryWindowOfTheBook) {
    QSet<QString> fenetres = testsupport::FenetresDesSources({"appointments"});
    fenetres.remove(QStringLiteral("FrmEntree"));
    fenetres.remove(QStringLiteral("FrmRendezVous"));  // the base of FrmAjouter and FrmEditer, never shown itself
    fenetres.remove(QStringLiteral("CalendrierMois"));  // the base of FrmMois and FrmJourMois, never shown itself
    QSet<QString> listees;
    for (const FenetreCarnet& fe : DialoguesMiseEnPage()) listees.insert(QString::fromUtf8(fe.nom));
    EXPECT_GT(fenetres.size(), 15);
    for (const QString& f : fenetres) EXPECT_TRUE(listees.contains(f)) << f.toStdString() << " n'est pas vérifiée";
    for (const QString& f : listees) EXPECT_TRUE(fenetres.contains(f)) << f.toStdString() << " n'est plus une fenêtre";
}
