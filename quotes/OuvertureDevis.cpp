/*
 * Opens the quote window from two starting points, a number picked in the dialog or one read out
 * of a history comment. Both end in Fdevis::OuvreDevis, the first after checking that a patient is
 * open.
 */
#include "quotes/OuvertureDevis.h"

#include "common/programme/PatientOuvert.h"
#include "platform/ui/FormRegistry.h"
#include "quotes/Devis.h"
#include "quotes/Fdevis.h"
#include "quotes/Fnumdev.h"

#include <QRegularExpression>

using namespace platform::ui;

namespace quotes {

std::optional<QString> OuvreDevisDepuisHisto() {
    if (!common::PatientOuvertOuMessage()) return std::nullopt;
    const std::optional<QString> numero = Fnumdev::ChoisitNumero();
    if (!numero || numero->isEmpty()) return std::nullopt;
    Fdevis::OuvreDevis(*numero);
    return numero;
}

std::optional<long long> NumeroDevisDuCommentaire(const QString& libelle) {
    if (!libelle.startsWith(QStringLiteral("Création DEVIS"))) return std::nullopt;
    static const QRegularExpression numero(QStringLiteral("n°\\s*(\\d+)"));
    const auto m = numero.match(libelle);
    if (!m.hasMatch()) return std::nullopt;
    // The conversion fails on digits too long for the type, and 0 is refused as well; leading
    // zeros are dropped, so "n°07" gives 7.
    bool ok = false;
    const long long n = m.captured(1).toLongLong(&ok);
    if (!ok || n < 1) return std::nullopt;
    return n;
}

bool OuvreDevisDuCommentaire(const QString& libelle) {
    const auto n = NumeroDevisDuCommentaire(libelle);
    if (!n) return false;
    Fdevis::OuvreDevis(FormateNumDevis(*n));
    return true;
}

}  // namespace quotes
