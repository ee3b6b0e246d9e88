/*
 * Runs the form that adds an act code to the practitioner's catalogue or changes an existing one.
 * The constructor builds the boxes and links them, so that setting one can update another; remplit
 * loads an existing row together with a token of its stored state. btn_valide_Click gathers the
 * boxes into a FicheCatalogue, saves it and answers each possible result. The leaving paths end in
 * RetourGestActes, which closes the form and refreshes the GestActes window if it is loaded.
 * Whether a save is an add or a change depends on the shared EtatDesActes.CodeActeEnAjout.
 */
#include "acts/EcritSoin.h"

#include "acts/catalogue/Catalogue.h"
#include "acts/GestActes.h"
#include "acts/ReglesActes.h"
#include "common/textes/Dates.h"
#include "common/donnees/ErreurBase.h"
#include "common/passerelles/FamillesActes.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/textes/Montants.h"
#include "common/textes/Texte.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Services.h"
#include "acts/Etat.h"
#include "common/programme/EtatCommun.h"

using namespace platform::ui;

namespace acts {

using common::EtatChemins;
using common::ExecuteSansArret;

// The position in this list is what a save stores as famindex, so reordering the entries would
// change the family of rows already stored.
const QStringList& FamillesCodeType() { return common::LibellesFamillesActes(); }

const QStringList& NomsFamillesActes() { return common::LibellesAccentuesFamillesActes(); }

EcritSoin::EcritSoin() : Form(QStringLiteral("EcritSoin"), QStringLiteral("Ecriture"), 8280, 5520) {
    build({{Label1, "Label1", QStringLiteral("Code Acte :"), 240, 300, 2160, 285},
           {Code, "Code", QString(), 2460, 240, 2400, 315},
           {Label2, "Label2", QStringLiteral("Libellé :"), 240, 720, 2160, 285},
           {Libelle, "Libelle", QString(), 2460, 660, 5520, 315},
           {Label8, "Label8", QStringLiteral("Code Type (Famille) :"), 240, 1140, 2160, 285},
           {CodeType, "CodeType", QString(), 2460, 1080, 3000, 315},
           {Label3, "Label3", QStringLiteral("Libellé Complet (apparaît sur les notes d'honnoraires)"), 240, 1560, 7740,
            285},
           {Lib_Complet, "Lib_Complet", QString(), 240, 1860, 7740, 315},
           {Label4, "Label4", QStringLiteral("Code Sécurité Sociale :"), 240, 2400, 2160, 285},
           {SS, "SS", QString(), 2460, 2340, 900, 315},
           {Label5, "Label5", QStringLiteral("Quantité :"), 3720, 2400, 1200, 285},
           {QTE, "QTE", QString(), 4980, 2340, 900, 315},
           {Label9, "Label9", QStringLiteral("Matière :"), 240, 2820, 2160, 285},
           {ListeTeinte, "ListeTeinte", QString(), 2460, 2760, 2400, 315},
           {Label6, "Label6", QStringLiteral("Montant en € :"), 240, 3240, 2160, 285},
           {TxtMontantEuro, "TxtMontantEuro", QString(), 2460, 3180, 1500, 315},
           {Label7, "Label7", QString(), 4320, 3240, 1500, 285},
           {Mt, "Mt", QString(), 5880, 3180, 1500, 315},
           {TOUS, "TOUS", QString(), 2460, 3720, 255, 255},
           {Label11, "Label11", QStringLiteral("Appliquer à tous les praticiens"), 2820, 3720, 4000, 285},
           {couleur, "couleur", QString(), 0, 0, 100, 100},
           {txtActeModifie, "txtActeModifié", QString(), 0, 0, 100, 100},
           {btn_valide, "btn_valide", QStringLiteral("Valider"), 2160, 4320, 1500, 600},
           {btn_annul, "btn_annul", QStringLiteral("Annuler"), 4560, 4320, 1500, 600}});
    for (Label* l : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label11})
        l->setBackStyle(0);
    for (Label* b : {btn_valide, btn_annul}) {
        b->setAlignment(vbCenter);
        b->setBorderStyle(1);
        b->setFontBold(true);
        b->setMousePointer(vbCustom);
    }
    Code->setMaxLength(30);
    Libelle->setMaxLength(30);
    Lib_Complet->setMaxLength(60);
    SS->setMaxLength(3);
    QTE->setMaxLength(3);
    Mt->setMaxLength(10);
    couleur->setMaxLength(2);
    for (TextBox* t : {Code, SS, QTE, TxtMontantEuro, Mt}) t->setAlignment(vbCenter);
    // These two hidden boxes hold state: couleur has the material code that is saved, and
    // txtActeModifie the code the record had when loaded, by which a change finds its row.
    couleur->setVisible(false);
    txtActeModifie->setVisible(false);
    couleur->setLocked(true);
    Mt->setLocked(true);
    // Family and material are chosen from their lists, never typed.
    CodeType->setStyle(2);
    ListeTeinte->setStyle(2);
    for (const QString& f : FamillesCodeType()) CodeType->addItem(f);
    for (const QString& m : EntreesMatieres()) ListeTeinte->addItem(m);
    // Set before the handlers are connected, so this first selection writes no code into couleur.
    ListeTeinte->setListIndex(0);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    connect(btn_valide, &Control::click, this, [this] { ExecuteSansArret([&] { btn_valide_Click(); }); });
    connect(btn_annul, &Control::click, this, [this] { ExecuteSansArret([&] { btn_annul_Click(); }); });
    connect(CodeType, &Control::click, this, [this] {
        if (CodeType->listIndex() >= 0) EtatDesActes.FamilleActeChoisie = CodeType->listIndex();
    });
    connect(ListeTeinte, &Control::click, this, [this] {
        const int i = ListeTeinte->listIndex();
        if (i >= 0 && i < CodesMatieres().size()) couleur->setText(CodesMatieres().at(i));
    });
    // The reverse of the handler above: when remplit sets couleur, the list follows. A code that
    // IndexMatiere does not know leaves the list where it is, while couleur keeps the text, and
    // that text is what gets saved.
    connect(couleur, &TextBox::change, this, [this] {
        if (couleur->text().isEmpty())
            ListeTeinte->setListIndex(0);
        else if (const auto i = IndexMatiere(couleur->text()))
            ListeTeinte->setListIndex(*i);
    });
    connect(Libelle, &Control::lostFocus, this, [this] {
        // Copied only into an empty box, so a complete label typed earlier survives a later pass
        // through Libelle.
        if (common::EstVide(platform::Variant(Lib_Complet->text()))) Lib_Complet->setText(Libelle->text());
    });
    connect(Lib_Complet, &Control::gotFocus, this,
            [this] { common::EtatDuCommun.TexteChampPrecedent = Lib_Complet->text(); });
    connect(Lib_Complet, &TextBox::change, this, [this] {
        QString t = Lib_Complet->text();
        const QString limite = common::LimiteLongueurChamp(t, 255);
        // Written back only when the limit changed the text: the write can run this handler again,
        // and writing each time could go on without end.
        if (limite != Lib_Complet->text()) Lib_Complet->setText(limite);
    });
    connect(TxtMontantEuro, &TextBox::change, this, [this] { TxtMontantEuro_Change(); });
}

