#pragma once
// The write unit of the payment and comment recordings: one write transaction per file, all begun
// before the first write, in the order the files are given, and committed together by valide();
// whatever is not committed when the object goes is rolled back, so that a failure leaves every file
// as it was. Every recording of these lines names its files in the same order (receipts journal
// first), so that two workstations recording at once queue on the first file instead of locking
// each other out.
#include "platform/db/Database.h"

#include <QString>
#include <deque>
#include <initializer_list>

class EcrituresLiees {
public:
    explicit EcrituresLiees(std::initializer_list<QString> chemins) {
        for (const QString& c : chemins) base(c);
    }
    EcrituresLiees(const EcrituresLiees&) = delete;
    EcrituresLiees& operator=(const EcrituresLiees&) = delete;
    ~EcrituresLiees() {
        for (auto it = bases_.rbegin(); it != bases_.rend(); ++it) {
            if (it->valide) continue;
            try {
                it->base.rollbackTransaction();
            } catch (...) {
                // Rolling back a file that is already back as it was: nothing more to undo.
            }
        }
    }

    // The file's database, inside the unit (begun on first use when not named at the start).
    platform::db::Database& base(const QString& chemin) {
        for (Ouverte& o : bases_)
            if (o.chemin.compare(chemin, Qt::CaseInsensitive) == 0) return o.base;
        bases_.push_back({chemin, platform::db::Database(chemin)});
        bases_.back().base.beginTransaction();
        return bases_.back().base;
    }

    void valide() {
        for (Ouverte& o : bases_) {
            o.base.commitTransaction();
            o.valide = true;
        }
    }

private:
    struct Ouverte {
        QString chemin;
        platform::db::Database base;
        bool valide = false;
    };
    std::deque<Ouverte> bases_;
};
