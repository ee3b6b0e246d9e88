// The check of writes of shown tables (WriteCheck.h): the front of the layer calls it before each UPDATE
// or DELETE it runs, whatever engine serves the database.
#include "platform/db/WriteCheck.h"
#include "platform/db/WriteCheckInner.h"

#include "platform/core/Trace.h"
#include "platform/db/Engine.h"

#include <QSet>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace platform::db {

namespace {

// Decides whether an UPDATE or DELETE of a shown table may run without the row having been
// compared with what was read. checkStatement translates the SQL to find its table and hands it to
// checkWrite, which lets the write pass when ComparedWrite::open noted the table in the current
// transaction or a WriteWithoutComparison on this thread covers it. Otherwise the write is traced
// once or refused with an exception, depending on the mode. Mode and callback are shared by all
// threads, declarations belong to one thread, and compared tables to one database handle.
std::atomic<WriteCheckMode> gMode{WriteCheckMode::Off};
std::atomic<ShownTable> gShown{nullptr};

// The innermost declaration of this thread (each links to the one it is inside).
thread_local const WriteWithoutComparison* tInnermost = nullptr;

// Guards both the refusals and the set of writes already traced.
std::mutex& refusalsMutex() {
    static std::mutex m;
    return m;
}
QStringList& refusals() {
    static QStringList r;
    return r;
}
QSet<QString>& traced() {
    static QSet<QString> t;
    return t;
}

// A CounterKey declaration excuses deletions only; an update under it still needs a comparison or
// another reason.
bool allows(NoComparisonNeeded why, bool deletion) { return deletion || why != NoComparisonNeeded::CounterKey; }

QString reasonName(NoComparisonNeeded why) {
    switch (why) {
        case NoComparisonNeeded::CounterKey: return QStringLiteral("CounterKey");
        case NoComparisonNeeded::Predicate: return QStringLiteral("Predicate");
        case NoComparisonNeeded::ReadInTheWrite: return QStringLiteral("ReadInTheWrite");
        case NoComparisonNeeded::Action: return QStringLiteral("Action");
        case NoComparisonNeeded::NotShown: return QStringLiteral("NotShown");
        case NoComparisonNeeded::WorkstationTable: return QStringLiteral("WorkTable");
        case NoComparisonNeeded::Upgrade: return QStringLiteral("Upgrade");
        case NoComparisonNeeded::FollowsComparedRow: return QStringLiteral("FollowsComparedRow");
        case NoComparisonNeeded::TestScenario: return QStringLiteral("TestScenario");
    }
    return {};
}

// The first word of a statement, when it is UPDATE or DELETE (the only statements the check reads further).
bool mayChangeRows(const QString& jet) {
    const QChar* p = jet.constData();
    const QChar* end = p + jet.size();
    while (p < end && (p->isSpace() || *p == u'(')) ++p;
    if (end - p < 6) return false;
    // Both words have six letters, so one view serves for both. A longer word with the same
    // beginning passes too, and the translated kind then decides.
    const QStringView word(p, 6);
    return word.compare(u"update", Qt::CaseInsensitive) == 0 || word.compare(u"delete", Qt::CaseInsensitive) == 0;
}

}  // namespace

// Joins this thread's chain only as the last step: if the constructor throws, no destructor runs,
// and the chain must not point to an object that was never made.
WriteWithoutComparison::WriteWithoutComparison(NoComparisonNeeded why, std::initializer_list<QString> tables)
    : why_(why), outer_(tInnermost) {
    for (const QString& t : tables) tables_ << t.toLower();
    if (tables_.isEmpty() && why != NoComparisonNeeded::TestScenario)
        throw DbError(
            DbError::InvalidOperation,
            QStringLiteral("Une écriture sans comparaison (%1) nomme les tables qu'elle écrit.").arg(reasonName(why)));
    tInnermost = this;
}

// Passes an empty list, so every reason but TestScenario throws.
WriteWithoutComparison::WriteWithoutComparison(NoComparisonNeeded why) : WriteWithoutComparison(why, {}) {}

WriteWithoutComparison::~WriteWithoutComparison() {
    // Declarations end in the reverse order of their making (they live in blocks of one thread).
    tInnermost = outer_;
}

