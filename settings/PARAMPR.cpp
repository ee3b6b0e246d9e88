/*
 * Shows one practitioner's settings for editing, saves them and can take his identity from his
 * professional card. The window is filled either by nouveau(), for a code without a record yet, or
 * by charge(), from a ParametresPraticien; litControles() builds the same record back from the
 * controls for btn_go_Click(). lues_, the rows as read, travels with it so that the save can
 * report a change made elsewhere. chargement_ is raised while code fills the boxes, which keeps
 * the length limits for the user's own typing. Values without a visible control pass through
 * hidden boxes and modeImpression_.
 */
#include "settings/PARAMPR.h"

#include "common/donnees/Erreurs.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/textes/Texte.h"
#include "platform/ui/Services.h"
#include "settings/Praticien.h"
#include "common/programme/EtatCommun.h"

#include <memory>

using namespace platform::ui;

namespace settings {

using platform::db::DbError;

using common::DecodeStylePolice;
using common::EtatChemins;
using common::EtatFenetre;
using common::EtatPraticien;

namespace {
constexpr int kG = 6240;  // left of the right-hand column
}

PARAMPR::PARAMPR() : Form(QStringLiteral("PARAMPR"), QStringLiteral("Paramétrage Praticiens (Standard)"), 11280, 8520) {
    // A last argument names the frame that holds the control, and each frame comes before its
    // contents; positions then count from the frame's corner. The message boxes are not stacked in
    // numeric order: 1, 2, 3, 4, 8, 9, 5 from top to bottom, then 6 and 7 in the frame below. Code
    // that handles them by number must therefore not rely on their place.
    build({
        {lblCode, "lblCode", QStringLiteral("Code Praticien :"), 120, 150, 1400, 255},
        {PPcodeprat, "PPcodeprat", QString(), 1560, 150, 600, 255},
        {lblTitre, "lblTitre", QStringLiteral("Titre"), 120, 480, 1500, 225},
        {lblNom, "lblNom", QStringLiteral("Nom"), 1740, 480, 2200, 225},
        {lblPrenom, "lblPrenom", QStringLiteral("Pénom"), 4060, 480, 1900, 225},
        {PPtitre, "PPtitre", QString(), 120, 720, 1500, 315},
        {PPNom, "PPNom", QString(), 1740, 720, 2200, 315},
        {PPPrenom, "PPPrenom", QString(), 4060, 720, 1900, 315},
        {lblTelephone, "lblTelephone", QStringLiteral("Téléphone"), 120, 1100, 2800, 225},
        {lblOrdre, "lblOrdre", QStringLiteral("N° d'ordre"), 3040, 1100, 2900, 225},
        {PPTelephone, "PPTelephone", QString(), 120, 1340, 2800, 315},
        {PPordre, "PPordre", QString(), 3040, 1340, 2920, 315},
        {lblNumFact, "lblNumFact", QStringLiteral("Identifiant Facturation : "), 120, 1760, 2200, 255},
        {cmbNumFact, "cmbNumFact", QString(), 2340, 1720, 3620, 315},
        {FrameQualite, "FrameQualite", QStringLiteral("Qualité"), 120, 2140, 5840, 640},
        {PPQualité, "PPQualité", QString(), 120, 240, 5600, 315, "FrameQualite"},
        {FrameMessages, "FrameMessages", QStringLiteral("Messages"), 120, 2840, 5840, 2560},
        {PPMessage1, "PPMessage1", QString(), 120, 240, 5600, 315, "FrameMessages"},
        {PPMessage2, "PPMessage2", QString(), 120, 565, 5600, 315, "FrameMessages"},
        {PPmessage3, "PPmessage3", QString(), 120, 890, 5600, 315, "FrameMessages"},
        {ppmessage4, "ppmessage4", QString(), 120, 1215, 5600, 315, "FrameMessages"},
        {ppmessage8, "ppmessage8", QString(), 120, 1540, 5600, 315, "FrameMessages"},
        {ppmessage9, "ppmessage9", QString(), 120, 1865, 5600, 315, "FrameMessages"},
        {ppmessage5, "ppmessage5", QString(), 120, 2190, 5600, 315, "FrameMessages"},
        {FrameBas, "FrameBas", QStringLiteral("Messages du bas de page"), 120, 5460, 5840, 980},
        {ppmessage6, "ppmessage6", QString(), 120, 240, 5600, 315, "FrameBas"},
        {ppmessage7, "ppmessage7", QString(), 120, 590, 5600, 315, "FrameBas"},
        {FrameCompta, "FrameCompta", QStringLiteral("Paramètres comptables"), 120, 6500, 5840, 1300},
        {lblCompte, "lblCompte", QStringLiteral("Cpt. produit associé :"), 120, 270, 2200, 255, "FrameCompta"},
        {ComptePAssocie, "ComptePAssocie", QStringLiteral("7"), 2400, 240, 1300, 315, "FrameCompta"},
        {lblDosCompta, "lblDosCompta", QStringLiteral("Nom du dossier comptable :"), 120, 600, 2200, 255,
         "FrameCompta"},
        {DosCompta, "DosCompta", QString(), 2400, 570, 3320, 315, "FrameCompta"},
        {lblLogiciel, "lblLogiciel", QStringLiteral("Logiciel comptable :"), 120, 930, 2200, 255, "FrameCompta"},
        {LogicielCompta, "LogicielCompta", QString(), 2400, 900, 2000, 315, "FrameCompta"},
        {FrameRadios, "FrameRadios", QStringLiteral("Paramètres Radios"), kG, 120, 4920, 2500},
        {lblRadio, "lblRadio", QStringLiteral("N° radio :"), 120, 300, 1000, 255, "FrameRadios"},
        {PPnoradio, "PPnoradio", QString(), 1140, 270, 1500, 315, "FrameRadios"},
        {lblPano, "lblPano", QStringLiteral("N° Pano :"), 2760, 300, 800, 255, "FrameRadios"},
        {Pano, "Pano", QString(), 3600, 270, 1200, 315, "FrameRadios"},
        {lblImages, "lblImages", QStringLiteral("Logiciel Imagerie :"), 120, 720, 1700, 255, "FrameRadios"},
        {images, "images", QString(), 1860, 690, 2940, 315, "FrameRadios"},
        {lblReperRvg, "lblReperRvg", QStringLiteral("Chemin d'Accés :"), 120, 1080, 1700, 255, "FrameRadios"},
        {ReperRvg, "ReperRvg", QString(), 1860, 1050, 2940, 315, "FrameRadios"},
        {lblCamera, "lblCamera", QStringLiteral("Logiciel Caméra :"), 120, 1560, 1700, 255, "FrameRadios"},
        {LogicielsCaméra, "LogicielsCaméra", QString(), 1860, 1530, 2940, 315, "FrameRadios"},
        {lblReperCamera, "lblReperCamera", QStringLiteral("Chemin d'Accés :"), 120, 1920, 1700, 255, "FrameRadios"},
        {ReperCaméra, "ReperCaméra", QString(), 1860, 1890, 2940, 315, "FrameRadios"},
        {FrameTeletrans, "FrameTeletrans", QStringLiteral("Paramètres télétransmission"), kG, 2700, 4920, 1060},
        {lblCodeFSE, "lblCodeFSE", QStringLiteral("Code WebFSE  :"), 120, 300, 1500, 255, "FrameTeletrans"},
        {txtCodeFSE, "txtCodeFSE", QString(), 1860, 270, 1800, 315, "FrameTeletrans"},
        {lblLecteur, "lblLecteur", QStringLiteral("N° Lecteur :"), 120, 660, 1500, 255, "FrameTeletrans"},
        {Lecteur, "Lecteur", QString(), 1860, 630, 1800, 315, "FrameTeletrans"},
        {lblLatence, "lblLatence", QStringLiteral("Temps de latence FSE :"), 0, 0, 10, 10, "FrameTeletrans"},
        {txtLatence, "txtLatence", QString(), 0, 0, 10, 10, "FrameTeletrans"},
        {lblCodePorteur, "lblCodePorteur", QStringLiteral("Code Porteur  :"), 0, 0, 10, 10, "FrameTeletrans"},
        {CodePorteur, "CodePorteur", QString(), 0, 0, 10, 10, "FrameTeletrans"},
        {FrameDivers, "FrameDivers", QStringLiteral("Paramètres divers"), kG, 3840, 4920, 2400},
        {lblSauvegarde, "lblSauvegarde", QStringLiteral("Chemin Sauvegarde :"), 120, 300, 1700, 255, "FrameDivers"},
        {txtCheminSauvegarde, "txtCheminSauvegarde", QString(), 1860, 270, 2940, 315, "FrameDivers"},
        {lblSalarie, "lblSalarie", QStringLiteral("Le Praticien est salarié "), 120, 700, 4200, 255, "FrameDivers"},
        {chkSalarie, "chkSalarie", QString(), 4440, 690, 300, 255, "FrameDivers"},
        {lblWord, "lblWord", QStringLiteral("Le Praticien possède Word 97 au minimum"), 120, 1040, 4200, 255,
         "FrameDivers"},
        {chcWord, "chcWord", QString(), 4440, 1030, 300, 255, "FrameDivers"},
        {lblNbLignes, "lblNbLignes", QStringLiteral("Nb lignes de l'Historique Patient  à afficher :"), 120, 1410, 3900,
         255, "FrameDivers"},
        {txtNbLignesHisto, "txtNbLignesHisto", QString(), 4080, 1380, 660, 315, "FrameDivers"},
        {lblDesactive, "lblDesactive", QStringLiteral("Praticien non visible"), 120, 1800, 4200, 255, "FrameDivers"},
        {PraticienDésactivé, "PraticienDésactivé", QString(), 4440, 1790, 300, 255, "FrameDivers"},
        {SSFrame1, "SSFrame1", QStringLiteral("Impression"), kG, 6300, 4920, 900},
        {CmdChImp, "CmdChImp", 1, QStringLiteral("Avec Bac"), 120, 300, 1300, 255, "SSFrame1"},
        {CmdChImp, "CmdChImp", 2, QStringLiteral("Sans Bac"), 1500, 300, 1300, 255, "SSFrame1"},
        {CmdChImp, "CmdChImp", 3, QStringLiteral("N° "), 2880, 300, 1300, 255, "SSFrame1"},
        {CmdItGr, "CmdItGr", 0, QStringLiteral("Italique"), 120, 600, 1000, 255, "SSFrame1"},
        {CmdItGr, "CmdItGr", 1, QStringLiteral("Gras"), 1200, 600, 1000, 255, "SSFrame1"},
        {Cmdtaille, "Cmdtaille", 0, QStringLiteral("Standard"), 2280, 600, 900, 255, "SSFrame1"},
        {Cmdtaille, "Cmdtaille", 1, QStringLiteral("Condensé"), 3240, 600, 900, 255, "SSFrame1"},
        {Cmdtaille, "Cmdtaille", 2, QStringLiteral("Large"), 4140, 600, 700, 255, "SSFrame1"},
        {Ptnp, "Ptnp", QString(), 0, 0, 10, 10},
        {Pqualite, "Pqualite", QString(), 0, 0, 10, 10},
        {Ptelephone, "Ptelephone", QString(), 0, 0, 10, 10},
        {Porra, "Porra", QString(), 0, 0, 10, 10},
        {PMessage1, "PMessage1", QString(), 0, 0, 10, 10},
        {PMessage2, "PMessage2", QString(), 0, 0, 10, 10},
        {PMessage3, "PMessage3", QString(), 0, 0, 10, 10},
        {PMessage4, "PMessage4", QString(), 0, 0, 10, 10},
        {PMessage5, "PMessage5", QString(), 0, 0, 10, 10},
        {PMessage6, "PMessage6", QString(), 0, 0, 10, 10},
        {PMessage7, "PMessage7", QString(), 0, 0, 10, 10},
        {PMessage8, "PMessage8", QString(), 0, 0, 10, 10},
        {PMessage9, "PMessage9", QString(), 0, 0, 10, 10},
        {btn_cps, "btn_cps", QStringLiteral("Lire la carte CPS"), kG, 7500, 1800, 495},
        {BTN_GO, "BTN_GO", QStringLiteral("OK"), kG + 1980, 7500, 1380, 495},
        {btn_annul, "btn_annul", QStringLiteral("Annuler"), kG + 3540, 7500, 1380, 495},
    });
    // Hidden, but not idle: charge() fills these text boxes and litControles() reads them back, so
    // removing one would lose its value at the next save. Hiding SSFrame1 takes its print buttons
    // with it.
    for (Control* c : std::initializer_list<Control*>{
             lblLatence, txtLatence, lblCodePorteur, CodePorteur, SSFrame1, Ptnp, Pqualite, Ptelephone, Porra,
             PMessage1, PMessage2, PMessage3, PMessage4, PMessage5, PMessage6, PMessage7, PMessage8, PMessage9})
        c->setVisible(false);
    CodePorteur->setPromptChar(QStringLiteral("_"));
    CodePorteur->setMask(QStringLiteral("####"));
    txtCodeFSE->setPasswordChar(QStringLiteral("*"));
    // These two lists are read back by index, so their text must be an entry. LogicielCompta and
    // cmbNumFact are read back by text and may show a value that is not in their list.
    for (ComboBox* c : {images, LogicielsCaméra}) c->setStyle(2);
    LogicielCompta->setSorted(true);
    LogicielCompta->setStyle(0);
    cmbNumFact->setStyle(0);
    PPcodeprat->setFontBold(true);
    setFixedSize(size());

    // Two ways of limiting: limiteA passes the text to a shared helper that gives back the text to
    // keep, limiteB refuses the change and restores the previous text. The numbers are character
    // counts; the path boxes get no limit here.
    limiteA(PPNom, 20);
    for (TextBox* b : {PPPrenom, PPtitre}) limiteA(b, 15);
    for (TextBox* b : {PPQualité, PPMessage1, PPMessage2, PPmessage3, ppmessage4, ppmessage8, ppmessage9})
        limiteA(b, 50);
    limiteA(ppmessage5, 100);
    for (TextBox* b : {ppmessage6, ppmessage7}) limiteA(b, 150);
    limiteA(ComptePAssocie, 7);
    for (TextBox* b : {PPnoradio, PPordre, Pano}) limiteB(b, 15);
    limiteB(PPTelephone, 32);

    for (int i = 1; i <= 3; ++i)
        connect(CmdChImp(i), &Control::click, this, [this, i] {
            // The button's index, 1 to 3, is itself the mode that is saved. Only the button that
            // is on writes it.
            if (CmdChImp(i)->value()) modeImpression_ = i;
        });
    connect(BTN_GO, &Control::click, this, [this] { btn_go_Click(); });
    connect(btn_annul, &Control::click, this, [this] { btn_annul_Click(); });
    connect(btn_cps, &Control::click, this, [this] { btn_cps_Click(); });
}

// Keeps a box within maximum characters while the user types. The text at the time the box gets
// the focus goes into a shared variable, replaced each time another of these boxes is entered, so
// it belongs to one box at a time.
void PARAMPR::limiteA(TextBox* boite, int maximum) {
    connect(boite, &Control::gotFocus, this, [boite] { common::EtatDuCommun.TexteChampPrecedent = boite->text(); });
    connect(boite, &TextBox::change, this, [this, boite, maximum] {
        // Values set by the program are not cut: a stored name of 25 characters shows whole
        // although PPNom is limited to 20, until the user edits it.
        if (chargement_) return;
        QString texte = boite->text();
        const QString garde = common::LimiteLongueurChamp(texte, maximum);
        // Written back only when the helper changed something; an unconditional setText would
        // rewrite the box at each accepted keystroke.
        if (garde != boite->text()) boite->setText(garde);
    });
}

// Refuses a change that makes the text, counted after trimSpaces, longer than maximum. With 15 as
// the limit, a sixteenth character sounds the beep and the box returns to the 15 it had.
// Surrounding spaces do not count, but the restored text is the trimmed one.
void PARAMPR::limiteB(TextBox* boite, int maximum) {
    // One remembered text for each box, held by the handler itself through the shared pointer,
    // since this function has returned long before the first change. It is also updated while
    // chargement_ is raised, so the first edit after a load has the loaded text to go back to.
    auto dernier = std::make_shared<QString>();
    connect(boite, &TextBox::change, this, [this, boite, maximum, dernier] {
        if (!chargement_ && common::trimSpaces(boite->text()).size() > maximum) {
            services().beep();
            boite->setText(*dernier);
        }
        *dernier = common::trimSpaces(boite->text());
    });
}

// Refills both imaging lists with the same names and leaves nothing selected. It clears first, so
// it can run again on a window already filled; a caller that wants a selection must set it
// afterwards.
void PARAMPR::remplitListesLogiciels() {
    for (ComboBox* c : {images, LogicielsCaméra}) {
        c->clear();
        // The position in LogicielsImagerie() is what choiximage and choixCamera carry, so its
        // order matters to records already read, not only to the display.
        for (const QString& nom : LogicielsImagerie()) c->addItem(nom);
        c->setListIndex(-1);
    }
}

void PARAMPR::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\prat_sta.jpg"));
    // Done once at load, unlike the imaging lists, which are refilled with each record.
    for (const char* nom : {"", "EG2", "EBP", "Winfic"}) LogicielCompta->addItem(QString::fromUtf8(nom));
}

