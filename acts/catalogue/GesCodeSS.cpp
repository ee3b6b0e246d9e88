/*
 * Shows the key-letter slots as four parallel control arrays and saves them back. afficheLettres()
 * reads the table into lues_ and fills the boxes; litLettres() copies lues_ and lays the contents
 * of the boxes over it; cmdValider_Click() passes the result to EnregistreLettresCles(). lues_ is
 * the shared state: it supplies the untouched amounts, the rows beyond the slots and the table
 * state that the save compares with, so it has to come from the same reading as the boxes. A
 * refused or failed save leaves the window open.
 */
#include "acts/catalogue/GesCodeSS.h"

#include "acts/LgActe.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Services.h"

using namespace platform::ui;

namespace acts {

using common::EtatChemins;
using common::EtatFenetre;
using common::ExecuteSansArret;

namespace {
constexpr int kEcart = 270;                 // between two cases
// Colour numbers hold blue, green and red from the high byte down: 0x0080FFFF is blue 128, green
// 255, red 255.
constexpr ColorNumber kJaune = 0x0080FFFF;  // RGB(255, 255, 128)
constexpr ColorNumber kFond = 0x00FFC0C0;   // RGB(192, 192, 255)
constexpr ColorNumber kGrisCodeSS = 0x00C0C0C0;
}  // namespace

GesCodeSS::GesCodeSS() : Form(QStringLiteral("GesCodeSS"), QStringLiteral("Fichier des lettres clés"), 6480, 7320) {
    build({{FrameHisto, "FrameHisto", QString(), 240, 120, 6000, 6120},
           {SSPanel1, "SSPanel1", QStringLiteral("Codes SS"), 120, 180, 1320, 330, "FrameHisto"},
           {IdPat, "IdPat", QString(), 1500, 180, 1320, 330, "FrameHisto"},
           {SSPanel3, "SSPanel3", QStringLiteral("Codes SS"), 3120, 180, 1320, 330, "FrameHisto"},
           {SSPanel2, "SSPanel2", QString(), 4500, 180, 1320, 330, "FrameHisto"}});
    for (int i = 0; i < kNombreLettresCles; ++i) {
        // Slot 0 starts at 600 and slot 19 at 600 + 19 * 270 = 5730, so the last row ends at 6000,
        // within the frame's height of 6120. More slots or a larger step would need a taller
        // frame.
        const int y = 600 + i * kEcart;
        build({{CodeSS, "CodeSS", i, QString(), 120, y, 1320, 270, "FrameHisto"},
               {MtCodeSS, "MtCodeSS", i, QString(), 1500, y, 1320, 270, "FrameHisto"},
               {CodeSSAt, "CodeSSAt", i, QString(), 3120, y, 1320, 270, "FrameHisto"},
               {MtCodeSSAt, "MtCodeSSAt", i, QString(), 4500, y, 1320, 270, "FrameHisto"}});
    }
    build({{cmdValider, "cmdValider", QStringLiteral("Valider"), 1440, 6480, 1500, 600},
           {cmdAnnuler, "cmdAnnuler", QStringLiteral("Annuler"), 3540, 6480, 1500, 600},
           {btn_valide, "btn_valide", QString(), 1440, 6300, 1095, 975},
           {btn_annul, "btn_annul", QString(), 3540, 6300, 1095, 975}});
    setBackColor(kFond);
    FrameHisto->setBackColor(kFond);
    // The hot spots of the former picture act as the buttons, which are the face here.
    btn_valide->setVisible(false);
    btn_annul->setVisible(false);
    for (auto& [i, t] : CodeSS) t->setAlignment(vbCenter);
    for (auto& [i, t] : CodeSSAt) {
        t->setAlignment(vbCenter);
        // Locked because litLettres() reads the letter from CodeSS alone; anything typed in this
        // copy would be ignored.
        t->setLocked(true);
        t->setBackColor(kJaune);
    }
    for (auto& [i, t] : MtCodeSSAt) t->setBackColor(kJaune);
    cmdAnnuler->setCancel(true);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    connect(cmdValider, &Control::click, this, [this] { ExecuteSansArret([&] { cmdValider_Click(); }); });
    connect(cmdAnnuler, &Control::click, this, [this] { cmdAnnuler_Click(); });
    // A disabled "Valider" disables its hot spot too.
    connect(btn_valide, &Control::click, this, [this] {
        if (cmdValider->enabled()) ExecuteSansArret([&] { cmdValider_Click(); });
    });
    connect(btn_annul, &Control::click, this, [this] { cmdAnnuler_Click(); });
    // A "." typed at the end of an amount becomes the decimal comma.
    for (auto* groupe : {&MtCodeSS, &MtCodeSSAt})
        for (auto& [i, t] : *groupe)
            connect(t, &TextBox::change, this, [t = t] {
                // With "12." in the box the text becomes "12,", so the next digit typed is a
                // decimal. A change event raised by this setText() finds no final dot, so the
                // replacement cannot repeat itself.
                QString s = t->text();
                if (s.endsWith(QLatin1Char('.'))) {
                    s.chop(1);
                    t->setText(s + QLatin1Char(','));
                }
                // The caret goes to the end after each change, replaced or not, so typing
                // continues behind the comma.
                t->setSelStart(int(t->text().size()));
            });
}

void GesCodeSS::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\lettre_cle.jpg"));
    const QSize ecran = services().screenSize();
    // Reaching one of the two limits is enough: a screen of 1280 by 720 gets the larger font
    // through its width.
    if (ecran.width() >= 1024 || ecran.height() >= 768)
        for (auto* groupe : {&CodeSS, &MtCodeSS, &CodeSSAt, &MtCodeSSAt})
            for (auto& [i, t] : *groupe) t->setFontSize(10);
    IdPat->setCaption(QStringLiteral("Prix en Euros"));
    // The right-hand amounts are the practice's other tariff, the one the acts' "Autre Tarif" box takes.
    SSPanel2->setCaption(QStringLiteral("Autre Tarif (€)"));
    SSPanel2->setToolTipText(
        QStringLiteral("Tarif propre au cabinet, en euros : celui que prend la case « Autre Tarif » des actes"));
    afficheLettres();
}

