// The insurance card in the patient record, tried as a user works it: the card tool's family card in
// practitioner 01's reader, the record's card button, the beneficiaries' list and its choice, and the
// readings that fail.
#include "patient/CarteVitale.h"
#include "patient/FrmBeneficiaireVitale.h"
#include "patient/FrmListing.h"
#include "patient/Ident_Pat.h"
#include "platform/claims/CardFormats.h"
#include "platform/claims/StandInClaimsService.h"
#include "tests/mainwindow/DemarrageFixture.h"

#include <QDir>
#include <QFile>

using mainwindow::HistoBase;
using patient::CalculeHomonymesCarte;
using patient::FrmBeneficiaireVitale;
using patient::Ident_Pat;

using namespace platform::ui;
using namespace platform::claims;
using demarragetest::execute;
using demarragetest::fichiers;
using platform::Variant;
using platform::db::Database;

namespace {

// The family shares this one number: the list shows it on its three rows, and a patient stored
// with it in NumeroSS counts as the card's holder. Changing it means changing the expected list
// rows too.
const QString kNumero = QStringLiteral("185057512345678");

// The order of the beneficiaries is part of the tests: they fill the list from row 1, so row 1 is
// Jean, row 2 HÉLÈNE and row 3 Marc. Dates are written year, month, day, and come out turned
// round: 20120304 is shown and stored as 04/03/2012.
VitaleCard carteFamille() {
    VitaleCard c;
    c.numImmat = kNumero;
    c.caisseGest = QStringLiteral("011");
    c.centreGest = QStringLiteral("0101");
    c.beneficiaries = {{QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("19850512")},
                       {QStringLiteral("DUPONT"), QStringLiteral("HÉLÈNE"), QStringLiteral("20120304")},
                       {QStringLiteral("DUPONT"), QStringLiteral("Marc"), QStringLiteral("20150607")}};
    // Only HÉLÈNE has an insurer and an end of rights, so her row shows both columns filled while
    // the rows of Jean and Marc prove that absent values stay blank.
    c.beneficiaries[1].identMutuelle = QStringLiteral("99999997");
    c.beneficiaries[1].dateFinAmc = QStringLiteral("20271231");
    return c;
}

// Opens the patient base anew for each question, so the answer is what has been stored, not what
// the record's boxes hold. This is what lets a test tell a value displayed from a value saved.
Variant valeur(const QString& sql, const platform::db::Params& p = {}) {
    Database db(fichiers(QStringLiteral("Patient.mdb")));
    return db.scalar(sql, p);
}

// Starts the program for practitioner 01 with reader L1 and puts the family card in that reader. A
// test queues what it expects (a modal window or a message box) and then clicks: the queued script
// runs while the window is open, inside the click or call that opened it.
class CarteVitale : public demarragetest::DemarrageMolvex {
protected:
    HistoBase* h = nullptr;
    // The tests use this object only to place cards in the reader. The reading itself goes through
    // the record's card button, as for a user.
    std::unique_ptr<StandInClaimsService> service;

