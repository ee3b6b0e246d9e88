// What the program's flags must refuse: a loop over a list that a temporary holds, the temporary gone
// before the loop's first turn (the loop binds the accessor's reference, not the temporary). The line
// marked "refused" is that loop; the rest must compile, the loop over a list that lives through it too.
#include <QString>
#include <QStringList>

#include <utility>

namespace {

class Lignes {
public:
    explicit Lignes(QStringList l) : l_(std::move(l)) {}
    const QStringList& lignes() const { return l_; }

private:
    QStringList l_;
};

Lignes lit(int n) {
    QStringList l;
    for (int i = 0; i < n; ++i) l << QString::number(i);
    return Lignes(l);
}

}  // namespace

int longueurPerdue(int n) {
    int t = 0;
    for (const QString& s : lit(n).lignes()) t += int(s.size());  // refused
    return t;
}

int longueurGardee(int n) {
    int t = 0;
    const Lignes lignes = lit(n);
    for (const QString& s : lignes.lignes()) t += int(s.size());
    return t;
}
