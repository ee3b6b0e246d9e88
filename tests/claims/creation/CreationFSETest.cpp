// Creating an electronic claim: the main window's "FSE" button as a user works it, the request the
// service receives, the prestations of each kind of act, and the refusals that change nothing.
#include "tests/claims/CreationFSEFixture.h"
#include "acts/catalogue/GesCodeSS.h"
#include "claims/historique/RecuFSE.h"
#include "claims/historique/frmHistoFSE.h"
#include "platform/print/Sinks.h"
#include "platform/word/WordDocument.h"
#include "tests/support/Captures.h"
#include "common/programme/Globals.h"
#include "common/programme/FenetrePrincipale.h"

#include <QDir>
#include <QRegularExpression>
#include <map>

namespace Bases = common::Bases;
using claims::CalculePrestationsFSE;
using claims::ErreurCreationFSE;
using claims::frmHistoFSE;
using common::EtatChemins;
using common::EtatPraticien;
using mainwindow::HistoBase;

using namespace fsetest;
using platform::ui::vbOK;

namespace {

// ---- The prestations of the acts, as one table ----

QString resume(const claims::PrestationFSE& p) {
    // Checks the creation of an electronic claim at two levels. The first tests give acts and a
    // tariff function straight to CalculePrestationsFSE and compare the prestations as text, which
    // resume() joins with "|". The tests on the fixture store acts, prepare the window and cards
    // with pret(), set the service's reply, queue the expected boxes and then start the creation,
    // usually by the "FSE" button. They read back the request received, the rows of FSE.mdb and
    // the validation marks on the acts. Refusals are checked by their message and by the absence
    // of all those traces.
    return QStringList{p.soumisEP,      p.dateExecution, p.code,        p.montant,
                       p.identAppareil, p.qualifDepense, p.coefficient, p.dentTraitee}
        .join('|');
}

TEST(PrestationsOfAClaim, EachKindOfActGivesItsPrestations) {
    // A full act at its tariff is coefficient times value: SC 12 x 2,41 = 28,92, Z 15 x 1,33 =
    // 19,95, SPR 30 x 10,75 = 322,50. "ZERO" is in the table without a usable tariff, which is not
    // the same as being absent.
    const std::map<QString, double> tarifs = {{"SC", 2.41}, {"Z", 1.33}, {"SPR", 10.75}, {"D", 2.0},
                                              {"HN", 1.0},  {"C", 23.0}, {"TO", 2.15},   {"ZERO", 0}};
    // nullopt means that the letter is not in the table and 0 that it has no tariff; the two lead
    // to different messages. The upper-casing lets the act typed "z" find "Z".
    const claims::TarifLettreCle tarif = [&](const QString& l) -> std::optional<platform::Variant> {
        auto it = tarifs.find(l.toUpper());
        if (it == tarifs.end()) return std::nullopt;
        return platform::Variant(it->second);
    };
    // The expected text follows the order of resume(): prior agreement, date, code, cents, device,
    // qualifier, coefficient in hundredths, tooth. SPR 30 at 400,00 exceeds its tariff of 322,50
    // and gives one line of 40000 with "D". Under the code FDA12 the same fee is split in two:
    // 32250 for SPR, then 7750 for FDA with "N" and coefficient 100.
    const struct {
        const char* cas;
        // Kept as text because the way a value is typed is part of the test: a comma or a point, a
        // blank, or something that is no number.
        const char *lettre, *coef, *montant, *dent, *soin;
        const char* attendu;  // prestations joined by ";" (empty: none)
    } cas[] = {
        {"Z below 16: the X-ray device", "Z", "15", "19,95", "1112", "Z15", "N|202401100000|Z|1995| R-1 ||1500|11"},
        {"Z at 16: the panoramic one", "Z", "16", "21,28", "1", "Z16", "N|202401100000|Z|2128|P-2||1600|1"},
        {"Z without tooth", "z", "15", "19,95", "", "Z15", "N|202401100000|Z|1995| R-1 ||1500|"},
        {"SC on 1112", "SC", "12", "28,92", "1112", "SC12", "N|202401100000|SC|2892|||1200|11"},
        {"SC on one character", "SC", "12", "28,92", "1", "SC12", "N|202401100000|SC|2892|||1200|00"},
        {"SC without tooth", "SC", "12", "28,92", "", "SC12", "N|202401100000|SC|2892|||1200|00"},
        {"SC above its tariff: E", "SC", "12", "40,00", "16", "SC12", "N|202401100000|SC|4000||E|1200|16"},
        {"SPR above its tariff: D, prior agreement", "SPR", "30", "400,00", "36", "SPR30",
         "O|202401100000|SPR|40000||D|3000|36"},
        {"SPR at its tariff", "SPR", "30", "322,50", "36", "SPR30", "O|202401100000|SPR|32250|||3000|36"},
        {"TO above its tariff: D", "TO", "90", "300,00", "", "TO90", "O|202401100000|TO|30000||D|9000|"},
        {"N for HN, coefficient 100", "HN", "1", "150,00", "", "HN", "N|202401100000|HN|15000||N|100|"},
        {"fd... at the tariff: one prestation", "SC", "12", "28,92", "16", "fdSC", "N|202401100000|SC|2892|||1200|16"},
        {"FD... above: the tariff, then the excess", "SPR", "30", "400,00", "36", "FDA12",
         "O|202401100000|SPR|32250|||3000|36;O|202401100000|FDA|7750||N|100|36"},
        {"FD... below: the fee alone", "SPR", "30", "300,00", "36", "FDA12", "O|202401100000|SPR|30000|||3000|36"},
        {"fd... on Z: trimmed device", "Z", "15", "25,00", "1112", "fdz",
         "N|202401100000|Z|1995|R-1||1500|11;N|202401100000|FDZ|505| R-1 |N|100|11"},
        // The coefficient as the request carries it, in hundredths.
        {"coefficient 0,5: 50", "SC", "0,5", "1,21", "16", "SC", "N|202401100000|SC|121|||50|16"},
        {"coefficient 0,4: 40", "SC", "0.4", "0,96", "16", "SC", "N|202401100000|SC|96|||40|16"},
        {"HN carries 100 whatever its own", "HN", "0", "150,00", "", "HN", "N|202401100000|HN|15000||N|100|"},
        {"a fixed-price letter at amount 0", "HN", "1", "0", "", "HN", "N|202401100000|HN|0||N|100|"},
        // An act with a key letter that cannot be claimed stops the claim: "!" and why.
        {"coefficient 0", "SC", "0", "28,92", "16", "SC0",
         "!10/01/2024, « SC0 » : coefficient « 0 » : une FSE ne porte que des coefficients positifs"},
        {"a coefficient finer than the hundredth", "SC", "0,333", "0,80", "16", "SC",
         "!coefficient « 0,333 » : une FSE porte les coefficients au centième"},
        {"coefficient no number", "SC", "x", "28,92", "16", "SC", "!coefficient « x » qui n'est pas un nombre"},
        {"no coefficient", "SC", " ", "28,92", "16", "SC", "!acte sans coefficient"},
        {"letter not in the table", "QQ", "12", "28,92", "16", "QQ",
         "!la lettre clé « QQ » n'est pas dans la table des lettres clés (menu Fichiers --> Lettres clés)"},
        {"amount 0", "C", "1", "0", "", "C1", "!10/01/2024, « C1 » : acte d'un montant nul"},
        {"amount 0 under a letter without tariff", "ZERO", "1", "0,00", "", "Z1",
         "!« Z1 » : montant nul, car la lettre clé « ZERO » n'a pas de tarif. Saisissez son prix en euros dans le "
         "menu Fichiers --> Lettres clés."},
        {"no amount", "SC", "12", "", "16", "SC", "!acte sans montant"},
        {"a negative amount", "SC", "12", "-5,00", "16", "SC", "!montant négatif (« -5,00 »)"},
        // An act without key letter stays out of the claim: alone, nothing can be claimed.
        {"no key letter", "", "", "1000,00", "16", "IMPL",
         "!aucun acte ne peut y figurer. Actes laissés de côté :\n10/01/2024, « IMPL » : acte sans lettre clé"},
        // A tariff that is not whole cents is taken to the cent as the act's amount was written:
        // SC 2,5 x 2,41 = 6,025 reads 6,03, Z 1,5 x 1,33 = 1,995 reads 2,00.
        {"SC at its tariff as written: whole, not above", "SC", "2,5", "6,03", "16", "SC",
         "N|202401100000|SC|603|||250|16"},
        {"SC one cent above it: E", "SC", "2,5", "6,04", "16", "SC", "N|202401100000|SC|604||E|250|16"},
        {"Z at its tariff as written", "Z", "1,5", "2,00", "", "Z", "N|202401100000|Z|200| R-1 ||150|"},
        {"fd... at the tariff as written: one prestation", "SC", "2,5", "6,03", "16", "fdSC",
         "N|202401100000|SC|603|||250|16"},
        {"FD... above: the tariff as written, the excess the rest", "SC", "2,5", "10,00", "16", "FDS",
         "N|202401100000|SC|603|||250|16;N|202401100000|FDS|397||N|100|16"},
        {"FD... on Z above", "Z", "1,5", "5,00", "", "fdz",
         "N|202401100000|Z|200|R-1||150|;N|202401100000|FDZ|300| R-1 |N|100|"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        claims::ActeFSE a;
        a.numActe = 5;
        // The act's date has eight digits; the prestation's has four zeros added for the time,
        // 20240110 becoming 202401100000.
        a.dateActe = QStringLiteral("20240110");
        a.codeSecu = QString::fromUtf8(c.lettre);
        a.coefficient = platform::Variant(QString::fromUtf8(c.coef));
        a.montantEuros = platform::Variant(QString::fromUtf8(c.montant));
        // The tooth sent is the first two characters, "1112" giving "11". With fewer than two, SC
        // sends "00", whereas Z sends what there is, "1" or nothing.
        a.numerosDent = QString::fromUtf8(c.dent);
        a.codeSoin = QString::fromUtf8(c.soin);
        const QString attendu = QString::fromUtf8(c.attendu);
        // A leading "!" marks a refusal. The rest is a piece of the message and not all of it, so
        // a case can check the reason alone or the date and code in front of it.
        if (attendu.startsWith('!')) {
            try {
                CalculePrestationsFSE({a}, tarif, {}, {});
                // Reached when no exception was thrown, that is when an act that must stop the
                // claim was accepted.
                ADD_FAILURE() << "claimed";
            } catch (const ErreurCreationFSE& e) {
                EXPECT_TRUE(e.message().contains(attendu.mid(1))) << e.message().toStdString();
            }
            continue;
        }
        // The first device serves Z below coefficient 16, the second from 16 up. The spaces around
        // " R-1 " are deliberate: a plain Z line and the excess line keep them, while the tariff
        // line of a split fee has the device trimmed.
        const claims::PrestationsFSE r =
            CalculePrestationsFSE({a}, tarif, QStringLiteral(" R-1 "), QStringLiteral("P-2"));
        QStringList vu;
        for (const auto& p : r.prestations) vu << resume(p);
        // Joining the lines checks their number and order too: the tariff must come before the
        // excess.
        EXPECT_EQ(vu.join(';'), attendu);
        // An act split into two prestations is still listed once, since this list says which acts
        // to validate.
        EXPECT_EQ(r.actes, std::vector<long long>{5});  // the act claimed is the one validated
        for (const auto& p : r.prestations) {
            EXPECT_EQ(p.lieuExecution, "0");
            EXPECT_EQ(p.quantite, "1");
            EXPECT_EQ(p.codeJustifTM, "0");
        }
    }
}

TEST(PrestationsOfAClaim, AKeyLetterWhoseTariffIsNotSetStopsTheClaimNamingEachLetterOnce) {
    // A new practice: its key letters at 0 (HN, out of the nomenclature, and SC too).
    const claims::TarifLettreCle tarif = [](const QString& l) -> std::optional<platform::Variant> {
        // A null value is refused like a 0, with the same message; it is not taken for a letter
        // missing from the table.
        if (l.toUpper() == "Z") return platform::Variant::null();  // a value never filled
        // D is the one letter with a tariff, so the case with several letters must name SC and SPR
        // and leave D out.
        return platform::Variant(l.toUpper() == "D" ? 2.0 : 0.0);
    };
    auto acte = [](const char* lettre, const char* coef, const char* montant, const char* soin) {
        claims::ActeFSE a;
        a.numActe = 7;
        a.dateActe = QStringLiteral("20240110");
        a.codeSecu = QString::fromLatin1(lettre);
        a.coefficient = platform::Variant(QString::fromLatin1(coef));
        a.montantEuros = platform::Variant(QString::fromLatin1(montant));
        a.codeSoin = QString::fromLatin1(soin);
        return a;
    };
    // The end of the message when one letter is named. With several the wording turns to the
    // plural ("leur prix"), so that case is written out in full.
    const QString fin = QStringLiteral(" Saisissez son prix en euros dans le menu Fichiers --> Lettres clés.");
    const struct {
        const char* cas;
        // "SC" and "sc" are one letter and are named once, in the order met. HN at its own fee
        // needs no tariff, but with the code FDH the fee has to be split at the tariff, so HN then
        // needs one like the others.
        std::vector<claims::ActeFSE> actes;
        QString refus;  // empty: claimed
    } cas[] = {
        {"a 700 EUR crown with an excess code", {acte("SPR", "50", "700,00", "FDA12")},
         "Impossible de créer la FSE : la lettre clé « SPR » n'a pas de tarif." + fin},
        {"a plain act, its qualifier needs the tariff", {acte("SC", "12", "28,92", "SC12")},
         "Impossible de créer la FSE : la lettre clé « SC » n'a pas de tarif." + fin},
        {"a tariff never filled", {acte("Z", "15", "19,95", "Z15")},
         "Impossible de créer la FSE : la lettre clé « Z » n'a pas de tarif." + fin},
        {"several letters, each named once",
         {acte("SC", "12", "28,92", "SC12"), acte("D", "3", "6,00", "D3"), acte("sc", "5", "12,05", "SC5"),
          acte("SPR", "50", "700,00", "FDA12")},
         "Impossible de créer la FSE : les lettres clés « SC » et « SPR » n'ont pas de tarif. Saisissez leur prix en "
         "euros dans le menu Fichiers --> Lettres clés."},
        {"HN needs no tariff without an excess code", {acte("HN", "1", "150,00", "HN")}, {}},
        {"HN with an excess code needs it", {acte("HN", "1", "150,00", "FDH")},
         "Impossible de créer la FSE : la lettre clé « HN » n'a pas de tarif." + fin},
        {"an act left out needs none", {acte("", "", "28,92", "IMPL"), acte("D", "3", "6,00", "D3")}, {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        try {
            const claims::PrestationsFSE r = CalculePrestationsFSE(c.actes, tarif, {}, {});
            // Getting this far means the claim was accepted, which is right for the cases without
            // a refusal text.
            EXPECT_TRUE(c.refus.isEmpty()) << "claimed";
            EXPECT_FALSE(r.prestations.empty());
        } catch (const ErreurCreationFSE& e) {
            // Compared whole, not by a piece, so a letter named twice or one too many fails. An
            // unexpected refusal fails here as well, against the empty text.
            EXPECT_EQ(e.message(), c.refus);
        }
    }
}

TEST(PrestationsOfAClaim, DatesOfPrescriptionAndPriorAgreementComeFromTheFirstClaimedAct) {
    const claims::TarifLettreCle tarif = [](const QString& l) -> std::optional<platform::Variant> {
        // "MTD" alone is missing from the table; the other letters are worth 2,00.
        return l == "MTD" ? std::nullopt : std::optional<platform::Variant>(platform::Variant(2.0));
    };
    auto acte = [](long long n, const char* date, const char* lettre, const char* coef) {
        claims::ActeFSE a;
        a.numActe = n;
        a.dateActe = QString::fromLatin1(date);
        a.codeSecu = QString::fromLatin1(lettre);
        a.coefficient = platform::Variant(QString::fromLatin1(coef));
        a.montantEuros = platform::Variant(QStringLiteral("50"));
        // The act's code copies the key letter, so the act without a letter has no code either.
        // That is why it is reported as typed without a catalogue code and is named by its label,
        // "Soin".
        a.codeSoin = a.codeSecu;
        a.libelle = QStringLiteral("Soin");
        return a;
    };
    // An act left out first (no key letter), then a care act, then two acts subject to prior agreement.
    const claims::PrestationsFSE r = CalculePrestationsFSE(
        {acte(1, "20240102", "", ""), acte(2, "20240103", "SC", "12"), acte(3, "20240104", "SPR", "30"),
         acte(4, "20240105", "PRO", "30"), acte(2, "20240103", "SC", "12")},
        tarif, {}, {});
    // Acts come in date order and the one of 2 January is left out, so the first claimed act is SC
    // on the 3rd.
    EXPECT_EQ(r.datePresc, QStringLiteral("20240103"));
    // The date of request is also that of the first claimed act, the 3rd, and not that of SPR, the
    // first act subject to prior agreement, on the 4th.
    EXPECT_EQ(r.dateDemandeEP, QStringLiteral("20240103"));
    // Only the claimed acts are validated; the one left out is named.
    EXPECT_EQ(r.actes, (std::vector<long long>{2, 3, 4}));
    EXPECT_EQ(r.laissesDeCote, QStringList{"02/01/2024, « Soin » : acte saisi sans code du fichier des actes, donc "
                                           "sans lettre clé"});
    // Without an act subject to prior agreement there is no date of request.
    EXPECT_FALSE(CalculePrestationsFSE({acte(2, "20240103", "SC", "12")}, tarif, {}, {}).dateDemandeEP);
    // A fixed-price letter that the key-letter table lacks stops the creation.
    try {
        // The letter is not in the table at all, so even a fixed-price act stops the claim, unlike
        // HN at 0 in the test above.
        CalculePrestationsFSE({acte(9, "20240103", "MTD", "1")}, tarif, {}, {});
        ADD_FAILURE() << "accepted";
    } catch (const ErreurCreationFSE& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("« MTD »"))) << e.message().toStdString();
    }
}

// ---- The button, as a user works it ----

class EssaiFSE : public CreationFSE {
protected:
    // Plays one scenario at the given screen size. Of four acts two must be claimed, SC and D; the
    // act of practitioner "02" and the one still to be done must stay untouched. A refused try
    // comes first, so that whatever it left behind would disturb the accepted one.
    void essai(QSize ecran) {
        const long long sc = acte(de("20240110", "SC", "12", "28,92", "SC12"));
        ActeFeuille d = de("20240111", "D", "3", "6,00", "D3");
        d.dent = QStringLiteral("36");
        const long long dent = acte(d);
        ActeFeuille autre = de("20240111", "C", "1", "23,00", "C1");
        autre.prat = QStringLiteral("02");
        const long long autrePrat = acte(autre);
        ActeFeuille plan = de("20240112", "SC", "12", "28,92", "SC12");
        // An act still to be done is a plan and not care given, so it must not be claimed although
        // patient and practitioner match.
        plan.aFaire = true;
        const long long aFaire = acte(plan);
        HistoBase& m = pret(carteDurand(), ecran);
        // 65280 is 0x00FF00, full green: the light shows that the patient's card has been read.
        EXPECT_EQ(m.akLED1->Color(), 65280);

        // A first try that the service refuses leaves nothing behind for the next one.
        scenario(QStringLiteral("<Reponse fonction=\"%1\"><Code>1</Code><Libelle>Droits non ouverts.</Libelle>"
                                "</Reponse>")
                     .arg(fonctionCreation()));
        clicFSE(m, {QStringLiteral("Impossible de créer la FSE: Droits non ouverts.")});
        EXPECT_FALSE(valideActe(sc));

        ReponseCreation r;
        // The leading zeros must survive: the number is kept as text, in the history as well as in
        // the rows tied to it.
        r.numFse = QStringLiteral("000042");
        PrestationReponse p2;
        p2.code = QStringLiteral("D");
        p2.date = QStringLiteral("202401110000");
        // The reply needs a second prestation for D, since the claim covers two acts and two
        // detail rows are expected below.
        r.prestations.push_back(p2);
        accepte(r);
        clicFSE(m, {QStringLiteral("FSE créée avec succès !")});

        const auto requetes = librairie->de(fonctionCreation());
        // The refused try and the accepted one both reached the service, so the second request is
        // the one to look at.
        ASSERT_EQ(requetes.size(), 2u);
        EXPECT_EQ(requetes[1].selectNodes(QStringLiteral("//StFse/StPrestation")).size(), 2);
        Database fse(fichiers(QStringLiteral("FSE.mdb")));
        auto h = fse.openRecordset(QStringLiteral("select * from histo"));
        ASSERT_TRUE(h.hasCurrentRow());
        EXPECT_EQ(h.field(QStringLiteral("NumFSE")).toText(), "000042");
        EXPECT_EQ(h.field(QStringLiteral("CodePrat")).toText(), "01");
        EXPECT_EQ(h.field(QStringLiteral("NumPatient")).toText(), QString::number(patient));
        // "A" is the patient's first claim letter. The same letter must then be found on the
        // claim, on its acts, in their history and on the patient.
        EXPECT_EQ(h.field(QStringLiteral("LettreValid")).toText(), "A");
        EXPECT_EQ(h.field(QStringLiteral("Etat")).toText(), "Sécurisée");
        EXPECT_EQ(h.field(QStringLiteral("DateEnvoi")).toText(), "20240315");
        // One row after two tries: the refused one recorded nothing.
        EXPECT_EQ(fse.scalar(QStringLiteral("select count(*) from histo")).toLong(), 1);
        EXPECT_EQ(fse.scalar(QStringLiteral("select count(*) from detail where NumFSE = '000042' and CodePrat = '01'"))
                      .toLong(),
                  2);
        EXPECT_EQ(fse.scalar(QStringLiteral("select count(*) from ActesFSE where NumFSE = '000042' and CodePrat = "
                                            "'01' and NumActe in (?, ?)"),
                             {sc, dent})
                      .toLong(),
                  2);
        // The count above finds the two claimed acts under this claim; this one shows that no
        // other act was tied to it.
        EXPECT_EQ(fse.scalar(QStringLiteral("select count(*) from ActesFSE")).toLong(), 2);
        for (long long a : {sc, dent}) {
            EXPECT_TRUE(valideActe(a));
            EXPECT_EQ(lettreActe(a), "A");
            EXPECT_EQ(lettreHisto(a), "A");
        }
        for (long long a : {autrePrat, aFaire}) EXPECT_FALSE(valideActe(a));
        EXPECT_EQ(lettreSS(patient), "A");
        // The working table must be empty again once the claim is recorded.
        EXPECT_EQ(lignes(QStringLiteral("TempFSE.mdb"), QStringLiteral("FSE")), 0);
        // The reply is kept, and the history shows the claim's letter on its acts.
        XmlDocument gardee;
        ASSERT_TRUE(gardee.load(QStringLiteral("C:\\Molvex\\Xml\\FSE.xml")));
        EXPECT_EQ(gardee.textOf(QStringLiteral("//NumFSE")), "000042");
        QString grille;
        // Each cell is followed by "|", so "|A|" matches a cell holding exactly "A" and not a text
        // that merely contains the letter.
        for (int row = 1; row < m.HistoGrid->rows(); ++row)
            for (int col = 0; col < m.HistoGrid->cols(); ++col) grille += m.HistoGrid->textMatrix(row, col) + '|';
        EXPECT_TRUE(grille.contains(QStringLiteral("|A|"))) << grille.toStdString();

        // The window has to be shown and its events processed before the capture, or its contents
        // may not be laid out and painted yet.
        m.show();
        QCoreApplication::processEvents();
        const QString dossier = testsupport::dossierCaptures(QStringLiteral("fsecreate"));
        if (!dossier.isEmpty())
            m.grab().save(dossier + (ecran.width() >= 1024 ? QStringLiteral("/histo-apres-fse.png")
                                                           : QStringLiteral("/histo2-apres-fse.png")));
    }
};

TEST_F(EssaiFSE, TheButtonCreatesTheClaimAndStampsItsActs) { essai(QSize(1024, 768)); }
TEST_F(EssaiFSE, TheSmallWindowsButtonDoesTheSame) { essai(QSize(800, 600)); }

// ---- An act with an excess code, claimed through the button and printed on its receipt ----

TEST_F(CreationFSE, AnExcessActIsClaimedAndReceiptedForItsFeeAtAboveAndBelowTheTariff) {
    // SPR 50 is a tariff of 537,50 (50 x 10,75).
    const struct {
        // For SPR 50 the tariff is 537,50. A fee of 700,00 gives 53750 + 16250 cents; at 537,50
        // there is no excess line, and at 500,00 the fee alone is sent. In all three cases the
        // lines add up to the fee.
        const char* montant;
        const char* facture;
        QStringList montants;  // the request's prestations, in cents
    } cas[] = {
        {"537,50", "537,50 €", {"53750"}},
        {"700,00", "700,00 €", {"53750", "16250"}},
        {"500,00", "500,00 €", {"50000"}},
    };
    // Prepared once for the three rounds. Each creation validates its act, so the next round
    // claims just the act it adds.
    HistoBase& m = pret();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.montant);
        ActeFeuille a = de("20240312", "SPR", "50", QString::fromUtf8(c.montant), "FDA12");
        a.dent = QStringLiteral("36");
        acte(a);
        // Forgets the requests of earlier rounds, so that the check for a single creation request
        // holds in each one.
        librairie->requetes.clear();
        clicFSE(m, {QStringLiteral("FSE créée avec succès !")});
        const auto requetes = librairie->de(fonctionCreation());
        ASSERT_EQ(requetes.size(), 1u);
        QStringList montants;
        for (const XmlNode& p : requetes[0].selectNodes(QStringLiteral("//StFse/StPrestation")))
            montants << p.child(QStringLiteral("Montant")).text();
        EXPECT_EQ(montants, c.montants);

        // The claims history lists the claim for the fee, and its receipt adds up to it.
        services.expectModal(QStringLiteral("frmHistoFSE"), [&](Form& f) {
            // Runs while the history window is open, on the menu click further down; everything
            // that needs the window's grid has to be done in here.
            auto& h = static_cast<frmHistoFSE&>(f);
            const FlexGrid& g = *h.GrilleHistoFSE;
            // 0 is the header row and stands for "not found". The claim sought is the one with the
            // highest number, compared as a number, so that 10 comes after 9.
            int ligne = 0;
            for (int r = 1; r < g.rows(); ++r)
                if (g.textMatrix(r, 0) ==
                    valeur(QStringLiteral("FSE.mdb"), QStringLiteral("select max(clng(NumFSE)) from histo")).toText())
                    ligne = r;
            ASSERT_GT(ligne, 0);
            EXPECT_EQ(g.textMatrix(ligne, 9), QString::fromUtf8(c.facture));
            // Filled with the reason when no receipt can be made, and shown if the check below
            // fails.
            QString manque;
            const auto recu = claims::LitRecuFSE(g.textMatrix(ligne, 0), g.textMatrix(ligne, 1), g.textMatrix(ligne, 4),
                                                 common::LitNumeroPatient(g, ligne, 5), g.textMatrix(ligne, 6),
                                                 g.textMatrix(ligne, 7), &manque);
            ASSERT_TRUE(recu) << manque.toStdString();
            for (const auto& [nom, v] : recu->signets)
                if (nom == QLatin1String("MontantTotal")) {
                    EXPECT_EQ(v, QString::fromUtf8(c.facture));
                }
            // Adds the receipt's lines in whole cents to avoid rounding: "537,50 €" loses its sign
            // and its comma and reads 53750. The sum is then written back with two digits after
            // the comma, 70000 giving "700,00 €".
            long long centimes = 0;
            for (const QStringList& l : recu->lignes)
                centimes += QString(l[4]).remove(QStringLiteral(" €")).remove(u',').toLongLong();
            EXPECT_EQ(QStringLiteral("%1,%2 €").arg(centimes / 100).arg(centimes % 100, 2, 10, QLatin1Char('0')),
                      QString::fromUtf8(c.facture));
            // The receipt itself, for review.
            const QString ecrans = qEnvironmentVariable("MOLVEX_SCREENS");
            // Runs when a folder for captures is given, and for the one fee split in two, whose
            // receipt shows both lines.
            if (!ecrans.isEmpty() && c.montants.size() == 2) {
                // This setting, the PDF converter and the printer are shared by the whole program.
                // They are replaced for the time of this printing and put back afterwards, so that
                // later tests don't inherit them.
                EtatPraticien.PratWord = true;
                platform::word::WordDocument::setPdfConverter([](const QString&, const QString& p, QString*) {
                    // Writes just a PDF header, enough for the conversion to leave a file; the
                    // printer replaced below accepts it without printing.
                    QFile f(p);
                    return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
                });
                platform::print::setPdfFilePrinter([](const QString&, int, QString*) { return true; });
                // The receipt is made for the grid's current row, so that row is chosen first.
                h.GrilleHistoFSE->setRow(ligne);
                services.expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
                EXPECT_TRUE(claims::ImprimeRecuFSE(*h.GrilleHistoFSE));
                platform::word::WordDocument::setPdfConverter({});
                platform::print::setPdfFilePrinter({});
                EtatPraticien.PratWord = false;
                const QDir word(platform::fs::nativePath(EtatChemins.CheminProgramme + QStringLiteral("\\Word")));
                for (const QString& n : word.entryList({QStringLiteral("RecuFSE*.docx")}))
                    QFile::copy(word.filePath(n), ecrans + QStringLiteral("/RecuFSE-depassement.docx"));
            }
            // Closes the modal window; without it the menu click would not return.
            h.cmd_sortie->click();
        });
        m.menuVisuFSE->click();
        services.verify();
    }
}

