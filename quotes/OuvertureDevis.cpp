#include "quotes/OuvertureDevis.h"

#include "common/ModesLignes.h"
#include "common/PatientOuvert.h"
#include "platform/ui/FormRegistry.h"
#include "quotes/Devis.h"
#include "quotes/Fdevis.h"
#include "quotes/Fnumdev.h"

#include <QRegularExpression>

using namespace platform::ui;

namespace quotes {

using common::ChoixDevisAnnule;

void OuvreDevisDepuisHisto() {
    if (!common::PatientOuvertOuMessage()) return;
    form<Fnumdev>().show(vbModal);
    const QString numero = Fnumdev::numeroChoisi;
    forms().unload<Fnumdev>();
    if (ChoixDevisAnnule || numero.isEmpty()) return;
    Fdevis::OuvreDevis(numero);
}

std::optional<long long> NumeroDevisDuCommentaire(const QString& libelle) {
    if (!libelle.startsWith(QStringLiteral("Création DEVIS"))) return std::nullopt;
    static const QRegularExpression numero(QStringLiteral("n°\\s*(\\d+)"));
    const auto m = numero.match(libelle);
    if (!m.hasMatch()) return std::nullopt;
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
