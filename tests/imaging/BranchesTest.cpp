// What each branch builds: the bytes of its files, its program, arguments, style and working folder.
#include "imaging/Angelo.h"
#include "imaging/DexisTrophy.h"
#include "imaging/Panoramique.h"
#include "imaging/SoproMediaDent.h"

#include <gtest/gtest.h>

namespace {

using namespace imaging;
using platform::Variant;
using platform::ui::WindowStyle;

// Gives the number both as a value and as text, which must agree. The practitioner's label has
// doubled blanks on purpose, to show which branches keep them. The title and names in valeurs are
// left unset, for the tests that need them to fill in.
ContexteLancement contexte(long long numero = 123, const QString& nom = QStringLiteral("BERNARD"),
                           const QString& prenom = QStringLiteral("Luc")) {
    ContexteLancement c;
    c.numero = numero;
    c.numeroTexte = QString::number(numero);
    c.nomPatient = nom;
    c.prenomPatient = prenom;
    c.codePraticien = QStringLiteral("01");
    c.libellePraticien = QStringLiteral("Dr  ROUX  Anne");
    c.valeurs.dossier = QStringLiteral("c:\\");
    return c;
}

// Fixes the 37-byte record: 35 bytes of text, then the number on two. "DUPONT Alice" takes 12
// bytes, leaving 23 blanks.
TEST(AngeloTest, RecordHoldsTrimmedNamesOn35BytesAndTheNumberOnTwo) {
    const QByteArray r = EnregistrementAngelo(QStringLiteral("  DUPONT "), QStringLiteral(" Alice "), 2005);
    ASSERT_EQ(r.size(), 37);
    EXPECT_EQ(r.left(12), QByteArray("DUPONT Alice"));
    EXPECT_EQ(r.mid(12, 23), QByteArray(23, ' '));
    // The low byte comes first: 2005 is 0x07D5, so D5 is at offset 35 and 07 at offset 36.
    EXPECT_EQ(quint8(r[35]), 0xD5);
    EXPECT_EQ(quint8(r[36]), 0x07);
    // Over 35 characters: cut; an empty first name leaves "NAME ".
    EXPECT_EQ(EnregistrementAngelo(QString(40, QLatin1Char('N')), QStringLiteral("Paul"), 1).left(35), QByteArray(35, 'N'));
    // Of the two blanks after NAME, the first joins the names and the second is already padding.
    EXPECT_EQ(EnregistrementAngelo(QStringLiteral("NAME"), QString(), 1).left(6), QByteArray("NAME  "));
    // Accents in the workstation's code page.
    EXPECT_EQ(EnregistrementAngelo(QStringLiteral("HÉLÈNE"), QStringLiteral("Zoé"), 1).left(10), QByteArray("H\xC9L\xC8NE Zo\xE9"));
    // Œ and € have a place in Windows-1252 (0x8C and 0x80) but none in Latin-1, so a Latin-1
    // conversion would fail here.
    EXPECT_EQ(EnWindows1252(QStringLiteral("Œuvre €")), QByteArray("\x8Cuvre \x80"));
}

// The code page keeps its own letters; the others come out as their nearest letters, or "?" when they
// have none: never a control character (the programs stop reading at 0x1A).
TEST(AnsiTest, LettersTheCodePageLacksAreWrittenAsTheirNearestLettersOrQuestionMarks) {
    // The texts are UTF-16 units because the last case is a lone surrogate, which a UTF-8 literal
    // could not hold. In the expected bytes, the literal is split after \x8A because the "c" that
    // follows is a hexadecimal digit and would be read as part of the escape.
    const struct {
        const char16_t* texte;
        QByteArray octets;
    } cas[] = {
        {u"Œuvre € ß ÿ", QByteArray("\x8Cuvre \x80 \xDF \xFF")},
        {u"ą Ł ř ș ț ő ğ", QByteArray("a L r s t o g")},
        {u"Dvořák Ščuka", QByteArray("Dvor\xE1k \x8A" "cuka")},  // á and Š are the code page's
        {u"Zoe\u0301", QByteArray("Zo\xE9")},              // an accent typed after its letter
        {u"Жанна Ωμέγα", QByteArray("Zanna Omega")},     // another alphabet
        {u"a😀b", QByteArray("a?b")},                     // one "?" per emoji
        {u"x\u2603y", QByteArray("x?y")},                 // a symbol without a letter
        {u"\xD83D", QByteArray("?")},                     // half an emoji
    };
    for (const auto& c : cas) {
        const QString texte = QString::fromUtf16(c.texte);
        const QByteArray octets = EnWindows1252(texte);
        EXPECT_EQ(octets, c.octets) << texte.toStdString();
        for (const char o : octets) EXPECT_GE(quint8(o), 0x20) << texte.toStdString();
    }
    // What is read back is what the code page wrote.
    EXPECT_EQ(DecodeAnsi(EnWindows1252(QStringLiteral("HÉLÈNE Œ €"))), QStringLiteral("HÉLÈNE Œ €"));
}

// Choices 1 and 2 write one 37-byte file. Choice 3 writes a second file ahead of it and lengthens
// the record to 72 bytes: 37 + 35 for the practitioner.
TEST(AngeloTest, EachChoiceItsProgramMinimisedInItsFolderAndWangeloAddsThePractitioner) {
    ContexteLancement c = contexte(2005, QStringLiteral("DUPONT"), QStringLiteral("Alice"));
    c.valeurs.titre = QStringLiteral(" Dr ");
    c.valeurs.nom = QStringLiteral("ROUX");  // Null prenom reads as empty
    const struct {
        int choix;
        const char* programme;
        const char* dossier;
        int octets;
        std::size_t fichiers;
    } cas[] = {{1, "\\angelo\\angelo.exe", "\\angelo", 37, 1},
               {2, "\\angelrvg\\angelrvg.exe", "\\angelrvg", 37, 1},
               {3, "\\wangelo\\wangelo.exe", "\\Wangelo", 72, 2}};
    for (const auto& k : cas) {
        const PlanImagerie p = *PlanAngelo(k.choix, c);
        ASSERT_TRUE(p.demarrage) << k.choix;
        EXPECT_EQ(p.demarrage->program, QString::fromUtf8(k.programme));
        EXPECT_TRUE(p.demarrage->arguments.isEmpty());
        EXPECT_EQ(p.demarrage->workingFolder, QString::fromUtf8(k.dossier));
        EXPECT_EQ(p.demarrage->style, WindowStyle::Minimised);
        ASSERT_EQ(p.fichiers.size(), k.fichiers);
        // tag.pth is the last file in each plan, whether or not another one precedes it, so one
        // check serves the three choices.
        const FichierPlan& tag = p.fichiers.back();
        EXPECT_EQ(tag.chemin, QStringLiteral("c:\\tag.pth"));
        EXPECT_EQ(tag.mode, FichierPlan::Mode::EnTete);
        EXPECT_EQ(tag.octets.size(), k.octets);
    }
    const PlanImagerie w = *PlanAngelo(3, c);
    EXPECT_EQ(w.fichiers[0].chemin, QStringLiteral("c:\\Agatha.pth"));
    EXPECT_EQ(w.fichiers[0].octets, QByteArray(" \r\nC:\r\nc:\\Wangelo\r\n"));
    EXPECT_EQ(w.fichiers[0].mode, FichierPlan::Mode::CreeSiAbsent);
    // "Dr ROUX " is 8 bytes and 27 blanks complete the 35. The practitioner comes from the title
    // and name in valeurs, trimmed, and not from libellePraticien, which also holds "Anne".
    EXPECT_EQ(w.fichiers[1].octets.mid(37), QByteArray("Dr ROUX ") + QByteArray(27, ' '));
}

// The number must fit a signed 16-bit field, whose largest value is 32767. Above it the plan is a
// refusal with its own text, and 32767 itself still passes.
TEST(AngeloTest, ANumberAbove32767IsRefused) {
    const auto p = PlanAngelo(2, contexte(40000));
    ASSERT_FALSE(p);
    EXPECT_EQ(p.refus().texte(),
              QStringLiteral("Numéro de patient trop grand pour ANGELO RVGS (32767 au plus) : rien n'est lancé."));
    EXPECT_TRUE(PlanAngelo(1, contexte(32767)));
}

// A complete patient row that tests copy and alter one field at a time. Its number is 123, which
// lets a test tell it from the number in the context.
PatientImagerie blanc() {
    PatientImagerie p;
    p.cptid = 123;
    p.nom = QStringLiteral("BLANC");
    p.prenom = QStringLiteral("Lucie");
    p.titre = QStringLiteral("M");
    p.dateNais = QStringLiteral("01/02/1965");
    return p;
}

// Puts each line in double quotes and ends it with CR LF, as the Dexis file expects, so the tests
// list only the contents.
QByteArray lignesDexis(std::initializer_list<const char*> lignes) {
    QByteArray b;
    for (const char* l : lignes) b += '"' + QByteArray(l) + "\"\r\n";
    return b;
}

// The first name goes into capitals while the surname keeps its case. The date becomes 01.02.65,
// with dots and a two-digit year, and a blank or Null date leaves "BD=" without its space and
// disappears from the first line too.
TEST(DexisTest, FiveQuotedLinesForThePatientRow) {
    EXPECT_EQ(FichierDexis(blanc(), QStringLiteral("01")),
              lignesDexis({"BLANC, LUCIE 01.02.65 (123/01)", "LN=BLANC", "FN=LUCIE", "BD= 01.02.65", "SX=M"}));
    PatientImagerie p = blanc();
    p.dateNais = QStringLiteral("  ");
    p.nom = QStringLiteral("Blanc  ");
    p.prenom = QStringLiteral("Lucie   ");
    p.titre = QStringLiteral("   ");
    EXPECT_EQ(FichierDexis(p, QStringLiteral("01")),
              lignesDexis({"Blanc, LUCIE (123/01)", "LN=Blanc", "FN=LUCIE", "BD=", "SX="}));
    p.dateNais = Variant::null();
    // Splitting on the line feed leaves the carriage return at the end of each piece, hence the \r
    // in the expected text. Index 3 is the date line.
    EXPECT_EQ(FichierDexis(p, QStringLiteral("01")).split('\n')[3], QByteArray("\"BD=\"\r"));
    p.dateNais = QStringLiteral("07/11/2003");
    EXPECT_EQ(FichierDexis(p, QStringLiteral("01")).split('\n')[3], QByteArray("\"BD= 07.11.03\"\r"));
    // Without a row the file still has its five lines, the first three being empty quotes.
    EXPECT_EQ(FichierDexis(std::nullopt, QStringLiteral("01")), lignesDexis({"", "", "", "BD=", "SX="}));
    // The capital is taken before the conversion to the code page: é becomes É, byte C9.
    p.prenom = QStringLiteral("Zoé");
    EXPECT_EQ(FichierDexis(p, QStringLiteral("01")).split('\n')[2], QByteArray("\"FN=ZO\xC9\"\r"));
}

TEST(DexisTest, StartsDexisMinimisedWithTheNumberAfterTheSharedFile) {
    const PlanImagerie p = PlanDexis(contexte(7), blanc());
    ASSERT_EQ(p.fichiers.size(), 1u);
    EXPECT_EQ(p.fichiers[0].chemin, QStringLiteral("c:\\Dexis\\XPATINF.0"));
    EXPECT_EQ(p.fichiers[0].mode, FichierPlan::Mode::RemplacePartage);
    ASSERT_TRUE(p.demarrage);
    EXPECT_EQ(p.demarrage->program, QStringLiteral("c:\\Dexis\\Dexis.exe"));
    // The argument is the context's number, 7, and not the row's 123.
    EXPECT_EQ(p.demarrage->arguments, QStringList{QStringLiteral("7")});
    EXPECT_EQ(p.demarrage->style, WindowStyle::Minimised);
}

// Eight digits is a minimum: 7 is padded to 00000007, while the nine digits of 123456789 are kept
// whole.
TEST(TrophyTest, PatientFolderOnEightDigitsAndTheUnquotedLine) {
    EXPECT_EQ(DossierTrophy(QStringLiteral("c:\\"), 7, QStringLiteral("C:\\Molvex\\Fichiers")), QStringLiteral("c:\\TW\\00000007"));
    EXPECT_EQ(DossierTrophy(QStringLiteral("c:\\"), 123456789, QStringLiteral("C:\\Molvex\\Fichiers")),
              QStringLiteral("c:\\TW\\123456789"));
    // Blanks around the folder go only when the data lies on another drive than C.
    EXPECT_EQ(DossierTrophy(QStringLiteral(" d:\\Img\\"), 1, QStringLiteral("D:\\Data")), QStringLiteral("d:\\Img\\TW\\00000001"));
    EXPECT_EQ(LigneTrophy(QStringLiteral("c:\\TW\\00000123"), QStringLiteral(" LE GALL "), QStringLiteral("MARIE ANNE ")),
              QStringLiteral("C:\\TW\\TW.exe -Pc:\\TW\\00000123 -NLE GALL MARIE ANNE"));
    ContexteLancement c = contexte(123, QStringLiteral("LE GALL"), QStringLiteral("MARIE ANNE"));
    const PlanImagerie p = PlanTrophy(c, QStringLiteral("C:\\Molvex\\Fichiers"));
    EXPECT_EQ(p.dossiers, std::vector<QString>{QStringLiteral("c:\\TW\\00000123")});
    ASSERT_TRUE(p.demarrage);
    EXPECT_EQ(p.demarrage->program, QStringLiteral("C:\\TW\\TW.exe"));
    // The name is not quoted on the line, so it is cut at each blank: "-NLE GALL MARIE ANNE" gives
    // four arguments. Joined again with blanks, they restore the line.
    EXPECT_EQ(p.demarrage->arguments, (QStringList{"-Pc:\\TW\\00000123", "-NLE", "GALL", "MARIE", "ANNE"}));
    EXPECT_EQ(p.demarrage->workingFolder, QStringLiteral("c:\\TW\\00000123"));
    EXPECT_EQ(p.demarrage->style, WindowStyle::Minimised);
}

// Sopro and MediaDent lines are compared exactly, odd quotes and doubled backslashes included. For
// MediaDent the folder's final backslash meets the one before the program name, the label keeps
// its double blanks, and the date loses its slashes: 07/03/1961 becomes 07031961.
TEST(SoproMediaDentTest, TheLinesCharacterForCharacter) {
    EXPECT_EQ(LigneSopro(QStringLiteral(" 123 "), QStringLiteral(" BERNARD "), QStringLiteral("Luc ")),
              QStringLiteral("C:\\Program Files\\Sopro Imaging\\SOPRO Imaging.exe 123 \\\"BERNARD\" \\\"Luc\""));
    ContexteLancement c = contexte();
    c.valeurs.dossier = QStringLiteral("C:\\Mediadent\\");
    EXPECT_EQ(LigneMediaDent(c, QStringLiteral("07/03/1961")),
              QStringLiteral("C:\\Mediadent\\\\Mediadent.exe /PBERNARD Luc/DDr  ROUX  Anne "
                             "/Fc:\\Mediadent\\Patients\\123 /B07031961"));
    // Null, blanks and a field of zero characters all count as no date: /B stays, with nothing
    // after it.
    for (const Variant& vide : {Variant::null(), Variant(QStringLiteral("  ")), Variant(QString(10, QChar(0)))})
        EXPECT_TRUE(LigneMediaDent(c, vide).endsWith(QLatin1String("\\123 /B")));
    c.valeurs.dossier = QStringLiteral("c:\\");
    const PlanImagerie p = PlanMediaDent(c, QStringLiteral("07/03/1961"));
    ASSERT_TRUE(p.demarrage);
    EXPECT_EQ(p.demarrage->program, QStringLiteral("c:\\\\Mediadent.exe"));
    EXPECT_EQ(p.demarrage->style, WindowStyle::Minimised);
    const PlanImagerie s = PlanSopro(c);
    ASSERT_TRUE(s.demarrage);
    EXPECT_EQ(s.demarrage->program, QStringLiteral("C:\\Program Files\\Sopro Imaging\\SOPRO Imaging.exe"));
    // Follows from the Windows rules for cutting a command line. In \"BERNARD" \"Luc" the escaped
    // quote is an ordinary character, the plain one after BERNARD opens a quoted part that takes
    // in the blank, and the last one closes it. Both names therefore end up in one argument.
    EXPECT_EQ(s.demarrage->arguments, (QStringList{"123", "\"BERNARD \"Luc"}));
}

// The names come from the parameters, here " bernard " and " Luc ", and only the date from the
// row, whose own name is BLANC. Both names are trimmed, but only the surname is put in capitals.
TEST(PanoramiqueTest, NumberNameInCapitalsFirstNameAndDateAsArguments) {
    PatientImagerie p = blanc();
    p.dateNais = QStringLiteral("07/03/1961");
    const PlanImagerie plan = *PlanPanoramique(QStringLiteral("C:\\Molvex"), 123, QStringLiteral(" bernard "), QStringLiteral(" Luc "), p);
    ASSERT_TRUE(plan.demarrage);
    EXPECT_EQ(plan.demarrage->program, QStringLiteral("C:\\Molvex\\DxStart.exe"));
    EXPECT_EQ(plan.demarrage->arguments, (QStringList{"123", "BERNARD", "Luc", "07/03/1961"}));
    EXPECT_EQ(plan.demarrage->style, WindowStyle::Normal);
    // As a line, each argument has its own quotes, so a Null date still holds its place as an
    // empty pair.
    EXPECT_EQ(LignePanoramique(QStringLiteral("C:\\Molvex"), QStringLiteral("123"), QStringLiteral("x"), QStringLiteral("y"),
                               Variant::null()),
              QStringLiteral("C:\\Molvex\\DxStart.exe \"123\" \"X\" \"y\" \"\""));
    // No patient, or no row: refused.
    EXPECT_FALSE(PlanPanoramique(QStringLiteral("C:\\Molvex"), std::nullopt, QString(), QString(), std::nullopt));
    // A number without a matching row is refused too, and the phrase names the number so the user
    // knows which patient was looked for.
    const auto sansLigne = PlanPanoramique(QStringLiteral("C:\\Molvex"), 5, QString(), QString(), std::nullopt);
    ASSERT_FALSE(sansLigne);
    EXPECT_TRUE(sansLigne.refus().phrase.contains(QStringLiteral("n° 5")));
}

}  // namespace
