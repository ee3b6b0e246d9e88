/*
 * Checks SARAY's formats piece by piece, in memory and without a launch. Byte arrays made by
 * ImageSaray, ListeSaray and EnteteAvec go through buffers to the readers of the patient list and
 * of the image headers. The texts that come out are compared whole: image lines, exchange files,
 * deletion commands read back and the SARAY 95 key sequence. The cases sit on the limits of each
 * format, such as five digits, sixteen and thirty-two bits or thirty characters. No state is
 * shared between the tests, so their order does not matter.
 */
#include "imaging/Saray.h"
#include "tests/imaging/FichiersSaray.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

using namespace imaging;
using imagingtest::ImageSaray;
using imagingtest::ListeSaray;
using platform::Variant;

// Searches a list held in memory. No match gives an empty optional, so a caller must be sure of a
// match before it dereferences the result.
std::optional<PatientSaray> Trouve(const QByteArray& liste, const QString& nom, const QString& prenom) {
    QBuffer f;
    f.setData(liste);
    f.open(QIODevice::ReadOnly);
    return TrouvePatientSaray(f, nom, prenom);
}

// Gives the header without the image bytes after it, or nothing when it cannot be read in full.
std::optional<QByteArray> LitEntete(const QByteArray& fichier) {
    QBuffer f;
    f.setData(fichier);
    f.open(QIODevice::ReadOnly);
    return LitEnteteImage(f);
}

// A header with "~" and ";" at the given positions (from 1), the rest letters.
QByteArray EnteteAvec(int tilde, int pointVirgule, int longueur = 60) {
    QByteArray h;
    for (int i = 1; i <= longueur; ++i) h += char('A' + (i % 26));
    // Positions count from 1, which leaves 0 free to mean that the character is left out.
    if (tilde) h[tilde - 1] = '~';
    if (pointVirgule) h[pointVirgule - 1] = ';';
    return h;
}

TEST(Saray, NumbersAndNames) {
    EXPECT_EQ(FormateCinqChiffres(QStringLiteral("123")), QStringLiteral("00123"));
    // Blanks are trimmed, then the last five digits are kept: 108642 becomes 08642.
    EXPECT_EQ(FormateCinqChiffres(QStringLiteral("  108642")), QStringLiteral("08642"));
    EXPECT_EQ(NumeroDossierImages(123), QStringLiteral("00123"));
    // A folder number is padded like the other but never cut, otherwise patients 108642 and 8642
    // would share a folder.
    EXPECT_EQ(NumeroDossierImages(108642), QStringLiteral("108642"));
    // The number is the two characters before ".img", digits or not. A name with only one
    // character there has none.
    EXPECT_EQ(ExtraitNumeroImage(QStringLiteral("00481907.img")), QStringLiteral("07"));
    EXPECT_EQ(ExtraitNumeroImage(QStringLiteral("ab.img")), QStringLiteral("ab"));
    EXPECT_EQ(ExtraitNumeroImage(QStringLiteral("x.img")), QString());
    QStringList noms{QStringLiteral("b07.img"), QStringLiteral("B01.img"), QStringLiteral("a03.img")};
    TrieListeImages(noms);
    EXPECT_EQ(noms, QStringList({QStringLiteral("B01.img"), QStringLiteral("a03.img"), QStringLiteral("b07.img")}));
    QStringList beaucoup;
    // 37 and 57 have no common factor, so the products modulo 57 (0, 37, 17, ...) give each number
    // from 0 to 56 once, out of order.
    for (int i = 0; i < 57; ++i) beaucoup << QStringLiteral("%1.img").arg((i * 37) % 57, 3, 10, QLatin1Char('0'));
    QStringList attendu = beaucoup;
    std::sort(attendu.begin(), attendu.end());
    TrieListeImages(beaucoup);
    EXPECT_EQ(beaucoup, attendu);
}

