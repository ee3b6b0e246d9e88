// The hand-over of a PDF to the workstation's print system: what its commands answer is told in the
// user's words, the scheduler asked before a refusal is named and a stopped queue after a job is taken;
// the commands' own text goes to the trace. Every route to a printer ends there and tells the same: a PDF
// handed over, what the printer object draws (reports, forms, lists) and a document of the word processor.
#include "platform/core/Trace.h"
#include "platform/print/PrintCommand.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"
#include "platform/ui/ScriptedServices.h"
#include "platform/word/DocxBuilder.h"
#include "platform/word/WordDocument.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

using platform::print::CommandAnswer;
using Outcome = CommandAnswer::Outcome;

CommandAnswer fini(int code, const char* texte) { return {Outcome::Finished, code, QString::fromUtf8(texte)}; }

// The print system as a test plays it: each command line's answer, and the lines asked, in order. The file
// handed to lp stands as "<pdf>" in the lines, whichever route wrote it; its first bytes are kept.
class PosteImpression {
public:
    explicit PosteImpression(std::map<QString, CommandAnswer> reponses) : reponses_(std::move(reponses)) {
        platform::print::setPrintCommandRunner([this](const QString& programme, const QStringList& arguments) {
            QStringList args = arguments;
            if (programme == QLatin1String("lp") && !args.isEmpty()) {
                QFile f(args.last());
                debutsFichiers << (f.open(QIODevice::ReadOnly) ? f.read(5) : QByteArray());
                args.last() = QStringLiteral("<pdf>");
            }
            const QString ligne = (QStringList{programme} + args).join(QLatin1Char(' '));
            demandes << ligne;
            const auto it = reponses_.find(ligne);
            return it != reponses_.end() ? it->second : CommandAnswer{Outcome::NotFound, 0, {}};
        });
        platform::setTrace([this](const QString& t) { traces << t; });
    }
    ~PosteImpression() {
        platform::print::setPrintCommandRunner({});
        platform::setTrace(nullptr);
    }
    QStringList demandes, traces;
    QList<QByteArray> debutsFichiers;

private:
    std::map<QString, CommandAnswer> reponses_;
};

const QString kLp = QStringLiteral("lp -n 1 -- <pdf>");
const CommandAnswer kEnMarche = fini(0, "scheduler is running");

}  // namespace

