/*
 * Finds which of several bookmark lists a document satisfies, and words the refusal in French when
 * it satisfies none. FormeModele tries the lists in order with manquants, then checks the one
 * found whole with enDouble; OuvreFormeModele opens the document first and closes it on a refusal.
 * The document is only questioned here, never written.
 */
#include "common/documents/SignetsModele.h"

#include "platform/word/WordDocument.h"

#include <algorithm>

namespace common {

namespace {

// Keeps the order of the list asked; a missing name asked twice, even in different case, is cited
// once.
QStringList manquants(const platform::word::WordDocument& doc, const QStringList& signets) {
    QStringList l;
    for (const QString& s : signets)
        if (!doc.bookmarkExists(s) && !l.contains(s, Qt::CaseInsensitive)) l << s;
    return l;
}

// Those of the bookmarks the document holds more than once (names are case-blind, as the word processor
// has them): the first would be written, the others would keep their text in the document.
QStringList enDouble(const platform::word::WordDocument& doc, const QStringList& signets) {
    const QStringList tous = doc.bookmarkNames();
    QStringList l;
    for (const QString& s : signets)
        if (std::count_if(tous.begin(), tous.end(), [&](const QString& t) { return t.compare(s, Qt::CaseInsensitive) == 0; }) > 1 &&
            !l.contains(s, Qt::CaseInsensitive))
            l << s;
    return l;
}

QString cites(const QStringList& signets) {
    QStringList l;
    for (const QString& s : signets) l << QStringLiteral("« %1 »").arg(s);
    return l.join(QStringLiteral(", "));
}

}  // namespace

std::optional<int> FormeModele(const platform::word::WordDocument& doc, const std::vector<QStringList>& formes,
                               QString* refus) {
    // Must come first: with no shape, manques would be empty and its front() below undefined.
    if (formes.empty()) return 0;
    const QString document = doc.path().section(QLatin1Char('\\'), -1);
    std::vector<QStringList> manques;
    for (std::size_t i = 0; i < formes.size(); ++i) {
        manques.push_back(manquants(doc, formes[i]));
        if (!manques.back().isEmpty()) continue;
        // The first shape without a missing bookmark decides: a double in it refuses the document,
        // and later shapes are not tried.
        const QStringList doubles = enDouble(doc, formes[i]);
        if (doubles.isEmpty()) return int(i);
        if (refus)
            *refus = doubles.size() == 1
                         ? QStringLiteral("Le signet %1 figure plus d'une fois dans le document « %2 » : le document n'a "
                                          "pas été fait.")
                               .arg(cites(doubles), document)
                         : QStringLiteral("Les signets %1 figurent plus d'une fois dans le document « %2 » : le document "
                                          "n'a pas été fait.")
                               .arg(cites(doubles), document);
        return std::nullopt;
    }
    if (refus) {
        // The shape the document comes nearest to says what it lacks.
        const QStringList* m = &manques.front();
        // Strictly smaller, so the earlier shape wins a tie: with 3, 1 and 1 missing, the second
        // is cited. No list is empty here, as a shape lacking nothing has already returned.
        for (const QStringList& l : manques)
            if (l.size() < m->size()) m = &l;
        *refus = m->size() == 1
                     ? QStringLiteral("Le signet %1 n'existe pas dans le document « %2 » : le document n'a pas été fait.")
                           .arg(cites(*m), document)
                     : QStringLiteral("Les signets %1 n'existent pas dans le document « %2 » : le document n'a pas été "
                                      "fait.")
                           .arg(cites(*m), document);
    }
    return std::nullopt;
}

std::optional<int> OuvreFormeModele(platform::word::WordDocument& doc, const QString& chemin,
                                    const std::vector<QStringList>& formes, QString* refus) {
    if (!doc.open(chemin)) {
        // Read before the close, so that closing cannot replace the error of the opening.
        if (refus) *refus = doc.error();
        doc.close();
        return std::nullopt;
    }
    const auto forme = FormeModele(doc, formes, refus);
    if (!forme) doc.close();
    return forme;
}

}  // namespace common
