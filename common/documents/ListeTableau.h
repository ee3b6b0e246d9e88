#pragma once
// A list printed through a word-processor template: its table, from the bookmark of its first cell,
// takes each row's cells in order (from the table's last cell a row is added), then each further
// bookmark its text when the template has it; the filled document is saved under a dated name of its
// own in the program folder's Word folder (never replacing another), then printed.
//
// A failure of the template, a bookmark or the save raises a DbError whose description says it in
// French; a print that fails has told its reason in a box already and gives false. The template is
// only read.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace common {

struct ListeTableau {
    QString modele;        // full Windows path of the template
    QString signetDebut;   // the table's first cell
    std::vector<QStringList> lignes;
    std::vector<std::pair<QString, QString>> signets;  // bookmark, text; passed over when missing
    QString prefixe;       // the saved copy: <program>\Word\<prefixe><ddmmyyyyhhmmss>.doc
};

// Fills, saves and prints; true once printed. *copie: the saved copy's path.
bool ImprimeListeTableau(const ListeTableau& liste, QString* copie = nullptr);

}  // namespace common
