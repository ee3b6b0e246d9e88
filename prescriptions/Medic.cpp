/*
 * Shows the drug file, narrows it by family, and adds, changes, deletes, prints or hands over a
 * drug. The drug grid and lignes_ are filled together by afficheMedicaments and must stay in step:
 * grid row r is lignes_[r - 1], and a hidden second column holds the number by which the handlers
 * look the drug up. Opened with a target, the window gives it the chosen drug through
 * btn_go_Click; opened without one, choosing is disabled. The target is held in cible_ for one
 * modal opening.
 */
#include "prescriptions/Medic.h"
#include "common/documents/NomsDates.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/fs/Paths.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "platform/word/WordDocument.h"
#include "prescriptions/EcritMed.h"
#include "prescriptions/LgMedic.h"
#include "prescriptions/MajContreIndic.h"
#include "prescriptions/majfam.h"
#include "prescriptions/Etat.h"

#include <QDir>

using namespace platform::ui;

namespace prescriptions {

using common::EtatChemins;
using common::EtatFenetre;
using common::ExecuteSansArret;

namespace {

// The grid reads "|" as the column separator and "<" as left alignment, so this makes two columns;
// remplitGrille hides the second, which carries the drug's number.
const QString kFormatMedicaments = QStringLiteral("<Nom Médicament|numpoint");

// Empties a grid to its header and one empty row, then adds `n` rows, `remplit(r)` writing the cells of
// grid row r; an empty result leaves the one empty row.
template <class Remplit>
void remplitGrille(FlexGrid* g, const QString& format, int largeur, std::size_t n, Remplit&& remplit) {
    g->setRedraw(false);
    g->setRows(2);
    g->clear();
    g->setFormatString(format);
    g->setColWidth(0, largeur);
    for (int c = 1; c < g->cols(); ++c) g->setColWidth(c, 0);  // hidden columns
    if (n > 0) {
        // Row 0 is the header: three entries make four rows, and remplit is called with 1, 2 and
        // 3.
        g->setRows(int(n) + 1);
        for (std::size_t r = 0; r < n; ++r) remplit(int(r) + 1);
    }
    // Row 1 becomes current even in an empty grid, where its blank number reads as 0, which the
    // handlers take as no drug.
    g->setRow(1);
    g->setCol(0);
    g->setRedraw(true);
}

// A grid of one column, one row per text.
void remplitGrille(FlexGrid* g, const QString& format, int largeur, const QStringList& textes) {
    remplitGrille(g, format, largeur, std::size_t(textes.size()),
                  [&](int r) { g->setTextMatrix(r, 0, textes.at(r - 1)); });
}

void message(const QString& texte, const QString& titre) { services().msgBox(texte, vbOKOnly | vbCritical, titre); }

}  // namespace

Medic::Medic() : Form(QStringLiteral("Medic"), QStringLiteral("Fichier Médicaments"), 9420, 7620) {
    build(
        {{Label1, "Label1", QStringLiteral("Liste Médicaments"), 120, 120, 3480, 285},
         {ListeFamilles, "ListeFamilles", QString(), 120, 480, 3480, 315},
         {ListeMedicament, "ListeMedicament", QString(), 120, 900, 3480, 6240},
         {btn_sort, "btn_sort", QStringLiteral("Sortie"), 3780, 900, 1200, 480},
         {btn_go, "btn_go", QStringLiteral("Choisir"), 3780, 1500, 1200, 480},
         {btn_ajout, "btn_ajout", QStringLiteral("Nouveau"), 3780, 2100, 1200, 480},
         {btn_supp, "btn_supp", QStringLiteral("Supprimer"), 3780, 2700, 1200, 480},
         {Btn_Modif, "Btn_Modif", QStringLiteral("Modifier"), 3780, 3300, 1200, 480},
         {btn_impr, "btn_impr", QStringLiteral("Imprimer"), 3780, 3900, 1200, 480},
         {Label2, "Label2", QStringLiteral("Liste Famille"), 5160, 120, 4080, 285},
         {ListeFamilles1, "ListeFamilles1", QString(), 5160, 480, 4080, 2700},
         {btn_ajoutmodif1, "btn_ajoutmodif1", QStringLiteral("Ajouter / modifier une famille"), 5160, 3240, 4080, 420},
         {Label3, "Label3", QStringLiteral("Liste Contre Indications"), 5160, 3840, 4080, 285},
         {ListeContreIndic, "ListeContreIndic", QString(), 5160, 4200, 4080, 2520},
         {btn_ajoutmodif2, "btn_ajoutmodif2", QStringLiteral("Ajouter / modifier une contre-indication"), 5160, 6780,
          4080, 420}});
    setBackColor(0x00C0C000);
    for (Label* l : {Label1, Label2, Label3}) {
        l->setBackStyle(0);
        l->setFontBold(true);
    }
    for (Label* b : {btn_sort, btn_go, btn_ajout, btn_supp, Btn_Modif, btn_impr, btn_ajoutmodif1, btn_ajoutmodif2}) {
        b->setAlignment(vbCenter);
        b->setBorderStyle(1);
        b->setFontBold(true);
        b->setMousePointer(vbCustom);
    }
    ListeFamilles->setStyle(2);
    ListeFamilles->setSorted(true);
    for (FlexGrid* g : {ListeMedicament, ListeFamilles1, ListeContreIndic}) {
        g->setFixedCols(0);
        g->setFixedRows(1);
        g->setSelectionMode(1);
    }
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Accepts handlers without parameter or result, on a click. btn_impr_Click has both, and the
    // grid reacts to a double click, so those two are connected separately below.
    auto clic = [this](Control* c, void (Medic::*f)()) {
        connect(c, &Control::click, this, [this, f] { ExecuteSansArret([&] { (this->*f)(); }); });
    };
    clic(ListeFamilles, &Medic::ListeFamilles_Click);
    clic(btn_go, &Medic::btn_go_Click);
    clic(btn_ajout, &Medic::btn_ajout_Click);
    clic(Btn_Modif, &Medic::Btn_Modif_Click);
    connect(ListeMedicament, &Control::dblClick, this, [this] { ExecuteSansArret([&] { Btn_Modif_Click(); }); });
    clic(btn_supp, &Medic::btn_supp_Click);
    connect(btn_impr, &Control::click, this, [this] { ExecuteSansArret([&] { btn_impr_Click(); }); });
    clic(btn_ajoutmodif1, &Medic::btn_ajoutmodif1_Click);
    clic(btn_ajoutmodif2, &Medic::btn_ajoutmodif2_Click);
    clic(btn_sort, &Medic::btn_sort_Click);
}

void Medic::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\medica.jpg"));
    ExecuteSansArret([this] { chargementDonnées(); });
}

