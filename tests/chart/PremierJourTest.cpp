// The chart of a new practice, on the practice the installer makes: the acts of its starter catalogue are
// drawn from the first day. A crown planned and performed on 36 shows in both views exactly as its painter's
// golden, in each view's colour; every code of the catalogue that the chart can show gets its drawing.
#include "tests/chart/ChartFixture.h"

#include "chart/VuesPlanBouche.h"
#include "schema/StarterCatalogue.h"
#include "tests/support/Captures.h"
#include "tests/support/Construction.h"
#include "tests/support/Modele.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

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

// An inlay-onlay is drawn on the crown, over the zones its faces give, as a filling is: an onlay on 25
// ("mod") and an inlay on 14 ("mo") show the crown's three zones in the view's colour and nothing else,
// never the post an inlay-core has in the root.
TEST_F(PremierJour, AnInlayOnlayIsDrawnOnTheCrownByItsFacesNotAsAPost) {
    peintres::ReinitialiseRegistre();  // the program's own painters
    ligne("Actes.mdb", "20240301", QStringLiteral("INL"), QStringLiteral("25"), QString(), QStringLiteral("mod"));
    ligne("Traitement.mdb", "20240301", QStringLiteral("INL"), QStringLiteral("14"), QString(), QStringLiteral("mo"));
    chart().Ouvre();
    chart().Acte_Click();
    EXPECT_EQ(enCouleur(25, schema::kStarterColourActs), zones(25, "gcd"));
    EXPECT_EQ(traces(25), int(zones(25, "gcd").size()));
    capture(QStringLiteral("plan-bouche-onlay"));
    chart().AffichePlanTraitement();
    EXPECT_EQ(enCouleur(14, schema::kStarterColourPlan), zones(14, "gcd"));
    EXPECT_EQ(traces(14), int(zones(14, "gcd").size()));
}

TEST_F(PremierJour, EveryCodeOfTheStarterCatalogueThatTheChartShowsIsDrawnInEachView) {
    // One line per code the chart draws, on a tooth its kind takes (a range for the bridges, faces for
    // the cavities); a denture ("Partiels") lies on no tooth of the chart.
    std::vector<QString> codes;
    for (const schema::StarterAct& a : schema::starterActs()) {
        if (!a.drawing) continue;
        EXPECT_TRUE(common::TypesActesPlanBouche().contains(QString::fromUtf8(a.drawing))) << a.code;
        if (QString::fromUtf8(a.drawing) == QLatin1String("Partiels")) continue;
        codes.push_back(QString::fromUtf8(a.code));
    }
    ASSERT_GE(codes.size(), 20u);
    for (const char* base : {"Actes.mdb", "Initialisation.mdb", "Traitement.mdb"})
        for (const QString& c : codes) {
            const bool plage = c == QLatin1String("BR3") || c == QLatin1String("PIL") || c == QLatin1String("INTER");
            const QString faces = c == QLatin1String("OBT1")   ? QStringLiteral("o")
                                  : c == QLatin1String("OBT2") ? QStringLiteral("mo")
                                                               : QString();
            ligne(base, QStringLiteral("20240110"), c, plage ? QStringLiteral("34-36") : QStringLiteral("36"),
                  QString(), faces);
        }
    for (const auto vue : {common::VuePlanBouche::Actes, common::VuePlanBouche::Initialisation,
                           common::VuePlanBouche::Traitement}) {
        const chart::VuePlanBoucheChargee v = chart::ChargeVuePlanBouche(vue, patient);
        ASSERT_EQ(v.actes.size(), codes.size()) << "every line has its rule";
        for (const chart::ActePlanBouche& a : v.actes)
            EXPECT_FALSE(a.dessins.appels.empty()) << a.TypeActe.toStdString() << " " << a.dessins.anomalie.toStdString();
    }
}

}  // namespace
}  // namespace charttest
