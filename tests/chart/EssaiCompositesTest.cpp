// Cavity fillings on the chart, tried as a new user would, and the whole chart with every kind of act in
// its three views: each view's 32 tooth pictures, as shown, compared with their goldens; an act whose
// colour or tooth cannot be read skipped, traced, and the acts after it drawn. With MOLVEX_CAPTURES set,
// each view goes to that folder as a picture; with MOLVEX_REECRIT_GOLDENS set (target
// reecrit_goldens_plan_bouche), the views' goldens are written instead of compared.
#include "tests/support/Construction.h"
#include "tests/chart/ChartFixture.h"

#include "chart/painters/CanevasEnregistreur.h"
#include "chart/painters/Composites.h"
#include "common/programme/EtatCommun.h"
#include "common/programme/clsLogger.h"
#include "platform/fs/Paths.h"
#include "tests/support/Scenario.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <set>

namespace peintres = chart::peintres;
using chart::PlanBouche;
using common::EtatDuCommun;

namespace charttest {
namespace {

using namespace platform::ui;

constexpr long long rouge = 255, vert = 65280, bleu = 16711680, jaune = 65535, violet = 8388736, gris = 8421504,
                    orange = 33023, marine = 8388608, cyan = 16776960;

class EssaiComposites : public Chart {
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
    QString journal() {
        QFile f(platform::fs::nativePath(QStringLiteral("C:\\Molvex.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void journalise() {
        EtatDuCommun.JournalAppli->LogFile(QStringLiteral("C:\\Molvex.log"));
        EtatDuCommun.JournalAppli->LogLevel(3);
        ASSERT_TRUE(EtatDuCommun.JournalAppli->BeginLogging());
    }
    void fermeJournal() {
        EtatDuCommun.JournalAppli->StopLogging();
        EtatDuCommun.JournalAppli.reset();
    }
};

TEST_F(EssaiComposites, FacesChooseTheZonesInOneColourAndABadActIsSkipped) {
    regle("Actes", QStringLiteral("CA1"), QString::fromUtf8("Cavité 1 Face"), bleu);
    regle("Actes", QStringLiteral("CA2"), QString::fromUtf8("Cavité 2 Faces"), rouge);
    regle("Actes", QStringLiteral("CA3"), QString::fromUtf8("Cavité 3 Faces"), vert);
    {
        Database db(base("paramplanbouche.mdb"));
        db.execute(QString::fromUtf8(
            "insert into Actes (code, NumPrat, TypeActe, couleur) values ('CAX', '01', 'Cavité 2 Faces', null)"));
    }
    ligne("Actes.mdb", "20240101", "CA2", "16", QString(), QStringLiteral("md"));
    ligne("Actes.mdb", "20240102", "CA2", "36", QString(), QStringLiteral("mo"));
    ligne("Actes.mdb", "20240103", "CA2", "25", QString(), QStringLiteral("om"));
    ligne("Actes.mdb", "20240104", "CA3", "46");
    ligne("Actes.mdb", "20240105", "CAX", "21", QString(), QStringLiteral("md"));
    ligne("Actes.mdb", "20240106", "CA1", "19", QString(), QStringLiteral("v"));
    ligne("Actes.mdb", "20240107", "CA1", "11", QString(), QStringLiteral("v"));
    journalise();
    chart().Ouvre();
    fermeJournal();
    capture(QStringLiteral("cavites"));

    // "md": the left and right zones; "mo": the centre and right; "om": nothing.
    EXPECT_EQ(enCouleur(16, rouge), zones(16, "gd"));
    EXPECT_EQ(traces(16), int(zones(16, "gd").size()));
    EXPECT_EQ(enCouleur(36, rouge), zones(36, "cd"));
    EXPECT_EQ(traces(36), int(zones(36, "cd").size()));
    EXPECT_EQ(traces(25), 0);
    // Three faces with no face letters: the three zones, shared edge columns in the one colour.
    EXPECT_EQ(enCouleur(46, vert), zones(46, "gdc"));
    EXPECT_EQ(traces(46), int(zones(46, "gdc").size()));
    // The act without colour and the act on no tooth are skipped and traced; the act after them drawn.
    EXPECT_EQ(traces(21), 0);
    EXPECT_EQ(enCouleur(11, bleu), zones(11, "c"));
    const QString j = journal();
    EXPECT_EQ(j.count(QString::fromUtf8("Couleur refusée")), 1);
    EXPECT_EQ(j.count(QString::fromUtf8("Acte non dessiné")), 1);
    EXPECT_EQ(j.count(QStringLiteral("Aucun dessin pour cette forme")), 0);
}

// The 32 tooth pictures as the chart shows them, in the chart's order, upper row over lower row.
QImage planche(PlanBouche& c) {
    const int dents[] = {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28,
                         48, 47, 46, 45, 44, 43, 42, 41, 31, 32, 33, 34, 35, 36, 37, 38};
    int l = 0, h = 0;
    for (int d : dents) l = std::max(l, c.Dent(d)->widget()->width()), h = std::max(h, c.Dent(d)->widget()->height());
    QImage out(16 * l, 2 * h, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    for (int i = 0; i < 32; ++i) {
        const QPoint coin((i % 16) * l, (i / 16) * h);
        p.drawImage(coin, c.Dent(dents[i])->picture());
        p.drawImage(coin, c.Dent(dents[i])->drawing());
    }
    return out;
}

TEST_F(EssaiComposites, TheWholeChartWithEveryKindOfActInItsThreeViews) {
    // Every entry has its painter on every tooth.
    peintres::PlancheEnregistreuse enregistreuse;
    for (const char* nom : {"Couronne", "Tenon", "Richmond", "Obturation1face", "Obturation2face", "Obturation3face",
                            "Composite1faceg", "Composite1faced", "Composite1facec", "TraceBridgeCoteGauche",
                            "TraceBridgeCoteDroit", "TraceBarreBridge", "TraceRadio"})
        for (int d : {11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25, 26, 27, 28,
                      31, 32, 33, 34, 35, 36, 37, 38, 41, 42, 43, 44, 45, 46, 47, 48})
            EXPECT_EQ(peintres::EntreeParNom(QString::fromUtf8(nom))(enregistreuse, QString::number(d),
                                                                     QStringLiteral("255")),
                      peintres::Resultat::Dessine)
                << nom << " " << d;

    const struct {
        const char* code;
        const char* type;
        long long couleur;
    } regles[] = {
        {"CCM", "Couronnes", rouge},
        {"PIL", "Pilier de Bridges", vert},
        {"INT", "Inter de Bridges", bleu},
        {"BRI", "Bridges", jaune},
        {"TEN", "Tenons", violet},
        {"INL", "Inlays", violet},
        {"RAD", "Radios", gris},
        {"RIC", "Richmonds", orange},
        {"OB1", "Obturation 1 canal", marine},
        {"OB2", "Obturation 2 canaux", marine},
        {"OB3", "Obturation 3 canaux", marine},
        {"CA1", "Cavité 1 Face", cyan},
        {"CA2", "Cavité 2 Faces", cyan},
        {"CA3", "Cavité 3 Faces", cyan},
        {"EXT", "Extractions", 0},
        {"IMP", "Implants", 0},
        {"INC", "Incluses", 0},
        {"AGE", "Agénésies", 0},
    };
    for (const char* table : {"Actes", "ActeInitialisation", "ActeTraitement"})
        for (const auto& r : regles) regle(table, QString::fromUtf8(r.code), QString::fromUtf8(r.type), r.couleur);
    {
        Database db(base("paramplanbouche.mdb"));
        testsupport::enScenario(
            [&] { db.execute(QStringLiteral("update Actes set couleur = null where code = 'CA3'")); });
    }
    const struct {
        const char* base;
        const char* code;
        const char* dent;
        const char* face;
    } actes[] = {
        // The initial state.
        {"Initialisation.mdb", "EXT", "18", ""},
        {"Initialisation.mdb", "AGE", "28", ""},
        {"Initialisation.mdb", "INC", "38", ""},
        {"Initialisation.mdb", "CCM", "11", ""},
        {"Initialisation.mdb", "CA2", "45", "md"},
        // The acts performed, one of them with no colour and one on no tooth.
        {"Actes.mdb", "PIL", "21-23", ""},
        {"Actes.mdb", "INT", "24-26", ""},
        {"Actes.mdb", "BRI", "14-15-16", ""},
        {"Actes.mdb", "TEN", "36", ""},
        {"Actes.mdb", "RAD", "46", ""},
        {"Actes.mdb", "RIC", "33", ""},
        {"Actes.mdb", "OB1", "42", ""},
        {"Actes.mdb", "OB2", "37", ""},
        {"Actes.mdb", "OB3", "17", ""},
        {"Actes.mdb", "CA1", "12", "o"},
        {"Actes.mdb", "CA2", "35", "mo"},
        {"Actes.mdb", "CA3", "47", ""},
        {"Actes.mdb", "CA1", "99", "v"},
        {"Actes.mdb", "CA3", "27", ""},
        {"Actes.mdb", "IMP", "48", ""},
        // The treatment plan.
        {"Traitement.mdb", "CA3", "44", ""},
        {"Traitement.mdb", "INL", "34", ""},
        {"Traitement.mdb", "OB3", "26", ""},
        {"Traitement.mdb", "CCM", "31", ""},
        {"Traitement.mdb", "CA2", "32", "md"},
        {"Traitement.mdb", "CA1", "43", "d"},
    };
    int jour = 1;
    for (const auto& a : actes)
        ligne(a.base, QStringLiteral("202401%1").arg(jour++, 2, 10, QLatin1Char('0')), QString::fromUtf8(a.code),
              QString::fromUtf8(a.dent), QString(), QString::fromUtf8(a.face));

    journalise();
    chart().Ouvre();
    chart().Acte_Click();
    const QImage actesVue = planche(chart());
    capture(QStringLiteral("plan-actes"));
    chart().AfficheInitialisation();
    const QImage initVue = planche(chart());
    capture(QStringLiteral("plan-initialisation"));
    chart().AffichePlanTraitement();
    const QImage traitementVue = planche(chart());
    capture(QStringLiteral("plan-traitement"));
    fermeJournal();

    const QString j = journal();
    EXPECT_EQ(j.count(QStringLiteral("Aucun dessin pour cette forme")), 0);
    // The performed acts are drawn twice (opening, then the view's button): the two acts without colour and
    // the act on no tooth are skipped and traced each time.
    EXPECT_EQ(j.count(QString::fromUtf8("Couleur refusée")), 4);
    EXPECT_EQ(j.count(QString::fromUtf8("Acte non dessiné")), 2);

    const QDir dossier(testsupport::fichierSource(GOLDENS_PLAN));
    const bool reecrit = !qEnvironmentVariableIsEmpty("MOLVEX_REECRIT_GOLDENS");
    for (const auto& [nom, image] : {std::pair<QString, QImage>{QStringLiteral("actes"), actesVue},
                                     {QStringLiteral("initialisation"), initVue},
                                     {QStringLiteral("traitement"), traitementVue}}) {
        SCOPED_TRACE(nom.toStdString());
        const QString fichier = dossier.filePath(QStringLiteral("plan-%1.png").arg(nom));
        if (reecrit) {
            QDir().mkpath(dossier.path());
            ASSERT_TRUE(image.save(fichier));
            continue;
        }
        QImage attendu(fichier);
        ASSERT_FALSE(attendu.isNull()) << "golden absent : " << fichier.toStdString();
        attendu = attendu.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(attendu.size(), image.size());
        int differents = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) differents += image.pixel(x, y) != attendu.pixel(x, y);
        EXPECT_EQ(differents, 0);
    }
    // The views differ where their acts do: the treatment plan shows the cavities of 44, the performed acts not.
    EXPECT_NE(actesVue, traitementVue);
    EXPECT_NE(actesVue, initVue);
}

}  // namespace
}  // namespace charttest