void PARAMPR::onActivate() {
    if (EtatFenetre.AffichageGris) setBackColor(0x00C0C0C0);
}

// Prepares the window for a new code: only the code and the lists are set, the other boxes keep
// the state they were built with.
void PARAMPR::nouveau(const QString& code) {
    PPcodeprat->setCaption(code);
    remplitListesLogiciels();
    try {
        // Read even for a new code, so that the save has a starting point to compare with if a row
        // for this code appears meanwhile.
        lues_ = LitLignesPraticien(code);
    } catch (const DbError&) {
        lues_.clear();  // unreadable now: the save tells what it cannot write
    }
}

// Puts a whole record in the controls; litControles() is its counterpart, and a field added to one
// belongs in the other. It can run again on an open window, as btn_go_Click() does after a change
// made elsewhere.
void PARAMPR::charge(const ParametresPraticien& f) {
    chargement_ = true;
    // Kept untouched until the save: these rows must stay the ones the controls were filled from,
    // or a change made elsewhere would go unnoticed.
    lues_ = f.lues;
    // Claims.
    CodePorteur->setText(f.CodePorteur);
    Lecteur->setText(f.Lecteur);
    // An empty number leaves the box as it is, so a caller that reloads an open window has to
    // empty it beforehand.
    if (!f.NumFact.isEmpty()) cmbNumFact->setText(f.NumFact);
    // The shared row.
    PPcodeprat->setCaption(f.codeprat);
    PPtitre->setText(f.Titre);
    PPNom->setText(f.Nom);
    PPPrenom->setText(f.Prenom);
    PPQualité->setText(f.Qualite);
    // Slot 0 is a filler so that the index equals the message number: messages[5] is ppmessage5,
    // wherever it stands on screen. The arrays in litControles() must keep the same order, or
    // messages would change places on saving.
    TextBox* messages[] = {nullptr,    PPMessage1, PPMessage2, PPmessage3, ppmessage4,
                           ppmessage5, ppmessage6, ppmessage7, ppmessage8, ppmessage9};
    // The hidden boxes that carry pme[1] to pme[9], numbered in the same way.
    TextBox* caches[] = {nullptr,   PMessage1, PMessage2, PMessage3, PMessage4,
                         PMessage5, PMessage6, PMessage7, PMessage8, PMessage9};
    for (int i = 1; i <= 9; ++i) {
        messages[i]->setText(f.message[i]);
        caches[i]->setText(f.pme[i]);
    }
    PPTelephone->setText(f.telephone);
    PPordre->setText(f.nossordre);
    PPnoradio->setText(f.noradio);
    Pano->setText(f.noradiopano);
    ComptePAssocie->setText(f.ProduitAss);
    chkSalarie->setValue(f.Salarie ? 1 : 0);
    chcWord->setValue(f.Word ? 1 : 0);
    PraticienDésactivé->setValue(f.PraticienDesactive ? 1 : 0);
    txtCheminSauvegarde->setText(f.CheminSauvegarde);
    txtNbLignesHisto->setText(f.NbLignesHisto);
    txtLatence->setText(f.LatenceFSE);
    Ptnp->setText(f.Ptnp);
    Pqualite->setText(f.pqua);
    Ptelephone->setText(f.ptel);
    Porra->setText(f.pora);
    // The letterhead styles: italic, bold, size.
    const std::pair<const QString*, std::vector<TextBox*>> styles[] = {
        {&f.tnp, {PPtitre, PPNom, PPPrenom}}, {&f.qua, {PPQualité}},   {&f.me1, {PPMessage1, PPMessage2}},
        {&f.me3, {PPmessage3, ppmessage4}},   {&f.me5, {ppmessage5}},  {&f.me7, {ppmessage6, ppmessage7}},
        {&f.me8, {ppmessage8, ppmessage9}},   {&f.tel, {PPTelephone}}, {&f.nor, {PPnoradio, PPordre}},
    };
    // One style code can serve several boxes: tnp sets title, name and first name together, me7
    // sets messages 6 and 7. The styles are for display only here, as litControles() does not read
    // the fonts back.
    for (const auto& [code, boites] : styles) {
        // Padded to three characters so that positions 1, 2 and 3 can be asked for even when the
        // stored code is short: a one-character code gets two spaces after it. A longer code is
        // not cut.
        const QString c = code->leftJustified(3, QLatin1Char(' '));
        for (TextBox* b : boites) {
            b->setFontItalic(DecodeStylePolice(c, 1).toBool());
            b->setFontBold(DecodeStylePolice(c, 2).toBool());
            b->setFontSize(DecodeStylePolice(c, 3).toDouble());
        }
    }
    // Must come before the selections below, because refilling the lists resets both indexes to
    // -1.
    remplitListesLogiciels();
    // A mode outside 1 to 3 selects no button, yet the next line keeps it, so a stored 0 goes back
    // as 0 when the user saves.
    if (f.modeImpression >= 1 && f.modeImpression <= 3) CmdChImp(f.modeImpression)->setValue(true);
    modeImpression_ = f.modeImpression;
    LogicielCompta->setText(f.NomLogiciel);
    // The workstation's row (none: no program chosen, empty paths).
    if (f.choiximage >= 0) {
        // Reached only with a workstation row, which a choiximage of 0 or more stands for. Without
        // one the lists stay at -1 and the paths are not touched.
        images->setListIndex(f.choiximage);
        DosCompta->setText(f.DossierCompta);
        ReperRvg->setText(f.CheminRadio);
        // Tested by itself, since a row can have an imaging program and no camera program.
        if (f.choixCamera >= 0) LogicielsCaméra->setListIndex(f.choixCamera);
        ReperCaméra->setText(f.CheminCamera);
    }
    // From here on the length limits apply again to what the user types.
    chargement_ = false;
}