TEST(ImpressionPdf, EachAnswerOfThePrintSystemIsToldInFrenchAfterAskingTheSchedulerOrTheQueue) {
    struct Cas {
        const char* nom;
        std::map<QString, CommandAnswer> reponses;
        bool confie;
        const char* message;
        QStringList demandes;
    };
    const QString lpstatR = QStringLiteral("lpstat -r");
    const Cas cas[] = {
        {"imprimé",
         {{kLp, fini(0, "request id is Accueil-12 (1 file(s))")},
          {QStringLiteral("lpstat -p Accueil"), fini(0, "printer Accueil is idle.  enabled since Tue 02 Jan 2024")}},
         true,
         "",
         {kLp, QStringLiteral("lpstat -p Accueil")}},
        {"file arrêtée, le nom de la file avec des tirets",
         {{kLp, fini(0, "request id is Salle-de-soins-3 (1 file(s))")},
          {QStringLiteral("lpstat -p Salle-de-soins"),
           fini(0, "printer Salle-de-soins disabled since Tue 02 Jan 2024 -\n\tPaused")}},
         true,
         "L'imprimante « Salle-de-soins » est arrêtée : le document attend qu'elle soit remise en marche.",
         {kLp, QStringLiteral("lpstat -p Salle-de-soins")}},
        {"file arrêtée, trouvée par la destination par défaut",
         {{kLp, fini(0, "")},
          {QStringLiteral("lpstat -d"), fini(0, "system default destination: Accueil")},
          {QStringLiteral("lpstat -p Accueil"), fini(0, "printer Accueil disabled since Tue 02 Jan 2024 -")}},
         true,
         "L'imprimante « Accueil » est arrêtée : le document attend qu'elle soit remise en marche.",
         {kLp, QStringLiteral("lpstat -d"), QStringLiteral("lpstat -p Accueil")}},
        {"file dont l'état ne se lit pas : le document est confié sans autre mot",
         {{kLp, fini(0, "request id is Accueil-4 (1 file(s))")},
          {QStringLiteral("lpstat -p Accueil"), fini(1, "lpstat: Scheduler Not Responding")}},
         true,
         "",
         {kLp, QStringLiteral("lpstat -p Accueil")}},
        {"aucune imprimante par défaut",
         {{kLp, fini(1, "lp: Error - No default destination.")}, {lpstatR, kEnMarche}},
         false,
         "Aucune imprimante n'est choisie par défaut sur ce poste.",
         {kLp, lpstatR}},
        {"service d'impression arrêté",
         {{kLp, fini(1, "lp: Error - No default destination.")}, {lpstatR, fini(1, "scheduler is not running")}},
         false,
         "Le service d'impression de ce poste est arrêté : aucun document ne peut être imprimé avant qu'il soit "
         "redémarré.",
         {kLp, lpstatR}},
        {"imprimante inconnue",
         {{kLp, fini(1, "lp: The printer or class does not exist.")}, {lpstatR, kEnMarche}},
         false,
         "L'imprimante choisie pour ce poste n'existe plus.",
         {kLp, lpstatR}},
        {"file qui refuse les travaux",
         {{kLp, fini(1, "lp: Destination \"Accueil\" is not accepting jobs.")}, {lpstatR, kEnMarche}},
         false,
         "L'imprimante « Accueil » est arrêtée et n'accepte pas de documents.",
         {kLp, lpstatR}},
        {"service qui ne répond pas",
         {{kLp, fini(1, "lp: Error - Scheduler Not Responding.")}, {lpstatR, {Outcome::TimedOut, 0, {}}}},
         false,
         "Le service d'impression de ce poste ne répond pas.",
         {kLp, lpstatR}},
        {"interdit", {{kLp, fini(1, "lp: Forbidden")}, {lpstatR, kEnMarche}}, false,
         "Ce poste n'a pas le droit d'imprimer sur cette imprimante.", {kLp, lpstatR}},
        {"refusé", {{kLp, fini(1, "lp: something else entirely")}, {lpstatR, kEnMarche}}, false,
         "L'imprimante a refusé le document.", {kLp, lpstatR}},
        {"lp absent", {}, false, "Aucune imprimante n'est installée sur ce poste (commande « lp » introuvable).", {kLp}},
        {"lp sans réponse", {{kLp, {Outcome::TimedOut, 0, {}}}}, false, "L'imprimante n'a pas répondu dans la minute.",
         {kLp}},
    };

    platform::ui::ScriptedServices services;
    services.setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
    platform::ui::setServices(&services);
    QTemporaryDir dossier;
    const QString lettre = dossier.filePath(QStringLiteral("Lettre.docx"));
    {
        platform::word::DocxBuilder b;
        b.paragraph(QStringLiteral("Madame, Monsieur,"));
        QString erreur;
        ASSERT_TRUE(b.save(lettre, &erreur)) << erreur.toStdString();
    }
    platform::word::WordDocument::setPdfConverter([](const QString&, const QString& pdf, QString*) {
        QFile f(pdf);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
    });

    // Each route: whether the document was taken, and what the user was told (the route's own error for a
    // refusal, the message box of a document taken).
    struct Issue {
        bool confie = false;
        QString refus;
    };
    struct Route {
        const char* nom;
        bool ecritLePdf;  // the route writes the PDF it hands over
        bool traitement;  // the word processor's, which tells its refusal itself, naming the document
        std::function<Issue()> imprime;
    };
    const Route routes[] = {
        {"un PDF confié", false, false,
         [] {
             const platform::print::PrintHandOver h =
                 platform::print::handPdfToPrinter(QStringLiteral("/t/lettre.pdf"), 1);
             // The route that hands a PDF tells nothing itself: its callers end through the same telling.
             if (h.handedOver) platform::print::tellHandOverNotice(QStringLiteral("Ordonnance"), h.message);
             return Issue{h.handedOver, h.handedOver ? QString() : h.message};
         }},
        {"ce que dessine l'objet imprimante (états, formulaires, listes)", true, false,
         [] {
             platform::print::Printer p;  // the default printer
             p.setDocumentName(QStringLiteral("Ordonnance"));
             p.print(QStringLiteral("Dr MARTIN"));
             const bool ok = p.endDoc();
             return Issue{ok, ok ? QString() : p.sink().error()};
         }},
        {"un document du traitement de texte", true, true,
         [&] {
             platform::word::WordDocument doc;
             EXPECT_TRUE(doc.open(lettre));
             const bool ok = doc.printOut(1);
             return Issue{ok, ok ? QString() : doc.error()};
         }},
    };
    for (const Cas& c : cas)
        for (const Route& route : routes) {
            SCOPED_TRACE(std::string(c.nom) + ", " + route.nom);
            PosteImpression poste(c.reponses);
            const std::size_t avant = services.shownBoxes().size();
            const QString message = QString::fromUtf8(c.message);
            if (c.confie && !message.isEmpty()) services.expectMsgBox(message);
            if (!c.confie && route.traitement) services.expectMsgBox(message);
            const Issue issue = route.imprime();
            QCoreApplication::processEvents();  // the trace said on the document thread
            EXPECT_TRUE(services.verify());
            EXPECT_EQ(issue.confie, c.confie);
            if (c.confie) {
                // Taken: one box only for a queue that will not print it yet, naming the document.
                ASSERT_EQ(services.shownBoxes().size(), avant + (message.isEmpty() ? 0 : 1));
                if (!message.isEmpty())
                    EXPECT_EQ(services.shownBoxes().back().text,
                              QStringLiteral("Le document « %1 » est confié à l'imprimante.\n")
                                      .arg(route.traitement ? QStringLiteral("Lettre.docx") : QStringLiteral("Ordonnance")) +
                                  message);
            } else if (route.traitement) {
                EXPECT_TRUE(issue.refus.startsWith(QStringLiteral("Le document « Lettre.docx » n'a pas été imprimé : ") +
                                                   message))
                    << issue.refus.toStdString();
            } else {
                EXPECT_EQ(issue.refus, message);
                EXPECT_EQ(services.shownBoxes().size(), avant) << "the caller tells a refusal";
            }
            EXPECT_EQ(poste.demandes, c.demandes);
            // A real PDF reached lp from the routes that write one.
            if (route.ecritLePdf)
                for (const QByteArray& debut : poste.debutsFichiers) EXPECT_EQ(debut, QByteArray("%PDF-"));
            // The commands' own words reach the trace, never the user.
            EXPECT_FALSE(issue.refus.contains(QLatin1String("lp:")));
            const auto lp = c.reponses.find(kLp);
            if (!c.confie && lp != c.reponses.end() && lp->second.outcome == Outcome::Finished)
                EXPECT_TRUE(poste.traces.join(QLatin1Char('\n')).contains(lp->second.output))
                    << poste.traces.join('\n').toStdString();
        }
    platform::word::WordDocument::setPdfConverter({});
    platform::ui::setServices(nullptr);
}

