// Several workstations writing at once on one practice: 1, 2, 5, 10 and 20 workstations, each a process of
// its own with its own program folder, make the same seeded random writes through the windows' data
// functions (an act line, a payment, a history comment, an appointment), back to back, on the practice's
// files and then on the server (when MOLVEX_TEST_SERVEUR names one, as for the suite), in one run. For each
// count: writes done a second, the median and 99th-percentile time of a write, the writes refused (busy,
// or for another reason, each reason told), every write reported done looked for in the stored rows, and
// every patient's balance against his stored acts and payments (a posting lost between two workstations).
// Bounds on the server: none lost and none refused as busy at every count; at 20 workstations at least 5
// times the files' writes a second and 99% of the writes within 100 ms.
//   bench_charge [--ecritures <n>] [--postes <a,b,...>]
//                                      runs the benchmark (n writes per workstation, 100 by default; the
//                                      counts of workstations, 1,2,5,10,20 by default)
//   bench_charge --poste <data root> <program folder> <seed> <n> <mark> <first day>
//                                      one workstation: says "pret" once its databases are open, waits
//                                      for a line on its standard input, makes its n writes and prints one
//                                      line per write: "ok <kind> <key> <microseconds>" or
//                                      "refus <occupe|autre> <microseconds> <reason>", then "fin <start> <end>",
//                                      when it read that line and when its last write ended (microseconds
//                                      since the epoch)
#include "acts/ActesSoins.h"
#include "acts/Commentaires.h"
#include "acts/reglements/Reglements.h"
#include "appointments/Creneaux.h"
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "common/regles/Historique.h"
#include "common/regles/SoldePatient.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/ScriptedServices.h"
#include "schema/Practice.h"
#include "tests/support/NumeroPatient.h"
#include "tests/support/Serveur.h"

#include "bench/PratiqueBanc.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace Bases = common::Bases;
using common::EtatChemins;
using platform::db::Database;
using platform::db::DbError;

