// The dental chart on a patient with 300 performed acts and 50 initial-state lines, each with its
// drawing rule and a material colour: showing the performed-acts view (32 pictures reloaded, the initial
// state and the acts drawn, the grid filled) takes under 50 ms. Every shape is drawn by a painter of 40
// scan rows, about what a crown or a post-crown costs.
#include "chart/ImagesDents.h"
#include "chart/PlanBouche.h"
#include "chart/painters/Peintres.h"
#include "common/Bases.h"
#include "common/FenetrePrincipale.h"
#include "common/Globals.h"
#include "platform/db/Database.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "schema/Practice.h"

#include "bench/Banc.h"
#include "bench/FenetreHistoBanc.h"
#include "bench/Mesures.h"

#include <benchmark/benchmark.h>
#include <cstdio>

namespace Bases = common::Bases;
using chart::PlanBouche;
using common::CheminDonnees;
using common::CheminFichiers;
using common::CheminProgramme;

using platform::Variant;
using platform::db::Database;

namespace {

// The main window's stand-in, on the benchmark's patient and practitioner.
class FenetreHisto : public banc::FenetreHisto {
public:
    FenetreHisto() { NumPatientEnCours->setText(QStringLiteral("1")); }
};

const char* const kTypes[] = {
    "Couronnes",      "Tenons", "Richmonds", "Obturation 1 canal", "Obturation 3 canaux", "Cavité 2 Faces",
    "Cavité 3 Faces", "Radios", "Inlays",    "Pilier de Bridges"};
const int kDents[] = {11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25, 26, 27, 28,
                      31, 32, 33, 34, 35, 36, 37, 38, 41, 42, 43, 44, 45, 46, 47, 48};

void genere() {
    schema::createPractice(schema::PracticeSetup{});
    CheminProgramme = QStringLiteral("C:\\Molvex");
    CheminDonnees = QStringLiteral("C:\\Molvex");
    CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    chart::EcritImagesDents(CheminProgramme);
    {
        Database p(Bases::Patient());
        p.execute(
            QStringLiteral("insert into TabPat (Cptid, Nom, Prenom, MontantHis) values (1, 'DURAND', 'Paul', 0)"));
    }
    Database r(Bases::ParamPlanBouche());
    r.inWriteTransaction([&] {
        for (const char* table : {"Actes", "ActeInitialisation"})
            for (int i = 0; i < 10; ++i)
                r.execute(QStringLiteral("insert into %1 (code, NumPrat, TypeActe, couleur) values (?, '01', ?, ?)")
                              .arg(QString::fromUtf8(table)),
                          {QStringLiteral("C%1").arg(i), QString::fromUtf8(kTypes[i]), 255 + i});
        for (const char* table : {"Matières", "MatièresInitialisation"})
            for (const char* m : {"Or", "Ac", "Ti"})
                r.execute(QStringLiteral("insert into %1 (Matières, NumPrat, couleur) values (?, '01', 65535)")
                              .arg(QString::fromUtf8(table)),
                          {QString::fromUtf8(m)});
    });
    const char* const matieres[] = {"Or", "Ac", "Ti"};
    for (const auto& [fichier, n] : {std::pair{Bases::Actes(), 300}, std::pair{Bases::Initialisation(), 50}}) {
        Database db(fichier);
        std::vector<platform::db::Params> lignes;
        for (int i = 0; i < n; ++i)
            lignes.push_back({QStringLiteral("2023%1%2")
                                  .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                  .arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                              QStringLiteral("C%1").arg(i % 10), QString::number(kDents[i % 32]),
                              QString::fromUtf8(matieres[i % 3]), QStringLiteral("mo")});
        db.inWriteTransaction([&] {
            db.executeMany(
                QStringLiteral("insert into Actes (DateActe, Heure, Libellé, CodeSecu, Coefficient, "
                               "MontantFrancs, MontantEuros, NumPatient, NumPraticien, NumerosDent, CodeSoin, "
                               "lateinte, laface) values (?, '100000', 'Acte', 'SC', '1', '0', '20,00', 1, "
                               "'01', ?, ?, ?, ?)"),
                [&] {
                    std::vector<platform::db::Params> v;
                    for (auto& l : lignes) v.push_back({l[0], l[2], l[1], l[3], l[4]});
                    return v;
                }());
        });
    }
    using namespace chart::peintres;
    for (int f = 0; f <= static_cast<int>(Forme::Radio); ++f)
        Registre().enregistreToutes(static_cast<Forme>(f), [](ToothCanvas& t, Couleur c, int) {
            for (int y = 90; y < 130; ++y) t.run(6, 30, y, c);
        });
}

PlanBouche* g_chart = nullptr;

void BM_VueActes(benchmark::State& state) {
    for (auto _ : state) {
        g_chart->Acte_Click();
        benchmark::DoNotOptimize(g_chart->ListeACTE->rows());
    }
    if (g_chart->ListeACTE->rows() != 301) state.SkipWithError("not 300 acts listed");
}

BENCHMARK(BM_VueActes)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    platform::ui::FormRegistry registre;
    platform::ui::setForms(&registre);
    genere();
    FenetreHisto& fenetre = platform::ui::form<FenetreHisto>();
    common::FenetrePrincipale = &fenetre;
    g_chart = &platform::ui::form<PlanBouche>();
    g_chart->Ouvre();

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ms = reporter.ms("VueActes");
    benchmark::Shutdown();

    std::printf("\nchart of a patient with 300 performed acts and 50 initial-state lines\n");
    if (ms > 0)
        std::printf("performed-acts view shown (pictures, drawings, grid): %.2f ms (bound 50 ms: %s)\n", ms,
                    ms < 50 ? "met" : "MISSED");
    std::fflush(stdout);
    g_chart = nullptr;
    common::FenetrePrincipale = nullptr;
    registre.endProgram();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::setForms(nullptr);
    platform::ui::setServices(nullptr);
    return 0;
}