    // The reader is stored before demarre(), so the program starts with it, and the session check
    // proves that 01, the practitioner given that reader, is the one at work. The card goes in
    // last and can be replaced by a test before it opens the record.
    void SetUp() override {
        DemarrageMolvex::SetUp();
        execute(QStringLiteral("teletrans.mdb"),
                QStringLiteral("insert into Teletrans (codeprat, Lecteur) values ('01', 'L1')"));
        h = demarre();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use h
        // without checking it again.
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(common::session().codePraticien, QStringLiteral("01"));
        service = std::make_unique<StandInClaimsService>(StandInClaimsService::folderFor(QStringLiteral("C:\\Molvex")));
        ASSERT_TRUE(service->insertVitaleCard(QStringLiteral("L1"), vitaleCardDocument(carteFamille())));
    }
    // Writes the whole scenario, with `entrees` as its content. An empty string gives a scenario
    // with no scripted reply, which is how a case drops the reply of the case before it.
    void scenario(const QString& entrees) {
        root.writeFile(QStringLiteral("c/Molvex/ServiceFSE/Scenario.xml"),
                       (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Scenario>") + entrees +
                        QStringLiteral("</Scenario>"))
                           .toUtf8());
    }
    // A file that is missing or cannot be opened reads as an empty array, just like an empty file.
    // A comparison of two images therefore proves that something was filed only when one of them
    // is known to have content.
    QByteArray contenu(const QString& nom) const {
        QFile f(root.native(QStringLiteral("c/Molvex/Xml/") + nom));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool existe(const QString& nom) const { return QFile::exists(root.native(QStringLiteral("c/Molvex/Xml/") + nom)); }
    // Opens the record on `numero` (a new record when empty) and works it with `script`.
    void ouvreFiche(const QString& numero, std::function<void(Ident_Pat&)> script) {
        // The script is queued first because OuvreFichePatient() runs it before returning. The
        // variables that a test's script captures by reference are thus still alive when it runs,
        // and already filled when ouvreFiche() returns. The script has to close the record, or
        // leave it closed, for the call to end.
        services.expectModal(QStringLiteral("Ident_Pat"), [=](Form& f) {
            auto& fiche = static_cast<Ident_Pat&>(f);
            if (!numero.isEmpty()) fiche.AfficheDonneesPatient(testsupport::LitNumeroPatientTest(numero));
            script(fiche);
        });
        h->OuvreFichePatient();
    }
    // The list opened by the card button: its rows (name | first name | number | birth date | end of
    // rights | insurer), then a click on row `ligne` (0: the exit button).
    void liste(int ligne, QStringList* lignes = nullptr) {
        // Call this before the click on the card button, since the list opens inside that click.
        // `lignes` is kept as a pointer and filled only then, so the list it points to must
        // outlive the click.
        services.expectModal(QStringLiteral("FrmBeneficiaireVitale"), [=](Form& f) {
            auto& l = static_cast<FrmBeneficiaireVitale&>(f);
            // With MOLVEX_CAPTURES set, the list as shown goes to that folder.
            if (const QString dossier = qEnvironmentVariable("MOLVEX_CAPTURES"); !dossier.isEmpty()) {
                QDir().mkpath(dossier);
                l.show();
                QCoreApplication::processEvents();
                l.grab().save(dossier + QStringLiteral("/beneficiaires-carte-vitale.png"));
            }
            // Reading starts at grid row 1, the same numbering as `ligne`. Column 7 is taken
            // before column 6 to put the end of rights ahead of the insurer: HÉLÈNE's row ends
            // with "31/12/2027 | 99999997".
            if (lignes)
                for (int r = 1; r < l.GrilleBenefVitale->rows(); ++r)
                    *lignes << QStringList{l.GrilleBenefVitale->textMatrix(r, 0), l.GrilleBenefVitale->textMatrix(r, 1),
                                           l.GrilleBenefVitale->textMatrix(r, 2), l.GrilleBenefVitale->textMatrix(r, 3),
                                           l.GrilleBenefVitale->textMatrix(r, 7), l.GrilleBenefVitale->textMatrix(r, 6)}
                                   .join(QStringLiteral(" | "));
            if (ligne == 0) {
                l.btn_sortie->click();
                return;
            }
            // The click handler takes no row and works on the grid's current one, so the row must
            // be set first.
            l.GrilleBenefVitale->setRow(ligne);
            l.GrilleBenefVitale_Click();
        });
    }
};

}  // namespace

// The whole path for a patient not yet known: the click on row 2 creates the record at once,
// without Valider, and files the card image under the new number. The number exists only from that
// click on, so it is picked up inside the script and used for the checks after the record has
// closed.
TEST_F(CarteVitale, OnAnEmptyRecordTheCardListsItsBeneficiariesAndTheClickCreatesTheChild) {
    QStringList lignes;
    long long helene = 0;
    ouvreFiche(QString(), [&](Ident_Pat& f) {
        EXPECT_TRUE(f.btn_vital->enabled());
        // The light is 255 while no card has been read for the record and 65280 once one has.
        EXPECT_EQ(f.akLED1->Color(), 255);
        liste(2, &lignes);
        f.btn_vital->click();
        // The caption is empty on a new record, which toLongLong() turns into 0. A number above 0
        // therefore shows that the patient was created.
        helene = f.IdPat->caption().toLongLong();
        EXPECT_GT(helene, 0);
        EXPECT_EQ(f.akLED1->Color(), 65280);
        EXPECT_EQ(f.akLED1->toolTipText(), QStringLiteral("Carte Vitale déjà lue"));
        EXPECT_EQ(f.cmu->value(), 1);
        // The main window still has no current patient from this record, so its own light must not
        // change yet. It turns only after the hand-over below.
        EXPECT_EQ(h->akLED1->Color(), 255);
        f.cmdEnregRetHisto_Click();  // saved and handed over: she is the current patient
    });
    // The main window's light follows its current patient.
    EXPECT_EQ(h->NumPatientEnCours->text(), QString::number(helene));
    EXPECT_EQ(h->akLED1->Color(), 65280);
    EXPECT_EQ(h->akLED1->toolTipText(), QStringLiteral("Carte Vitale déjà lue"));
    EXPECT_EQ(lignes,
              (QStringList{QStringLiteral("DUPONT | Jean | 185057512345678 | 12/05/1985 |  | "),
                           QStringLiteral("DUPONT | HÉLÈNE | 185057512345678 | 04/03/2012 | 31/12/2027 | 99999997"),
                           QStringLiteral("DUPONT | Marc | 185057512345678 | 07/06/2015 |  | ")}));
    EXPECT_EQ(valeur(QStringLiteral("select Prenom from TabPat where cptid = ?"), {Variant(helene)}).toText(),
              QStringLiteral("HÉLÈNE"));
    EXPECT_EQ(valeur(QStringLiteral("select NumeroSS from TabPat where cptid = ?"), {Variant(helene)}).toText(),
              kNumero);
    EXPECT_EQ(valeur(QStringLiteral("select DateNais from TabPat where cptid = ?"), {Variant(helene)}).toText(),
              QStringLiteral("04/03/2012"));
    // The image filed is the reply read, kept as the last card of the workstation too.
    const QByteArray image = contenu(QString::number(helene) + QStringLiteral(".xml"));
    // Needed before the comparison that follows: contenu() gives an empty array for a missing
    // file, so two files never written would compare equal.
    EXPECT_FALSE(image.isEmpty());
    EXPECT_EQ(image, contenu(QStringLiteral("CV.xml")));
    platform::xml::XmlDocument d;
    ASSERT_TRUE(d.loadBytes(image));
    EXPECT_EQ(d.textOf(QStringLiteral("//Code")), QStringLiteral("0"));
    // The image holds the whole reply, with its three beneficiaries, and not just the one chosen.
    EXPECT_EQ(d.selectNodes(QStringLiteral("//StBenefZone")).size(), 3);
    // The reading began on a record without a number. An image filed too early would have landed
    // under 0 or under an empty name.
    EXPECT_FALSE(existe(QStringLiteral("0.xml")));
    EXPECT_FALSE(existe(QStringLiteral(".xml")));
}

// Jean is stored with the card's number but another birth date, 01/01/1980 against 12/05/1985 on
// the card. The number is enough to find him, so the card's date replaces his in the box at once
// and in the base only after Valider.
TEST_F(CarteVitale, AKnownPatientHoldingTheCardsNumberTakesTheCardsValuesOnlyOnValider) {
    const long long jean =
        demarragetest::ajoutePatient(QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("01/01/1980"));
    execute(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set NumeroSS = ? where cptid = ?"),
            {kNumero, Variant(jean)});
    ouvreFiche(QString(), [&](Ident_Pat& f) {
        // The list is queued before the box because that is their order: row 1 is chosen, then the
        // reminder to press Valider appears, both within the click on the card button.
        liste(1);
        services.expectMsgBox(QStringLiteral(
            "N'oubliez pas de cliquez sur le bouton 'Valider' pour enregistrer l'empreinte de la Carte Vitale!"));
        f.btn_vital->click();
        // The record now shows Jean's existing number. Together with the count of 1 at the end,
        // this proves that no second Jean was created.
        EXPECT_EQ(f.IdPat->caption(), QString::number(jean));
        EXPECT_EQ(f.DateNais->text(), QStringLiteral("12/05/1985"));
        // Nothing stored before Valider.
        EXPECT_EQ(valeur(QStringLiteral("select DateNais from TabPat where cptid = ?"), {Variant(jean)}).toText(),
                  QStringLiteral("01/01/1980"));
        EXPECT_EQ(f.akLED1->Color(), 65280);
        f.btn_valid->click();
        EXPECT_EQ(valeur(QStringLiteral("select DateNais from TabPat where cptid = ?"), {Variant(jean)}).toText(),
                  QStringLiteral("12/05/1985"));
        // Valider may already have closed the record. The exit button is used only if it is still
        // open, so that the modal call can return.
        if (f.isVisible()) f.btn_sortie->click();
    });
    EXPECT_EQ(valeur(QStringLiteral("select count(*) from TabPat")).toLong(), 1);
    EXPECT_EQ(contenu(QString::number(jean) + QStringLiteral(".xml")), contenu(QStringLiteral("CV.xml")));
}

// Each case breaks the reading at a different point, and the same checks follow for all: the boxes
// in their order, the same patient still displayed, no list, no new patient, and the files on disk
// unchanged.
TEST_F(CarteVitale, AFailedReadingLeavesThePatientsTheLastCardAndTheImagesAsTheyWere) {
    struct Cas {
        const char* nom;
        QString scenario;
        QString lecteur;       // the practitioner's reader
        QStringList messages;  // the boxes, in order
    };
    // The last two cases are replies that arrive but cannot be used. In one, the text is cut after
    // <Code>0 and is not well-formed XML; in the other, the XML is sound and the code is 0, but
    // the Libelle is absent. A code of 0 alone must not pass for a successful reading. The case
    // with Resultat -7 is the one that ends with a single box, without the "numéro 0" message.
    const Cas cas[] = {
        {"carte refusée",
         QStringLiteral("<Reponse fonction=\"LireCarteVitale\"><Code>12</Code><Libelle>Carte Vitale en "
                        "opposition</Libelle></Reponse>"),
         QStringLiteral("L1"),
         {QStringLiteral("Carte Vitale en opposition"), QStringLiteral("Erreur lecture carte Vitale numéro 0")}},
        {"lecteur non paramétré",
         QString(),
         QStringLiteral("____"),
         {QStringLiteral("Vous n'avez pas parametré votre N° de lecteur dans le paramétrage praticien standard!"),
          QStringLiteral("Erreur lecture carte Vitale numéro 0")}},
        {"échec de la bibliothèque",
         QStringLiteral("<Reponse fonction=\"*\"><Resultat>-7</Resultat></Reponse>"),
         QStringLiteral("L1"),
         {QStringLiteral("Problème dans la lecture de la carte vitale !")}},
        {"réponse malformée",
         QStringLiteral("<Reponse fonction=\"LireCarteVitale\"><Texte>&lt;Reponse&gt;&lt;Code&gt;0</Texte></Reponse>"),
         QStringLiteral("L1"),
         {QStringLiteral("Réponse illisible du service de télétransmission."),
          QStringLiteral("Erreur lecture carte Vitale numéro 0")}},
        {"réponse sans libellé",
         QStringLiteral(
             "<Reponse "
             "fonction=\"LireCarteVitale\"><Xml><Reponse><Code>0</Code><CarteVitale/></Reponse></Xml></Reponse>"),
         QStringLiteral("L1"),
         {QStringLiteral("Réponse illisible du service de télétransmission."),
          QStringLiteral("Erreur lecture carte Vitale numéro 0")}},
    };
    const long long jean =
        demarragetest::ajoutePatient(QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("01/01/1980"));
    // Contents that no reading would produce, so any write to either file, even of a valid card,
    // shows up in the comparison.
    root.writeFile(QStringLiteral("c/Molvex/Xml/CV.xml"), QByteArray("<ancienne/>"));
    root.writeFile(QStringLiteral("c/Molvex/Xml/") + QString::number(jean).toUtf8() + ".xml", QByteArray("<image/>"));
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        scenario(c.scenario);
        // Set again on every turn, since the base is kept from one case to the next: without it
        // the "____" of the second case would still be there for the third.
        execute(QStringLiteral("teletrans.mdb"), QStringLiteral("update Teletrans set Lecteur = ?"), {c.lecteur});
        ouvreFiche(QString::number(jean), [&](Ident_Pat& f) {
            for (const QString& m : c.messages) services.expectMsgBox(m);
            f.btn_vital->click();
            EXPECT_EQ(f.IdPat->caption(), QString::number(jean));
            f.btn_sortie->click();
        });
        // Checked inside the loop so that a box that did not appear is reported under the name of
        // its own case.
        EXPECT_TRUE(services.verify());
        EXPECT_FALSE(services.modalsShown().contains(QStringLiteral("FrmBeneficiaireVitale")));
        EXPECT_EQ(valeur(QStringLiteral("select count(*) from TabPat")).toLong(), 1);
        EXPECT_EQ(contenu(QStringLiteral("CV.xml")), QByteArray("<ancienne/>"));
        EXPECT_EQ(contenu(QString::number(jean) + QStringLiteral(".xml")), QByteArray("<image/>"));
        EXPECT_FALSE(existe(QStringLiteral("0.xml")));
    }
}

