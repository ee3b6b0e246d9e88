// "Imprime" of the executed-agreement sheet through a recording printer: one print job per copy,
// at least one copy, and a duplicate printed at once without validation.
#include "tests/claims/EntenteFixture.h"
#include "platform/print/FontMetrics.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"
#include "claims/socle/Etat.h"

using claims::Duplfentn;
using claims::EntExeN;

using namespace feuilletest;
using namespace platform::print;

namespace {

// Sends the sheet's printing to a recording sink, so a test can count jobs and read their texts.
class ImprimeEntente : public Entente {
protected:
    RecordingSink sink;
    FixedFontMetrics fixe;
    void SetUp() override {
        Entente::SetUp();
        printer().killDoc();
        printer().setSink(&sink);
        printer().setFontMetrics(&fixe);
    }
    void TearDown() override {
        // The open document is dropped and the pointers cleared before the sink and metrics
        // members are destroyed.
        printer().killDoc();
        printer().setSink(nullptr);
        printer().setFontMetrics(nullptr);
        // The copy count is global, and the copies test leaves it at 0 after its last case.
        claims::EtatDesFeuillesSoins.CopiesDialogueImpression = 1;
        Entente::TearDown();
    }
    // The texts of one print job's first page.
    QStringList textes(std::size_t doc) const {
        // A missing job or page gives an empty list instead of an out-of-range access, so the
        // caller's check on the texts fails cleanly.
        QStringList r;
        if (doc >= sink.documents.size() || sink.documents[doc].pages.empty()) return r;
        for (const auto& i : sink.documents[doc].pages[0].items) r << i.text;
        return r;
    }
};

TEST_F(ImprimeEntente, EachCopyIsAPrintJobOfItsOwnAndNoneIsAskedAsOne) {
    struct Cas {
        int demandees, imprimees;
    };
    // Three copies asked give three jobs; zero asked still gives one.
    for (const Cas c : {Cas{3, 3}, Cas{0, 1}}) {
        SCOPED_TRACE(c.demandees);
        // Both cases share one sink, so the first case's three jobs would otherwise be counted in
        // the second.
        sink.documents.clear();
        const long long a = acteEntente("20240110", "TO", "90", "120", "ODF");
        EntExeN& e = entente();
        clique(e, 1);
        claims::EtatDesFeuillesSoins.CopiesDialogueImpression = c.demandees;
        // Scripted before the click, because the question is asked while the click is being
        // handled.
        services.expectMsgBox(QStringLiteral("Ok pour valider la feuille d'entente préalable avant son impression!"),
                              vbYes);
        e.cmdImprimer->click();
        EXPECT_TRUE(valideActe(a));
        EXPECT_FALSE(registre->isLoaded<EntExeN>());
        ASSERT_EQ(sink.documents.size(), std::size_t(c.imprimees));
        for (std::size_t d = 0; d < sink.documents.size(); ++d) {
            EXPECT_TRUE(textes(d).contains(QStringLiteral("DURAND  Paul"))) << d;
            EXPECT_TRUE(textes(d).contains(QStringLiteral("TO90"))) << d;
            EXPECT_EQ(textes(d), textes(0)) << d;
        }
        // The sheet's own count has to be back at 0 once the jobs are out.
        EXPECT_EQ(claims::EtatDesFeuillesSoins.Impression.NombreCopies, 0);
    }
}

TEST_F(ImprimeEntente, ADuplicatePrintsAtOnceWithItsOwnLines) {
    acteValide("20240110", "TO", "90", "120", "17", "B");
    // This open act is clicked into the sheet before the duplicate of B is asked for, which shows
    // that the duplicate's lines replace it.
    const long long ouvert = acteEntente("20240111", "TO", "45", "80", "ODF");
    EntExeN& e = entente();
    clique(e, 1);
    e.cmdDuplicata->click();
    form<Duplfentn>().Lettreent->setText(QStringLiteral("B"));
    // Counted just before printing, so an equal count afterwards proves that no question was
    // asked.
    const std::size_t boites = services.shownBoxes().size();
    e.cmdImprimer->click();
    EXPECT_EQ(services.shownBoxes().size(), boites);
    ASSERT_EQ(sink.documents.size(), 1u);
    EXPECT_TRUE(textes(0).contains(QStringLiteral("TO90")));
    EXPECT_FALSE(textes(0).contains(QStringLiteral("TO45")));
    // Printing the duplicate must neither validate the open act nor give the patient a letter.
    EXPECT_FALSE(valideActe(ouvert));
    EXPECT_EQ(lettreSS(patient), "");
}

}  // namespace
