#pragma once
// A window of the program. Each window is one class that builds its controls in its constructor from
// a compact table (member, name, caption, position and size in twips, container) and handles its
// events. The program's registry (FormRegistry) loads a window on the first touch of any of its
// members: form<Histo>() makes the window and runs its Load before returning it, so Load always runs
// before the caller sets anything.
//
//   class Exemple : public Form {
//   public:
//       Label* lblTitre{};  TextBox* txtNom{};  ControlArray<CheckBox> Choix;  Menu* mnuFichier{};
//       Exemple() : Form("Exemple", "Titre", 6000, 4000) {
//           build({{lblTitre, "lblTitre", "Nom :", 120, 120, 1200, 255},
//                  {txtNom, "txtNom", "", 1440, 120, 3000, 285},
//                  {Choix, "Choix", 0, "Un", 120, 600, 1500, 255},
//                  {Choix, "Choix", 2, "Deux", 120, 900, 1500, 255}});
//           buildMenus({{mnuFichier, "mnuFichier", "&Fichier", 0}});
//       }
//   protected:
//       void onLoad() override { ... }
//   };
#include "platform/ui/ControlArray.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Menu.h"

#include <QImage>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

class QEventLoop;

namespace platform::ui {

class FormRegistry;

// Show modes and the reasons given to QueryUnload.
enum ShowMode : int { vbModeless = 0, vbModal = 1 };
enum UnloadMode : int { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2, vbAppTaskManager = 3 };

struct ControlSpec;
struct MenuSpec;

class Form : public QMainWindow {
    Q_OBJECT
public:
    // The size is the inside of the window, in twips.
    Form(const QString& name, const QString& caption = QString(), int widthTwips = 6000, int heightTwips = 4500);
    ~Form() override;

    QString name() const { return objectName(); }
    QString caption() const { return windowTitle(); }
    void setCaption(const QString& c) { setWindowTitle(c); }

    // Shows the window (loading it first if needed); modal shows return once it is hidden or unloaded.
    void show(int mode = vbModeless);
    void hide();
    // Unloads the window (QueryUnload, then Unload; either may cancel). Returns false when cancelled.
    bool unload(int mode = vbFormCode);
    bool isLoaded() const { return loaded_; }
    bool isModal() const { return modalDepth_ > 0; }
    // The window a modal showing stands over: the program's most recently active window still shown
    // when it opened (the main window under a dialog that a period dialog preceded), given to the window
    // system as its parent, so that it stays in front of it and opens over it. Null when it had none.
    Form* owner() const { return owner_; }
    FormRegistry* registry() const { return registry_; }

    // Position and size of the window, in twips.
    int left() const;
    int top() const;
    int width() const;
    int height() const;
    void move(int left, int top, int width = -1, int height = -1);
    void setLeft(int v) { move(v, top()); }
    void setTop(int v) { move(left(), v); }
    double scaleWidth() const;  // inside, in twips
    double scaleHeight() const;
    int windowState() const;  // 0 normal, 1 minimised, 2 maximised
    // Maximised, the window fills the desktop area that the services give, frame included, whether or
    // not a window manager maximises it (none does on a bare X server).
    void setWindowState(int s);

    // The minimise and maximise boxes of the window's frame (both there by default).
    void setMinMaxButtons(bool minButton, bool maxButton);
    bool hasMinButton() const;
    bool hasMaxButton() const;
    // A window that may not be moved goes back to its place when the user moves it (a maximised one
    // fills the desktop again).
    void setMoveable(bool on) { moveable_ = on; }
    bool moveable() const { return moveable_; }

    ColorNumber backColor() const { return backColor_; }
    void setBackColor(ColorNumber c);
    // The window's background picture (a Windows path text); false when the file cannot be read.
    bool setPicture(const QString& windowsPath);
    void setPicture(const QImage& image);
    QImage picture() const;
    int mousePointer() const { return mousePointer_; }
    void setMousePointer(int p);
    QString tag() const { return tag_; }
    void setTag(const QString& t) { tag_ = t; }

    // The control Escape clicks, anywhere in the window, when it is enabled and shown: what a Cancel
    // button is for a window whose buttons are labels (a CommandButton marks itself with setCancel).
    void setCancelControl(Control* c) { cancelControl_ = c; }

    // The controls, in the order they were made; by name (and index for array elements).
    const std::vector<Control*>& controls() const { return controls_; }
    Control* control(const QString& name, int index = -1) const;
    // The control that has the focus, or null.
    Control* activeControl() const;
    // Where the controls without a container go.
    QWidget* client() const { return client_; }

