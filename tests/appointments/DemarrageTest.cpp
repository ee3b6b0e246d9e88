/*
 * Checks the state the book starts in, computed by CalculeDemarrage from plain values: the
 * practitioners, the number handed over, the stored configurations, a fallback configuration and a
 * day. No database or window is involved, so the tests build their input with the helpers below
 * and read the result field by field. They cover the choice of practitioner, the configuration in
 * force with its chair menu, the fall back to factory values and the day shown.
 */
#include "appointments/Demarrage.h"

#include <gtest/gtest.h>

namespace carnet = appointments::carnet;

using namespace carnet;

namespace {

// Builds practitioners whose texts carry their 1-based position, so an expectation can tell which
// one was picked: the third gets NOM3, Prénom3 and w3 whatever its code.
std::vector<Praticien> praticiens(std::initializer_list<const char*> codes) {
    std::vector<Praticien> v;
    int i = 0;
    for (const char* c : codes) {
        ++i;
        v.push_back({QString::fromLatin1(c), QStringLiteral("NOM%1").arg(i), QStringLiteral("Prénom%1").arg(i),
                     QStringLiteral("w%1").arg(i)});
    }
    return v;
}

// Starts from the factory values so that the configuration is usable unless the interval says
// otherwise; an interval of 0 makes it unusable. Name and chair are set on the record and again
// inside its configuration, the chair there as text.
ConfigEnregistree cfg(const char* nom, int fauteuil, bool defaut, int intervalle = 20) {
    ConfigEnregistree e;
    e.NomConfig = QString::fromLatin1(nom);
    e.Fauteuil = fauteuil;
    e.DefaultConfig = defaut;
    e.config = ConfigurationUsine();
    e.config.NomConfig = e.NomConfig;
    e.config.FauteuilEnCours = QString::number(fauteuil);
    e.config.IntervalleMinutes = intervalle;
    return e;
}

// Its 15 minutes differ from the 20, 25 and 30 of the stored configurations, so the interval alone
// reveals which configuration is in force.
Configuration usine() {
    Configuration c = ConfigurationUsine();
    c.IntervalleMinutes = 15;
    return c;
}

}  // namespace

TEST(StartUp, PractitionerFollowsTheHandedOverNumberByValue) {
    const auto e =
        CalculeDemarrage(praticiens({"01", "02", "04"}), QStringLiteral("4"), {}, usine(), QDate(2003, 1, 15));
    ASSERT_EQ(e.mnuDocteur.size(), 3u);
    EXPECT_FALSE(e.mnuDocteur[0].checked);
    EXPECT_FALSE(e.mnuDocteur[1].checked);
    EXPECT_TRUE(e.mnuDocteur[2].checked);
    EXPECT_EQ(e.mnuDocteur[2].codeprat, "04");
    EXPECT_EQ(e.mnuDocteur[2].caption, "docteur NOM3 Prénom3");
    EXPECT_EQ(e.caption, "Carnet de rendez-vous du docteur NOM3 Prénom3");
    EXPECT_EQ(e.panneau2, "docteur NOM3 Prénom3");
    EXPECT_EQ(e.PratWordRDV, "w3");
    // The number stays as it was handed over, "4", while the menu entry keeps the stored code
    // "04". Comparing the two as text would miss the match.
    EXPECT_EQ(e.NumPraticienRDV, "4");
    EXPECT_EQ(e.NbPraticiens, 3);

    // "1" and "01" are the same practitioner.
    EXPECT_TRUE(CalculeDemarrage(praticiens({"01", "2"}), QStringLiteral("1"), {}, usine(), {}).mnuDocteur[0].checked);
    // A number without a practitioner, or none at all: the first.
    for (const std::optional<QString>& n : {std::optional<QString>(QStringLiteral("9")), std::optional<QString>()}) {
        const auto f = CalculeDemarrage(praticiens({"1", "2"}), n, {}, usine(), {});
        EXPECT_TRUE(f.mnuDocteur[0].checked);
        // In the fall back the number becomes that of the first practitioner, so the unknown "9"
        // does not live on in the state.
        EXPECT_EQ(f.NumPraticienRDV, "1");
        EXPECT_EQ(f.caption, "Carnet de rendez-vous du docteur NOM1 Prénom1");
    }
}

