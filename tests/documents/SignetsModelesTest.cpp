// Every command that writes into a type document, on a new practice's own documents: once as shipped,
// made; then once for each bookmark and cell it writes through, that one taken out of its type document:
// refused with the bookmark named, nothing filed, printed or shown.
#include "DocumentsFixture.h"

#include "acts/honoraires/NotesHonoraires.h"
#include "acts/reglements/Reglements.h"
#include "appointments/Absents.h"
#include "appointments/ModelesCarnet.h"
#include "common/documents/ImpressionHistorique.h"
#include "common/documents/LettresEnTete.h"
#include "documents/Lettres.h"
#include "followup/LettresRelance.h"
#include "followup/RelancePatientEnCours.h"
#include "ortho/CourriersOrtho.h"
#include "quotes/DocumentsDevis.h"
#include "schema/DeliveredFiles.h"

#include <QDirIterator>
#include <functional>

namespace documentstest {
namespace {

using mainwindow::HistoBase;

const QString ErreurWord = QStringLiteral("Une erreur s'est produite, fermez Word et enregistrez de nouveau!!!");

// One command and its type document.
struct Commande {
    QString nom;
    QString modele;        // the type document, Windows path
    QStringList signets;   // what the command writes through there
    QStringList rappels;   // the boxes a letter made shows (its reminders)
    // Runs the command as its window or menu does; returns what it tells in its result, empty for a
    // command that tells a failure in the two boxes of the documents.
    std::function<QString()> lance;
    bool boites = true;
};

class SignetsModeles : public DocumentsMolvex {
protected:
    HistoBase* h = nullptr;
    long long p = 0, parent = 0;

    void SetUp() override {
        DocumentsMolvex::SetUp();
        h = demarre();
        ASSERT_NE(h, nullptr);
        // The practice's own quote documents, which the fixture replaced; the appointment book's letters.
        QString erreur;
        ASSERT_TRUE(schema::writeQuoteOlderTemplate(document(QStringLiteral("DevisType.docx")), &erreur));
        ASSERT_TRUE(schema::writeQuoteTreatmentPlanTemplate(document(QStringLiteral("NouveauDevis.docx")), &erreur));
        appointments::carnet::EcritModelesCarnet(kProgramme, kDonnees + QStringLiteral("\\Fichiers"));
        p = patient(*h, QStringLiteral("DURAND"), 120);
        // A parent for the child letters.
        Database db(kDonnees + QStringLiteral("\\Fichiers\\Patient.mdb"));
        db.execute(QStringLiteral("insert into TabPat (Titre, Nom, Prenom, MontantHis) values ('Mme', 'DURAND', "
                                  "'Anne', -40)"));
        parent = db.lastInsertRowId();
        Database(kDonnees + QStringLiteral("\\Fichiers\\Lienfam.mdb"))
            .execute(QStringLiteral("insert into TabLienFam (NumPat, NumLien) values (?, ?)"), {p, parent});
    }

    // Every file filed or saved by a command: the patients' folders and the program's Word folder.
    QStringList classes() const {
        QStringList l;
        for (const QString& dossier : {kDonnees + QStringLiteral("\\Word"), kProgramme + QStringLiteral("\\Word")}) {
            QDirIterator it(natif(dossier), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) l << it.next();
        }
        l.sort();
        return l;
    }

