// A second workstation fetching claim states on the practice under MOLVEX_ROOT (C:\Molvex), for
// practitioner 01, the claims service answering each request with one claim paid directly:
//   transmission_worker <first claim number> <count> <amount in cents>
// One state request per claim, each posting its payment. Exit code 0 when every request was written.
#include "claims/transmission/MajEtatFSE.h"
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "platform/claims/ClaimsContext.h"
#include "platform/claims/ClaimsLibrary.h"
#include "platform/ui/ScriptedServices.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

using common::EtatChemins;

namespace {

class ReponseFixe : public platform::claims::ClaimsLibrary {
public:
    QByteArray reponse;
    std::int16_t execute(const char*, char* buffer, std::int32_t size) override {
        if (reponse.size() >= size) return 3;
        std::memcpy(buffer, reponse.constData(), std::size_t(reponse.size()));
        buffer[reponse.size()] = '\0';
        return 0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4) return 2;
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    EtatChemins.CheminXml = QStringLiteral("C:\\Molvex\\Xml");
    bool echec = false;
    platform::ui::ScriptedServices services;
    services.setFailureHandler([&](const QString& m) {
        std::fprintf(stderr, "%s\n", qPrintable(m));
        echec = true;
    });
    services.setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    platform::ui::setServices(&services);
    platform::claims::ClaimsContext ctx;
    ctx.cheminDonnees = EtatChemins.CheminDonnees;
    ctx.cheminXml = EtatChemins.CheminXml;
    ctx.cheminFichiers = EtatChemins.CheminFichiers;
    ctx.pratEnCours = [] { return QStringLiteral("01"); };
    platform::claims::setClaimsContext(ctx);
    ReponseFixe bibliotheque;
    platform::claims::setClaimsLibrary(&bibliotheque);
    const long long premiere = a.at(1).toLongLong();
    for (long long n = premiere; n < premiere + a.at(2).toLongLong(); ++n) {
        bibliotheque.reponse = QStringLiteral(
                                   "<Reponse><Code>0</Code><Libelle>ok</Libelle><Fse><NumFacture>%1"
                                   "</NumFacture><EtatFSE>PAY</EtatFSE><NumLot>1</NumLot><DateLot>20240315"
                                   "</DateLot><MontantRembourse>%2</MontantRembourse>"
                                   "<MontantRemboursable>%2</MontantRemboursable></Fse></Reponse>")
                                   .arg(n)
                                   .arg(a.at(3))
                                   .toLatin1();
        if (!claims::MajEtat_FSE("20240215", "20240315", "10001234567", "WEB01").complet) echec = true;
    }
    platform::ui::setServices(nullptr);
    return echec ? 1 : 0;
}
