// The pure parts of the imaging branches that hand the patient by keys, links, the clipboard or an
// automation object: Sidexis, CDR, Flash-dent, VixWin, CDR for Windows, ProImage, Digora.
#include "imaging/Cdr.h"
#include "imaging/CdrWindows.h"
#include "imaging/Digora.h"
#include "imaging/FlashDent.h"
#include "imaging/ProImage.h"
#include "imaging/Sidexis.h"
#include "imaging/VixWin.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

using namespace imaging;
using platform::Variant;

// Builds one index record of 13 + 40 + 40 + 231 = 324 bytes, the two names in NUL-padded fields of
// 40. A longer name is cut, and one of exactly 40 characters leaves no NUL in its field. The first
// name comes first here, while TrouveCdr takes the family name first.
QByteArray EnregistrementCdr(const QByteArray& prenom, const QByteArray& nom) {
    QByteArray e(13, 'x');
    e += prenom.leftJustified(40, '\0', true);
    e += nom.leftJustified(40, '\0', true);
    e += QByteArray(231, 'z');
    return e;
}

// Puts the bytes behind a device, as the lookup reads a QIODevice. The data has to be set before
// the buffer is opened, since an open QBuffer refuses setData.
bool TrouveCdr(const QByteArray& index, const QString& nom, const QString& prenom) {
    QBuffer f;
    f.setData(index);
    f.open(QIODevice::ReadOnly);
    return TrouvePatientCdr(f, nom, prenom);
}

TEST(Cdr, IndexMatchesBothNamesUpToTheirNulWithoutRegardToCaseOrBlanks) {
    const QByteArray lucie = EnregistrementCdr("Lucie", "BLANC");
    // Ties the helper to the size the lookup steps by. Were they to differ, the second record of
    // the two-record index below would not start where it is looked for.
    EXPECT_EQ(lucie.size(), TailleEnregistrementCdr);
    EXPECT_TRUE(TrouveCdr(lucie, QStringLiteral("Blanc"), QStringLiteral("LUCIE ")));
    EXPECT_TRUE(TrouveCdr(EnregistrementCdr("Paul", "DURAND") + lucie, QStringLiteral("BLANC"), QStringLiteral("Lucie")));
    EXPECT_FALSE(TrouveCdr(lucie, QStringLiteral("BLANC"), QStringLiteral("Marie")));
    EXPECT_FALSE(TrouveCdr(QByteArray(), QStringLiteral("BLANC"), QStringLiteral("Lucie")));
    // The index holds single-byte characters, E9 for "é" and E8 for "è", so they must be decoded
    // before being compared with the name sought.
    EXPECT_TRUE(TrouveCdr(EnregistrementCdr("H\xe9l\xe8ne", "B"), QStringLiteral("B"), QStringLiteral("hélène")));
    // A name that fills its field has no NUL to end it: all 40 characters are read, and 39 of them
    // are not enough to match.
    const QByteArray quarante(40, 'A');
    EXPECT_TRUE(TrouveCdr(EnregistrementCdr(quarante, "X"), QStringLiteral("X"), QString(quarante)));
    EXPECT_FALSE(TrouveCdr(EnregistrementCdr(quarante, "X"), QStringLiteral("X"), QString(quarante.left(39))));
}

TEST(Cdr, KeysOfTheFoundAndTheNewPatientCases) {
    // The names are trimmed first. Parentheses group keys in the SendKeys notation, so each one in
    // a name is wrapped in braces to be typed as itself.
    const SequenceTouches trouve = SequenceCdr(true, QStringLiteral(" BLANC "), QStringLiteral("Lu(cie)"));
    ASSERT_EQ(trouve.size(), 22);
    EXPECT_EQ(trouve[0].touches, QStringLiteral("%{F}"));
    EXPECT_EQ(trouve[1].touches, QStringLiteral("{O}"));
    EXPECT_EQ(trouve[6].touches, QStringLiteral("Lu{(}cie{)}"));
    EXPECT_EQ(trouve[8].touches, QStringLiteral("BLANC"));
    EXPECT_EQ(trouve[19].touches, QStringLiteral("{ }"));
    EXPECT_EQ(trouve[21].touches, QStringLiteral("{ENTER}"));
    const SequenceTouches nouveau = SequenceCdr(false, QStringLiteral("BLANC"), QStringLiteral("Lucie"));
    ASSERT_EQ(nouveau.size(), 9);
    EXPECT_EQ(nouveau[1].touches, QStringLiteral("{N}"));
    EXPECT_EQ(nouveau[2].touches, QStringLiteral("Lucie"));
    // Neither sequence holds a send flagged to wait, over all 22 + 9 of them.
    for (const Touches& t : trouve + nouveau) EXPECT_FALSE(t.attente);
}