    std::vector<Commande> commandes() {
        const QDateTime maintenant = services.now();
        const QString programme = kProgramme + QStringLiteral("\\Documents\\");
        std::vector<Commande> c;
        acts::NoteHonoraires note;
        note.marques[0] = {{QStringLiteral("05/01/2026"), QStringLiteral("Bridge"), QStringLiteral("SPR1"), QString(),
                            QString(), QStringLiteral("120"), QStringLiteral("1"), QStringLiteral("2")}};
        c.push_back({QStringLiteral("note d'honoraires"), programme + QStringLiteral("HonnoraireType.doc"),
                     acts::SignetsNoteHonoraires(), {}, [note] {
                         acts::ImprimeNoteHonoraires(note, false);
                         return QString();
                     }});
        c.push_back({QStringLiteral("historique"), programme + QStringLiteral("ImprimeHistorique.doc"),
                     common::SignetsImpressionHistorique(), {}, [] {
                         common::ImprimeHistorique(true);
                         return QString();
                     }});
        c.push_back({QStringLiteral("reçu"), programme + QStringLiteral("RecuMolvex.doc"),
                     acts::FormesRecuEspeces().front(), {}, [this, maintenant] {
                         QString erreur;
                         acts::EditeRecuEspeces(acts::LitEnteteRecu(QStringLiteral("01"), p,
                                                                    QStringLiteral("10/03/2026")),
                                                QStringLiteral("20"), maintenant, &erreur);
                         return erreur;
                     }, false});
        for (const auto m : {quotes::ModeleDevis::CNSD, quotes::ModeleDevis::Ancien,
                             quotes::ModeleDevis::PlanTraitement}) {
            quotes::DemandeImpressionDevis d;
            d.numPatient = testsupport::NumeroPatientTest(p);
            d.codePraticien = QStringLiteral("01");
            d.numDevis = QStringLiteral("1");
            d.grille = {{QString(), QStringLiteral("Couronne"), QStringLiteral("SPR"), QStringLiteral("50"),
                         QStringLiteral("1"), QStringLiteral("600"), QStringLiteral("107,50")}};
            c.push_back({QStringLiteral("devis ") + quotes::TypeDocumentDevis(m).section(QLatin1Char('\\'), -1),
                         quotes::TypeDocumentDevis(m), quotes::SignetsDevis(m), {}, [d, m] {
                             quotes::FaitDocumentDevis(d, m, quotes::SortieDevis::Imprime);
                             return QString();
                         }});
        }
        c.push_back({QStringLiteral("lettre à entête"), programme + QStringLiteral("ModeleDocument.doc"),
                     documents::SignetsLettre(), {}, [] {
                         documents::LettreEnTete();
                         return QString();
                     }});
        c.push_back({QStringLiteral("lettres aux patients marqués"), programme + QStringLiteral("ModeleDocument.doc"),
                     common::SignetsLettresEnTete(), {}, [this] {
                         return common::EditeLettresEnTete({{QStringLiteral("DURAND Luc"), p, std::nullopt}},
                                                           document(QStringLiteral("ModeleDocument.doc")), true,
                                                           QStringLiteral("01"))
                             .TexteEchecs();
                     }, false});
        const std::pair<const char*, std::function<void()>> orthodontie[] = {
            {"ConsentementEnfant", [] { ortho::EditeConsentement(true); }},
            {"ConsentementAdulte", [] { ortho::EditeConsentement(false); }},
            {"RenouvEnfant", [] { ortho::EditeRenouvellement(true); }},
            {"RenouvAdulte", [] { ortho::EditeRenouvellement(false); }},
            {"RecontactEnfant", [] { ortho::EditeRecontact(true); }},
            {"RecontactAdulte", [] { ortho::EditeRecontact(false); }},
            {"HonoraireEnfant", [] { ortho::EditeHonoraires(true); }},
            {"HonoraireAdulte", [] { ortho::EditeHonoraires(false); }},
            {"Remerciement1", [] { ortho::EditeRemerciement(true); }},
            {"Remerciement2", [] { ortho::EditeRemerciement(false); }},
            {"ExcuseAbsence", [] { ortho::EditeExcuseAbsence(); }}};
        for (const auto& [corps, edite] : orthodontie) {
            const QString nom = QString::fromUtf8(corps);
            QStringList rappels;
            if (nom.startsWith(QStringLiteral("Honoraire"))) rappels << QStringLiteral("numéro de semestre");
            if (nom == QStringLiteral("ExcuseAbsence")) rappels << QStringLiteral("date de l'absence");
            c.push_back({nom, programme + nom + QStringLiteral(".doc"), ortho::SignetsCourrierOrtho(nom), rappels,
                         [edite] {
                             edite();
                             return QString();
                         }});
        }
        const std::pair<const char*, std::function<void()>> prets[] = {
            {"DevisOrtho.doc", &ortho::EditeDevisOrtho},
            {"ObligationsAdulte.doc", &ortho::EditeObligationsAdulte},
            {"ObligationsEnfant.doc", &ortho::EditeObligationsEnfant}};
        for (const auto& [modele, edite] : prets) {
            const QString nom = QString::fromUtf8(modele);
            c.push_back({nom, kProgramme + QStringLiteral("\\Fichiers\\") + nom, ortho::SignetsModeleOrtho(nom), {},
                         [edite] {
                             edite();
                             return QString();
                         }});
        }
        const QString niveau1 = kDonnees + QStringLiteral("\\Relances\\Relance1.doc");
        c.push_back({QStringLiteral("relance du patient en cours"), niveau1, followup::FormesLettreRelance().front(), {},
                     [] {
                         followup::RelancePatientEnCours();
                         return QString();
                     }});
        // Another patient: the current one's level has moved on.
        c.push_back({QStringLiteral("relances des impayés"),
                     niveau1,
                     followup::FormesLettreRelance().front(),
                     {},
                     [this, maintenant] {
                         return followup::ImprimeRelancesWord({{1, testsupport::NumeroPatientTest(parent), 1}}, 1,
                                                              QStringLiteral("01"), maintenant)
                             .messages.join(QLatin1Char('\n'));
                     },
                     false});
        for (const auto lettre : {appointments::carnet::Lettre::Absence, appointments::carnet::Lettre::Annulation}) {
            const bool absence = lettre == appointments::carnet::Lettre::Absence;
            c.push_back({absence ? QStringLiteral("lettre d'absence") : QStringLiteral("lettre d'annulation"),
                         programme + (absence ? QStringLiteral("AbsenceType.doc") : QStringLiteral("AnnulRDV.doc")),
                         appointments::carnet::SignetsLettreRDV(), {}, [this, lettre] {
                             QString erreur;
                             appointments::carnet::EditeLettreRDV(lettre, 1, p, QStringLiteral("10/03/2026"), &erreur);
                             return erreur;
                         }, false});
        }
        return c;
    }
};

TEST_F(SignetsModeles, ATypeDocumentThatLostABookmarkOrCellIsRefusedNothingFiledPrintedOrShown) {
    int lignes = 0;
    for (const Commande& c : commandes()) {
        SCOPED_TRACE(c.nom.toStdString());
        ASSERT_FALSE(c.signets.isEmpty());
        const QString fichier = natif(platform::word::docxName(c.modele));
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fichier.toStdString();
        const QByteArray livre = f.readAll();
        f.close();
        for (const QString& signet : c.signets) {
            SCOPED_TRACE(signet.toStdString());
            ++lignes;
            ASSERT_TRUE(SavedDocx::removeBookmark(fichier, signet));
            const QStringList avant = classes();
            const std::size_t imprimesAvant = imprimes.size();
            const qsizetype montresAvant = montres.size();
            const QString refus = QStringLiteral("Le signet « %1 » n'existe pas").arg(signet);
            if (c.boites) {
                services.expectMsgBox(ErreurWord);
                services.expectMsgBox(refus);
            }
            const QString dit = c.lance();
            EXPECT_TRUE(services.verify());
            if (!c.boites) {
                EXPECT_TRUE(dit.contains(refus)) << dit.toStdString();
            }
            EXPECT_EQ(classes(), avant);
            EXPECT_EQ(imprimes.size(), imprimesAvant);
            EXPECT_EQ(montres.size(), montresAvant);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(livre);
            f.close();
        }
        // As shipped, the command makes its document: filed or saved, then printed or shown.
        for (const QString& r : c.rappels) services.expectMsgBox(r);
        const QStringList avant = classes();
        const std::size_t imprimesAvant = imprimes.size();
        const qsizetype montresAvant = montres.size();
        const QString dit = c.lance();
        EXPECT_TRUE(dit.isEmpty()) << dit.toStdString();
        EXPECT_TRUE(services.verify());
        EXPECT_GT(classes().size(), avant.size());
        EXPECT_EQ(imprimes.size() - imprimesAvant + std::size_t(montres.size() - montresAvant), 1u);
    }
    EXPECT_GT(lignes, 300);
}

}  // namespace
}  // namespace documentstest