TEST(ImpressionPdf, PrintPdfFileGivesARefusalAsAnErrorAndAStoppedQueueAsANotice) {
    QString error, notice;
    {
        PosteImpression poste({{kLp, fini(0, "request id is Accueil-1 (1 file(s))")},
                               {QStringLiteral("lpstat -p Accueil"), fini(0, "printer Accueil disabled since Tue -")}});
        EXPECT_TRUE(platform::print::printPdfFile(QStringLiteral("/t/lettre.pdf"), 1, &error, &notice));
        EXPECT_TRUE(error.isEmpty());
        EXPECT_TRUE(notice.startsWith(QStringLiteral("L'imprimante « Accueil » est arrêtée")));
    }
    notice.clear();
    {
        PosteImpression poste({{kLp, fini(1, "lp: Error - No default destination.")},
                               {QStringLiteral("lpstat -r"), fini(1, "scheduler is not running")}});
        EXPECT_FALSE(platform::print::printPdfFile(QStringLiteral("/t/lettre.pdf"), 1, &error, &notice));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Le service d'impression de ce poste est arrêté")));
        EXPECT_TRUE(notice.isEmpty());
    }
}

namespace {

// The workstation's own commands: an lp and an lpstat of our own first on the PATH, answering as the real
// ones do and noting how they were called.
class FauxCups {
public:
    FauxCups(const QString& lp, const QString& lpstat) : path_(qgetenv("PATH")) {
        ecrit(QStringLiteral("lp"), lp);
        ecrit(QStringLiteral("lpstat"), lpstat);
        qputenv("PATH", (dir_.path() + QLatin1Char(':')).toUtf8() + path_);
        platform::setTrace([this](const QString& t) { traces << t; });
    }
    ~FauxCups() {
        qputenv("PATH", path_);
        platform::setTrace(nullptr);
    }
    QString fichier(const QString& nom) const { return dir_.filePath(nom); }
    QStringList traces;

private:
    void ecrit(const QString& nom, const QString& script) {
        QFile f(dir_.filePath(nom));
        f.open(QIODevice::WriteOnly);
        f.write(("#!/bin/sh\n" + script + "\n").toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QTemporaryDir dir_;
    QByteArray path_;
};

}  // namespace

TEST(ImpressionPdf, TheWorkstationsCommandsAreRunByArgumentListInTheCLocale) {
    // A job taken: lp gets the copies and the file as arguments, in the C locale, and the queue is asked.
    {
        FauxCups cups(QStringLiteral("printf '%s|%s' \"$*\" \"$LC_ALL\" > \"$(dirname \"$0\")/args\"\n"
                                     "echo 'request id is Accueil-7 (1 file(s))'"),
                      QStringLiteral("echo \"$*\" >> \"$(dirname \"$0\")/lpstat.log\"\n"
                                     "echo 'printer Accueil disabled since Tue 02 Jan 2024 -'"));
        QString error, notice;
        EXPECT_TRUE(platform::print::printPdfFile(QStringLiteral("/tmp/a b.pdf"), 3, &error, &notice))
            << error.toStdString();
        QFile args(cups.fichier(QStringLiteral("args"))), lpstat(cups.fichier(QStringLiteral("lpstat.log")));
        ASSERT_TRUE(args.open(QIODevice::ReadOnly) && lpstat.open(QIODevice::ReadOnly));
        EXPECT_EQ(args.readAll().trimmed(), QByteArray("-n 3 -- /tmp/a b.pdf|C"));
        EXPECT_EQ(lpstat.readAll().trimmed(), QByteArray("-p Accueil"));
        EXPECT_EQ(notice, QStringLiteral("L'imprimante « Accueil » est arrêtée : le document attend qu'elle soit "
                                         "remise en marche."));
    }
    // A refusal: lp's error output is read and traced as it is, the scheduler asked.
    {
        FauxCups cups(QStringLiteral("echo 'lp: Error - No default destination.' >&2\nexit 1"),
                      QStringLiteral("echo 'scheduler is not running'\nexit 1"));
        QString error;
        EXPECT_FALSE(platform::print::printPdfFile(QStringLiteral("/tmp/a.pdf"), 1, &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Le service d'impression de ce poste est arrêté")))
            << error.toStdString();
        EXPECT_TRUE(cups.traces.join(QLatin1Char('\n')).contains(QLatin1String("lp: Error - No default destination.")));
        EXPECT_TRUE(cups.traces.join(QLatin1Char('\n')).contains(QLatin1String("scheduler is not running")));
    }
}
