#include "platform/ui/Form.h"

#include <algorithm>

#include "platform/fs/Paths.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Services.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace platform::ui {

namespace {
// The headless platform has no window stacking and says so on every raise().
void bringToFront(QWidget* w) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
    w->activateWindow();
}

class ClientArea : public QWidget {
public:
    using QWidget::QWidget;
    QImage picture;

protected:
    void paintEvent(QPaintEvent*) override {
        if (picture.isNull()) return;
        QPainter p(this);
        p.drawImage(0, 0, picture);
    }
};

QString key(const QString& name) { return name.toLower(); }
}  // namespace

Form::Form(const QString& name, const QString& caption, int widthTwips, int heightTwips) {
    setObjectName(name);
    setWindowTitle(caption);
    setFont(defaultFont());
    client_ = new ClientArea(this);
    client_->setObjectName(name + QStringLiteral("_client"));
    setCentralWidget(client_);
    sizeToClient(widthTwips, heightTwips);
}

Form::~Form() {
    // The window's own part is gone already: its controls' events while Qt takes the widgets down (the
    // focus leaving a box as it goes) must not reach its handlers.
    for (Control* c : controls_) c->blockSignals(true);
    if (registry_) {
        // Destroyed without unloading (the program ends, or its owner deleted it): the registry forgets
        // it, so that nothing it holds names a window that is gone (its own end would delete it again).
        loaded_ = false;
        registry_->forget(this);
        if (registry_->active_ == this) registry_->active_ = nullptr;
    }
}

void Form::sizeToClient(int widthTwips, int heightTwips) {
    int extra = 0;
    if (menuWidget() && !menuBar()->actions().isEmpty()) extra = menuBar()->sizeHint().height();
    resize(twipsToPixels(widthTwips), twipsToPixels(heightTwips) + extra);
}

void Form::build(std::initializer_list<ControlSpec> specs) {
    for (const ControlSpec& s : specs) {
        QWidget* parent = client_;
        if (!s.container.isEmpty()) {
            QString cname = s.container;
            int cindex = -1;
            const int open = cname.indexOf(QLatin1Char('('));
            if (open > 0 && cname.endsWith(QLatin1Char(')'))) {
                cindex = cname.mid(open + 1, cname.size() - open - 2).toInt();
                cname = cname.left(open);
            }
            Control* holder = control(cname, cindex);
            if (holder && holder->childArea()) parent = holder->childArea();
        }
        Control* c = adoptControl(s.make(this, parent, s.name, s.index));
        c->move(s.geometry[0], s.geometry[1], s.geometry[2], s.geometry[3]);
        if (!s.caption.isEmpty()) c->setCaptionText(s.caption);
    }
}

void Form::buildMenus(std::initializer_list<MenuSpec> specs) {
    std::vector<const MenuSpec*> rows;
    for (const MenuSpec& s : specs) rows.push_back(&s);
    // The inside keeps its designed size: the bar's height is added to the window (before the
    // window is first shown, the client area has no laid-out size of its own yet).
    const int barreAvant = menuWidget() && !menuBar()->actions().isEmpty() ? menuBar()->sizeHint().height() : 0;
    const QSize inside(QWidget::width(), QWidget::height() - barreAvant);
    std::vector<QWidget*> parents{menuBar()};  // parents[level] holds the items of that level
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MenuSpec& s = *rows[i];
        const bool hasChildren = i + 1 < rows.size() && rows[i + 1]->level > s.level;
        const int level = qBound(0, s.level, int(parents.size()) - 1);
        QWidget* parent = parents[std::size_t(level)];
        QMenu* sub = nullptr;
        QAction* action = nullptr;
        if (hasChildren) {
            sub = new QMenu(s.caption, parent);
            action = sub->menuAction();
            parent->addAction(action);
        } else {
            action = new QAction(s.caption, parent);
            parent->addAction(action);
        }
        auto* m = new Menu(this, action, sub, s.name, s.array ? s.index : -1);
        adoptControl(m);
        m->setCaption(s.caption);
        if (!s.shortcut.isEmpty()) m->setShortcut(s.shortcut);
        if (!s.visible) m->setVisible(false);
        if (s.member) *s.member = m;
        if (s.array) {
            ControlArray<Menu>* array = s.array;
            array->setName(s.name);
            const QString name = s.name;
            m->cloner = [this, parent, array, name](int newIndex) -> Control* {
                // A new element goes right after the last element of its array.
                QAction* last = (*array)(array->uBound())->action();
                const QList<QAction*> acts = parent->actions();
                const qsizetype at = acts.indexOf(last);
                QAction* before = at >= 0 && at + 1 < acts.size() ? acts[at + 1] : nullptr;
                auto* a = new QAction(parent);
                parent->insertAction(before, a);
                return adoptControl(new Menu(this, a, nullptr, name, newIndex));
            };
            array->add(s.index, m);
        }
        if (hasChildren) {
            parents.resize(std::size_t(level) + 1);
            parents.push_back(sub);
        }
    }
    resize(inside.width(), inside.height() + menuBar()->sizeHint().height());
}