bool WriteWithoutComparison::covers(bool deletion, const QString& table) const {
    if (!allows(why_, deletion)) return false;
    // No tables means all of them, which the constructor allows for TestScenario alone.
    if (tables_.isEmpty()) return true;
    for (const QString& t : tables_)
        if (t.compare(table, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool WriteWithoutComparison::coveredOnThisThread(bool deletion, const QString& table) {
    // Outer declarations still count inside inner ones, so a nested declaration adds tables and
    // never takes any away.
    for (const WriteWithoutComparison* d = tInnermost; d; d = d->outer_)
        if (d->covers(deletion, table)) return true;
    return false;
}

void ComparedWrite::open(Key, const Database& db, const QString& table) {
    if (!db.h_) return;
    detail::Base& h = *db.h_;
    // A comparison protects only writes of the same transaction, so outside one, or in an aborted
    // one, nothing is noted. An empty table name is noted as *, which checkWrite accepts for each
    // table.
    if (h.txDepth == 0 || h.txAborted) return;
    const QString t = table.isEmpty() ? QStringLiteral("*") : table.toLower();
    if (!h.comparedTables.contains(t)) h.comparedTables << t;
}

void setWriteCheck(WriteCheckMode mode, ShownTable shown) {
    gShown.store(shown);
    gMode.store(mode);
}

WriteCheckMode writeCheckMode() { return gShown.load() ? gMode.load() : WriteCheckMode::Off; }

QStringList takeRefusedWrites() {
    std::lock_guard lock(refusalsMutex());
    QStringList r;
    // The swap hands over the list and empties it under one lock, so each refusal is given out
    // once.
    r.swap(refusals());
    return r;
}

// Without this clearing, a comparison made in one transaction would excuse writes in the next one
// on the same handle.
void detail::endComparedWrites(Base& h) { h.comparedTables.clear(); }

// Returns when the write may go on and throws when it is refused. The cheap tests come first, and
// the callback that says whether the table is shown is asked only when nothing else has let the
// write pass.
void detail::checkWrite(Base& h, bool deletion, const QString& table, const char* what) {
    const WriteCheckMode mode = gMode.load(std::memory_order_relaxed);
    if (mode == WriteCheckMode::Off) return;
    const ShownTable shown = gShown.load(std::memory_order_relaxed);
    if (!shown || table.isEmpty()) return;
    if (h.txDepth > 0 && !h.txAborted)
        for (const QString& t : std::as_const(h.comparedTables))
            if (t == u"*" || t.compare(table, Qt::CaseInsensitive) == 0) return;
    if (WriteWithoutComparison::coveredOnThisThread(deletion, table)) return;
    const QString file = h.displayName();
    if (!shown(file, table)) return;
    const QString message =
        QStringLiteral(
            "Écriture non comparée : %1 de la table « %2 » (%3) hors d'une comparaison de la ligne lue. "
            "Comparez dans la transaction de l'écriture la ligne telle que la fenêtre l'a lue "
            "(common::VerifieLigneLue, VerifieLignesSuivies, VerifieValeursLues ou SupprimeLignesSuivies), "
            "ou déclarez autour de l'écriture pourquoi aucune comparaison n'est nécessaire "
            "(platform::db::WriteWithoutComparison, avec sa raison et ses tables).")
            .arg(QString::fromLatin1(what), table, file);
    if (mode == WriteCheckMode::Trace) {
        {
            std::lock_guard lock(refusalsMutex());
            // One trace for each file, table and kind of statement, so a write in a loop does not
            // fill the trace. The lock is released before tracing.
            const QString key = file.toLower() + u'\n' + table.toLower() + u'\n' + QString::fromLatin1(what);
            if (traced().contains(key)) return;
            traced().insert(key);
        }
        platform::trace(message);
        return;
    }
    {
        std::lock_guard lock(refusalsMutex());
        // Noted before the throw, so takeRefusedWrites still reports the refusal when a caller
        // catches the exception.
        refusals() << message;
    }
    std::fprintf(stderr, "%s\n", qPrintable(message));
    throw DbError(DbError::InvalidOperation, message);
}

void detail::checkStatement(Base& h, const QString& jetSql, LikeStyle style) {
    // The first word is tested before translating, so other statements do not pay for a
    // translation.
    if (gMode.load(std::memory_order_relaxed) == WriteCheckMode::Off || !mayChangeRows(jetSql)) return;
    Translation tr;
    try {
        tr = translateJet(jetSql, style, &h.lookup);
    } catch (const std::exception&) {
        return;  // a text that does not translate: the engine refuses it with its own error
    }
    if (tr.kind == Translation::Kind::Update)
        checkWrite(h, false, tr.table, "UPDATE");
    else if (tr.kind == Translation::Kind::Delete)
        checkWrite(h, true, tr.table, "DELETE");
}

}  // namespace platform::db
