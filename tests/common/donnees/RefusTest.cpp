// A refusal is told as its box says it (the phrase, then the place to mend it), with the box's icon and
// title, and the window's control it names takes the focus; a result holds what was made or the refusal.
#include "common/donnees/Refus.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "tests/support/PracticeTest.h"

#include <QApplication>

namespace {

using common::Refus;
using platform::ui::vbCritical;
using platform::ui::vbExclamation;

class FenetreRefus : public platform::ui::Form {
public:
    platform::ui::TextBox *Nom{}, *Montant{};
    platform::ui::ControlArray<platform::ui::TextBox> Lettre;
    FenetreRefus() : Form("FenetreRefus", "Refus", 6000, 3000) {
        build({{Nom, "Nom", "", 100, 100, 2000, 285},
               {Montant, "Montant", "", 100, 500, 2000, 285},
               {Lettre, "Lettre", 0, "", 100, 900, 600, 285},
               {Lettre, "Lettre", 1, "", 800, 900, 600, 285}});
    }
};

TEST(Refus, ItsTextIsThePhraseThenThePlaceOnItsLineOrAfterABlank) {
    const struct {
        Refus refus;
        const char* texte;
    } cas[] = {
        {Refus{.phrase = "Praticien Inconnu !!!"}, "Praticien Inconnu !!!"},
        {Refus{.phrase = "Il manque le code WebFSE.", .ou = "Renseignez-le : menu Utilitaires."},
         "Il manque le code WebFSE.\nRenseignez-le : menu Utilitaires."},
        {Refus{.phrase = "La télétransmission n'est pas paramétrée.", .ou = "Renseignez-la.", .suite = Refus::Suite::Espace},
         "La télétransmission n'est pas paramétrée. Renseignez-la."},
    };
    for (const auto& c : cas) EXPECT_EQ(c.refus.texte(), QString::fromUtf8(c.texte));
}

TEST(Refus, AResultHoldsWhatWasMadeOrWhyNot) {
    const common::Resultat<int> fait = 12;
    ASSERT_TRUE(fait);
    EXPECT_EQ(*fait, 12);
    const common::Resultat<int> refuse = Refus{.phrase = "Non."};
    ASSERT_FALSE(refuse);
    EXPECT_EQ(refuse.refus().phrase, "Non.");
    EXPECT_TRUE(common::Resultat<void>{});
    EXPECT_EQ(common::Resultat<void>(Refus{.phrase = "Non."}).refus().phrase, "Non.");
}

using AfficheRefusTest = testsupport::WindowPracticeTest<>;

TEST_F(AfficheRefusTest, TheBoxSaysItWithItsIconAndTitleThenTheNamedControlTakesTheFocus) {
    FenetreRefus& w = platform::ui::form<FenetreRefus>();
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    w.Nom->setFocus();
    const struct {
        Refus refus;
        platform::ui::Control* focus;
    } cas[] = {
        {Refus{.phrase = "Vous devez saisir un montant !", .boite = vbCritical, .titre = "Erreur de saisie",
               .champ = "Montant"},
         w.Montant},
        {Refus{.phrase = "La lettre clé « SC » est en double.", .boite = vbExclamation, .champ = "Lettre", .indice = 1},
         w.Lettre(1)},
        // A control the window does not have, or none named: the focus stays.
        {Refus{.phrase = "Rien à corriger ici.", .champ = "Absent"}, w.Lettre(1)},
        {Refus{.phrase = "Rien à corriger ici."}, w.Lettre(1)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.refus.phrase.toStdString());
        services->expectMsgBox(c.refus.phrase);
        EXPECT_TRUE(common::AfficheSiRefus(common::Resultat<void>(c.refus), &w));
        ASSERT_TRUE(services->verify());
        EXPECT_EQ(services->shownBoxes().back().style, c.refus.boite);
        EXPECT_EQ(services->shownBoxes().back().title, c.refus.titre);
        EXPECT_EQ(w.activeControl(), c.focus);
    }
    // Accepted: nothing is told.
    EXPECT_FALSE(common::AfficheSiRefus(common::Resultat<void>{}, &w));
    EXPECT_TRUE(services->verify());
}

}  // namespace
