// Crowns, bridges, posts, X-ray marks and post-crowns on the chart, tried as a new user would: each act
// drawn in its colour on its tooth, a bridge's element picture and bar, and an extraction dated after a
// crown hiding it; an act whose colour cannot be converted skipped, traced, and the acts after it drawn. With MOLVEX_CAPTURES set, the chart goes to that folder as a picture.
#include "tests/chart/ChartFixture.h"

#include "chart/painters/Protheses.h"
#include "common/programme/clsLogger.h"
#include "platform/fs/Paths.h"
#include "common/programme/EtatCommun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace peintres = chart::peintres;
using common::EtatDuCommun;

namespace charttest {
namespace {

using namespace platform::ui;

class EssaiProtheses : public Chart {
protected:
    void SetUp() override {
        Chart::SetUp();
        peintres::ReinitialiseRegistre();  // the program's own painters
    }
    void capture(const QString& nom) {
        const QString dossier = qEnvironmentVariable("MOLVEX_CAPTURES");
        if (dossier.isEmpty()) return;
        QDir().mkpath(dossier);
        chart().show();
        QCoreApplication::processEvents();
        chart().grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
    }
    // Near white, as the JPEG picture of a bridge element shows where a plain tooth has its root.
    bool blanc(int dent, int x, int y) {
        const long long c = chart().Dent(dent)->point(x, y);
        return (c & 0xFF) > 240 && ((c >> 8) & 0xFF) > 240 && ((c >> 16) & 0xFF) > 240;
    }
};

TEST_F(EssaiProtheses, EachKindInItsColourOnItsTeethAndALaterExtractionHidesACrown) {
    constexpr long long rouge = 255, vert = 65280, bleu = 16711680, jaune = 65535, violet = 8388736, gris = 8421504,
                        orange = 33023, marine = 8388608;
    regle("Actes", QStringLiteral("CCM"), QStringLiteral("Couronnes"), rouge);
    regle("Actes", QStringLiteral("PIL"), QStringLiteral("Pilier de Bridges"), vert);
    regle("Actes", QStringLiteral("INT"), QStringLiteral("Inter de Bridges"), bleu);
    regle("Actes", QStringLiteral("BRI"), QStringLiteral("Bridges"), jaune);
    regle("Actes", QStringLiteral("TEN"), QStringLiteral("Tenons"), violet);
    regle("Actes", QStringLiteral("RAD"), QStringLiteral("Radios"), gris);
    regle("Actes", QStringLiteral("RIC"), QStringLiteral("Richmonds"), orange);
    regle("Actes", QStringLiteral("EXT"), QStringLiteral("Extractions"), 0);
    matiere("Matières", QStringLiteral("Zr"), marine);
    {
        Database db(base("paramplanbouche.mdb"));
        db.execute(QStringLiteral(
            "insert into Actes (code, NumPrat, TypeActe, couleur) values ('RIX', '01', 'Richmonds', null)"));
    }
    ligne("Actes.mdb", "20231231", "RIX", "34");
    ligne("Actes.mdb", "20240101", "CCM", "11");
    ligne("Actes.mdb", "20240102", "PIL", "21-23");
    ligne("Actes.mdb", "20240103", "INT", "24-26");
    ligne("Actes.mdb", "20240104", "BRI", "14-15-16");
    ligne("Actes.mdb", "20240105", "TEN", "36");
    ligne("Actes.mdb", "20240106", "RAD", "46");
    ligne("Actes.mdb", "20240107", "RIC", "33");
    ligne("Actes.mdb", "20240108", "CCM", "37", QStringLiteral("Zr"));
    ligne("Actes.mdb", "20240109", "CCM", "47");
    ligne("Actes.mdb", "20240110", "EXT", "47");
    EtatDuCommun.JournalAppli->LogFile(QStringLiteral("C:\\Molvex.log"));
    EtatDuCommun.JournalAppli->LogLevel(3);
    ASSERT_TRUE(EtatDuCommun.JournalAppli->BeginLogging());
    chart().Ouvre();
    EtatDuCommun.JournalAppli->StopLogging();
    EtatDuCommun.JournalAppli.reset();
    capture(QStringLiteral("protheses"));

    // "Couronnes": the crown of 11 in red, every run of it; the crown of 37 in its material's colour.
    for (const peintres::Trait& t : peintres::RunsCouronne(11)) {
        EXPECT_EQ(chart().Dent(11)->point(t.x1, t.y1), rouge);
        EXPECT_EQ(chart().Dent(11)->point(t.x2, t.y1), rouge);
    }
    EXPECT_EQ(chart().Dent(37)->point(20, 30), marine);
    // "Pilier de Bridges": the crown of the first tooth only.
    EXPECT_EQ(chart().Dent(21)->point(25, 110), vert);
    EXPECT_EQ(traces(22), 0);
    EXPECT_EQ(traces(23), 0);
    // "Inter de Bridges": each tooth of the range on its bridge picture (no root), then a crown on it.
    for (int d : {24, 25, 26}) {
        EXPECT_EQ(chart().Dent(d)->point(20, 110), bleu) << d;
        EXPECT_TRUE(blanc(d, 19, 30)) << d;
    }
    EXPECT_FALSE(blanc(14, 19, 30));
    // "Bridges" 14-15-16: one bar at rows 92 and 93 from x 9 of 16 to x 34 of 14, the element picture on 15.
    for (int y : {92, 93}) {
        for (int x = 9; x <= 50; ++x) EXPECT_EQ(chart().Dent(16)->point(x, y), jaune) << x;
        for (int x = 0; x <= 38; ++x) EXPECT_EQ(chart().Dent(15)->point(x, y), jaune) << x;
        for (int x = 0; x <= 34; ++x) EXPECT_EQ(chart().Dent(14)->point(x, y), jaune) << x;
        EXPECT_NE(chart().Dent(16)->point(8, y), jaune);
        EXPECT_NE(chart().Dent(14)->point(35, y), jaune);
    }
    EXPECT_NE(chart().Dent(16)->point(20, 91), jaune);
    EXPECT_TRUE(blanc(15, 19, 30));
    // "Tenons": the post of 36; "Radios": the disc at 46's root tip, its box left with a solid fill.
    EXPECT_EQ(chart().Dent(36)->point(29, 50), violet);
    EXPECT_EQ(traces(36), 9 * 22);
    EXPECT_EQ(chart().Dent(46)->point(18, 115), gris);
    EXPECT_EQ(chart().Dent(46)->point(23, 115), gris);
    EXPECT_NE(chart().Dent(46)->point(24, 115), gris);
    EXPECT_EQ(chart().Dent(46)->fillStyle(), 0);
    EXPECT_EQ(traces(46), 81);
    // "Richmonds": the crown of 33 and its post below it.
    EXPECT_EQ(chart().Dent(33)->point(20, 30), orange);
    EXPECT_EQ(chart().Dent(33)->point(24, 70), orange);
    EXPECT_NE(chart().Dent(33)->point(24, 80), orange);
    // The post-crown of 34, whose rule has no colour, is skipped and traced; the acts after it are drawn.
    EXPECT_EQ(traces(34), 0);
    QFile journal(platform::fs::nativePath(QStringLiteral("C:\\Molvex.log")));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(journal.readAll()).count(QStringLiteral("Couleur refusée")), 1);
    // The extraction of 47, dated after its crown, replaced its picture: the crown is gone.
    EXPECT_EQ(traces(47), 0);
}

}  // namespace
}  // namespace charttest