// Of the four beneficiaries on this card, Jean has no name and Marc has an unreadable date, so
// both are left out. HÉLÈNE becomes row 1 and the overlong name row 2. Choosing row 2 then reaches
// the refusal at creation, where there is no patient number to file the image under.
TEST_F(CarteVitale, BeneficiariesThatCannotBeTakenAreNamedAndNotOfferedAndAnUncreatedRecordFilesNothing) {
    VitaleCard c = carteFamille();
    c.beneficiaries[0].nomPatro.clear();
    // Eight digits, as a date should have, but the month would be 13.
    c.beneficiaries[2].dateNaissance = QStringLiteral("20151306");
    // 150 X and a Y make 151 characters, one more than the limit named in the message.
    c.beneficiaries.push_back(
        {QString(150, QLatin1Char('X')) + QStringLiteral("Y"), QStringLiteral("Long"), QStringLiteral("20000101")});
    // Takes the place of the card inserted by SetUp in the same reader.
    ASSERT_TRUE(service->insertVitaleCard(QStringLiteral("L1"), vitaleCardDocument(c)));
    QStringList lignes;
    ouvreFiche(QString(), [&](Ident_Pat& f) {
        // Queued in the order of the path: the missing name is announced before the list opens,
        // and the two refusals come after the choice.
        services.expectMsgBox(QStringLiteral("Le bénéficiaire « Jean » n'a pas de nom sur la carte"));
        liste(2, &lignes);
        // The name too long for the patient file: the creation is refused, the image is not filed.
        services.expectMsgBox(QStringLiteral("ne peuvent pas dépasser 150 caractères"));
        services.expectMsgBox(QStringLiteral("l'empreinte de la Carte Vitale n'a pas été enregistrée"));
        f.btn_vital->click();
        EXPECT_EQ(f.IdPat->caption(), QString());
        EXPECT_EQ(f.akLED1->Color(), 255);
        f.btn_sortie->click();
    });
    // Marc's message is searched for in the boxes shown, not queued as one of its own, so the test
    // does not depend on which box carries it.
    bool nomme = false;
    for (const auto& b : services.shownBoxes())
        nomme = nomme || b.text.contains(QStringLiteral("« DUPONT Marc » a une date de naissance illisible"));
    EXPECT_TRUE(nomme);
    // Fatal on purpose: the next line reads lignes[0], which must exist.
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_TRUE(lignes[0].startsWith(QStringLiteral("DUPONT | HÉLÈNE")));
    EXPECT_EQ(valeur(QStringLiteral("select count(*) from TabPat")).toLong(), 0);
    // No card image: only the templates and the last card read.
    QStringList fichiers =
        QDir(root.native(QStringLiteral("c/Molvex/Xml"))).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    // removeOne() returns false for a name that is not there, so this also proves that each
    // template is present. What remains is compared exactly, and the order counts: the sort is
    // case-sensitive, so CV.xml comes before CarteVitaleDegradee.xml.
    for (const QString& modele : platform::claims::requestTemplateNames()) EXPECT_TRUE(fichiers.removeOne(modele));
    fichiers.removeAll(QStringLiteral("modele_CV.xml"));  // there when the program folder is the data root
    EXPECT_EQ(fichiers, (QStringList{QStringLiteral("CV.xml"), QStringLiteral("CarteVitaleDegradee.xml")}));
}

