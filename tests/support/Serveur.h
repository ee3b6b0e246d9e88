#pragma once
// The server the suite runs on a second time (test.sh). MOLVEX_TEST_SERVEUR names its template database,
// in libpq's form ("host=<socket folder> port=5432 dbname=<template> user=<role>"). When it is set, every
// temporary root (TempRoot.h) has a database of its own on that server, copied from the template or from a
// practice model (Modele.h), serves its data folder "C:\Molvex\Fichiers" from it (the workstation's own
// databases staying files), and names it in MOLVEX_SERVEUR for the second processes the test starts.
#include "platform/db/Server.h"

#include <QString>
#include <optional>

namespace testsupport {

QString variableServeurDeTest();
// The template's connection; nothing when the suite runs on the files.
std::optional<platform::db::ServerConnection> serveurDeTest();
bool surServeur();
// The same server's maintenance database, to make and drop databases.
platform::db::ServerConnection connexionAdministration();
// The server's administrator, for the tests that make a practice's role and database as the installer
// does: MOLVEX_TEST_ADMINISTRATION when it names one (test.sh names the cluster's own, the tests' role
// having no more rights than it needs), else the maintenance database as above.
platform::db::ServerConnection connexionAdministrateur();

// The database of the current temporary root, if the suite runs on the server.
class BaseServeur;
BaseServeur* baseServeurCourante();

// A database of the test's own on the server, copied from a template, and the data folder served from it.
class BaseServeur {
public:
    explicit BaseServeur(const QString& modele = QString());
    ~BaseServeur();
    BaseServeur(const BaseServeur&) = delete;
    BaseServeur& operator=(const BaseServeur&) = delete;

    const platform::db::ServerConnection& connexion() const { return connexion_; }
    // Made again as a copy of another template (a practice model); the handles of the old one are released.
    void recopie(const QString& modele);
    // Serves the data folder from this database (again, after a model was made in another root); another
    // data folder given ("D:\Cabinet\Fichiers") is served from now on in place of the first.
    void sert(const QString& dossier = QString());

private:
    platform::db::ServerConnection connexion_;
    QString dossier_ = QStringLiteral("C:\\Molvex\\Fichiers");
    BaseServeur* precedente_ = nullptr;
    QByteArray variablePrecedente_;
    bool avaitVariable_ = false;
};

}  // namespace testsupport