void GesCodeSS::afficheLettres() {
    ExecuteSansArret([&] {
        const LettresCles l = LitLettresCles();
        for (int i = 0; i < kNombreLettresCles; ++i) {
            const SlotLettreCle& s = l.cases[size_t(i)];
            // All four boxes are emptied before the test on the code, so a slot that is free in
            // the new reading shows nothing of the former one.
            for (auto* groupe : {&CodeSS, &CodeSSAt, &MtCodeSS, &MtCodeSSAt}) (*groupe)(i)->setText(QString());
            if (s.Code.isEmpty()) continue;
            CodeSS(i)->setText(s.Code);
            CodeSSAt(i)->setText(s.Code);
            MtCodeSS(i)->setText(TexteMontantLettreCle(s.Montant));
            MtCodeSSAt(i)->setText(TexteMontantLettreCle(s.MontantSaisi));
        }
        lues_ = l;
    });
}

// The colours are chosen at each activation rather than at loading, so a change of AffichageGris
// shows when the window becomes active again.
void GesCodeSS::onActivate() {
    const ColorNumber c = EtatFenetre.AffichageGris ? kGrisCodeSS : kFond;
    setBackColor(c);
    FrameHisto->setBackColor(c);
}

// Replaces the code and both amounts of each slot in a copy of lues_; enSurplus and lue pass
// through untouched, as the save needs them. The first unreadable amount ends the loop, so one
// message is shown at a time and the caller gets no partial result.
std::optional<LettresCles> GesCodeSS::litLettres() {
    // One box into its amount, or the box told.
    auto lit = [](TextBox* boite, int slot, const std::optional<platform::Currency>& lu,
                  std::optional<platform::Currency>& montant) {
        // No value here means unreadable text; an empty box gives a value that holds no amount,
        // and is accepted.
        const auto m = LitMontantLettreCle(boite->text(), lu);
        if (!m) {
            services().msgBox(MessageMontantLettreCle(boite->text(), slot), vbExclamation, QStringLiteral("Lettres clés"));
            boite->setFocus();
            return false;
        }
        montant = *m;
        return true;
    };
    LettresCles l = lues_;
    for (int i = 0; i < kNombreLettresCles; ++i) {
        const SlotLettreCle& lu = lues_.cases[size_t(i)];
        SlotLettreCle& s = l.cases[size_t(i)];
        s.Code = CodeSS(i)->text();
        if (!lit(MtCodeSS(i), i, lu.Montant, s.Montant) || !lit(MtCodeSSAt(i), i, lu.MontantSaisi, s.MontantSaisi))
            return std::nullopt;
    }
    return l;
}

void GesCodeSS::cmdValider_Click() {
    // Also stops calls that do not come from the button itself, so a window opened for
    // consultation writes nothing.
    if (!cmdValider->enabled()) return;
    const std::optional<LettresCles> lettres = litLettres();
    if (!lettres) return;
    std::optional<RefusLettresCles> refus;
    try {
        // A database error is reported with the window still open and the boxes as typed, so the
        // save can be tried again.
        refus = EnregistreLettresCles(*lettres);
    } catch (const platform::db::DbError& e) {
        setScreenMousePointer(vbDefault);
        services().msgBox(QStringLiteral("Les lettres clés n'ont pas été enregistrées.\n") + e.description(),
                          vbCritical, QStringLiteral("Erreur"));
        return;
    }
    // Loading the boxes again replaces what was typed here with the table as now stored. It also
    // renews lues_, without which each further save would be refused for the same reason.
    if (refus && refus->raison == RefusLettresCles::ChangeeAilleurs) {
        common::AnnonceLigneChangeeAilleurs(QStringLiteral("Les lettres clés ont été modifiées"));
        afficheLettres();
        return;
    }
    if (refus) {
        services().msgBox(MessageRefusLettresCles(*refus), vbExclamation, QStringLiteral("Lettres clés"));
        // refus->slot is the later of two slots with the same letter, or the slot whose letter is
        // already among the surplus rows.
        CodeSS(refus->slot)->setFocus();
        return;
    }
    unload();
}

void GesCodeSS::cmdAnnuler_Click() {
    unload();
    // Done after unload(), once this window no longer holds the focus; an act line that is loaded
    // but hidden is left alone.
    if (LgActe* l = forms().loaded<LgActe>(); l && l->isVisible()) l->ladent->setFocus();
}

void OuvreLettresCles() {
    ExecuteSansArret([] {
        GesCodeSS& g = form<GesCodeSS>();
        // The act windows disable this button for consultation, so the menu opening sets it
        // explicitly instead of relying on its last state.
        g.cmdValider->setEnabled(true);
        g.show(vbModal);
    });
}

}  // namespace acts
