/*
 * Prints the patient's history by one of two routes, chosen by EtatPraticien.PratWord: a
 * word-processor document filled from a template, or a report whose layout is built here. Both
 * copy the lines of AffichageHisto into the ImprimeHisto table; the first then writes from the
 * lines returned in memory, while the second reads the table back, so its staging must come before
 * its data are loaded. Database errors on either route are told to the user and come back as
 * false. The template can also be opened on screen by itself, after the header copy has been
 * renewed.
 */
#include "common/documents/ImpressionHistorique.h"
#include "common/programme/PatientOuvert.h"
#include "common/documents/ListeTableau.h"

#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/documents/ApplicationWord.h"
#include "common/documents/EnTeteWord.h"
#include "common/documents/ModeleEnTete.h"
#include "common/documents/NomsDates.h"
#include "common/textes/Dates.h"
#include "platform/db/Database.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

namespace common {

using platform::Variant;
using platform::db::Database;
using platform::db::DbError;
using platform::db::Row;
using namespace platform::print;
using platform::ui::HourglassGuard;
using platform::ui::services;

namespace {

const QString TitreImpressionHisto = QStringLiteral("Impression");

}  // namespace

void GereImpressionHistorique() {
    if (!EtatPraticien.PratWord) return;
    // The reference is to an object held elsewhere, so the template stays open after this function
    // returns, unlike the documents of the local object in routeWordHisto.
    ApplicationWord& word = FenetrePrincipale->NouvelleApplicationWord();
    try {
        {
            // The inner block limits the hourglass to the making of the header; it has ended
            // before the template is opened.
            HourglassGuard sablier;
            RemplitEnteteWord(word, QStringLiteral("\\Fichiers\\ModèleWord.doc"), 25);
            EnregistreEnteteWord(word, QStringLiteral("\\Documents\\ModèleWord1.doc"));
        }
        word.Ouvre(EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\ImprimeHistorique.doc"));
    } catch (const DbError& e) {
        SignaleErreurDocument(e.description());
        return;
    }
    try {
        word.Montre();
    } catch (const DbError&) {
        // The word processor has told why it could not show the document.
    }
}

std::vector<LigneImprimeHisto> PrepareImprimeHisto(const QString& depuis, RouteImpressionHisto route) {
    std::vector<LigneImprimeHisto> lignes;
    {
        Database histo(BasesPoste::ActesEffectues());
        QString sql = QStringLiteral(
            "select NumLigneHisto, DateActe, Heure, Libellé, CodeSecu, Coefficient, MontantEuros, NumPraticien, "
            "NumerosDent, Solde, retienlettress from AffichageHisto");
        platform::db::Params p;
        if (!depuis.isEmpty()) {
            // `depuis` is bound as it stands, so it must already be in the reversed form in which
            // DateActe is stored; ImprimeHistorique converts it. An empty one means the whole
            // history.
            sql += QStringLiteral(" where DateActe >= ?");
            p = {depuis};
        }
        sql += QStringLiteral(" order by DateActe asc, Heure asc, typeligne asc, clng(NumLigneHisto) asc");
        histo.forEachRow(sql, p, [&](const Row& r) {
            // The three leading spaces become part of the label, both in the returned lines and in
            // the staged rows, so the two routes print the same indent.
            LigneImprimeHisto l{r.text(0), r.text(1), r.text(2),   QStringLiteral("   ") + r.text(3),
                                r.text(4), r.text(5), r.text(6),   r.text(7),
                                r.text(8), r.text(9), std::nullopt};
            // A null letter stays without value and is not turned into an empty text: on the Word
            // route the first leaves the cell's content alone.
            if (!r.value(10).isNull()) l.lettre = r.text(10);
            lignes.push_back(std::move(l));
        });
    }
    const bool word = route == RouteImpressionHisto::Word;
    Database staging(BasesPoste::ImprimeHisto());
    // One transaction for the emptying and the refill: if an insert fails, the rows of the
    // previous print are still there and no partial history is left.
    staging.inWriteTransaction([&] {
        staging.execute(QStringLiteral("delete from ImprimeHisto"));
        // The line number and the letter are stored for the Word route only; the report route puts
        // nulls there. On the Word route a number that does not convert is stored as null too. The
        // returned lines carry both values whichever route is asked for.
        for (const LigneImprimeHisto& l : lignes)
            staging.execute(
                QStringLiteral(
                    "insert into ImprimeHisto (NumLigneHisto, DateActe, Heure, Libellé, CodeSecu, Coefficient, "
                    "MontantEuros, NumPraticien, NumerosDent, Solde, retienlettress) "
                    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {word && Variant(l.numLigne).tryLong() ? Variant(*Variant(l.numLigne).tryLong()) : Variant::null(),
                 l.date, l.heure, l.libelle, l.codeSecu, l.coefficient, l.montant, l.praticien, l.dents, l.solde,
                 word && l.lettre ? Variant(*l.lettre) : Variant::null()});
    });
    return lignes;
}

ReportDefinition DefinitionImpressionHistorique(bool montants, const QString& blocPatient, const QString& titre) {
    const auto police = [](const char* nom, double taille, bool gras) {
        FontSpec f;
        f.name = QString::fromUtf8(nom);
        f.size = taille;
        f.bold = gras;
        return f;
    };
    ReportDefinition def;
    def.title = montants ? QStringLiteral("Impression Historique") : QStringLiteral("Impression Histo sans Montant");
    def.reportHeader.height = 4065;
    ReportControl patient = reportLabel(QStringLiteral("CoordonneePatient"), blocPatient, 567, 1701, 3960, 2265,
                                        police("Times New Roman", 12, false));
    // Lets the block go past its 2265 of height when the address lines need more room.
    patient.canGrow = true;
    def.reportHeader.controls = {patient, reportLabel(QStringLiteral("Label1"), titre, 2835, 567, 6803, 570,
                                                      police("Times New Roman", 14.25, true), Align::Center)};
    struct Colonne {
        const char* titre;
        const char* champ;
        double gauche, largeur;
    };
    // Each left edge is the sum of the widths before it: 1134 + 4535 = 5669, then 5669 + 1134 =
    // 6803, and so on. Changing one width means moving every column after it, and the total width
    // below.
    const std::vector<Colonne> colonnes = {
        {"Date", "DateActe", 0, 1134},           {"Libellé", "Libellé", 1134, 4535},
        {"Code Secu", "CodeSecu", 5669, 1134},   {"Coefficient", "Coefficient", 6803, 1134},
        {"N° Dent", "NumerosDent", 7937, 1134},  {"N° Praticien", "NumPraticien", 9071, 1134},
        {"Montant", "MontantEuros", 10205, 1134}};
    // Montant is last so that leaving the amounts out only drops the final column: 6 columns
    // remain and the width becomes 10205, which is Montant's left edge. A column added after it
    // would break this.
    const int n = montants ? 7 : 6;
    const double largeur = montants ? 11340 : 10205;
    const FontSpec entete = police("Arial", 9.75, true);
    const FontSpec texte = police("Times New Roman", 9.75, false);
    def.pageHeader.height = 570;
    def.detail.height = 255;
    def.pageHeader.controls.push_back(reportLine(QStringLiteral("LigneHaut"), 0, 0, largeur, 0));
    def.pageHeader.controls.push_back(reportLine(QStringLiteral("LigneBas"), 0, 567, largeur, 0));
    // Drawn at 255, the height of the detail band, so each printed row has its own bottom rule.
    def.detail.controls.push_back(reportLine(QStringLiteral("LigneDetail"), 0, 255, largeur, 0));
    for (int i = 0; i < n; ++i) {
        const Colonne& c = colonnes[std::size_t(i)];
        // Numbering starts at 2 because "Label1" is already the report's title.
        def.pageHeader.controls.push_back(reportLabel(QStringLiteral("Label%1").arg(i + 2), QString::fromUtf8(c.titre),
                                                      c.gauche, 150, c.largeur, 280, entete, Align::Center));
        // The field is set in by 60 on each side to keep its text off the vertical rules: Libellé,
        // at 1134 and 4535 wide, is placed at 1194 with a width of 4415.
        ReportControl champ =
            reportField(QStringLiteral("Text%1").arg(i + 1), QString::fromUtf8(c.champ), c.gauche + 60, 0,
                        c.largeur - 120, 255, texte, i == 1 ? Align::Left : Align::Center);
        // Dates are staged reversed, which sorts and compares as needed, and are put back in
        // reading order only when drawn. An empty date stays empty and does not go through the
        // conversion.
        if (i == 0)
            champ.formatter = [](const Variant& v) {
                return v.toText().isEmpty() ? QString() : InverseeVersDate(v.toText());
            };
        def.detail.controls.push_back(champ);
    }
    // One more rule than there are columns, the last closing the right side. It stands 1 inside
    // the width: 11340 - 1 = 11339 with amounts, which is exactly where Montant ends (10205 +
    // 1134).
    for (int i = 0; i <= n; ++i) {
        const double x = i < n ? colonnes[std::size_t(i)].gauche : largeur - 1;
        def.pageHeader.controls.push_back(reportLine(QStringLiteral("Trait%1").arg(i), x, 0, 0, 567));
        def.detail.controls.push_back(reportLine(QStringLiteral("TraitDetail%1").arg(i), x, 0, 0, 255));
    }
    def.pageFooter.height = 0;
    def.reportFooter.height = montants ? 555 : 360;
    return def;
}

ReportData DonneesImpressionHistorique() {
    Database db(BasesPoste::ImprimeHisto());
    return reportData(db, QStringLiteral("Select * from ImprimeHisto"));
}

QStringList SignetsImpressionHistorique() { return {QStringLiteral("Entete"), QStringLiteral("Début")}; }

namespace {

bool routeWordHisto(bool montants, const QString& depuis) {
    HourglassGuard sablier;
    // Being local, it lets go of its documents on every way out, including the early returns.
    ApplicationWord word;
    try {
        // The type document first: one that lost a bookmark stops the print before anything is written.
        word.OuvreModele(EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\ImprimeHistorique.doc"),
                         SignetsImpressionHistorique());
        // The header master opens on top of the type document and becomes the active one; saving
        // closes it, which makes the type document active again for PlaceEnTete. The two calls
        // therefore have to stay paired before that line.
        RemplitEnteteWord(word, QStringLiteral("\\Fichiers\\ModèleWord.doc"), 25);
        EnregistreEnteteWord(word, QStringLiteral("\\Documents\\ModèleWord1.doc"));
        // Has to come before "Début" is selected, since placing the header gives up the recorded
        // selection. The result is not used: without a header to place, the print goes on.
        word.PlaceEnTete();
        // One row per line, the table ending with the last; a line without sheet letter keeps its cell.
        std::vector<CellulesLigne> lignes;
        // Without amounts, the two money cells are written as empty texts and not left out, so the
        // letter after them stays in its own column.
        for (const LigneImprimeHisto& l : PrepareImprimeHisto(depuis))
            lignes.push_back({InverseeVersDate(l.date), l.libelle, l.codeSecu, l.coefficient, l.dents, l.praticien,
                              montants ? l.montant : QString(), montants ? l.solde : QString(), l.lettre});
        word.SelectionneSignet(QStringLiteral("Début"));
        word.EcritLignes(lignes);
        // Saved before printing, so the dated document is already filed if the printer then fails.
        word.EnregistreSous(CreeFichierDate(EtatChemins.CheminProgramme + QStringLiteral("\\Word"),
                                            QStringLiteral("edit"), QStringLiteral(".doc")));
        if (!word.ImprimeOuMontre()) {
            platform::ui::setScreenMousePointer(platform::ui::vbDefault);
            return false;
        }
        word.Quitte();
        return true;
    } catch (const DbError& e) {
        SignaleErreurDocument(e.description());
        return false;
    }
}

bool routeRapportHisto(bool montants, const QString& depuis, const QString& depuisSaisi) {
    ReportDefinition def;
    ReportData donnees;
    try {
        // The guard lives inside the try block, so the hourglass is gone before an error box opens
        // and before the report is printed.
        HourglassGuard sablier;
        const QString bloc = BlocPatientEnTete(session().patient.numero());
        // The returned lines are not needed here: the report takes its rows from the table this
        // call has just refilled.
        PrepareImprimeHisto(depuis, RouteImpressionHisto::Rapport);
        // The title shows the date as typed, while the query above used its reversed form.
        def = DefinitionImpressionHistorique(montants, bloc,
                                             depuisSaisi.isEmpty()
                                                 ? QStringLiteral("HISTORIQUE PATIENT")
                                                 : QStringLiteral("HISTORIQUE PATIENT DU ") + depuisSaisi);
        donnees = DonneesImpressionHistorique();
    } catch (const DbError& e) {
        services().msgBox(QStringLiteral("L'historique n'a pas été imprimé :\n") + e.description(),
                          platform::ui::vbOKOnly | platform::ui::vbCritical, TitreImpressionHisto);
        return false;
    }
    QString erreur;
    // printReport gives its failure through its result and `erreur`, outside the try block above,
    // hence a second message with the same wording.
    if (!printReport(def, donnees, &erreur)) {
        services().msgBox(QStringLiteral("L'historique n'a pas été imprimé :\n") + erreur,
                          platform::ui::vbOKOnly | platform::ui::vbCritical, TitreImpressionHisto);
        return false;
    }
    return true;
}

}  // namespace

bool ImprimeHistorique(bool montants, const QString& depuisSaisi) {
    // Stops here before a staging table or a document is touched.
    if (!PatientOuvertLuOuMessage()) return false;
    // An empty entry is kept empty and not converted, because emptiness is what
    // PrepareImprimeHisto reads as no starting date.
    const QString depuis = depuisSaisi.isEmpty() ? QString() : DateVersInversee(depuisSaisi);
    return EtatPraticien.PratWord ? routeWordHisto(montants, depuis) : routeRapportHisto(montants, depuis, depuisSaisi);
}

}  // namespace common
