#include "imaging/Saray.h"

#include "common/textes/Texte.h"
#include "platform/ui/AutresProgrammes.h"


namespace imaging {

QString FormateCinqChiffres(const QString& texte) {
    qsizetype i = 0;
    while (i < texte.size() && texte[i] == QLatin1Char(' ')) ++i;
    return (QStringLiteral("00000") + texte.mid(i)).right(5);
}

QString NumeroDossierImages(long long numero) { return QStringLiteral("%1").arg(numero, 5, 10, QLatin1Char('0')); }

QString ExtraitNumeroImage(const QString& nom) {
    if (nom.size() <= 5) return QString();
    return nom.mid(nom.size() - 6, 2);
}

void TrieListeImages(QStringList& noms) {
    const qsizetype n = noms.size();
    for (qsizetype ecart = n / 2; ecart > 0; ecart /= 2) {
        for (qsizetype i = 0; i + ecart < n; ++i) {
            for (qsizetype j = i; j >= 0 && noms[j] > noms[j + ecart]; j -= ecart) noms.swapItemsAt(j, j + ecart);
        }
    }
}

std::optional<int> LitNumeroSaray(const QByteArray& champ) {
    long long valeur = 0;
    bool chiffres = false, negatif = false, signe = false;
    for (const char c : champ) {
        if (c == ' ') continue;
        if (!chiffres && !signe && (c == '-' || c == '+')) {
            signe = true;
            negatif = c == '-';
            continue;
        }
        if (c < '0' || c > '9') break;
        chiffres = true;
        valeur = valeur * 10 + (c - '0');
        if (valeur > 100000) return std::nullopt;
    }
    if (negatif) valeur = -valeur;
    if (valeur < -32768 || valeur > 32767) return std::nullopt;
    return static_cast<int>(valeur);
}

std::optional<PatientSaray> TrouvePatientSaray(QIODevice& liste, const QString& nom, const QString& prenom) {
    const QString cherche =
        common::trimSpaces(nom).toUpper() + QLatin1Char(' ') + common::trimSpaces(prenom).toUpper();
    if (liste.skip(1031) < 1031) return std::nullopt;
    for (int rang = 0;; ++rang) {
        const QByteArray partie = liste.read(39);
        if (partie.size() < 39) return std::nullopt;
        const QString nomSaray = common::ConvertitAccentsOem(partie.mid(9, 30));
        if (common::trimSpaces(nomSaray).toUpper() == cherche) {
            // A number that does not fit cannot name SARAY's folder: that record is passed over.
            if (const auto numero = LitNumeroSaray(partie.left(8))) return PatientSaray{*numero, nomSaray};
        }
        const qint64 queue = rang % 2 == 0 ? 200 : 234;
        if (liste.skip(queue) < queue) return std::nullopt;
    }
}

std::optional<QByteArray> LitEnteteImage(QIODevice& image) {
    const QByteArray debut = image.read(4);
    if (debut.size() < 4) return std::nullopt;
    const auto mot = [&](int i) { return quint16(quint8(debut[i])) | quint16(quint8(debut[i + 1])) << 8; };
    if (mot(0) != 8) return std::nullopt;
    const int longueur = mot(2);
    QByteArray texte = image.read(longueur);
    if (texte.size() < longueur) return std::nullopt;
    return texte;
}

QString LigneImageSaray(const QString& dossier, const QString& nom, const std::optional<QByteArray>& entete,
                        const QString& p5) {
    const QString simple = dossier + QLatin1Char('\\') + nom;
    if (!entete) return simple;
    // The header is ANSI text; its positions count from 1.
    const QString h = QString::fromLatin1(*entete);
    const auto position = [&](QChar c) { return h.size() < 26 ? 0 : int(h.indexOf(c, 25)) + 1; };
    const int t = position(QLatin1Char('~'));
    const int s = position(QLatin1Char(';'));
    if (t == 0 || s < t + 2) return simple;
    QString ligne = QStringLiteral("S_A_RAY;") + simple + QLatin1Char(';');
    if (t >= 28) ligne += h.mid(25, t - 28) + QLatin1Char('~');
    ligne += p5;
    if (nom.size() >= 6) ligne += QLatin1Char('~') + ExtraitNumeroImage(nom);
    return ligne;
}

std::optional<QString> LigneNumeroSS(const std::optional<platform::Variant>& numeroSS) {
    if (!numeroSS) return QStringLiteral("0");
    if (numeroSS->isNull()) return std::nullopt;
    if (numeroSS->isNumber()) {
        const double v = numeroSS->toDouble();
        if (v < -2147483648.0 || v > 2147483647.0) return std::nullopt;
        return QString::number(numeroSS->toLong());
    }
    bool ok = false;
    const qint32 v = common::trimSpaces(numeroSS->toText()).toInt(&ok);
    if (!ok) return std::nullopt;
    return QString::number(v);
}

namespace {

QString LignesIdentite(const IdentiteSaray& id) {
    const QString crlf = QStringLiteral("\r\n");
    QString t = QLatin1Char('~') + FormateCinqChiffres(QString::number(id.numero)) + QLatin1Char(';') +
                common::rtrimSpaces(id.nom) + QLatin1Char(' ') + common::rtrimSpaces(id.prenom) + QStringLiteral(" N ") +
                QLatin1Char(' ') + QString::number(id.numero) + QLatin1Char(';') + crlf;
    t += crlf;
    if (const auto ss = LigneNumeroSS(id.numeroSS)) t += *ss + crlf;
    return t;
}

}  // namespace

QString TexteEchangeSaray(const IdentiteSaray& id, const QString& dossier, const QStringList& imagesTriees,
                          const QStringList& lignesImages) {
    const QString crlf = QStringLiteral("\r\n");
    QString t = LignesIdentite(id);
    t += QStringLiteral("S_A_RAY;") + dossier + QLatin1Char('\\') + crlf;
    t += dossier + QLatin1Char('\\') + (imagesTriees.isEmpty() ? QStringLiteral("molvex00.img") : imagesTriees.last()) + crlf;
    for (const QString& l : lignesImages) t += l + crlf;
    return t + crlf;
}

QString TexteEchangeMedipro(const IdentiteSaray& id) {
    const QString crlf = QStringLiteral("\r\n");
    return LignesIdentite(id) + crlf + crlf;
}

QStringList LitSuppressionsSaray(const QString& texte) {
    QStringList noms;
    for (const QString& ligne : texte.split(QLatin1Char('\n'))) {
        const QString l = ligne.endsWith(QLatin1Char('\r')) ? ligne.chopped(1) : ligne;
        const qsizetype p = l.indexOf(QLatin1String("CMD=DELETE:"));
        if (p < 0) continue;
        const qsizetype a = l.indexOf(QLatin1Char(';'), p);
        if (a < 0) continue;
        const qsizetype b = l.indexOf(QLatin1Char(';'), a + 1);
        if (b < a + 2) continue;
        noms << l.mid(a + 1, b - a - 1);
    }
    return noms;
}

namespace {

QString ValeurOuDefaut(const platform::Variant& v, const QString& defaut) {
    const QString t = common::trimSpaces(common::TexteValeur(v));
    return t.isEmpty() ? defaut : t;
}

}  // namespace

SequenceTouches SequenceSaray95(const PatientSaray95& p) {
    using platform::ui::literalKeys;
    const QString p7 = QStringLiteral("%1").arg(p.numero, 7, 10, QLatin1Char('0'));
    const QString entree = QStringLiteral("{ENTER}");
    const QString tab = QStringLiteral("{TAB}");
    SequenceTouches s{
        {QStringLiteral("%{F}"), true},
        {entree, true},
        {QStringLiteral("%{C}"), true},
        {entree, true},
        {p7, false},
        {entree, true},
        {QStringLiteral(" "), true},
        {entree, true},
        {QStringLiteral("%{C}"), false},
        {QStringLiteral("{A}"), false},
        {entree, true},
    };
    for (int i = 0; i < 7; ++i) s << Touches{QStringLiteral("{BACKSPACE}"), false};
    s << Touches{p7, false} << Touches{tab, false} << Touches{literalKeys(common::trimSpaces(p.nom)), false}
      << Touches{QStringLiteral(" "), false} << Touches{literalKeys(common::trimSpaces(p.prenom)), false}
      << Touches{tab, false} << Touches{tab, false}
      << Touches{literalKeys(ValeurOuDefaut(p.dateNais, QStringLiteral("01/01/1971"))), false} << Touches{tab, false}
      << Touches{tab, false} << Touches{literalKeys(ValeurOuDefaut(p.adresse1, QStringLiteral("999999"))), false}
      << Touches{tab, false} << Touches{literalKeys(ValeurOuDefaut(p.codePostal, QStringLiteral("99999"))), false}
      << Touches{tab, false} << Touches{literalKeys(ValeurOuDefaut(p.ville, QStringLiteral("999999"))), true};
    return s;
}

}  // namespace imaging
