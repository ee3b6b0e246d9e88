// Two workstations fetching states and posting automatic payments at the same time, on one data
// folder: every receipt gets its own number, every payment is posted once.
#include "tests/support/Construction.h"
#include "TransmissionFixture.h"

#include "claims/transmission/MajEtatFSE.h"
#include "common/regles/Historique.h"

#include <QProcess>
#include <cstring>
#include <set>

namespace Bases = common::Bases;

using namespace transmissiontest;

namespace {

// Serves this process's half of the race. The stored text answers every request whatever was
// asked, so the test's loop rewrites reponse before each MajEtat_FSE call, while the second
// process works on the other half of the claims in the same data folder.
class ReponseFixe : public platform::claims::ClaimsLibrary {
public:
    QByteArray reponse;
    std::int16_t execute(const char*, char* buffer, std::int32_t size) override {
        // The terminating NUL needs a byte too, so a reply of exactly size bytes is already
        // refused, with 3 and an untouched buffer.
        if (reponse.size() >= size) return 3;
        std::memcpy(buffer, reponse.constData(), std::size_t(reponse.size()));
        buffer[reponse.size()] = '\0';
        return 0;
    }
};

TEST_F(Transmission, TwoWorkstationsPostingAtOnceDrawDistinctReceiptNumbers) {
    const long long p = testsupport::ajoutePatient(QStringLiteral("DUPONT"));
    constexpr int kParPoste = 25;
    // All 50 claims belong to one patient, so both processes add to the same balance as well as
    // drawing from the same receipt numbers. The worker is given 1 and 25; the loop below takes 26
    // to 50.
    for (int n = 1; n <= 2 * kParPoste; ++n) ajouteFse({.numero = QString::number(n), .patient = p, .etat = "EXP"});
    QProcess autre;
    autre.setProgram(testsupport::programme(TRANSMISSION_WORKER));
    autre.setArguments({QStringLiteral("1"), QString::number(kParPoste), QStringLiteral("1000")});
    autre.start();
    ASSERT_TRUE(autre.waitForStarted(10000));
    ReponseFixe fixe;
    platform::claims::setClaimsLibrary(&fixe);
    for (int n = kParPoste + 1; n <= 2 * kParPoste; ++n) {
        fixe.reponse = etats({{.numero = QString::number(n), .rembourse = "1000"}}).toLatin1();
        // etats() gives only the claim elements; the accepting code 0 and the root element are put
        // round them here.
        fixe.reponse = "<Reponse><Code>0</Code><Libelle>ok</Libelle>" + fixe.reponse + "</Reponse>";
        EXPECT_TRUE(claims::MajEtat_FSE("20240215", "20240315", "10001234567", "WEB01").complet) << n;
    }
    ASSERT_TRUE(autre.waitForFinished(120000));
    EXPECT_EQ(autre.exitCode(), 0) << autre.readAllStandardError().toStdString();

    std::set<long long> numeros;
    Database rec(Bases::Recette());
    rec.forEachRow(QStringLiteral("select RNordre from TabRecet"), {},
                   [&](const platform::db::Row& r) { numeros.insert(r.value(0).toLong()); });
    // The set drops duplicates: 50 entries mean that no number was drawn twice, and a highest
    // number of 50 that none was skipped from 1 on.
    EXPECT_EQ(numeros.size(), std::size_t(2 * kParPoste));
    EXPECT_EQ(*numeros.rbegin(), 2 * kParPoste);
    EXPECT_EQ(compte(Bases::Reglements(), "select count(distinct NumLigneRecette) from Règlements"), 2 * kParPoste);
    EXPECT_EQ(compte(Bases::FSE(), "select count(*) from histo where ReglementCMU = 'oui'"), 2 * kParPoste);
    // 50 payments of 1000 hundredths, 10,00 each, make 500,00. A balance update overwritten by the
    // other process would leave less.
    EXPECT_EQ(common::FormateSolde(common::LitMontant(testsupport::montantHis(p)).value_or(platform::Currency())),
              "500,00");
}

}  // namespace
