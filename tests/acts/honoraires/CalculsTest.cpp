// The fee note's rules as tables: the section of a line, the group a click flips, the staging rows of
// a note on both routes.
#include "acts/honoraires/NotesHonoraires.h"

#include <gtest/gtest.h>

using namespace acts;

// The code "TO" is looked at first and in exact case: with family 10, a prosthesis family for
// "SPR", it still gives ODF, while "to" with family 1 falls through to care. For other codes the
// family decides: 6, 10, 12 and 14 give prosthesis. A family outside these, an empty one or one
// that is no number ends in care and raises no error.
TEST(ClasseActeHonoraires, OrthodonticsByCodeFirstThenProsthesisFamiliesElseCare) {
    const struct {
        const char* code;
        const char* famille;
        SectionHonoraires attendue;
    } cas[] = {{"TO", "10", SectionODF},       {"TO", "1", SectionODF},        {"to", "1", SectionSoins},
               {"SC", "6", SectionProthese},   {"SPR", "12", SectionProthese}, {"SPR", "14", SectionProthese},
               {"SPR", "10", SectionProthese}, {"SC", "13", SectionSoins},     {"SC", "17", SectionSoins},
               {"SC", "5", SectionSoins},      {"SC", "", SectionSoins},       {"SC", "abc", SectionSoins}};
    for (const auto& c : cas)
        EXPECT_EQ(ClasseActeHonoraires(QString::fromUtf8(c.code), QString::fromUtf8(c.famille)), c.attendue)
            << c.code << " " << c.famille;
}