// ---- The key letters' tariffs, as the stand-in is asked and the claim recorded ----

// The request's prestations ("code|amount|qualifier") and the claim's detail rows ("code|amount|refund").
QStringList prestationsDe(const XmlDocument& requete) {
    // Keeps the order of the request, so a comparison also checks that the excess follows its
    // tariff line.
    QStringList r;
    for (const XmlNode& p : requete.selectNodes(QStringLiteral("//StFse/StPrestation")))
        r << QStringList{p.child(QStringLiteral("Code")).text(), p.child(QStringLiteral("Montant")).text(),
                         p.child(QStringLiteral("QualifDepense")).text()}
                 .join('|');
    return r;
}
QStringList detailDe(const QString& numFse) {
    QStringList r;
    // Reads in rowid order, the order in which the rows were written, so the detail can be
    // compared line by line with the request.
    Database fse(fichiers(QStringLiteral("FSE.mdb")));
    fse.forEachRow(QStringLiteral("select Code, Montant, MontantRemboursable from detail where NumFSE = ? order by "
                                  "rowid"),
                   {numFse}, [&](const platform::db::Row& l) { r << l.text(0) + '|' + l.text(1) + '|' + l.text(2); });
    return r;
}

TEST_F(CreationFSE, AKeyLetterLeftAtZeroIsRefusedUntilItsTariffIsSetInTheKeyLetterWindow) {
    tarif(QStringLiteral("SPR"), 0.0);  // as a new practice ships it
    ActeFeuille couronne = de("20240312", "SPR", "50", "700,00", "FDA12");
    couronne.dent = QStringLiteral("36");
    const long long a = acte(couronne);
    HistoBase& m = pret();
    services.expectMsgBox(QStringLiteral("Impossible de créer la FSE : la lettre clé « SPR » n'a pas de tarif. "
                                         "Saisissez son prix en euros dans le menu Fichiers --> Lettres clés."));
    m.Btn_FSE->click();
    services.verify();
    // The refusal is the single box shown: a success box after it would bring the count to two.
    EXPECT_EQ(services.shownBoxes().size(), 1u) << "no success told";
    EXPECT_TRUE(librairie->de(fonctionCreation()).empty()) << "nothing asked of the service";
    EXPECT_EQ(lignes(QStringLiteral("FSE.mdb"), QStringLiteral("histo")), 0);
    EXPECT_EQ(lignes(QStringLiteral("FSE.mdb"), QStringLiteral("detail")), 0);
    // The act stays open, which lets the very same act be claimed further down once the tariff is
    // set.
    EXPECT_FALSE(valideActe(a));
    EXPECT_EQ(lettreSS(patient), "");

    // The tariff typed where the message says: the crown is claimed for its tariff and its excess.
    services.expectModal(QStringLiteral("GesCodeSS"), [](Form& f) {
        auto& w = static_cast<acts::GesCodeSS&>(f);
        // The letter's place among the window's twenty rows is not assumed; its row is found by
        // its text.
        for (int i = 0; i < 20; ++i)
            if (w.CodeSS(i)->text() == QStringLiteral("SPR")) w.MtCodeSS(i)->setText(QStringLiteral("10,75"));
        w.cmdValider->click();
    });
    m.codess->click();
    services.verify();
    clicFSE(m, {QStringLiteral("FSE créée avec succès !")});
    const auto requetes = librairie->de(fonctionCreation());
    ASSERT_EQ(requetes.size(), 1u);
    // 50 x 10,75 = 537,50 for SPR, and the remaining 162,50 goes under the act's own code, FDA.
    EXPECT_EQ(prestationsDe(requetes[0]), (QStringList{"SPR|53750|", "FDA|16250|N"}));
    const QString numFse = valeur(QStringLiteral("FSE.mdb"), QStringLiteral("select NumFSE from histo")).toText();
    // Amounts are stored without trailing zeros, "700" here and "537,5" in the detail, so these
    // texts differ from what the windows display.
    EXPECT_EQ(valeur(QStringLiteral("FSE.mdb"), QStringLiteral("select MontantFacture from histo")).toText(), "700");
    // 70 % of 537,50. The excess brings no refund, so the claim's refund equals that of its SPR
    // line.
    EXPECT_EQ(valeur(QStringLiteral("FSE.mdb"), QStringLiteral("select MontantRemboursable from histo")).toText(),
              "376,25");
    EXPECT_EQ(detailDe(numFse), (QStringList{"SPR|537,5|376,25", "FDA|162,5|0,00"}));
    EXPECT_TRUE(valideActe(a));
}

