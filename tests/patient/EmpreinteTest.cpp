// The degraded-mode card image, made from the patient record's "&FSE" menu as a user makes it.
#include "platform/claims/CardFormats.h"
#include "patient/CreationEmpreinte.h"
#include "patient/Ident_Pat.h"
#include "platform/xml/XmlDocument.h"
#include "tests/mainwindow/DemarrageFixture.h"

#include <QDir>
#include <QFile>

using mainwindow::HistoBase;
using patient::CreationEmpreinte;
using patient::Ident_Pat;

using namespace platform::ui;
using demarragetest::execute;
using platform::Variant;

namespace {

// Works two nested modal windows: the patient record, and the image window opened from its menu.
// The tests then compare the image files on disk with what was typed or refused.
class Empreinte : public demarragetest::DemarrageMolvex {
protected:
    HistoBase* h = nullptr;
    void SetUp() override {
        DemarrageMolvex::SetUp();
        h = demarre();
        ASSERT_NE(h, nullptr);
    }
    // Stores Léa MARTIN and returns her number. The social security number and birth date are
    // written as given, with no check here, so that incomplete or impossible values can be tried.
    long long patient(const QString& numeroSS, const QString& dateNais) {
        const long long n = demarragetest::ajoutePatient(QStringLiteral("MARTIN"), QStringLiteral("Léa"), dateNais);
        execute(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set NumeroSS = ? where cptid = ?"),
                {numeroSS, Variant(n)});
        return n;
    }
    // Opens the record on `numero` ("" a new record), then the image window, worked by `script`.
    void empreinte(const QString& numero, std::function<void(CreationEmpreinte&)> script, int* couleur = nullptr) {
        // The handler of the image window is queued from inside the record's handler, just before
        // the menu entry that opens it. The script must leave the image window closed, by a
        // successful save or by its exit button, for the menu call to return and the record to be
        // closed in turn.
        services.expectModal(QStringLiteral("Ident_Pat"), [=, this](Form& f) {
            auto& fiche = static_cast<Ident_Pat&>(f);
            if (numero.isEmpty())
                fiche.cmdBlanc_Click();
            else
                fiche.AfficheDonneesPatient(testsupport::LitNumeroPatientTest(numero));
            // The menu is expected to be open even on a record not stored yet. The refusal comes
            // from the image window, when saving.
            EXPECT_TRUE(fiche.mnuFSE->enabled());
            EXPECT_TRUE(fiche.menuVisuFSE->enabled());
            services.expectModal(QStringLiteral("CreationEmpreinte"),
                                 [=, this](Form& e) { script(static_cast<CreationEmpreinte&>(e)); });
            fiche.MenuCreationEmpreinte->action()->trigger();
            // Read once the image window has closed and before the record does, as the light
            // belongs to the record.
            if (couleur) *couleur = fiche.akLED1->Color();
            fiche.btn_sortie->click();
        });
        h->OuvreFichePatient();
    }
    QByteArray image(long long n) const {
        QFile f(root.native(QStringLiteral("c/Molvex/Xml/%1.xml").arg(n)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Takes away the degraded card file and the request templates, which do not belong to a
    // patient. An empty result means that no patient image exists, whatever its name.
    QStringList images() const {
        QStringList l =
            QDir(root.native(QStringLiteral("c/Molvex/Xml"))).entryList({QStringLiteral("*.xml")}, QDir::Files);
        l.removeAll(QStringLiteral("CarteVitaleDegradee.xml"));
        for (const QString& modele : platform::claims::requestTemplateNames()) l.removeAll(modele);
        l.removeAll(QStringLiteral("modele_CV.xml"));
        return l;
    }
};

}  // namespace

// Saves with the window's defaults except for two boxes, then reads the file back to check how the
// displayed labels are turned into codes.
TEST_F(Empreinte, TheWindowOpensOnItsDefaultsAndWritesTheImageUnderThePatient) {
    const long long lea = patient(QStringLiteral("280067512345612"), QStringLiteral("15/06/1980"));
    int couleur = 0;
    empreinte(
        QString::number(lea),
        [](CreationEmpreinte& e) {
            EXPECT_EQ(e.TypePatient->text(), QStringLiteral("Assuré"));
            EXPECT_EQ(e.CodeRegime->text(), QStringLiteral("Régime général"));
            EXPECT_EQ(e.CodeGest->text(), QStringLiteral("Régime général"));
            EXPECT_EQ(e.Rang->text(), QStringLiteral("enfant sans jumeau ou bien 1er jumeau ou triplé"));
            EXPECT_EQ(e.Qualite->text(), QStringLiteral("Assurés"));
            EXPECT_EQ(e.ald->text(), QStringLiteral("Pas d'Affection Longue Durée"));
            EXPECT_EQ(e.CodeSituation->text(), QStringLiteral("100"));
            EXPECT_EQ(e.CaisseGest->text(), QString());
            if (const QString dossier = qEnvironmentVariable("MOLVEX_CAPTURES"); !dossier.isEmpty()) {
                e.show();
                QCoreApplication::processEvents();
                e.grab().save(dossier + QStringLiteral("/creation-empreinte.png"));
            }
            // The default is "Assuré". Choosing the other label proves that the choice reaches the
            // file, as B in TypeImmat.
            e.TypePatient->setText(QStringLiteral("Bénéficiaire"));
            e.CaisseGest->setText(QStringLiteral("011"));
            e.btn_enregistrer->click();
            // A successful save closes the window by itself, which is why this script does not
            // press the exit button.
            EXPECT_FALSE(e.isVisible());
        },
        &couleur);
    EXPECT_EQ(couleur, 65280);
    platform::xml::XmlDocument d;
    ASSERT_TRUE(d.loadBytes(image(lea)));
    // Labels are stored as codes, and the same label can give different ones: "Régime général" is
    // 01 in CodeRegime but 10 in CodeGest. The birth date 15/06/1980 becomes 198006150000, that is
    // year, month and day followed by four zeros.
    const std::pair<const char*, const char*> attendus[] = {{"//NumImmat", "280067512345612"},
                                                            {"//TypeImmat", "B"},
                                                            {"//CodeRegime", "01"},
                                                            {"//CodeGest", "10"},
                                                            {"//StBenefZone/Rang", "1"},
                                                            {"//StBenefZone/Qualite", "0"},
                                                            {"//StBenefZone/StCouverture/CodeALD", "0"},
                                                            {"//StBenefZone/StCouverture/CodeSituation", "100"},
                                                            {"//CaisseGest", "011"},
                                                            {"//StBenefZone/NomPatro", "MARTIN"},
                                                            {"//StBenefZone/Prenom", "Léa"},
                                                            {"//StBenefZone/DateNaissance", "198006150000"}};
    for (const auto& [noeud, valeur] : attendus)
        EXPECT_EQ(d.textOf(QString::fromUtf8(noeud)), QString::fromUtf8(valeur)) << noeud;
}

TEST_F(Empreinte, ReplacingAnImageAsksFirstAndLeavingWritesNothing) {
    const long long lea = patient(QStringLiteral("280067512345612"), QStringLiteral("15/06/1980"));
    // Stands for an image already filed. Its content is easy to tell from a generated one, so the
    // test can see whether it was kept or replaced.
    root.writeFile(QStringLiteral("c/Molvex/Xml/%1.xml").arg(lea), QByteArray("<lue/>"));
    empreinte(QString::number(lea), [&](CreationEmpreinte& e) {
        // Answering no leaves the window open with nothing written, so the script has to leave by
        // the exit button. After yes, in the second pass, the save closes it.
        services.expectMsgBox(QStringLiteral("existe déjà pour ce patient"), vbNo);
        e.btn_enregistrer->click();
        e.btn_sortie->click();
    });
    EXPECT_EQ(image(lea), QByteArray("<lue/>"));
    empreinte(QString::number(lea), [&](CreationEmpreinte& e) {
        services.expectMsgBox(QStringLiteral("existe déjà pour ce patient"), vbYes);
        e.btn_enregistrer->click();
    });
    EXPECT_TRUE(image(lea).contains("<NumImmat>280067512345612</NumImmat>"));
    // The old content must be gone: the file is replaced, not added to.
    EXPECT_FALSE(image(lea).contains("<lue"));
}

TEST_F(Empreinte, AnIncompletePatientOrNoneIsRefusedAndNothingIsWritten) {
    struct Cas {
        const char* nom;
        QString numeroSS, dateNais, message;
    };
    // The short number 2800675 is enough to get past the first check, so the last two cases stop
    // on the date. 31/02/1980 is completely filled in but is no day of the calendar, and the
    // message quotes it, unlike the blank mask, which counts as missing.
    const Cas cas[] = {
        {"sans numéro", QString(), QStringLiteral("15/06/1980"),
         QStringLiteral("il manque le numéro de sécurité sociale")},
        {"sans date", QStringLiteral("2800675"), QStringLiteral("__/__/____"),
         QStringLiteral("il manque la date de naissance")},
        {"date fausse", QStringLiteral("2800675"), QStringLiteral("31/02/1980"),
         QStringLiteral("(« 31/02/1980 ») n'est pas une date")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A new patient for each case, so an image written by mistake in one cannot turn the next
        // into a replacement question.
        const long long n = patient(c.numeroSS, c.dateNais);
        empreinte(QString::number(n), [&](CreationEmpreinte& e) {
            services.expectMsgBox(c.message);
            e.btn_enregistrer->click();
            e.btn_sortie->click();
        });
    }
    // A record not stored yet: no image, and never ".xml".
    empreinte(QString(), [&](CreationEmpreinte& e) {
        services.expectMsgBox(QStringLiteral("Aucun patient enregistré n'est affiché"));
        e.btn_enregistrer->click();
        e.btn_sortie->click();
    });
    // One check for the four refusals together: it looks at the whole folder and so catches a file
    // under an unexpected name too.
    EXPECT_EQ(images(), QStringList());
}
