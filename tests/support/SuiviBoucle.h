#pragma once
// Whether the windows' thread keeps turning while the program is busy for the user (a print on its
// way, platform::ui::BusyStatus): a timer of that thread ticks every 20 ms, and the watch notes each
// wait between two ticks made while the program is busy.
//
// A loaded machine (the tests run many at once) now and then delays any thread's timer by a tenth of
// a second or a little more, whatever the program does. So the rhythm is kept when every wait is
// within the bound, or within 50 ms of what a witness thread of the same program (an event loop of its
// own and nothing else to do) waited at worst meanwhile, but for such hiccups: one, and one more for
// every 5 s of ticks, each within two and a half times the bound. A windows' thread held by the program's work waits as long as that work
// at once: give the work longer than that (a conversion of a second or more) for the watch to see it.
#include "platform/ui/BusyStatus.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

namespace testsupport {

class SuiviBoucle {
public:
    // `aChaqueTic` runs at each tick made while the program is busy (what the user sees then).
    explicit SuiviBoucle(std::function<void()> aChaqueTic = {}) : aChaqueTic_(std::move(aChaqueTic)) {
        temoin_ = QThread::create([this] {
            QEventLoop boucle;
            QTimer tic;
            tic.setTimerType(Qt::PreciseTimer);
            tic.setInterval(20);
            QElapsedTimer horloge;
            qint64 precedent = -1;
            QObject::connect(&tic, &QTimer::timeout, [&] {
                if (arret_) boucle.quit();
                const qint64 maintenant = horloge.elapsed();
                if (precedent >= 0) plusLongueTemoin_ = std::max<qint64>(plusLongueTemoin_, maintenant - precedent);
                precedent = maintenant;
            });
            horloge.start();
            tic.start();
            boucle.exec();
        });
        temoin_->start();
        tic_.setTimerType(Qt::PreciseTimer);
        tic_.setInterval(20);
        QObject::connect(&tic_, &QTimer::timeout, [this] { tic(); });
        horloge_.start();
        tic_.start();
    }
    ~SuiviBoucle() { arrete(); }
    SuiviBoucle(const SuiviBoucle&) = delete;
    SuiviBoucle& operator=(const SuiviBoucle&) = delete;

    void arrete() {
        tic_.stop();
        if (!temoin_) return;
        arret_ = true;
        temoin_->wait();
        delete temoin_;
        temoin_ = nullptr;
    }

    int tics() const { return tics_; }
    // The longest wait of the windows' thread between two ticks while the program was busy, in ms.
    qint64 plusLongueAttente() const { return plusLongue_; }
    // Whether the windows' thread kept ticking at least every `borneMs`, as the machine allowed.
    bool tientLeRythme(qint64 borneMs) const {
        const qint64 machine = plusLongueTemoin_ + 50;
        if (plusLongue_ <= std::max(borneMs, machine)) return true;
        // A hiccup, and one more for every 5 s of ticks (250 of them).
        return auDela(borneMs) <= 1 + tics_ / 250 && plusLongue_ <= std::max(borneMs * 5 / 2, machine);
    }
    // For a failure's message.
    QString detail() const {
        return QStringLiteral("les fenêtres ont attendu jusqu'à %1 ms entre deux tics (%2 attentes de plus de "
                              "100 ms sur %3 tics), le fil témoin jusqu'à %4 ms")
            .arg(plusLongue_)
            .arg(auDela(100))
            .arg(tics_)
            .arg(plusLongueTemoin_.load());
    }

private:
    int auDela(qint64 borneMs) const {
        return int(std::count_if(attentes_.begin(), attentes_.end(), [&](qint64 a) { return a > borneMs; }));
    }

    void tic() {
        if (platform::ui::BusyStatus::current().isEmpty()) {
            precedent_ = -1;
            return;
        }
        ++tics_;
        const qint64 maintenant = horloge_.elapsed();
        if (precedent_ >= 0) {
            plusLongue_ = std::max(plusLongue_, maintenant - precedent_);
            attentes_.push_back(maintenant - precedent_);
        }
        precedent_ = maintenant;
        if (aChaqueTic_) aChaqueTic_();
    }

    std::function<void()> aChaqueTic_;
    QTimer tic_;
    QElapsedTimer horloge_;
    qint64 precedent_ = -1, plusLongue_ = 0;
    int tics_ = 0;
    std::vector<qint64> attentes_;
    QThread* temoin_ = nullptr;
    std::atomic<bool> arret_{false};
    std::atomic<qint64> plusLongueTemoin_{0};
};

}  // namespace testsupport
