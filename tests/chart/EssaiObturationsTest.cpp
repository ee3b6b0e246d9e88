// Root-canal fillings on the chart, tried as a new user would: an act of "Obturation 3 canaux" on tooth 16
// shows its three canals in its material's colour; a rule whose colour is empty skips its act, which the
// trace file names, and the acts after it are drawn. With MOLVEX_CAPTURES set, the chart goes to that
// folder as a picture.
#include "tests/chart/ChartFixture.h"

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

class EssaiObturations : public Chart {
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
};

TEST_F(EssaiObturations, ThreeCanalsInTheMaterialsColourAndAnActWithoutColourSkipped) {
    constexpr long long bleu = 16711680, rouge = 255, vert = 65280;
    regle("Actes", QStringLiteral("OB3"), QStringLiteral("Obturation 3 canaux"), rouge);
    regle("Actes", QStringLiteral("OB1"), QStringLiteral("Obturation 1 canal"), vert);
    matiere("Matières", QStringLiteral("Gp"), bleu);
    {
        Database db(base("paramplanbouche.mdb"));
        db.execute(
            QStringLiteral("insert into Actes (code, NumPrat, TypeActe, couleur) values ('OBX', '01', "
                           "'Obturation 2 canaux', null)"));
    }
    ligne("Actes.mdb", "20240101", "OBX", "26");
    ligne("Actes.mdb", "20240102", "OB3", "16", QStringLiteral("Gp"));
    ligne("Actes.mdb", "20240103", "OB1", "36");
    EtatDuCommun.JournalAppli->LogFile(QStringLiteral("C:\\Molvex.log"));
    EtatDuCommun.JournalAppli->LogLevel(3);
    ASSERT_TRUE(EtatDuCommun.JournalAppli->BeginLogging());
    chart().Ouvre();
    EtatDuCommun.JournalAppli->StopLogging();
    EtatDuCommun.JournalAppli.reset();
    capture(QStringLiteral("obturations-16-36"));

    // Tooth 16: the three canals in the material's blue, the gaps between them as the picture has them.
    PictureBox* d16 = chart().Dent(16);
    for (const auto& [x, y] : {std::pair{9, 29}, {8, 45}, {13, 82}, {24, 29}, {32, 82}, {18, 31}, {21, 53}})
        EXPECT_EQ(d16->point(x, y), bleu) << x << "," << y;
    for (const auto& [x, y] : {std::pair{16, 40}, {22, 40}, {20, 60}, {9, 28}})
        EXPECT_NE(d16->point(x, y), bleu) << x << "," << y;
    // Tooth 36 after it: one canal in its rule's green. Tooth 26, without colour: nothing drawn.
    EXPECT_EQ(chart().Dent(36)->point(16, 51), vert);
    EXPECT_EQ(chart().Dent(36)->point(25, 96), vert);
    const QImage d26 = chart().Dent(26)->drawing();
    int traces = 0;
    for (int y = 0; y < d26.height(); ++y)
        for (int x = 0; x < d26.width(); ++x) traces += qAlpha(d26.pixel(x, y)) != 0;
    EXPECT_EQ(traces, 0);
    QFile journal(platform::fs::nativePath(QStringLiteral("C:\\Molvex.log")));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QString trace = QString::fromUtf8(journal.readAll());
    EXPECT_EQ(trace.count(QStringLiteral("Couleur refusée")), 1) << trace.toStdString();
}

}  // namespace
}  // namespace charttest