    // A window smaller than its design (a maximised main window on a screen whose frame and panels
    // take part of it) keeps every control of its client area inside: one that would cross the right
    // or bottom edge is narrowed (shortened) to end at the edge, or moved back when that would leave
    // it less than half its designed size. Controls regain their designed place when the window grows.
    // Once set, it applies at every resize; call keepControlsInside() after moving controls by code.
    void setKeepControlsInside(bool on);
    void keepControlsInside();

    // For the builder and for array elements loaded at run time.
    Control* adoptControl(Control* c);

    // The nested loop of a modal showing (the default services run it).
    void runModalLoop();
    // Shows the window as modal without a loop of its own (scripted tests drive it instead).
    void beginModal();
    void endModal();

signals:
    // The window was unloaded (its Unload ran and it is hidden); it is destroyed afterwards.
    void unloaded();

protected:
    // The window's events, as the original ones.
    virtual void onLoad() {}
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    virtual void onQueryUnload(int& cancel, int unloadMode) {}
    virtual void onUnload(int& cancel) {}
    virtual void onResize() {}

    // Builds the controls of the table, in order (a container comes before what it holds).
    void build(std::initializer_list<ControlSpec> specs);
    void buildMenus(std::initializer_list<MenuSpec> specs);

    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    friend class FormRegistry;
    void sizeToClient(int widthTwips, int heightTwips);
    void fillDesktop();

    FormRegistry* registry_ = nullptr;
    QWidget* client_;
    Control* cancelControl_ = nullptr;
    bool keepInside_ = false;
    bool maximised_ = false;
    bool moveable_ = true;
    QRect placed_;  // where a window that may not be moved stays
    struct Fitted {
        QRect designed, fitted;
    };
    std::map<QWidget*, Fitted> fitted_;
    std::vector<Control*> controls_;
    std::multimap<QString, Control*> byName_;
    QEventLoop* loop_ = nullptr;
    QPointer<Form> owner_;
    void takeOwner();
    ColorNumber backColor_ = vbButtonFace;
    QString tag_;
    int mousePointer_ = 0;
    int modalDepth_ = 0;
    bool loaded_ = false, unloading_ = false, silentHide_ = false;
};

// One row of a window's control table.
struct ControlSpec {
    template <class T>
    ControlSpec(T*& member, const char* name, const QString& caption, int left, int top, int width, int height,
                const char* container = nullptr)
        : name(QString::fromUtf8(name)),
          caption(caption),
          geometry{left, top, width, height},
          container(container ? QString::fromUtf8(container) : QString()) {
        make = [&member](Form* form, QWidget* parent, const QString& n, int) {
            member = new T(form, parent, n, -1);
            return static_cast<Control*>(member);
        };
    }
    template <class T>
    ControlSpec(ControlArray<T>& array, const char* name, int index, const QString& caption, int left, int top,
                int width, int height, const char* container = nullptr)
        : name(QString::fromUtf8(name)),
          caption(caption),
          index(index),
          geometry{left, top, width, height},
          container(container ? QString::fromUtf8(container) : QString()) {
        make = [&array](Form* form, QWidget* parent, const QString& n, int i) {
            array.setName(n);
            T* c = new T(form, parent, n, i);
            c->cloner = [form, parent, n](int newIndex) -> Control* {
                return form->adoptControl(new T(form, parent, n, newIndex));
            };
            array.add(i, c);
            return static_cast<Control*>(c);
        };
    }

    QString name, caption;
    int index = -1;
    int geometry[4];
    QString container;  // name of the frame, panel or picture holding it ("Cadre" or "Cadre(2)")
    std::function<Control*(Form*, QWidget*, const QString&, int)> make;
};

// One row of a window's menu table; level 0 items stand in the menu bar, level n+1 items belong to
// the nearest level n item above them.
struct MenuSpec {
    MenuSpec(Menu*& member, const char* name, const QString& caption, int level,
             const QKeySequence& shortcut = QKeySequence(), bool visible = true)
        : member(&member),
          name(QString::fromUtf8(name)),
          caption(caption),
          level(level),
          shortcut(shortcut),
          visible(visible) {}
    MenuSpec(ControlArray<Menu>& array, const char* name, int index, const QString& caption, int level,
             const QKeySequence& shortcut = QKeySequence(), bool visible = true)
        : array(&array),
          name(QString::fromUtf8(name)),
          caption(caption),
          level(level),
          index(index),
          shortcut(shortcut),
          visible(visible) {}

    Menu** member = nullptr;
    ControlArray<Menu>* array = nullptr;
    QString name, caption;
    int level = 0, index = -1;
    QKeySequence shortcut;
    bool visible = true;
};

// (The pointer of the whole program and the hourglass guard are in platform/ui/MousePointer.h.)

}  // namespace platform::ui

#include "platform/ui/FormRegistry.h"
