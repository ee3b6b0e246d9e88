// Comment lines: the cutting of a new comment, one history row per piece, the change of one line.
#include "PaymentsFixture.h"

using acts::DecoupeCommentaire;

using namespace paymentstest;

// A cut falls just after the last blank among the first forty characters, and the blank stays at
// the end of the left piece, so joining the pieces gives the text back. The rest is cut again in
// the same way. Without a blank there, the piece may exceed forty.
TEST(Coupure, PiecesOfAtMostFortyCharactersCutAtTheLastBlank) {
    const QString trenteNeuf(39, QLatin1Char('a'));
    const QString quarante = QString(39, QLatin1Char('b')) + QLatin1Char(' ');
    const QString quaranteCinq(45, QLatin1Char('c'));
    // The example: a blank at 34 in the first 40 characters, and one at 40 in the 48 that remain.
    const QString debut = QString(33, QLatin1Char('d')) + QLatin1Char(' ') + QString(10, QLatin1Char('e'));
    const QString suite = QString(29, QLatin1Char('f')) + QLatin1Char(' ') + QString(8, QLatin1Char('g'));
    const QString quatreVingtDeux = debut + suite;
    ASSERT_EQ(quatreVingtDeux.size(), 82);
    // Limits covered: forty characters ending in a blank leave an empty second piece, 45 without a
    // blank stay whole, and a short text is not cut at its blanks or its line break. The 82
    // characters give 34, then 40 (10 e, 29 f and a blank), then the last 8.
    const struct {
        QString texte;
        QStringList pieces;
    } cas[] = {
        {trenteNeuf, {trenteNeuf}},
        {quarante, {quarante, QString()}},
        {quaranteCinq, {quaranteCinq}},
        {quatreVingtDeux, {quatreVingtDeux.left(34), quatreVingtDeux.mid(34, 40), quatreVingtDeux.mid(74)}},
        {QStringLiteral("ligne un\nligne deux"), {QStringLiteral("ligne un\nligne deux")}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte.toStdString());
        EXPECT_EQ(DecoupeCommentaire(c.texte), c.pieces);
    }
    EXPECT_EQ(DecoupeCommentaire(quatreVingtDeux).at(1).size(), 40);
    EXPECT_TRUE(DecoupeCommentaire(quatreVingtDeux).at(1).endsWith(QLatin1Char(' ')));
    // The position counts from 1, so it is also the length of the first piece.
    EXPECT_EQ(acts::CherchePositionCoupure(quatreVingtDeux), 34);
}

using Commentaire = Paiements;

// The text has 69 characters and its last blank within the first forty is the 37th, after "36,",
// so two rows are expected, of 37 and 32 characters.
TEST_F(Commentaire, EachPieceHasItsRowAndHistoryRowWithTheSameDateAndTime) {
    acts::SaisieCommentaire s{QStringLiteral("14/03/2024"), QStringLiteral("02"), QStringLiteral("36"),
                              QStringLiteral("L'été dernier : « douleur » à la 36, revoir après l'été pour contrôle")};
    const auto numeros = acts::EnregistreNouveauCommentaire(s, testsupport::NumeroPatientTest(patient));
    ASSERT_EQ(numeros.size(), 2u);
    EXPECT_LT(numeros[0], numeros[1]);
    QString relu;
    for (long long n : numeros) {
        const auto c = ligne(QStringLiteral("Commentaires.mdb"),
                             QStringLiteral("select * from Commentaires where NumCommentaire = ?"), {n});
        EXPECT_EQ(c.at("DateCommentaire"), QStringLiteral("20240314"));
        EXPECT_EQ(c.at("Heure"), QStringLiteral("093000"));
        // The practitioner is given as 02 and stored as 2; reading the comment for a change,
        // further down, gives 02 again.
        EXPECT_EQ(c.at("NumPraticien"), QStringLiteral("2"));
        EXPECT_EQ(c.at("NumDent"), QStringLiteral("36"));
        const auto hl = ligneHisto(n, 2);
        EXPECT_EQ(hl.at("Libellé"), c.at("Libellé"));
        EXPECT_EQ(hl.at("NumerosDent"), QStringLiteral("36"));
        relu += c.at("Libellé");
    }
    // Holds only if the blank ending the first piece survives storage and the numbers follow the
    // order of the pieces.
    EXPECT_EQ(relu, s.texte);

    // The change: the whole text in one line, the history line of that comment only.
    ajouteActe(acte(QStringLiteral("10")));
    // Longer than forty characters on purpose: a change does not cut the text again, so the count
    // of comments stays at two.
    s.texte = QStringLiteral("Texte d'une seule ligne, même longue de plus de quarante caractères");
    const auto lu = acts::LitCommentaireAModifier(numeros[0]);  // as the line window reads it
    ASSERT_TRUE(lu);
    // The last argument passes back what was read before the change.
    ASSERT_TRUE(acts::EnregistreCommentaireModifie(numeros[0], s, testsupport::NumeroPatientTest(patient), &lu->lue));
    EXPECT_EQ(compte("Commentaires.mdb", QStringLiteral("select count(*) from Commentaires")), 2);
    EXPECT_EQ(ligneHisto(numeros[0], 2).at("Libellé"), s.texte);
    const auto relecture = acts::LitCommentaireAModifier(numeros[0]);
    ASSERT_TRUE(relecture);
    EXPECT_EQ(relecture->texte, s.texte);
    EXPECT_EQ(relecture->praticien, QStringLiteral("02"));
    EXPECT_EQ(relecture->date, QStringLiteral("14/03/2024"));
    // No comment has this number, so the change must report failure.
    EXPECT_FALSE(acts::EnregistreCommentaireModifie(numeros[1] + 10, s, testsupport::NumeroPatientTest(patient)));
}