TEST_F(CreationFSE, ATariffThatIsNotWholeCentsIsClaimedAsTheActsAmountWasWritten) {
    // SC 2,5 x 2,41 = 6,025 and Z 1,5 x 1,33 = 1,995: the act window writes 6,03 and 2,00.
    const struct {
        // Comparing 6,03 with the raw product 6,025 would find an excess of half a cent and
        // wrongly mark the act "E". The tariff is rounded to the cent first, so 6,03 is at the
        // tariff and 6,04 above it. With an excess code 10,00 splits into 6,03 and 3,97, which
        // still add up to the fee.
        const char *lettre, *coef, *montant, *soin;
        QStringList prestations;  // "code|cents|qualifier"
        // The refund is 70 % rounded to the cent: 6,03 gives 4,221, so 4,22; 6,04 gives 4,228, so
        // 4,23. The excess line gets none.
        QStringList detail;       // "code|euros|refund"
    } cas[] = {
        {"SC", "2,5", "6,03", "SC", {"SC|603|"}, {"SC|6,03|4,22"}},
        {"SC", "2,5", "6,04", "SC", {"SC|604|E"}, {"SC|6,04|4,23"}},
        {"Z", "1,5", "2,00", "Z", {"Z|200|"}, {"Z|2|1,40"}},
        {"SC", "2,5", "6,03", "FDS", {"SC|603|"}, {"SC|6,03|4,22"}},
        {"SC", "2,5", "10,00", "FDS", {"SC|603|", "FDS|397|N"}, {"SC|6,03|4,22", "FDS|3,97|0,00"}},
    };
    // The five acts go into one claim, so the expected lines are strung together in the order in
    // which the acts are stored.
    QStringList prestations, detail;
    for (const auto& c : cas) {
        acte(de("20240312", QString::fromLatin1(c.lettre), QString::fromLatin1(c.coef), QString::fromUtf8(c.montant),
                QString::fromLatin1(c.soin)));
        prestations << c.prestations;
        detail << c.detail;
    }
    HistoBase& m = pret();
    clicFSE(m, {QStringLiteral("FSE créée avec succès !")});
    const auto requetes = librairie->de(fonctionCreation());
    ASSERT_EQ(requetes.size(), 1u);
    EXPECT_EQ(prestationsDe(requetes[0]), prestations);
    const QString numFse = valeur(QStringLiteral("FSE.mdb"), QStringLiteral("select NumFSE from histo")).toText();
    EXPECT_EQ(detailDe(numFse), detail);
    // The claim is the acts' amounts, to the cent.
    EXPECT_EQ(valeur(QStringLiteral("FSE.mdb"), QStringLiteral("select MontantFacture from histo")).toText(), "30,1");
}

