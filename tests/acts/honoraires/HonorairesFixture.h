#pragma once
// The main window on a new practice (patient DURAND Paul, clock on 15 March 2024) with the fee notes'
// rows: acts of the history, the practitioner's catalogue, his letterhead; the printer recorded, the
// word processor's print and show recorded.
#include "acts/honoraires/DatNotHo.h"
#include "acts/honoraires/NoHono2.h"
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"
#include "platform/word/WordDocument.h"
#include "tests/mainwindow/actions/ActionsFixture.h"
#include "tests/support/Captures.h"
#include "tests/support/Lignes.h"
#include "common/programme/FenetrePrincipale.h"

#include <QFile>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace honorairestest {

using namespace actionstest;
using acts::DatNotHo;
using acts::NoHono2;
using platform::ui::Form;

// The text items of a recorded document, in drawing order.
inline QStringList textes(const platform::print::PrintDocument& d) {
    QStringList t;
    for (const auto& page : d.pages)
        for (const auto& item : page.items)
            if (item.kind == platform::print::PrintItem::Text) t << item.text;
    return t;
}

// The rows of ImpHonoraire in order: "Libellé|NumDent|total|Valeur" (and the date first when asked).
inline QStringList imphonoraire(bool avecDate = false) {
    QStringList r;
    Database db(common::EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ImpressionMolvex.mdb"));
    db.forEachRow(QStringLiteral("select dateacte, Libellé, NumDent, total, Valeur from ImpHonoraire "
                                 "order by clng(NumLigne)"),
                  {}, [&](const platform::db::Row& l) {
                      QString s = l.text(1) + QLatin1Char('|') + l.text(2) + QLatin1Char('|') + l.text(3) +
                                  QLatin1Char('|') + l.text(4);
                      r << (avecDate ? l.text(0) + QLatin1Char('|') + s : s);
                  });
    return r;
}

// A picture of a window, for a person to look at (MOLVEX_SCREENS).
inline void photo(QWidget& f, const QString& nom) {
    const QString dossier = testsupport::dossierCaptures(QStringLiteral("honoraires"));
    if (!dossier.isEmpty()) f.grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
}

class Honoraires : public Actions {
protected:
    platform::print::RecordingSink sink;
    QStringList imprimes;  // the PDF files the word route sent to the printer
    void SetUp() override {
        Actions::SetUp();
        common::EtatPraticien.PratWord = false;
        common::EtatFenetre.HistoComplet = false;
        platform::print::printer().setSink(&sink);
        platform::word::WordDocument::setPdfConverter([](const QString&, const QString& pdf, QString*) {
            QFile f(pdf);
            return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
        });
        platform::print::setPdfFilePrinter([this](const QString& pdf, int, QString*) {
            imprimes << pdf;
            return true;
        });
        testsupport::ajouteSoinsParPrat(
            {{1, QStringLiteral("HBJD001"), QStringLiteral("Détartrage"), QStringLiteral("Détartrage et polissage")},
             {1, QStringLiteral("CCM"), QStringLiteral("Couronne"), QStringLiteral("Couronne céramo-métallique")},
             {2, QStringLiteral("ODF1"), QStringLiteral("Ortho"), QStringLiteral("Semestre d'orthodontie")}});
    }
    void TearDown() override {
        platform::print::printer().setSink(nullptr);
        platform::word::WordDocument::setPdfConverter({});
        platform::print::setPdfFilePrinter({});
        common::EtatPraticien.PratWord = false;
        Actions::TearDown();
    }
    // The current practitioner makes his documents through the word processor (read when the main
    // window opens).
    static void documentsWord() {
        executeSql(QStringLiteral("Param.mdb"), QStringLiteral("update Praticien set Word = 1 where codeprat = '01'"));
    }
    // An act of the patient: date "yyyymmdd", amount, code, family, letter (validated when it has one).
    long long acteHono(const QString& date, const QString& montant, const QString& code = QStringLiteral("SC"),
                       const QString& famille = QStringLiteral("1"), const QString& lettre = QString(),
                       const QString& soin = QStringLiteral("HBJD001"), bool valide = false) {
        Acte a = acte(montant, date);
        a.code = code;
        a.famille = famille;
        a.lettre = lettre;
        a.soin = soin;
        a.valide = valide || !lettre.isEmpty();
        a.dent = QStringLiteral("16");
        return ajouteActe(a);
    }
    // "Hono." answered Yes (validated acts) or with a period, the window's script run.
    void noteValidee(mainwindow::HistoBase& h, std::function<void(NoHono2&)> script) {
        services.expectMsgBox(QStringLiteral("Uniquement les actes validés ?"), platform::ui::vbYes);
        services.expectModal(QStringLiteral("NoHono2"), [script](Form& f) { script(static_cast<NoHono2&>(f)); });
        h.Btn_nOTEhONO->click();
    }
    // A click on grid row r.
    static void clique(platform::ui::FlexGrid* g, int r) {
        g->setRow(r);
        emit g->click();
    }
    static QStringList colonneGrille(const platform::ui::FlexGrid* g, int c) {
        QStringList t;
        for (int r = 1; r < g->rows(); ++r) t << g->textMatrix(r, c);
        return t;
    }
    static QList<int> marquees(const platform::ui::FlexGrid* g) {
        QList<int> m;
        for (int r = 1; r < g->rows(); ++r)
            if (NoHono2::EstMarquee(*g, r)) m << r;
        return m;
    }
};

}  // namespace honorairestest
