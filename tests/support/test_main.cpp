// Test entry point shared by every test program: French locale, offscreen Qt, and the programs' own
// application object, whose edge tells an exception that no handler caught as the programs do.
#include "common/donnees/ErreurBase.h"
#include "platform/ui/Application.h"

#include <gtest/gtest.h>
#include <QLocale>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    platform::ui::Application app(argc, argv, common::AfficheExceptionAuBord);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