TEST_F(CreationFSE, AHalfCoefficientIsClaimedToTheCentAndAnActWithoutKeyLetterStaysOpen) {
    tarif(QStringLiteral("SC"), 19.02);  // SC 0,5 is 9,51
    const long long demi = acte(de("20240312", "SC", "0,5", "9,51", "SC"));
    // Z 4 x 1,33 = 5,32 is at its tariff, so it goes out as one line.
    const long long radio = acte(de("20240312", "Z", "4", "5,32", "RETRO"));
    // Has neither key letter nor coefficient: it is left out and named, but does not stop the two
    // other acts.
    const long long implant = acte(de("20240312", "", "", "800,00", "IMPL"));
    HistoBase& m = pret();
    // The stand-in answers for what it was sent: its prestations, refunds and totals.
    clicFSE(m, {QStringLiteral("FSE créée avec succès !\nCes actes, sans lettre clé, n'y figurent pas et restent à "
                               "valider :\n12/03/2024, « IMPL » : acte sans lettre clé")});
    const auto requetes = librairie->de(fonctionCreation());
    ASSERT_EQ(requetes.size(), 1u);
    QStringList envoye;
    for (const XmlNode& p : requetes[0].selectNodes(QStringLiteral("//StFse/StPrestation")))
        envoye << p.child(QStringLiteral("Code")).text() + '|' + p.child(QStringLiteral("Montant")).text() + '|' +
                      p.child(QStringLiteral("Coefficient")).text();
    // The coefficients are in hundredths, 0,5 as 50 and 4 as 400; a cut to whole numbers would
    // have sent 0 for the first.
    EXPECT_EQ(envoye, (QStringList{"SC|951|50", "Z|532|400"}));
    const QString numFse = valeur(QStringLiteral("FSE.mdb"), QStringLiteral("select NumFSE from histo")).toText();
    // 70 % of 9,51 is 6,657 and of 5,32 is 3,724, each rounded to the cent.
    EXPECT_EQ(detailDe(numFse), (QStringList{"SC|9,51|6,66", "Z|5,32|3,72"}));
    // The 50 sent to the service is turned back into 0,5 before it is stored.
    EXPECT_EQ(valeur(QStringLiteral("FSE.mdb"), QStringLiteral("select Coefficient from detail where Code = 'SC'"))
                  .toText(),
              "0,5");
    // 9,51 + 5,32; the 800,00 of the act left out must not be in the total.
    EXPECT_EQ(valeur(QStringLiteral("FSE.mdb"), QStringLiteral("select MontantFacture from histo")).toText(), "14,83");
    for (long long a : {demi, radio}) {
        EXPECT_TRUE(valideActe(a));
        EXPECT_EQ(lettreActe(a), "A");
    }
    // Neither validated nor given the claim's letter, so the act can still be dealt with later.
    EXPECT_FALSE(valideActe(implant));
    EXPECT_EQ(lettreActe(implant), "");
    EXPECT_EQ(compte(QStringLiteral("FSE.mdb"), QStringLiteral("select count(*) from ActesFSE")), 2);
}

