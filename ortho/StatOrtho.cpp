#include "ortho/StatOrtho.h"

#include "common/Bases.h"
#include "common/ErreurBase.h"
#include "common/FenetrePrincipale.h"
#include "common/Globals.h"
#include "common/documents/ApplicationWord.h"
#include "common/documents/ModeleEnTete.h"
#include "ortho/ImpressionDemande.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

#include <optional>

namespace ortho {

using namespace platform::ui;
using platform::db::DbError;

namespace {

// A stored number read as a whole number; nothing when it is none (blank, a word).
std::optional<int> entierStat(const QString& t) {
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

const char* const LibellesStat[5] = {"Actif", "Surveillance", "Contention", "Autres", "Clôturé"};

}  // namespace

ComptesStatOrtho CalculeStatOrtho(const std::vector<LigneStatOrtho>& demandes, const QString& codePraticien) {
    ComptesStatOrtho c;
    auto& k = c.cellules;
    const auto praticien = entierStat(codePraticien);
    if (!praticien) return c;
    for (const LigneStatOrtho& d : demandes) {
        if (entierStat(d.NumPrat) != praticien) continue;
        if (d.EstModifiable == QLatin1String("C")) {
            ++k[5][7];
            continue;
        }
        if (d.EstModifiable != QLatin1String("O")) continue;
        const QString& phase = d.TraitOrtho;
        if (phase == QLatin1String("DEBUT")) {
            ++k[1][1];
        } else if (phase == QLatin1String("SUITE")) {
            const auto s = entierStat(d.SuiteNumSemestre);
            if (s && *s >= 2 && *s <= 6) ++k[1][*s];
        } else if (phase == QLatin1String("SURVEILLANCE")) {
            ++k[2][7];
        } else if (phase == QLatin1String("CONTENTION")) {
            const auto a = entierStat(d.ContentionNumAnnee);
            if (a && (*a == 1 || *a == 2)) ++k[3][*a];
        } else if (phase == QLatin1String("AUTRES")) {
            ++k[4][7];
        }
    }
    for (int col = 1; col <= 6; ++col) k[1][7] += k[1][col];
    k[3][7] = k[3][1] + k[3][2];
    return c;
}

std::vector<LigneStatOrtho> LitDemandesStatOrtho() {
    std::vector<LigneStatOrtho> d;
    platform::db::Database db(common::Bases::DepOrtho());
    db.forEachRow(QStringLiteral("select NumPrat, EstModifiable, TraitOrtho, SuiteNumSemestre, ContentionNumAnnee "
                                 "from Feuille"),
                  {}, [&](const platform::db::Row& r) {
                      d.push_back({r.text(0), r.text(1), r.text(2), r.text(3), r.text(4)});
                  });
    return d;
}

bool CelluleSansCompte(int ligne, int colonne) {
    if (colonne < 1 || colonne > 6) return false;
    if (ligne == 2 || ligne == 4 || ligne == 5) return true;
    return ligne == 3 && colonne >= 3;
}

std::array<QStringList, 5> TextesStatOrtho(const ComptesStatOrtho& comptes) {
    std::array<QStringList, 5> t;
    for (int l = 1; l <= 5; ++l) {
        QStringList& r = t[l - 1];
        r << QString::fromUtf8(LibellesStat[l - 1]);
        for (int c = 1; c <= 7; ++c)
            r << (CelluleSansCompte(l, c) ? QString() : QString::number(comptes.cellules[l][c]));
    }
    return t;
}

bool ImprimeStatOrtho(const QStringList& cellules, const QString& date) {
    HourglassGuard sablier;
    common::ApplicationWord word;
    try {
        word.Ouvre(common::CheminFichiers + QStringLiteral("\\StatOrtho.doc"));
        word.SelectionneSignet(QStringLiteral("Début"));
        for (int i = 0; i < cellules.size(); ++i) {
            // No move after the last cell: the table keeps its five rows.
            if (i > 0) word.PasseCelluleSuivante();
            word.Ecrit(cellules[i]);
        }
        word.SelectionneSignet(QStringLiteral("noprat"));
        word.Ecrit(date);
    } catch (const DbError& e) {
        common::SignaleErreurDocument(e.description());
        return false;
    }
    return ImprimeEtClasse(word, QStringLiteral("ListingABS"));
}

StatOrtho::StatOrtho() : Form(QStringLiteral("StatOrtho"), QStringLiteral("Statistiques - Cabinet d'Orthodontie"), 9465, 6420) {
    build({
        {GrilleStat, "GrilleStat", QString(), 240, 120, 9135, 4575},
        {btn_imprimer, "btn_imprimer", QStringLiteral("Imprimer"), 4080, 5280, 1335, 975},
        {CodePratStats, "CodePratStats", QString(), 0, 0, 600, 285},
    });
    CodePratStats->setVisible(false);
    CodePratStats->setLocked(true);
    btn_imprimer->setToolTipText(QStringLiteral("Imprimer"));
    btn_imprimer->setMousePointer(vbCustom);
    GrilleStat->setCols(8);
    GrilleStat->setRows(6);
    GrilleStat->setFixedRows(1);
    GrilleStat->setFixedCols(1);
    setFixedSize(size());
    connect(btn_imprimer, &Control::click, this, [this] { common::ExecuteSansArret([&] { btn_imprimer_Click(); }); });
}

void StatOrtho::onLoad() {
    setPicture(common::CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\statortho.jpg"));  // missing: plain back
    CodePratStats->setText(common::CodePratEnCours().left(2));
    setCaption(QStringLiteral("Statistiques - Cabinet d'Orthodontie pour le Praticien n° ") + CodePratStats->text());
    FlexGrid* g = GrilleStat;
    const QStringList entetes{QStringLiteral("État/Semestre"), QStringLiteral("1 "), QStringLiteral("2 "),
                              QStringLiteral("3 "), QStringLiteral("4 "), QStringLiteral("5 "),
                              QStringLiteral("6"), QStringLiteral("Total")};
    for (int c = 0; c < 8; ++c) {
        g->setTextMatrix(0, c, entetes[c]);
        g->setColAlignment(c, flexAlignCenterCenter);
        g->setColWidth(c, c == 0 ? 1400 : 1000);
    }
    ComptesStatOrtho comptes;
    common::ExecuteSansArret([&] { comptes = CalculeStatOrtho(LitDemandesStatOrtho(), CodePratStats->text()); });
    const auto textes = TextesStatOrtho(comptes);
    for (int l = 1; l <= 5; ++l) {
        for (int c = 0; c < 8; ++c) {
            g->setTextMatrix(l, c, textes[l - 1][c]);
            if (c == 0) continue;
            g->setRow(l);
            g->setCol(c);
            if (c == 7) g->setCellBackColor(65535);
            else if (CelluleSansCompte(l, c)) g->setCellBackColor(2);
        }
    }
    g->setRow(1);
    g->setCol(1);
}

void StatOrtho::btn_imprimer_Click() {
    QStringList cellules;
    for (int l = 1; l <= 5; ++l)
        for (int c = 0; c < 8; ++c) cellules << GrilleStat->textMatrix(l, c);
    if (!ImprimeStatOrtho(cellules, services().now().date().toString(QStringLiteral("dd/MM/yyyy")))) return;
    services().msgBox(QStringLiteral("Impression lancée avec succés !"), vbOKOnly, QStringLiteral("Message"));
}

void OuvreStatOrtho() { form<StatOrtho>().show(vbModal); }

}  // namespace ortho