Control* Form::adoptControl(Control* c) {
    controls_.push_back(c);
    byName_.emplace(key(c->name()), c);
    return c;
}

Control* Form::control(const QString& name, int index) const {
    auto range = byName_.equal_range(key(name));
    for (auto it = range.first; it != range.second; ++it)
        if (it->second->index() == index) return it->second;
    return nullptr;
}

Control* Form::activeControl() const {
    QWidget* focus = QApplication::focusWidget();
    for (Control* c : controls_)
        if (c->widget() && focus && (c->widget() == focus || c->widget()->isAncestorOf(focus))) return c;
    return nullptr;
}

void Form::show(int mode) {
    if (!loaded_) forms().load(this);
    if (!loaded_) return;  // unloaded by its own Load
    if (mode == vbModal) {
        if (isVisible()) {
            silentHide_ = true;
            QMainWindow::hide();
            silentHide_ = false;
        }
        services().runModal(*this);
        return;
    }
    QMainWindow::show();
    bringToFront(this);
    if (registry_) registry_->activate(this);
}

void Form::hide() { QMainWindow::hide(); }

bool Form::unload(int mode) {
    if (!loaded_) return true;
    return registry_ ? registry_->unload(this, mode) : true;
}

void Form::takeOwner() {
    owner_ = registry_ ? registry_->shownBefore(this) : nullptr;
    // Both windows need their native window for the hint.
    winId();
    if (owner_) owner_->winId();
    if (QWindow* w = windowHandle()) w->setTransientParent(owner_ ? owner_->windowHandle() : nullptr);
}

void Form::beginModal() {
    ++modalDepth_;
    setWindowModality(Qt::ApplicationModal);
    if (modalDepth_ == 1) takeOwner();
    QMainWindow::show();
    bringToFront(this);
    if (registry_) registry_->activate(this);
}

void Form::endModal() {
    if (modalDepth_ > 0 && --modalDepth_ == 0 && !isVisible()) setWindowModality(Qt::NonModal);
}

void Form::runModalLoop() {
    QPointer<Form> self(this);
    beginModal();
    if (self && loaded_ && isVisible()) {
        QEventLoop loop;
        loop_ = &loop;
        loop.exec(QEventLoop::DialogExec);
        if (self) loop_ = nullptr;
    }
    if (self) endModal();
}

