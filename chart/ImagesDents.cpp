#include "chart/ImagesDents.h"

#include "chart/painters/Protheses.h"

#include "platform/fs/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <set>
#include <stdexcept>

namespace {

const char* const kEtats[] = {"Dents", "Bridges", "Extractions", "Implants", "Agénésie", "Incluses"};

bool estHaute(int dent) { return dent / 10 <= 2; }
int racines(int dent) {
    const int k = dent % 10;
    if (k >= 6) return estHaute(dent) ? 3 : 2;
    return 1;
}

const QColor kContour(120, 110, 100);
const QColor kCouronne(255, 252, 240);
const QColor kRacine(242, 230, 200);
const QColor kGencive(246, 196, 196);

// The crown's rectangle and the root's span for a box of width w.
QRectF couronne(int w, bool haute) { return haute ? QRectF(3, 81, w - 7, 49) : QRectF(3, 9, w - 7, 48); }

void dessineRacines(QPainter& p, int dent, int w, bool haute, const QColor& fond) {
    const int n = racines(dent);
    const double largeur = (w - 10.0) / n;
    for (int i = 0; i < n; ++i) {
        const double x0 = 5 + i * largeur, x1 = x0 + largeur;
        QPainterPath chemin;
        if (haute) {
            chemin.moveTo(x0 + 1, 82);
            chemin.lineTo(x0 + largeur * 0.35, 10);
            chemin.quadTo((x0 + x1) / 2, 4, x1 - largeur * 0.35, 10);
            chemin.lineTo(x1 - 1, 82);
        } else {
            chemin.moveTo(x0 + 1, 56);
            chemin.lineTo(x0 + largeur * 0.35, 142);
            chemin.quadTo((x0 + x1) / 2, 150, x1 - largeur * 0.35, 142);
            chemin.lineTo(x1 - 1, 56);
        }
        chemin.closeSubpath();
        p.setPen(QPen(kContour, 1));
        p.setBrush(fond);
        p.drawPath(chemin);
    }
}

void dessineGencive(QPainter& p, int w, bool haute) {
    p.setPen(Qt::NoPen);
    p.setBrush(kGencive);
    p.drawRect(haute ? QRectF(0, 62, w, 16) : QRectF(0, 60, w, 16));
}

// The crown of a tooth, traced on the crown painter's runs so that a crown mark covers it exactly: a
// solid outline fills the runs and rings them with the outline colour on their border pixels (the gaps
// between the runs of a row stay as grooves); a dashed or dotted outline is stroked around them.
void dessineCouronne(QPainter& p, int dent, const QColor& fond, Qt::PenStyle trait = Qt::SolidLine) {
    std::set<std::pair<int, int>> pixels;
    QPainterPath chemin;
    for (const peintres::Trait& t : peintres::RunsCouronne(dent)) {
        for (int x = t.x1; x <= t.x2; ++x) pixels.insert({x, t.y1});
        chemin.addRect(QRectF(t.x1, t.y1, t.x2 - t.x1 + 1, 1));
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    if (trait != Qt::SolidLine) {
        p.strokePath(chemin.simplified(), QPen(kContour, 1, trait));
        p.restore();
        return;
    }
    const auto dedans = [&](int x, int y) { return pixels.count({x, y}) != 0; };
    for (const auto& [x, y] : pixels) {
        const bool bord = !dedans(x - 1, y) || !dedans(x + 1, y) || !dedans(x, y - 1) || !dedans(x, y + 1);
        p.fillRect(QRect(x, y, 1, 1), bord ? kContour : fond);
    }
    p.restore();
}

}  // namespace

const std::array<PlaceDent, 32>& PlacesDents() {
    static const std::array<PlaceDent, 32> places = [] {
        std::array<PlaceDent, 32> a{};
        const int haut[16][3] = {{18, 360, 952},  {17, 1305, 772}, {16, 2070, 772}, {15, 2835, 592},
                                 {14, 3420, 592}, {13, 4005, 622}, {12, 4620, 622}, {11, 5235, 802},
                                 {21, 6030, 802}, {22, 6825, 622}, {23, 7440, 622}, {24, 8055, 577},
                                 {25, 8625, 592}, {26, 9210, 772}, {27, 9975, 787}, {28, 10755, 952}};
        const int bas[16][3] = {{48, 360, 892},  {47, 1245, 817}, {46, 2055, 907},  {45, 2955, 682},
                                {44, 3630, 637}, {43, 4260, 637}, {42, 4890, 592},  {41, 5475, 577},
                                {31, 6045, 592}, {32, 6630, 577}, {33, 7200, 667},  {34, 7860, 652},
                                {35, 8505, 667}, {36, 9165, 907}, {37, 10065, 832}, {38, 10890, 814}};
        for (int i = 0; i < 16; ++i) {
            a[std::size_t(i)] = {haut[i][0], haut[i][1], 480, haut[i][2], 2055};
            a[std::size_t(16 + i)] = {bas[i][0], bas[i][1], 2520, bas[i][2], 2295};
        }
        return a;
    }();
    return places;
}

QString DossierImagesDents(const QString& etat) {
    return QStringLiteral("C:\\MolvexKorsa\\Dents\\") + etat + QLatin1Char('\\');
}

QString FichierImageDent(const QString& etat, const QString& numeroDent) {
    return DossierImagesDents(etat) + numeroDent + QStringLiteral(".jpg");
}

QImage DessineImageDent(int dent, const QString& etat) {
    int twips = 600;
    for (const PlaceDent& p : PlacesDents())
        if (p.dent == dent) twips = p.width;
    const int w = (twips + 7) / 15;
    const bool haute = estHaute(dent);
    QImage image(w, haute ? 144 : 156, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (etat == QLatin1String("Bridges")) {
        // A bridge element: the crown alone over the gum.
        dessineGencive(p, w, haute);
        dessineCouronne(p, dent, kCouronne);
    } else if (etat == QLatin1String("Extractions")) {
        dessineRacines(p, dent, w, haute, QColor(235, 235, 235));
        dessineGencive(p, w, haute);
        dessineCouronne(p, dent, QColor(240, 240, 240), Qt::DashLine);
        p.setPen(QPen(QColor(200, 30, 30), 3));
        const QRectF c = couronne(w, haute);
        p.drawLine(QPointF(4, haute ? 20 : c.top()), QPointF(w - 5, haute ? c.bottom() : 140));
        p.drawLine(QPointF(w - 5, haute ? 20 : c.top()), QPointF(4, haute ? c.bottom() : 140));
    } else if (etat == QLatin1String("Implants")) {
        const double x0 = w / 2.0 - 5, x1 = w / 2.0 + 5;
        p.setPen(QPen(QColor(90, 90, 100), 1));
        p.setBrush(QColor(170, 175, 185));
        const QRectF vis = haute ? QRectF(x0, 18, x1 - x0, 64) : QRectF(x0, 56, x1 - x0, 76);
        p.drawRect(vis);
        for (double y = vis.top() + 4; y < vis.bottom(); y += 6) p.drawLine(QPointF(x0 - 2, y), QPointF(x1 + 2, y + 2));
        dessineGencive(p, w, haute);
        dessineCouronne(p, dent, kCouronne);
    } else if (etat == QStringLiteral("Agénésie")) {
        dessineGencive(p, w, haute);
        dessineCouronne(p, dent, kCouronne, Qt::DotLine);
    } else if (etat == QLatin1String("Incluses")) {
        // The tooth kept in the bone: moved towards the root end and tilted, under the gum.
        p.save();
        p.translate(w / 2.0, haute ? 72 : 84);
        p.rotate(haute ? 12 : -12);
        p.scale(0.8, 0.8);
        p.translate(-w / 2.0, haute ? -110 : -40);
        dessineRacines(p, dent, w, haute, kRacine);
        dessineCouronne(p, dent, kCouronne);
        p.restore();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(246, 196, 196, 150));
        p.drawRect(haute ? QRectF(0, 62, w, 16) : QRectF(0, 60, w, 16));
    } else {
        dessineRacines(p, dent, w, haute, kRacine);
        dessineGencive(p, w, haute);
        dessineCouronne(p, dent, kCouronne);
    }
    p.end();
    return image;
}

QStringList EcritImagesDents(const QString& programme) {
    QStringList ecrits;
    auto ecrit = [&](const QString& chemin, const QImage& image) {
        if (platform::fs::fileExists(chemin)) return;
        const QString fichier = platform::fs::nativePath(chemin);
        QDir().mkpath(QFileInfo(fichier).absolutePath());
        if (!image.save(fichier, "JPG", 95))
            throw std::runtime_error(
                QStringLiteral("Impossible d'écrire le fichier « %1 ».").arg(chemin).toStdString());
        ecrits << QStringLiteral("Fichier créé : %1").arg(chemin);
    };
    for (const char* e : kEtats) {
        const QString etat = QString::fromUtf8(e);
        for (const PlaceDent& p : PlacesDents())
            ecrit(FichierImageDent(etat, QString::number(p.dent)), DessineImageDent(p.dent, etat));
    }
    // The window's background: a plain light surface (its view buttons are ordinary buttons).
    QImage fond(800, 540, QImage::Format_RGB32);
    fond.fill(QColor(0xE8, 0xF0, 0xF8));
    ecrit(programme + QStringLiteral("\\Dents\\Sreenshoot\\plan_bouche.jpg"), fond);
    return ecrits;
}