void EcritSoin::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\modi_facte.jpg"));
    Label7->setCaption(QStringLiteral("Montant en F :"));
    // An add opens on the family last chosen; a change puts its own (remplit).
    CodeType->setListIndex(qBound(0, EtatDesActes.FamilleActeChoisie, int(FamillesCodeType().size()) - 1));
}

void EcritSoin::remplit(const LigneCatalogue& l) {
    // Emptied before the read, so that a failed read cannot leave the token of a record loaded
    // earlier. Without a token, the save is given a null one.
    lue_.reset();
    ExecuteSansArret([&] { lue_ = LitLigneCatalogueLue(common::CodePratEnCours(), l.code); });
    Code->setText(l.code);
    Libelle->setText(l.Libelle);
    Lib_Complet->setText(l.complet2);
    SS->setText(l.codess);
    QTE->setText(l.quantite);
    TxtMontantEuro->setText(l.Montant.isNull() ? QString() : l.Montant.toText());
    const int famille = platform::Variant(l.famindex.trimmed()).tryLong().value_or(-1);
    // A famindex that is no number, or lies outside the list, leaves the selection as it was; "3"
    // selects the fourth entry.
    if (famille >= 0 && famille < CodeType->listCount()) CodeType->setListIndex(famille);
    couleur->setText(l.Matiere);
    txtActeModifie->setText(l.code);
}

// Turns a final point into a comma during typing: "12." becomes "12,". Each change then puts the
// caret at the end. While the text is no readable amount, Mt keeps its last value.
void EcritSoin::TxtMontantEuro_Change() {
    QString t = TxtMontantEuro->text();
    if (t.endsWith(QLatin1Char('.'))) {
        t.chop(1);
        t += QLatin1Char(',');
        TxtMontantEuro->setText(t);  // runs this handler again, on the text that ends with ","
        return;
    }
    TxtMontantEuro->setSelStart(int(t.size()));
    if (const auto m = common::LitMontantSaisi(t)) Mt->setText(common::TexteFrancs(*m));
}

