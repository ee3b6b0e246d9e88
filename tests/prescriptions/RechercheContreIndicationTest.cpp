// The contra-indication text search: sentences of the text looked for in the joined lines.
#include "prescriptions/RechercheContreIndication.h"

#include <gtest/gtest.h>

using prescriptions::ChercheContreIndication;
using prescriptions::DerniereLigneTexte;

// Each row gives the text, the lines to join and the expected answer: the 1-based place of the
// first sentence found, or 0 when none is. In the joined-lines row "ALLERGIE A LA" takes 13
// characters, so "PENICILLINE." starts at 14. The joint adds no blank, which is why "A la
// penicilline." is not found across the same two lines.
TEST(RechercheContreIndication, FindsTheLowestNumberedSentenceInTheJoinedLines) {
    const QString vide;
    const struct {
        const char* cas;
        QString texte;
        QStringList lignes;
        // Sentence order decides, not place in the lines: for "Asthme. Diabete." against "DIABETE.
        // ASTHME." the answer is 10, where the first sentence stands, although the second one
        // stands at 1.
        int position;
    } cas[] = {
        {"sans point, aucune phrase", QStringLiteral("Grossesse"), {QStringLiteral("GROSSESSE")}, 0},
        {"sans point, texte à l'accent",
         QStringLiteral("Allergie à la penicilline"),
         {QStringLiteral("Allergie à la penicilline")},
         0},
        {"le texte après le dernier point n'est pas cherché",
         QStringLiteral("Grossesse. Enfant"),
         {QStringLiteral("ENFANT")},
         0},
        {"une phrase garde son point",
         QStringLiteral("Grossesse."),
         {QStringLiteral("ALLERGIE"), QStringLiteral("GROSSESSE")},
         0},
        {"casse ignorée", QStringLiteral("Grossesse."), {QStringLiteral("grossesse.")}, 1},
        {"lignes jointes sans séparateur",
         QStringLiteral("Penicilline."),
         {QStringLiteral("ALLERGIE A LA"), QStringLiteral("PENICILLINE.")},
         14},
        {"phrase coupée par la jointure",
         QStringLiteral("A la penicilline."),
         {QStringLiteral("ALLERGIE A LA"), QStringLiteral("PENICILLINE.")},
         0},
        {"blancs autour des lignes retirés",
         QStringLiteral("b."),
         {QStringLiteral("  a  "), QStringLiteral(" b. ")},
         2},
        {"une ligne blanche arrête la jointure",
         QStringLiteral("Asthme."),
         {QStringLiteral("ALLERGIE."), QStringLiteral("   "), QStringLiteral("ASTHME.")},
         0},
        {"une ligne de NUL arrête la jointure",
         QStringLiteral("Asthme."),
         {QStringLiteral("ALLERGIE."), QString(3, QChar(0)), QStringLiteral("ASTHME.")},
         0},
        {"ligne 0 blanche", QStringLiteral("Asthme."), {vide, QStringLiteral("ASTHME.")}, 0},
        {"aucune ligne", QStringLiteral("Asthme."), {}, 0},
        {"la phrase de plus petit numéro l'emporte",
         QStringLiteral("Asthme. Diabete."),
         {QStringLiteral("DIABETE. ASTHME.")},
         10},
        {"phrase sur une nouvelle ligne", QStringLiteral("Un.\r\nDiabete."), {QStringLiteral("xx diabete.")}, 4},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        EXPECT_EQ(ChercheContreIndication(c.texte, c.lignes), c.position);
    }
}

TEST(RechercheContreIndication, ReadsNoLinePastOneHundredAndNoEleventhSentence) {
    // 101 filled lines and a 102nd: the last one is never joined.
    QStringList lignes;
    // The loop includes its upper bound, so "FIN." lands at index DerniereLigneTexte + 1, just
    // past the last line that is joined.
    for (int i = 0; i <= DerniereLigneTexte; ++i) lignes << QStringLiteral("x");
    lignes << QStringLiteral("FIN.");
    EXPECT_EQ(prescriptions::JointLignesTexte(lignes).size(), DerniereLigneTexte + 1);
    EXPECT_EQ(ChercheContreIndication(QStringLiteral("Fin."), lignes), 0);
    // The same sentence moved to the last joined index is found. The one-character lines before it
    // fill DerniereLigneTexte places, hence the + 1.
    lignes[DerniereLigneTexte] = QStringLiteral("FIN.");
    EXPECT_EQ(ChercheContreIndication(QStringLiteral("Fin."), lignes), DerniereLigneTexte + 1);

    // Twelve sentences: the ten first are looked for, the rest of the text is ignored.
    QString texte;
    // Numbers are padded to two digits, from "m01." to "m12.", so each sentence has the same
    // length.
    for (int i = 1; i <= 12; ++i) texte += QStringLiteral("m%1. ").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(prescriptions::MorceauxContreIndication(texte).size(), prescriptions::MaxMorceauxContreIndication);
    // Pieces come back in capitals, without the blank that separated them, and with their full
    // stop kept.
    EXPECT_EQ(prescriptions::MorceauxContreIndication(texte).last(), QStringLiteral("M10."));
    // The text does hold "m11.", so 0 here comes from the limit on sentences and not from a
    // missing match.
    EXPECT_EQ(ChercheContreIndication(texte, {QStringLiteral("M11.")}), 0);
    EXPECT_EQ(ChercheContreIndication(texte, {QStringLiteral("M10.")}), 1);
}