void Medic::onActivate() {
    if (EtatFenetre.AffichageGris) setBackColor(0xC0C0C0);
}

// Runs one modal opening. A null target means that no one is waiting for a drug, so Choisir is
// disabled. show returns once the window is hidden or unloaded, which is why the reset can follow
// it.
void Medic::ouvre(CibleMedicament* cible) {
    cible_ = cible;
    btn_go->setEnabled(cible != nullptr);
    show(vbModal);
    // The line is the opener's for this opening only.
    cible_ = nullptr;
}

// Moves the list into lignes_ last, since the fill callback still reads it. Grid and lignes_ then
// match row for row, which btn_supp_Click relies on.
void Medic::afficheMedicaments(std::vector<LigneMedicament> lignes) {
    remplitGrille(ListeMedicament, kFormatMedicaments, 3000, lignes.size(), [&](int r) {
        const LigneMedicament& m = lignes[std::size_t(r - 1)];
        ListeMedicament->setTextMatrix(r, 0, m.nom);
        ListeMedicament->setTextMatrix(r, 1, QString::number(m.numpoint));
    });
    lignes_ = std::move(lignes);
}

// Keeps the family chosen in the box, unlike chargementDonnées, which clears it. With no choice,
// the all-families entry or a name no longer found, it lists all the drugs.
void Medic::rechargeMedicaments() {
    const QString nom = ListeFamilles->text();
    const std::optional<long long> famille =
        nom.isEmpty() || nom == kToutesFamillesMedicaments ? std::nullopt : ChercheNumeroFamille(nom);
    afficheMedicaments(famille ? LitMedicamentsFamille(*famille) : LitMedicaments());
}

