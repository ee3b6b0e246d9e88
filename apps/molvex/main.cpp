// Molvex: the start window opens the main window.
#include "mainwindow/Demarrage.h"
#include "platform/ui/Form.h"
#include "platform/ui/Programme.h"

int main(int argc, char** argv) {
    return platform::ui::runProgram(argc, argv, QStringLiteral("Molvex"), [] { platform::ui::form<Demarrage>(); });
}
