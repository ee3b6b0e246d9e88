// The drug picker over the line window: the family and the prefix, the choice by number, the empty
// list.
#include "PrescriptionsFixture.h"
#include "tests/support/Serveur.h"

#include <QApplication>
#include <QKeyEvent>

using prescriptions::FNOMMED;
using prescriptions::LgMedic;

using namespace presctest;
using namespace platform::ui;

namespace {
// Names shown by the picker, from row 1 because row 0 is not a drug. A list without drugs still
// has one blank row, and so gives one empty name.
QStringList noms(FNOMMED& p) {
    QStringList l;
    for (int r = 1; r < p.ListeMedicament->rows(); ++r) l << p.ListeMedicament->textMatrix(r, 0);
    return l;
}
}  // namespace

using ChoixDuMedicament = Prescriptions;

TEST(ChoixMedicamentListe, FamilyAndPrefixAreBoundAndMatchThemselves) {
    testsupport::CabinetNeuf cabinet;
    ajouteFamille(1, QStringLiteral("Antalgiques"));
    ajouteFamille(3, QStringLiteral("L'été"));
    // Names that differ only in case, names holding wildcard signs and accented capitals and small
    // letters each serve a case below. Érythromycine has family 3 as its second family number, the
    // others have at most a first one.
    for (const Medicament& m : std::initializer_list<Medicament>{
             {1, QStringLiteral("paracetamol"), 1},
             {2, QStringLiteral("PARACETAMOL"), 3},
             {3, QStringLiteral("Érythromycine"), 0, 3},
             {4, QStringLiteral("A_B"), 0},
             {5, QStringLiteral("AXB"), 0},
             {6, QStringLiteral("[A]"), 0},
             {7, QStringLiteral("A*"), 0},
             {8, QStringLiteral("A?"), 0},
             {9, QStringLiteral("A#"), 0},
             {10, QStringLiteral("Abc"), 1},
             {11, QStringLiteral("éponge"), 0},
         })
        ajouteMedicament(m);
    // Keeps only the names, in the order in which the query returns them, so each comparison
    // checks the sorting as well as the filter.
    auto liste = [](const QString& famille, const QString& prefixe) {
        QStringList l;
        for (const prescriptions::MedicamentListe& m : prescriptions::LitMedicamentsChoix(famille, prefixe)) l << m.nom;
        return l;
    };
    const QString tous = prescriptions::ToutesLesFamilles;
    // Each prefix must match as plain text, whatever the case of its letters. For "a_" only A_B
    // may come back: if the sign acted as a wildcard, AXB and Abc would come too. No name contains
    // a percent sign, hence the empty list for "a%".
    const struct {
        const char* cas;
        QString famille, prefixe;
        QStringList attendu;
    } cas[] = {
        {"toutes, préfixe en minuscules",
         tous,
         QStringLiteral("para"),
         {QStringLiteral("paracetamol"), QStringLiteral("PARACETAMOL")}},
        {"famille par son nom", QStringLiteral("Antalgiques"), QStringLiteral("PARA"), {QStringLiteral("paracetamol")}},
        {"famille à l'apostrophe",
         QStringLiteral("L'été"),
         QString(),
         {QStringLiteral("Érythromycine"), QStringLiteral("PARACETAMOL")}},
        // (every drug of this file has a family number 0 among its four; the signs sort among themselves
        // as each engine's collation orders them: by their codes in the files, in ICU's order on the server)
        {"famille inconnue : la famille 0",
         QStringLiteral("Inconnue"),
         QStringLiteral("a"),
         testsupport::surServeur()
             ? QStringList{QStringLiteral("A_B"), QStringLiteral("A?"), QStringLiteral("A*"), QStringLiteral("A#"),
                           QStringLiteral("Abc"), QStringLiteral("AXB")}
             : QStringList{QStringLiteral("A#"), QStringLiteral("A*"), QStringLiteral("A?"), QStringLiteral("A_B"),
                           QStringLiteral("Abc"), QStringLiteral("AXB")}},
        {"accents repliés par la majuscule", tous, QStringLiteral("ér"), {QStringLiteral("Érythromycine")}},
        {"_ n'est pas un joker", tous, QStringLiteral("a_"), {QStringLiteral("A_B")}},
        {"% n'est pas un joker", tous, QStringLiteral("a%"), {}},
        {"* n'est pas un joker", tous, QStringLiteral("a*"), {QStringLiteral("A*")}},
        {"? n'est pas un joker", tous, QStringLiteral("a?"), {QStringLiteral("A?")}},
        {"# n'est pas un joker", tous, QStringLiteral("a#"), {QStringLiteral("A#")}},
        {"[ n'ouvre pas de liste", tous, QStringLiteral("[a"), {QStringLiteral("[A]")}},
        {"apostrophe", tous, QStringLiteral("'"), {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        EXPECT_EQ(liste(c.famille, c.prefixe), c.attendu);
    }
    // The whole file, in French order (é beside e).
    EXPECT_EQ(liste(tous, QString()).size(), 11);
    // With case and accents set aside, "eponge" comes just before "erythromycine", so the two are
    // neighbours. Sorting by character codes would part them, the capital É and the small é having
    // different codes.
    EXPECT_EQ(liste(tous, QString()).indexOf(QStringLiteral("éponge")),
              liste(tous, QString()).indexOf(QStringLiteral("Érythromycine")) - 1);
}

TEST_F(ChoixDuMedicament, TheDrugClickedIsTakenByItsNumberAmongTwoOfOneName) {
    // The two drugs share a name and differ by number and by the text that ends up in LMposologie,
    // which shows which one was taken.
    ajouteMedicament({31, QStringLiteral("DOUBLON"), 0, 0, QStringLiteral("premier"), {}, {}, {}, {}});
    ajouteMedicament({32, QStringLiteral("DOUBLON"), 0, 0, QStringLiteral("second"), {}, {}, {}, {}});
    nouvelleLigne([&](LgMedic& w) {
        // The handler is registered before the text is typed, because the picker opens modally
        // inside that setText and the handler has to act while it is open.
        services.expectModal(QStringLiteral("FNOMMED"), [&](Form& f) {
            auto& p = static_cast<FNOMMED&>(f);
            ASSERT_EQ(noms(p), (QStringList{QStringLiteral("DOUBLON"), QStringLiteral("DOUBLON")}));
            EXPECT_EQ(p.ListeMedicament->colWidth(1), 0) << "le numéro reste caché";
            // Row 2 is the second DOUBLON. The click signal carries no position, so the row has to
            // be set first.
            p.ListeMedicament->setRow(2);
            emit p.ListeMedicament->click();
        });
        // The line break at the end is what launches the search; "doub" alone is the prefix, in
        // small letters on purpose.
        w.LMnom->setText(QStringLiteral("doub\r\n"));
        EXPECT_EQ(w.txtNumMedic->text(), QStringLiteral("32"));
        EXPECT_EQ(w.LMposologie->text(), QStringLiteral("second"));
        // Cancelling the line must leave nothing recorded, as the count after the window closes
        // confirms.
        w.btn_anul->click();
    });
    EXPECT_EQ(nombrePrescriptions(), 0);
}

TEST_F(ChoixDuMedicament, AnEmptyListTellsThatNothingCanBeReadAndStaysOpen) {
    nouvelleLigne([&](LgMedic& w) {
        photo(w, QStringLiteral("LgMedic-vide"));
        services.expectModal(QStringLiteral("FNOMMED"), [&](Form& f) {
            auto& p = static_cast<FNOMMED&>(f);
            // Row 0 and one blank row: a list that found nothing is not reduced to row 0 alone.
            EXPECT_EQ(p.ListeMedicament->rows(), 2);
            EXPECT_EQ(noms(p), QStringList{QString()});
            p.ListeMedicament->setRow(1);
            // The box is announced before the click, since it appears while the click is being
            // handled.
            services.expectMsgBox(QStringLiteral("erreur de récupération des données !"));
            emit p.ListeMedicament->click();
            EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("Action Impossible"));
            EXPECT_TRUE(p.isVisible());
            // A drug removed from the file since the list was drawn: the same message.
            p.txtNomMedic->setText(QString());
            // An emptied prefix brings the drugs back, so there are real rows to choose from in
            // the second half of the test.
            p.ChargeListe();
            ASSERT_GT(p.ListeMedicament->rows(), 2);
            // The list is not loaded again after this, so the deleted drug is still displayed and
            // can still be clicked.
            executeSql(QStringLiteral("Medicaments.mdb"), QStringLiteral("delete from Medicament where numpoint = 13"));
            for (int r = 1; r < p.ListeMedicament->rows(); ++r)
                if (p.ListeMedicament->textMatrix(r, 0) == QStringLiteral("AMOXICILLINE 1 g"))
                    p.ListeMedicament->setRow(r);
            services.expectMsgBox(QStringLiteral("erreur de récupération des données !"));
            emit p.ListeMedicament->click();
            photo(p, QStringLiteral("FNOMMED"));
            p.btn_annul->click();
        });
        w.LMnom->setText(QStringLiteral("zzz\r\n"));
        // After the picker is cancelled, the typed name is cleared and no drug number remains, so
        // the line does not keep a name without a drug.
        EXPECT_EQ(w.LMnom->text(), QString());
        EXPECT_EQ(w.txtNumMedic->text(), QString());
        w.btn_anul->click();
    });
}

// Arrows then Enter choose the line reached; the name column spans the grid, so long names show whole.
TEST_F(ChoixDuMedicament, EnterChoosesTheLineReachedAndNamesTakeTheGridsWidth) {
    nouvelleLigne([&](LgMedic& w) {
        services.expectModal(QStringLiteral("FNOMMED"), [&](Form& f) {
            auto& p = static_cast<FNOMMED&>(f);
            EXPECT_GE(p.ListeMedicament->colWidth(0), p.ListeMedicament->width() - 400);
            // The search stops at rows() when the name is absent, which the ASSERT below turns
            // into a failure before a row that does not exist is selected.
            int r = 1;
            while (r < p.ListeMedicament->rows() && p.ListeMedicament->textMatrix(r, 0) != QStringLiteral("PARADOXE"))
                ++r;
            ASSERT_LT(r, p.ListeMedicament->rows());
            p.ListeMedicament->setRow(r);
            // sendEvent delivers the key at once and does not take ownership, so the event can
            // live on the stack. It goes to the grid's own widget, where a real key press would
            // arrive.
            QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(p.ListeMedicament->widget(), &entree);
        });
        // Opens the picker by the button this time, with no prefix typed, so PARADOXE has to be
        // found among the drugs listed.
        w.BTN_liste->click();
        EXPECT_EQ(w.LMnom->text(), QStringLiteral("PARADOXE"));
        EXPECT_EQ(w.txtNumMedic->text(), QStringLiteral("15"));
        w.btn_anul->click();
    });
}
