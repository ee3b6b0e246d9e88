/*
 * Runs the modal quote window: it shows one quote's lines, totals and stored header, hands changes
 * to the database functions and reads the result back. Rafraichit is the centre: it renews the
 * grid and lignes_ together, and ligneChoisie later maps a grid row to that copy. Line entry goes
 * through the ldevis form, steered by EtatDesDevis and ligneLue, which must be set before that
 * form is shown. Deletions and subtotals pass the line as it was read; a refusal brings a message,
 * then a refresh. Printing first gathers the screen into a single request.
 */
#include "quotes/Fdevis.h"

#include "common/donnees/Bases.h"
#include "common/donnees/ErreurBase.h"
#include "common/passerelles/ServicesDevis.h"
#include "common/programme/EtatCommun.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/PatientOuvert.h"
#include "common/regles/Historique.h"
#include "common/textes/Dates.h"
#include "platform/core/Variant.h"
#include "platform/ui/Services.h"
#include "quotes/Devis.h"
#include "quotes/Etat.h"
#include "quotes/ImpressionDevis.h"
#include "quotes/ldevis.h"

using namespace platform::ui;
namespace quotes {

using common::EtatFenetre;
using common::ExecuteSansArret;
using common::FenetrePrincipale;

using platform::Variant;

namespace {
const int kColonnesFenetre = 9;
// The last column has width 0: it carries NumLigneDevis unseen, for the check made in
// ligneChoisie.
const int kLargeurs[kColonnesFenetre] = {750, 3900, 475, 525, 500, 1000, 1000, 1000, 0};

}  // namespace

// Builds the controls from one table, sets their fixed properties, then wires the events. No quote
// is read here: OuvreDevis does that through Rafraichit.
Fdevis::Fdevis() : Form(QStringLiteral("Fdevis"), QStringLiteral("DEVIS"), 11880, 8520) {
    build({{ActesDevis, "ActesDevis", QString(), 120, 120, 9300, 2880},
           {txtNumDevis, "txtNumDevis", QString(), 0, 0, 600, 285},
           {NumDevMax, "NumDevMax", QString(), 0, 0, 600, 285},
           {cmdAjouter, "cmdAjouter", QStringLiteral("Ajouter"), 9600, 120, 1300, 380},
           {cmdInserer, "cmdInsérer", QStringLiteral("Insérer"), 9600, 540, 1300, 380},
           {cmdModifier, "cmdModifier", QStringLiteral("Modifier"), 9600, 960, 1300, 380},
           {cmdSousTotal, "cmdSousTotal", QStringLiteral("S. Total"), 9600, 1380, 1300, 380},
           {CmdSupprimer, "CmdSupprimer", QStringLiteral("Supp."), 9600, 1800, 1300, 380},
           {cmdSupprimerTout, "cmdSupprimerTout", QStringLiteral("Sup. All"), 9600, 2220, 1300, 380},
           {cmdRetourHisto, "cmdRetourHisto", QStringLiteral("Sortie"), 9600, 2760, 1300, 380},
           {DevAffIco, "DevAffIco", QString(), 10920, 120, 900, 900},
           {lblTotal, "lblTotal", QStringLiteral("Totaux :"), 4800, 3060, 1300, 285},
           {totalhonoraires, "totalhonoraires", QStringLiteral("0,00"), 6270, 3060, 1000, 285},
           {totalbss, "totalbss", QStringLiteral("0,00"), 7270, 3060, 1000, 285},
           {TotRac, "TotRac", QStringLiteral("0,00"), 8270, 3060, 1000, 285},
           {FrameModele, "FrameModele", QStringLiteral("Modèle"), 120, 3420, 2820, 1080},
           {Devis1, "Devis1", QStringLiteral("Ancien Devis"), 120, 240, 2580, 255, "FrameModele"},
           {Option1, "Option1", QStringLiteral("Devis CNSD"), 120, 510, 2580, 255, "FrameModele"},
           {Devis2, "Devis2", QStringLiteral("Bilan et Plan de Traitement"), 120, 780, 2580, 255, "FrameModele"},
           {Check1, "Check1", QStringLiteral("Impression du Total Général"), 120, 4520, 2820, 255},
           {FrameDesignation, "FrameDesignation", QStringLiteral("Désignation"), 3060, 3420, 1200, 1080},
           {XFixe, "XFixe", QStringLiteral("Fixe"), 120, 240, 1000, 255, "FrameDesignation"},
           {Xamovible, "Xamovible", QStringLiteral("Amovible"), 120, 510, 1000, 255, "FrameDesignation"},
           {XAutre, "XAutre", QStringLiteral("Autre"), 120, 780, 1000, 255, "FrameDesignation"},
           {FrameMateriaux, "FrameMateriaux", QStringLiteral("Matériaux utilisés"), 4320, 3420, 7440, 1080},
           {XMp, "XMp", LibellesMateriaux()[0], 90, 220, 3720, 210, "FrameMateriaux"},
           {XMsp, "XMsp", LibellesMateriaux()[1], 90, 430, 3720, 210, "FrameMateriaux"},
           {XMnP, "XMnP", LibellesMateriaux()[2], 90, 640, 3720, 210, "FrameMateriaux"},
           {ALNPNI, "ALNPNI", LibellesMateriaux()[3], 90, 850, 3720, 210, "FrameMateriaux"},
           {XResine, "XResine", LibellesMateriaux()[4], 3840, 220, 3540, 210, "FrameMateriaux"},
           {XResine2, "XResine2", LibellesMateriaux()[5], 3840, 430, 3540, 210, "FrameMateriaux"},
           {XCeram, "XCeram", LibellesMateriaux()[6], 3840, 640, 3540, 210, "FrameMateriaux"},
           {XCeram2, "XCeram2", LibellesMateriaux()[7], 3840, 850, 3540, 210, "FrameMateriaux"},
           {FrameTransitoire, "FrameTransitoire", QStringLiteral("Prothèse Transitoire"), 120, 4800, 2820, 520},
           {XOui, "XOui", QStringLiteral("Oui"), 600, 220, 900, 255, "FrameTransitoire"},
           {XNon, "XNon", QStringLiteral("Non"), 1800, 220, 900, 255, "FrameTransitoire"},
           {AccepteDevis1, "AccepteDevis1",
            QStringLiteral("Le patient accepte le présent devis, avant d'avoir eu la réponse de la caisse"), 3060, 4640,
            8640, 255},
           {AccepteDevis2, "AccepteDevis2",
            QStringLiteral("Le patient accepte le présent devis, aprés avoir eu la réponse de la caisse"), 3060, 4940,
            8640, 255},
           {lblComm, "lblComm", QStringLiteral("Commentaire :"), 120, 5340, 2000, 255},
           {commglobal, "commglobal", QString(), 120, 5600, 6000, 880},
           {lblTexteComm, "lblTexteComm", QStringLiteral("Commentaires types :"), 6300, 5340, 2600, 255},
           {TexteComm, "TexteComm", QString(), 6300, 5600, 2500, 315},
           {ListTexteComm, "ListTexteComm", QString(), 6300, 6000, 2500, 315},
           {cmdCreerComm, "cmdCreerComm", QStringLiteral("Créer"), 8900, 5600, 900, 400},
           {cmdImprimerDevis, "cmdImprimerDevis", QStringLiteral("Imprimer"), 10200, 5600, 1500, 420},
           {cmdisualiserDevis, "cmdisualiserDevis", QStringLiteral("Visualiser"), 10200, 6040, 1500, 420},
           {cadrecomm, "cadrecomm", QStringLiteral("Estimation des remboursements"), 120, 6480, 11640, 1980},
           {lblSS, "lblSS", QStringLiteral("Remboursement Sécurité Sociale"), 120, 300, 4300, 255, "cadrecomm"},
           {lblPcSS, "lblPcSS", QStringLiteral("%     :"), 4440, 300, 500, 255, "cadrecomm"},
           {MesDevPc, "MesDevPc", 0, QString(), 4960, 270, 600, 315, "cadrecomm"},
           {mesdevmont, "mesdevmont", 0, QString(), 5700, 270, 1300, 315, "cadrecomm"},
           {lblResteSS, "lblResteSS", QStringLiteral("Reste à la charge du patient (Hors Mutuelle) :"), 120, 630, 5400,
            255, "cadrecomm"},
           {mesdevmont, "mesdevmont", 1, QString(), 5700, 600, 1300, 315, "cadrecomm"},
           {lblMut, "lblMut", QStringLiteral("Remboursement Mutualiste"), 120, 960, 4300, 255, "cadrecomm"},
           {lblPcMut, "lblPcMut", QStringLiteral("% :"), 4440, 960, 500, 255, "cadrecomm"},
           {MesDevPc, "MesDevPc", 1, QString(), 4960, 930, 600, 315, "cadrecomm"},
           {RembMutMont, "RembMutMont", QString(), 5700, 930, 1300, 315, "cadrecomm"},
           {BaseRembMut, "BaseRembMut", 0, QStringLiteral("Remboursement Sécurité Sociale"), 7200, 840, 3600, 255,
            "cadrecomm"},
           {BaseRembMut, "BaseRembMut", 1, QStringLiteral("Base de remboursement Sécurité Sociale"), 7200, 1110, 3600,
            255, "cadrecomm"},
           {lblTotRemb, "lblTotRemb", QStringLiteral("Total des Remboursements (Sécurité Sociale + Mutuelle) :"), 120,
            1290, 5500, 255, "cadrecomm"},
           {TotRemb, "TotRemb", QString(), 5700, 1260, 1300, 315, "cadrecomm"},
           {lblCharge, "lblCharge", QStringLiteral("Reste à la charge du patient (Après tous remboursements) :"), 120,
            1620, 5500, 255, "cadrecomm"},
           {ChargePatMont, "ChargePatMont", QString(), 5700, 1590, 1300, 315, "cadrecomm"},
           {Picture1, "Picture1", QStringLiteral("Calculer"), 10000, 300, 1500, 500, "cadrecomm"}});
    // These two fields carry values without showing them: OuvreDevis writes the quote number into
    // txtNumDevis, where numDevis() reads it back, and Rafraichit fills NumDevMax.
    txtNumDevis->setVisible(false);
    NumDevMax->setVisible(false);
    cadrecomm->setVisible(false);
    commglobal->setMultiLine(true);
    ListTexteComm->setStyle(0);
    for (Label* l : {totalhonoraires, totalbss, TotRac}) l->setAlignment(1);
    cmdAjouter->setToolTipText(QStringLiteral("Ajouter"));
    cmdInserer->setToolTipText(QStringLiteral("Insérer un acte"));
    cmdModifier->setToolTipText(QStringLiteral("Modifier"));
    cmdSousTotal->setToolTipText(QStringLiteral("Sous Total"));
    CmdSupprimer->setToolTipText(QStringLiteral("Supprimer la ligne sélectionnée"));
    cmdSupprimerTout->setToolTipText(QStringLiteral("Supprimer tous les Actes"));
    cmdRetourHisto->setToolTipText(QStringLiteral("Retour Histo"));
    cmdCreerComm->setToolTipText(QStringLiteral("Création d'un Commentaire Type"));
    cmdImprimerDevis->setToolTipText(QStringLiteral("Imprimer Devis"));
    cmdisualiserDevis->setToolTipText(QStringLiteral("Visualiser avant Impression"));
    Picture1->setToolTipText(QStringLiteral("Calculer les remboursements"));
    ActesDevis->setCols(kColonnesFenetre);
    ActesDevis->setRows(2);
    // The title row is row 0, so quote lines start at row 1 while lignes_ starts at index 0.
    ActesDevis->setFixedRows(1);
    ActesDevis->setFixedCols(0);

    // Wires a button to a handler run through ExecuteSansArret. The member pointer is captured by
    // value because the connection outlives this constructor's local variables.
    auto sur = [this](CommandButton* b, void (Fdevis::*m)()) {
        connect(b, &Control::click, this, [this, m] { ExecuteSansArret([&] { (this->*m)(); }); });
    };
    sur(cmdAjouter, &Fdevis::cmdAjouter_Click);
    sur(cmdInserer, &Fdevis::cmdInserer_Click);
    sur(cmdModifier, &Fdevis::cmdModifier_Click);
    sur(cmdSousTotal, &Fdevis::cmdSousTotal_Click);
    sur(CmdSupprimer, &Fdevis::CmdSupprimer_Click);
    sur(cmdSupprimerTout, &Fdevis::cmdSupprimerTout_Click);
    sur(cmdCreerComm, &Fdevis::cmdCreerComm_Click);
    sur(cmdImprimerDevis, &Fdevis::cmdImprimerDevis_Click);
    sur(cmdisualiserDevis, &Fdevis::cmdisualiserDevis_Click);
    sur(Picture1, &Fdevis::Picture1_Click);
    connect(cmdRetourHisto, &Control::click, this, [this] { unload(); });
    connect(ListTexteComm, &Control::click, this, [this] { ExecuteSansArret([&] { ListTexteComm_Click(); }); });
    // One handler serves both boxes and receives the index, 0 or 1, of the one clicked.
    BaseRembMut.on(&Control::click, this, [this](int i) { BaseRembMut_Click(i); });
    // A double click follows the same path as Modifier, including its refusals when no line is
    // selected or the line is a subtotal.
    connect(ActesDevis, &Control::dblClick, this, [this] { ExecuteSansArret([&] { cmdModifier_Click(); }); });
}

// Used for reading, with 0 as the fallback number; the calls that write take patient() instead.
long long Fdevis::numPatient() const { return common::NumeroOu(common::NumeroPatientEnCours(), 0); }

common::NumeroPatient Fdevis::patient() const { return common::NumeroPatientPourEcrire(); }

// Text that does not convert to a number gives 0 instead of an error.
long long Fdevis::numDevis() const { return Variant(txtNumDevis->text()).tryLong().value_or(0); }

// Returns a copy of the selected line, or nothing if the row has no counterpart in lignes_. Row 3
// maps to lignes_[2]. An empty quote still shows one blank row: row 1 passes the grid test there,
// but the comparison with the size of lignes_, which is 0, rejects it.
std::optional<LigneDevis> Fdevis::ligneChoisie() const {
    const int r = ActesDevis->row();
    if (r < 1 || r >= ActesDevis->rows() || size_t(r) > lignes_.size()) return std::nullopt;
    const LigneDevis& l = lignes_[size_t(r - 1)];
    // The hidden number must agree with the copy, so that a grid out of step with lignes_ selects
    // nothing rather than a different line.
    if (ActesDevis->textMatrix(r, 8) != QString::number(l.NumLigneDevis)) return std::nullopt;
    return l;
}

// The callers in this window follow the message with Rafraichit, so that the user sees the stored
// lines before trying again.
void AnnonceLigneDevisChangee() {
    services().msgBox(QStringLiteral("Cette ligne du devis a été modifiée ou supprimée sur un autre poste depuis "
                                     "son affichage : rien n'a été enregistré."),
                      vbOKOnly | vbExclamation, QStringLiteral("Attention"));
}

// Opens the window on the quote with this number. The number must be in place before the refresh,
// which reads it through numDevis(). The window is modal, so the call returns once it is closed.
void Fdevis::OuvreDevis(const QString& numero) {
    Fdevis& f = form<Fdevis>();
    f.txtNumDevis->setText(numero);
    f.cadrecomm->setVisible(true);
    f.setCaption(QStringLiteral("Devis pour : ") + common::session().patient.libelle());
    f.premiereActivation_ = true;
    // The first refresh is made before showing, so that the window opens filled.
    ExecuteSansArret([&] { f.Rafraichit(true); });
    f.premiereActivation_ = false;
    f.show(vbModal);
}

// Rafraichit applies the same grey, because it also runs before the window is shown.
void Fdevis::onActivate() {
    if (EtatFenetre.AffichageGris) {
        setBackColor(0xC0C0C0);
        DevAffIco->setBackColor(0xC0C0C0);
    }
}

// The line form is unloaded along with the window whose commands prepare its fields.
void Fdevis::onUnload(int& /*cancel*/) { forms().unload<ldevis>(); }

// Writes the two-digit tooth numbers on the line form, eight per loop: 18 down to 11, 21 up to 28,
// 48 down to 41, then 31 up to 38. The indexes follow that order, so index 0 is tooth 18 and index
// 31 is tooth 38.
void Fdevis::ChListeDentsDev() {
    ldevis& l = form<ldevis>();
    for (int i = 0; i < 8; ++i) l.ListeDts(i)->setCaption(QStringLiteral(" %1").arg(18 - i));
    for (int i = 8; i < 16; ++i) l.ListeDts(i)->setCaption(QStringLiteral(" %1").arg(21 + i - 8));
    // Index 16 gives 48 and index 23 gives 48 - 7 = 41.
    for (int i = 16; i < 24; ++i) l.ListeDts(i)->setCaption(QStringLiteral(" %1").arg(48 - (i - 16)));
    for (int i = 24; i < 32; ++i) l.ListeDts(i)->setCaption(QStringLiteral(" %1").arg(31 + i - 24));
    // Index 32 comes after the 32 teeth and holds the word "à" instead of a number.
    l.ListeDts(32)->setCaption(QStringLiteral("à"));
}

// Reads the quote again and rebuilds the grid, the totals and the comment list. With entete it
// also sets the model, the header fields and the first rate; without it, header entries not yet
// stored stay on screen. The reading is finished before the grid is touched, so an error raised by
// it leaves the displayed lines and lignes_ in step.
void Fdevis::Rafraichit(bool entete) {
    if (EtatFenetre.AffichageGris) {
        setBackColor(0xC0C0C0);
        DevAffIco->setBackColor(0xC0C0C0);
    }
    const QString prat = common::CodePratEnCours();
    OuvertureDevis lu = LitOuvertureDevis(prat, numPatient(), numDevis(), entete);
    if (entete) {
        commglobal->setText(QString());
        const auto& modele = lu.modele;
        // A quote without a stored model is treated as model 1. A number other than 1, 2 or 3
        // leaves the current choice as it is.
        if (!modele || *modele == 1)
            Devis1->setValue(true);
        else if (*modele == 2)
            Option1->setValue(true);
        else if (*modele == 3)
            Devis2->setValue(true);
    }
    // Ticked by default on each refresh, then unticked below if the content read says so.
    Check1->setValue(1);
    // Remembered because the rebuild below changes the rows; it is put back at the end, within the
    // new bounds.
    const int ancienneLigne = ActesDevis->row();
    ActesDevis->setRedraw(false);
    // Cuts the grid down to the titles and one blank row; the lines are added after it and the
    // blank row is removed last. With three lines the row count goes 2, 5, then 4. With none it
    // stays at 2.
    ActesDevis->setRows(2);
    // The signs <, ^ and > are the FlexGrid convention for left, centred and right-aligned
    // columns.
    ActesDevis->setFormatString(
        QStringLiteral("<CodeSS|<Nature des travaux|^Lc|^Coeff|^Nb|>Hono (€)|>SS (€)|>R à C (€)|<NumLigne"));
    for (int c = 0; c < kColonnesFenetre; ++c) {
        // Row 1 survives the cut to two rows, so its cells are blanked; otherwise an emptied quote
        // would still show its former first line.
        ActesDevis->setColWidth(c, kLargeurs[c]);
        ActesDevis->setTextMatrix(1, c, QString());
    }
    ContenuDevis& d = lu.contenu;
    // The three amount columns in one format ("550,00"), whatever the table holds them as.
    auto montant = [](const QString& t) {
        // Text that cannot be read as a number is shown as stored, not replaced by a zero.
        const auto v = NombreDevis(t);
        return v ? FormateMontantDevis(*v) : t;
    };
    // The order of the cells fixes the column numbers used elsewhere: Picture1_Click reads 1, 5
    // and 6, and ligneChoisie reads 8.
    for (const LigneDevis& l : d.lignes)
        ActesDevis->addItem(QStringList{l.Code, l.Nature2, l.LcDev, l.CoeffDev, l.element, montant(l.honoraire),
                                        montant(l.basess), montant(l.restacharg), QString::number(l.NumLigneDevis)}
                                .join(QLatin1Char('\t')));
    if (!d.check1) Check1->setValue(0);
    NumDevMax->setText(QString::number(d.NumDevMax));
    totalhonoraires->setCaption(FormateMontantDevis(d.totalhonoraires));
    totalbss->setCaption(FormateMontantDevis(d.totalbss));
    TotRac->setCaption(FormateMontantDevis(d.TotRac));
    if (entete) {
        // The header is kept as read, beside the decoded fields, because DemandeImpression sends
        // it with the new values. A refresh without entete leaves the earlier copy in place.
        enteteLu = std::move(lu.entete);
        if (const auto e = EnTeteDevisLu(*enteteLu)) {
            // The stored header only ticks and fills; it never clears a box.
            auto coche = [](CheckBox* c, bool v) {
                if (v) c->setValue(1);
            };
            coche(XFixe, e->XFixe);
            coche(Xamovible, e->Xamovible);
            coche(XAutre, e->XAutre);
            // The position here is the index in materiaux. DemandeImpression uses the same order,
            // and the two must change together.
            CheckBox* mats[8] = {XMp, XMsp, XMnP, ALNPNI, XResine, XResine2, XCeram, XCeram2};
            for (int i = 0; i < 8; ++i) coche(mats[i], e->materiaux[size_t(i)]);
            coche(XOui, e->XOui);
            coche(XNon, e->XNon);
            coche(AccepteDevis1, e->AccepteDevis1);
            coche(AccepteDevis2, e->AccepteDevis2);
            coche(BaseRembMut(0), e->RSS);
            coche(BaseRembMut(1), e->BRSS);
            commglobal->setText(e->commglobal);
            MesDevPc(1)->setText(e->TauxMut);
            mesdevmont(0)->setText(e->mesdevmont0);
            mesdevmont(1)->setText(e->mesdevmont1);
            RembMutMont->setText(e->RembMutMont);
            TotRemb->setText(e->TotRemb);
            ChargePatMont->setText(e->ChargePatMont);
        }
    }
    // Clearing the list would lose the chosen name, so a refresh of the lines alone puts it back.
    const QString choisi = ListTexteComm->text();
    ListTexteComm->clear();
    for (const QString& n : lu.commentaires) ListTexteComm->addItem(n);
    if (!entete) ListTexteComm->setText(choisi);
    // The blank row can go now that real lines follow it. This test must stay before the move
    // below, which takes the lines out of d.
    if (!d.lignes.empty()) ActesDevis->removeItem(1);
    // From here on, grid row r again matches lignes_[r - 1].
    lignes_ = std::move(d.lignes);
    ActesDevis->setRedraw(true);
    // If row 5 was selected and the last of five lines has been deleted, the grid has 5 rows and
    // the selection moves to row 4. The blank row of an empty quote keeps the range valid, from 1
    // to 1.
    ActesDevis->setRow(std::clamp(ancienneLigne, 1, ActesDevis->rows() - 1));
    // This rate is not taken from the stored header: a full refresh, such as the one after
    // printing, puts 70 back over what was typed.
    if (entete) MesDevPc(0)->setText(QStringLiteral("70"));
}

// Adds signed differences to the totals on screen without reading the database: "550,00" corrected
// by -50 becomes "500,00". A caption that cannot be read counts as 0. The next Rafraichit replaces
// these figures with the ones it reads.
void Fdevis::CorrigeTotaux(double honoraire, double basess, double reste) {
    auto corrige = [](Label* l, double v) {
        l->setCaption(FormateMontantDevis(NombreDevis(l->caption()).value_or(0) + v));
    };
    corrige(totalhonoraires, honoraire);
    corrige(totalbss, basess);
    corrige(TotRac, reste);
}

// Common ending of Ajouter and Insérer. The mode and ligneLue must be set beforehand, since show
// returns only after the line form is closed. The refresh leaves out the header, so that boxes
// ticked but not yet stored are kept.
void Fdevis::ouvreLigne() {
    ChListeDentsDev();
    form<ldevis>().show(vbModal);
    Rafraichit();
}

void Fdevis::cmdAjouter_Click() {
    EtatDesDevis.ModeLigneDevis = 0;
    EtatDesDevis.LigneDevisEnModification = false;
    // Drops the line left by an earlier insertion or edit, so that the new one is not tied to it.
    form<ldevis>().ligneLue.reset();
    ouvreLigne();
}

// Opens the line form with the selected line as its reference, or falls back on Ajouter when there
// is no position to insert at.
void Fdevis::cmdInserer_Click() {
    // A quote without line or with a single line: the line goes at the end.
    const auto avant = ligneChoisie();
    // Two rows mean the titles plus either the blank row or the only line.
    if (ActesDevis->rows() == 2 || !avant) {
        cmdAjouter_Click();
        return;
    }
    EtatDesDevis.ModeLigneDevis = 1;
    EtatDesDevis.LigneDevisEnModification = false;
    // The line is handed over as it was displayed, together with mode 1.
    form<ldevis>().ligneLue = avant;
    try {
        ouvreLigne();
    } catch (...) {
        // The mode is shared state, so it is lowered on the error path too: cmdModifier_Click does
        // not set it, and a leftover 1 would still stand during the next edit.
        EtatDesDevis.ModeLigneDevis = 0;
        throw;
    }
    EtatDesDevis.ModeLigneDevis = 0;
}

namespace {
// Shared by Modifier and the subtotal, which need a selected line; Insérer adds at the end
// instead.
void aucuneLigneChoisie() {
    services().msgBox(QStringLiteral("Vous devez sélectionner une ligne du devis !"), vbOKOnly | vbExclamation,
                      QStringLiteral("Action Impossible"));
}
}  // namespace

// Edits the selected line in the line form. The refusals come first, then the comparison with the
// stored line, and the form's fields are filled only after both have passed.
void Fdevis::cmdModifier_Click() {
    const auto lue = ligneChoisie();
    if (!lue) {
        aucuneLigneChoisie();
        return;
    }
    // A subtotal is refused before the database is read, and the grid is left as it is.
    if (lue->sousTotal()) {
        services().msgBox(QStringLiteral("Un sous-total ne se modifie pas : supprimez-le et refaites-le."),
                          vbOKOnly | vbExclamation, QStringLiteral("Action Impossible"));
        return;
    }
    // Changed elsewhere since the grid showed it: the form would open on what is no longer stored.
    if (LitLigneDevis(numPatient(), numDevis(), lue->cle) != lue) {
        AnnonceLigneDevisChangee();
        Rafraichit();
        return;
    }
    ChListeDentsDev();
    ldevis& l = form<ldevis>();
    // The form receives the line as read along with the editable fields, so the original values
    // remain at hand while the fields change.
    l.ligneLue = lue;
    l.cmdAutreActe->setEnabled(false);
    l.cmdSousTotal->setEnabled(false);
    l.cmdFichierActes->setEnabled(false);
    l.txtNumLigneDev->setText(QString::number(lue->NumLigneDevis));
    l.dcode->setText(lue->Code);
    l.dlibelle->setText(lue->Nature2);
    l.dcotation->setCaption(lue->LcDev);
    l.dcotationpr->setText(lue->CoeffDev);
    // The unit amounts come from the stored line, so that OK without an edit writes the same line.
    std::optional<double> base;
    // The pointer is tested before it is used. Without that service, without a letter code, or
    // with a computed amount of zero or less, base stays empty and CalculeReouverture has the
    // stored line alone to work from.
    if (common::EtatDuCommun.ActesPourDevis && !lue->LcDev.trimmed().isEmpty()) {
        const double b = common::EtatDuCommun.ActesPourDevis->CalculeMontantSS(lue->LcDev, lue->CoeffDev);
        if (b > 0) base = b;
    }
    const ReouvertureLigne ro = CalculeReouverture(*lue, base);
    l.dqfacture->setText(ro.dqfacture);
    l.dqremboursee->setText(ro.dqremboursee);
    l.dmontant->setText(ro.dmontant);
    l.mrembourse->setText(ro.mrembourse);
    // Raised just for the time the form is open, and lowered whether show returns or throws.
    EtatDesDevis.LigneDevisEnModification = true;
    try {
        l.show(vbModal);
    } catch (...) {
        EtatDesDevis.LigneDevisEnModification = false;
        throw;
    }
    EtatDesDevis.LigneDevisEnModification = false;
    // The lines are read again however the form was closed, since the code does not ask whether
    // anything was saved.
    Rafraichit();
}

// Inserts a subtotal at the selected line, which is passed as it was read; a false result is
// reported as a change made elsewhere.
void Fdevis::cmdSousTotal_Click() {
    const auto avant = ligneChoisie();
    if (!avant) {
        aucuneLigneChoisie();
        return;
    }
    // Day and month are padded to two digits, so the conversion receives ten characters.
    const QString date = common::DateVersInversee(services().now().date().toString(QStringLiteral("dd/MM/yyyy")));
    if (!InsereSousTotalDevis(patient(), numDevis(), *avant, date)) AnnonceLigneDevisChangee();
    Rafraichit();
}

// The question comes before the selection is looked at. After a Yes with no line selected, nothing
// is deleted and the grid is simply refreshed.
void Fdevis::CmdSupprimer_Click() {
    if (services().msgBox(QStringLiteral("Confirmer la suppression ?"), vbYesNo, QStringLiteral("Attention")) != vbYes)
        return;
    if (const auto lue = ligneChoisie())
        if (!SupprimeLigneDevis(patient(), numDevis(), *lue)) AnnonceLigneDevisChangee();
    Rafraichit();
}

void Fdevis::cmdSupprimerTout_Click() {
    if (services().msgBox(QStringLiteral("Confirmer la suppression de toutes les lignes du Devis ?"), vbYesNo,
                          QStringLiteral("Attention")) != vbYes)
        return;
    // The lines shown, and only those: another workstation's quote under this number stays.
    if (!SupprimeToutDevis(patient(), numDevis(), lignes_))
        common::AnnonceLigneChangeeAilleurs(QStringLiteral("Ce devis a été modifié"));
    // Reached after a deletion and after a refusal alike; answering No leaves earlier, without a
    // refresh.
    Rafraichit();
}

// Estimates the reimbursements from the text shown in the grid, the two rates and the chosen base.
// The results go into the fields and nothing is stored here; DemandeImpression picks them up
// later.
void Fdevis::Picture1_Click() {
    std::vector<LigneEstimation> lignes;
    // Starts below the titles and filters nothing: subtotals are passed with their designation,
    // and an empty quote passes its blank row.
    for (int r = 1; r < ActesDevis->rows(); ++r)
        lignes.push_back({ActesDevis->textMatrix(r, 1), ActesDevis->textMatrix(r, 5), ActesDevis->textMatrix(r, 6)});
    const Estimation e = CalculeEstimation(lignes, MesDevPc(0)->text(), MesDevPc(1)->text(),
                                           BaseRembMut(0)->value() == 1, BaseRembMut(1)->value() == 1);
    mesdevmont(0)->setText(e.mesdevmont0);
    mesdevmont(1)->setText(e.mesdevmont1);
    RembMutMont->setText(e.RembMutMont);
    TotRemb->setText(e.TotRemb);
    ChargePatMont->setText(e.ChargePatMont);
}

// Lets one box at most be ticked, while both may be off: ticking box 1 when box 0 is ticked clears
// box 0. If that clearing raises a click of its own, the handler finds the box at 0 and stops, so
// the two cannot call each other endlessly.
void Fdevis::BaseRembMut_Click(int index) {
    CheckBox* autre = BaseRembMut(index == 0 ? 1 : 0);
    if (BaseRembMut(index)->value() == 1 && autre->value() == 1) autre->setValue(0);
}

// Appends the chosen standard comment to the text already entered, with no separator, so choosing
// it twice adds it twice. A name that has no text changes nothing.
void Fdevis::ListTexteComm_Click() {
    const QString nom = ListTexteComm->text();
    const auto texte = LitCommentaireDevis(nom);
    if (!texte) return;
    commglobal->setText(commglobal->text() + *texte);
    // The name is copied so that Créer can store the edited text again under it.
    TexteComm->setText(nom);
}

// Stores the text of commglobal as a standard comment under the name typed in TexteComm. The
// existing comment is read first, then the user is asked, then the save receives what was read.
void Fdevis::cmdCreerComm_Click() {
    const QString nom = TexteComm->text();
    // Trimming serves the test alone: the name is stored as typed, with its outer spaces.
    if (nom.trimmed().isEmpty()) {
        services().msgBox(QStringLiteral("Vous devez saisir un nom de Commentaire !"), vbOKOnly | vbCritical,
                          QStringLiteral("Attention"));
        TexteComm->setFocus();
        return;
    }
    // What a replacement compares: the comment of that name as read now, none or the text the question
    // shows; one created or changed elsewhere since is refused, never replaced unseen.
    const common::LigneSuivie lue = LitCommentaireDevisLu(nom);
    // A new name skips the question. Both values go through a single arg call, so a "%2" inside
    // the name is not taken for the place of the text.
    if (const auto texte = TexteCommentaireDevisLu(lue);
        texte && services().msgBox(QStringLiteral("Le commentaire « %1 » existe déjà : voulez-vous remplacer son "
                                                  "texte ?\n\nTexte enregistré : %2")
                                       .arg(nom, *texte),
                                   vbYesNo | vbQuestion, QStringLiteral("Attention")) != vbYes)
        return;
    if (!EnregistreCommentaireDevis(nom, commglobal->text(), lue))
        common::AnnonceLigneChangeeAilleurs(QStringLiteral("Ce commentaire type a été modifié"));
    // The names are read again even after a refusal, which brings in comments created elsewhere.
    ListTexteComm->clear();
    for (const QString& n : LitNomsCommentairesDevis()) ListTexteComm->addItem(n);
}

namespace {
// A header changed elsewhere: its boxes are emptied, so that the refresh shows exactly what is stored
// (the refresh only ticks and fills).
void videEnTete(Fdevis& f) {
    for (CheckBox* c :
         {f.XFixe, f.Xamovible, f.XAutre, f.XMp, f.XMsp, f.XMnP, f.ALNPNI, f.XResine, f.XResine2, f.XCeram, f.XCeram2,
          f.XOui, f.XNon, f.AccepteDevis1, f.AccepteDevis2, f.BaseRembMut(0), f.BaseRembMut(1)})
        c->setValue(0);
    // The global comment, the first rate and Check1 are not in these lists because
    // Rafraichit(true) sets them itself.
    for (TextBox* t : {f.MesDevPc(1), f.mesdevmont(0), f.mesdevmont(1), f.RembMutMont, f.TotRemb, f.ChargePatMont})
        t->setText(QString());
}
}  // namespace

// Prints the quote as it stands on screen, once the check on the open patient has passed, then
// reloads lines and header.
void Fdevis::cmdImprimerDevis_Click() {
    if (!common::PatientOuvertLuOuMessage()) return;
    // Emptying must come before the refresh: if XFixe is ticked here but not in the stored header,
    // Rafraichit alone would leave it ticked.
    if (!LanceImpressionDevis(DemandeImpression(), false)) videEnTete(*this);
    // The full refresh also renews enteteLu, so the next request starts from the header now
    // stored.
    Rafraichit(true);
}

// Takes the same course as printing, with true as the last argument to ask for the preview.
void Fdevis::cmdisualiserDevis_Click() {
    if (!common::PatientOuvertLuOuMessage()) return;
    if (!LanceImpressionDevis(DemandeImpression(), true)) videEnTete(*this);
    Rafraichit(true);
}

// Copies what printing needs out of the controls into a plain value: the header entries, the
// header as read, the totals and the grid. It changes nothing on screen.
DemandeImpressionDevis Fdevis::DemandeImpression() const {
    const Fdevis& f = *this;
    DemandeImpressionDevis d;
    d.numPatient = common::NumeroPatientEnCours();
    d.codePraticien = common::CodePratEnCours();
    d.numDevis = f.txtNumDevis->text();
    EnTeteDevis& e = d.entete;
    auto coche = [](const platform::ui::CheckBox* c) { return c->value() == 1; };
    e.XFixe = coche(f.XFixe);
    e.Xamovible = coche(f.Xamovible);
    e.XAutre = coche(f.XAutre);
    // Must keep the order of the array in Rafraichit, or a material ticked in one box would come
    // back in another.
    const platform::ui::CheckBox* mats[8] = {f.XMp,     f.XMsp,     f.XMnP,   f.ALNPNI,
                                             f.XResine, f.XResine2, f.XCeram, f.XCeram2};
    for (int i = 0; i < 8; ++i) e.materiaux[size_t(i)] = coche(mats[i]);
    e.XOui = coche(f.XOui);
    e.XNon = coche(f.XNon);
    e.AccepteDevis1 = coche(f.AccepteDevis1);
    e.AccepteDevis2 = coche(f.AccepteDevis2);
    e.RSS = f.BaseRembMut(0)->value() == 1;
    e.BRSS = f.BaseRembMut(1)->value() == 1;
    e.commglobal = f.commglobal->text();
    e.TauxMut = f.MesDevPc(1)->text();
    e.mesdevmont0 = f.mesdevmont(0)->text();
    e.mesdevmont1 = f.mesdevmont(1)->text();
    e.RembMutMont = f.RembMutMont->text();
    e.TotRemb = f.TotRemb->text();
    e.ChargePatMont = f.ChargePatMont->text();
    // The header from the last full reading goes along with the new values, so that a change made
    // elsewhere in between can be detected.
    d.enteteLu = f.enteteLu;
    // The first rate travels outside the header, unlike the second, which is part of it as
    // TauxMut.
    d.tauxSS = f.MesDevPc(0)->text();
    d.check1 = f.Check1->value() == 1;
    // Tested in the order Devis1, Devis2, Option1: one group, at most one chosen.
    if (f.Devis1->value())
        d.modele = ModeleDevis::Ancien;
    else if (f.Devis2->value())
        d.modele = ModeleDevis::PlanTraitement;
    else if (f.Option1->value())
        d.modele = ModeleDevis::CNSD;
    // The totals are sent as the text on screen, including what CorrigeTotaux may have added.
    d.totalhonoraires = f.totalhonoraires->caption();
    d.totalbss = f.totalbss->caption();
    const int lignes = f.ActesDevis->rows();
    // The title row is left out. A quote without lines still sends one entry, made from the blank
    // row.
    for (int r = 1; r < lignes; ++r) {
        std::array<QString, 9> l;
        // The nine cells match kColonnesFenetre, so the hidden line number is sent as the last
        // one.
        for (int c = 0; c < 9; ++c) l[size_t(c)] = f.ActesDevis->textMatrix(r, c);
        d.grille.push_back(l);
    }
    return d;
}

}  // namespace quotes