TEST_F(CarteVitale, TheNamesakeHoldingTheCardsNumberIsFoundWhateverTheRowOrder) {
    // Two namesakes: with the number on the first or the second row, no question, and the list opens.
    for (const bool numeroEnPremier : {true, false}) {
        SCOPED_TRACE(numeroEnPremier);
        // Each turn starts from an empty table. Otherwise the patients of the first turn would
        // still be there, and the count of 2 checked below would be 4.
        execute(QStringLiteral("Patient.mdb"), QStringLiteral("delete from TabPat"));
        const long long a = demarragetest::ajoutePatient(QStringLiteral("DUPONT"), QStringLiteral("Marc"),
                                                         QStringLiteral("07/06/2015"));
        // This second Marc has the blank date mask. When he holds the number, he must be preferred
        // to the first one, whose birth date is the card's: the number outweighs the date.
        const long long b = demarragetest::ajoutePatient(QStringLiteral("DUPONT"), QStringLiteral("Marc"),
                                                         QStringLiteral("__/__/____"));
        const long long porteur = numeroEnPremier ? a : b;
        execute(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set NumeroSS = ? where cptid = ?"),
                {kNumero, Variant(porteur)});
        const patient::HomonymesCarte hc = CalculeHomonymesCarte(QStringLiteral("DUPONT"), QStringLiteral("Marc"),
                                                                 QStringLiteral("07/06/2015"), kNumero);
        // Both namesakes are counted, though only the holder's number is returned.
        EXPECT_EQ(hc.nombre, 2);
        EXPECT_EQ(hc.cptid, porteur);
        EXPECT_EQ(hc.libelle, QString());
    }
    // A namesake with the card's birth date only, then one with nothing in common.
    execute(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set NumeroSS = null"));
    EXPECT_EQ(
        CalculeHomonymesCarte(QStringLiteral("DUPONT"), QStringLiteral("Marc"), QStringLiteral("07/06/2015"), kNumero)
            .libelle,
        QStringLiteral("nom,le même prénom et la même date de naissance"));
    // One day off the first Marc's date, and the blank date of the second does not match either,
    // so the label falls back to the name and first name.
    EXPECT_EQ(
        CalculeHomonymesCarte(QStringLiteral("DUPONT"), QStringLiteral("Marc"), QStringLiteral("08/06/2015"), kNumero)
            .libelle,
        QStringLiteral("nom et le même prénom"));
    // The apostrophe would end a quoted SQL string if the name were pasted into the query. Here
    // the search must simply find nobody, with an empty birth date as well.
    EXPECT_EQ(CalculeHomonymesCarte(QStringLiteral("D'ARC"), QStringLiteral("Jeanne"), QString(), kNumero).nombre, 0);
    // Card images go only under a stored patient number.
    for (const char* n : {"", "0", "-3", "12a", "..\\12", " "})
        EXPECT_FALSE(patient::NumeroImageCarteValide(QString::fromUtf8(n))) << n;
    // The number becomes a file name, 42 giving 42.xml. That is why the refused values include
    // "..\12", which would leave the image folder, besides zero, negative, blank and partly
    // numeric ones.
    EXPECT_TRUE(patient::NumeroImageCarteValide(QStringLiteral("42")));
}