// Builds the record to save from what the controls hold now, hidden ones included. The style codes
// are not filled in, and the FSE code is not part of the record: btn_go_Click() adds it
// separately.
ParametresPraticien PARAMPR::litControles() const {
    ParametresPraticien f;
    f.codeprat = PPcodeprat->caption();
    f.Titre = PPtitre->text();
    f.Nom = PPNom->text();
    f.Prenom = PPPrenom->text();
    f.Qualite = PPQualité->text();
    // Same numbering as in charge(), with slot 0 unused.
    const TextBox* messages[] = {nullptr,    PPMessage1, PPMessage2, PPmessage3, ppmessage4,
                                 ppmessage5, ppmessage6, ppmessage7, ppmessage8, ppmessage9};
    const TextBox* caches[] = {nullptr,   PMessage1, PMessage2, PMessage3, PMessage4,
                               PMessage5, PMessage6, PMessage7, PMessage8, PMessage9};
    for (int i = 1; i <= 9; ++i) {
        f.message[i] = messages[i]->text();
        f.pme[i] = caches[i]->text();
    }
    f.telephone = PPTelephone->text();
    f.nossordre = PPordre->text();
    f.noradio = PPnoradio->text();
    f.noradiopano = Pano->text();
    f.ProduitAss = ComptePAssocie->text();
    f.Salarie = chkSalarie->value() == 1;
    f.Word = chcWord->value() == 1;
    f.PraticienDesactive = PraticienDésactivé->value() == 1;
    f.CheminSauvegarde = txtCheminSauvegarde->text();
    f.NbLignesHisto = txtNbLignesHisto->text();
    f.LatenceFSE = txtLatence->text();
    f.Ptnp = Ptnp->text();
    f.pqua = Pqualite->text();
    f.ptel = Ptelephone->text();
    f.pora = Porra->text();
    // -1 when no program is selected, the same value by which charge() recognises an absent
    // choice.
    f.choiximage = images->listIndex();
    f.choixCamera = LogicielsCaméra->listIndex();
    f.CheminRadio = ReperRvg->text();
    f.CheminCamera = ReperCaméra->text();
    f.DossierCompta = DosCompta->text();
    f.CodePorteur = CodePorteur->text();
    f.Lecteur = Lecteur->text();
    f.NumFact = cmbNumFact->text();
    f.NomLogiciel = LogicielCompta->text();
    // Taken from the member and not from the buttons, since a mode that matches no button would
    // otherwise be lost.
    f.modeImpression = modeImpression_;
    f.lues = lues_;
    return f;
}

