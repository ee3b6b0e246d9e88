/*
 * Lets an imaging branch run with no real other program: starts go to scripted services, window
 * and link calls to a recording double, and the main window is replaced by plain link ends. SetUp
 * reaches the code under test through global pointers and shortened global waits. Its start
 * handler then turns a recorded start into a result, a window or a conversation server, looked up
 * in maps that a test fills beforehand. A test next builds a context, runs a branch and reads back
 * the starts and the typed keys. TearDown clears the global pointers before their targets are
 * destroyed.
 */
#pragma once
// A practice, scripted services, the recording double of the other programs and a stand-in main window
// whose link ends are plain ones, for the imaging branches that drive another program.
#include "common/programme/FenetrePrincipale.h"
#include "imaging/AutresProgrammes.h"
#include "imaging/Lancement.h"
#include "platform/ui/RecordingPrograms.h"
#include "platform/ui/ScriptedServices.h"
#include "tests/support/PracticeTest.h"

#include <QMap>

namespace imagingtest {

class FenetreLiens : public common::FenetrePrincipaleInterface {
public:
    common::LienDde text1, text3, antecedants, nomH, prenomH;
    // The states asked of the window, in call order, so a test can check the sequence and not just
    // the last one.
    QList<int> etats;
    common::LienDde& lienText3() override { return text3; }
    common::LienDde& lienImagerie(common::ControleLien c) override {
        switch (c) {
            case common::ControleLien::Text1: return text1;
            case common::ControleLien::Text3: return text3;
            case common::ControleLien::Antecedants: return antecedants;
            case common::ControleLien::NomH: return nomH;
            case common::ControleLien::PrenomH: return prenomH;
        }
        // Reached only by a value outside the five cases; a reference must still be returned.
        return text3;
    }
    void EtatFenetrePrincipale(int etat) override { etats << etat; }
};

class Programmes : public testsupport::PracticeTest {
protected:
    std::optional<testsupport::ServicesScriptes> bureau;
    platform::ui::ScriptedServices* services = nullptr;
    platform::ui::RecordingPrograms autres;
    std::optional<FenetreLiens> fenetre;
    // What a start gives, by the end of the program's path (case-blind); a start that opens a window.
    QMap<QString, platform::ui::StartResult> resultats;
    QMap<QString, QString> fenetresOuvertes;
    QMap<QString, std::pair<QString, QString>> serveursDemarres;  // program -> (application, topic)

    void SetUp() override {
        PracticeTest::SetUp();
        bureau.emplace([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        services = &bureau->services();
        fenetre.emplace();
        platform::ui::setOtherPrograms(&autres);
        common::FenetrePrincipale = &*fenetre;
        auto& e = imaging::Attentes();
        e.fenetre = {5, std::chrono::milliseconds(200), std::chrono::milliseconds(5)};
        e.conversation = {5, std::chrono::milliseconds(200), std::chrono::milliseconds(5)};
        e.reponse = {4, std::chrono::milliseconds(100), std::chrono::milliseconds(5)};
        // The maps are read at each start, not copied here, so entries added after SetUp count. A
        // fixed result returns at once: that program opens no window and no server. If several
        // keys end the same path, the first in the map's key order gives the result.
        services->setStartResultHandler([this](const platform::ui::ScriptedServices::Start& s) {
            for (auto it = resultats.cbegin(); it != resultats.cend(); ++it)
                if (s.program.endsWith(it.key(), Qt::CaseInsensitive)) return it.value();
            // No early return here: a program may open several windows and also get its servers
            // below.
            for (auto it = fenetresOuvertes.cbegin(); it != fenetresOuvertes.cend(); ++it)
                if (s.program.endsWith(it.key(), Qt::CaseInsensitive)) autres.openWindow(it.value());
            for (auto it = serveursDemarres.cbegin(); it != serveursDemarres.cend(); ++it)
                if (s.program.endsWith(it.key(), Qt::CaseInsensitive))
                    autres.addDdeServer(it.value().first, it.value().second);
            // A program absent from the maps counts as started but shows nothing, which is how a
            // test gets one that never answers.
            return platform::ui::StartResult::Started;
        });
    }
    void TearDown() override {
        // The pointers go first, since the window and the double's users must not be reachable
        // once the optionals are reset.
        common::FenetrePrincipale = nullptr;
        platform::ui::setOtherPrograms(nullptr);
        fenetre.reset();
        bureau.reset();
        PracticeTest::TearDown();
    }

    // The number and its text come from the same argument, so they cannot disagree. The defaults
    // give patient 123 BLANC Lucie with practitioner 01.
    imaging::ContexteLancement contexte(int choix, const QString& dossier = QStringLiteral("c:\\"), long long numero = 123,
                                        const QString& nom = QStringLiteral("BLANC"),
                                        const QString& prenom = QStringLiteral("Lucie")) const {
        imaging::ContexteLancement c;
        c.valeurs.choix = choix;
        c.valeurs.dossier = dossier;
        c.numero = numero;
        c.numeroTexte = QString::number(numero);
        c.nomPatient = nom;
        c.prenomPatient = prenom;
        c.codePraticien = QStringLiteral("01");
        return c;
    }

    QStringList programmesDemarres() const {
        QStringList p;
        for (const auto& s : services->starts()) p << s.program;
        return p;
    }
    // The keys typed into a window, in order (the waited sends marked).
    QStringList touches(const QString& fenetre) const {
        QStringList t;
        // The parameter hides the member of the same name. The closing blank is part of the
        // prefix, so "keys Digora x" yields "x" for Digora and nothing for "Dig".
        const QString prefixe = QStringLiteral("keys ") + fenetre + QLatin1Char(' ');
        for (const QString& l : autres.log())
            if (l.startsWith(prefixe)) t << l.mid(prefixe.size());
        return t;
    }
};

}  // namespace imagingtest
