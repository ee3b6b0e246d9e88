#pragma once
// The care-sheet fixture with the executed-agreement sheet: acts of a given family (family 17 by
// default), acts validated under a letter, and the sheet opened by the care sheet's "Ent (exe)".
#include "FeuilleFixture.h"
#include "claims/feuilles/Duplfentn.h"
#include "claims/feuilles/EntExeN.h"
#include "claims/feuilles/EntenteExecutee.h"
#include "claims/feuilles/ImpressionPosition.h"
#include "platform/print/Printer.h"
#include "tests/support/Captures.h"
#include "claims/socle/Etat.h"

namespace feuilletest {

inline void captureEntente(QWidget& w, const QString& nom) {
    const QString dossier = testsupport::dossierCaptures(QStringLiteral("entexe"));
    if (dossier.isEmpty()) return;
    w.grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
}

class Entente : public Feuille {
protected:
    // The printed copies go to a recording printer.
    platform::print::RecordingSink papier;
    void SetUp() override {
        Feuille::SetUp();
        platform::print::printer().setSink(&papier);
    }
    void TearDown() override {
        platform::print::printer().killDoc();
        platform::print::printer().setSink(nullptr);
        claims::EtatDesFeuillesSoins.TotauxCoefficientsEntente = {};
        claims::EtatDesFeuillesSoins.Impression = {};
        claims::EtatDesFeuillesSoins.CopiesDialogueImpression = 1;
        Feuille::TearDown();
    }
    long long acteEntente(const ActeFeuille& a, const QString& famille) {
        const long long n = acte(a);
        executeSql(QStringLiteral("Actes.mdb"), QStringLiteral("update Actes set Codefamille = ? where NumActe = ?"),
                   {famille, n});
        return n;
    }
    long long acteEntente(const QString& date, const QString& lettre, const QString& coef, const QString& montant,
                          const QString& code, const QString& dent = QStringLiteral("16"),
                          const QString& famille = QStringLiteral("17")) {
        ActeFeuille a = de(date, lettre, coef, montant, code);
        a.dent = dent;
        return acteEntente(a, famille);
    }
    // An act of the current practitioner validated under `sheet`.
    long long acteValide(const QString& date, const QString& lettre, const QString& coef, const QString& montant,
                         const QString& famille, const QString& sheet) {
        ActeFeuille a = de(date, lettre, coef, montant, QStringLiteral("ODF"));
        a.valide = true;
        const long long n = acteEntente(a, famille);
        executeSql(QStringLiteral("Actes.mdb"), QStringLiteral("update Actes set retienlettress = ? where NumActe = ?"),
                   {sheet, n});
        return n;
    }
    // "Ent (exe)" of the care sheet; the sheet it shows.
    claims::EntExeN& entente() {
        claims::FssN& f = feuille();
        EXPECT_TRUE(f.cmdEntenteExe->enabled());
        f.cmdEntenteExe->click();
        EXPECT_TRUE(registre->isLoaded<claims::EntExeN>());
        return form<claims::EntExeN>();
    }
    // The list's rows under the heading, cells joined by "|"; the blank row left out.
    static QStringList liste(claims::EntExeN& e) {
        QStringList r;
        for (int i = 1; i < e.ListeActes->rows(); ++i) {
            if (e.ListeActes->textMatrix(i, 0).isEmpty()) continue;
            QStringList c;
            for (int k = 0; k < e.ListeActes->cols(); ++k) c << e.ListeActes->textMatrix(i, k);
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    static void clique(claims::EntExeN& e, int ligne) {
        e.ListeActes->setRow(ligne);
        e.ListeActes->click();
    }
    static QStringList designations(claims::EntExeN& e) {
        QStringList r;
        for (int i = 0; i < claims::EntExeN::NbLignes; ++i)
            if (!e.LigneLibre(i)) r << e.EntXNDesignation(i)->caption();
        return r;
    }
    static QString texteTable(const claims::TableLettresCles& t, int ligne) {
        const platform::Variant& v = t[std::size_t(ligne)][0];
        return v.isNull() || v.isEmpty() ? QString() : v.toText();
    }
};

}  // namespace feuilletest
