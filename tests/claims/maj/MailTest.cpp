// Mail to support: the list helpers, the sender and its two mail clients, and the window.
#include "claims/transmission/MailKORSA.h"
#include "claims/transmission/ModuleMail.h"
#include "common/donnees/Bases.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "tests/support/PracticeTest.h"
#include "tests/support/Scenario.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace Bases = common::Bases;
using claims::EncodeSujet;
using claims::EnvoieMail;
using claims::MailAdresseIncorrecte;
using claims::MailClientNonSupporte;
using claims::MailEnvoye;
using claims::MailKORSA;
using claims::MailTropDeDestinataires;

using namespace platform::ui;
using platform::db::Database;

namespace {

// Three helpers over the same texts: one counts, one takes the first item off the text, one fills
// an array.
TEST(ListeMail, CountsExtractsAndSplitsItems) {
    struct Cas {
        const char* texte;
        short compte;
        const char* premier;  // ExtraitElementListe
        const char* reste;    // what the text becomes
        const char* cases[2];
    };
    for (const Cas& c : std::vector<Cas>{
             {"", 0, "", "", {"", ""}},
             {"a@x.fr", 1, "a@x.fr", "", {"a@x.fr", ""}},
             {"a@x.fr;", 1, "a@x.fr", "", {"a@x.fr", ""}},
             {"a@x.fr;b@y.fr", 2, "a@x.fr", "b@y.fr", {"a@x.fr", "b@y.fr"}},
             {"a@x.fr;b@y.fr;", 2, "a@x.fr", "b@y.fr;", {"a@x.fr", "b@y.fr"}},
             {"  a@x.fr ; b@y.fr ", 2, "a@x.fr", " b@y.fr ", {"a@x.fr", "b@y.fr"}},
             {"  a@x.fr  ", 1, "a@x.fr", "", {"a@x.fr", ""}},
             {"a;b;c", 3, "a", "b;c", {"a", "b"}},
         }) {
        SCOPED_TRACE(c.texte);
        const QString texte = QString::fromUtf8(c.texte);
        EXPECT_EQ(claims::CompteElementsListe(texte, QStringLiteral(";")), c.compte);
        // A copy, because ExtraitElementListe shortens the text it is given.
        QString t = texte;
        EXPECT_EQ(claims::ExtraitElementListe(t, QStringLiteral(";")), QString::fromUtf8(c.premier));
        EXPECT_EQ(t, QString::fromUtf8(c.reste));
        // The size is set beforehand: DecoupeListe fills the places that exist, and those without
        // an item stay empty.
        QStringList cases(2);
        claims::DecoupeListe(cases, texte, QStringLiteral(";"));
        EXPECT_EQ(cases, (QStringList{QString::fromUtf8(c.cases[0]), QString::fromUtf8(c.cases[1])}));
    }
}

// The address ends up in a message header or in the arguments of a program. A line break could
// start another header, a leading dash could be read as an option, and a comma or angle brackets
// would turn one address into something else.
TEST(AdresseMail, OneMailboxWithoutAnythingThatWouldAddAHeaderOrAnOption) {
    for (const char* bonne : {"support@molvex.fr", "jean.dupont+bug@cabinet-dentaire.example.org", "é@molvex.fr"})
        EXPECT_TRUE(claims::EstAdresseMail(QString::fromUtf8(bonne))) << bonne;
    for (const char* mauvaise :
         {"", "support", "support@molvex", "@molvex.fr", "a b@molvex.fr", "support@molvex.fr\r\nBcc: x@y.fr",
          "support@molvex.fr\nX", "Dr <support@molvex.fr>", "a,b@molvex.fr", "a@b@molvex.fr", "-x@molvex.fr",
          "--attach=/etc/passwd@x.fr", "a@molvex..fr", "a@.molvex.fr", "a@molvex.fr."})
        EXPECT_FALSE(claims::EstAdresseMail(QString::fromUtf8(mauvaise))) << mauvaise;
}

// The text of RFC 2047 encoded words (UTF-8, base64), the folds removed.
QString decodeSujet(QByteArray valeur) {
    // Folds go first, so that encoded words on separate lines are found as one run of text.
    valeur.replace("\r\n ", " ");
    QString out;
    static const QRegularExpression mot(QStringLiteral(R"(=\?UTF-8\?B\?([A-Za-z0-9+/=]*)\?=)"));
    auto it = mot.globalMatch(QString::fromLatin1(valeur));
    // A plain ASCII subject has no encoded word and is returned as it is.
    if (!it.hasNext()) return QString::fromUtf8(valeur);
    // The bytes of the words are joined before the UTF-8 is decoded, so a character cut between
    // two words would still come out whole.
    QByteArray octets;
    while (it.hasNext()) octets += QByteArray::fromBase64(it.next().captured(1).toLatin1());
    return QString::fromUtf8(octets);
}

// Lines of the header block, up to the first empty line. Splitting on the line feed leaves a
// carriage return at the end of the lines, which is why the tests compare with a final \r. The
// last header has none, since the cut falls just before it.
QList<QByteArray> entetes(const QByteArray& eml) { return eml.left(eml.indexOf("\r\n\r\n")).split('\n'); }

TEST(EncodeSujet, PlainAsciiStaysAndTheRestIsEncodedOnFoldedLines) {
    EXPECT_EQ(EncodeSujet(QStringLiteral("Dupont")), "Dupont");
    // Accents and a character beyond 16 bits, in a text long enough to need several lines.
    const QString long_ =
        QStringLiteral("Évolution demandée pour le praticien Éric Dupont-Ménard, cabinet d'orthodontie 😀");
    const QByteArray e = EncodeSujet(long_);
    // The pieces still hold the carriage return of a fold, so it is counted in the 78.
    for (const QByteArray& ligne : e.split('\n')) EXPECT_LE(ligne.size(), 78) << ligne.toStdString();
    EXPECT_EQ(decodeSujet(e), long_);
    // A line break never starts a header of its own.
    const QByteArray piege = EncodeSujet(QStringLiteral("Dupont\r\nBcc: espion@x.fr"));
    // CR and LF together become one blank, and the false Bcc stays inside the subject.
    EXPECT_EQ(piege, "Dupont Bcc: espion@x.fr");
    // The accent sends this one through the encoder, which has to treat the line break in the same
    // way. It is short enough for one line, so no fold may appear either.
    const QByteArray piegeAccent = EncodeSujet(QStringLiteral("Dupont-Bégué\nBcc: espion@x.fr"));
    EXPECT_FALSE(piegeAccent.contains('\n'));
    EXPECT_EQ(decodeSujet(piegeAccent), QStringLiteral("Dupont-Bégué Bcc: espion@x.fr"));
}

// Chooses the workstation's mail client in its settings and reads what reaches the outbox folder.
class EnvoiMail : public testsupport::WindowPracticeTest<> {
public:
    // Updates a row that must exist already; it would add none to an empty table. Leaving out the
    // folder or the sender resets it to a null text.
    void client(const QString& nom, const QString& dossier = QString(), const QString& expediteur = QString()) {
        Database(common::BasesPoste::Messagerie())
            .execute(QStringLiteral("UPDATE ClientMessagerie SET Client = ?, DossierEnvoi = ?, Expediteur = ?"),
                     {nom, dossier, expediteur});
    }
    // Hidden files are listed too, so a leftover under a dotted name would be counted as a
    // message.
    static QStringList boite(const QString& dossier = QStringLiteral("C:\\Molvex\\Messages")) {
        return QDir(platform::fs::nativePath(dossier)).entryList(QDir::Files | QDir::Hidden);
    }
    static QByteArray lit(const QString& windowsPath) {
        QFile f(platform::fs::nativePath(windowsPath));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Uses EXPECT because the fatal ASSERT cannot be used in a function that returns a value. The
    // empty result then makes the caller's own checks fail instead of reading past the list.
    static QByteArray seulMessage() {
        const QStringList l = boite();
        EXPECT_EQ(l.size(), 1);
        return l.isEmpty() ? QByteArray() : lit(QStringLiteral("C:\\Molvex\\Messages\\") + l[0]);
    }
};

// Two limits apply together: two addresses in a list and three over To, Cc and Bcc. Attachments
// are limited to two and must exist.
TEST_F(EnvoiMail, ListsAtTheirLimitsAndBeyond) {
    cabinet->racine().writeFile(QStringLiteral("c/Molvex/pj1.pdf"), "PDF1");
    cabinet->racine().writeFile(QStringLiteral("c/Molvex/pj 2.txt"), "deux é");
    struct Cas {
        const char *nom, *a, *cc, *cci, *pj;
        long resultat;
        const char* compteRendu;
    };
    const char* deux = "a@x.fr; b@x.fr";
    const char* pjs = "C:\\Molvex\\pj1.pdf;C:\\Molvex\\pj 2.txt";
    // Worked sums: two To and one Cc make 3 and pass; one more Bcc makes 4 and is refused. Three
    // To are refused although the total is 3, by the limit of the list. " ; " holds no address and
    // gets the same answer as an empty To.
    for (const Cas& c : std::vector<Cas>{
             {"two To", deux, "", "", "", MailEnvoye, "boîte d'envoi"},
             {"three To", "a@x.fr;b@x.fr;c@x.fr", "", "", "", MailTropDeDestinataires, "Trop de destinataires"},
             {"three in all", deux, "c@x.fr", "", pjs, MailEnvoye, "boîte d'envoi"},
             {"three in all, Bcc", "a@x.fr", "", deux, "", MailEnvoye, "boîte d'envoi"},
             {"four in all", deux, "c@x.fr", "d@x.fr", "", MailTropDeDestinataires, "trois en tout"},
             {"three Cc", "a@x.fr", "b@x.fr;c@x.fr;d@x.fr", "", "", MailTropDeDestinataires, "deux adresses au plus"},
             {"three attachments", "a@x.fr", "", "", "C:\\Molvex\\pj1.pdf;C:\\Molvex\\pj1.pdf;C:\\Molvex\\pj1.pdf",
              claims::MailTropDePiecesJointes, "Trop de pièces jointes"},
             {"missing attachment", "a@x.fr", "", "", "C:\\Molvex\\absent.pdf", claims::MailPieceJointeIntrouvable,
              "« C:\\Molvex\\absent.pdf » est introuvable"},
             {"no To", "", "c@x.fr", "", "", MailAdresseIncorrecte, "Aucune adresse de destinataire"},
             {"blank To", " ; ", "", "", "", MailAdresseIncorrecte, "Aucune adresse de destinataire"},
             {"malformed", "support@molvex", "", "", "", MailAdresseIncorrecte,
              "L'adresse « support@molvex » n'est pas une adresse de messagerie valide."},
             {"header in Cc", "a@x.fr", "b@x.fr\r\nBcc: c@x.fr", "", "", MailAdresseIncorrecte,
              "n'est pas une adresse"},
         }) {
        SCOPED_TRACE(c.nom);
        // Empties the outbox before a case, so the count after it is 1 for a message sent and 0
        // for a refusal. The folder itself goes too, and sending has to make it again.
        QDir(platform::fs::nativePath(QStringLiteral("C:\\Molvex\\Messages"))).removeRecursively();
        QString compteRendu;
        EXPECT_EQ(
            EnvoieMail(QStringLiteral("Sujet"), QString::fromUtf8(c.a), QString::fromUtf8(c.cc),
                       QString::fromUtf8(c.cci), QString::fromUtf8(c.pj), QStringLiteral("Texte"), true, &compteRendu),
            c.resultat);
        EXPECT_TRUE(compteRendu.contains(QString::fromUtf8(c.compteRendu))) << compteRendu.toStdString();
        EXPECT_EQ(boite().size(), c.resultat == MailEnvoye ? 1 : 0);
    }
    // The outbox client writes a file and starts no program.
    EXPECT_TRUE(services->starts().empty());

    // The last sent: To, Cc, Bcc and both attachments, whole.
    QDir(platform::fs::nativePath(QStringLiteral("C:\\Molvex\\Messages"))).removeRecursively();
    EnvoieMail(QStringLiteral("Sujet"), QString::fromUtf8(deux), QStringLiteral("c@x.fr"), QString(),
               QString::fromUtf8(pjs), QStringLiteral("Texte"), false);
    const QByteArray eml = seulMessage();
    const QList<QByteArray> h = entetes(eml);
    // The blank after the semicolon of the list is gone, and the addresses are joined with a
    // comma.
    EXPECT_TRUE(h.contains("To: a@x.fr, b@x.fr\r"));
    EXPECT_TRUE(h.contains("Cc: c@x.fr\r"));
    EXPECT_TRUE(h.contains("X-Unsent: 1\r"));  // not silent: to be opened for editing
    EXPECT_TRUE(eml.contains("filename*=UTF-8''pj1.pdf"));
    // The blank in the file name is percent-encoded in this form of the parameter.
    EXPECT_TRUE(eml.contains("filename*=UTF-8''pj%202.txt"));
    EXPECT_TRUE(eml.contains(QByteArray("PDF1").toBase64()));
    EXPECT_TRUE(eml.contains(QByteArray("deux é").toBase64()));
}

// xdg-email is started with a list of arguments, not a command line, so blanks, quotes and line
// breaks in the text need no escaping.
TEST_F(EnvoiMail, TheDesktopClientGetsAnArgumentList) {
    client(claims::ClientXdgEmail);
    cabinet->racine().writeFile(QStringLiteral("c/Molvex/pj1.pdf"), "PDF1");
    QString compteRendu;
    // The break in the subject becomes a blank, while the breaks in the body are kept.
    EXPECT_EQ(EnvoieMail(QStringLiteral("Dupont\nsuite"), QStringLiteral("a@x.fr;b@x.fr"), QString(),
                         QStringLiteral("c@x.fr"), QStringLiteral("C:\\Molvex\\pj1.pdf"),
                         QStringLiteral("Ligne 1\nLigne 2 : « é »"), true, &compteRendu),
              MailEnvoye);
    EXPECT_EQ(compteRendu, QStringLiteral("Le message a été confié à votre client de messagerie."));
    // Must hold before the first start is read.
    ASSERT_EQ(services->starts().size(), 1u);
    EXPECT_EQ(services->starts()[0].program, QStringLiteral("xdg-email"));
    // Options come first and the To addresses last, without an option of their own. The attachment
    // is given by its native path, since the program knows nothing of the Windows one.
    EXPECT_EQ(
        services->starts()[0].arguments,
        (QStringList{"--utf8", "--subject", "Dupont suite", "--body", "Ligne 1\nLigne 2 : « é »", "--bcc", "c@x.fr",
                     "--attach", platform::fs::nativePath(QStringLiteral("C:\\Molvex\\pj1.pdf")), "a@x.fr", "b@x.fr"}));
    EXPECT_TRUE(boite().isEmpty());

    // xdg-email missing, another client, or no setting: not supported, nothing sent.
    services->setStartHandler([](const ScriptedServices::Start&) { return false; });
    EXPECT_EQ(EnvoieMail(QStringLiteral("S"), QStringLiteral("a@x.fr"), {}, {}, {}, {}, true, &compteRendu),
              MailClientNonSupporte);
    EXPECT_TRUE(compteRendu.startsWith(QStringLiteral("Votre client de messagerie n'est pas supporté")));
    // "xdg-Email" differs by one capital and is not recognised: the name is compared exactly. The
    // message is the bare sentence here, whereas a failed start adds something after it.
    for (const char* autre : {"Outlook", "xdg-Email", ""}) {
        client(QString::fromUtf8(autre));
        EXPECT_EQ(EnvoieMail(QStringLiteral("S"), QStringLiteral("a@x.fr"), {}, {}, {}, {}, true, &compteRendu),
                  MailClientNonSupporte);
        EXPECT_EQ(compteRendu, QStringLiteral("Votre client de messagerie n'est pas supporté"));
    }
    // With no row at all the answer is the same as for an unknown client. The report argument is
    // left out, as it is optional.
    Database(common::BasesPoste::Messagerie()).execute(QStringLiteral("DELETE FROM ClientMessagerie"));
    EXPECT_EQ(EnvoieMail(QStringLiteral("S"), QStringLiteral("a@x.fr"), {}, {}, {}, {}, true), MailClientNonSupporte);
    EXPECT_TRUE(boite().isEmpty());
}

// The folder and the sender come from the settings row, in place of the default folder that
// boite() reads.
TEST_F(EnvoiMail, TheOutboxFolderAndSenderAreTheWorkstations) {
    client(claims::ClientBoiteEnvoi, QStringLiteral("C:\\Courrier\\A envoyer"), QStringLiteral("cabinet@dentiste.fr"));
    QString compteRendu;
    EXPECT_EQ(
        EnvoieMail(QStringLiteral("S"), QStringLiteral("a@x.fr"), {}, {}, {}, QStringLiteral("T"), true, &compteRendu),
        MailEnvoye);
    const QStringList l = boite(QStringLiteral("C:\\Courrier\\A envoyer"));
    ASSERT_EQ(l.size(), 1);
    EXPECT_TRUE(l[0].endsWith(QStringLiteral(".eml")));
    // The report gives the Windows path with the file's name, so the user can find the message.
    EXPECT_EQ(compteRendu,
              QStringLiteral("Le message a été déposé dans la boîte d'envoi :\nC:\\Courrier\\A envoyer\\") + l[0]);
    const QByteArray eml = lit(QStringLiteral("C:\\Courrier\\A envoyer\\") + l[0]);
    EXPECT_TRUE(entetes(eml).contains("From: cabinet@dentiste.fr\r"));
    // Date is the first header. The comparison stops before the time zone, which is not checked.
    EXPECT_TRUE(eml.startsWith("Date: 15 Mar 2024 10:00:00 ")) << eml.left(40).toStdString();
}

// The window, as a new user tries it.
class FenetreMail : public EnvoiMail {
public:
    // Prepares what the window needs to send: the support addresses, two in one text, and a
    // practitioner of the session whose name becomes the subject. The accent in that name makes
    // the subject go through the encoder.
    void SetUp() override {
        EnvoiMail::SetUp();
        Database(Bases::ParametresFTP())
            .execute(QStringLiteral("INSERT INTO Parametres (adresseMail) VALUES (?)"),
                     {QStringLiteral("support@molvex.fr;bugs@molvex.fr")});
        testsupport::enScenario([&] {
            Database(Bases::Param())
                .execute(QStringLiteral("UPDATE Praticien SET Nom = ? WHERE codeprat = '01'"),
                         {QStringLiteral("Dupont-Bégué")});
        });
        common::sessionModifiable().codePraticien = QStringLiteral("01");
    }
};

// Sending neither closes the window nor clears the text, so the user can send again.
TEST_F(FenetreMail, SendsTheDescriptionToBothSupportAddressesAndStaysOpen) {
    MailKORSA& m = form<MailKORSA>();
    EXPECT_EQ(m.caption(), QStringLiteral("Envoi d'un Mail pour évolution ou correction bug Molvex"));
    EXPECT_TRUE(m.Descriptif->text().isEmpty());
    m.Descriptif->setText(QStringLiteral("Le bouton « Créer » reste grisé après l'été.\nMerci."));
    // The text stops at the folder because the file's name is not known beforehand.
    services->expectMsgBox(QStringLiteral("Le message a été déposé dans la boîte d'envoi :\nC:\\Molvex\\Messages\\"));
    m.btn_go->click();
    EXPECT_EQ(services->shownBoxes().back().style, vbInformation);
    EXPECT_TRUE(m.isLoaded());
    // The text was set with a line feed and the box gives back CR LF, which is also what the
    // message body holds.
    EXPECT_EQ(m.Descriptif->text(), QStringLiteral("Le bouton « Créer » reste grisé après l'été.\r\nMerci."));

    const QByteArray eml = seulMessage();
    const QList<QByteArray> h = entetes(eml);
    EXPECT_TRUE(h.contains("To: support@molvex.fr, bugs@molvex.fr\r"));
    QByteArray sujet;
    // Nine characters are skipped, the length of "Subject: ". One line is enough because this name
    // is too short to be folded.
    for (const QByteArray& l : h)
        if (l.startsWith("Subject: ")) sujet = l.mid(9).trimmed();
    EXPECT_EQ(decodeSujet(sujet), QStringLiteral("Dupont-Bégué"));
    EXPECT_TRUE(h.contains("Content-Type: text/plain; charset=UTF-8\r"));
    // The body follows the empty line as plain UTF-8 text and gets a final line end of its own.
    EXPECT_TRUE(eml.endsWith("\r\n\r\nLe bouton « Créer » reste grisé après l'été.\r\nMerci.\r\n"));

    // An empty description still sends; then the window closes.
    m.Descriptif->setText(QString());
    services->expectMsgBox(QStringLiteral("Le message a été déposé"));
    m.btn_go->click();
    // The second message has its own file and does not replace the first.
    EXPECT_EQ(boite().size(), 2);
    m.btn_stop->click();
    EXPECT_FALSE(m.isLoaded());
}

// Three reasons not to send, taken one at a time: an unknown practitioner, no settings row, and a
// row without an address.
TEST_F(FenetreMail, WithoutSettingsOrPractitionerNothingIsSent) {
    MailKORSA& m = form<MailKORSA>();
    m.Descriptif->setText(QStringLiteral("x"));
    common::sessionModifiable().codePraticien = QStringLiteral("07");
    services->expectMsgBox(QStringLiteral("Action Impossible!"));
    m.btn_go->click();
    // Puts the valid practitioner back, so the next refusal can come from the missing settings
    // alone.
    common::sessionModifiable().codePraticien = QStringLiteral("01");
    testsupport::enScenario(
        [&] { Database(Bases::ParametresFTP()).execute(QStringLiteral("DELETE FROM Parametres")); });
    services->expectMsgBox(QStringLiteral("Action Impossible!"));
    m.btn_go->click();
    // A setting without address: told, nothing sent.
    Database(Bases::ParametresFTP()).execute(QStringLiteral("INSERT INTO Parametres (SiteFTP) VALUES ('x')"));
    // The row exists this time, so the refusal comes from the sender, which finds no recipient,
    // and no longer from the window's own check.
    services->expectMsgBox(QStringLiteral("Aucune adresse de destinataire n'est renseignée."));
    m.btn_go->click();
    // A refused message is shown with the warning style, a message sent with the information one.
    EXPECT_EQ(services->shownBoxes().back().style, vbExclamation);
    // Read after the three attempts, so it covers them together.
    EXPECT_TRUE(boite().isEmpty());
}

}  // namespace
