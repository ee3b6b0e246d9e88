// Rewrites the goldens of the root-canal painters (see HarnaisGoldens.h); run by the target
// reecrit_goldens_obturations, never by a test.
#include "../HarnaisGoldens.h"

#include <QApplication>
#include <QLocale>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QApplication app(argc, argv);
    QDir().mkpath(QStringLiteral(GOLDENS_DIR));
    int n = 0;
    for (const goldens::PeintreGolden& g : goldens::LesPeintres()) {
        if (!goldens::Dessine(g).save(goldens::Fichier(g))) {
            std::fprintf(stderr, "Impossible d'écrire %s\n", qPrintable(goldens::Fichier(g)));
            return 1;
        }
        ++n;
    }
    std::printf("%d goldens écrits dans %s\n", n, GOLDENS_DIR);
    return 0;
}