// ---- The request the service receives ----

QStringList enfants(const XmlNode& n) {
    QStringList r;
    // A child that has children of its own is shown as "name=" with nothing after it. This keeps a
    // list to one level; nested nodes are checked separately by their path.
    for (const XmlNode& c : n.children()) r << c.name() + '=' + (c.children().isEmpty() ? c.text() : QString());
    return r;
}

TEST_F(CreationFSE, TheRequestCarriesTheCardsAndTheActsInItsNodes) {
    // The patient's record has one mutual insurer and the card has 99999997. The request must
    // carry the record's number, while the card's universal coverage sets the direct payment to 3.
    executeSql(QStringLiteral("Patient.mdb"),
               QStringLiteral("update TabPat set IdMutuelle = '12345678' where Cptid = ?"), {patient});
    ActeFeuille spr = de("20240105", "SPR", "30", "400,00", "IC67");
    spr.dent = QStringLiteral("36");
    const long long premier = acte(spr);
    acte(de("20240106", "SC", "12", "28,92", "SC12"));
    HistoBase& m = pret(carteDurand(QStringLiteral("99999997")));
    accepte(ReponseCreation{});
    clicFSE(m, {QStringLiteral("FSE créée avec succès !")});
    const auto requetes = librairie->de(fonctionCreation());
    ASSERT_EQ(requetes.size(), 1u);
    const XmlDocument& q = requetes[0];
    EXPECT_EQ(q.textOf(QStringLiteral("//IdLecteur")), "L1");
    // The lists compare the order of the nodes as well as their values, so a node moved within the
    // request fails too.
    EXPECT_EQ(enfants(q.selectSingleNode(QStringLiteral("//StPS"))),
              (QStringList{"TypeCarte=0", "TypeIdentNat=8", "IdentNat=10001234567", "CodeCivil=DR", "Nom=MARTIN",
                           "Prenom=Claire", "StSituation="}));
    EXPECT_EQ(q.textOf(QStringLiteral("//StPS/StSituation/NumIdentFact")), "F01");
    EXPECT_EQ(enfants(q.selectSingleNode(QStringLiteral("//StVitale"))),
              (QStringList{"StBenefZone=", "TypeCarte=0", "TypeImmat=A", "NumImmat=180067512345678", "CodeRegime=01",
                           "CaisseGest=011", "CentreGest=0101", "CodeGest=10"}));
    EXPECT_EQ(q.textOf(QStringLiteral("//StVitale/StBenefZone/Prenom")), "Paul");
    EXPECT_EQ(q.textOf(QStringLiteral("//StMutuelle/IdentMutuelle")), "12345678");
    EXPECT_EQ(q.textOf(QStringLiteral("//TiersPayant")), "3");  // universal coverage on the card
    EXPECT_EQ(q.textOf(QStringLiteral("//CodeAccordEP")), "4");
    // The date of the first claimed act, SPR on 5 January, and not that of SC on the 6th.
    EXPECT_EQ(q.textOf(QStringLiteral("//DatePresc")), "20240105");
    EXPECT_EQ(q.textOf(QStringLiteral("//DateDemandeEP")), "20240105");
    const auto prestations = q.selectNodes(QStringLiteral("//StFse/StPrestation"));
    ASSERT_EQ(prestations.size(), 2);
    // SPR 30 has a tariff of 322,50: at 400,00 without an excess code the whole fee stays on one
    // line, with the qualifier "D".
    EXPECT_EQ(enfants(prestations[0]),
              (QStringList{"SoumisEP=O", "DateExecution=202401050000", "LieuExecution=0", "Code=SPR", "Montant=40000",
                           "IdentAppareil=", "QualifDepense=D", "Coefficient=3000", "Quantite=1", "DentTraitee=36",
                           "CodeJustifTM=0"}));
    EXPECT_EQ(prestations[1].child(QStringLiteral("Code")).text(), "SC");
    EXPECT_TRUE(valideActe(premier));
}

