#include "common/documents/SignetsModele.h"

#include "platform/word/WordDocument.h"

namespace common {

namespace {

QStringList manquants(const platform::word::WordDocument& doc, const QStringList& signets) {
    QStringList l;
    for (const QString& s : signets)
        if (!doc.bookmarkExists(s) && !l.contains(s, Qt::CaseInsensitive)) l << s;
    return l;
}

}  // namespace

std::optional<int> FormeModele(const platform::word::WordDocument& doc, const std::vector<QStringList>& formes,
                               QString* refus) {
    if (formes.empty()) return 0;
    std::vector<QStringList> manques;
    for (std::size_t i = 0; i < formes.size(); ++i) {
        manques.push_back(manquants(doc, formes[i]));
        if (manques.back().isEmpty()) return int(i);
    }
    if (refus) {
        // The shape the document comes nearest to says what it lacks.
        const QStringList* m = &manques.front();
        for (const QStringList& l : manques)
            if (l.size() < m->size()) m = &l;
        QStringList cites;
        for (const QString& s : *m) cites << QStringLiteral("« %1 »").arg(s);
        const QString document = doc.path().section(QLatin1Char('\\'), -1);
        *refus = m->size() == 1
                     ? QStringLiteral("Le signet %1 n'existe pas dans le document « %2 » : le document n'a pas été fait.")
                           .arg(cites.front(), document)
                     : QStringLiteral("Les signets %1 n'existent pas dans le document « %2 » : le document n'a pas été "
                                      "fait.")
                           .arg(cites.join(QStringLiteral(", ")), document);
    }
    return std::nullopt;
}

std::optional<int> OuvreFormeModele(platform::word::WordDocument& doc, const QString& chemin,
                                    const std::vector<QStringList>& formes, QString* refus) {
    if (!doc.open(chemin)) {
        if (refus) *refus = doc.error();
        doc.close();
        return std::nullopt;
    }
    const auto forme = FormeModele(doc, formes, refus);
    if (!forme) doc.close();
    return forme;
}

}  // namespace common
