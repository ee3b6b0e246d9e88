/*
 * Handles euro amount boxes during typing and on validation, both through LitMontantSaisi, so the
 * francs shown and the amount recorded follow one reading.
 */
#include "common/textes/BoiteMontant.h"

#include "common/textes/Montants.h"
#include "platform/ui/Services.h"

using namespace platform::ui;

namespace common {

void MontantTape(TextBox& euros, TextBox* francs) {
    QString t = euros.text();
    if (t.endsWith(QLatin1Char('.'))) {
        t = t.left(t.size() - 1) + QLatin1Char(',');
        euros.setText(t);
        euros.setSelStart(int(t.size()));
    }
    if (!francs) return;
    // Text that does not read as an amount leaves the francs box as it was.
    if (const auto m = LitMontantSaisi(t)) francs->setText(TexteFrancs(*m));
}

bool MontantValide(TextBox& euros, bool videPermis, std::optional<platform::Currency>* montant) {
    const QString t = euros.text().trimmed();
    const auto m = LitMontantSaisi(t);
    // Set before the verdict, so a blank or refused text empties the caller's variable too.
    if (montant) *montant = m;
    if (m || (t.isEmpty() && videPermis)) return true;
    services().msgBox(QStringLiteral("Erreur de saisie du montant en Euros !"), vbOKOnly | vbCritical,
                      QStringLiteral("Erreur de saisie"));
    euros.setFocus();
    return false;
}

}  // namespace common
