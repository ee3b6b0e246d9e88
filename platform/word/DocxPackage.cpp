/*
 * Holds a zip package in memory as a list of named parts, through libzip. read fills the list in
 * archive order, setPart replaces a part in place or appends it, and write makes a whole new
 * archive in that order before renaming it over the target. Lookups go through the list and stop
 * at the first part of that name.
 */
#include "platform/word/DocxPackage.h"

#include <zip.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <atomic>
#include <cstdio>

namespace platform::word {

// The earlier parts go before the file is opened, so after a failure the package is empty, not
// half filled.
bool DocxPackage::read(const QString& nativePath, QString* error, const QString& label) {
    const QString nom = label.isEmpty() ? nativePath : label;
    parts_.clear();
    int code = 0;
    const QByteArray path = QFile::encodeName(nativePath);
    zip_t* z = zip_open(path.constData(), ZIP_RDONLY, &code);
    if (!z) {
        if (error)
            *error =
                QFileInfo::exists(nativePath)
                    ? QStringLiteral("Le fichier « %1 » n'est pas un document Word (.docx) lisible.").arg(nom)
                    : QStringLiteral("Le document « %1 » est introuvable.").arg(nom);
        return false;
    }
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0) continue;
        const QString name = QString::fromUtf8(st.name);
        // Folder entries hold no bytes and are not kept, so they are not written back either.
        if (name.endsWith(QLatin1Char('/'))) continue;
        QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        // A part shorter than its announced size fails the whole read; an empty part passes, as 0
        // bytes are asked for and 0 read.
        const bool ok = f && zip_fread(f, bytes.data(), st.size) == zip_int64_t(st.size);
        if (f) zip_fclose(f);
        if (!ok) {
            zip_discard(z);
            parts_.clear();
            if (error)
                *error =
                    QStringLiteral("Le document « %1 » est endommagé (partie %2 illisible).").arg(nom, name);
            return false;
        }
        parts_.push_back({name, std::move(bytes)});
    }
    zip_discard(z);
    return true;
}

bool DocxPackage::write(const QString& nativePath, QString* error, const QString& label) const {
    const QString nom = label.isEmpty() ? nativePath : label;
    const QFileInfo target(nativePath);
    QDir().mkpath(target.absolutePath());
    // A name of this writer's own: two workstations (or two threads) saving one document at once each
    // write their whole copy, and the last rename wins, never a mix nor a failure.
    static std::atomic<unsigned> serie{0};
    // The temporary file lies in the target's own folder because a rename works only within one
    // file system. "lettre.docx" becomes, for example, ".lettre.docx.poste-4211-0.tmp".
    const QString temp = target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                         QStringLiteral(".%1-%2-%3.tmp")
                             .arg(QSysInfo::machineHostName())
                             .arg(QCoreApplication::applicationPid())
                             .arg(serie.fetch_add(1));
    QFile::remove(temp);
    auto fail = [&](zip_t* z) {
        if (z) zip_discard(z);
        QFile::remove(temp);
        if (error) *error = QStringLiteral("Impossible d'enregistrer le document « %1 ».").arg(nom);
        return false;
    };
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) return fail(nullptr);
    for (const Part& p : parts_) {
        // The bytes stay alive until zip_close: the package is const while it writes.
        zip_source_t* src = zip_source_buffer(z, p.bytes.constData(), zip_uint64_t(p.bytes.size()), 0);
        if (!src) return fail(z);
        // Once added, the source belongs to the archive; only when adding fails must it be freed
        // here.
        if (zip_file_add(z, p.name.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(src);
            return fail(z);
        }
    }
    // libzip writes the archive at this point, so a full disk shows up here. After a failed close
    // the archive is still open and must be discarded.
    if (zip_close(z) != 0) return fail(z);
    // rename() replaces the earlier file in one step.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(nativePath).constData()) != 0) {
        // The archive is already closed, so only the temporary file is left to remove.
        QFile::remove(temp);
        if (error) *error = QStringLiteral("Impossible d'enregistrer le document « %1 ».").arg(nom);
        return false;
    }
    return true;
}

bool DocxPackage::has(const QString& name) const {
    for (const Part& p : parts_)
        if (p.name == name) return true;
    return false;
}

// A missing part and an empty one give the same result; has() tells them apart.
QByteArray DocxPackage::part(const QString& name) const {
    for (const Part& p : parts_)
        if (p.name == name) return p.bytes;
    return {};
}

void DocxPackage::setPart(const QString& name, const QByteArray& bytes) {
    for (Part& p : parts_)
        if (p.name == name) {
            p.bytes = bytes;
            return;
        }
    parts_.push_back({name, bytes});
}

QStringList DocxPackage::names() const {
    QStringList out;
    for (const Part& p : parts_) out << p.name;
    return out;
}

}  // namespace platform::word
