// The program's state: one reset puts every object back; the current patient is read in one place;
// the program's own errors carry their number and source.
#include "common/donnees/Erreurs.h"
#include "common/programme/EtatProgramme.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/ModesLignes.h"
#include "platform/ui/Form.h"
#include "tests/support/Cabinet.h"

#include <gtest/gtest.h>

namespace Erreurs = common::Erreurs;
using common::EtatChemins;
using common::EtatFenetre;
using common::EtatModesLignes;
using common::EtatPraticien;
using common::EtatTypeCabinet;
using platform::db::DbError;

namespace {

// A form that is also a FenetrePrincipaleInterface, so its address can go into
// common::FenetrePrincipale. It overrides nothing: the test needs it only as a non-null value for
// the reset to clear.
class Fenetre : public platform::ui::Form, public common::FenetrePrincipaleInterface {
public:
    Fenetre() : Form(QStringLiteral("Fenetre"), QStringLiteral("Fenetre"), 3000, 2000) {}
};

}  // namespace

// The state objects are globals, so what one test leaves in them is seen by the next one in the
// same process. Each member gets a value unlike its starting one, then one reset must undo them
// all; a member set here to its starting value would pass even if the reset skipped it.
TEST(EtatProgramme, OneResetPutsEveryObjectBackAsAtProgramStart) {
    Fenetre fenetre;
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("2");
    EtatTypeCabinet.TypeCabinetModifie = true;
    EtatPraticien.NbLignesHistoPrat = 40;
    EtatPraticien.PratWord = true;
    EtatFenetre.HistoComplet = true;
    // An element past the first, so that a reset clearing only the start of the array would fail.
    EtatFenetre.MargesImpression[3] = 12;
    EtatFenetre.NomRecherche = QStringLiteral("DURAND");
    EtatModesLignes.SaisieActeActive = true;
    EtatModesLignes.LienFamilleTrouve = 1;
    // The global now points at a local object. The reset has to clear it before the test returns,
    // or it would be left pointing at a destroyed window.
    common::FenetrePrincipale = &fenetre;
    // The names and the objects are one.
    EXPECT_EQ(common::EtatChemins.CheminFichiers, QStringLiteral("C:\\Molvex\\Fichiers"));
    EXPECT_EQ(common::EtatPraticien.NbLignesHistoPrat, 40);
    EXPECT_TRUE(common::EtatModesLignes.SaisieActeActive);

    common::ReinitialiseEtatProgramme();
    EXPECT_TRUE(EtatChemins.CheminFichiers.isEmpty());
    EXPECT_TRUE(EtatChemins.CheminProgramme.isEmpty());
    EXPECT_TRUE(EtatTypeCabinet.TypeCabinetEnCours.isEmpty());
    EXPECT_FALSE(EtatTypeCabinet.TypeCabinetModifie);
    // 40 goes back to 13, not to 0: the reset restores starting values and is more than a zero
    // fill.
    EXPECT_EQ(EtatPraticien.NbLignesHistoPrat, 13);
    EXPECT_FALSE(EtatPraticien.PratWord);
    EXPECT_FALSE(EtatFenetre.HistoComplet);
    EXPECT_EQ(EtatFenetre.MargesImpression[3], 0);
    EXPECT_TRUE(EtatFenetre.NomRecherche.isEmpty());
    EXPECT_FALSE(EtatModesLignes.SaisieActeActive);
    EXPECT_EQ(EtatModesLignes.LienFamilleTrouve, 0);
    EXPECT_EQ(common::FenetrePrincipale, nullptr);
}

// The one reading of a patient number, typed or stored: digits only, anything else is no patient.
TEST(EtatProgramme, APatientNumberIsAWholeNumberOrNothing) {
    // Unwraps the number so that the tables can hold plain integers. The first branch names
    // optional<long long> because a bare long long and nullopt have no common type for the
    // conditional operator.
    const auto nombre = [](std::optional<common::NumeroPatient> n) {
        return n ? std::optional<long long>(n->valeur()) : std::nullopt;
    };
    // Blanks around the digits are dropped, but one between them is refused. 0 is a number,
    // distinct from no number, and 1e1 must not be read as 10. The last text has 19 digits and
    // would fit in a signed 64-bit integer (at most 9223372036854775807), so the accepted range is
    // narrower than that of long long.
    const struct {
        const char* texte;
        std::optional<long long> numero;
    } textes[] = {{"57", 57},           {" 57 ", 57},           {"0", 0},
                  {"", std::nullopt},   {"abc", std::nullopt},  {"12a", std::nullopt},
                  {"12,5", std::nullopt}, {"1e1", std::nullopt}, {"-3", std::nullopt},
                  {"+3", std::nullopt}, {"1 2", std::nullopt},  {"1234567890123456789", std::nullopt}};
    for (const auto& c : textes) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(nombre(testsupport::NumerosPatientDesTests::lit(QString::fromUtf8(c.texte))), c.numero);
    }
    // A double is accepted when it has no fraction: 12.0 gives 12, while 12.5 is refused and not
    // rounded. Text held in a Variant is read like typed text, and Null and Empty, two distinct
    // states, both give no number.
    const struct {
        const char* cas;
        platform::Variant valeur;
        std::optional<long long> numero;
    } valeurs[] = {{"whole number", platform::Variant(57LL), 57},
                   {"negative", platform::Variant(-1LL), std::nullopt},
                   {"whole double", platform::Variant(12.0), 12},
                   {"fraction", platform::Variant(12.5), std::nullopt},
                   {"text", platform::Variant(QStringLiteral(" 8 ")), 8},
                   {"text with a comma", platform::Variant(QStringLiteral("12,5")), std::nullopt},
                   {"Null", platform::Variant::null(), std::nullopt},
                   {"Empty", platform::Variant(), std::nullopt}};
    for (const auto& c : valeurs) {
        SCOPED_TRACE(c.cas);
        EXPECT_EQ(nombre(testsupport::NumerosPatientDesTests::lit(c.valeur)), c.numero);
    }
    // The reset comes first because an earlier test may have left a patient; after it the answer
    // is an empty optional, not patient 0.
    common::ReinitialiseEtatProgramme();
    EXPECT_EQ(common::NumeroPatientEnCours(), std::nullopt);
}

TEST(Erreurs, NamedErrorsCarryTheirNumberTextAndSource) {
    // debut is only the beginning of the text, so the rest of a message may change freely.
    // TypeIncompatible and NumeroPatientIncorrect share number 13, and the text tells them apart.
    // AppelProcedureIncorrect takes text and source from its two arguments, hence Histo in place
    // of Molvex.
    const struct {
        DbError e;
        long numero;
        const char* debut;
        const char* source;
    } cas[] = {
        {Erreurs::VariableObjetNonDefinie(), 91, "Variable objet", "Molvex"},
        {Erreurs::TypeIncompatible(), 13, "Type incompatible", "Molvex"},
        {Erreurs::NumeroPatientIncorrect(QStringLiteral("x1")), 13,
         "Incompatibilité de type : le numéro de patient « x1 »", "Molvex"},
        {Erreurs::AppelProcedureIncorrect(QStringLiteral("bad_alloc"), QStringLiteral("Histo")), 5, "bad_alloc",
         "Histo"},
        {Erreurs::AucuneReponseDde(), 282, "Aucune application étrangère", "Molvex"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(c.e.number(), c.numero);
        EXPECT_TRUE(c.e.description().startsWith(QString::fromUtf8(c.debut))) << c.e.description().toStdString();
        EXPECT_EQ(c.e.source(), QString::fromUtf8(c.source));
    }
}
