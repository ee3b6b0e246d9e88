// The medical file's indicator: what the main window's label says for each file and variant.
#include "patient/DossierMedical.h"

#include <gtest/gtest.h>

namespace {

const QString kMedicaux = QStringLiteral("Voir antécédents médicaux");
const QString kDivers = QStringLiteral("Voir antécédents divers");

}  // namespace

// The rows fix an order of precedence. Under Complete, a text in `a` or a true `c` gives the
// medical legend, even beside a text in `d`; `d` alone gives the other one. SansContreIndications
// ignores `c`, and FichePatient ignores `d`.
TEST(MedicalIndicator, RuleAndItsVariants) {
    using V = common::VarianteIndicateurs;
    struct Cas {
        QString a, d;
        bool c;
        V variante;
        QString legende;
    };
    const Cas cas[] = {
        {"Asthme", "", false, V::Complete, kMedicaux},
        {"", "", true, V::Complete, kMedicaux},
        {"", "Diabète", true, V::Complete, kMedicaux},
        {"", "Diabète", false, V::Complete, kDivers},
        {"", "", false, V::Complete, ""},
        {"", "", true, V::SansContreIndications, ""},
        {"", "Diabète", true, V::SansContreIndications, kDivers},
        {"", "Diabète", false, V::FichePatient, ""},
        {"Asthme", "Diabète", true, V::FichePatient, kMedicaux},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(
            (c.a + "|" + c.d + "|" + QString::number(c.c) + "|" + QString::number(int(c.variante))).toStdString());
        const patient::IndicateursMedicaux i = patient::CalculeIndicateursMedicaux(c.a, c.d, c.c, c.variante);
        EXPECT_EQ(i.legende, c.legende);
        // With no legend the background is 0xFFFFFF, the same as the text colour, so the label
        // shows nothing.
        EXPECT_EQ(i.fond, c.legende.isEmpty() ? 0xFFFFFF : 0xFF00FF);
        EXPECT_EQ(i.texte, 0xFFFFFF);
        // Both texts come back unchanged, even when the variant leaves one out of the legend.
        EXPECT_EQ(i.antecedent, c.a);
        EXPECT_EQ(i.divers, c.d);
    }
}
