// Test entry point shared by every test program: French locale, offscreen Qt, and the programs' own
// application object, whose edge tells an exception that no handler caught as the programs do. A write
// the database layer's check refused (tests/support/ControleEcritures.cpp) fails the test it was made in,
// even when the code under test caught the error.
#include "common/donnees/Bases.h"
#include "common/donnees/ErreurBase.h"
#include "platform/db/Server.h"
#include "platform/db/WriteCheck.h"
#include "platform/ui/Application.h"

#include <gtest/gtest.h>
#include <QLocale>

#include <cstdio>

namespace {

class EcrituresRefusees : public testing::EmptyTestEventListener {
public:
    void OnTestEnd(const testing::TestInfo& test) override {
        const QStringList refusees = platform::db::takeRefusedWrites();
        if (refusees.isEmpty()) return;
        echec = true;
        for (const QString& r : refusees)
            std::fprintf(stderr, "%s.%s: %s\n", test.test_suite_name(), test.name(), qPrintable(r));
    }
    bool echec = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    platform::ui::Application app(argc, argv, common::AfficheExceptionAuBord);
    testing::InitGoogleTest(&argc, argv);
    // A second workstation a test of the suite on the server starts (a test program run again on one test):
    // its data folder is the practice's database the first one named in MOLVEX_SERVEUR, as at a program's
    // start, and not the files of its root.
    if (!qEnvironmentVariableIsEmpty("MOLVEX_TEST_SERVEUR"))
        platform::db::serveFolderFromEnvironment(QStringLiteral("C:\\Molvex\\Fichiers"), common::BasesEnFichiers());
    auto* refusees = new EcrituresRefusees;  // owned by GoogleTest's listeners
    testing::UnitTest::GetInstance()->listeners().Append(refusees);
    const int resultat = RUN_ALL_TESTS();
    return resultat != 0 || refusees->echec ? 1 : 0;
}
