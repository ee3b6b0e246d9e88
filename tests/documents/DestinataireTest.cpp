// An addressee that takes seven lines (a surname of forty letters, a long street, a long town) printed
// whole in an orthodontic letter and in the fee note, as a letter sets him: his title, first name and name
// as one line of text, his post code and town as another, in rows that grow with them.
#include "DocumentsFixture.h"

#include "acts/honoraires/NotesHonoraires.h"
#include "appointments/ModelesCarnet.h"
#include "ortho/CourriersOrtho.h"
#include "tests/support/Captures.h"
#include "tests/support/Scenario.h"

#include <QDirIterator>

namespace documentstest {
namespace {

const QString Nom = QStringLiteral("DE LA ROCHEFOUCAULD-MONTMORENCY-LAVALLÉE");
const QString Ville = QStringLiteral("SAINT-GERMAIN-EN-LAYE-SUR-MONTMORENCY CEDEX");

class Destinataire : public DocumentsMolvex {
protected:
    // The one document saved under `dossier` (Windows path), native path.
    QString seul(const QString& dossier) const {
        QStringList l;
        QDirIterator it(natif(dossier), {QStringLiteral("*.docx")}, QDir::Files);
        while (it.hasNext()) l << it.next();
        EXPECT_EQ(l.size(), 1) << l.join(QLatin1Char(' ')).toStdString();
        return l.value(0);
    }
    // Each paragraph holding `texte` whole, with the height rule of its table row ("" outside a table, or
    // for a row of no fixed height).
    static std::vector<std::pair<QString, QString>> paragraphes(const SavedDocx& d, const QString& texte) {
        std::vector<std::pair<QString, QString>> trouves;
        for (auto x : d.doc.select_nodes("//w:p")) {
            QString t;
            for (auto r : x.node().select_nodes(".//w:t")) t += QString::fromUtf8(r.node().text().get());
            if (!t.contains(texte)) continue;
            pugi::xml_node tr = x.node();
            while (tr && std::string(tr.name()) != "w:tr") tr = tr.parent();
            trouves.emplace_back(t, QString::fromUtf8(
                                        tr.child("w:trPr").child("w:trHeight").attribute("w:hRule").value()));
        }
        return trouves;
    }
    void attendEntier(const QString& document) {
        // Kept for a look when pictures are asked for.
        if (const QString dossier = testsupport::dossierCaptures(QStringLiteral("destinataire")); !dossier.isEmpty())
            QFile::copy(document, dossier + QLatin1Char('/') + QFileInfo(document).fileName());
        const SavedDocx d(document);
        ASSERT_TRUE(d.ok);
        for (const QString& ligne : {QStringLiteral("Mme Marie-Claire ") + Nom,
                                     QStringLiteral("Résidence des Grands Jardins de la Source, bâtiment C"),
                                     QStringLiteral("128 avenue du Général de Gaulle prolongée"),
                                     QStringLiteral("78100 ") + Ville}) {
            SCOPED_TRACE(ligne.toStdString());
            const auto p = paragraphes(d, ligne);
            ASSERT_FALSE(p.empty()) << "the line is one text, whole";
            EXPECT_NE(p.front().second, QStringLiteral("exact")) << "its row grows with it";
        }
    }
};

TEST_F(Destinataire, ASevenLineAddresseeIsPrintedWholeInAnOrthodonticLetterAndInTheFeeNote) {
    mainwindow::HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    // The orthodontic letters' master comes with the appointment book's letters.
    appointments::carnet::EcritModelesCarnet(kProgramme, kDonnees + QStringLiteral("\\Fichiers"));
    const long long p = patient(*h, Nom, 120);
    {
        Database db(kDonnees + QStringLiteral("\\Fichiers\\Patient.mdb"));
        testsupport::enScenario([&] {
            db.execute(QStringLiteral("update TabPat set Titre = 'Mme', Prenom = 'Marie-Claire', Adresse1 = ?, "
                                      "Adresse2 = ?, CodePostal = '78100', Ville = ? where Cptid = ?"),
                       {QStringLiteral("Résidence des Grands Jardins de la Source, bâtiment C"),
                        QStringLiteral("128 avenue du Général de Gaulle prolongée"), Ville, p});
        });
    }
    h->RendPatientEnCours(testsupport::NumeroPatientTest(p), common::VarianteIndicateurs::Complete);
    ASSERT_EQ(Nom.size(), 40);

    ortho::EditeConsentement(false);
    attendEntier(seul(kProgramme + QStringLiteral("\\Word")));

    acts::NoteHonoraires note;
    note.marques[0] = {{QStringLiteral("05/01/2026"), QStringLiteral("Bridge"), QStringLiteral("SPR1"), QString(),
                        QString(), QStringLiteral("120"), QStringLiteral("1"), QStringLiteral("2")}};
    ASSERT_TRUE(acts::ImprimeNoteHonoraires(note, false));
    attendEntier(seul(kDonnees + QStringLiteral("\\Word\\%1\\Facture").arg(p)));
    EXPECT_EQ(imprimes.size(), 1u);
}

}  // namespace
}  // namespace documentstest