TEST(Sidexis, FortySendsWithTheirWaits) {
    // The date has slashes and the station name ends with a NUL. The sends below show the date
    // with dots and the name without its NUL, which would otherwise land in the middle of the
    // share paths.
    PatientSidexis p{QStringLiteral(" BLANC "), QStringLiteral("Lucie"), Variant(QStringLiteral("05/03/1961")),
                     QStringLiteral("123"), QStringLiteral("CABINET1") + QChar(u'\0')};
    const SequenceTouches s = SequenceSidexis(p);
    ASSERT_EQ(s.size(), 40);
    // Nine tabs travel as a single send, so the positions count sends and not keystrokes.
    EXPECT_EQ(s[0].touches, QStringLiteral("{TAB}").repeated(9));
    EXPECT_EQ(s[1].touches, QStringLiteral("{DOWN}{DOWN}{DOWN}"));
    EXPECT_EQ(s[3].touches, QStringLiteral("C:\\PDATA\\siomin.sdx"));
    EXPECT_EQ(s[5].touches, QStringLiteral("BLANC"));
    EXPECT_EQ(s[9].touches, QStringLiteral("05.03.1961"));
    EXPECT_EQ(s[29].touches, QStringLiteral("05.03.1961"));
    EXPECT_EQ(s[11].touches, QStringLiteral("123"));
    EXPECT_EQ(s[13].touches, QStringLiteral("M"));
    EXPECT_EQ(s[15].touches, QStringLiteral("\\\\CABINET1\\SIDEXI"));
    EXPECT_EQ(s[17].touches, QStringLiteral("\\\\CABINET1\\MOLVEX"));
    EXPECT_EQ(s[33].touches, QStringLiteral("CABINET1"));
    EXPECT_EQ(s[35].touches, QStringLiteral("1"));
    QList<int> attentes;
    // Positions are noted from 1: the path at index 3 is send 4, the first one that waits.
    for (int i = 0; i < s.size(); ++i)
        if (s[i].attente) attentes << i + 1;
    EXPECT_EQ(attentes, QList<int>({4, 20, 22, 38, 40}));
    // Blanks, null and the empty string all give an empty text at index 9. The send keeps its
    // place, so the ones after it do not shift.
    for (const Variant& blanc : {Variant(QStringLiteral("  ")), Variant::null(), Variant(QString())}) {
        p.dateNais = blanc;
        EXPECT_EQ(SequenceSidexis(p)[9].touches, QString());
    }
}

TEST(LinkedPrograms, RecordsAndCommandsOfFlashDentVixWinCdrForWindowsAndProImage) {
    // Both names are trimmed and put in capitals, with the blank inside a name kept. The record is
    // added before it is chosen.
    EXPECT_EQ(CommandesFlashDent(QStringLiteral(" le gall "), QStringLiteral("Marie Anne")),
              QStringList({QStringLiteral("[addrec(LE GALL,MARIE ANNE)]"), QStringLiteral("[chooserec(LE GALL,MARIE ANNE)]")}));

    const QString vix = TexteVixWin(QStringLiteral("Blanc"), QStringLiteral("Lucie"), 123);
    // 30 for the name, a blank, 30 for the first name, a blank, six digits and a last blank: 30 +
    // 1 + 30 + 1 + 6 + 1 = 69.
    EXPECT_EQ(vix.size(), 69);
    EXPECT_EQ(vix, QStringLiteral("Blanc") + QString(25, u' ') + u' ' + QStringLiteral("Lucie") + QString(25, u' ') +
                       QStringLiteral(" 000123 "));
    // 35 characters are cut to 30, and the separating blank still follows at position 31.
    const QString long35 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789");
    EXPECT_EQ(TexteVixWin(long35, QStringLiteral("L"), 1).left(31), long35.left(30) + u' ');
    // The number is padded to six digits but not cut: seven digits make the text 70 long.
    EXPECT_EQ(TexteVixWin(QStringLiteral("B"), QStringLiteral("L"), 2580369).size(), 70);

    const QString cdr = EnregistrementCdrWindows(QStringLiteral("BERNARD"), QStringLiteral("Luc"), QStringLiteral("123"),
                                                 QDate(2024, 3, 5));
    // The fields are fixed: 30 + 10 + 30 + 10 + 20 + 6 + 129 = 235, with the date as day, month
    // and two-digit year, 050324.
    EXPECT_EQ(cdr.size(), 235);
    EXPECT_EQ(cdr, QStringLiteral("BERNARD") + QString(23, u' ') + QString(10, u' ') + QStringLiteral("Luc") +
                       QString(27, u' ') + QString(10, u' ') + QStringLiteral("123") + QString(17, u' ') +
                       QStringLiteral("050324") + QString(129, u' '));
    EXPECT_EQ(EnregistrementCdrWindows(long35, QString(), QString(), QDate(2024, 3, 5)).left(40), long35.left(30) + QString(10, u' '));

    // The number is padded to nine digits, and one of ten digits is written whole. The first name
    // stands before the family name.
    EXPECT_EQ(CommandeProImage(EnregistrementProImage(123, QStringLiteral("BERNARD"), QStringLiteral("Luc"))),
              QStringLiteral("Image,000000123,Luc,BERNARD,1/1/97,F,a,a,a,10523"));
    EXPECT_EQ(EnregistrementProImage(1234567890, QStringLiteral("B "), QStringLiteral("L,x")),
              QStringLiteral("1234567890,L,x,B ,1/1/97,F,a,a,a,10523"));
}

