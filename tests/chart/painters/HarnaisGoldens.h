#pragma once
// The goldens of the root-canal painters: each painter drawn in red on a blank box of its tooth's size,
// through the chart's own canvas, and kept as a PNG file named after the painter
// ("Obturation2faceDent26.png"). The test compares exactly; only the program chart_goldens (target
// reecrit_goldens_obturations) writes the files.
#include "tests/support/Construction.h"
#include "chart/ImagesDents.h"
#include "chart/painters/CanevasBoite.h"
#include "chart/painters/FormesObturation.h"
#include "chart/painters/Peintres.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <vector>

namespace goldens {

struct PeintreGolden {
    QString nom;  // "Obturation2faceDent26"
    chart::peintres::Forme forme;
    int dent;
};

// The 50 painters (alias entries draw nothing of their own), in the order of their names.
inline std::vector<PeintreGolden> LesPeintres() {
    std::vector<PeintreGolden> v;
    for (const auto& [nom, e] : chart::peintres::FormesLivrees().entrees()) {
        if (!e.appelle.isEmpty()) continue;
        const chart::peintres::Forme f = e.canaux == 1   ? chart::peintres::Forme::Obturation1face
                                         : e.canaux == 2 ? chart::peintres::Forme::Obturation2face
                                                         : chart::peintres::Forme::Obturation3face;
        v.push_back({nom, f, e.dent});
    }
    return v;
}

// A blank box of a tooth's size, as the chart lays it out.
class BoiteVierge : public platform::ui::Form {
public:
    platform::ui::PictureBox* Boite{};
    explicit BoiteVierge(int dent) : Form(QStringLiteral("BoiteVierge"), QString(), 3000, 3000) {
        for (const chart::PlaceDent& p : chart::PlacesDents())
            if (p.dent == dent) build({{Boite, "Boite", QString(), 0, 0, p.width, p.height}});
        Boite->setBorderStyle(0);
    }
    // What the box shows: white, and over it what was drawn.
    QImage image() const {
        const QSize taille = Boite->widget()->size();
        QImage out(taille, QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter p(&out);
        p.drawImage(0, 0, Boite->drawing());
        return out;
    }
};

inline constexpr chart::peintres::Couleur kRouge = 255;

// The painter drawn in red on a blank box of its tooth.
inline QImage Dessine(const PeintreGolden& g) {
    BoiteVierge b(g.dent);
    chart::peintres::CanevasBoite toile(b.Boite);
    const chart::peintres::Peintre* p = chart::peintres::Registre().trouve(g.forme, g.dent);
    if (p) (*p)(toile, kRouge);
    toile.flush();
    return b.image();
}

inline QString Fichier(const PeintreGolden& g) {
    return QDir(testsupport::fichierSource(GOLDENS_DIR)).filePath(g.nom + QStringLiteral(".png"));
}

}  // namespace goldens
