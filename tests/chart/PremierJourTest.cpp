// The chart of a new practice, on the practice the installer makes: the acts of its starter catalogue are
// drawn from the first day. A crown planned and performed on 36 shows in both views exactly as its painter's
// golden, in each view's colour; an inlay-onlay entered through the act windows is drawn by its faces as a
// filling is; every code of the catalogue that the chart can show gets its drawing.
#include "tests/chart/ChartFixture.h"

#include "acts/Etat.h"
#include "acts/LgActe.h"
#include "acts/ReglesActes.h"
#include "chart/VuesPlanBouche.h"
#include "common/programme/ModesLignes.h"
#include "schema/StarterCatalogue.h"
#include "tests/support/Captures.h"
#include "tests/support/Construction.h"
#include "tests/support/Modele.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <map>

namespace peintres = chart::peintres;

namespace charttest {
namespace {

class PremierJour : public Chart {
protected:
    // The chart as shown, for a person to look at (MOLVEX_SCREENS).
    void capture(const QString& nom) {
        const QString dossier = testsupport::dossierCaptures(QStringLiteral("premier-jour"));
        if (dossier.isEmpty()) return;
        chart().show();
        QCoreApplication::processEvents();
        chart().grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
    }
    schema::PracticeSetup installation() const override { return testsupport::InstallationDepart(); }
    // The pixels of a tooth's drawing layer against its painter's golden (drawn in red on white): every
    // pixel red there is drawn here in `couleur`, and nothing else is drawn. The number of pixels that differ.
    int ecartsAuGolden(int dent, const QString& golden, long long couleur) {
        QImage attendu(QDir(testsupport::fichierSource(GOLDENS_DIR)).filePath(golden + QStringLiteral(".png")));
        EXPECT_FALSE(attendu.isNull()) << golden.toStdString();
        attendu = attendu.convertToFormat(QImage::Format_RGB32);
        const QImage d = chart().Dent(dent)->drawing().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(d.size(), attendu.size());
        const QRgb trait = qRgb(int(couleur & 0xFF), int((couleur >> 8) & 0xFF), int((couleur >> 16) & 0xFF));
        int ecarts = 0, traces = 0;
        for (int y = 0; y < qMin(d.height(), attendu.height()); ++y)
            for (int x = 0; x < qMin(d.width(), attendu.width()); ++x) {
                const bool rouge = attendu.pixel(x, y) == qRgb(255, 0, 0);
                const QRgb p = d.pixel(x, y);
                const bool dessine = qAlpha(p) != 0;
                traces += dessine;
                ecarts += rouge != dessine || (dessine && (p | 0xFF000000u) != trait);
            }
        EXPECT_GT(traces, 0);
        return ecarts;
    }
    // A view shown as its button shows it.
    void montreVue(common::VuePlanBouche vue) {
        if (vue == common::VuePlanBouche::Actes)
            chart().Acte_Click();
        else if (vue == common::VuePlanBouche::Initialisation)
            chart().AfficheInitialisation();
        else
            chart().AffichePlanTraitement();
    }
    // An act entered as the user enters it in a view: its "Acte" button, the code, the tooth, the face boxes
    // ticked ("v", "o", "l", "m", "d"), "Valider".
    void saisitActe(common::VuePlanBouche vue, const char* code, const char* dent, const char* faces) {
        auto remplit = [=](acts::LgActe& w) {
            w.LACodeSoin->setText(QString::fromUtf8(code));
            w.ladent->setText(QString::fromUtf8(dent));
            for (const char* f = faces; *f; ++f)
                (*f == 'v'   ? w.Vestibulaire
                 : *f == 'o' ? w.Occlusale
                 : *f == 'm' ? w.Mesiale
                 : *f == 'd' ? w.Distale
                             : w.LingPala)
                    ->setValue(1);
            emit w.cmdValiderActe->click();
        };
        montreVue(vue);
        if (vue == common::VuePlanBouche::Initialisation) {
            services->expectModal(QStringLiteral("ActeInitialisation"),
                                  [=](platform::ui::Form& f) { remplit(static_cast<acts::LgActe&>(f)); });
            chart().Command6_Click();
            EXPECT_TRUE(services->verify());
            return;
        }
        vue == common::VuePlanBouche::Actes ? chart().Command4_Click() : chart().Command1_Click();
        auto* w = static_cast<acts::LgActe*>(registre().findByName(
            vue == common::VuePlanBouche::Actes ? QStringLiteral("LgActe") : QStringLiteral("ActeInitialisation")));
        ASSERT_NE(w, nullptr);
        remplit(*w);
    }
    // None of the pixels lies where the tooth's post is drawn (its painter's golden).
    bool horsDuTenon(int dent, const std::set<std::pair<int, int>>& pixels) {
        const QImage tenon =
            QImage(QDir(testsupport::fichierSource(GOLDENS_DIR)).filePath(QStringLiteral("TenonDent%1.png").arg(dent)))
                .convertToFormat(QImage::Format_RGB32);
        int poste = 0;
        for (int y = 0; y < tenon.height(); ++y)
            for (int x = 0; x < tenon.width(); ++x)
                if (tenon.pixel(x, y) == qRgb(255, 0, 0)) {
                    ++poste;
                    if (pixels.count({y, x})) return false;
                }
        EXPECT_GT(poste, 0) << "the post's golden of " << dent;
        return true;
    }
};

TEST_F(PremierJour, ACrownPlannedAndPerformedOn36IsDrawnInBothViewsAsItsGolden) {
    peintres::ReinitialiseRegistre();  // the program's own painters
    ligne("Traitement.mdb", "20240110", QStringLiteral("CCM"), QStringLiteral("36"));
    ligne("Actes.mdb", "20240301", QStringLiteral("CCM"), QStringLiteral("36"));
    chart().Ouvre();
    chart().Acte_Click();
    EXPECT_EQ(ecartsAuGolden(36, QStringLiteral("CouronneDent36"), schema::kStarterColourActs), 0);
    capture(QStringLiteral("plan-bouche-actes"));
    chart().AffichePlanTraitement();
    EXPECT_EQ(ecartsAuGolden(36, QStringLiteral("CouronneDent36"), schema::kStarterColourPlan), 0);
    capture(QStringLiteral("plan-bouche-traitement"));
}

// Inlay-onlays entered through the act windows, each view's own, with their faces ticked as the windows
// take them: each is drawn on the crown over the zones of its faces, in the view's colour, exactly where the
// filling of the same faces is drawn (on a second patient), and nothing of it lies where an inlay-core's
// post is drawn in the root. One face gives its zone, two faces their two, three faces or more the three.
TEST_F(PremierJour, AnInlayOnlayOfOneTwoOrThreeFacesIsDrawnOnTheZonesOfTheFillingOfItsFacesInEachView) {
    peintres::ReinitialiseRegistre();  // the program's own painters
    common::ReinitialiseModesLignes();
    acts::ReinitialiseEtatActes();
    acts::ChargeFamillesActes();
    const struct {
        const char *inlay, *obturation, *dent, *faces, *zones;
    } cas[] = {
        {"INL1", "OBT1", "36", "o", "g"},
        {"INL2", "OBT2", "14", "mo", "cd"},
        {"INL3", "OBT3", "25", "mod", "gcd"},   // faces outside the three-face table: the whole crown
        {"INL3", "OBT3", "46", "mvod", "gcd"},  // an onlay's four faces
    };
    const struct {
        common::VuePlanBouche vue;
        long long couleur;
    } vues[] = {{common::VuePlanBouche::Actes, schema::kStarterColourActs},
                {common::VuePlanBouche::Initialisation, schema::kStarterColourInitialState},
                {common::VuePlanBouche::Traitement, schema::kStarterColourPlan}};
    const long long obture = testsupport::ajoutePatient(QStringLiteral("MARTIN"), QStringLiteral("Luc"));
    std::map<std::pair<int, int>, std::set<std::pair<int, int>>> inlays;  // (tooth, view): its pixels
    chart().Ouvre();
    for (const long long pour : {patient, obture}) {
        testsupport::RendPatientCourant(pour);
        for (const auto& v : vues)
            for (const auto& c : cas) saisitActe(v.vue, pour == patient ? c.inlay : c.obturation, c.dent, c.faces);
    }
    for (const auto& c : cas)
        EXPECT_EQ(compte("Actes.mdb", QStringLiteral("select count(*) from Actes where CodeSoin = ? and "
                                                     "NumerosDent = ? and laface = ? and NumPatient = ?"),
                         {QString::fromUtf8(c.inlay), QString::fromUtf8(c.dent), QString::fromUtf8(c.faces), patient}),
                  1)
            << c.inlay << " " << c.faces << ": recorded with the faces ticked";
    for (const long long pour : {patient, obture}) {
        testsupport::RendPatientCourant(pour);
        for (const auto& v : vues) {
            montreVue(v.vue);
            for (const auto& c : cas) {
                const int dent = QString::fromUtf8(c.dent).toInt();
                SCOPED_TRACE(std::string(pour == patient ? c.inlay : c.obturation) + " " + c.faces + " on " + c.dent +
                             " in view " + std::to_string(int(v.vue)));
                const auto pixels = enCouleur(dent, v.couleur);
                EXPECT_EQ(pixels, zones(dent, c.zones));
                EXPECT_EQ(traces(dent), int(pixels.size())) << "nothing else drawn on the tooth";
                EXPECT_TRUE(horsDuTenon(dent, pixels)) << "nothing where the post is drawn";
                const auto cle = std::make_pair(dent, int(v.vue));
                if (pour == patient) {
                    inlays[cle] = pixels;
                } else {
                    EXPECT_EQ(pixels, inlays[cle]) << "the filling of the same faces";
                }
            }
            if (pour == patient && v.vue == common::VuePlanBouche::Actes) capture(QStringLiteral("plan-bouche-inlays"));
        }
    }
}

TEST_F(PremierJour, EveryCodeOfTheStarterCatalogueThatTheChartShowsIsDrawnInEachView) {
    // One line per code the chart draws, on a tooth its kind takes (a range for the bridges, faces for
    // the cavities); a denture ("Partiels") lies on no tooth of the chart.
    std::vector<std::pair<QString, QString>> codes;  // code, kind of drawing
    for (const schema::StarterAct& a : schema::starterActs()) {
        if (!a.drawing) continue;
        EXPECT_TRUE(common::TypesActesPlanBouche().contains(QString::fromUtf8(a.drawing))) << a.code;
        if (QString::fromUtf8(a.drawing) == QLatin1String("Partiels")) continue;
        codes.emplace_back(QString::fromUtf8(a.code), QString::fromUtf8(a.drawing));
    }
    ASSERT_GE(codes.size(), 20u);
    for (const char* base : {"Actes.mdb", "Initialisation.mdb", "Traitement.mdb"})
        for (const auto& [c, type] : codes) {
            const bool plage = type.contains(QLatin1String("Bridges"));
            const QString faces = type == QStringLiteral("Cavité 1 Face")    ? QStringLiteral("o")
                                  : type == QStringLiteral("Cavité 2 Faces") ? QStringLiteral("mo")
                                                                            : QString();
            ligne(base, QStringLiteral("20240110"), c, plage ? QStringLiteral("34-36") : QStringLiteral("36"),
                  QString(), faces);
        }
    for (const auto vue : {common::VuePlanBouche::Actes, common::VuePlanBouche::Initialisation,
                           common::VuePlanBouche::Traitement}) {
        const chart::VuePlanBoucheChargee v = chart::ChargeVuePlanBouche(vue, testsupport::NumeroPatientTest(patient));
        ASSERT_EQ(v.actes.size(), codes.size()) << "every line has its rule";
        for (const chart::ActePlanBouche& a : v.actes)
            EXPECT_FALSE(a.dessins.appels.empty()) << a.TypeActe.toStdString() << " " << a.dessins.anomalie.toStdString();
    }
}

}  // namespace
}  // namespace charttest
