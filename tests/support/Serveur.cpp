/*
 * Gives a test a throwaway database on the server named by the environment and serves the data
 * folder from it. Construction copies a template, publishes the connection in MOLVEX_SERVEUR and
 * becomes the current instance; destruction undoes this. Instances must end in the reverse order
 * of their creation, since each puts back the pointer and the variable it found.
 */
#include "tests/support/Serveur.h"

#include "common/donnees/Bases.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QUuid>

#include <unistd.h>

namespace testsupport {

using platform::db::ServerConnection;

QString variableServeurDeTest() { return QStringLiteral("MOLVEX_TEST_SERVEUR"); }

std::optional<ServerConnection> serveurDeTest() {
    const QString texte = qEnvironmentVariable("MOLVEX_TEST_SERVEUR");
    if (texte.trimmed().isEmpty()) return std::nullopt;
    QString pourquoi;
    auto s = ServerConnection::fromText(texte, &pourquoi);
    // A text that is set but unreadable ends the program: returning nothing would make
    // surServeur() false and run the tests on the files.
    if (!s) qFatal("MOLVEX_TEST_SERVEUR : %s", qPrintable(pourquoi));
    return s;
}

bool surServeur() { return serveurDeTest().has_value(); }

ServerConnection connexionAdministration() {
    // Call only when surServeur() is true: the optional is dereferenced unchecked.
    ServerConnection s = *serveurDeTest();
    // PostgreSQL refuses to drop the database a session is connected to, so the session opens on
    // another one.
    s.database = QStringLiteral("postgres");
    return s;
}

ServerConnection connexionAdministrateur() {
    const QString texte = qEnvironmentVariable("MOLVEX_TEST_ADMINISTRATION");
    if (texte.trimmed().isEmpty()) return connexionAdministration();
    QString pourquoi;
    const auto admin = ServerConnection::fromText(texte, &pourquoi);
    if (!admin) qFatal("MOLVEX_TEST_ADMINISTRATION : %s", qPrintable(pourquoi));
    return *admin;
}

namespace {
BaseServeur* courante = nullptr;
}

BaseServeur* baseServeurCourante() { return courante; }

BaseServeur::BaseServeur(const QString& modele) {
    connexion_ = *serveurDeTest();
    const QString gabarit = modele.isEmpty() ? connexion_.database : modele;
    // Process 4321 gets "essai_4321_" and 12 random hexadecimal digits, which tell apart the
    // successive databases of one process.
    connexion_.database = QStringLiteral("essai_%1_%2")
                              .arg(getpid())
                              .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    platform::db::createServerDatabase(connexionAdministration(), connexion_.database, gabarit);
    // Kept apart from the value, so that the destructor unsets a variable that was absent rather
    // than leaving it empty.
    avaitVariable_ = qEnvironmentVariableIsSet("MOLVEX_SERVEUR");
    variablePrecedente_ = qgetenv("MOLVEX_SERVEUR");
    qputenv("MOLVEX_SERVEUR", connexion_.text().toUtf8());
    sert();
    precedente_ = courante;
    courante = this;
}

BaseServeur::~BaseServeur() {
    courante = precedente_;
    platform::db::Database::releaseAll();
    platform::db::serveFolder(dossier_, std::nullopt);
    try {
        platform::db::dropServerDatabase(connexionAdministration(), connexion_.database);
    } catch (const platform::db::DbError&) {
        // A database left on the test's cluster goes with it.
    }
    if (avaitVariable_)
        qputenv("MOLVEX_SERVEUR", variablePrecedente_);
    else
        qunsetenv("MOLVEX_SERVEUR");
}

// The name stays the same through the copy, so MOLVEX_SERVEUR remains right for second processes.
void BaseServeur::recopie(const QString& modele) {
    platform::db::Database::releaseAll();
    platform::db::dropServerDatabase(connexionAdministration(), connexion_.database);
    try {
        platform::db::createServerDatabase(connexionAdministration(), connexion_.database, modele);
    } catch (const platform::db::DbError&) {
        // A model gone from the server (its folder kept from another cluster): the test's database is made
        // again from the template, for the caller to make its practice there.
        platform::db::createServerDatabase(connexionAdministration(), connexion_.database, serveurDeTest()->database);
        sert();
        throw;
    }
    sert();
}

void BaseServeur::sert(const QString& dossier) {
    // Case is ignored: "c:\molvex\fichiers" is the starting folder and is simply served again.
    // Remembering a new folder lets the destructor withdraw the right one.
    if (!dossier.isEmpty() && dossier.compare(dossier_, Qt::CaseInsensitive) != 0) {
        platform::db::serveFolder(dossier_, std::nullopt);
        dossier_ = dossier;
    }
    platform::db::serveFolder(dossier_, connexion_, common::BasesEnFichiers());
}

}  // namespace testsupport