TEST(StartUp, APractitionerWithoutANameIsShownByHisCode) {
    std::vector<Praticien> v = praticiens({"01", "02"});
    v[0].Nom.clear();
    v[0].Prenom.clear();
    const auto e = CalculeDemarrage(v, QStringLiteral("1"), {}, usine(), QDate(2003, 1, 15));
    // The code is shown as stored, "01", and not as handed over, "1".
    EXPECT_EQ(e.mnuDocteur[0].caption, "docteur 01");
    EXPECT_EQ(e.caption, "Carnet de rendez-vous du docteur 01");
    EXPECT_EQ(e.panneau2, "docteur 01");
    EXPECT_EQ(e.mnuDocteur[1].caption, "docteur NOM2 Prénom2");
}

TEST(StartUp, ConfigurationChairMenuAndEnablingByCase) {
    struct Cas {
        const char* nom;
        std::vector<ConfigEnregistree> configs;
        int intervalle;            // of the configuration in force
        std::vector<bool> coches;  // mnuFauteuil checks
        bool menuFaut, ajouterPurger;
        int fauteuilDefaut;
    };
    // The configuration marked default is in force; with none marked, the fallback's 15 minutes
    // apply although stored ones exist. The chair menu appears when the default is for a chair
    // other than 0, while adding and purging need just one stored configuration. A default chair
    // of -1 means that none is marked.
    const Cas cas[] = {
        {"no configuration", {}, 15, {}, false, false, -1},
        {"none default", {cfg("A", 0, false, 20), cfg("B", 0, false, 25)}, 15, {false, false}, false, true, -1},
        {"default chair 3",
         {cfg("A", 0, false, 20), cfg("B", 3, true, 25), cfg("C", 5, false, 30)},
         25,
         {false, true, false},
         true,
         true,
         3},
        {"only chair 0", {cfg("A", 0, true, 20)}, 20, {true}, false, true, 0},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        const auto e = CalculeDemarrage(praticiens({"1"}), QStringLiteral("1"), k.configs, usine(), QDate(2003, 1, 15));
        EXPECT_EQ(e.config.IntervalleMinutes, k.intervalle);
        // The sizes must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(e.mnuFauteuil.size(), k.coches.size());
        for (std::size_t i = 0; i < k.coches.size(); ++i) {
            EXPECT_EQ(e.mnuFauteuil[i].checked, k.coches[i]);
            EXPECT_EQ(e.mnuFauteuil[i].caption, QStringLiteral("Fauteuil %1").arg(k.configs[i].Fauteuil));
        }
        EXPECT_EQ(e.menuFautVisible, k.menuFaut);
        EXPECT_EQ(e.ModeFauteuils, k.menuFaut);
        EXPECT_EQ(e.ConfigPraticienTrouvee, !k.configs.empty());
        EXPECT_EQ(e.mnuAjouter, k.ajouterPurger);
        EXPECT_EQ(e.mnuPurger, k.ajouterPurger);
        EXPECT_TRUE(e.mnuSauver && e.mnutranche && e.mnuexclure);
        EXPECT_EQ(e.fauteuilDefaut, k.fauteuilDefaut);
        EXPECT_FALSE(e.configParDefaut);
    }
}

TEST(StartUp, NothingUsableDrawsWithFactoryValues) {
    Configuration zero = usine();
    zero.IntervalleMinutes = 0;
    Configuration sansJour = usine();
    sansJour.JoursAffiches = {0, 0, 0, 0, 0, 0, 0};
    ConfigEnregistree defautZero = cfg("Z", 0, true, 0);
    // Four ways to have nothing usable: no fallback, an interval of 0, no day shown, and a
    // practitioner's default with an interval of 0. In the last one a usable fallback is passed,
    // yet the factory flag is still expected.
    const std::pair<std::vector<ConfigEnregistree>, std::optional<Configuration>> cas[] = {
        {{}, std::nullopt}, {{}, zero}, {{}, sansJour}, {{defautZero}, usine()}};
    for (const auto& [configs, u] : cas) {
        const auto e = CalculeDemarrage(praticiens({"1"}), QStringLiteral("1"), configs, u, QDate(2003, 1, 18));
        EXPECT_TRUE(e.configParDefaut);
        EXPECT_EQ(e.config.IntervalleMinutes, 15);
        EXPECT_TRUE(ConfigurationUtilisable(e.config));
        EXPECT_EQ(e.jourEnCours, QDate(2003, 1, 18));  // Saturday is shown by the factory values
    }
}

TEST(StartUp, SundayMovesToMondayUnderTheFactoryConfiguration) {
    // 19 January 2003 is a Sunday, a day the factory configuration does not show, so the book
    // opens on the next day, the 20th.
    const auto e = CalculeDemarrage(praticiens({"1"}), QStringLiteral("1"), {}, usine(), QDate(2003, 1, 19));
    EXPECT_EQ(e.jourEnCours, QDate(2003, 1, 20));
}
