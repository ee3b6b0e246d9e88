/*
 * Turns dates between their stored and shown forms, and typed text into a shown date. The two
 * directions of conversion only move characters by position and check nothing; NormaliseDate is
 * where a date is tested against the calendar. It cuts the text into three fields, reads each with
 * nombreEnTete, then fills the missing ones from today. The apostrophe and blank tests at the end
 * stand apart from the dates.
 */
#include "common/textes/Dates.h"

#include "common/textes/Texte.h"
#include "platform/core/Clock.h"

#include <QDate>

#include <limits>
#include <stdexcept>

namespace common {

QString DateVersInversee(const QString& date) { return date.right(4) + date.left(5).right(2) + date.left(2); }

QString InverseeVersDate(const QString& dateInversee) {
    if (dateInversee.size() == 8) {
        // The usual "yyyymmdd" key, turned in one allocation (lists convert thousands of them).
        QString d(10, QLatin1Char('/'));
        QChar* o = d.data();
        const QChar* k = dateInversee.constData();
        // Positions 2 and 5 are skipped because the fill already put the slashes there.
        o[0] = k[6], o[1] = k[7], o[3] = k[4], o[4] = k[5];
        for (int i = 0; i < 4; ++i) o[6 + i] = k[i];
        return d;
    }
    // Other lengths count the month from the right end, whereas InverseeVersDateChaine takes it
    // from a fixed position; the two agree on eight characters.
    return dateInversee.right(2) + QLatin1Char('/') + dateInversee.right(4).left(2) + QLatin1Char('/') +
           dateInversee.left(4);
}

QString InverseeVersDateChaine(const QString& dateInversee) {
    return dateInversee.right(2) + QLatin1Char('/') + dateInversee.mid(4, 2) + QLatin1Char('/') + dateInversee.left(4);
}

namespace {

// The number a field of a typed date begins with: spaces skipped, an optional minus sign, digits up
// to the first other character; no digits give 0, and so does a number beyond 16 bits.
int nombreEnTete(const QString& morceau) {
    qint64 valeur = 0;
    bool negatif = false, signeVu = false, chiffreVu = false;
    for (const QChar c : morceau) {
        if (c == QLatin1Char(' ')) continue;
        if (c == QLatin1Char('-') && !signeVu && !chiffreVu) {
            negatif = true;
            signeVu = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        chiffreVu = true;
        valeur = valeur * 10 + (c.unicode() - '0');
        // Stopping here keeps a long run of digits from overflowing; the value is still out of
        // range below, so it reads as 0.
        if (valeur > 100000) break;  // already too large for 16 bits
    }
    if (negatif) valeur = -valeur;
    if (valeur > std::numeric_limits<qint16>::max() || valeur < std::numeric_limits<qint16>::min()) return 0;
    return static_cast<int>(valeur);
}

}  // namespace

QString NormaliseDate(const QString& saisie) {
    const QDate aujourdhui = platform::now().date();
    QString t = saisie;
    // Dots are dropped, not treated as separators: "12.03.2004" becomes "12032004" and is cut by
    // position.
    t.remove(QLatin1Char('.'));

    QChar separateur = QLatin1Char('-');
    qsizetype p = t.indexOf(separateur);
    if (p < 0) {
        separateur = QLatin1Char('/');
        p = t.indexOf(separateur);
    }
    if (p == 0) return aujourdhui.toString(QStringLiteral("dd-MM-yyyy"));

    int jour, mois, annee;
    if (p > 0) {
        jour = nombreEnTete(t.left(p));
        const qsizetype q = t.indexOf(separateur, p + 1);
        if (q >= 0) {
            mois = nombreEnTete(t.mid(p + 1, q - p - 1));
            annee = nombreEnTete(t.mid(q + 1, 4));
        } else {
            // With a single separator the month is the two characters after it and the year what
            // follows: "12-0304" gives month 3 and year 4.
            mois = nombreEnTete(t.mid(p + 1, 2));
            annee = nombreEnTete(t.mid(p + 3, 4));
        }
    } else {
        jour = nombreEnTete(t.mid(0, 2));
        mois = nombreEnTete(t.mid(2, 2));
        annee = nombreEnTete(t.mid(4, 4));
    }
    if (jour < 0 || mois < 0 || annee < 0) return QString();
    // A field that is absent or unreadable arrives here as 0, so "12-03" takes its year from
    // today.
    if (jour == 0) jour = aujourdhui.day();
    if (mois == 0) mois = aujourdhui.month();
    if (annee == 0) annee = aujourdhui.year();
    // In a year of the 2000s, 4 becomes 2004 and 99 becomes 2099.
    if (annee < 100) annee += 100 * (aujourdhui.year() / 100);

    QString texte;
    try {
        texte = CompleteZerosGauche(QString::number(jour), 2) + QLatin1Char('/') +
                CompleteZerosGauche(QString::number(mois), 2) + QLatin1Char('/') +
                CompleteZerosGauche(QString::number(annee), 4);
    } catch (const std::invalid_argument&) {
        return QString();
    }
    // Refuses days that do not exist, such as 31/02, which the field checks above let through.
    if (!QDate(annee, mois, jour).isValid()) return QString();
    return texte;
}

QString DoubleApostrophes(const QString& texte) {
    QString resultat = texte;
    return resultat.replace(QLatin1Char('\''), QLatin1String("''"));
}

bool EstVide(const platform::Variant& valeur) {
    switch (valeur.kind()) {
        case platform::Variant::Kind::Empty:
        case platform::Variant::Kind::Null: return true;
        case platform::Variant::Kind::Text: {
            const QString& t = *valeur.text();
            if (common::rtrimSpaces(t).isEmpty()) return true;
            // Reached when something other than spaces remains; a single character that is not NUL
            // makes the text count as filled.
            for (const QChar c : t) {
                if (c.unicode() != 0) return false;
            }
            return true;
        }
        default: return false;
    }
}

}  // namespace common