// Checks, saves, then deals with the outcomes in order: database error, row changed elsewhere,
// save not done, saved. The window closes only in the last case; in the others it stays open.
void PARAMPR::btn_go_Click() {
    // Leading spaces are ignored: " 7061" is accepted and "6061" refused. An empty box is refused
    // as well.
    if (!common::trimSpaces(ComptePAssocie->text()).startsWith(QLatin1Char('7'))) {
        services().msgBox(QStringLiteral("Vous devez saisir un compte de produit, commençant par 7"), vbExclamation);
        ComptePAssocie->setFocus();
        return;
    }
    // charge() does not fill txtCodeFSE, so this passes on only what was entered in the window
    // itself.
    SaisiePraticien s{litControles(), txtCodeFSE->text()};
    ResultatEnregistrementPraticien r;
    try {
        r = EnregistrePraticien(s);
    } catch (const platform::db::DbError& e) {
        services().msgBox(QStringLiteral("Les paramètres du praticien n'ont pas été enregistrés : rien n'a été "
                                         "modifié.\n%1")
                              .arg(e.description()),
                          vbCritical, QStringLiteral("Erreur Bases de données"));
        return;
    }
    if (r.changeeAilleurs) {
        common::AnnonceLigneChangeeAilleurs(QStringLiteral("La fiche de ce praticien a été modifiée"));
        std::optional<ParametresPraticien> maintenant;
        try {
            // Read again under the code just submitted, to replace the form with the row as it now
            // stands. An empty result means that there is no longer such a practitioner.
            maintenant = LitParametresPraticien(s.fiche.codeprat);
        } catch (const DbError& e) {
            services().msgBox(QStringLiteral("La fiche du praticien ne peut pas être relue :\n%1").arg(e.description()),
                              vbCritical, QStringLiteral("Erreur Bases de données"));
            return;
        }
        if (maintenant) {
            // charge() skips an empty invoicing number, so without this line the number typed
            // before would stay and look like the stored one.
            cmbNumFact->setText(QString());
            // The user's entries give way to the stored values, and lues_ is renewed with them, so
            // pressing OK again is compared with the row now shown.
            charge(*maintenant);
            PPtitre->setFocus();
            return;
        }
        r.enregistre = false;  // removed meanwhile as well
    }
    // Reached in two ways: the save itself reports that nothing was recorded, or the row changed
    // elsewhere turned out to be gone.
    if (!r.enregistre) {
        services().msgBox(QStringLiteral("Erreur d'enregistrement des données du Praticien"), vbCritical,
                          QStringLiteral("Erreur Bases de données"));
        return;
    }
    // Takes the number returned by the save, not the text of the box.
    EtatPraticien.NbLignesHistoPrat = r.nbLignesHisto;
    // The current practitioner's document route and employee flag take effect at once.
    if (common::FenetrePrincipale) {
        // Compared as numbers, so "01" and "1" are the same practitioner.
        const auto courant = platform::Variant(common::CodePratEnCours().trimmed()).tryLong();
        // The first test matters: two codes that are not numbers would both give an empty value,
        // and two empty values compare equal.
        if (courant && courant == platform::Variant(s.fiche.codeprat.trimmed()).tryLong()) {
            EtatPraticien.PratWord = s.fiche.Word;
            EtatPraticien.PratSalarie = s.fiche.Salarie;
        }
    }
    PPtitre->setFocus();
    // The database part has succeeded by now, so a file that could not be written only brings a
    // warning with the names, one to a line, and the window closes all the same.
    if (!r.nonEcrits.isEmpty())
        services().msgBox(QStringLiteral("Les paramètres du praticien sont enregistrés, mais ce fichier n'a pas pu "
                                         "être écrit :\n%1")
                              .arg(r.nonEcrits.join(QLatin1Char('\n'))),
                          vbExclamation, QStringLiteral("Erreur"));
    unload();
}

