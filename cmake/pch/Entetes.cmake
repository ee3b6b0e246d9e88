# The headers precompiled once for every library and program of the practice: the Qt and standard
# headers that nearly every source file reads through the window and database layers. The libraries
# that use Qt Core alone (the lower platform layers) take the first list only. Not <QApplication>:
# through QGuiApplication it reads the X11 headers, whose global names (Display, None, Bool...) would
# then reach every file.
set(MOLVEX_PCH_CORE_HEADERS
  <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
  <QLocale> <QMap> <QObject> <QPointer> <QProcess> <QRegularExpression> <QString> <QStringList>
  <QVariant>
  <algorithm> <array> <cmath> <cstdint> <cstdio> <functional> <map> <memory> <optional> <set>
  <stdexcept> <string> <utility> <vector>)
set(MOLVEX_PCH_HEADERS ${MOLVEX_PCH_CORE_HEADERS}
  <QAbstractTableModel> <QColor> <QFont> <QImage> <QKeySequence> <QLabel>
  <QMainWindow> <QPalette> <QPixmap> <QWidget>)
