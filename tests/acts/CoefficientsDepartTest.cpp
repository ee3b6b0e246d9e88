// The starter catalogue and the act windows' coefficients by tooth and age agree: each code the rules
// touch keeps its coefficient on the adult teeth it is used on, and where a rule proposes another (a
// child, a second extraction, a deciduous tooth) the window says so beside the coefficient.
#include "tests/acts/ActesFixture.h"

#include "acts/Etat.h"
#include "schema/StarterCatalogue.h"

#include <map>

namespace {

using namespace actestest;
using acts::ActeInitialisation;
using acts::LgActe;

// The permanent teeth of the quadrants whose position (1 incisor ... 8 wisdom tooth) is listed.
QStringList dentsPermanentes(std::initializer_list<int> positions) {
    QStringList d;
    for (int q = 1; q <= 4; ++q)
        for (int p : positions) d << QString::number(q * 10 + p);
    return d;
}

TEST(CoefficientsDepart, EveryStarterCodeTheRulesTouchKeepsItsCoefficientOnTheAdultTeethItIsUsedOn) {
    acts::ChargeFamillesActes();
    const QStringList toutes = dentsPermanentes({1, 2, 3, 4, 5, 6, 7, 8});
    // The teeth each code is used on: a root canal treatment by the canals of the tooth's group.
    const std::map<QString, QStringList> usage = {
        {QStringLiteral("EXT"), toutes},
        {QStringLiteral("PULP1"), dentsPermanentes({1, 2, 3})},
        {QStringLiteral("PULP2"), dentsPermanentes({4, 5})},
        {QStringLiteral("PULP3"), dentsPermanentes({6, 7, 8})},
        {QStringLiteral("OBT1"), toutes},
        {QStringLiteral("OBT2"), toutes},
        {QStringLiteral("OBT3"), toutes},
    };
    const QStringList famillesARegles{QStringLiteral("EXT"), QStringLiteral("PUL"), QStringLiteral("CA1"),
                                      QStringLiteral("CA2"), QStringLiteral("CA3")};
    int verifies = 0;
    for (const schema::StarterAct& a : schema::starterActs()) {
        const QString code = QString::fromUtf8(a.code);
        const QString famille = acts::CodeFamille(QString::number(a.family));
        if (!famillesARegles.contains(famille)) continue;
        const auto u = usage.find(code);
        ASSERT_NE(u, usage.end()) << a.code << " is touched by the rules of " << famille.toStdString()
                                  << ": list the teeth it is used on";
        for (const QString& dent : u->second) {
            const auto propose = acts::CalculeCoefficientPropose(famille, dent, QString::fromUtf8(a.coefficient),
                                                                 false, 40);
            EXPECT_TRUE(!propose || *propose == QString::fromUtf8(a.coefficient))
                << a.code << " on " << dent.toStdString() << ": " << a.coefficient << " becomes "
                << propose->toStdString();
        }
        ++verifies;
    }
    EXPECT_EQ(verifies, int(usage.size()));
    // An inlay-onlay is no filling: a child's filling value never replaces its own, whatever its faces.
    int inlays = 0;
    for (const schema::StarterAct& a : schema::starterActs()) {
        if (!QByteArray(a.code).startsWith("INL")) continue;
        ++inlays;
        EXPECT_FALSE(famillesARegles.contains(acts::CodeFamille(QString::number(a.family)))) << a.code;
    }
    EXPECT_EQ(inlays, 3);
}

TEST(CoefficientsDepart, TheNoteSaysWhatWasProposedInsteadOfWhatAndWhy) {
    const struct {
        const char *famille, *dent, *propose, *avant;
        bool deuxieme;
        int age;
        const char* note;
    } cas[] = {
        {"PUL", "46", "25", "25", false, 40, ""},
        {"PUL", "46", "25", "25,0", false, 40, ""},  // the same value, written otherwise
        {"PUL", "46", "30", "25", false, 9, "Dent 46 (enfant de 9 ans) : coefficient 30 proposé au lieu de 25."},
        {"PUL", "14", "15", "25", false, 40, "Dent 14 : coefficient 15 proposé au lieu de 25."},
        {"PUL", "84", "25", "10", false, 9, "Dent 84 : coefficient 25 proposé au lieu de 10."},
        {"CA2", "26", "11", "12", false, 1, "Dent 26 (enfant de 1 an) : coefficient 11 proposé au lieu de 12."},
        {"EXT", "36", "8", "16", true, 40,
         "Dent 36 (deuxième extraction du jour) : coefficient 8 proposé au lieu de 16."},
        {"EXT", "75", "8", "16", false, 9, "Dent 75 (dent de lait) : coefficient 8 proposé au lieu de 16."},
        {"EXT", "", "8", "16", false, 40, "Sans dent : coefficient 8 proposé au lieu de 16."},
        {"EXT", "36", "10", "", false, 40, "Dent 36 : coefficient 10 proposé."},
    };
    for (const auto& c : cas)
        EXPECT_EQ(acts::NoteCoefficientPropose(QString::fromUtf8(c.famille), QString::fromUtf8(c.dent),
                                               QString::fromUtf8(c.propose), QString::fromUtf8(c.avant), c.deuxieme,
                                               c.age),
                  QString::fromUtf8(c.note))
            << c.famille << " " << c.dent << " " << c.age;
}

// The new practice of the installer, its starter catalogue and an SC at 2,41.
class CoefficientsNouveauCabinet : public ActWindow {
protected:
    schema::PracticeSetup installation() const override { return testsupport::InstallationDepart(); }
    void SetUp() override {
        ActWindow::SetUp();
        tarif(QStringLiteral("SC"), 2.41, 0);
    }
    void initialisation(const std::function<void(ActeInitialisation&)>& script) {
        services.expectModal(QStringLiteral("ActeInitialisation"),
                             [script](platform::ui::Form& f) { script(static_cast<ActeInitialisation&>(f)); });
        acts::OuvreActeInitialisation(QStringLiteral("PB"));
    }
    // Types the code and the tooth, as the user does, for a patient of `age`; what the window shows.
    struct Vu {
        QString coefficient, montant, note;
    };
    static Vu saisit(LgActe& w, const char* code, const char* dent, int age) {
        common::sessionModifiable().patient.age = age;
        w.LACodeSoin->setText(QString::fromUtf8(code));
        w.ladent->setText(QString());
        w.ladent->setText(QString::fromUtf8(dent));
        return {w.Laqte->text(), w.TxtMontantEuro->text(), w.lblCoefficientPropose->caption()};
    }
    void verifie(LgActe& w) {
        const Vu adulte = saisit(w, "PULP3", "46", 40);
        EXPECT_EQ(adulte.coefficient, "25");
        EXPECT_EQ(adulte.montant, "60,25");
        EXPECT_EQ(adulte.note, "");
        const Vu enfant = saisit(w, "PULP3", "46", 9);
        EXPECT_EQ(enfant.coefficient, "30");
        EXPECT_EQ(enfant.montant, "72,30");
        EXPECT_EQ(enfant.note, "Dent 46 (enfant de 9 ans) : coefficient 30 proposé au lieu de 25.");
        // Another code clears the note; the inlay-onlay keeps its own coefficient for a child too, its
        // faces ticked as the window takes them.
        w.LACodeSoin->setText(QStringLiteral("INL3"));
        EXPECT_EQ(w.lblCoefficientPropose->caption(), "");
        const Vu inlay = saisit(w, "INL3", "25", 9);
        w.Mesiale->setValue(1);
        w.Occlusale->setValue(1);
        w.Distale->setValue(1);
        EXPECT_EQ(w.laface2->text(), "mod");
        EXPECT_EQ(w.Laqte->text(), "43");
        EXPECT_EQ(inlay.coefficient, "43");
        EXPECT_EQ(inlay.montant, "103,63");
        EXPECT_EQ(inlay.note, "");
    }
};

TEST_F(CoefficientsNouveauCabinet, APulpectomyOn46AndAnInlayOn25KeepTheCatalogueOrSaySoInBothActWindows) {
    nouvelActe([&](LgActe& w) {
        verifie(w);
        if (!qEnvironmentVariable("MOLVEX_SCREENS").isEmpty()) {
            saisit(w, "PULP3", "46", 9);
            w.grab().save(qEnvironmentVariable("MOLVEX_SCREENS") + QStringLiteral("/LgActe-coefficient.png"));
        }
        w.cmdAnnuler_Click();
    });
    initialisation([&](ActeInitialisation& w) {
        verifie(w);
        w.cmdAnnuler_Click();
    });
}

}  // namespace