TEST(Digora, CommandsRepliesKeysAndProperties) {
    // The first argument chooses CREATE or OPEN. Names are trimmed, but the number goes in as
    // given, so " 123" leaves a blank after -c.
    EXPECT_EQ(CommandeDigora(false, QStringLiteral(" BERNARD "), QStringLiteral("Luc"), QStringLiteral("123")),
              QStringLiteral("$$DFWIN$$ OPEN -n\"BERNARD Luc\" -c123"));
    EXPECT_EQ(CommandeDigora(true, QStringLiteral("BERNARD"), QStringLiteral("Luc"), QStringLiteral(" 123")),
              QStringLiteral("$$DFWIN$$ CREATE -n\"BERNARD Luc\" -c 123"));
    // The code is what follows the ten characters of "$$DFWIN$$ ". A reply of just ten characters
    // therefore gives an empty code.
    EXPECT_EQ(CodeRetourDigora(QStringLiteral("$$DFWIN$$ 989")), QStringLiteral("989"));
    EXPECT_EQ(CodeRetourDigora(QStringLiteral("0123456789")), QString());
    const std::pair<const char*, const char*> messages[] = {{"999", "Commande Incorrecte !!!"},
                                                            {"998", "Erreur Générale !!!"},
                                                            {"997", "Pas de Connexion à la Base de Données !!!"},
                                                            {"0", ""},
                                                            {"988", ""},
                                                            {"", ""}};
    // None of these codes asks for a creation, not even 988, next to the 989 that does. A code
    // without a message gives an empty text.
    for (const auto& [code, message] : messages) {
        EXPECT_EQ(ActionCodeDigora(QString::fromUtf8(code)).message, QString::fromUtf8(message));
        EXPECT_FALSE(ActionCodeDigora(QString::fromUtf8(code)).creation);
    }
    EXPECT_TRUE(ActionCodeDigora(QStringLiteral("989")).creation);

    const SequenceTouches s = SequenceDigora150(QStringLiteral(" BERNARD"), QStringLiteral("Luc "), QStringLiteral("123"));
    ASSERT_EQ(s.size(), 17);
    QStringList touches;
    for (const Touches& t : s) touches << t.touches;
    // The patient is typed twice, with the name, the blank and the first name as separate sends.
    // The blanks around the names are gone.
    EXPECT_EQ(touches, QStringList({"{F5}", "{F6}", "{F8}", "BERNARD", " ", "Luc", "{TAB}", "123", "{ENTER}", "{ENTER}", "{F5}",
                                    "{TAB}", "BERNARD", " ", "Luc", "{TAB}", "123"}));

    const auto props = ProprietesDigora21(QStringLiteral(" BERNARD "), QStringLiteral(" Luc"), QStringLiteral(" 123 "));
    ASSERT_EQ(props.size(), 4);
    EXPECT_EQ(props[0].nom, QStringLiteral("strWindowName"));
    EXPECT_EQ(props[0].valeur.toString(), QStringLiteral("DfW OLE Automation Interface - TEST"));
    EXPECT_EQ(props[1].valeur, QVariant(true));
    // The number keeps its blanks, unlike the names joined in the next property.
    EXPECT_EQ(props[2].valeur.toString(), QStringLiteral(" 123 "));
    EXPECT_EQ(props[3].valeur.toString(), QStringLiteral("BERNARD Luc"));
}

}  // namespace