TEST(Saray, PatientListFindsTheFirstNamesakeAndSkipsNumbersBeyondSixteenBits) {
    // "é" is 130 in the OEM page.
    const QByteArray liste = ListeSaray({{"12", "DUPONT Jean"},
                                         {"40000", "BLANC LUCIE"},
                                         {"  57", QByteArray("BLANC LUCIE")},
                                         {"58", "BLANC LUCIE"},
                                         {"7", QByteArray("ANDR\x82 Ren\x82", 10)}});
    const auto p = Trouve(liste, QStringLiteral(" Blanc "), QStringLiteral("Lucie"));
    ASSERT_TRUE(p);
    // 40000 does not fit in sixteen signed bits, so that entry is passed over although its name
    // matches. Of 57 and 58 the first one wins.
    EXPECT_EQ(p->numero, 57);
    EXPECT_EQ(Trouve(liste, QStringLiteral("André"), QStringLiteral("René"))->numero, 7);
    EXPECT_FALSE(Trouve(liste, QStringLiteral("DUPONT"), QStringLiteral("Paul")));
    EXPECT_FALSE(Trouve(QByteArray(1000, 'H'), QStringLiteral("BLANC"), QStringLiteral("LUCIE")));
    // Thirty characters hold the name: a longer "NOM Prénom" never matches.
    const QByteArray longue = ListeSaray({{"9", "ABCDEFGHIJKLMNOP QRSTUVWXYZABCD"}});
    // 16 letters, a blank and 14 letters make 31 characters, one more than the field holds.
    EXPECT_FALSE(Trouve(longue, QStringLiteral("ABCDEFGHIJKLMNOP"), QStringLiteral("QRSTUVWXYZABCD")));
    // Blanks are skipped even between digits, and reading stops at the first letter. An all-blank
    // field counts as 0, while 32768 gives nothing.
    EXPECT_EQ(LitNumeroSaray("  5 7abc"), 57);
    EXPECT_EQ(LitNumeroSaray("32767"), 32767);
    EXPECT_EQ(LitNumeroSaray("32768"), std::nullopt);
    EXPECT_EQ(LitNumeroSaray("        "), 0);
}

TEST(Saray, ImageLinesTakeTheirLabelFromTheHeader) {
    const QString d = QStringLiteral("D:\\Radio\\images\\00123.pat");
    struct Cas {
        const char* quoi;
        QString nom;
        std::optional<QByteArray> entete;
        QString attendu;
    };
    // With "~" at 40 the label is characters 26 to 37, three short of it, hence mid(25, 12). With
    // "~" at 26 nothing is left, and the line carries the number alone without a leading "~".
    const QByteArray h4045 = EnteteAvec(40, 45);
    const Cas cas[] = {
        {"label of 12", QStringLiteral("00481907.img"), h4045,
         QStringLiteral("S_A_RAY;") + d + QStringLiteral("\\00481907.img;") + QString::fromLatin1(h4045.mid(25, 12)) +
             QStringLiteral("~00123~07")},
        {"tilde at 26", QStringLiteral("00481907.img"), EnteteAvec(26, 30),
         QStringLiteral("S_A_RAY;") + d + QStringLiteral("\\00481907.img;00123~07")},
        {"five characters", QStringLiteral("x.img"), EnteteAvec(26, 30), QStringLiteral("S_A_RAY;") + d + QStringLiteral("\\x.img;00123")},
        {"semicolon first", QStringLiteral("a.img"), EnteteAvec(40, 30), d + QStringLiteral("\\a.img")},
        {"semicolon right after", QStringLiteral("a.img"), EnteteAvec(40, 41), d + QStringLiteral("\\a.img")},
        {"short header", QStringLiteral("a.img"), QByteArray("~;"), d + QStringLiteral("\\a.img")},
        {"no header", QStringLiteral("a.img"), std::nullopt, d + QStringLiteral("\\a.img")},
    };
    for (const Cas& c : cas) EXPECT_EQ(LigneImageSaray(d, c.nom, c.entete, QStringLiteral("00123")), c.attendu) << c.quoi;

    EXPECT_EQ(LitEntete(ImageSaray("abc", "image bytes")), QByteArray("abc"));
    EXPECT_EQ(LitEntete(ImageSaray("abc", "image bytes", 3)), std::nullopt);
    // The length is given because the bytes contain NULs, which would end the literal early. Fewer
    // bytes than a full header give no header, not a partial one.
    EXPECT_EQ(LitEntete(QByteArray("\x08\x00\x10\x00short", 9)), std::nullopt);
    EXPECT_EQ(LitEntete(QByteArray("\x08", 1)), std::nullopt);
}