// The result holds the indexes to flip, the clicked one included. With the last argument true, the
// years of the two dates may differ by two at most, before or after the clicked act: from index 0
// (2026), 2024 is in and 2023 out; from index 3 (2023), 2025 is in and 2026 out. With false the
// letter alone decides.
TEST(CalculeGroupeMarque, ALetterFlipsItsSheetCareWithinTwoCalendarYearsAnEmptyLetterAlone) {
    const std::vector<QString> lettres = {"B", "B", "B", "B", "", "", "C"};
    const std::vector<QString> dates = {"01/01/2026", "05/06/2025", "31/12/2024", "31/12/2023",
                                        "01/01/2026", "01/01/2026", "01/01/2026"};
    EXPECT_EQ(CalculeGroupeMarque(lettres, dates, 0, true), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(CalculeGroupeMarque(lettres, dates, 0, false), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(CalculeGroupeMarque(lettres, dates, 3, true), (std::vector<int>{1, 2, 3}));
    // Index 5 has the same date and an empty letter too, yet stays out: an empty letter forms no
    // group.
    EXPECT_EQ(CalculeGroupeMarque(lettres, dates, 4, true), (std::vector<int>{4}));
    EXPECT_EQ(CalculeGroupeMarque(lettres, dates, 6, true), (std::vector<int>{6}));
    // An index past the seven rows gives an empty group, not an error.
    EXPECT_TRUE(CalculeGroupeMarque(lettres, dates, 9, true).empty());
}

namespace {

// Code and tooth are the same for the three sections, so the section of a row can come only from
// the slot of marques that holds the act.
ActeHonoraires acte(const char* date, const char* montant, const char* libelle = "Détartrage") {
    ActeHonoraires a;
    a.date = QString::fromUtf8(date);
    a.montant = QString::fromUtf8(montant);
    a.libelle = QString::fromUtf8(libelle);
    a.code = QStringLiteral("SC1");
    a.dent = QStringLiteral("16");
    return a;
}

// Flattens each row to date|label|tooth|total|amount. A row without a date loses its bar as well,
// so a Word row shows four bars and a report row three.
QStringList lignes(const LignesHonoraires& l) {
    QStringList t;
    for (const LigneImpHonoraire& r : l.lignes)
        t << (r.dateacte ? *r.dateacte + QLatin1Char('|') : QString()) + r.libelle + QLatin1Char('|') + r.numDent +
                 QLatin1Char('|') + r.total + QLatin1Char('|') + r.valeur;
    return t;
}

}  // namespace

TEST(CalculeLignesHonoraires, SectionsTotalsAndSpanOnBothRoutes) {
    const QDate jour(2024, 3, 15);
    NoteHonoraires rien;
    // A note with no marks still gives rows: a blank one and a grand total of 0 €.
    auto r = CalculeLignesHonoraires(rien, RouteHonoraires::Word, jour, nullptr);
    ASSERT_TRUE(r);
    EXPECT_EQ(lignes(*r), (QStringList{"||||", "||HONORAIRES :||0 €"}));
    // These are the starting values of the span: today for the first day, to be lowered, and zeros
    // for the last, to be raised.
    EXPECT_EQ(r->premiere, QStringLiteral("20240315"));
    EXPECT_EQ(r->derniere, QStringLiteral("00000000"));

    NoteHonoraires n;
    n.marques[SectionSoins] = {acte("05/03/2025", "20,50"), acte("12/01/2025", "30")};
    n.marques[SectionODF] = {acte("20/02/2025", "100", "Semestre")};
    r = CalculeLignesHonoraires(n, RouteHonoraires::Word, jour, nullptr);
    ASSERT_TRUE(r);
    // 20,50 + 30 = 50,5 and, with ODF, 150,5: totals drop the trailing zero. Without the detail no
    // act row comes between a heading and its total.
    EXPECT_EQ(lignes(*r), (QStringList{"|Soins :|||", "||Total Soins :||50,5 €", "|ODF :|||", "||Total ODF :||100 €",
                                       "||||", "||HONORAIRES :||150,5 €"}));
    // The span of the marked acts, whatever their order; today does not bound an earlier span's end.
    EXPECT_EQ(r->premiere, QStringLiteral("20240315"));
    EXPECT_EQ(r->derniere, QStringLiteral("20250305"));
    r = CalculeLignesHonoraires(n, RouteHonoraires::Word, QDate(2026, 1, 1), nullptr);
    EXPECT_EQ(r->premiere, QStringLiteral("20250112"));

    n.detaillee = true;
    r = CalculeLignesHonoraires(n, RouteHonoraires::Rapport, jour, nullptr);
    ASSERT_TRUE(r);
    // An act keeps its amount as typed ("20,50") while the totals are formatted anew. The date is
    // not part of a report row.
    EXPECT_EQ(lignes(*r), (QStringList{"SOINS :|||", "Détartrage  SC1|16||20,50", "Détartrage  SC1|16||30",
                                       "||Total Soins :|50,5 €", "ODF :|||", "Semestre  SC1|16||100",
                                       "||Total ODF :|100 €", "|||", "||HONORAIRES :|150,5 €"}));
    // Prostheses come before the ODF act still marked, and an amount keeps its four decimals in
    // the total.
    n.marques[SectionSoins].clear();
    n.marques[SectionProthese] = {acte("05/03/2025", "1234,5678")};
    r = CalculeLignesHonoraires(n, RouteHonoraires::Word, jour, nullptr);
    EXPECT_EQ(lignes(*r).mid(0, 3), (QStringList{"|Prothèses :|||", "05/03/2025|Détartrage  SC1|16||1234,5678",
                                                 "||Total Prothèses :||1234,5678 €"}));
}

// One bad amount refuses the whole note, even after a good one, and the message gives both its
// text and its date so the user can find the act.
TEST(CalculeLignesHonoraires, AMarkedAmountThatIsNoNumberIsToldAndGivesNoRows) {
    NoteHonoraires n;
    n.marques[SectionSoins] = {acte("05/03/2025", "20"), acte("06/03/2025", "vingt")};
    QString erreur;
    EXPECT_FALSE(CalculeLignesHonoraires(n, RouteHonoraires::Rapport, QDate(2025, 3, 15), &erreur));
    EXPECT_TRUE(erreur.contains(QStringLiteral("« vingt »"))) << erreur.toStdString();
    EXPECT_TRUE(erreur.contains(QStringLiteral("06/03/2025")));
}

TEST(LibelleSoldeHonoraires, TwoDecimalsAndTheDay) {
    // The raw value counts ten-thousandths: 1235000 is 123,50. Unlike the totals of the note, the
    // balance keeps two decimals, zero included.
    EXPECT_EQ(LibelleSoldeHonoraires(platform::Currency::fromRaw(1235000), QDate(2024, 3, 15)),
              QStringLiteral("Solde au 15/03/2024 123,50 €"));
    EXPECT_EQ(LibelleSoldeHonoraires(platform::Currency(), QDate(2024, 3, 15)),
              QStringLiteral("Solde au 15/03/2024 0,00 €"));
}
