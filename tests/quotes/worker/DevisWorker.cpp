// A second workstation for the quote tests, on the practice under MOLVEX_ROOT (C:\Molvex), writing as
// the quote window and its line form do (each line as read from the quote):
//   quotes_worker <patient> <quote> <count>
//       <count> times: a line at the end, then a line before line 2 (read again when another
//       workstation moved it meanwhile).
//   quotes_worker <patient> <quote> change <before> <delete>
//       a line "Autre poste" before the line numbered <before>, then the deletion of the line
//       numbered <delete> once that is done (0: no such step).
//   quotes_worker <patient> <quote> documents <count> <label>
//       <count> "Devis CNSD" quotes printed and filed for the patient, each of three lines
//       "<label> <n>" (printing recorded, no printer).
//   quotes_worker <patient> <quote> phrases <count> <label>
//       <count> times the picker's GO: the quote's phrase lines, as read, replaced by five lines
//       "<label> <n>" (or refused when the other workstation's GO came in between).
// Exit code 0 when every write was made (or, for the phrases, made or refused whole).
#include "common/programme/Globals.h"
#include "common/donnees/Bases.h"
#include "common/programme/Session.h"
#include "platform/print/Sinks.h"
#include "platform/word/WordDocument.h"
#include "quotes/Devis.h"
#include "quotes/DocumentsDevis.h"
#include "quotes/PhrasesDevis.h"
#include "tests/support/NumeroPatient.h"

#include <QFile>

#include <QCoreApplication>
#include <cstdio>

using common::EtatChemins;
using quotes::InsereLigneDevis;

namespace {

std::optional<quotes::LigneDevis> ligneNumero(long long patient, long long devis, long long numero) {
    for (const quotes::LigneDevis& l : quotes::LitDevis(patient, devis).lignes)
        if (l.NumLigneDevis == numero) return l;
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4) return 2;
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    const common::NumeroPatient patient = *testsupport::LitNumeroPatientTest(a.at(1));
    const long long devis = a.at(2).toLongLong();
    quotes::SaisieLigneDevis s{QStringLiteral("HBLD"),
                               QStringLiteral("Autre poste"),
                               QStringLiteral("SPR"),
                               QStringLiteral("50"),
                               QStringLiteral("1"),
                               1,
                               1,
                               platform::Currency::fromUnits(10),
                               platform::Currency::fromUnits(5)};
    const QString date = QStringLiteral("20240315");
    try {
        if (a.at(3) == QLatin1String("documents") || a.at(3) == QLatin1String("phrases")) {
            if (a.size() < 6) return 2;
            const int fois = a.at(4).toInt();
            const QString libelle = a.at(5);
            if (a.at(3) == QLatin1String("phrases")) {
                for (int n = 0; n < fois; ++n) {
                    QStringList lignes;
                    for (int k = 0; k < 5; ++k) lignes << QStringLiteral("HD: %1 %2").arg(libelle).arg(n);
                    const auto ecrites = quotes::EnregistreLignesPhrasesDevis(
                        patient, quotes::LitLignesPhrasesDevis(patient.valeur(), a.at(2)), lignes);
                    if (ecrites && ecrites->lignes() != lignes) return 1;
                }
                return 0;
            }
            common::EtatChemins.CheminImpression = QStringLiteral("C:\\Molvex\\Impression");
            common::sessionModifiable().codePraticien = QStringLiteral("01");
            common::sessionModifiable().patient = common::PatientCourant{common::LitPatientLu(patient)};
            platform::word::WordDocument::setPdfConverter([](const QString&, const QString& pdf, QString*) {
                QFile f(pdf);
                return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
            });
            platform::print::setPdfFilePrinter([](const QString&, int, QString*) { return true; });
            for (int n = 0; n < fois; ++n) {
                quotes::DemandeImpressionDevis d;
                d.numPatient = patient;
                d.codePraticien = QStringLiteral("01");
                d.numDevis = a.at(2);
                for (int k = 0; k < 3; ++k)
                    d.grille.push_back({QString(), QStringLiteral("%1 %2").arg(libelle).arg(n), QStringLiteral("SPR"),
                                        QStringLiteral("50"), QStringLiteral("1"), QStringLiteral("100"),
                                        QStringLiteral("60"), QString(), QString()});
                if (quotes::FaitDocumentDevis(d, quotes::ModeleDevis::CNSD, quotes::SortieDevis::Imprime)
                        .classe.isEmpty())
                    return 1;
            }
            return 0;
        }
        if (a.at(3) == QLatin1String("change")) {
            if (a.size() < 6) return 2;
            if (const long long avant = a.at(4).toLongLong()) {
                const auto l = ligneNumero(patient.valeur(), devis, avant);
                if (!l || !InsereLigneDevis(patient, devis, *l, s, date)) return 1;
            }
            if (const long long supprime = a.at(5).toLongLong()) {
                const auto l = ligneNumero(patient.valeur(), devis, supprime);
                if (!l || !quotes::SupprimeLigneDevis(patient, devis, *l)) return 1;
            }
            return 0;
        }
        for (int i = 0; i < a.at(3).toInt(); ++i) {
            quotes::AjouteLigneDevis(patient, devis, s, date);
            for (int essai = 0;; ++essai) {
                const auto l = ligneNumero(patient.valeur(), devis, 2);
                if (l && InsereLigneDevis(patient, devis, *l, s, date)) break;
                if (essai == 100) return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