TEST(Saray, ExchangeTextsOfChoicesFourAndFive) {
    IdentiteSaray id{123, QStringLiteral("BLANC  "), QStringLiteral("Lucie "), Variant(QStringLiteral("1650275123456"))};
    const QString d = QStringLiteral("D:\\Radio\\images\\00123.pat");
    // Without images the greatest name is molvex00.img. The thirteen-digit numeroSS is too large
    // for a line of its own.
    EXPECT_EQ(TexteEchangeSaray(id, d, {}, {}),
              QStringLiteral("~00123;BLANC Lucie N  123;\r\n\r\nS_A_RAY;D:\\Radio\\images\\00123.pat\\\r\n"
                             "D:\\Radio\\images\\00123.pat\\molvex00.img\r\n\r\n"));
    EXPECT_EQ(TexteEchangeMedipro(id), QStringLiteral("~00123;BLANC Lucie N  123;\r\n\r\n\r\n\r\n"));
    id.numeroSS = Variant(QStringLiteral("12345"));
    // A numeroSS that fits gets its line before the folder. The last name in the list serves as
    // the greatest, so the list must come sorted, and the image lines are copied as given.
    EXPECT_EQ(TexteEchangeSaray(id, d, {QStringLiteral("a.img"), QStringLiteral("b.img")}, {QStringLiteral("L1"), QStringLiteral("L2")}),
              QStringLiteral("~00123;BLANC Lucie N  123;\r\n\r\n12345\r\nS_A_RAY;D:\\Radio\\images\\00123.pat\\\r\n"
                             "D:\\Radio\\images\\00123.pat\\b.img\r\nL1\r\nL2\r\n\r\n"));
    const std::pair<std::optional<Variant>, std::optional<QString>> ss[] = {
        {std::nullopt, QStringLiteral("0")},
        {Variant::null(), std::nullopt},
        {Variant(QString()), std::nullopt},
        {Variant(QStringLiteral("abc")), std::nullopt},
        {Variant(QStringLiteral("2147483647")), QStringLiteral("2147483647")},
        {Variant(QStringLiteral("2147483648")), std::nullopt},
        {Variant(42), QStringLiteral("42")},
    };
    // An absent value gives "0", but a null, empty, non-numeric or too large one gives no line at
    // all. 2147483647 is the last number accepted.
    for (const auto& [v, attendu] : ss) EXPECT_EQ(LigneNumeroSS(v), attendu);
}

TEST(Saray, DeletionLinesNameTheTextBetweenTheirFirstTwoSemicolons) {
    const QString texte = QStringLiteral(
        "~00123;X;\r\nCMD=DELETE:;D:\\R\\a.img;\r\nxx CMD=DELETE: ; D:\\R\\b.img;rest;\r\ncmd=delete:;c.img;\r\n"
        "CMD=DELETE:;;\r\nCMD=DELETE:;z\r\nCMD=DELETE:;e.img;");
    // The command may stand anywhere in a line but must be in capitals. An empty name or one
    // without its second semicolon is ignored, blanks around a name are kept, and the last line
    // needs no line end.
    EXPECT_EQ(LitSuppressionsSaray(texte),
              QStringList({QStringLiteral("D:\\R\\a.img"), QStringLiteral(" D:\\R\\b.img"), QStringLiteral("e.img")}));
}

TEST(Saray, SarayNinetyFiveScript) {
    PatientSaray95 p{123, QStringLiteral(" Dupont+ "), QStringLiteral("Jean%(")};
    const SequenceTouches s = SequenceSaray95(p);
    ASSERT_EQ(s.size(), 33);
    // The number is padded to seven digits here, not five.
    EXPECT_EQ(s[4], (Touches{QStringLiteral("0000123"), false}));
    EXPECT_EQ(s[18], (Touches{QStringLiteral("0000123"), false}));
    EXPECT_EQ(s[20].touches, QStringLiteral("Dupont{+}"));
    EXPECT_EQ(s[22].touches, QStringLiteral("Jean{%}{(}"));
    // Fixed texts stand in for the fields the patient leaves unset, so the number of sends stays
    // at 33.
    EXPECT_EQ(s[25].touches, QStringLiteral("01/01/1971"));
    EXPECT_EQ(s[28].touches, QStringLiteral("999999"));
    EXPECT_EQ(s[30].touches, QStringLiteral("99999"));
    EXPECT_EQ(s[32], (Touches{QStringLiteral("999999"), true}));
    QList<int> attentes;
    for (int i = 0; i < s.size(); ++i)
        if (s[i].attente) attentes << i + 1;
    EXPECT_EQ(attentes, QList<int>({1, 2, 3, 4, 6, 7, 8, 11, 33}));
    // Seven backspaces, as many as the number has digits, come just before the number is sent
    // again at index 18.
    for (int i = 11; i < 18; ++i) EXPECT_EQ(s[i].touches, QStringLiteral("{BACKSPACE}"));
    p.dateNais = Variant(QStringLiteral(" 07/03/1961 "));
    p.ville = Variant(QStringLiteral("  "));
    // A given date is trimmed and replaces 01/01/1971, while a blank ville still leaves 999999 in
    // the last send.
    EXPECT_EQ(SequenceSaray95(p)[25].touches, QStringLiteral("07/03/1961"));
    EXPECT_EQ(SequenceSaray95(p)[32].touches, QStringLiteral("999999"));
}

}  // namespace
