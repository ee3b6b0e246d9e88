#include "chart/ImagesDents.h"

#include "chart/painters/FormesObturation.h"
#include "chart/painters/Protheses.h"
#include "platform/fs/Paths.h"
#include "platform/fs/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace chart {

namespace {

const char* const kEtats[] = {"Dents", "Bridges", "Extractions", "Implants", "Agénésie", "Incluses"};

bool estHaute(int dent) { return dent / 10 <= 2; }

const QColor kContour(120, 110, 100);
const QColor kCouronne(255, 252, 240);
const QColor kRacine(242, 230, 200);
const QColor kGencive(246, 196, 196);

// The crown's rectangle and the root's span for a box of width w.
QRectF couronne(int w, bool haute) { return haute ? QRectF(3, 81, w - 7, 49) : QRectF(3, 9, w - 7, 48); }

// The roots of a tooth, drawn around the bands of its root-canal fillings: each canal's rows, widened by
// kMarge pixels on both sides and kMargeApex past its end, and stretched kJonction rows into the crown; the
// canals of one tooth merge where they meet. The roots are drawn over the crown, where a band may enter
// it: every pixel that a filling lights is thus inside a root.
constexpr int kMarge = 6, kMargeApex = 3, kJonction = 3;

// The row of the crown that its roots reach: the top row of an upper crown, the bottom row of a lower one.
int rangCouronne(int dent, bool haute) {
    int rang = haute ? 1000 : -1;
    for (const peintres::Trait& t : peintres::RunsCouronne(dent))
        rang = haute ? std::min(rang, std::min(t.y1, t.y2)) : std::max(rang, std::max(t.y1, t.y2));
    return rang;
}

QPainterPath contourCanal(const peintres::CanalObturation& canal, bool haute, int couronne) {
    std::map<int, std::pair<int, int>> rangs;  // row -> leftmost and rightmost pixel lit
    for (const peintres::Trait& t : canal.traits)
        for (int y = std::min(t.y1, t.y2); y <= std::max(t.y1, t.y2); ++y) {
            const int a = std::min(t.x1, t.x2), b = std::max(t.x1, t.x2);
            auto [it, nouveau] = rangs.try_emplace(y, a, b);
            if (!nouveau) it->second = {std::min(it->second.first, a), std::max(it->second.second, b)};
        }
    QPainterPath chemin;
    if (rangs.empty()) return chemin;
    // The first and last rows stretched: towards the apex by the margin, towards the crown to reach it.
    const int premier = rangs.begin()->first, dernier = rangs.rbegin()->first;
    const int haut = haute ? premier - kMargeApex : std::min(premier - kMargeApex, couronne - kJonction);
    const int bas = haute ? std::max(dernier + 1 + kMargeApex, couronne + kJonction) : dernier + 1 + kMargeApex;
    // A staircase: the left edge downwards, then the right edge upwards, each row as wide as its band.
    QPolygonF contour;
    for (auto it = rangs.begin(); it != rangs.end(); ++it) {
        const double y0 = it == rangs.begin() ? haut : it->first;
        const double y1 = std::next(it) == rangs.end() ? bas : it->first + 1;
        contour << QPointF(it->second.first - kMarge, y0) << QPointF(it->second.first - kMarge, y1);
    }
    for (auto it = rangs.rbegin(); it != rangs.rend(); ++it) {
        const double y1 = it == rangs.rbegin() ? bas : it->first + 1;
        const double y0 = std::next(it) == rangs.rend() ? haut : it->first;
        contour << QPointF(it->second.second + 1 + kMarge, y1) << QPointF(it->second.second + 1 + kMarge, y0);
    }
    chemin.addPolygon(contour);
    chemin.closeSubpath();
    return chemin;
}

void dessineRacines(QPainter& p, int dent, const QColor& fond) {
    p.setPen(QPen(kContour, 1));
    p.setBrush(fond);
    p.drawPath(ContourRacines(dent));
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
            a[16 + std::size_t(i)] = {bas[i][0], bas[i][1], 2520, bas[i][2], 2295};
        }
        return a;
    }();
    return places;
}

QPainterPath ContourRacines(int dent) {
    const bool haute = estHaute(dent);
    const int couronne = rangCouronne(dent, haute);
    QPainterPath racines;
    racines.setFillRule(Qt::WindingFill);
    for (const auto& [etiquette, canal] : peintres::FormesLivrees().canaux())
        if (canal.dent == dent) racines = racines.united(contourCanal(canal, haute, couronne));
    return racines.simplified();
}

QColor CouleurRacine() { return kRacine; }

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
        dessineGencive(p, w, haute);
        dessineCouronne(p, dent, QColor(240, 240, 240), Qt::DashLine);
        dessineRacines(p, dent, QColor(235, 235, 235));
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
        for (int k = 0; vis.top() + 4 + 6 * k < vis.bottom(); ++k) {
            const double y = vis.top() + 4 + 6 * k;
            p.drawLine(QPointF(x0 - 2, y), QPointF(x1 + 2, y + 2));
        }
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
        dessineCouronne(p, dent, kCouronne);
        dessineRacines(p, dent, kRacine);
        p.restore();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(246, 196, 196, 150));
        p.drawRect(haute ? QRectF(0, 62, w, 16) : QRectF(0, 60, w, 16));
    } else {
        dessineGencive(p, w, haute);
        dessineCouronne(p, dent, kCouronne);
        dessineRacines(p, dent, kRacine);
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
        // Made whole under a temporary name: an interrupted installation leaves no half-written picture.
        if (!platform::fs::createWhole(
                chemin, [&](const QString& temporaire) { return image.save(platform::fs::nativePath(temporaire), "JPG", 95); }))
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

}  // namespace chart