void Medic::chargementDonnées() {
    afficheMedicaments(LitMedicaments());
    const std::vector<FamilleMedicament> familles = LitFamillesMedicament();
    // Changing the box may raise its click, which would reload the lists in the middle of the
    // filling; remplissage_ makes ListeFamilles_Click ignore it. The database reads lie outside
    // this stretch, so a failing one cannot leave the flag set.
    remplissage_ = true;
    ListeFamilles->clear();
    for (const FamilleMedicament& f : familles) ListeFamilles->addItem(f.nom);
    ListeFamilles->addItem(kToutesFamillesMedicaments);
    ListeFamilles->setListIndex(-1);
    remplissage_ = false;
    QStringList noms;
    for (const FamilleMedicament& f : familles) noms << f.nom;
    remplitGrille(ListeFamilles1, QStringLiteral("<Nom Famille"), 3500, noms);
    remplitGrille(ListeContreIndic, QStringLiteral("<Nom Contre Indication"), 3500, LitListeContreIndications());
}

// 0 means no drug: the current row is the header or out of range, or it is the blank row of an
// empty grid, whose text converts to 0.
long long Medic::numeroSelectionne() const {
    const int r = ListeMedicament->row();
    if (r < 1 || r >= ListeMedicament->rows()) return 0;
    return ListeMedicament->textMatrix(r, 1).toLongLong();
}

QString Medic::nomSelectionne() const {
    const int r = ListeMedicament->row();
    return r >= 1 && r < ListeMedicament->rows() ? ListeMedicament->textMatrix(r, 0) : QString();
}

// The all-families entry goes through the full load, which also refreshes the other two grids and
// leaves the box without a choice. A family no longer found gives a message and leaves the drugs
// shown as they are.
void Medic::ListeFamilles_Click() {
    if (remplissage_) return;
    const QString nom = ListeFamilles->text();
    if (nom == kToutesFamillesMedicaments) {
        chargementDonnées();
        return;
    }
    const std::optional<long long> numero = ChercheNumeroFamille(nom);
    if (!numero) {
        message(QStringLiteral("Erreur lors de la récupération du numéro de Famille !"),
                QStringLiteral("Veuillez contacter KORSA!"));
        return;
    }
    afficheMedicaments(LitMedicamentsFamille(*numero));
}

// Reads the drug again by its number, so the target does not depend on what the grid held. If none
// is found, the window stays open with its target, ready for another choice.
void Medic::btn_go_Click() {
    const long long n = numeroSelectionne();
    const std::optional<DonneesMedicament> medicament = n > 0 ? LitMedicamentChoisi(n) : std::nullopt;
    if (!medicament) {
        message(QStringLiteral("erreur de récupération des données !"), QStringLiteral("Action Impossible"));
        return;
    }
    // Cleared before the hand-over, so that the same target cannot be served twice in one opening.
    CibleMedicament* cible = cible_;
    cible_ = nullptr;
    if (cible) cible->recoitMedicament(*medicament);
    // Hidden, not unloaded: the next opening shows the lists as they are now.
    hide();
}

void Medic::btn_ajout_Click() {
    EtatDesOrdonnances.NouveauMedicament = true;
    EcritMed& e = form<EcritMed>();
    e.prepareAjout();
    e.show(vbModal);
}

void Medic::Btn_Modif_Click() {
    if (numeroSelectionne() == 0) {
        message(QStringLiteral("Vous devez sélectionner un médicament !"), QStringLiteral("Action impossible"));
        return;
    }
    const long long n = numeroSelectionne();
    // Read afresh, so the edit starts from the stored values; a drug deleted since the list was
    // loaded ends in the message below.
    const std::optional<FicheMedicament> fiche = n > 0 ? LitMedicament(n) : std::nullopt;
    if (!fiche) {
        message(QStringLiteral("erreur de récupération des données !"), QStringLiteral("Action Impossible"));
        return;
    }
    EtatDesOrdonnances.NouveauMedicament = false;
    EcritMed& e = form<EcritMed>();
    e.prepareModification(*fiche);
    e.show(vbModal);
}