namespace {

constexpr int kPatients = 200;
constexpr int kPostesMax = 20;
constexpr unsigned kGraine = 2026;

// The kinds of write, as a line names them.
enum class Sorte { Acte, Reglement, Commentaire, RendezVous };
const char* nomSorte(Sorte s) {
    switch (s) {
    case Sorte::Acte: return "acte";
    case Sorte::Reglement: return "reglement";
    case Sorte::Commentaire: return "commentaire";
    case Sorte::RendezVous: return "rdv";
    }
    return "";
}

// The program folder of workstation i (1 to 20) of a data root.
QString dossierPoste(const QString& racine, int i) {
    return racine + QStringLiteral("\\Poste%1").arg(i, 2, 10, QLatin1Char('0'));
}

void poseChemins(const QString& racine, const QString& programme) {
    EtatChemins.CheminProgramme = programme;
    EtatChemins.CheminDonnees = racine;
    EtatChemins.CheminFichiers = racine + QStringLiteral("\\Fichiers");
}

// ---- One workstation ----

// The text a write stores, by which it is found again: the mark of the run, the workstation's seed and
// the write's rank ("F20 2031 17").
QString texteEcriture(const QString& marque, unsigned graine, int k) {
    return QStringLiteral("%1 %2 %3").arg(marque).arg(graine).arg(k);
}

// One write, as its window makes it; its new key, or nothing when the data function refused it (the reason
// in `refus`).
std::optional<long long> ecrit(Sorte sorte, int k, unsigned graine, const QDate& premierJour, const QString& texte,
                               long long patient, std::mt19937& alea, QString& refus) {
    const common::NumeroPatient numero = testsupport::NumeroPatientTest(patient);
    const platform::Currency montant = platform::Currency::fromDouble(
        double(std::uniform_int_distribution<int>(1000, 20000)(alea)) / 100.0);
    switch (sorte) {
    case Sorte::Acte: {
        acts::ActeSaisi a;
        a.dateSoin = QStringLiteral("15/03/2024");
        a.praticien = QStringLiteral("01");
        a.libelle = texte;
        a.codeSS = QStringLiteral("SC");
        a.coefficient = QStringLiteral("12");
        a.montant = montant;
        a.dents = QString::number(11 + std::uniform_int_distribution<int>(0, 7)(alea));
        a.patient = numero;
        a.pratEnCours = QStringLiteral("01");
        a.heure = QStringLiteral("101500");
        const acts::ResultatActe r = acts::EnregistreActe(a, std::nullopt);
        if (!r.enregistre) {
            refus = QStringLiteral("acte non enregistré");
            return std::nullopt;
        }
        return r.numActe;
    }
    case Sorte::Reglement: {
        acts::SaisieReglement s;
        s.dateSoin = QStringLiteral("15/03/2024");
        s.dateDepot = acts::MasqueDateVide;
        s.compte = QStringLiteral("01");
        s.praticien = QStringLiteral("01");
        s.libelle = texte;
        s.nomPayeur = QStringLiteral("PATIENT%1").arg(patient);
        s.prenomPayeur = QStringLiteral("Jean");
        s.montant = montant;
        s.mode = std::uniform_int_distribution<int>(0, 4)(alea);
        const acts::PatientReglement p{numero, QStringLiteral("PATIENT%1").arg(patient), QStringLiteral("Jean")};
        if (const auto verifie = acts::VerifieReglement(s, true); !verifie) {
            refus = verifie.refus().texte();
            return std::nullopt;
        }
        return acts::EnregistreReglement(s, p).numReglement;
    }
    case Sorte::Commentaire: {
        acts::SaisieCommentaire s;
        s.date = QStringLiteral("15/03/2024");
        s.praticien = QStringLiteral("01");
        s.texte = texte;
        const std::vector<long long> numeros = acts::EnregistreNouveauCommentaire(s, numero);
        if (numeros.size() != 1) {
            refus = QStringLiteral("commentaire en %1 lignes").arg(numeros.size());
            return std::nullopt;
        }
        return numeros.front();
    }
    case Sorte::RendezVous: {
        // The workstation's own chair (its seed's rank), its k-th quarter of hour from 8:00 of the run's first
        // day, 40 a day: no two workstations, nor two runs, ask for one time.
        appointments::carnet::RendezVous r;
        r.Nom = texte;
        r.Prenom = QStringLiteral("Jean");
        r.NumPatient = numero;
        r.Date1 = premierJour.addDays(k / 40);
        r.HeureDebut = QTime(8, 0).addSecs(60 * 15 * (k % 40));
        r.HeureFin = r.HeureDebut.addSecs(60 * 15);
        r.NumPraticien = QStringLiteral("01");
        r.Fauteuil = int(graine - kGraine) + 1;
        const appointments::carnet::AjoutRDV a = appointments::carnet::AjouteRDV(r);
        if (a.resultat != appointments::carnet::AjoutRDV::Ajoute || !a.RefRDV) {
            refus = a.resultat == appointments::carnet::AjoutRDV::Occupe ? QStringLiteral("créneau occupé")
                                                                         : QStringLiteral("patient disparu");
            return std::nullopt;
        }
        return *a.RefRDV;
    }
    }
    return std::nullopt;
}

int poste(const QStringList& a) {
    const QString racine = a[2], programme = a[3], marque = a[6];
    const unsigned graine = a[4].toUInt();
    const int ecritures = a[5].toInt();
    const QDate premierJour = QDate::fromString(a[7], Qt::ISODate);
    platform::ui::ScriptedServices services;
    platform::ui::setServices(&services);
    poseChemins(racine, programme);
    common::ServeBasesDuCabinet();  // on the practice's server when MOLVEX_SERVEUR names one
    // The workstation's databases open, as the program holds them once started.
    std::vector<Database> ouvertes;
    for (const QString& base : {Bases::Actes(), Bases::Patient(), Bases::Reglements(), Bases::Recette(),
                                Bases::Commentaires(), Bases::CarnetRDV(), Bases::RelancesKorsa()})
        ouvertes.emplace_back(base);
    ouvertes.front().scalar(QStringLiteral("SELECT count(*) FROM Actes"));
    std::printf("pret\n");
    std::fflush(stdout);
    std::string depart;
    if (!std::getline(std::cin, depart)) return 3;

    std::mt19937 alea(graine);
    const qint64 debut = QDateTime::currentMSecsSinceEpoch() * 1000;
    QElapsedTimer depuis;
    depuis.start();
    QElapsedTimer t;
    for (int k = 0; k < ecritures; ++k) {
        const Sorte sorte = Sorte(std::uniform_int_distribution<int>(0, 3)(alea));
        const long long patient = std::uniform_int_distribution<long long>(1, kPatients)(alea);
        const QString texte = texteEcriture(marque, graine, k);
        QString refus;
        t.start();
        try {
            const std::optional<long long> cle = ecrit(sorte, k, graine, premierJour, texte, patient, alea, refus);
            const long long us = t.nsecsElapsed() / 1000;
            if (cle)
                std::printf("ok %s %lld %lld %s\n", nomSorte(sorte), *cle, us, qPrintable(texte));
            else
                std::printf("refus autre %lld %s\n", us, qPrintable(refus.simplified()));
        } catch (const DbError& e) {
            const long long us = t.nsecsElapsed() / 1000;
            const bool occupe = e.number() == DbError::LockedByOther || e.number() == DbError::Locked;
            std::printf("refus %s %lld %ld %s\n", occupe ? "occupe" : "autre", us, e.number(),
                        qPrintable(e.description().simplified()));
        }
    }
    std::printf("fin %lld %lld\n", debut, debut + depuis.nsecsElapsed() / 1000);
    std::fflush(stdout);
    platform::ui::setServices(nullptr);
    return 0;
}

// ---- The benchmark ----

struct Ecriture {
    Sorte sorte;
    long long cle;
    QString texte;
};

struct Resultat {
    int postes = 0, faites = 0, occupees = 0, autres = 0, retrouvees = 0, echecsPostes = 0, soldesFaux = 0;
    double secondes = 0, medianeMs = 0, p99Ms = 0;
    std::map<QString, int> raisons;  // each refusal's reason, counted
    std::map<Sorte, std::vector<double>> parSorte;  // the times of the writes done, by kind
    double parSeconde() const { return secondes > 0 ? faites / secondes : 0; }
};

// The stored text of each key of a kind of write.
std::map<long long, QString> stockees(Sorte sorte) {
    struct Ou {
        QString base, sql;
    };
    const Ou ou = [&]() -> Ou {
        switch (sorte) {
        case Sorte::Acte: return {Bases::Actes(), QStringLiteral("SELECT NumActe, Libellé FROM Actes")};
        case Sorte::Reglement: return {Bases::Reglements(), QStringLiteral("SELECT NumReglement, Libellé FROM Règlements")};
        case Sorte::Commentaire:
            return {Bases::Commentaires(), QStringLiteral("SELECT NumCommentaire, Libellé FROM Commentaires")};
        case Sorte::RendezVous: return {Bases::CarnetRDV(), QStringLiteral("SELECT RefRDV, Nom FROM RDV")};
        }
        return {};
    }();
    std::map<long long, QString> m;
    Database(ou.base).forEachRow(ou.sql, {}, [&](const platform::db::Row& r) {
        m[r.value(0).toLong()] = r.text(1).trimmed();
    });
    return m;
}

Resultat lance(const QString& programme, const QString& racine, int postes, int ecritures, const QString& marque,
               const QDate& premierJour) {
    Resultat r;
    r.postes = postes;
    std::vector<std::unique_ptr<QProcess>> p;
    for (int i = 0; i < postes; ++i) {
        p.push_back(std::make_unique<QProcess>());
        p.back()->start(programme, {QStringLiteral("--poste"), racine, dossierPoste(racine, i + 1),
                                    QString::number(kGraine + unsigned(i)), QString::number(ecritures), marque,
                                    premierJour.toString(Qt::ISODate)});
    }
    for (auto& q : p)
        while (!q->canReadLine() && q->state() != QProcess::NotRunning) q->waitForReadyRead(60000);
    // Every workstation is told to start before any is waited for: QProcess writes to a child only while
    // the caller waits on that child.
    for (auto& q : p) {
        if (q->readLine().trimmed() != "pret") continue;
        q->write("go\n");
        q->waitForBytesWritten(60000);
        q->closeWriteChannel();
    }
    std::vector<double> durees;
    std::vector<Ecriture> faites;
    for (auto& q : p) {
        q->waitForFinished(600000);
        if (q->exitStatus() != QProcess::NormalExit || q->exitCode() != 0) {
            ++r.echecsPostes;
            std::fprintf(stderr, "poste en échec (%d) : %s\n", q->exitCode(), q->readAllStandardError().constData());
        }
    }
    // From the first workstation's start to the last write of the workstation that ended last.
    qint64 premier = 0, dernier = 0;
    for (auto& q : p)
        for (const QByteArray& brute : q->readAllStandardOutput().split('\n')) {
            const QString l = QString::fromUtf8(brute);
            const QStringList c = l.split(u' ');
            if (c.size() >= 5 && c[0] == QLatin1String("ok")) {
                const Sorte s = c[1] == QLatin1String("acte")        ? Sorte::Acte
                                : c[1] == QLatin1String("reglement") ? Sorte::Reglement
                                : c[1] == QLatin1String("rdv")       ? Sorte::RendezVous
                                                                     : Sorte::Commentaire;
                faites.push_back({s, c[2].toLongLong(), l.section(u' ', 4)});
                durees.push_back(c[3].toLongLong() / 1000.0);
                r.parSorte[s].push_back(durees.back());
            } else if (c.size() == 3 && c[0] == QLatin1String("fin")) {
                premier = premier == 0 ? c[1].toLongLong() : std::min(premier, c[1].toLongLong());
                dernier = std::max(dernier, c[2].toLongLong());
            } else if (c.size() >= 3 && c[0] == QLatin1String("refus")) {
                (c[1] == QLatin1String("occupe") ? r.occupees : r.autres)++;
                ++r.raisons[l.section(u' ', 3)];
            }
        }
    r.secondes = double(dernier - premier) / 1e6;
    r.faites = int(faites.size());
    std::sort(durees.begin(), durees.end());
    if (!durees.empty()) {
        r.medianeMs = durees[durees.size() / 2];
        r.p99Ms = durees[std::min(durees.size() - 1, durees.size() * 99 / 100)];
    }
    // Every write reported done, looked for under its key with its own text.
    std::map<Sorte, std::map<long long, QString>> lues;
    for (Sorte s : {Sorte::Acte, Sorte::Reglement, Sorte::Commentaire, Sorte::RendezVous}) lues[s] = stockees(s);
    std::set<std::pair<int, long long>> vues;
    for (const Ecriture& e : faites) {
        const auto& m = lues[e.sorte];
        const auto trouvee = m.find(e.cle);
        if (trouvee != m.end() && trouvee->second.startsWith(e.texte) && vues.insert({int(e.sorte), e.cle}).second)
            ++r.retrouvees;
    }
    // Every balance as its lines make it (the patients began at 0).
    Database actes(Bases::Actes()), reglements(Bases::Reglements());
    const QHash<long long, platform::Currency> soldes = common::CalculeSoldesDesLignes(actes, reglements);
    Database(Bases::Patient()).forEachRow(QStringLiteral("SELECT Cptid, MontantHis FROM TabPat"), {},
                                          [&](const platform::db::Row& l) {
                                              const auto stocke = common::LitMontant(l.text(1));
                                              if (!stocke || *stocke != soldes.value(l.value(0).toLong()))
                                                  ++r.soldesFaux;
                                          });
    return r;
}

// A practice of 200 patients under `racine`, with the program folders of 20 workstations.
void generePratique(const QString& racine) {
    schema::PracticeSetup setup;
    setup.folders = {dossierPoste(racine, 1), racine};
    schema::createPractice(setup);
    for (int i = 2; i <= kPostesMax; ++i) {
        schema::PracticeSetup poste;
        poste.folders = {dossierPoste(racine, i), racine};
        poste.workstationOnly = true;
        schema::createPractice(poste);
    }
    poseChemins(racine, dossierPoste(racine, 1));
    banc::ajoutePatientsNumerotes(kPatients);
}

std::vector<Resultat> moteur(const QString& programme, const QString& racine, const QString& lettre, int ecritures,
                             const std::vector<int>& comptes) {
    QElapsedTimer t;
    t.start();
    generePratique(racine);
    Database::releaseAll();
    std::printf("%s: practice of %d patients and %d workstations ready in %.1f s\n", qPrintable(lettre), kPatients,
                kPostesMax, t.elapsed() / 1000.0);
    std::vector<Resultat> resultats;
    QDate premierJour(2024, 3, 18);
    for (int postes : comptes) {
        resultats.push_back(
            lance(programme, racine, postes, ecritures, lettre + QString::number(postes), premierJour));
        premierJour = premierJour.addDays(1 + ecritures / 40);
        const Resultat& r = resultats.back();
        std::printf("  %2d workstations: %d done in %.1f s, %d found stored; median ms by kind:", postes, r.faites,
                    r.secondes, r.retrouvees);
        for (auto [sorte, d] : r.parSorte) {
            std::sort(d.begin(), d.end());
            std::printf(" %s %.1f", nomSorte(sorte), d[d.size() / 2]);
        }
        std::printf("\n");
        std::fflush(stdout);
        Database::releaseAll();
    }
    return resultats;
}

const char* tenu(bool b) { return b ? "met" : "MISSED"; }

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QStringList a = app.arguments();
    if (a.size() == 8 && a[1] == QLatin1String("--poste")) return poste(a);
    int ecritures = 100;
    std::vector<int> comptes{1, 2, 5, 10, 20};
    for (int i = 1; i + 1 < a.size(); i += 2) {
        if (a[i] == QLatin1String("--ecritures")) ecritures = std::max(1, a[i + 1].toInt());
        if (a[i] == QLatin1String("--postes")) {
            comptes.clear();
            for (const QString& n : a[i + 1].split(u','))
                comptes.push_back(std::clamp(n.toInt(), 1, kPostesMax));
        }
    }