int Form::left() const { return pixelsToTwips(x()); }
int Form::top() const { return pixelsToTwips(y()); }
int Form::width() const { return pixelsToTwips(QMainWindow::width()); }
int Form::height() const { return pixelsToTwips(QMainWindow::height()); }
void Form::move(int l, int t, int w, int h) {
    QMainWindow::move(twipsToPixels(l), twipsToPixels(t));
    if (w >= 0 || h >= 0)
        resize(w >= 0 ? twipsToPixels(w) : QMainWindow::width(), h >= 0 ? twipsToPixels(h) : QMainWindow::height());
}
double Form::scaleWidth() const { return pixelsToTwips(client_->width()); }
double Form::scaleHeight() const { return pixelsToTwips(client_->height()); }
int Form::windowState() const {
    const auto s = QMainWindow::windowState();
    return (s & Qt::WindowMinimized) ? 1 : (maximised_ || (s & Qt::WindowMaximized)) ? 2 : 0;
}
void Form::setWindowState(int s) {
    maximised_ = s == 2;
    // The offscreen platform would maximise on a screen of its own, not the one the services give: there
    // the window is only shown normally, and fills the desktop below.
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    QMainWindow::setWindowState(s == 1                 ? Qt::WindowMinimized
                                : s == 2 && !offscreen ? Qt::WindowMaximized
                                                       : Qt::WindowNoState);
    if (s == 2) fillDesktop();
}

void Form::fillDesktop() {
    // A hidden window takes its place when it is shown (showEvent).
    if (!isVisible()) return;
    const QRect area = services().desktopArea();
    const QSize frame = frameGeometry().size() - geometry().size();
    const QRect target(area.topLeft() + (geometry().topLeft() - frameGeometry().topLeft()), area.size() - frame);
    if (geometry() != target) setGeometry(target);
}

void Form::setMinMaxButtons(bool minButton, bool maxButton) {
    setWindowFlag(Qt::CustomizeWindowHint, true);
    setWindowFlag(Qt::WindowTitleHint, true);
    setWindowFlag(Qt::WindowSystemMenuHint, true);
    setWindowFlag(Qt::WindowCloseButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, minButton);
    setWindowFlag(Qt::WindowMaximizeButtonHint, maxButton);
}
bool Form::hasMinButton() const { return windowFlags().testFlag(Qt::WindowMinimizeButtonHint); }
bool Form::hasMaxButton() const { return windowFlags().testFlag(Qt::WindowMaximizeButtonHint); }

void Form::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    if (moveable_ || !isVisible()) return;
    // Put back once the move is over (the window manager's own move comes first).
    QTimer::singleShot(0, this, [this] {
        if (!isVisible() || moveable_) return;
        if (maximised_) {
            fillDesktop();
        } else if (placed_.isValid() && geometry().topLeft() != placed_.topLeft()) {
            QMainWindow::move(placed_.topLeft());
        }
    });
}

void Form::setBackColor(ColorNumber c) {
    backColor_ = c;
    QPalette pal = client_->palette();
    pal.setColor(QPalette::Window, toQColor(c));
    client_->setPalette(pal);
    client_->setAutoFillBackground(true);
    client_->update();
}

bool Form::setPicture(const QString& windowsPath) {
    QImage img;
    if (!loadPicture(windowsPath, &img)) return false;
    setPicture(img);
    return true;
}
void Form::setPicture(const QImage& image) {
    static_cast<ClientArea*>(client_)->picture = image;
    client_->update();
}
QImage Form::picture() const { return static_cast<ClientArea*>(client_)->picture; }

void Form::setMousePointer(int p) {
    mousePointer_ = p;
    if (p == vbHourglass)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void Form::closeEvent(QCloseEvent* e) {
    if (!loaded_ || unloading_ || !registry_) {
        e->accept();
        return;
    }
    if (registry_->unload(this, vbFormControlMenu))
        e->accept();
    else
        e->ignore();
}

void Form::hideEvent(QHideEvent* e) {
    QMainWindow::hideEvent(e);
    if (e->spontaneous() || silentHide_) return;
    if (loop_) loop_->exit();
    if (registry_ && loaded_) registry_->formHidden(this);
}

void Form::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // A window manager that restores the window from maximised. A minimised window keeps what it was
    // under it: brought back, it is maximised again if it was; and the platform's late echo of a
    // minimising the program has since undone must not forget a maximising asked after it.
    if (e->type() == QEvent::WindowStateChange) {
        const auto before = static_cast<QWindowStateChangeEvent*>(e)->oldState();
        const auto state = QMainWindow::windowState();
        if ((before & Qt::WindowMaximized) && state == Qt::WindowNoState) maximised_ = false;
    }
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && loaded_ && registry_ && isVisible())
        registry_->activate(this);
}

