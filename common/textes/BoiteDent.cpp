/*
 * Checks tooth boxes in the order given until one holds a foreign digit; that box is reported and
 * the later ones are not read.
 */
#include "common/textes/BoiteDent.h"

#include "common/textes/Texte.h"
#include "platform/ui/Services.h"

namespace common {

bool ContientChiffreEtranger(const QString& texte) {
    // isDigit() takes the decimal digits of any script, so one that EstChiffre refuses is foreign;
    // letters and separators pass.
    for (const QChar c : texte)
        if (c.isDigit() && !EstChiffre(c)) return true;
    return false;
}

QString MessageChiffresDent() {
    return QStringLiteral("Erreur de saisie du numéro de dent : tapez-le avec les chiffres 0 à 9 !");
}

bool DentsEnChiffres(std::initializer_list<platform::ui::TextBox*> boites) {
    for (platform::ui::TextBox* b : boites) {
        if (!b || !ContientChiffreEtranger(b->text())) continue;
        platform::ui::services().msgBox(MessageChiffresDent(), platform::ui::vbOKOnly | platform::ui::vbCritical,
                                        QStringLiteral("Erreur de saisie"));
        if (b->enabled()) b->setFocus();
        return false;
    }
    return true;
}

}  // namespace common
