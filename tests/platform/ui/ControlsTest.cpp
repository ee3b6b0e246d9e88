// Controls: Change and Click on real changes, the masked edit's text, option groups, lists,
// control arrays, menus, twips and colour numbers.
#include "UiFixture.h"
#include "platform/ui/Geometry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

using namespace platform::ui;

namespace {

// Drives the controls of one window by code, by key and mouse events and by emitted signals, then
// checks their state and how often they reported a change or a click. The constructor lays out one
// sample of each situation: option buttons in two containers, a control array with gaps, a menu
// array and a masked date. The fixture's form call hands out the window, and the tests connect
// lambdas to its controls to count signals. Setting a value already held must add nothing to those
// counts.
class Saisie : public Form {
public:
    TextBox* txtNom{};
    MaskEdit* DateDeb{};
    CheckBox* chkCmu{};
    Frame* Cadre{};
    OptionButton *optA{}, *optB{}, *optC{}, *optD{};
    ComboBox* CodePrat{};
    ListBox* Liste{};
    Label* Btn_Patient{};
    ControlArray<Label> Dents;
    Menu *mnuFichier{}, *mnuQuitter{};
    ControlArray<Menu> mnuRecent;

    Saisie() : Form("Saisie", "Saisie", 9000, 6000) {
        // The trailing "Cadre" puts optC and optD inside the frame, while optA and optB stay on
        // the window; the grouping test depends on this split. For Dents, the number after the
        // name is the element's index, so the array holds 11 and 48 and nothing between.
        build({
            {txtNom, "txtNom", "", 120, 120, 2000, 285},
            {DateDeb, "DateDeb", "", 120, 500, 1200, 285},
            {chkCmu, "chkCmu", "CMU", 120, 900, 1200, 255},
            {optA, "optA", "A", 120, 1300, 900, 255},
            {optB, "optB", "B", 1200, 1300, 900, 255},
            {Cadre, "Cadre", "Cadre", 120, 1700, 3000, 1000},
            {optC, "optC", "C", 100, 300, 900, 255, "Cadre"},
            {optD, "optD", "D", 1100, 300, 900, 255, "Cadre"},
            {CodePrat, "CodePrat", "", 4000, 120, 1500, 315},
            {Liste, "Liste", "", 4000, 600, 1500, 1500},
            {Btn_Patient, "Btn_Patient", "", 6000, 100, 2415, 495},
            {Dents, "Dents", 11, "11", 100, 3000, 300, 300},
            {Dents, "Dents", 48, "48", 500, 3000, 300, 300},
        });
        // The number after the caption is the menu's depth: 0 stands on the bar, 1 goes under the
        // last entry of depth 0. For the array mnuRecent, the number before the caption is the
        // element's index.
        buildMenus({
            {mnuFichier, "mnuFichier", "&Fichier", 0},
            {mnuRecent, "mnuRecent", 0, "Récent", 1},
            {mnuQuitter, "mnuQuitter", "&Quitter", 1, QKeySequence("Ctrl+Q")},
        });
        DateDeb->setMask(QStringLiteral("##/##/####"));
    }
};

using ControlsTest = UiTest;

TEST_F(ControlsTest, ChangeAndClickFireOnRealChangesMadeByCode) {
    Saisie& f = form<Saisie>();
    int changes = 0, clicks = 0;
    QObject::connect(f.txtNom, &TextBox::change, [&] { ++changes; });
    QObject::connect(f.chkCmu, &CheckBox::click, [&] { ++clicks; });
    f.txtNom->setText(QStringLiteral("Dupont"));
    f.txtNom->setText(QStringLiteral("Dupont"));
    f.txtNom->setText(QString());
    // Three settings give two changes: empty to "Dupont", then "Dupont" to empty. The repeat in
    // the middle is silent.
    EXPECT_EQ(changes, 2);
    f.chkCmu->setValue(1);
    f.chkCmu->setValue(1);
    f.chkCmu->setValue(2);
    // The box starts at 0, so 1 and 2 each click once and the second 1 does not. Going from
    // checked to the third state counts as a click too.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(f.chkCmu->value(), 2);
}

TEST_F(ControlsTest, TextBoxesHoldNoControlCharacters) {
    Saisie& f = form<Saisie>();
    // Each text comes with what a single-line and a multi-line box keep of it. NUL, escape, delete
    // and U+0085 vanish, while the printable "[2J" after the escape stays. On a single line a tab
    // becomes one space, and "\r\n" becomes two because each character is replaced separately.
    const struct {
        QString donne;
        const char* une_ligne;
        const char* multi_lignes;
    } cas[] = {{QStringLiteral("Du") + QChar(0) + QStringLiteral("pont"), "Dupont", "Dupont"},
               {QStringLiteral("A\x1b[2JB\x7f\u0085C"), "A[2JBC", "A[2JBC"},
               {QStringLiteral("Nom\tPrénom"), "Nom Prénom", "Nom\tPrénom"},
               {QStringLiteral("ligne 1\r\nligne 2"), "ligne 1  ligne 2", "ligne 1\r\nligne 2"}};
    for (const auto& c : cas) {
        f.txtNom->setText(c.donne);
        EXPECT_EQ(f.txtNom->text(), QString::fromUtf8(c.une_ligne));
    }
    // Typed (or pasted) into the box: the same.
    f.txtNom->setText(QString());
    // One key event carries three characters: the line edit inserts the event's text, not its key
    // code, so a NUL can be slipped between two letters as a paste would do.
    QKeyEvent nul(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("A") + QChar(0) + QStringLiteral("B"));
    QApplication::sendEvent(f.txtNom->widget(), &nul);
    EXPECT_EQ(f.txtNom->text(), "AB");
    // The same box changes mode and takes the same texts again; only tabs and line breaks now come
    // through unchanged.
    f.txtNom->setMultiLine(true);
    for (const auto& c : cas) {
        f.txtNom->setText(c.donne);
        EXPECT_EQ(f.txtNom->text(), QString::fromUtf8(c.multi_lignes));
    }
}

// Editable combo boxes and masked edits keep control characters out as text boxes do, whether the
// text is set by code or typed.
TEST_F(ControlsTest, EditableCombosAndMaskedEditsHoldNoControlCharacters) {
    Saisie& f = form<Saisie>();
    // The constructor gave this control a date mask, which would refuse these letters; without a
    // mask it takes free text.
    f.DateDeb->setMask(QString());
    const struct {
        QString donne;
        const char* garde;
    } cas[] = {{QStringLiteral("Du") + QChar(0) + QStringLiteral("pont"), "Dupont"},
               {QStringLiteral("A\x1b[2JB\x7f\u0085C"), "A[2JBC"},
               {QStringLiteral("Nom\tPrénom"), "Nom Prénom"},
               {QStringLiteral("ligne 1\r\nligne 2"), "ligne 1  ligne 2"}};
    for (const auto& c : cas) {
        f.CodePrat->setText(c.donne);
        EXPECT_EQ(f.CodePrat->text(), QString::fromUtf8(c.garde));
        f.DateDeb->setText(c.donne);
        EXPECT_EQ(f.DateDeb->text(), QString::fromUtf8(c.garde));
    }
    // Typed (or pasted): the same, and Change reports the text as kept.
    QStringList changes;
    // The handlers read the text while the signal is being sent, so a control character removed
    // only after Change would still be caught in the list.
    QObject::connect(f.CodePrat, &ComboBox::change, [&] { changes << f.CodePrat->text(); });
    QObject::connect(f.DateDeb, &MaskEdit::change, [&] { changes << f.DateDeb->text(); });
    for (QWidget* w : {static_cast<QWidget*>(f.CodePrat->widget()), f.DateDeb->widget()}) {
        // Key events go straight to the widget that edits the text: the focus proxy if there is
        // one, otherwise the widget itself. For a combo box the next line replaces that choice
        // with its inner line edit.
        QWidget* saisie = w->focusProxy() ? w->focusProxy() : w;
        if (auto* c = qobject_cast<QComboBox*>(w)) saisie = c->lineEdit();
        QKeyEvent nul(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier,
                      QStringLiteral("X") + QChar(0) + QStringLiteral("\x1bY"));
        QApplication::sendEvent(saisie, &nul);
    }
    // Both controls still hold the last text of the loop above, so the typed letters are looked
    // for at the end only.
    EXPECT_TRUE(f.CodePrat->text().endsWith(QStringLiteral("XY"))) << f.CodePrat->text().toStdString();
    EXPECT_TRUE(f.DateDeb->text().endsWith(QStringLiteral("XY"))) << f.DateDeb->text().toStdString();
    for (const QString& t : changes) EXPECT_FALSE(t.contains(QChar(0)) || t.contains(QChar(0x1b)));
    // A masked date keeps its literals and prompts.
    f.DateDeb->setMask(QStringLiteral("##/##/####"));
    // The NUL is dropped before the text is fitted to the mask; the ten characters left fill it
    // exactly.
    f.DateDeb->setText(QStringLiteral("05") + QChar(0) + QStringLiteral("/12/2026"));
    EXPECT_EQ(f.DateDeb->text(), "05/12/2026");
}

TEST_F(ControlsTest, MaskedEditKeepsLiteralsAndPrompts) {
    Saisie& f = form<Saisie>();
    int changes = 0;
    QObject::connect(f.DateDeb, &MaskEdit::change, [&] { ++changes; });
    struct Case {
        const char* set;
        const char* text;
        const char* clip;
    };
    // Each row gives the text set, the text shown and the clip text, which leaves out slashes and
    // prompts. Clip text does not say which places were empty: "__/12/2026" gives "122026". In
    // "x5/12/2026" the x fits no digit place, so 5 takes the first one, and the slash then moves
    // on to the month, leaving the second day place as a prompt.
    const Case cases[] = {
        {"", "__/__/____", ""},
        {"05/12/2026", "05/12/2026", "05122026"},
        {"05122026", "05/12/2026", "05122026"},
        {"0512", "05/12/____", "0512"},
        {"__/12/2026", "__/12/2026", "122026"},
        {"x5/12/2026", "5_/12/2026", "5122026"},  // what does not fit is skipped
    };
    for (const Case& c : cases) {
        f.DateDeb->setText(QString::fromUtf8(c.set));
        EXPECT_EQ(f.DateDeb->text(), QString::fromUtf8(c.text)) << c.set;
        EXPECT_EQ(f.DateDeb->clipText(), QString::fromUtf8(c.clip)) << c.set;
    }
    EXPECT_EQ(changes, 4);  // "" and "05122026" give the text already shown
    // The usual way to empty it: drop the mask, empty, put the mask back.
    f.DateDeb->setMask(QString());
    f.DateDeb->setText(QString());
    f.DateDeb->setMask(QStringLiteral("##/####"));
    EXPECT_EQ(f.DateDeb->text(), QStringLiteral("__/____"));
}

// Digits typed after a click into the middle of a masked date go to its first free place: an empty
// box, one partly typed, and one full (there the click's place stays, for a correction).
TEST_F(ControlsTest, DigitsTypedAfterAClickInTheMiddleOfAMaskStartAtItsFirstFreePlace) {
    Saisie& f = form<Saisie>();
    // The click's position is computed from the line edit's size and mapped to the screen, so the
    // window is shown first.
    f.show();
    auto* ligne = static_cast<QLineEdit*>(f.DateDeb->widget());
    // The columns are the text before, the keys typed and the text after. With "15" the first free
    // place is the month's first digit, so "032024" completes the date although the click fell on
    // the year. In the full date the typed 1 replaces the 2 of 2024.
    const struct {
        const char *avant, *tape, *apres;
    } cas[] = {
        {"", "15032024", "15/03/2024"},
        {"15", "032024", "15/03/2024"},
        {"15/03/2024", "1", "15/03/1024"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.avant);
        f.DateDeb->setText(QString::fromUtf8(c.avant));
        ligne->setFocus();
        // A click over the year's place.
        const QPoint ici(ligne->width() * 3 / 4, ligne->height() / 2);
        QMouseEvent appui(QEvent::MouseButtonPress, ici, ligne->mapToGlobal(ici), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent relache(QEvent::MouseButtonRelease, ici, ligne->mapToGlobal(ici), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(ligne, &appui);
        QApplication::sendEvent(ligne, &relache);
        // Only the full date has ten characters without prompts. Where the click lands in it
        // depends on the font, so the cursor is put on a known digit: in "15/03/2024", position 6
        // follows the second slash.
        if (QString::fromUtf8(c.avant).size() == 10) ligne->setCursorPosition(6);  // the year's first digit
        for (const QChar chiffre : QString::fromUtf8(c.tape)) {
            // Qt numbers its digit keys in order, so '3' gives Key_0 + 3, which is Key_3.
            QKeyEvent touche(QEvent::KeyPress, Qt::Key_0 + (chiffre.unicode() - u'0'), Qt::NoModifier, QString(chiffre));
            QApplication::sendEvent(ligne, &touche);
        }
        EXPECT_EQ(f.DateDeb->text(), QString::fromUtf8(c.apres));
    }
}

TEST_F(ControlsTest, OptionButtonsAreGroupedByContainer) {
    Saisie& f = form<Saisie>();
    int clicksB = 0;
    QObject::connect(f.optB, &OptionButton::click, [&] { ++clicksB; });
    f.optA->setValue(true);
    f.optC->setValue(true);
    // optA and optB share the window as container, so this switches optA off.
    f.optB->setValue(true);
    EXPECT_FALSE(f.optA->value());
    EXPECT_TRUE(f.optB->value());
    EXPECT_TRUE(f.optC->value());  // another container: untouched
    // Already on: the click count stays at the one from the first setting.
    f.optB->setValue(true);
    EXPECT_EQ(clicksB, 1);
    f.optD->setValue(true);
    EXPECT_FALSE(f.optC->value());
}

TEST_F(ControlsTest, ListsKeepIndexItemDataAndSortedOrder) {
    Saisie& f = form<Saisie>();
    int clicks = 0;
    QObject::connect(f.CodePrat, &ComboBox::click, [&] { ++clicks; });
    f.CodePrat->setSorted(true);
    for (const char* s : {"martin", "Émile", "durand", "Zoé", "éric"}) {
        f.CodePrat->addItem(QString::fromUtf8(s));
        // newIndex is the place the sort gave the item, not the end of the list: "Zoé", added
        // fourth, lands at 3, then "éric" at 2. It must be read right after addItem, since later
        // items can push this one down.
        f.CodePrat->setItemData(f.CodePrat->newIndex(), f.CodePrat->newIndex() + 100);
    }
    QStringList order;
    for (int i = 0; i < f.CodePrat->listCount(); ++i) order << f.CodePrat->list(i);
    // The order ignores case and accents: "Émile" and "éric" fall between d and m.
    EXPECT_EQ(order, (QStringList{"durand", "Émile", "éric", "martin", "Zoé"}));
    EXPECT_EQ(f.CodePrat->listIndex(), -1);  // adding selects nothing
    EXPECT_EQ(clicks, 0);
    f.CodePrat->setListIndex(3);
    f.CodePrat->setListIndex(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(f.CodePrat->text(), QStringLiteral("martin"));
    // With style 2 setText selects an existing item instead of writing free text. The match
    // ignores case, so "ZOÉ" finds "Zoé" at 4; a text that is not in the list returns false and
    // leaves the selection alone.
    f.CodePrat->setStyle(2);
    EXPECT_TRUE(f.CodePrat->setText(QStringLiteral("ZOÉ")));
    EXPECT_EQ(f.CodePrat->listIndex(), 4);
    EXPECT_FALSE(f.CodePrat->setText(QStringLiteral("absent")));
    EXPECT_EQ(f.CodePrat->listIndex(), 4);

    f.Liste->addItem(QStringLiteral("b"));
    // Given an index, the item goes in there and pushes "b" down to 1, which is the row selected
    // below.
    f.Liste->addItem(QStringLiteral("a"), 0);
    EXPECT_EQ(f.Liste->newIndex(), 0);
    int listClicks = 0;
    QObject::connect(f.Liste, &ListBox::click, [&] { ++listClicks; });
    f.Liste->setListIndex(1);
    EXPECT_EQ(f.Liste->text(), QStringLiteral("b"));
    EXPECT_EQ(listClicks, 1);
    f.Liste->removeItem(0);
    EXPECT_EQ(f.Liste->listCount(), 1);
}

TEST_F(ControlsTest, SparseControlArraysConnectPresentAndLoadedElements) {
    Saisie& f = form<Saisie>();
    EXPECT_EQ(f.Dents.count(), 2);
    // The bounds are the lowest and highest index present, not positions, and an index in the gap
    // gives a null pointer.
    EXPECT_EQ(f.Dents.lBound(), 11);
    EXPECT_EQ(f.Dents.uBound(), 48);
    EXPECT_EQ(f.Dents(12), nullptr);
    QList<int> clicked;
    // Connected before element 21 exists: the array must remember the handler and attach it to
    // elements loaded later, passing each one's own index.
    f.Dents.on(&Label::click, &f, [&](int index) { clicked << index; });
    Label* d21 = f.Dents.load(21);
    ASSERT_NE(d21, nullptr);
    EXPECT_EQ(d21->index(), 21);
    EXPECT_EQ(d21->caption(), QStringLiteral("11"));  // copied from the first element
    EXPECT_FALSE(d21->visible());
    EXPECT_EQ(f.control(QStringLiteral("Dents"), 21), d21);
    emit f.Dents(48)->click();
    emit d21->click();
    EXPECT_EQ(clicked, (QList<int>{48, 21}));
}

TEST_F(ControlsTest, MenusKeepCaptionsStateAndArrays) {
    Saisie& f = form<Saisie>();
    ASSERT_NE(f.mnuFichier->subMenu(), nullptr);
    EXPECT_EQ(f.mnuQuitter->caption(), QStringLiteral("&Quitter"));
    EXPECT_EQ(f.mnuQuitter->shortcut(), QKeySequence("Ctrl+Q"));
    int quits = 0;
    QObject::connect(f.mnuQuitter, &Menu::click, [&] { ++quits; });
    // Triggered while the entry is still enabled: Qt ignores trigger() on a disabled action, so
    // this has to come before setEnabled(false).
    f.mnuQuitter->action()->trigger();
    EXPECT_EQ(quits, 1);
    f.mnuQuitter->setChecked(true);
    f.mnuQuitter->setEnabled(false);
    EXPECT_TRUE(f.mnuQuitter->checked());
    EXPECT_FALSE(f.mnuQuitter->action()->isEnabled());
    Menu* second = f.mnuRecent.load(1);
    second->setCaption(QStringLiteral("Deuxième"));
    second->setVisible(true);
    // The list holds pointers to the live actions, so acts[0] is still the first recent entry when
    // its caption becomes "-" below and turns it into a separator.
    const QList<QAction*> acts = f.mnuFichier->subMenu()->actions();
    ASSERT_EQ(acts.size(), 3);
    EXPECT_EQ(acts[1]->text(), QStringLiteral("Deuxième"));  // right after the array's last element
    f.mnuRecent(0)->setCaption(QStringLiteral("-"));
    EXPECT_TRUE(acts[0]->isSeparator());
}

TEST_F(ControlsTest, TwipsAndColourNumbers) {
    Saisie& f = form<Saisie>();
    // A pixel is 15 twips: 13080 / 15 = 872, 240 / 15 = 16, 2415 / 15 = 161 and 495 / 15 = 33.
    f.Btn_Patient->move(13080, 240, 2415, 495);
    EXPECT_EQ(f.Btn_Patient->widget()->geometry(), QRect(872, 16, 161, 33));
    EXPECT_EQ(f.Btn_Patient->width(), 2415);
    f.Btn_Patient->setLeft(100);  // 6.67 pixels: read back rounded
    EXPECT_EQ(f.Btn_Patient->left(), 105);
    // A number with its high bit set must read back as it was given, not as the colour it is drawn
    // in.
    f.txtNom->setBackColor(0x8000000F);
    EXPECT_EQ(f.txtNom->backColor(), 0x8000000F);
    // Red sits in the low byte: 255 is 0xFF, 128 is 0x80 in the middle byte and blue is 0, hence
    // 0x0080FF, the reverse of the usual web order.
    f.txtNom->setBackColor(rgb(255, 128, 0));
    EXPECT_EQ(f.txtNom->backColor(), 0x0080FF);
    EXPECT_EQ(toQColor(0x0080FF), QColor(255, 128, 0));
    EXPECT_EQ(f.txtNom->widget()->palette().color(QPalette::Base), QColor(255, 128, 0));
}

}  // namespace