// The form closes when the record is saved or its row is no longer found; after the other results
// it stays open so the entries can be corrected.
void EcritSoin::btn_valide_Click() {
    FicheCatalogue f;
    f.code = Code->text();
    f.Libelle = Libelle->text();
    f.complet2 = Lib_Complet->text();
    f.codess = SS->text();
    f.quantite = QTE->text();
    // The amount, read once: an empty box is a code without a fee of its own.
    const QString montant = TxtMontantEuro->text().trimmed();
    f.Montant = common::LitMontantSaisi(montant);
    // An unreadable amount is reported here only if the rest of the record passes the checks.
    // Otherwise control goes on to the save, which is relied on to refuse the record for the same
    // reason, so that a missing code, for instance, is reported before a bad amount.
    if (!f.Montant && !montant.isEmpty() && VerifieFicheCatalogue(f) == EcritureCatalogue::Enregistree) {
        services().msgBox(QStringLiteral("Ce n'est pas un chiffre"), vbOKOnly);
        TxtMontantEuro->setFocus();
        return;
    }
    // What is stored is the family shown; the list always shows one.
    f.famindex = CodeType->listIndex() >= 0 ? CodeType->listIndex() : qMax(0, EtatDesActes.FamilleActeChoisie);
    f.Matiere = couleur->text();
    // TOUS counts for an add alone. A change passes the old code instead, to find the row, and the
    // token taken by remplit if there is one.
    const bool ajout = EtatDesActes.CodeActeEnAjout == 1;
    const bool tous = ajout && TOUS->value() == 1;
    ResultatCatalogue r;
    try {
        r = EnregistreCodeCatalogue(common::CodePratEnCours(), f, tous, ajout ? QString() : txtActeModifie->text(),
                                    ajout || !lue_ ? nullptr : &*lue_);
    } catch (const platform::db::DbError& e) {
        setScreenMousePointer(vbDefault);
        services().msgBox(QStringLiteral("Le code n'a pas été enregistré.\n") + e.description(), vbCritical,
                          QStringLiteral("Erreur"));
        return;
    }
    switch (r.etat) {
        case EcritureCatalogue::Enregistree:
            if (!r.dejaPresents.isEmpty())
                services().msgBox(
                    QStringLiteral("Le code « %1 » existait déjà pour le(s) praticien(s) %2 : leur acte n'a pas été "
                                   "modifié. Il a été ajouté aux autres praticiens.")
                        .arg(f.code, r.dejaPresents.join(QStringLiteral(", "))),
                    vbInformation, QStringLiteral("Attention"));
            RetourGestActes();
            return;
        case EcritureCatalogue::ChangeeAilleurs: {
            common::AnnonceLigneChangeeAilleurs(QStringLiteral("Ce code a été modifié"));
            std::optional<LigneCatalogue> maintenant;
            ExecuteSansArret([&] { maintenant = LitCodeCatalogue(common::CodePratEnCours(), txtActeModifie->text()); });
            // The stored values replace what was typed, and remplit takes a new token, so the next
            // save is compared with the row as it now stands. If the code cannot be read again,
            // the entries and the old token stay.
            if (maintenant) remplit(*maintenant);
            return;
        }
        case EcritureCatalogue::Introuvable:
            services().msgBox(QStringLiteral("erreur de récupération des données !"), vbCritical,
                              QStringLiteral("Action Impossible"));
            // There is no row left to change, so the form closes and the list is reloaded.
            RetourGestActes();
            return;
        case EcritureCatalogue::CodeVide:
            services().msgBox(QStringLiteral("Vous devez saisir un Code !"), vbCritical, QStringLiteral("Erreur"));
            Code->setFocus();
            return;
        case EcritureCatalogue::CodeExistant:
            services().msgBox(QStringLiteral("Action impossible, car un Acte portant le même Code existe déjà !"),
                              vbCritical, QStringLiteral("Action Impossible"));
            Code->setFocus();
            return;
        case EcritureCatalogue::CodeTropLong:
            services().msgBox(QStringLiteral("Le code ne peut dépasser %1 caractères !").arg(kLongueurCodeCatalogue),
                              vbExclamation, QStringLiteral("Erreur"));
            Code->setFocus();
            return;
        case EcritureCatalogue::LibelleTropLong:
            services().msgBox(
                QStringLiteral("Le libellé ne peut dépasser %1 caractères !").arg(kLongueurLibelleCatalogue),
                vbExclamation, QStringLiteral("Erreur"));
            Libelle->setFocus();
            return;
    }
}

void EcritSoin::btn_annul_Click() { RetourGestActes(); }

// After unload() only GestActes is used, no member of this form. If that window is not loaded,
// there is nothing to refresh.
void EcritSoin::RetourGestActes() {
    unload();
    GestActes* g = forms().loaded<GestActes>();
    if (!g) return;
    if (!g->ChoixActe1->text().isEmpty()) g->ChoixActe->setText(g->ChoixActe1->text());
    g->Recharge();
    // The reloaded grid may be shorter than before, so the remembered row is bounded: with 12
    // rows, 15 gives 11. Text that is no number gives 1, and row 0 is never selected.
    const int rang = platform::Variant(g->grillesel->text().trimmed()).tryLong().value_or(1);
    if (g->gridActes->rows() > 1) {
        const int r = qBound(1, rang, g->gridActes->rows() - 1);
        g->gridActes->setTopRow(r);
        g->gridActes->setRow(r);
    }
}

}  // namespace acts
