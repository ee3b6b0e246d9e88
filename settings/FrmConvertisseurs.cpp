/*
 * Converts between euros and francs as the user types, in either direction. Both boxes lead to
 * convertit at each key released, which tidies the typed box, parses it and writes the other one.
 * boiteSignalee_ and texteSignale_ remember the last text refused, so that the same message is not
 * repeated for it.
 */
#include "settings/FrmConvertisseurs.h"

#include "common/programme/FenetrePrincipale.h"
#include "common/textes/Montants.h"
#include "platform/ui/Services.h"

#include <QRegularExpression>

using namespace platform::ui;

namespace settings {

namespace {

// After a key: a point at the end becomes the comma, the caret goes to the end.
void virguleFinaleConvertisseur(TextBox& b) {
    QString t = b.text();
    if (t.endsWith(QLatin1Char('.'))) {
        // Only a point at the very end is changed: "12." becomes "12,".
        t[t.size() - 1] = QLatin1Char(',');
        b.setText(t);
    }
    // Done at each key released, even when nothing was replaced, so an arrow key cannot keep the
    // caret inside the text.
    b.setSelStart(int(t.size()));
}

// Whether the text is nothing yet or only the start of an amount: blanks, a sign, a decimal separator.
bool debutDeMontant(const QString& texte) {
    // Matches "", "-", "," and "+,", but not "-5" or "a". Blanks are removed first, so " - "
    // counts as a start too.
    static const QRegularExpression debut(QStringLiteral("^[+-]?[,.]?$"));
    static const QRegularExpression blancs(QStringLiteral("\\s"));
    QString t = texte;
    t.remove(blancs);
    return debut.match(t).hasMatch();
}

}  // namespace

FrmConvertisseurs::FrmConvertisseurs()
    : Form(QStringLiteral("FrmConvertisseurs"), QStringLiteral("Convertisseur Francs/Euros"), 3585, 3210) {
    build({{TxtEuros, "TxtEuros", QString(), 360, 480, 2040, 405},
           {lblEuros, "lblEuros", QStringLiteral("€"), 2520, 480, 600, 405},
           {TxtFrancs, "TxtFrancs", QString(), 360, 1320, 2040, 405},
           {lblFrancs, "lblFrancs", QStringLiteral("F"), 2520, 1320, 600, 405},
           {cmdAnnuler, "cmdAnnuler", QStringLiteral("Fermer"), 1080, 2280, 1440, 495}});
    setBackColor(0x00800000);  // navy
    for (Label* l : {lblEuros, lblFrancs}) {
        l->setBackStyle(0);
        l->setForeColor(0x0080FFFF);  // light yellow
        l->setFontSize(18);
    }
    for (TextBox* b : {TxtEuros, TxtFrancs}) {
        b->setFontBold(true);
        b->setFontSize(12);
    }
    cmdAnnuler->setToolTipText(QStringLiteral("Annuler"));
    cmdAnnuler->setCancel(true);
    setFixedSize(size());
    // Bound to the key, not to the change of text: the amount that convertit writes into the other
    // box releases no key there, so the two boxes do not convert each other in turn.
    connect(TxtEuros, &Control::keyUp, this, [this](int&, int) { TxtEuros_KeyUp(); });
    connect(TxtFrancs, &Control::keyUp, this, [this](int&, int) { TxtFrancs_KeyUp(); });
    connect(cmdAnnuler, &Control::click, this, [this] { unload(); });
}

void FrmConvertisseurs::onActivate() {
    if (common::EtatFenetre.AffichageGris) setBackColor(0x00C0C0C0);
}

void FrmConvertisseurs::TxtEuros_KeyUp() { convertit(*TxtEuros, *TxtFrancs, true); }

void FrmConvertisseurs::TxtFrancs_KeyUp() { convertit(*TxtFrancs, *TxtEuros, false); }

void FrmConvertisseurs::convertit(TextBox& tape, TextBox& autre, bool eurosVersFrancs) {
    virguleFinaleConvertisseur(tape);
    const QString texte = tape.text();
    const auto montant = common::LitMontantSaisi(texte);
    // 10 typed in euros gives 65.5957, shown as "65,6".
    if (montant)
        autre.setText(common::TexteMontant(eurosVersFrancs ? common::FrancsDe(*montant) : common::EurosDe(*montant)));
    if (montant || debutDeMontant(texte)) {
        // Forgets the refused text, so that typing it again after a valid amount is told again.
        boiteSignalee_ = nullptr;
        return;
    }
    if (boiteSignalee_ == &tape && texteSignale_ == texte) return;  // told already
    // Noted before the message opens, because the key that closes it may be released in this box
    // and come back here with the same text.
    boiteSignalee_ = &tape;
    texteSignale_ = texte;
    services().msgBox(QStringLiteral("Ce n'est pas un chiffre : tapez un montant de -15 244,90 à 99 999,99, deux "
                                     "décimales au plus."),
                      vbOKOnly | vbExclamation, QStringLiteral("Convertisseur Francs/Euros"));
    tape.setFocus();
}

}  // namespace settings