void Medic::btn_supp_Click() {
    const QString nom = nomSelectionne();
    if (services().msgBox(QStringLiteral("Confirmer la suppression de ") + nom + QStringLiteral("?"),
                          vbYesNo | vbQuestion, QStringLiteral("Attention")) != vbYes)
        return;
    const long long n = numeroSelectionne();
    const int r = ListeMedicament->row();
    // numeroSelectionne gives 0 unless the row is at least 1, so testing n first keeps r - 1 from
    // going negative. The number must also match the entry in lignes_, because the deletion is
    // checked against that entry's lu.
    const bool lue = n > 0 && std::size_t(r - 1) < lignes_.size() && lignes_[std::size_t(r - 1)].numpoint == n;
    const common::EtatLigneLue e =
        lue ? SupprimeMedicament(lignes_[std::size_t(r - 1)].lu) : common::EtatLigneLue::LigneAbsente;
    if (e == common::EtatLigneLue::LigneChangeeAilleurs) {
        common::AnnonceLigneChangeeAilleurs(QStringLiteral("Ce médicament a été modifié"));
        rechargeMedicaments();
        return;
    }
    if (e != common::EtatLigneLue::LigneInchangee) {
        message(QStringLiteral("Impossible de supprimer le Médicament !"), QStringLiteral("Veuillez contacter KORSA"));
        return;
    }
    // The row goes without a reload; the last row shown leaves the grid's one empty row.
    lignes_.erase(lignes_.begin() + (r - 1));
    // More than two rows means at least two drugs under the header. With three drugs there are
    // four rows; deleting row 3 leaves three, and min(3, 2) selects row 2, the new last drug.
    if (ListeMedicament->rows() > 2) {
        ListeMedicament->removeItem(r);
        ListeMedicament->setRow(std::min(r, ListeMedicament->rows() - 1));
    } else {
        ListeMedicament->setTextMatrix(1, 0, QString());
        ListeMedicament->setTextMatrix(1, 1, QString());
    }
}

// Builds the list in a document, saves it, then prints it. A failed build or save returns false
// after a message. `fichier`, when given, receives the saved path even if the printing then fails.
bool Medic::btn_impr_Click(QString* fichier) {
    HourglassGuard sablier;
    platform::word::WordDocument doc;
    QString pourquoi;
    if (!RemplitListeMedicaments(doc, LitListeMedicaments(), &pourquoi)) {
        // The hourglass guard lasts until the method returns, so the pointer is put back by hand
        // before the message.
        setScreenMousePointer(vbDefault);
        services().msgBox(QStringLiteral("La liste des médicaments n'a pas pu être imprimée.\n") + pourquoi,
                          vbOKOnly | vbExclamation, QStringLiteral("Impression"));
        return false;
    }
    // Saved before printing, so the list is kept even when no printer can take it.
    const QString dossier = EtatChemins.CheminProgramme + QStringLiteral("\\Word");
    QDir().mkpath(platform::fs::nativePath(dossier));
    QString erreur;
    if (common::EnregistreDocumentDate(doc, dossier, QStringLiteral("ImprimeMedicaments"), &erreur).isEmpty()) {
        setScreenMousePointer(vbDefault);
        services().msgBox(QStringLiteral("La liste des médicaments n'a pas pu être imprimée.\n") + erreur,
                          vbOKOnly | vbExclamation, QStringLiteral("Impression"));
        return false;
    }
    if (fichier) *fichier = doc.path();
    const bool imprime = doc.printOut(1);  // the word layer tells the user when it cannot print
    doc.close();
    return imprime;
}

void Medic::btn_ajoutmodif1_Click() { form<majfam>().show(vbModal); }

void Medic::btn_ajoutmodif2_Click() { form<MajContreIndic>().show(vbModal); }

// Drops the target before closing, so the opener receives no drug.
void Medic::btn_sort_Click() {
    cible_ = nullptr;
    unload();
}

void OuvreFichierMedicaments() {
    ExecuteSansArret([] { form<Medic>().ouvre(nullptr); });
}

// The target has to live only until the window closes: cible_ is cleared before ouvre returns.
void ChoisitMedicamentPour(CibleMedicament& cible) {
    ExecuteSansArret([&] { form<Medic>().ouvre(&cible); });
}

// Adapts a prescription line to CibleMedicament. A local adapter holding a reference is enough,
// because the call below returns after the modal window has closed.
void ChoisitMedicamentPour(LgMedic& ligne) {
    struct VersLigne : CibleMedicament {
        explicit VersLigne(LgMedic& l) : ligne(l) {}
        LgMedic& ligne;
        void recoitMedicament(const DonneesMedicament& m) override { ligne.RecoitMedicament(m); }
    } cible(ligne);
    ChoisitMedicamentPour(cible);
}

}  // namespace prescriptions
