// The documents a new practice receives, read as the word processor lays them out: every heading of a
// table holds its words, every column its dates, post codes, telephones and amounts on one line at the
// template's own font, and the letterheads keep a long name on its line. The widths are measured with
// the installed metric twin of the templates' font (Liberation Sans for Arial), as the office suite
// prints them.
#include "appointments/ModelesCarnet.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Fonts.h"
#include "schema/Practice.h"
#include "tests/platform/word/SavedDocx.h"
#include "tests/support/Modele.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

namespace documentstest {
namespace {

const QString kProgrammeLivre = QStringLiteral("C:\\Molvex");
const QString kDonneesLivre = QStringLiteral("D:\\Cabinet");

// The width in twips of a text at a size in points, in the templates' font.
double largeur(const QString& texte, double points, bool gras) {
    static QImage surface = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(qRound(72 / 0.0254));  // one pixel a point
        i.setDotsPerMeterY(qRound(72 / 0.0254));
        return i;
    }();
    QFont f = platform::ui::makeFont(QStringLiteral("Arial"), points, gras);
    return QFontMetricsF(f, &surface).horizontalAdvance(texte) * 20;
}

QString texteDe(pugi::xml_node n) {
    QString t;
    for (auto x : n.select_nodes(".//w:t")) t += QString::fromUtf8(x.node().text().get());
    return t;
}

// The size in points of a cell's text: its first run's, else its paragraph mark's, else the document's.
double tailleDe(pugi::xml_node tc, double defaut) {
    for (const char* chemin : {".//w:r/w:rPr/w:sz", ".//w:pPr/w:rPr/w:sz"})
        if (auto sz = tc.select_node(chemin).node()) return sz.attribute("w:val").as_double() / 2;
    return defaut;
}

bool grasDe(pugi::xml_node tc) { return bool(tc.select_node(".//w:r/w:rPr/w:b").node()); }

double tailleDocument(const SavedDocx& d) {
    const auto it = d.parts.find(QStringLiteral("word/styles.xml"));
    if (it == d.parts.end()) return 11;
    pugi::xml_document styles;
    styles.load_buffer(it->second.constData(), size_t(it->second.size()));
    const auto sz = styles.select_node("//w:docDefaults//w:sz").node();
    return sz ? sz.attribute("w:val").as_double() / 2 : 11;
}

// What a column of that heading receives, at its longest in daily use.
QStringList valeursDe(const QString& entete) {
    const struct {
        const char* motif;
        QStringList valeurs;
    } genres[] = {
        {"^(Date|Der\\. ?Vis|Date Rel)", {QStringLiteral("10/01/2025")}},
        {"^(Heure|Début|Fin|De|A)$", {QStringLiteral("10:30")}},
        {"^(Code P|C\\.P)", {QStringLiteral("75001")}},
        {"^(Tél|Fax|Portable)", {QStringLiteral("01 23 45 67 89")}},
        {"^(Montant|Solde|Honoraires|Débit|Crédit|Facturé|Remb|Base SS)", {QStringLiteral("-12 345,67")}},
        {"^N° SS", {QStringLiteral("185057512345678")}},
        {"^(Nom|Ville)", {QStringLiteral("MONTMORENCY")}},  // a name or town of one word, in capitals
    };
    for (const auto& g : genres)
        if (QRegularExpression(QString::fromUtf8(g.motif)).match(entete).hasMatch()) return g.valeurs;
    return {};
}

class ModelesLivres : public ::testing::Test {
protected:
    testsupport::TempRoot root;
    void SetUp() override {
        testsupport::CreePratique(schema::PracticeSetup{{kProgrammeLivre, kDonneesLivre}});
        appointments::carnet::EcritModelesCarnet(kProgrammeLivre, kDonneesLivre + QStringLiteral("\\Fichiers"));
    }
    // Every delivered .docx, by its name.
    std::vector<std::pair<QString, QString>> documents() const {
        std::vector<std::pair<QString, QString>> l;
        QDirIterator it(root.root(), {QStringLiteral("*.docx")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString chemin = it.next();
            l.emplace_back(QFileInfo(chemin).fileName(), chemin);
        }
        std::sort(l.begin(), l.end());
        return l;
    }
};

// A table with a heading row: each heading whole on its line, then what its columns receive (a long name
// or town in capitals among them).
TEST_F(ModelesLivres, EveryColumnHoldsItsHeadingAndItsValuesOnOneLine) {
    // Beyond the kinds of columns: what a document writes into a column of its own.
    const std::map<std::pair<QString, QString>, QStringList> propres = {
        {{QStringLiteral("HonnoraireType.docx"), QStringLiteral("N° Dent")},
         {QStringLiteral("Total Prothèses :"), QStringLiteral("HONORAIRES :")}},
        {{QStringLiteral("HonnoraireType.docx"), QStringLiteral("Montant")}, {QStringLiteral("12 345,67 €")}},
    };
    QStringList defauts;
    int tables = 0;
    for (const auto& [nom, chemin] : documents()) {
        const SavedDocx d(chemin);
        ASSERT_TRUE(d.ok) << nom.toStdString();
        const double taille = tailleDocument(d);
        for (auto t : d.doc.select_nodes("//w:tbl")) {
            const pugi::xml_node tbl = t.node();
            const pugi::xml_node entete = tbl.child("w:tr");
            if (!entete.child("w:trPr").child("w:tblHeader")) continue;
            ++tables;
            const auto marge = [&](const char* cote) {
                const auto m = tbl.child("w:tblPr").child("w:tblCellMar").child(cote);
                return m ? m.attribute("w:w").as_double() : 108.0;
            };
            for (pugi::xml_node tc : entete.children("w:tc")) {
                const QString titre = texteDe(tc);
                const double place =
                    tc.child("w:tcPr").child("w:tcW").attribute("w:w").as_double() - marge("w:left") - marge("w:right");
                const double points = tailleDe(tc, taille);
                if (largeur(titre, points, grasDe(tc)) > place)
                    defauts << QStringLiteral("%1 : l'en-tête « %2 » ne tient pas sur sa ligne (%3 twips pour %4)")
                                   .arg(nom, titre)
                                   .arg(place)
                                   .arg(qRound(largeur(titre, points, grasDe(tc))));
                QStringList valeurs = valeursDe(titre);
                if (const auto p = propres.find({nom, titre}); p != propres.end()) valeurs << p->second;
                for (const QString& v : valeurs)
                    if (largeur(v, taille, false) > place)
                        defauts << QStringLiteral("%1 : la colonne « %2 » coupe « %3 » (%4 twips pour %5)")
                                       .arg(nom, titre, v)
                                       .arg(place)
                                       .arg(qRound(largeur(v, taille, false)));
            }
        }
    }
    EXPECT_GT(tables, 15);
    EXPECT_TRUE(defauts.isEmpty()) << defauts.join(QLatin1Char('\n')).toStdString();
}

// The letterheads walked from "Début": the addressee on a letter's lines, "<title> <first name> <name>"
// on one and "<post code> <town>" on another, each whole at its cell's width (a long double-barrelled
// name in capitals, a long town), the cells of the name, the first name and the town beside them
// hidden. The orthodontic master, whose cells the letters read back one by one, keeps each value whole
// in its own cell.
TEST_F(ModelesLivres, TheLetterheadsKeepALongNameAndTownOnTheirLine) {
    struct EnTete {
        const char* fichier;
        int lignes;  // letterhead lines before the addressee
    };
    const EnTete entetes[] = {{"Fichiers/ModèleWord.docx", 25},    {"Fichiers/ModèleHonnoraire.docx", 15},
                              {"Fichiers/ModèleDevis.docx", 15},   {"Fichiers/ModèleRelance.docx", 15},
                              {"Documents/AbsenceType.docx", 15},  {"Documents/AnnulRDV.docx", 15},
                              {"Fichiers/ModèleOrtho.docx", 15}};
    const QStringList destinataire = {QStringLiteral("Mme"), QStringLiteral("LEFEBVRE-DURAND"),
                                      QStringLiteral("Marie-Claire"), QString(), QString(), QStringLiteral("75001"),
                                      QStringLiteral("Saint-Rémy-de-Provence")};
    QStringList defauts;
    for (const EnTete& e : entetes) {
        const QString chemin = root.native(QStringLiteral("c/Molvex/") + QString::fromUtf8(e.fichier));
        const SavedDocx d(chemin);
        ASSERT_TRUE(d.ok) << e.fichier;
        const double taille = tailleDocument(d);
        std::vector<pugi::xml_node> cellules;
        for (auto tc : d.doc.select_nodes("//w:tbl[1]//w:tc")) cellules.push_back(tc.node());
        ASSERT_GE(cellules.size(), size_t(e.lignes + 7)) << e.fichier;
        const auto cellule = [&](int k) { return cellules[size_t(e.lignes + k)]; };
        const auto signet = [](pugi::xml_node tc) {
            return QString::fromUtf8(tc.select_node(".//w:bookmarkStart").node().attribute("w:name").value());
        };
        const auto cache = [](pugi::xml_node tc) { return bool(tc.select_node(".//w:r/w:rPr/w:vanish").node()); };
        // What each cell shows: the composed lines in the title's and post code's cells of a letter's heading.
        QStringList montre = destinataire;
        const bool lignes = signet(cellule(0)) == QStringLiteral("Destinataire");
        if (lignes) {
            EXPECT_EQ(signet(cellule(5)), QStringLiteral("CodePostalDestinataire")) << e.fichier;
            for (int k : {1, 2, 6}) EXPECT_TRUE(cache(cellule(k))) << e.fichier << " cell " << e.lignes + k + 1;
            const QLatin1Char blanc(' ');
            montre = {destinataire[0] + blanc + destinataire[2] + blanc + destinataire[1], QString(), QString(),
                      QString(), QString(), destinataire[5] + blanc + destinataire[6], QString()};
        } else {
            EXPECT_EQ(QString::fromUtf8(e.fichier), QStringLiteral("Fichiers/ModèleOrtho.docx"));
        }
        for (int k = 0; k < 7; ++k) {
            const QString& v = montre[k];
            if (v.isEmpty()) continue;
            const pugi::xml_node tc = cellule(k);
            const double retrait = tc.select_node(".//w:pPr/w:ind").node().attribute("w:left").as_double();
            const double place = tc.child("w:tcPr").child("w:tcW").attribute("w:w").as_double() - retrait;
            const double w = largeur(v, tailleDe(tc, taille), grasDe(tc) || tc.select_node(".//w:pPr/w:rPr/w:b").node());
            if (w > place)
                defauts << QStringLiteral("%1 : la cellule %2 coupe « %3 » (%4 twips pour %5)")
                               .arg(QString::fromUtf8(e.fichier))
                               .arg(e.lignes + k + 1)
                               .arg(v)
                               .arg(place)
                               .arg(qRound(w));
        }
    }
    EXPECT_TRUE(defauts.isEmpty()) << defauts.join(QLatin1Char('\n')).toStdString();
}

// The orthodontic letters lay out the filled heading's cells ("Cellule<n>") in rows of fixed heights: an
// envelope's window (a long envelope's: 100 mm wide, 20 mm from the right edge, 50 to 95 mm from the
// top; the page's margins are 20 mm) shows the letter's addressee and nothing else, whatever is
// written, and the letter's text begins below it. The addressee's row is at least its height: a longer
// address makes it grow, the rows under it moving down.
TEST_F(ModelesLivres, EachOrthodonticLetterShowsItsAddresseeAloneInTheEnvelopeWindow) {
    const double mm = 1440 / 25.4;
    const double gauche = (100 - 20) * mm, droite = (200 - 20) * mm, haut = (50 - 20) * mm, bas = (95 - 20) * mm;
    const QList<int> patient{16, 17, 18, 19, 20, 21, 22}, parent{11, 12, 13, 14}, confrere{12};
    const std::pair<const char*, QList<int>> lettres[] = {
        {"ConsentementEnfant", parent}, {"ConsentementAdulte", patient}, {"RenouvEnfant", parent},
        {"RenouvAdulte", patient},      {"RecontactEnfant", parent},     {"RecontactAdulte", patient},
        {"HonoraireEnfant", parent},    {"HonoraireAdulte", patient},    {"Remerciement1", confrere},
        {"Remerciement2", confrere},    {"ExcuseAbsence", patient}};
    for (const auto& [nom, attendues] : lettres) {
        SCOPED_TRACE(nom);
        const SavedDocx d(root.native(QStringLiteral("c/Molvex/Documents/") + QString::fromUtf8(nom) +
                                      QStringLiteral(".docx")));
        ASSERT_TRUE(d.ok);
        const pugi::xml_node tbl = d.doc.select_node("//w:body/w:tbl").node();
        ASSERT_TRUE(tbl);
        QList<int> vitre;
        double y = 0;
        for (pugi::xml_node tr : tbl.children("w:tr")) {
            const pugi::xml_node h = tr.child("w:trPr").child("w:trHeight");
            const bool adresse = bool(tr.select_node(".//w:bookmarkStart[@w:name='Cellule8']").node());
            EXPECT_STREQ(h.attribute("w:hRule").value(), adresse ? "atLeast" : "exact")
                << "every row at its place on the page, the address's growing with it";
            const double hauteur = h.attribute("w:val").as_double();
            double x = 0;
            for (pugi::xml_node tc : tr.children("w:tc")) {
                const double l = tc.child("w:tcPr").child("w:tcW").attribute("w:w").as_double();
                for (auto b : tc.select_nodes(".//w:bookmarkStart")) {
                    const QString signet = QString::fromUtf8(b.node().attribute("w:name").value());
                    if (!signet.startsWith(QStringLiteral("Cellule"))) continue;
                    if (x + l > gauche && x < droite && y + hauteur > haut && y < bas) vitre << signet.mid(7).toInt();
                }
                x += l;
            }
            y += hauteur;
        }
        std::sort(vitre.begin(), vitre.end());
        EXPECT_EQ(vitre, attendues);
        EXPECT_GE(y, bas) << "the letter's text begins under the window";
        // The town and date, the practitioner, and the patient named when the letter is to someone else.
        for (int n : {26, 27, 23, 24, 25}) EXPECT_EQ(d.bookmarkCount(QStringLiteral("Cellule%1").arg(n)), 1) << n;
        if (attendues != patient) {
            for (int n : {16, 17, 18}) EXPECT_EQ(d.bookmarkCount(QStringLiteral("Cellule%1").arg(n)), 1) << n;
        }
        EXPECT_EQ(d.bookmarkCount(QStringLiteral("Cellule11")), attendues == patient ? 0 : 1) << "the diagnosis";
    }
    // The master itself, whose cells a letter passes over (12 to 15) show nothing of what is written there.
    const SavedDocx master(root.native(QStringLiteral("c/Molvex/Fichiers/ModèleOrtho.docx")));
    std::vector<pugi::xml_node> cellules;
    for (auto tc : master.doc.select_nodes("//w:tbl[1]//w:tc")) cellules.push_back(tc.node());
    ASSERT_GE(cellules.size(), 28u);
    for (int n = 12; n <= 15; ++n)
        EXPECT_TRUE(cellules[size_t(n - 1)].select_node(".//w:r/w:rPr/w:vanish").node()) << n;
}

// The user guides and the help contents a practice receives: the main guide takes the day of a practice
// chapter by chapter, both guides begin at their bookmark "debut", and the help contents reaches every
// chapter of both from its contents.
TEST_F(ModelesLivres, TheGuidesCoverTheDayAndTheHelpContentsReachesEveryChapter) {
    const SavedDocx molvex(root.native(QStringLiteral("c/Molvex/Fichiers/DocUtilisateurMolvex.docx")));
    const SavedDocx plan(root.native(QStringLiteral("c/Molvex/Fichiers/DocUtilisateurPlanBouche.docx")));
    ASSERT_TRUE(molvex.ok);
    ASSERT_TRUE(plan.ok);
    for (const SavedDocx* d : {&molvex, &plan})
        EXPECT_STREQ(d->doc.select_node("//w:bookmarkStart").node().attribute("w:name").value(), "debut");
    QStringList titres;
    for (auto p : molvex.doc.select_nodes("//w:p"))
        if (const QString t = texteDe(p.node()); QRegularExpression(QStringLiteral("^\\d+\\. ")).match(t).hasMatch())
            titres << t.section(QLatin1Char(' '), 1);
    EXPECT_EQ(titres, (QStringList{"Démarrer", "Le patient", "L'historique", "Les actes",
                                   "Les règlements et commentaires", "Le plan bouche", "Les devis",
                                   "Les feuilles de soins papier", "Les feuilles de soins électroniques",
                                   "Les ordonnances", "Le carnet de rendez-vous", "Les impayés et les relances",
                                   "Les notes d'honoraires et les courriers", "Le journal et les statistiques",
                                   "Les réglages", "La sauvegarde", "L'aide"}));
    // The claims chapter says how to put the cards in the stand-in's readers.
    QString tout;
    for (auto t : molvex.doc.select_nodes("//w:t")) tout += QString::fromUtf8(t.node().text().get());
    for (const char* mot : {"molvex-cartes insere-vitale", "molvex-cartes insere-ps", "enregistre-lecteur", "Tolvario",
                            "Sauvegarder Molvex", "Aide contextuelle"})
        EXPECT_TRUE(tout.contains(QString::fromUtf8(mot))) << mot;

    QFile f(root.native(QStringLiteral("c/Molvex/Aide/Molvex.html")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(page.startsWith(QStringLiteral("<!DOCTYPE html>")));
    const QRegularExpression lien(QStringLiteral("href=\"#([^\"]+)\""));
    QSet<QString> cibles;
    for (auto it = lien.globalMatch(page); it.hasNext();) cibles << it.next().captured(1);
    for (int n = 1; n <= titres.size(); ++n) {
        EXPECT_TRUE(cibles.contains(QStringLiteral("molvex-%1").arg(n))) << n;
        EXPECT_TRUE(page.contains(QStringLiteral("id=\"molvex-%1\"").arg(n))) << n;
    }
    for (const QString& c : cibles) EXPECT_TRUE(page.contains(QStringLiteral("id=\"%1\"").arg(c))) << c.toStdString();
    EXPECT_TRUE(cibles.contains(QStringLiteral("plan-bouche-1")));
}

}  // namespace
}  // namespace documentstest
