// The key letters' tariffs: a tariff not set (0, empty, absurd) is told apart from one that is, an
// act's tariff is rounded to the cent as its amount was written, and one text says where to set it.
#include "common/regles/LettresCles.h"

#include <gtest/gtest.h>

using common::CalculeTarifActe;
using common::CalculeValeurLettreCle;
using platform::Currency;
using platform::Variant;

TEST(LettresCles, ATariffIsAPositiveAmountAndAnythingElseIsNotSet) {
    const struct {
        Variant montant;
        std::optional<Currency> valeur;
    } cas[] = {
        {Variant(2.41), Currency::fromRaw(24100)},
        {Variant(QStringLiteral("2,41")), Currency::fromRaw(24100)},
        {Variant(0.0001), Currency::fromRaw(1)},  // the smallest amount an amount holds
        {Variant(0.0), std::nullopt},             // a new practice's key letters
        {Variant(0.00004), std::nullopt},         // 0 once held as an amount
        {Variant::null(), std::nullopt},
        {Variant(QString()), std::nullopt},
        {Variant(-2.41), std::nullopt},
        {Variant(1e308), std::nullopt},
        {Variant(QStringLiteral("abc")), std::nullopt},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.montant.toText().toStdString());
        const common::ValeurLettreCle v = CalculeValeurLettreCle(c.montant);
        EXPECT_TRUE(v.trouvee);
        EXPECT_EQ(v.valeur, c.valeur);
        EXPECT_EQ(v.sansTarif(), !c.valeur);
    }
    EXPECT_FALSE(common::ValeurLettreCle{}.sansTarif()) << "a letter without row is not a tariff to set";
}

TEST(LettresCles, AnActsTariffIsRoundedToTheCentAsItsAmountIsWritten) {
    const struct {
        double coefficient, valeur;
        const char* tarif;
    } cas[] = {
        {2.5, 2.41, "6.03"},     // 6,025: the half goes up, as the act's amount reads 6,03
        {1.5, 1.33, "2"},        // 1,995
        {12, 2.41, "28.92"},     // whole cents stay
        {0.5, 0.01, "0.01"},     // 0,005
        {3, 0.3333, "1"},        // 0,9999
        {2.5, 2.4099, "6.02"},   // 6,02475
        {50, 10.75, "537.5"},
        {-2.5, 2.41, "-6.03"},   // halves away from zero on both sides
        {0.3333, 0.3333, "0.11"},  // 0,11108889 at four decimals first: 0,1111
    };
    for (const auto& c : cas)
        EXPECT_EQ(CalculeTarifActe(Currency::fromDouble(c.coefficient), Currency::fromDouble(c.valeur)).toPlainText(),
                  QString::fromLatin1(c.tarif))
            << c.coefficient << " x " << c.valeur;
}

TEST(LettresCles, TheMessageNamesEachLetterOnceAndWhereItsValueIsSet) {
    EXPECT_EQ(common::RaisonLettresClesSansTarif({QStringLiteral("SPR")}),
              QStringLiteral("la lettre clé « SPR » n'a pas de tarif. Saisissez son prix en euros dans le menu "
                             "Fichiers --> Lettres clés."));
    EXPECT_EQ(common::RaisonLettresClesSansTarif({QStringLiteral("SC"), QStringLiteral("Z "), QStringLiteral("SC")}),
              QStringLiteral("les lettres clés « SC » et « Z » n'ont pas de tarif. Saisissez leur prix en euros dans "
                             "le menu Fichiers --> Lettres clés."));
    EXPECT_TRUE(common::RaisonLettresClesSansTarif({"SC", "Z", "D"}).startsWith(
        QStringLiteral("les lettres clés « SC », « Z » et « D » n'ont pas de tarif.")));
}
