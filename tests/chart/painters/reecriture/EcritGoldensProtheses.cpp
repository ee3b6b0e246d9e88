// Rewrites the goldens of the crown, post, post-crown, bridge and X-ray painters (HarnaisProtheses.h); run
// by the target reecrit_goldens_protheses, never by a test. With "--apercu <file.png>" it writes nothing
// in the goldens and makes instead one picture of every golden laid over its plain tooth picture, a strip
// per kind, for review.
#include "tests/support/Construction.h"
#include "../HarnaisProtheses.h"

#include <QApplication>
#include <QLocale>
#include <cstdio>

namespace peintres = chart::peintres;

namespace {

int apercu(const QString& fichier) {
    const int largeur = 66, hauteur = 175, colonnes = 32;
    const auto& formes = goldens::FormesProtheses();
    QImage planche(colonnes * largeur, int(formes.size()) * hauteur, QImage::Format_RGB32);
    planche.fill(QColor(60, 60, 60));
    QPainter p(&planche);
    p.setPen(Qt::white);
    for (std::size_t f = 0; f < formes.size(); ++f) {
        const auto liste = goldens::PeintresProtheses(formes[f]);
        for (std::size_t i = 0; i < liste.size(); ++i) {
            const goldens::PeintreGolden& g = liste[i];
            const QPoint coin(int(i) * largeur + 2, int(f) * hauteur + 2);
            p.drawImage(coin, chart::DessineImageDent(g.dent, QStringLiteral("Dents")));
            QImage golden(goldens::Fichier(g));
            golden = golden.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < golden.height(); ++y)
                for (int x = 0; x < golden.width(); ++x)
                    if (golden.pixel(x, y) == qRgb(255, 255, 255)) golden.setPixel(x, y, qRgba(0, 0, 0, 0));
            p.drawImage(coin, golden);
            p.drawText(coin + QPoint(0, hauteur - 8), QString::number(g.dent));
        }
    }
    p.end();
    return planche.save(fichier) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--apercu")) return apercu(args[2]);
    QDir().mkpath(testsupport::fichierSource(GOLDENS_DIR));
    int n = 0;
    for (peintres::Forme f : goldens::FormesProtheses())
        for (const goldens::PeintreGolden& g : goldens::PeintresProtheses(f)) {
            if (!goldens::Dessine(g).save(goldens::Fichier(g))) {
                std::fprintf(stderr, "Impossible d'écrire %s\n", qPrintable(goldens::Fichier(g)));
                return 1;
            }
            ++n;
        }
    std::printf("%d goldens écrits dans %s\n", n, qPrintable(testsupport::fichierSource(GOLDENS_DIR)));
    return 0;
}
