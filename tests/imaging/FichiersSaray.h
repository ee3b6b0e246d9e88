#pragma once
// SARAY's files as SARAY writes them, for the tests: its patient list and an image with its header.
#include <QByteArray>
#include <QList>

namespace imagingtest {

// The 1031-byte head, then per patient a 39-byte part (number on 8, a blank, the name on 30) and a
// tail of 200, 234, 200... bytes.
inline QByteArray ListeSaray(const QList<std::pair<QByteArray, QByteArray>>& patients) {
    QByteArray b(1031, 'H');
    for (int i = 0; i < patients.size(); ++i)
        b += patients[i].first.leftJustified(8, ' ', true) + ' ' + patients[i].second.leftJustified(30, ' ', true) +
             QByteArray(i % 2 == 0 ? 200 : 234, char(0));
    return b;
}

// An image: type 8, the header's length and text, then the picture's bytes.
inline QByteArray ImageSaray(const QByteArray& entete, const QByteArray& octets, quint16 type = 8) {
    QByteArray b;
    b += char(type & 0xFF);
    b += char(type >> 8);
    b += char(entete.size() & 0xFF);
    b += char(entete.size() >> 8);
    return b + entete + octets;
}

}  // namespace imagingtest
