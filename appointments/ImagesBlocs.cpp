/*
 * Draws the small coloured bars used for appointment blocks and stores them as BMP files.
 * EcritImagesBlocs goes through the weekdays and pieces, asks DessinePiece for each picture whose
 * file is absent, and saves it under the name FichierPiece gives. DessinePiece touches no file, so
 * a picture can be drawn without installing anything.
 */
#include "appointments/ImagesBlocs.h"

#include "appointments/Carnet.h"
#include "platform/fs/Paths.h"
#include "platform/fs/WholeFile.h"

#include <QPainter>
#include <QPainterPath>

namespace appointments {

namespace carnet {

namespace {
constexpr int kLargeur = 7;
constexpr int kHauteur = 18;
}  // namespace

QImage DessinePiece(const QString& morceau, int jour) {
    QImage img(kLargeur, kHauteur, QImage::Format_RGB32);
    img.fill(Qt::white);
    const int n = CouleurJour(jour);
    // The colour word holds red in its low byte, then green, then blue: 255 gives pure red, 65280
    // pure green.
    const QColor couleur(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(couleur);
    const bool haut = morceau == QLatin1String("Top") || morceau == QLatin1String("Dbl");
    const bool bas = morceau == QLatin1String("Low") || morceau == QLatin1String("Dbl");
    const qreal r = 3;
    const qreal x = 1, w = kLargeur - 2;
    // A closed end stops two pixels short of the cell, so "Dbl" spans 2 to 16 and "Mid" the full 0
    // to 18, joining its neighbours.
    const qreal y0 = haut ? 2 : 0, y1 = bas ? kHauteur - 2 : kHauteur;
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y0, w, y1 - y0), r, r);
    if (!haut) path.addRect(QRectF(x, y0, w, r));
    if (!bas) path.addRect(QRectF(x, y1 - r, w, r));
    p.drawPath(path.simplified());
    p.end();
    return img;
}

QStringList EcritImagesBlocs(const QString& cheminProgramme) {
    QStringList ecrits;
    const QString dossier = cheminProgramme + QStringLiteral("\\Images");
    platform::fs::makeFolder(dossier);
    for (int jour = 1; jour <= 7; ++jour)
        for (const char* m : {"Dbl", "Top", "Mid", "Low"}) {
            const QString fichier = FichierPiece(cheminProgramme, QString::fromLatin1(m), jour);
            if (platform::fs::fileExists(fichier)) continue;
            const QImage piece = DessinePiece(QString::fromLatin1(m), jour);
            // A failed save adds no line and the loop goes on.
            if (platform::fs::createWhole(fichier, [&](const QString& temporaire) {
                    return piece.save(platform::fs::nativePath(temporaire), "BMP");
                }))
                ecrits << QStringLiteral("Fichier créé : %1").arg(fichier);
        }
    return ecrits;
}

}  // namespace carnet

}  // namespace appointments
