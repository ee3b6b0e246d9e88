/*
 * Points MOLVEX_ROOT, which the whole process shares, at a new temporary folder until destruction,
 * so overlapping instances must end in reverse order.
 */
#include "tests/support/TempRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

TempRoot::TempRoot() : dir_(std::make_unique<QTemporaryDir>()) {
    // qgetenv returns empty for both unset and empty variables; this flag separates them.
    hadPrevious_ = qEnvironmentVariableIsSet("MOLVEX_ROOT");
    previous_ = qgetenv("MOLVEX_ROOT");
    qputenv("MOLVEX_ROOT", dir_->path().toUtf8());
    if (surServeur()) serveur_ = std::make_unique<BaseServeur>();
}

TempRoot::~TempRoot() {
    // Reset here, since members are destroyed only after this body, when MOLVEX_ROOT has already
    // changed back.
    serveur_.reset();
    if (hadPrevious_)
        qputenv("MOLVEX_ROOT", previous_);
    else
        qunsetenv("MOLVEX_ROOT");
}

QString TempRoot::root() const { return dir_->path(); }

QString TempRoot::native(const QString& relative) const { return dir_->path() + "/" + relative; }

void TempRoot::writeFile(const QString& relative, const QByteArray& content) const {
    const QString path = native(relative);
    // QFile creates no folders: "c/a/b.txt" needs <root>/c/a first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(content);
}

}  // namespace testsupport
