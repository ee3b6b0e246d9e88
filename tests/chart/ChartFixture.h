#pragma once
// The chart on a new practice: the stand-in main window current on a patient (practitioner "01"), the
// tooth pictures written, the chart's act openers installed, and every painter replaced by one that
// records its name, tooth and colour ("CouronneDent36 255") in the order drawn.
#include "acts/ActeInitialisation.h"
#include "acts/OuverturesPlanBouche.h"
#include "chart/ImagesDents.h"
#include "chart/PlanBouche.h"
#include "chart/painters/Composites.h"
#include "chart/painters/Peintres.h"
#include "common/programme/Globals.h"
#include "common/passerelles/ServicesPlanBouche.h"
#include "platform/db/Database.h"
#include "tests/support/PracticeTest.h"
#include "common/programme/EtatCommun.h"

#include <QImage>
#include <QStringList>
#include <set>

namespace charttest {

using platform::Variant;
using platform::db::Database;

// The main window as the chart and the act windows reach it.
class FenetreChart : public testsupport::FenetrePrincipaleTest {
public:
    FenetreChart() { build({{cmdActesEncours, "cmdActesEncours", "Tous", 7000, 7000, 900, 285}}); }
    // The open-acts view, as the main window sets it and shows it on its button.
    void montreActesEnCours() {
        common::sessionModifiable().vueActes = common::VueActes::EnCours;
        cmdActesEncours->setCaption(QStringLiteral("En cours"));
    }
    void cmdActesEncoursClick() override {
        common::sessionModifiable().vueActes = common::VueActes::Tous;
        cmdActesEncours->setCaption(QStringLiteral("Tous"));
        ++basculesActesEnCours;
    }
    void ChListeDents() override { acts::PoseCaptionsDents(false); }
    void ChListeDentsini() override { acts::PoseCaptionsDentsIni(); }
    int basculesActesEnCours = 0;
};

inline QStringList& dessins() {
    static QStringList d;
    return d;
}

inline void enregistrePeintres() {
    using namespace chart::peintres;
    ReinitialiseRegistre();
    for (int f = 0; f <= static_cast<int>(Forme::Radio); ++f)
        Registre().enregistreToutes(static_cast<Forme>(f), [f](ToothCanvas& t, Couleur c, int dent) {
            dessins() << NomPeintre(static_cast<Forme>(f), dent) + QLatin1Char(' ') + QString::number(c);
            t.run(2, 10, 100, c);
        });
}

class Chart : public testsupport::WindowPracticeTest<FenetreChart> {
protected:
    long long patient = 0;
    void SetUp() override {
        WindowPracticeTest::SetUp();
        chart::EcritImagesDents(common::EtatChemins.CheminProgramme);
        acts::InstalleOuverturesPlanBouche();
        enregistrePeintres();
        dessins().clear();
        patient = testsupport::ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Paul"));
        testsupport::RendPatientCourant(patient);
    }
    void TearDown() override {
        chart::peintres::ReinitialiseRegistre();
        common::EtatDuCommun.ActesPourPlanBouche = nullptr;
        WindowPracticeTest::TearDown();
    }
    static QString base(const char* nom) { return testsupport::CabinetNeuf::fichier(QString::fromUtf8(nom)); }
    // A drawing rule of a view's table ("Actes", "ActeInitialisation", "ActeTraitement").
    static void regle(const char* table, const QString& code, const QString& type, long long couleur,
                      const QString& prat = QStringLiteral("01")) {
        Database db(base("paramplanbouche.mdb"));
        db.execute(QStringLiteral("insert into ") + QString::fromUtf8(table) +
                       QStringLiteral(" (code, NumPrat, TypeActe, couleur) values (?, ?, ?, ?)"),
                   {code, prat, type, couleur});
    }
    static void matiere(const char* table, const QString& matiere, long long couleur,
                        const QString& prat = QStringLiteral("01")) {
        Database db(base("paramplanbouche.mdb"));
        db.execute(QStringLiteral("insert into ") + QString::fromUtf8(table) +
                       QStringLiteral(" (Matières, NumPrat, couleur) values (?, ?, ?)"),
                   {matiere, prat, couleur});
    }
    // A line of an act database ("Actes.mdb", "Initialisation.mdb", "Traitement.mdb").
    long long ligne(const char* fichier, const QString& date, const QString& code, const QString& dents,
                    const QString& teinte = QString(), const QString& face = QString(),
                    const QString& prat = QStringLiteral("01"), long long pour = 0, const QString& codeSS = QString()) {
        Database db(base(fichier));
        db.execute(
            QStringLiteral("insert into Actes (DateActe, Heure, Libellé, CodeSecu, Coefficient, MontantFrancs, "
                           "MontantEuros, NumPatient, NumPraticien, NumerosDent, CodeSoin, lateinte, laface) "
                           "values (?, '100000', 'Acte', ?, '1', '0', '20,00', ?, ?, ?, ?, ?, ?)"),
            {date, codeSS.isEmpty() ? Variant::null() : Variant(codeSS), pour ? pour : patient, prat,
             dents.isEmpty() ? Variant::null() : Variant(dents), code,
             teinte.isEmpty() ? Variant::null() : Variant(teinte), face.isEmpty() ? Variant::null() : Variant(face)});
        return db.lastInsertRowId();
    }
    static long long compte(const char* fichier, const QString& sql, const platform::db::Params& p = {}) {
        Database db(base(fichier));
        return db.scalar(sql, p).toLong();
    }
    chart::PlanBouche& chart() { return platform::ui::form<chart::PlanBouche>(); }
    // The pixels of a tooth's drawing layer in a colour.
    std::set<std::pair<int, int>> enCouleur(int dent, long long couleur) {
        std::set<std::pair<int, int>> p;
        const QImage d = chart().Dent(dent)->drawing();
        for (int y = 0; y < d.height(); ++y)
            for (int x = 0; x < d.width(); ++x)
                if (qAlpha(d.pixel(x, y)) != 0 && chart().Dent(dent)->point(x, y) == couleur) p.insert({y, x});
        return p;
    }
    // The number of pixels drawn on a tooth, whatever their colour.
    int traces(int dent) {
        const QImage d = chart().Dent(dent)->drawing();
        int n = 0;
        for (int y = 0; y < d.height(); ++y)
            for (int x = 0; x < d.width(); ++x) n += qAlpha(d.pixel(x, y)) != 0;
        return n;
    }
    // The pixels of a tooth's cavity zones ("g", "d", "c"), within its box.
    std::set<std::pair<int, int>> zones(int dent, const char* lettres) {
        std::set<std::pair<int, int>> p;
        const QImage d = chart().Dent(dent)->drawing();
        for (const char* z = lettres; *z; ++z)
            for (const chart::peintres::Trait& s : chart::peintres::SpansZone(dent, *z))
                for (int x = s.x1; x <= s.x2; ++x)
                    if (x < d.width() && s.y1 < d.height()) p.insert({s.y1, x});
        return p;
    }
    // A grid's column as its rows show it (the header row left out).
    static QStringList colonne(platform::ui::FlexGrid* g, int c) {
        QStringList l;
        for (int r = 1; r < g->rows(); ++r) l << g->textMatrix(r, c);
        return l;
    }
};

}  // namespace charttest
