#pragma once
// The parts of a .docx file (a zip package): read whole at open, written whole, through a temporary
// file renamed over the target, so that a failed save leaves the earlier file as it was.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace platform::word {

class DocxPackage {
public:
    // Reads a package from a native path; false with *error (French) when it is no readable zip. The
    // messages name the file by `label` (the path as the practice writes it, "C:\Molvex\..."), or by
    // its native path when none is given.
    bool read(const QString& nativePath, QString* error, const QString& label = QString());
    // Writes the package to a native path; false with *error when it cannot (named as read names it).
    bool write(const QString& nativePath, QString* error, const QString& label = QString()) const;

    bool has(const QString& name) const;
    QByteArray part(const QString& name) const;                  // empty when missing
    void setPart(const QString& name, const QByteArray& bytes);  // adds it when missing
    QStringList names() const;

private:
    struct Part {
        QString name;
        QByteArray bytes;
    };
    std::vector<Part> parts_;
};

}  // namespace platform::word
