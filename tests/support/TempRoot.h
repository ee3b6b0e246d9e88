#pragma once
// A fresh MOLVEX_ROOT for one test: "C:\..." paths land in a temporary folder removed afterwards. When the
// suite runs on the server (Serveur.h), the data folder "C:\Molvex\Fichiers" is served by a database of the
// test's own, dropped afterwards.
#include "tests/support/Serveur.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    // The native folder standing for the root of the drives ("C:\" is <root>/c).
    QString root() const;
    // Native path of a file under the root, for checks: native("c/Molvex.log").
    QString native(const QString& relative) const;
    // Writes a file (and its folders) under the root.
    void writeFile(const QString& relative, const QByteArray& content) const;
    // The test's database on the server; nullptr when the suite runs on the files.
    BaseServeur* serveur() const { return serveur_.get(); }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<BaseServeur> serveur_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

}  // namespace testsupport