TEST_F(CreationFSE, WithoutACardImageTheRecordIsTheBeneficiaryAndNoDirectPaymentIsForced) {
    // The record's social security number is made to differ from the card's, so the request shows
    // which of the two it was built from. The insurer number is the one that gave direct payment 3
    // when it came from the card; on the record alone it must leave it at 1.
    executeSql(
        QStringLiteral("Patient.mdb"),
        QStringLiteral("update TabPat set IdMutuelle = '99999997', NumeroSS = '180067599999999' where Cptid = ?"),
        {patient});
    const long long sc = acte(de("20240110", "SC", "12", "28,92", "SC12"));
    HistoBase& m = pret();
    // The light stays green from the last display while the image is gone.
    ASSERT_TRUE(QFile::remove(platform::fs::nativePath(common::CheminImageCarte(QString::number(patient)))));
    ReponseCreation degradee;
    // The service's security mode decides the recorded state: "2" gives "Dégradée", where the
    // default reply's "3" gives "Sécurisée".
    degradee.modeSecur = QStringLiteral("2");
    accepte(degradee);
    clicFSE(m, {QStringLiteral("FSE créée avec succès !")});
    const auto requetes = librairie->de(fonctionCreation());
    ASSERT_EQ(requetes.size(), 1u);
    const XmlDocument& q = requetes[0];
    // Without the image there is no regime or fund to send, so the node is reduced to the number
    // and the beneficiary.
    EXPECT_EQ(enfants(q.selectSingleNode(QStringLiteral("//StVitale"))),
              (QStringList{"NumImmat=180067599999999", "StBenefZone="}));
    EXPECT_EQ(q.textOf(QStringLiteral("//StVitale/StBenefZone/NomPatro")), "DURAND");
    EXPECT_EQ(q.textOf(QStringLiteral("//StVitale/StBenefZone/Prenom")), "Paul");
    // The birth date takes the same twelve-digit form as the execution dates, with four zeros for
    // the time.
    EXPECT_EQ(q.textOf(QStringLiteral("//StVitale/StBenefZone/DateNaissance")), "198006150000");
    EXPECT_EQ(q.textOf(QStringLiteral("//StMutuelle/IdentMutuelle")), "99999997");
    EXPECT_EQ(q.textOf(QStringLiteral("//TiersPayant")), "1");
    EXPECT_TRUE(valideActe(sc));
    EXPECT_EQ(valeur(QStringLiteral("FSE.mdb"), QStringLiteral("select Etat from histo")).toText(), "Dégradée");
}

// ---- Refusals: the message, and nothing changed ----

struct Refus {
    // Also used to make the test's name, so two cases must not share the same text.
    const char* cas;
    std::function<void(CreationFSE&)> prepare;  // after the main window and the cards are ready
    // Pieces of the boxes expected on the click.
    std::vector<QString> messages;
    // When false, the refusal must come before any creation request: the service must not hold a
    // claim that the practice knows nothing of.
    bool envoyee = false;  // the request reached the service
    // nullopt plays a patient whose card has not been read.
    std::optional<VitaleCard> carte = carteDurand();
};

