// Tolvario: the appointment book's main window.
#include "platform/ui/Form.h"
#include "platform/ui/Programme.h"

namespace {

class MainWindow : public platform::ui::Form {
public:
    MainWindow() : Form(QStringLiteral("Tolvario"), QStringLiteral("Tolvario"), 12000, 9000) {}
};

}  // namespace

int main(int argc, char** argv) {
    return platform::ui::runProgram(argc, argv, QStringLiteral("Tolvario"),
                                    [] { platform::ui::form<MainWindow>().show(); });
}
