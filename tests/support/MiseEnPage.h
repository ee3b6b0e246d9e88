#pragma once
// What a person would find cut or covered in a window shown on a screen of a given size: the window
// larger than the screen, a visible control crossing the edge of its window or of its container, two
// visible buttons over each other, a caption that does not fit its label or its button. Each fault is
// one readable line ("LgActe : Label4 sort de la fenêtre ...").
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "tests/support/Construction.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStringList>
#include <QTableView>
#include <vector>

namespace testsupport {

// Room for a title bar, which a desktop adds above a window that is not maximised.
constexpr int kBarreDeTitre = 24;

inline QString decritControle(const platform::ui::Control* c) {
    return c->index() >= 0 ? QStringLiteral("%1(%2)").arg(c->name()).arg(c->index()) : c->name();
}

inline QString decritRect(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The window must be shown. `titre`: the room a title bar takes above it (0 for a maximised window).
inline QStringList DefautsMiseEnPage(const platform::ui::Form& f, QSize ecran, int titre = kBarreDeTitre) {
    QStringList defauts;
    const QString nom = f.name() + QStringLiteral(" : ");
    const QRect cadre = f.frameGeometry();
    if (cadre.width() > ecran.width() || cadre.height() + titre > ecran.height())
        defauts << nom + QStringLiteral("la fenêtre (%1x%2, barre de titre en plus) dépasse l'écran %3x%4")
                             .arg(cadre.width())
                             .arg(cadre.height())
                             .arg(ecran.width())
                             .arg(ecran.height());
    struct Bouton {
        QString nom;
        QRect place;
    };
    std::vector<Bouton> boutons;
    for (const platform::ui::Control* c : f.controls()) {
        QWidget* w = c->widget();
        if (!w || !w->isVisibleTo(&f) || !w->parentWidget()) continue;
        const QRect g = w->geometry();
        if (!w->parentWidget()->rect().contains(g))
            defauts << nom + decritControle(c) + QStringLiteral(" (%1) sort de son cadre %2x%3")
                                                   .arg(decritRect(g))
                                                   .arg(w->parentWidget()->width())
                                                   .arg(w->parentWidget()->height());
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            boutons.push_back({decritControle(c), QRect(w->mapTo(&f, QPoint(0, 0)), w->size())});
            // A caption wider than its button is cut, line by line.
            const QString texte = b->text().replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&');
            for (const QString& ligne : texte.split(u'\n'))
                if (b->fontMetrics().horizontalAdvance(ligne) > b->width())
                    defauts << nom + decritControle(c) + QStringLiteral(" : « %1 » ne tient pas dans le bouton")
                                                           .arg(ligne);
        }
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !qobject_cast<QPushButton*>(b) && !b->text().isEmpty()) {
            // A check box or an option button: its box, then its caption, within its width.
            QStyleOptionButton o;
            o.initFrom(b);
            o.text = b->text();
            const QRect texte = b->style()->subElementRect(
                qobject_cast<QRadioButton*>(b) ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &o, b);
            // One only as wide as its box shows no caption: a label beside it does.
            if (texte.width() >= b->fontMetrics().averageCharWidth() &&
                b->fontMetrics().horizontalAdvance(QString(b->text()).remove(u'&')) > texte.width())
                defauts << nom + decritControle(c) + QStringLiteral(" : « %1 » ne tient pas dans la case")
                                                       .arg(b->text());
        }
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty() && l->pixmap().isNull()) {
            // A label wraps its caption at its width; what goes past its height is cut.
            const QRect zone = l->contentsRect();
            const QRect texte = l->fontMetrics().boundingRect(QRect(0, 0, zone.width(), 100000),
                                                              int(Qt::TextWordWrap | l->alignment()), l->text());
            if (texte.width() > zone.width() || texte.height() > zone.height())
                defauts << nom + decritControle(c) +
                               QStringLiteral(" : « %1 » ne tient pas dans l'étiquette (%2x%3 pour %4x%5)")
                                   .arg(l->text())
                                   .arg(texte.width())
                                   .arg(texte.height())
                                   .arg(zone.width())
                                   .arg(zone.height());
        }
    }
    for (std::size_t i = 0; i < boutons.size(); ++i)
        for (std::size_t j = i + 1; j < boutons.size(); ++j)
            if (boutons[i].place.intersects(boutons[j].place))
                defauts << nom + boutons[i].nom + QStringLiteral(" et ") + boutons[j].nom +
                               QStringLiteral(" se chevauchent (%1 et %2)")
                                   .arg(decritRect(boutons[i].place), decritRect(boutons[j].place));
    return defauts;
}

// Whether a column of a grid shows that text whole: the view draws a cell's text, to the fraction of a
// pixel, inside a margin of the focus frame's width plus one pixel on each side, the grid line aside.
inline bool ColonneMontreEntier(const platform::ui::FlexGrid& g, int colonne, const QString& texte) {
    QTableView* v = g.view();
    const int marge = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
    const int place = v->columnWidth(colonne - g.fixedCols()) - (v->showGrid() ? 1 : 0) - 2 * marge;
    return QFontMetricsF(v->font()).horizontalAdvance(texte) <= place;
}

// The window classes declared in the headers of those source folders: Form and what derives from it,
// there or in between (Form itself left out).
inline QSet<QString> FenetresDesSources(std::initializer_list<const char*> dossiers) {
    const QRegularExpression derive(QStringLiteral(R"(^\s*class\s+(\w+)(?:\s+final)?\s*:\s*public\s+([\w:]+))"),
                                    QRegularExpression::MultilineOption);
    QMap<QString, QString> bases;
    for (const char* dossier : dossiers) {
        QDirIterator it(fichierSource(dossier), {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QString texte = QString::fromUtf8(f.readAll());
            for (auto m = derive.globalMatch(texte); m.hasNext();) {
                const auto r = m.next();
                bases[r.captured(1)] = r.captured(2).section(QStringLiteral("::"), -1);
            }
        }
    }
    QSet<QString> fenetres{QStringLiteral("Form")};
    for (bool encore = true; encore;) {
        encore = false;
        for (auto it = bases.cbegin(); it != bases.cend(); ++it)
            if (fenetres.contains(it.value()) && !fenetres.contains(it.key())) {
                fenetres.insert(it.key());
                encore = true;
            }
    }
    fenetres.remove(QStringLiteral("Form"));
    return fenetres;
}

}  // namespace testsupport