// The preparations are free functions that receive the base fixture, so they cast it to this class
// to reach the helpers, which are public for that reason. The cast is valid because these cases
// run under this fixture alone.
class RefusFSE : public CreationFSE, public ::testing::WithParamInterface<Refus> {
public:
    // For the cases' preparations.
    void sql(const QString& base, const QString& texte) { executeSql(base, texte, {patient}); }
    void force(const QString& entree) { scenario(entree); }
    // Overwrites the image that pret() has put in place for the patient, so it has to be called
    // after it.
    void remplaceImage(const QByteArray& contenu) {
        QFile f(platform::fs::nativePath(common::CheminImageCarte(QString::number(patient))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }
    // Adds an act on the same day as the valid SC of each case. One act that can't be claimed must
    // stop the whole claim, the valid act included.
    long long acteDe(const char* lettre, const char* coef, const char* montant, const char* soin) {
        return acte(de("20240110", lettre, coef, montant, soin));
    }
};

TEST_P(RefusFSE, TellsWhyAndChangesNothing) {
    const Refus& c = GetParam();
    const long long sc = acte(de("20240110", "SC", "12", "28,92", "SC12"));
    HistoBase& m = pret(c.carte);
    // Set before the preparation, so that a case can put its own reply in its place. In the other
    // cases an acceptance stands ready: a request sent by mistake would succeed and leave rows
    // that the checks below find.
    accepte(ReponseCreation{});
    c.prepare(*this);
    // Read after the preparation, which may change the patient's record; what counts is that the
    // click changes nothing.
    const QString avant = lettreSS(patient);
    for (const QString& t : c.messages) services.expectMsgBox(t);
    m.Btn_FSE->click();
    services.verify();
    EXPECT_EQ(librairie->de(fonctionCreation()).size(), c.envoyee ? 1u : 0u);
    EXPECT_FALSE(valideActe(sc));
    EXPECT_EQ(lettreHisto(sc), "");
    EXPECT_EQ(lettreSS(patient), avant);
    EXPECT_EQ(lignes(QStringLiteral("FSE.mdb"), QStringLiteral("histo")), 0);
    EXPECT_EQ(lignes(QStringLiteral("FSE.mdb"), QStringLiteral("detail")), 0);
    EXPECT_EQ(lignes(QStringLiteral("FSE.mdb"), QStringLiteral("ActesFSE")), 0);
    // The working table too must be empty, whatever the stage at which the creation stopped.
    EXPECT_EQ(lignes(QStringLiteral("TempFSE.mdb"), QStringLiteral("FSE")), 0);
    // The reply is kept when a claim is recorded; a refusal must not leave one that could pass for
    // a claim.
    EXPECT_FALSE(platform::fs::fileExists(QStringLiteral("C:\\Molvex\\Xml\\FSE.xml")));
}

const QString kIntrouvable = QStringLiteral("Impossible de créer la FSE : Bénéficiaire introuvable ! ");

INSTANTIATE_TEST_SUITE_P(
    CreationFSE, RefusFSE,
    ::testing::Values(
        Refus{"red light",
              [](CreationFSE&) {},
              {QStringLiteral("Impossible de créer la FSE : Il faut d'abord lire la Carte Vitale ! ")},
              false,
              std::nullopt},
        Refus{"malformed card image",
              [](CreationFSE& t) { static_cast<RefusFSE&>(t).remplaceImage("<Reponse><Str"); },
              {kIntrouvable}},
        Refus{"empty birth date",
              [](CreationFSE& t) {
                  // The card image stays intact: an empty birth date on the record is enough for
                  // the beneficiary not to be found.
                  static_cast<RefusFSE&>(t).sql(QStringLiteral("Patient.mdb"),
                                                QStringLiteral("update TabPat set DateNais = '' where Cptid = ?"));
              },
              {kIntrouvable}},
        Refus{
            "reader not set up",
            [](CreationFSE& t) {
                // Four underscores, an input mask left unfilled, count as no reader number.
                executeSql(QStringLiteral("teletrans.mdb"), QStringLiteral("update Teletrans set Lecteur = '____'"));
            },
            {QStringLiteral("Vous n'avez pas parametré votre N° de lecteur dans le paramétrage praticien standard!")}},
        Refus{"billing identifier Null",
              [](CreationFSE&) {
                  // The field is Null and not an empty text; it must be read as "nothing chosen".
                  executeSql(QStringLiteral("teletrans.mdb"), QStringLiteral("update Teletrans set NumFact = Null"));
              },
              {QStringLiteral("Veuillez sélectionner un identifiant de facturation dans Utilitaires --> Paramétrage "
                              "Praticien --> Standard")}},
        Refus{"no act",
              [](CreationFSE& t) {
                  // Turns the patient's acts into plans, the valid SC included, so nothing is left
                  // to claim.
                  static_cast<RefusFSE&>(t).sql(QStringLiteral("Actes.mdb"),
                                                QStringLiteral("update Actes set AFaire = True where NumPatient = ?"));
              },
              {QStringLiteral("Aucun acte non validé pour crééer une FSE !")}},
        Refus{"refused by the service",
              [](CreationFSE& t) {
                  // A code other than 0 is a refusal, and the service's own text is shown to the
                  // user as it is.
                  static_cast<RefusFSE&>(t).force(
                      QStringLiteral("<Reponse fonction=\"*\"><Code>0211001000000</Code>"
                                     "<Libelle>Carte Vitale en opposition.</Libelle>"
                                     "</Reponse>"));
              },
              {QStringLiteral("Impossible de créer la FSE: Carte Vitale en opposition.")},
              true},
        Refus{"the library fails",
              [](CreationFSE& t) {
                  // Here the call itself fails, so there is no text to repeat and the message
                  // gives the result code instead.
                  static_cast<RefusFSE&>(t).force(
                      QStringLiteral("<Reponse fonction=\"*\"><Resultat>-12</Resultat></Reponse>"));
              },
              {QStringLiteral("Impossible de créer la FSE: le service de télétransmission n'a pas répondu (code -12)")},
              true},
        Refus{"refused without a text",
              [](CreationFSE& t) {
                  // Refused with an empty text: the message says so and gives the code, so the
                  // user is not left with a blank reason.
                  static_cast<RefusFSE&>(t).force(
                      QStringLiteral("<Reponse fonction=\"*\"><Code>1</Code><Libelle/></Reponse>"));
              },
              {QStringLiteral("Impossible de créer la FSE: le service de télétransmission l'a refusée sans en donner "
                              "le motif (code « 1 »).")},
              true},
        Refus{"a key letter not in the table",
              [](CreationFSE& t) { static_cast<RefusFSE&>(t).acteDe("MTD", "1", "30,00", "MTD"); },
              {QStringLiteral("10/01/2024, « MTD » : la lettre clé « MTD » n'est pas dans la table des lettres "
                              "clés")}},
        Refus{"an act that cannot be claimed beside one that can",
              [](CreationFSE& t) { static_cast<RefusFSE&>(t).acteDe("SC", "0", "28,92", "SC0"); },
              {QStringLiteral("Impossible de créer la FSE : ces actes ne peuvent pas y figurer, et aucun acte n'a été "
                              "validé.\n10/01/2024, « SC0 » : coefficient « 0 » : une FSE ne porte que des "
                              "coefficients positifs\nCorrigez ces actes dans l'historique du patient, puis créez la "
                              "FSE.")}},
        Refus{"a key letter whose tariff is not set",
              [](CreationFSE&) { tarif(QStringLiteral("SC"), 0.0); },
              {QStringLiteral("Impossible de créer la FSE : la lettre clé « SC » n'a pas de tarif. Saisissez son prix "
                              "en euros dans le menu Fichiers --> Lettres clés.")}},
        Refus{"an amount that is no number",
              [](CreationFSE& t) { static_cast<RefusFSE&>(t).acteDe("HN", "1", "trente", "HN"); },
              {QStringLiteral("« HN » : montant « trente » qui n'est pas un nombre")}},
        Refus{"the request template missing",
              [](CreationFSE&) {
                  // The request is built from this template, so without it the creation stops
                  // before anything is sent.
                  QFile::remove(platform::fs::nativePath(QStringLiteral("C:\\Molvex\\Xml\\creer_FSE.xml")));
              },
              {QStringLiteral("le modèle de requête")}},
        Refus{"the practitioner's situation not on his card",
              [](CreationFSE&) {
                  // The identifier is filled in, unlike the Null case above, but the
                  // practitioner's card has no situation under it.
                  executeSql(QStringLiteral("teletrans.mdb"), QStringLiteral("update Teletrans set NumFact = 'F77'"));
              },
              {QStringLiteral("l'identifiant de facturation « F77 » n'est pas sur la carte du praticien")}}),
    [](const ::testing::TestParamInfo<Refus>& i) {
        // Test names may hold letters, digits and underscores, so the other characters are
        // replaced: "red light" becomes "red_light".
        QString n = QString::fromLatin1(i.param.cas);
        n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return n.toStdString();
    });

TEST_F(CreationFSE, APatientWithoutRecordIsRefusedBeforeTheRequest) {
    pret();
    services.expectMsgBox(QStringLiteral("Le patient n° 99999 n'existe plus : il a été supprimé sur un autre poste."));
    // Called directly, since the window could not have such a patient selected. The result 1 goes
    // with the refusal.
    EXPECT_EQ(claims::CreeFSE(testsupport::NumeroPatientTest(99999), QStringLiteral("01"), {}, false), 1);
    services.verify();
    // No request of any kind, not merely no creation.
    EXPECT_TRUE(librairie->requetes.isEmpty());
}

}  // namespace

// ---- A database that refuses the write once the service has accepted ----

class LectureSeuleFSE : public CreationFSE {
protected:
    static QByteArray contenu(const QString& chemin) {
        QFile f(platform::fs::nativePath(chemin));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QList<QByteArray> bases() const {
        // Connections are closed first, so that the bytes read are what is really on disk.
        Database::releaseAll();
        QList<QByteArray> r;
        // The order matters: the comparison further down drops the third file by its position.
        for (const QString& b : {Bases::Patient(), Bases::Actes(), common::BasesPoste::ActesEffectues(), Bases::FSE()})
            r << contenu(b);
        return r;
    }
};

// The service has accepted the claim but the workstation cannot record it. The claim must then be
// withdrawn from the service, and the files compared byte for byte with their state before the
// click. The three rounds cover a withdrawal that succeeds, one that fails, and a patient deleted
// in the meantime.
TEST_F(LectureSeuleFSE, EveryFileStaysAsItWasAndTheClaimIsWithdrawn) {
    const QString supprimeAilleurs =
        QStringLiteral("Le patient n° %1 n'existe plus : il a été supprimé sur un autre poste.").arg(patient);
    const struct {
        QString base;  // made read-only while the service creates the claim; none: the patient deleted instead
        QString suppression;  // the service's answer to the withdrawal
        const char* message;
    } cas[] = {
        {Bases::FSE(), QStringLiteral("<Code>0</Code><Libelle>FSE supprimée.</Libelle>"),
         "Elle a été annulée auprès du service de télétransmission ; aucun acte n'a été validé."},
        {Bases::Actes(), QStringLiteral("<Code>30</Code><Libelle>FSE inconnue.</Libelle>"),
         "Son annulation auprès du service de télétransmission a échoué (FSE inconnue.) : supprimez-la depuis le "
         "Bureau"},
        // Another workstation deletes the patient meanwhile: the one sentence, then what became of his claim
        // (last: he is gone afterwards).
        {QString(), QStringLiteral("<Code>0</Code><Libelle>FSE supprimée.</Libelle>"),
         "\nLa FSE n° 77 n'a pas été enregistrée sur ce poste.\nElle a été annulée auprès du service de "
         "télétransmission ; aucun acte n'a été validé."},
    };
    const long long sc = acte(de("20240110", "SC", "12", "28,92", "SC12"));
    HistoBase& m = pret();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.base.toStdString());
        ReponseCreation r;
        r.numFse = QStringLiteral("77");
        // Two replies are prepared, one to the creation and one to the withdrawal, so that each
        // round chooses how the withdrawal ends.
        scenario(repond(fonctionCreation(), r.element()) +
                 QStringLiteral("<Reponse fonction=\"%1\"><Xml><Reponse>%2</Reponse></Xml></Reponse>")
                     .arg(fonctionSuppression(), c.suppression));
        const bool supprime = c.base.isEmpty();
        QList<QByteArray> avant = bases();
        librairie->requetes.clear();
        // The file becomes read-only, or the patient is deleted, while the service creates the claim.
        librairie->apres = [&] {
            // Waits for the creation request, so that what comes before it still finds the files
            // writable and the patient present.
            if (librairie->de(fonctionCreation()).size() != 1) return;
            if (supprime) {
                executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("delete from TabPat where Cptid = ?"),
                           {patient});
                // Taken again after the deletion, or the comparison would blame the claim for a
                // change made elsewhere.
                avant = bases();  // the deletion is the other workstation's
            } else if (enLectureSeule.isEmpty()) {
                // The list is empty until a file has been made read-only, so the withdrawal that
                // follows doesn't do it a second time.
                rendLectureSeule(c.base);
            }
        };
        services.expectMsgBox(supprime ? supprimeAilleurs
                                       : QStringLiteral("La FSE n° 77 n'a pas pu être enregistrée sur ce poste"));
        m.Btn_FSE->click();
        services.verify();
        ASSERT_FALSE(services.shownBoxes().empty());
        const QString texte = services.shownBoxes().back().text;
        if (supprime) {
            // One box, the sentence first and no error number; the main window lets go of him.
            EXPECT_EQ(texte.toStdString(), (supprimeAilleurs + QString::fromUtf8(c.message)).toStdString());
            EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("Action Impossible"));
            EXPECT_FALSE(common::session().patient.present());
            EXPECT_EQ(m.lblPatient->caption(), QString());
        } else {
            EXPECT_TRUE(texte.contains(QString::fromUtf8(c.message))) << texte.toStdString();
        }
        const auto retraits = librairie->de(fonctionSuppression());
        // One withdrawal per round, even when the service refuses it: it is not tried again.
        ASSERT_EQ(retraits.size(), 1u);
        // The withdrawal request spells its node "NumFse", unlike the "NumFSE" of the creation
        // reply, and node names are case-sensitive.
        EXPECT_EQ(retraits[0].textOf(QStringLiteral("//NumFse")), "77");
        // The withdrawal names the practitioner and his billing identifier with the same values as
        // the creation request.
        EXPECT_EQ(retraits[0].textOf(QStringLiteral("//IdNat")), "10001234567");
        EXPECT_EQ(retraits[0].textOf(QStringLiteral("//IdFac")), "F01");
        // The hook is removed before the files are made writable again, so it can't act on the
        // checks that follow.
        librairie->apres = nullptr;
        for (const QString& b : enLectureSeule) lectureSeule(b, false);
        // The hook tests whether this list is empty, so without the clearing the next round would
        // make no file read-only.
        enLectureSeule.clear();
        // The workstation's history display (ActesEffectues.mdb, third) is emptied as the main window lets go.
        const auto comparees = [supprime](QList<QByteArray> b) {
            // Position 2 is ActesEffectues.mdb in the list made by bases().
            if (supprime) b.removeAt(2);
            return b;
        };
        EXPECT_TRUE(comparees(avant) == comparees(bases())) << "a database changed";
        // The act is still open, which also lets the next round claim it again.
        EXPECT_FALSE(valideActe(sc));
        EXPECT_FALSE(platform::fs::fileExists(QStringLiteral("C:\\Molvex\\Xml\\FSE.xml")));
    }
}
