/*
 * Turns the two typed boxes of an appointment into times, in two layers: one function parses a
 * single text without any message, the other applies it to both boxes and deals with the user.
 * Checks stop at the first failure.
 */
#include "appointments/dialogues/HeuresRDV.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Services.h"

#include <QRegularExpression>

namespace appointments::carnet {

using namespace platform::ui;

std::optional<QTime> LitHeureRDV(const QString& texte) {
    static const QRegularExpression forme(QStringLiteral("^([0-9]{1,2}):([0-9]{2})$"));
    const QRegularExpressionMatch m = forme.match(texte.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    // The pattern leaves one or two digits in each group, so neither conversion can fail; only the
    // ranges remain to be checked.
    const int h = m.captured(1).toInt(), mn = m.captured(2).toInt();
    if (h > 23 || mn > 59) return std::nullopt;
    return QTime(h, mn);
}

bool LitHeuresRDV(TextBox& boiteDebut, TextBox& boiteFin, QTime& debut, QTime& fin) {
    // Returns false so that each check can report and leave in one statement.
    const auto refuse = [](TextBox& boite, const QString& texte) {
        services().msgBox(texte, vbOKOnly, QStringLiteral("Erreur de saisie"));
        boite.setFocus();
        return false;
    };
    const auto d = LitHeureRDV(boiteDebut.text());
    if (!d)
        return refuse(boiteDebut, QStringLiteral("L'heure de début du rendez-vous n'est pas une heure (hh:mm)."));
    const auto f = LitHeureRDV(boiteFin.text());
    if (!f) return refuse(boiteFin, QStringLiteral("L'heure de fin du rendez-vous n'est pas une heure (hh:mm)."));
    // Equal times are refused too: 10:00 to 10:00 would have no length.
    if (*f <= *d) return refuse(boiteFin, QStringLiteral("L'heure de fin du rendez-vous doit suivre son heure de début."));
    debut = *d;
    fin = *f;
    return true;
}

}  // namespace appointments::carnet