    QTemporaryDir racine;
    qputenv("MOLVEX_ROOT", racine.path().toUtf8());
    platform::ui::ScriptedServices services;
    services.setFailureHandler([](const QString& m) { std::fprintf(stderr, "%s\n", qPrintable(m)); });
    platform::ui::setServices(&services);
    const QString programme = QCoreApplication::applicationFilePath();

    std::printf("%d writes per workstation (acts, payments, comments, appointments), back to back\n", ecritures);
    const std::vector<Resultat> fichiers = moteur(programme, QStringLiteral("C:\\CabinetF"), QStringLiteral("F"), ecritures, comptes);
    std::vector<Resultat> serveur;
    if (testsupport::surServeur()) {
        testsupport::BaseServeur base;
        base.sert(QStringLiteral("C:\\CabinetS\\Fichiers"));
        serveur = moteur(programme, QStringLiteral("C:\\CabinetS"), QStringLiteral("S"), ecritures, comptes);
    } else {
        std::printf("no server named (MOLVEX_TEST_SERVEUR): the files only\n");
    }

    std::printf("\n%-7s %-5s %8s %9s %9s %7s %7s %7s %7s %9s\n", "engine", "ws", "writes/s", "median ms", "p99 ms",
                "done", "found", "busy", "other", "bal. off");
    auto ligne = [](const char* m, const Resultat& r) {
        std::printf("%-7s %-5d %8.1f %9.1f %9.1f %7d %7d %7d %7d %9d\n", m, r.postes, r.parSeconde(), r.medianeMs,
                    r.p99Ms, r.faites, r.retrouvees, r.occupees, r.autres, r.soldesFaux);
    };
    for (size_t i = 0; i < fichiers.size(); ++i) {
        ligne("files", fichiers[i]);
        if (i < serveur.size()) ligne("server", serveur[i]);
    }
    for (const std::vector<Resultat>* rs : {&fichiers, static_cast<const std::vector<Resultat>*>(&serveur)})
        for (const Resultat& r : *rs)
            for (const auto& [raison, n] : r.raisons)
                std::printf("refused on %s at %d: %d x %s\n", rs == &fichiers ? "the files" : "the server", r.postes, n,
                            qPrintable(raison));
    if (!serveur.empty()) {
        bool rienPerdu = true, rienOccupe = true;
        for (const Resultat& r : serveur) {
            rienPerdu = rienPerdu && r.retrouvees == r.faites && r.soldesFaux == 0 && r.echecsPostes == 0;
            rienOccupe = rienOccupe && r.occupees == 0;
        }
        const Resultat& f20 = fichiers.back();
        const Resultat& s20 = serveur.back();
        const double rapport = f20.parSeconde() > 0 ? s20.parSeconde() / f20.parSeconde() : 0;
        std::printf("\nserver: every write done found stored and every balance whole at every count (%s); none "
                    "refused as busy (%s)\n",
                    tenu(rienPerdu), tenu(rienOccupe));
        std::printf("server at %d workstations: %.1f times the files' writes a second (bound 5 at 20: %s); 99%% of the "
                    "writes within %.1f ms (bound 100 ms: %s)\n",
                    s20.postes, rapport, tenu(rapport >= 5), s20.p99Ms, tenu(s20.p99Ms < 100));
    }
    std::fflush(stdout);
    platform::ui::setServices(nullptr);
    return 0;
}
