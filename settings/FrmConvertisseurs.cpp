#include "settings/FrmConvertisseurs.h"

#include "common/programme/FenetrePrincipale.h"
#include "common/textes/Montants.h"

using namespace platform::ui;

namespace settings {

namespace {

// After a key: a point at the end becomes the comma, the caret goes to the end.
void virguleFinaleConvertisseur(TextBox& b) {
    QString t = b.text();
    if (t.endsWith(QLatin1Char('.'))) {
        t[t.size() - 1] = QLatin1Char(',');
        b.setText(t);
    }
    b.setSelStart(int(t.size()));
}

}  // namespace

std::optional<QString> ConvertitMontant(const QString& texte, bool eurosVersFrancs) {
    const auto montant = common::LitMontantSaisi(texte);
    if (!montant) return std::nullopt;
    const platform::Variant v = eurosVersFrancs ? common::EurosVersFrancs(platform::Variant(*montant))
                                                : common::FrancsVersEuros(platform::Variant(*montant));
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    QString r = QString::number(v.toDouble(), 'f', 2);
    while (r.contains(QLatin1Char('.')) && (r.endsWith(QLatin1Char('0')) || r.endsWith(QLatin1Char('.')))) r.chop(1);
    return r.replace(QLatin1Char('.'), QLatin1Char(','));
}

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
    connect(TxtEuros, &Control::keyUp, this, [this](int&, int) { TxtEuros_KeyUp(); });
    connect(TxtFrancs, &Control::keyUp, this, [this](int&, int) { TxtFrancs_KeyUp(); });
    connect(cmdAnnuler, &Control::click, this, [this] { unload(); });
}

void FrmConvertisseurs::onActivate() {
    if (common::EtatFenetre.AffichageGris) setBackColor(0x00C0C0C0);
}

void FrmConvertisseurs::TxtEuros_KeyUp() {
    virguleFinaleConvertisseur(*TxtEuros);
    if (const auto f = ConvertitMontant(TxtEuros->text(), true)) TxtFrancs->setText(*f);
}

void FrmConvertisseurs::TxtFrancs_KeyUp() {
    virguleFinaleConvertisseur(*TxtFrancs);
    if (const auto e = ConvertitMontant(TxtFrancs->text(), false)) TxtEuros->setText(*e);
}

}  // namespace settings
