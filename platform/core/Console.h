#pragma once
// The console programs' two streams (the card reader's tool, the installer): what they report, and
// what went wrong, each one stream for the whole program so that its lines keep their order.
#include <QTextStream>
#include <cstdio>

namespace platform {

inline QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

inline QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

}  // namespace platform
