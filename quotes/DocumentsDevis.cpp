/*
 * Builds a quote's document by driving one word processor from a type document to a saved file,
 * then prints or shows it. FaitDocumentDevis leads: it stages the grid through a workstation
 * table, has the body typed from the rows read back, then the model's own tail. The steps share
 * the word processor's active document and selection, so their order decides what lands where:
 * "Désignation" takes "Fixe" and "Amovible" from the body before "Autre" from the tail. A DbError
 * before the file is saved abandons the document; a later one leaves the file in place.
 */
#include "quotes/DocumentsDevis.h"

#include "common/documents/ApplicationWord.h"
#include "common/documents/ModeleEnTete.h"
#include "common/documents/NomsDates.h"
#include "common/donnees/Bases.h"
#include "common/donnees/DossiersPatient.h"
#include "common/donnees/Erreurs.h"
#include "common/programme/Globals.h"
#include "platform/core/Variant.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/WriteCheck.h"
#include "platform/fs/Paths.h"
#include "platform/ui/MousePointer.h"
#include "quotes/EnTeteDevis.h"
#include "quotes/PhrasesDevisDonnees.h"

namespace quotes {

using common::ApplicationWord;
using common::EtatChemins;
using platform::Variant;
using platform::db::Database;
using platform::db::DbError;

// Of the nine cells of a grid row, 1 to 6 are staged; 0, 7 and 8 are not read. The delete, the
// inserts and the read share one transaction, so a failure midway leaves the table as it was
// before the call.
std::vector<LigneImprimeDevis> RemplitImprimeDevis(const std::vector<std::array<QString, 9>>& grille) {
    Database db(common::BasesPoste::ImpressionMolvex());
    return db.inWriteTransaction([&] {
        // The quote print table of this workstation, refilled at each print.
        const platform::db::WriteWithoutComparison sansComparaisonTableImpression(
            platform::db::NoComparisonNeeded::WorkstationTable, {QStringLiteral("ImprimeDevis")});
        db.execute(QStringLiteral("delete from ImprimeDevis"));
        // "12.5" is read as 12.5 and staged as "12,50"; a text NombreDevis cannot read is staged
        // untouched, so a label in an amount cell survives.
        auto montant = [](const QString& t) {
            const auto v = NombreDevis(t);
            return v ? FormateMontantDevis(*v) : t;
        };
        std::vector<platform::db::Params> lignes;
        // A table keeps no order of its own: this counter is what lets the read below give the
        // rows back in grid order.
        int n = 0;
        for (const auto& l : grille)
            lignes.push_back({Variant(++n), Variant(l[1]), Variant(l[2]), Variant(l[3]), Variant(l[4]),
                              Variant(montant(l[5])), Variant(montant(l[6]))});
        // An empty grid still empties the table, and the read below then returns no line.
        if (!lignes.empty())
            db.executeMany(QStringLiteral("insert into ImprimeDevis (NumLigne, Nature, LcDev, CoeffDev, element, "
                                          "honoraire, basess) values (?, ?, ?, ?, ?, ?, ?)"),
                           lignes);
        std::vector<LigneImprimeDevis> lus;
        // The column order here must follow the member order of LigneImprimeDevis: the six values
        // are filled by position and are all texts, so a swap would compile and put a value in the
        // wrong column.
        db.forEachRow(QStringLiteral("select Nature, LcDev, CoeffDev, element, honoraire, basess from ImprimeDevis "
                                     "order by NumLigne"),
                      {}, [&](const platform::db::Row& r) {
                          lus.push_back({r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.text(5)});
                      });
        return lus;
    });
}

// An absent bookmark is passed over without a word, so the same calls can serve type documents
// with different bookmarks. The refusal of a damaged one rests on the list of SignetsDevis,
// checked at opening.
void EcritSignet(ApplicationWord& word, const QString& signet, const QString& texte) {
    if (!word.SignetExiste(signet)) return;
    word.SelectionneSignet(signet);
    word.Ecrit(texte);
}

void RemplitCorpsDevis(ApplicationWord& word, const DemandeImpressionDevis& d,
                       const std::vector<LigneImprimeDevis>& lignes) {
    // This places the header stored by EnregistreEnteteDevis, which must therefore have run. The
    // selection is moved to "Début" only afterwards, since the typing below starts wherever the
    // selection stands.
    word.PlaceEnTete();
    word.SelectionneSignet(QStringLiteral("Début"));
    for (size_t k = 0; k < lignes.size(); ++k) {
        const LigneImprimeDevis& l = lignes[k];
        const QString cellules[6] = {l.Nature, l.LcDev, l.CoeffDev, l.element, l.honoraire, l.basess};
        // The cells are typed in table order, one move between two of them: two lines make 12
        // cells and 11 moves, the sixth move leading to the second row.
        for (int c = 0; c < 6; ++c) {
            word.Ecrit(cellules[c]);
            // After the last line's last cell the selection stays: no empty row follows the lines.
            if (c < 5 || k + 1 < lignes.size()) word.PasseCelluleSuivante();
        }
    }
    const EnTeteDevis& e = d.entete;
    // Without the tick, these nine bookmarks stay as the type document has them.
    if (d.check1) {
        const std::pair<const char*, QString> totaux[] = {
            {"TOTAL", d.totalhonoraires},    {"base", d.totalbss},      {"rembss", d.tauxSS},
            {"totremb", e.mesdevmont0},      {"racp", e.mesdevmont1},   {"rembmutu", e.TauxMut},
            {"totremboumut", e.RembMutMont}, {"totrembour", e.TotRemb}, {"racpatient", e.ChargePatMont}};
        for (const auto& [signet, texte] : totaux) EcritSignet(word, QString::fromUtf8(signet), texte);
    }
    EcritSignet(word, QStringLiteral("com"), e.commglobal);
    if (word.SignetExiste(QStringLiteral("texte"))) {
        if (e.AccepteDevis1)
            EcritSignet(
                word, QStringLiteral("texte"),
                QStringLiteral("Le patient accepte le présent devis, avant d'avoir eu la réponse de la caisse"));
        if (e.AccepteDevis2)
            EcritSignet(word, QStringLiteral("texte"),
                        QStringLiteral("Le patient accepte le présent devis, aprés avoir eu la réponse de la caisse"));
    }
    // The two boxes are tested separately, so a quote with both ticked gets both words.
    if (e.XFixe) EcritSignet(word, QStringLiteral("Désignation"), QStringLiteral("Fixe"));
    if (e.Xamovible) EcritSignet(word, QStringLiteral("Désignation"), QStringLiteral("Amovible"));
}

bool DevisDoubleVoulu(const QString& codePraticien) {
    Database db(common::Bases::PreferencesKORSA());
    const Variant v = db.scalar(QStringLiteral("select ValeurBoolean from DevisDouble where CodePraticien = ?"),
                                {Variant(codePraticien)});
    // Null is ruled out before the conversion and counts as a single copy.
    return !v.isNull() && v.toBool();
}

QString TypeDocumentDevis(ModeleDevis m) {
    switch (m) {
        case ModeleDevis::CNSD: return EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\DevisType1.doc");
        case ModeleDevis::Ancien: return EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\DevisType.doc");
        case ModeleDevis::PlanTraitement: break;
    }
    return EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\NouveauDevis.doc");
}

// Keep this list in step with the bookmarks written in this code: EcritSignet skips a missing one
// silently, so a name left out here would lose its text instead of stopping the quote.
QStringList SignetsDevis(ModeleDevis m) {
    QStringList s;
    for (const char* n : {"Entete", "Début", "TOTAL", "base", "rembss", "totremb", "racp", "rembmutu", "totremboumut",
                          "totrembour", "racpatient", "com", "texte", "Désignation", "prothese", "materiaux"})
        s << QString::fromUtf8(n);
    // With the plain "materiaux" above, these make the eight places of the eight material boxes.
    if (m == ModeleDevis::CNSD)
        for (int i = 2; i <= 8; ++i) s << QStringLiteral("materiaux%1").arg(i);
    if (m == ModeleDevis::PlanTraitement)
        for (const char* n : {"HD", "HG", "BG", "BD", "RembSecuS", "RembMutuelle", "ResteACharge"})
            s << QString::fromUtf8(n);
    return s;
}

namespace {

// The model's own part, after the body.
void RemplitQueueDevis(ApplicationWord& word, const DemandeImpressionDevis& d, ModeleDevis m) {
    const EnTeteDevis& e = d.entete;
    const QString materiaux = QStringLiteral("materiaux");
    const QString designation = QStringLiteral("Désignation");
    switch (m) {
        case ModeleDevis::CNSD:
            // The first box has no number in its bookmark: index 0 goes to "materiaux", index 3 to
            // "materiaux4".
            for (int i = 0; i < 8; ++i)
                if (e.materiaux[size_t(i)])
                    EcritSignet(word, i == 0 ? materiaux : materiaux + QString::number(i + 1), QStringLiteral("X"));
            if (e.XAutre) EcritSignet(word, designation, QStringLiteral("Autre"));
            break;
        case ModeleDevis::Ancien:
            for (int i = 0; i < 8; ++i)
                if (e.materiaux[size_t(i)]) EcritSignet(word, materiaux, LibellesMateriaux()[size_t(i)]);
            if (e.XAutre) EcritSignet(word, designation, QStringLiteral("Autre"));
            break;
        case ModeleDevis::PlanTraitement: {
            // XMp, XMsp, XMnP, XResine; then "Autre"; then XCeram.
            const std::pair<size_t, const char*> avant[] = {{0, "Métal précieux (NF EN 21562)"},
                                                            {1, "Métal semi-précieux (NF EN ISO 8891)"},
                                                            {2, "Métal non précieux (NF EN 6871/1)"},
                                                            {4, "Résine"}};
            // Each index is a place in EnTeteDevis::materiaux, so reordering that array would
            // print the wrong wording here.
            for (const auto& [i, texte] : avant)
                if (e.materiaux[i]) EcritSignet(word, materiaux, QString::fromUtf8(texte));
            if (e.XAutre) EcritSignet(word, designation, QStringLiteral("Autre"));
            if (e.materiaux[6]) EcritSignet(word, materiaux, QStringLiteral("Céramique"));
            break;
        }
    }
    if (e.XOui) EcritSignet(word, QStringLiteral("prothese"), QStringLiteral("Oui"));
    if (e.XNon) EcritSignet(word, QStringLiteral("prothese"), QStringLiteral("Non"));
    if (m != ModeleDevis::PlanTraitement) return;
    // The phrases are read from the database at this point, whereas the refunds below come from
    // the request, as the window held them.
    const QuadrantsDevis q = LitQuadrantsDevis(common::NumeroOu(d.numPatient, 0), d.numDevis);
    EcritSignet(word, QStringLiteral("HD"), q.HD);
    EcritSignet(word, QStringLiteral("HG"), q.HG);
    EcritSignet(word, QStringLiteral("BG"), q.BG);
    EcritSignet(word, QStringLiteral("BD"), q.BD);
    EcritSignet(word, QStringLiteral("RembMutuelle"), e.RembMutMont);
    EcritSignet(word, QStringLiteral("RembSecuS"), e.mesdevmont0);
    EcritSignet(word, QStringLiteral("ResteACharge"), e.ChargePatMont);
}

}  // namespace

// The result tells two failures apart: both paths empty when the document could not be made, a
// path set with `fait` false when it was saved but not printed or shown.
ResultatDocumentDevis FaitDocumentDevis(const DemandeImpressionDevis& d, ModeleDevis modele, SortieDevis sortie) {
    ResultatDocumentDevis r;
    // The treatment plan is filed whether printed or shown; the other models' previews are not.
    const bool classe = sortie == SortieDevis::Imprime || modele == ModeleDevis::PlanTraitement;
    // DevisDouble is queried only for a print; showing a quote never reads it.
    const int copies = sortie == SortieDevis::Imprime && DevisDoubleVoulu(d.codePraticien) ? 2 : 1;
    ApplicationWord word;
    // Declared outside the try so that the catch can see it: empty means that no dated file was
    // made yet.
    QString fichier;
    try {
        // Its scope ends with the try, so the pointer is restored before the catch shows its
        // message.
        platform::ui::HourglassGuard sablier;
        // The type document first: one that lost a bookmark stops the quote before anything is written.
        word.OuvreModele(TypeDocumentDevis(modele), SignetsDevis(modele));
        RemplitEnteteDevis(word);
        const std::vector<LigneImprimeDevis> lignes = RemplitImprimeDevis(d.grille);
        EnregistreEnteteDevis(word);
        RemplitCorpsDevis(word, d, lignes);
        RemplitQueueDevis(word, d, modele);
        if (classe) {
            const QString dossier = common::CreeDossierDocument(QStringLiteral("DEVIS"),
                                                                QString::number(common::NumeroOu(d.numPatient, 0)));
            fichier = common::CreeFichierDate(dossier, QString(), QStringLiteral(".doc"));
        } else {
            const QString dossier = EtatChemins.CheminProgramme + QStringLiteral("\\Word");
            // makeFolder reports failure by its result; the throw stops the work before a file is
            // named in a folder that does not exist.
            if (!platform::fs::makeFolder(dossier))
                throw common::Erreurs::AppelProcedureIncorrect(
                    QStringLiteral("Le dossier « %1 » n'a pas pu être créé.").arg(dossier));
            fichier = common::CreeFichierDate(dossier, QStringLiteral("Devis"), QStringLiteral(".doc"));
        }
        word.EnregistreSous(fichier);
    } catch (const DbError& e) {
        // Quitting comes before the removal, because Windows refuses to delete a file that an
        // application still holds open.
        word.Quitte();
        // The dated file made for this quote holds nothing: it goes.
        if (!fichier.isEmpty()) platform::fs::removeFile(fichier);
        common::SignaleErreurDocument(e.description());
        return r;
    }
    (classe ? r.classe : r.apercu) = fichier;
    // A print or a show that fails has told it already.
    try {
        if (sortie == SortieDevis::Imprime) {
            for (int i = 0; i < copies; ++i) word.Imprime();
        } else {
            word.Montre();
        }
        // Reached only when no call above threw: if the second of two copies fails, `fait` stays
        // false although the first was sent.
        r.fait = true;
    } catch (const DbError&) {}
    word.Quitte();
    return r;
}

}  // namespace quotes