// Closes without calling the save, so whatever was typed or taken from the card is dropped.
void PARAMPR::btn_annul_Click() {
    PPtitre->setFocus();
    unload();
}

// Copies the name, first name and national identifier from the card into the form and offers its
// invoicing numbers in the list. Nothing is stored by this: the values are saved only if the user
// then presses OK.
void PARAMPR::btn_cps_Click() {
    short statut = 0;
    std::optional<CartePraticien> carte;
    try {
        // An absent card result comes with the reason in statut; a DbError is told separately, and
        // both leave the form as it was.
        carte = LitCartePraticien(PPcodeprat->caption(), statut);
    } catch (const platform::db::DbError& e) {
        services().msgBox(QStringLiteral("La carte du praticien ne peut pas être lue :\n%1").arg(e.description()),
                          vbCritical, QStringLiteral("Erreur"));
        return;
    }
    if (!carte) {
        // The claims layer told the failures of the reading itself; a card image that cannot be read
        // back is told here. Nothing is changed.
        if (statut == -2)
            services().msgBox(QStringLiteral("La carte du praticien a été lue, mais son image n'a pas pu être relue : "
                                             "rien n'a été repris."),
                              vbExclamation, QStringLiteral("Erreur"));
        return;
    }
    // Raised so that the length limits do not cut or refuse the card's values, which the user has
    // not typed.
    chargement_ = true;
    PPNom->setText(carte->Nom);
    PPPrenom->setText(carte->Prenom);
    PPordre->setText(carte->IdentNat);
    // The numbers are added to the list without selecting one, so the number shown in the box
    // stays until the user chooses.
    for (const QString& n : carte->NumIdentFact) {
        bool present = false;
        // Stops at the first equal entry. With "A" already listed and a card carrying "A" and "B",
        // only "B" is added.
        for (int i = 0; i < cmbNumFact->listCount() && !present; ++i) present = cmbNumFact->list(i) == n;
        if (!present) cmbNumFact->addItem(n);  // a second reading adds nothing twice
    }
    chargement_ = false;
    // The four values go in through a single arg() call, which replaces them in one pass: a
    // percent sign followed by a digit in a name is not taken for another placeholder.
    services().msgBox(
        QStringLiteral("Carte du praticien lue : %1 %2, n° d'identification %3.\n%4")
            .arg(carte->Nom, carte->Prenom, carte->IdentNat,
                 carte->NumIdentFact.isEmpty() ? QStringLiteral("La carte ne porte aucun n° de facturation.")
                                               : QStringLiteral("N° de facturation : %1 (à choisir dans la liste).")
                                                     .arg(carte->NumIdentFact.join(QLatin1String(", ")))),
        vbInformation, QStringLiteral("Carte du praticien"));
}

}  // namespace settings
