/*
 * Lets the user compose the phrase lines of a quote in a modal window, then saves them and makes
 * the quote's document. Ouvre hands the request to the form, reads the stored lines into
 * PhraseFinie and keeps what it read in lues_, the token the save compares. Clicks on phrases and
 * teeth build up leTexteDesDents and HautBas, which cmdAjouter_Click turns into a line; nothing
 * reaches the database before BTN_GO_Click. The outcome travels back through classe_, which Ouvre
 * reads once the modal show returns.
 */
#include "quotes/PhrasesDevis.h"

#include "common/donnees/ErreurBase.h"
#include "common/donnees/LigneLue.h"
#include "common/programme/Globals.h"
#include "common/programme/PatientOuvert.h"
#include "platform/core/Variant.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "quotes/DocumentsDevis.h"

using namespace platform::ui;
namespace quotes {

using common::ExecuteSansArret;
using platform::Variant;

PhrasesDevis::PhrasesDevis()
    : Form(QStringLiteral("PhrasesDevis"), QStringLiteral("Sélection des phrases à insérer"), 9315, 8085) {
    build({{VientDe, "VientDe", QString(), 0, 0, 600, 285},
           {HautBas, "HautBas", QString(), 0, 0, 600, 285},
           {lblNumero, "lblNumero", QStringLiteral("N° :"), 120, 150, 450, 255},
           {NumLigne, "NumLigne", QString(), 600, 120, 1300, 315},
           {LesPhrases, "LesPhrases", QString(), 120, 540, 8940, 1900},
           {lblDents, "lblDents", QStringLiteral("Les Dents :"), 120, 2560, 1100, 255},
           {leTexteDesDents, "leTexteDesDents", QString(), 1240, 2520, 2600, 315},
           {lblPhrase, "lblPhrase", QStringLiteral("ou Phrase :"), 3960, 2560, 1100, 255},
           {PhraseSeule, "PhraseSeule", QString(), 5080, 2520, 3980, 315},
           {cmdAjouter, "cmdAjouter", QStringLiteral("+"), 4260, 3780, 700, 420},
           {PhraseFinie, "PhraseFinie", QString(), 120, 4320, 8940, 2280},
           {BTN_GO, "BTN_GO", QStringLiteral("Valider"), 120, 6780, 1800, 480},
           {BTN_Click, "BTN_Click", QStringLiteral("Fermer"), 7260, 6780, 1800, 480}});
    // The index order here must match codes[] in cmdAjouter_Click: box 0 is "Haut droite" and
    // gives "HD: ", box 3 is "Bas droite" and gives "BD: ".
    const char* places[4] = {"Haut droite", "Haut gauche", "Bas gauche", "Bas droite"};
    for (int i = 0; i < 4; ++i) {
        build({{Haut, "Haut", i, QString(), 2100 + i * 1740, 150, 240, 255}});
        build({{lblHaut, "lblHaut", i, QString::fromUtf8(places[i]), 2370 + i * 1740, 150, 1320, 255}});
    }
    // Facing the patient: 18 to 11 then 21 to 28 above, 48 to 41 then 31 to 38 below.
    for (int i = 0; i < 32; ++i) {
        // Buttons 0 to 15 form the upper row and 16 to 31 the lower one. From column 8 on, 180
        // more units separate the two halves: column 7 starts at 3900, column 8 at 4620.
        const int rang = i < 16 ? 0 : 1;
        const int colonne = i % 16;
        build({{ListeDts, "ListeDts", i, QString(), 120 + colonne * 540 + (colonne >= 8 ? 180 : 0), 2940 + rang * 400,
                510, 360}});
    }
    // These two hidden boxes hold state: VientDe keeps the caller's word that BTN_GO_Click tests,
    // HautBas the place of the last tooth clicked.
    VientDe->setVisible(false);
    HautBas->setVisible(false);
    NumLigne->setStyle(0);
    cmdAjouter->setFontBold(true);
    cmdAjouter->setFontSize(13.5);
    BTN_GO->setToolTipText(QStringLiteral("Enregistrer les phrases et faire le devis"));
    BTN_Click->setToolTipText(QStringLiteral("Fermer sans enregistrer"));
    cmdAjouter->setToolTipText(QStringLiteral("Ajouter la phrase"));

    // The member pointer m is captured by value because the click comes long after this
    // constructor has returned.
    auto sur = [this](Control* c, void (PhrasesDevis::*m)()) {
        connect(c, &Control::click, this, [this, m] { ExecuteSansArret([&] { (this->*m)(); }); });
    };
    sur(LesPhrases, &PhrasesDevis::LesPhrases_Click);
    sur(NumLigne, &PhrasesDevis::NumLigne_Click);
    sur(cmdAjouter, &PhrasesDevis::cmdAjouter_Click);
    sur(BTN_GO, &PhrasesDevis::BTN_GO_Click);
    sur(BTN_Click, &PhrasesDevis::BTN_Click_Click);
    ListeDts.on(&Control::click, this, [this](int i) { ListeDts_Click(i); });
    connect(PhraseFinie, &Control::keyPress, this, [this](int& k) { PhraseFinie_KeyPress(k); });
}

// Without a number the whole stock is listed. Refilling the list drops the selected phrase, so it
// has to be chosen again before "+".
void PhrasesDevis::rempliPhrases(const std::optional<QString>& numero) {
    LesPhrases->clear();
    for (const PhraseStock& p : LitPhrasesStock(numero)) LesPhrases->addItem(p.phrase);
}

// Empties PhraseFinie, so it has to run before Ouvre fills that list with the quote's lines.
void PhrasesDevis::onLoad() {
    setPicture(common::EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\erreur.jpg"));
    setScreenMousePointer(vbDefault);
    for (int i = 0; i < 32; ++i) {
        // The caption is the tooth number itself, and ListeDts_Click reads it back from there.
        ListeDts(i)->setCaption(QString::number(NumeroDent(i)));
        ListeDts(i)->setVisible(true);
    }
    // Closing the window without a successful GO leaves this false, which is then what Ouvre
    // returns.
    classe_ = false;
    ExecuteSansArret([&] {
        NumLigne->clear();
        LesPhrases->clear();
        PhraseFinie->clear();
        for (const PhraseStock& p : LitPhrasesStock()) {
            NumLigne->addItem(p.numero);
            LesPhrases->addItem(p.phrase);
        }
    });
}

bool PhrasesDevis::Ouvre(const DemandeImpressionDevis& d, const QString& vientDe) {
    PhrasesDevis& f = form<PhrasesDevis>();
    f.demande_ = d;
    f.VientDe->setText(vientDe);
    // The token of an earlier quote is dropped before the read: if the read fails, GO compares
    // against an empty token and not against another quote's rows.
    f.lues_ = PhrasesDevisLues();
    ExecuteSansArret([&] { f.afficheLignes(LitLignesPhrasesDevis(common::NumeroOu(d.numPatient, 0), d.numDevis)); });
    f.show(vbModal);
    return f.classe_;
}

// Sets the visible list and the token from the same read, so that the two agree. The move comes
// last because the loop still walks the list inside lues.
void PhrasesDevis::afficheLignes(PhrasesDevisLues lues) {
    PhraseFinie->clear();
    for (const QString& l : lues.lignes()) PhraseFinie->addItem(l);
    lues_ = std::move(lues);
}

// Teeth clicked for the previous phrase must not place this one, so the phrase is chosen first and
// its teeth afterwards.
void PhrasesDevis::LesPhrases_Click() {
    leTexteDesDents->setText(QString());
    HautBas->setText(QString());
}

// Teeth add up in the text, while the place is that of the last one clicked: buttons 2 then 8 give
// "16, 21" and "HD: ".
void PhrasesDevis::ListeDts_Click(int index) {
    HautBas->setText(EndroitDent(index));
    const QString dent = ListeDts(index)->caption().trimmed();
    const QString t = leTexteDesDents->text();
    leTexteDesDents->setText(t.isEmpty() ? dent : t + QStringLiteral(", ") + dent);
}

void PhrasesDevis::NumLigne_Click() { rempliPhrases(NumLigne->text()); }

// A text in PhraseSeule takes precedence over the phrase selected in the stock list. Each branch
// resets the inputs it used, ready for the next line.
void PhrasesDevis::cmdAjouter_Click() {
    if (PhraseSeule->text().isEmpty()) {
        int choisie = -1;
        for (int i = 0; i < LesPhrases->listCount() && choisie < 0; ++i)
            if (LesPhrases->selected(i)) choisie = i;
        if (choisie < 0) return;
        // A stock phrase takes its place from the teeth clicked since it was chosen.
        if (HautBas->text().isEmpty()) {
            services().msgBox(QStringLiteral("Vous devez sélectionner au moins une dent !"), vbOKOnly | vbCritical,
                              QStringLiteral("Action Impossible"));
            return;
        }
        QString phrase = LesPhrases->list(choisie);
        // With tooth 16 clicked, a stock phrase "Couronne ** à prévoir" is added as "HG: Couronne
        // 16 à prévoir".
        phrase.replace(QStringLiteral("**"), leTexteDesDents->text());
        PhraseFinie->addItem(HautBas->text() + phrase);
        leTexteDesDents->setText(QString());
        return;
    }
    int place = -1;
    for (int i = 0; i < 4 && place < 0; ++i)
        if (Haut(i)->value() == 1) place = i;
    // A free phrase without a ticked box is not added, and its text stays in the box.
    if (place < 0) return;
    // Each code is exactly four characters, space included, because the save cuts every line after
    // its fourth character to separate Endroit from Ligne.
    const QString codes[4] = {QStringLiteral("HD: "), QStringLiteral("HG: "), QStringLiteral("BG: "),
                              QStringLiteral("BD: ")};
    PhraseFinie->addItem(codes[place] + PhraseSeule->text());
    for (int i = 0; i < 4; ++i) Haut(i)->setValue(0);
    PhraseSeule->setText(QString());
}

void PhrasesDevis::PhraseFinie_KeyPress(int& keyAscii) {
    // 115 and 83 are the character codes of "s" and "S"; other keys are ignored. The removal
    // touches the list alone until GO.
    if (keyAscii != 115 && keyAscii != 83) return;
    const int i = PhraseFinie->listIndex();
    if (i >= 0 && PhraseFinie->selected(i)) PhraseFinie->removeItem(i);
}

// Saves first and makes the document second, so a failed document leaves the lines stored and the
// window open.
void PhrasesDevis::BTN_GO_Click() {
    QStringList lignes;
    for (int i = 0; i < PhraseFinie->listCount(); ++i) lignes << PhraseFinie->list(i);
    const std::optional<PhrasesDevisLues> ecrites =
        EnregistreLignesPhrasesDevis(common::NumeroPatientPourEcrire(demande_.numPatient), lues_, lignes);
    if (!ecrites) {
        common::AnnonceLigneChangeeAilleurs(QStringLiteral("Les phrases de ce devis ont été modifiées"));
        // The reload replaces both the composed list and the token, so the next GO compares with
        // the rows now stored.
        afficheLignes(LitLignesPhrasesDevis(common::NumeroOu(demande_.numPatient, 0), demande_.numDevis));
        return;
    }
    lues_ = *ecrites;  // what a second GO, after a failed document, replaces
    // Any word other than "IMPRIMER" in VientDe leads to the display.
    const SortieDevis sortie =
        VientDe->text() == QLatin1String("IMPRIMER") ? SortieDevis::Imprime : SortieDevis::Visualise;
    const ResultatDocumentDevis r = FaitDocumentDevis(demande_, ModeleDevis::PlanTraitement, sortie);
    if (r.classe.isEmpty()) return;  // told; the picker stays for another try
    // Filed; printed (or shown) too, or refused by the printer (told, with where it is filed).
    classe_ = r.fait;
    unload();
}

void PhrasesDevis::BTN_Click_Click() { unload(); }

}  // namespace quotes