void Form::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool escape = e->key() == Qt::Key_Escape;
    if (enter || escape) {
        if (enter) {
            if (auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
                focused && isAncestorOf(focused)) {
                focused->click();
                return;
            }
        }
        for (Control* c : controls_) {
            auto* b = qobject_cast<CommandButton*>(c);
            if (b && (enter ? b->isDefault() : b->isCancel()) && b->enabled() && b->visible()) {
                b->setValue(true);
                return;
            }
        }
        if (escape && cancelControl_ && cancelControl_->enabled() && cancelControl_->visible()) {
            emit cancelControl_->click();
            return;
        }
    }
    QMainWindow::keyPressEvent(e);
}

void Form::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    if (loaded_) onResize();
    if (keepInside_) keepControlsInside();
}

void Form::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (maximised_) fillDesktop();
    if (!moveable_) placed_ = geometry();
    if (keepInside_) keepControlsInside();
}

void Form::setKeepControlsInside(bool on) {
    keepInside_ = on;
    if (on) keepControlsInside();
}

void Form::keepControlsInside() {
    // Only a window on screen has its real size; a hidden one may still be at its first, smaller one.
    if (!isVisible()) return;
    const QSize zone = client_->size();
    if (zone.isEmpty()) return;
    // One pixel of margin, so that a button's border stays in sight.
    const auto ajuste = [](int debut, int taille, int limite) -> std::pair<int, int> {
        if (debut + taille <= limite) return {debut, taille};
        if (limite - debut >= taille / 2) return {debut, limite - debut};
        return {std::max(0, limite - taille), std::min(taille, limite)};
    };
    // Forget the controls unloaded since (their widgets are gone).
    for (auto it = fitted_.begin(); it != fitted_.end();) {
        const bool present =
            std::any_of(controls_.begin(), controls_.end(), [&](Control* c) { return c->widget() == it->first; });
        it = present ? std::next(it) : fitted_.erase(it);
    }
    for (Control* c : controls_) {
        QWidget* w = c->widget();
        if (!w || w->parentWidget() != client_) continue;
        QRect dessin = w->geometry();
        if (auto it = fitted_.find(w); it != fitted_.end()) {
            // What the code changed since the last fit is the new design; the rest keeps its design.
            const QRect& avant = it->second.fitted;
            const QRect& d = it->second.designed;
            const QRect g = w->geometry();
            dessin = QRect(g.x() == avant.x() ? d.x() : g.x(), g.y() == avant.y() ? d.y() : g.y(),
                           g.width() == avant.width() ? d.width() : g.width(),
                           g.height() == avant.height() ? d.height() : g.height());
        }
        const auto [x, largeur] = ajuste(dessin.x(), dessin.width(), zone.width() - 1);
        const auto [y, hauteur] = ajuste(dessin.y(), dessin.height(), zone.height() - 1);
        const QRect place(x, y, largeur, hauteur);
        if (place == dessin) {
            if (w->geometry() != dessin) w->setGeometry(dessin);
            fitted_.erase(w);
            continue;
        }
        w->setGeometry(place);
        fitted_[w] = Fitted{dessin, place};
    }
}

namespace {
int g_screenPointer = 0;
}

void setScreenMousePointer(int pointer) {
    if (pointer == g_screenPointer) return;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QCursor cursor(pointer == vbHourglass        ? Qt::WaitCursor
                             : pointer == vbArrowHourglass ? Qt::BusyCursor
                                                           : Qt::ArrowCursor);
        if (pointer == vbDefault)
            QGuiApplication::restoreOverrideCursor();
        else if (g_screenPointer == vbDefault)
            QGuiApplication::setOverrideCursor(cursor);
        else
            QGuiApplication::changeOverrideCursor(cursor);
    }
    g_screenPointer = pointer;
}
int screenMousePointer() { return g_screenPointer; }

}  // namespace platform::ui
